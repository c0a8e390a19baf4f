/*
 * Converts bytes to base64 and back, sharing one alphabet in which a letter's index is its six-bit
 * value. Encoding takes three bytes at a time. Decoding makes two passes: the first finds the
 * earliest bad character, the second collects bits and can rely on each letter being valid.
 */
#include "Base64.h"

#include <cstdint>

namespace {
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A letter's six bits; -1 for a byte outside the alphabet.
int letterValue(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

Base64Decode fault(Base64Fault kind, std::size_t position = 0) {
    Base64Decode result;
    result.fault = kind;
    result.position = position;
    return result;
}
}  // namespace

std::string toBase64(std::string_view bytes) {
    std::string text;
    // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 letters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t count = bytes.size() - at < 3 ? bytes.size() - at : 3;
        // Three bytes make 24 bits, written as four 6-bit letters; missing bytes are zero
        // and their letters become padding.
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint32_t value = i < count ? static_cast<unsigned char>(bytes[at + i]) : 0;
            bits = bits << 8 | value;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // A group of count bytes fills count + 1 letters: "A" is 0x410000, whose first two
            // letters are both 16, giving "QQ==".
            text += i <= count ? kAlphabet[bits >> (18 - 6 * i) & 0x3F] : '=';
        }
    }
    return text;
}

Base64Decode fromBase64(std::string_view text) {
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '=') {
            // Padding second to last counts only if the last is padding too, so "QQ=Q" fails at
            // position 2.
            if (i == size - 1 || (i == size - 2 && text[size - 1] == '=')) continue;
            return fault(Base64Fault::PaddingBeforeEnd, i);
        }
        if (letterValue(text[i]) < 0) return fault(Base64Fault::Character, i);
    }
    if (size % 4 != 0) return fault(Base64Fault::Length, size);
    Base64Decode result;
    result.bytes.reserve(size / 4 * 3);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        if (c == '=') break;
        bits = (bits << 6 | static_cast<std::uint32_t>(letterValue(c))) & 0xFFFFFF;
        held += 6;
        // At most 6 bits wait here before a letter adds 6, so one letter completes one byte at
        // most. For "QQ==", 12 bits give byte 65 and the 4 left over are dropped.
        if (held >= 8) {
            held -= 8;
            result.bytes += static_cast<char>(bits >> held & 0xFF);
        }
    }
    return result;
}
