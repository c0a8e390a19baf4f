#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The fixed part of an Ogg page header and its segment table:
//   "OggS", version (0), flags, granule position (8), serial (4), sequence (4),
//   checksum (4), segment count n (1), then n lacing values.
struct OggPageHeader {
    static constexpr std::size_t kFixedSize = 27;
    static constexpr std::size_t kMaxSize = kFixedSize + 255;
    static constexpr std::uint8_t kContinued = 0x01;
    static constexpr std::uint8_t kFirstPage = 0x02;
    static constexpr std::uint8_t kLastPage = 0x04;

    enum class Parse { Ok, Short, BadCapture, BadVersion };
    // Parses the header at the start of bytes, which should hold kMaxSize bytes or all
    // that is left of the file.
    Parse parse(std::span<const std::uint8_t> bytes);

    std::size_t headerSize() const { return kFixedSize + segments.size(); }
    std::size_t bodySize() const;
    bool continued() const { return (flags & kContinued) != 0; }
    bool firstPage() const { return (flags & kFirstPage) != 0; }
    bool lastPage() const { return (flags & kLastPage) != 0; }

    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    std::uint32_t sequence = 0;
    std::uint32_t checksum = 0;
    std::span<const std::uint8_t> segments;  // the lacing values, viewing the input
};
