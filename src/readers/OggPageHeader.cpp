#include "OggPageHeader.h"

#include <numeric>

#include "ByteOrder.h"

OggPageHeader::Parse OggPageHeader::From(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 4 && !StartsWith(bytes, "OggS")) return Parse::BadCapture;
    if (bytes.size() < kFixedSize) return Parse::Short;
    if (bytes[4] != 0) return Parse::BadVersion;
    flags = bytes[5];
    serial = ReadLe32(&bytes[14]);
    sequence = ReadLe32(&bytes[18]);
    checksum = ReadLe32(&bytes[22]);
    const std::size_t count = bytes[26];
    if (bytes.size() < kFixedSize + count) return Parse::Short;
    segments = bytes.subspan(kFixedSize, count);
    return Parse::Ok;
}

std::size_t OggPageHeader::BodySize() const {
    return std::accumulate(segments.begin(), segments.end(), std::size_t{0});
}
