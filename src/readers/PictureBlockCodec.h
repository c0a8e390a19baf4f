#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The body of a FLAC PICTURE metadata block, the value of a METADATA_BLOCK_PICTURE entry
// once its base64 is undone: every number 32-bit big-endian, each text and the data after
// its length. The texts and the data are views into the bytes they were read from, kept
// as stored, so that a block built from a parsed one is the same bytes.
struct PictureBlockView {
    std::uint32_t type = 3;  // front cover
    std::string_view mimeType;
    std::string_view description;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colourDepth = 0;
    std::uint32_t indexedColours = 0;
    std::string_view data;

    friend bool operator==(const PictureBlockView&, const PictureBlockView&) = default;
};

// The part of a block where reading it stopped: for a number or a length, the block ends
// before it; for a text or the data, it runs past the end; BytesAfterData, the block goes
// on after its data.
enum class PictureBlockFault {
    None,
    Type,
    MimeTypeLength,
    MimeType,
    DescriptionLength,
    Description,
    Width,
    Height,
    ColourDepth,
    IndexedColours,
    DataLength,
    Data,
    BytesAfterData,
};

struct PictureBlockDecode {
    PictureBlockView picture;  // all its defaults unless the block is whole
    PictureBlockFault fault = PictureBlockFault::None;
    std::size_t bytesAfterData = 0;

    bool ok() const { return fault == PictureBlockFault::None; }
};

// Every length is compared with the bytes left before anything is taken; nothing is
// copied or allocated.
PictureBlockDecode decodePictureBlock(std::string_view block);

// The fault decodePictureBlock finds in a block of size bytes, found from the block's
// numbers alone, each read as numberAt(offset) gives it: so a block is checked where it
// lies in a file without its texts and data being read.
PictureBlockFault pictureBlockFault(std::size_t size,
                                    const std::function<std::uint32_t(std::size_t)>& numberAt);

// The block's bytes; none when a text or the data is too long for its 32-bit length.
std::optional<std::string> encodePictureBlock(const PictureBlockView& picture);
