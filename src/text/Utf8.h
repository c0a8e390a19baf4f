#pragma once

#include <string>
#include <string_view>

// Whether text is well-formed UTF-8: no stray or missing continuation bytes, no
// overlong forms, no surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// text with every byte that is not part of a well-formed sequence replaced by U+FFFD,
// for showing a name that is not UTF-8.
std::string toValidUtf8(std::string_view text);
