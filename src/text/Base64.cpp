#include "Base64.h"

#include <cstdint>

namespace {
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}  // namespace

std::string toBase64(std::string_view bytes) {
    std::string text;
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
            text += i <= count ? kAlphabet[bits >> (18 - 6 * i) & 0x3F] : '=';
        }
    }
    return text;
}
