#pragma once

#include <string>

#include "TagList.h"

namespace testfiles {
// Entries whose bytes a careless edit path changes: blanks at either end, a final line
// break, Latin-1, a spaced name, NUL, U+00A0, U+2028, mixed line breaks, an empty entry
// and an empty line inside a value.
inline const TagList& trickyEntries() {
    static const TagList entries{"TAB=\ta\t",
                                 "SP=  lead and trail  ",
                                 "TRAIL=x\n",
                                 "ARTIST=caf\xe9",
                                 " NAME = v ",
                                 std::string("NUL=\0lead", 9),
                                 "NBSP=a\xc2\xa0"
                                 "b",
                                 "LS=a\xe2\x80\xa8"
                                 "b",
                                 "MIX=a\rb\r\nc\nd",
                                 "",
                                 "LYRICS=one\n\nthree"};
    return entries;
}
}  // namespace testfiles
