/*
 * Decodes a page header from bytes in memory; segments views those bytes, so it holds only as long
 * as they do.
 */
#include "OggPageHeader.h"

#include <numeric>

#include "ByteOrder.h"

OggPageHeader::Parse OggPageHeader::parse(std::span<const std::uint8_t> bytes) {
    // Checked before the length, so ten bytes of something else are BadCapture, not Short; fewer
    // than four are Short.
    if (bytes.size() >= 4 && !startsWith(bytes, "OggS")) return Parse::BadCapture;
    if (bytes.size() < kFixedSize) return Parse::Short;
    if (bytes[4] != 0) return Parse::BadVersion;
    flags = bytes[5];
    serial = readLe32(&bytes[14]);
    sequence = readLe32(&bytes[18]);
    checksum = readLe32(&bytes[22]);
    const std::size_t count = bytes[26];
    if (bytes.size() < kFixedSize + count) return Parse::Short;
    segments = bytes.subspan(kFixedSize, count);
    return Parse::Ok;
}

std::size_t OggPageHeader::bodySize() const {
    return std::accumulate(segments.begin(), segments.end(), std::size_t{0});
}
