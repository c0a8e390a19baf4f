#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Replaces pieces with text cut at every occurrence of separator, scanning from the
// left: "a=b=c" gives a, b, c; "a=" gives a and an empty piece; an empty text or
// separator gives no pieces at all.
void splitBySeparator(std::string_view separator, std::string_view text,
                      std::vector<std::string>& pieces);

// Removes every byte of value 32 or less (space and control characters) from both ends.
std::string trim(std::string_view text);

// Splits text at its first separator into a trimmed name and a trimmed value:
// "URL = a=b" gives URL and a=b; text without the separator is all name.
std::pair<std::string, std::string> splitPair(std::string_view separator, std::string_view text);

// An entry's two halves either side of its first "=", as they stand: "A= b=c" gives "A"
// and " b=c".
struct EntryHalves {
    std::string_view name;
    std::string_view value;
};
// None for an entry without "=", which has neither name nor value.
std::optional<EntryHalves> splitEntry(std::string_view entry);
