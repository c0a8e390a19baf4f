/*
 * Reads, checks and writes picture blocks. One walk over the fields, readFields, serves two
 * cursors: decodePictureBlock gives it the block's bytes, pictureBlockFault a NumberCursor that
 * asks a callback for the numbers, so both meet the fields in the same order and name faults
 * alike. encodePictureBlock writes that same order by hand, so a change to the layout has to be
 * made in both places.
 */
#include "PictureBlockCodec.h"

#include <limits>
#include <span>

#include "ByteCursor.h"

namespace {
bool fitsU32(std::size_t size) { return size <= std::numeric_limits<std::uint32_t>::max(); }

void appendU32Be(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value >> 24 & 0xFF);
    out += static_cast<char>(value >> 16 & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

// A cursor over a block of which only the numbers are read, and only when asked for:
// texts and data are passed over, their views left empty.
class NumberCursor {
public:
    // numberAt is held by reference, so the function object has to outlive the cursor, as the
    // argument of pictureBlockFault does.
    NumberCursor(std::size_t size, const std::function<std::uint32_t(std::size_t)>& numberAt)
        : size_(size), numberAt_(numberAt) {}

    std::size_t remaining() const { return size_ - pos_; }
    bool readU32Be(std::uint32_t& value) {
        if (remaining() < 4) return false;
        value = numberAt_(pos_);
        pos_ += 4;
        return true;
    }
    bool readView(std::size_t n, std::string_view&) {
        // Comparing n with what is left, not pos_ + n with the size, cannot overflow: a length of
        // 0xFFFFFFFF in a 40-byte block is simply refused.
        if (n > remaining()) return false;
        pos_ += n;
        return true;
    }

private:
    std::size_t size_;
    std::size_t pos_ = 0;
    const std::function<std::uint32_t(std::size_t)>& numberAt_;
};

// The faults in the order of the fields they name; reading stops at the first.
template <class Cursor>
PictureBlockFault readFields(Cursor& cursor, PictureBlockView& picture) {
    using enum PictureBlockFault;
    std::uint32_t length = 0;
    if (!cursor.readU32Be(picture.type)) return Type;
    if (!cursor.readU32Be(length)) return MimeTypeLength;
    if (!cursor.readView(length, picture.mimeType)) return MimeType;
    if (!cursor.readU32Be(length)) return DescriptionLength;
    if (!cursor.readView(length, picture.description)) return Description;
    if (!cursor.readU32Be(picture.width)) return Width;
    if (!cursor.readU32Be(picture.height)) return Height;
    if (!cursor.readU32Be(picture.colourDepth)) return ColourDepth;
    if (!cursor.readU32Be(picture.indexedColours)) return IndexedColours;
    if (!cursor.readU32Be(length)) return DataLength;
    if (!cursor.readView(length, picture.data)) return Data;
    if (cursor.remaining() != 0) return BytesAfterData;
    return None;
}
}  // namespace

PictureBlockDecode decodePictureBlock(std::string_view block) {
    ByteCursor cursor(std::span(reinterpret_cast<const std::uint8_t*>(block.data()), block.size()));
    PictureBlockDecode result;
    result.fault = readFields(cursor, result.picture);
    if (!result.ok()) {
        // The walk fills fields as it goes, so a block that fails late has some set; they are
        // dropped so that no caller uses half a picture.
        result.picture = PictureBlockView{};
        if (result.fault == PictureBlockFault::BytesAfterData)
            result.bytesAfterData = cursor.remaining();
    }
    return result;
}

PictureBlockFault pictureBlockFault(std::size_t size,
                                    const std::function<std::uint32_t(std::size_t)>& numberAt) {
    NumberCursor cursor(size, numberAt);
    PictureBlockView unused;
    return readFields(cursor, unused);
}

std::optional<std::string> encodePictureBlock(const PictureBlockView& picture) {
    // Checked before anything is written, because the casts below keep only the low 32 bits: a
    // size of 4294967296 would be stored as length 0.
    if (!fitsU32(picture.mimeType.size()) || !fitsU32(picture.description.size()) ||
        !fitsU32(picture.data.size())) {
        return std::nullopt;
    }
    std::string out;
    // Eight 32-bit numbers take 32 bytes: with a 9-byte MIME type, no description and 100 bytes of
    // data, the block is 141 bytes.
    out.reserve(32 + picture.mimeType.size() + picture.description.size() + picture.data.size());
    appendU32Be(out, picture.type);
    appendU32Be(out, static_cast<std::uint32_t>(picture.mimeType.size()));
    out += picture.mimeType;
    appendU32Be(out, static_cast<std::uint32_t>(picture.description.size()));
    out += picture.description;
    appendU32Be(out, picture.width);
    appendU32Be(out, picture.height);
    appendU32Be(out, picture.colourDepth);
    appendU32Be(out, picture.indexedColours);
    appendU32Be(out, static_cast<std::uint32_t>(picture.data.size()));
    out += picture.data;
    return out;
}
