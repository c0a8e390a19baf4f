#include "OggPageHeader.h"

#include <cstring>
#include <numeric>

namespace {
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
}  // namespace

OggPageHeader::Parse OggPageHeader::From(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) != 0) return Parse::BadCapture;
    if (bytes.size() < kFixedSize) return Parse::Short;
    if (bytes[4] != 0) return Parse::BadVersion;
    flags = bytes[5];
    serial = Le32(&bytes[14]);
    sequence = Le32(&bytes[18]);
    checksum = Le32(&bytes[22]);
    const std::size_t count = bytes[26];
    if (bytes.size() < kFixedSize + count) return Parse::Short;
    segments = bytes.subspan(kFixedSize, count);
    return Parse::Ok;
}

std::size_t OggPageHeader::BodySize() const {
    return std::accumulate(segments.begin(), segments.end(), std::size_t{0});
}
