#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// The name of the Vorbis comment that carries a picture (how Ogg Vorbis and Opus files
// hold cover art): its value is the base64 of a FLAC PICTURE metadata block body.
inline constexpr std::string_view kPictureFieldName = "METADATA_BLOCK_PICTURE";

// The body of a FLAC PICTURE metadata block. Text fields keep their bytes as stored, so
// that a block built from a parsed one is the same bytes.
struct PictureBlock {
    std::uint32_t type = 3;  // front cover
    QByteArray mimeType;     // printable ASCII; "-->" means data holds a URL
    QByteArray description;  // UTF-8
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colourDepth = 0;     // bits per pixel
    std::uint32_t indexedColours = 0;  // 0 for pictures that are not indexed
    QByteArray data;

    friend bool operator==(const PictureBlock&, const PictureBlock&) = default;
};

struct PictureParse {
    PictureBlock picture;
    QString error;  // why the text is not a picture block; empty when it is
    bool ok() const { return error.isEmpty(); }
};

// A METADATA_BLOCK_PICTURE entry's value: base64 with its "=" padding, nothing else (no
// spaces, no line breaks), then the block. Every length is checked against the bytes
// there before anything is taken from it; bytes after the picture data are an error.
PictureParse parsePictureValue(std::string_view base64);
// A block body as bytes.
PictureParse parsePictureBlock(QByteArrayView block);

// The picture type's name from the FLAC format's table ("front cover"); "picture type
// N" for a number past the table.
QString pictureTypeName(std::uint32_t type);
inline constexpr std::uint32_t kPictureTypeCount = 21;

// One line for the table: "front cover, image/jpeg, 600×600, 45 KB". The size leaves
// out a width or height of 0 (unknown), the MIME type an empty one.
QString pictureSummary(const PictureBlock& picture);
// A size as "512 B", "45 KB" (bytes / 1024 rounded) or from 1 MiB "1.3 MB".
QString pictureSizeText(qint64 bytes);

// The block body; empty when a part is too long for its 32-bit length.
QByteArray pictureBlockBytes(const PictureBlock& picture);
// Its base64 text, the value of a METADATA_BLOCK_PICTURE entry.
QByteArray pictureValue(const PictureBlock& picture);
// The whole entry, "METADATA_BLOCK_PICTURE=<base64>".
std::string pictureEntry(const PictureBlock& picture);

// The file extension, dot included, for a picture of mimeType (".jpg", ".png", ".gif",
// ".webp"; ".bin" for any other), MIME types compared in any case.
QString pictureFileExtension(QByteArrayView mimeType);
