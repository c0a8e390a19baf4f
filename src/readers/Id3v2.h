#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The whole size of an ID3v2 tag whose ten-byte header starts bytes:
//   "ID3", version (2), flags (bit 4: a ten-byte footer follows), size as four
//   seven-bit bytes (syncsafe), counting what follows the header and not the footer.
// No value when bytes do not start with such a header.
std::optional<std::uint64_t> id3v2TagSize(std::span<const std::uint8_t> bytes);
