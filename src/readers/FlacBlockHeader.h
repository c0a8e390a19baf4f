#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

// A FLAC metadata block header, four bytes: bit 7 of the first byte flags the last
// block, its low seven bits are the type; then the 24-bit big-endian length of the block
// that follows. Read the same in a FLAC file and in an Ogg FLAC header packet.
struct FlacBlockHeader {
    static constexpr std::size_t kSize = 4;
    static constexpr std::uint8_t kStreamInfo = 0;
    static constexpr std::uint8_t kSeekTable = 3;
    static constexpr std::uint8_t kVorbisComment = 4;
    static constexpr std::uint8_t kCueSheet = 5;
    static constexpr std::uint8_t kPicture = 6;
    static constexpr std::uint8_t kFirstReserved = 7;  // up to 126, for types yet to come
    static constexpr std::uint8_t kInvalid = 127;      // reserved by the format as never valid

    // bytes must hold kSize bytes.
    explicit FlacBlockHeader(std::span<const std::uint8_t> bytes)
        : last((bytes[0] & 0x80) != 0),
          type(bytes[0] & 0x7F),
          length(std::size_t{bytes[1]} << 16 | std::size_t{bytes[2]} << 8 | bytes[3]) {}

    bool isVorbisComment() const { return type == kVorbisComment; }

    bool last;
    std::uint8_t type;
    std::size_t length;
};

// The name the format gives a block type below 7 ("PADDING"); "reserved" for any other.
inline const char* flacBlockTypeName(std::uint8_t type) {
    constexpr const char* kNames[] = {"STREAMINFO",     "PADDING",  "APPLICATION", "SEEKTABLE",
                                      "VORBIS_COMMENT", "CUESHEET", "PICTURE"};
    return type < std::size(kNames) ? kNames[type] : "reserved";
}
