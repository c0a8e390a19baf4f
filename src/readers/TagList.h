#pragma once

#include <string>
#include <string_view>
#include <vector>

// The comment entries of a sound file, byte for byte and in file order.
using TagList = std::vector<std::string>;

// Views of a list's entries, for what takes a list of entries wherever they are kept.
inline std::vector<std::string_view> viewsOf(const TagList& list) {
    return {list.begin(), list.end()};
}
