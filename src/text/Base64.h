#pragma once

#include <string>
#include <string_view>

// The standard base64 form of bytes (alphabet A-Z a-z 0-9 + /, padded with "=").
std::string toBase64(std::string_view bytes);
