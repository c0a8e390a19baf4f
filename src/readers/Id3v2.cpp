/*
 * Validates a ten-byte ID3v2 header and computes how far to skip to pass the tag.
 */
#include "Id3v2.h"

#include <cstring>

std::optional<std::uint64_t> id3v2TagSize(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 10;
    constexpr std::uint8_t kFooterFlag = 0x10;
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), "ID3", 3) != 0) return std::nullopt;
    if (bytes[3] == 0xFF || bytes[4] == 0xFF) return std::nullopt;
    std::uint64_t size = 0;
    for (std::size_t i = 6; i < kHeader; ++i) {
        if (bytes[i] & 0x80) return std::nullopt;
        // Size bytes 00 00 02 01 give 2 * 128 + 1 = 257, so 267 in all without a footer.
        size = size << 7 | bytes[i];
    }
    const bool footer = bytes[3] >= 4 && (bytes[5] & kFooterFlag) != 0;
    return kHeader + size + (footer ? kHeader : 0);
}
