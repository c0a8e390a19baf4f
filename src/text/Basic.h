#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Whether separator occurs in text at the 1-based position (case-sensitive); false
// when fewer bytes than the separator's length remain there.
bool MatchesAt(std::string_view separator, std::string_view text, std::size_t position);

// Replaces pieces with text cut at every occurrence of separator, scanning from the
// left: "a=b=c" gives a, b, c; "a=" gives a and an empty piece; an empty text or
// separator gives no pieces at all.
void SplitBySeparator(std::string_view separator, std::string_view text,
                      std::vector<std::string>& pieces);

// Removes every byte of value 32 or less (space and control characters) from both ends.
std::string Trim(std::string_view text);

// Splits text at its first separator into a trimmed name and a trimmed value:
// "URL = a=b" gives URL and a=b; text without the separator is all name.
std::pair<std::string, std::string> SplitPair(std::string_view separator, std::string_view text);
