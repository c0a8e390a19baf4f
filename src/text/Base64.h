#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The standard base64 form of bytes (alphabet A-Z a-z 0-9 + /, padded with "=").
std::string toBase64(std::string_view bytes);

// Where text stops being base64 as RFC 4648 section 4 writes it: padded with "=" to a
// multiple of four letters, nothing else anywhere (no spaces, no line breaks).
enum class Base64Fault {
    None,
    Character,         // a byte outside the alphabet, at position
    PaddingBeforeEnd,  // "=" anywhere but the last character or the last two
    Length,            // not a multiple of four characters
};

struct Base64Decode {
    std::string bytes;  // empty unless the text is whole
    Base64Fault fault = Base64Fault::None;
    std::size_t position = 0;  // of the fault's character; for Length, the text's length

    bool ok() const { return fault == Base64Fault::None; }
};

// The bytes base64 text stands for; the text is checked whole before anything is
// decoded. Bits past the last byte are ignored, as decoders do.
Base64Decode fromBase64(std::string_view text);
