#pragma once

#include <QString>
#include <string_view>

// What a cell's trimming hides: the bytes of 32 and below (spaces, tabs, line breaks and
// other control characters) at the ends of the cell's part of an entry.
struct BlankEnds {
    // The marks for those at the start and at the end, in the bytes' order: "·" a space,
    // "→" a tab, the table's line-break mark a line break (a CR LF being one), the control
    // picture of any other; "…" where they go on past what is marked.
    QString leadingMarks;
    QString trailingMarks;
    // The same in words, as "Begins with 2 spaces; ends with a line break"; empty when
    // there are none.
    QString description;
};

// Only a few bytes at each end of piece are looked at, so a value of any length costs
// the same; a byte below 33 is never part of a UTF-8 sequence, so Latin-1 bytes and
// invalid UTF-8 read alike.
BlankEnds blankEndsOf(std::string_view piece);
