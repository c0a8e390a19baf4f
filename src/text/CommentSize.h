#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A Vorbis comment block as a sound file holds it: the vendor string, the entry count
// and every entry, each string after its 4-byte length.
std::uint64_t commentBlockSize(std::string_view vendor, std::span<const std::string_view> entries);

// The largest comment block a FLAC file holds: a metadata block's length has 24 bits.
inline constexpr std::uint64_t kMaxFlacCommentBlock = 0xFFFFFF;
// What an Ogg comment packet adds to its block at most: "OpusTags", or "\x03vorbis" and
// Vorbis' framing byte.
inline constexpr std::uint64_t kOggCommentPacketOverhead = 8;
