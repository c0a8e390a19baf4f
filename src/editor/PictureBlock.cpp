/*
 * Converts pictures between a comment's base64 value, the bytes of a FLAC picture block and a
 * PictureBlock, and words them for the window. Reading runs from parsePictureValue to
 * parsePictureBlock, and a fault at either layer becomes the error text with no picture filled in.
 * Writing runs the other way, pictureEntry wrapping pictureValue, which wraps pictureBlockBytes.
 * The remaining functions describe a picture or pick a file extension for it.
 */
#include "PictureBlock.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <limits>

#include "Base64.h"
#include "PictureBlockCodec.h"

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PictureBlock)
};

// Why text is not base64, from where the text layer stopped reading it.
QString base64Problem(std::string_view text, const Base64Decode& decoded) {
    // Only the Character fault leaves the switch, so decoded.position is used as an index into
    // text for that fault alone.
    switch (decoded.fault) {
        case Base64Fault::None:
            return {};
        case Base64Fault::PaddingBeforeEnd:
            return Text::tr("not base64: \"=\" before the end");
        case Base64Fault::Length:
            return Text::tr("not base64: its length is not a multiple of 4");
        case Base64Fault::Character:
            break;
    }
    const auto byte = static_cast<unsigned char>(text[decoded.position]);
    // Visible ASCII is quoted as it is; space, control bytes and bytes from 0x7F up are shown as
    // two hex digits, a line feed as "byte 0x0a".
    const QString shown = byte > 0x20 && byte < 0x7F
                              ? QStringLiteral("\"%1\"").arg(QLatin1Char(static_cast<char>(byte)))
                              : Text::tr("byte 0x%1").arg(byte, 2, 16, QLatin1Char('0'));
    // Positions count from 0 but are shown from 1: a bad byte at position 4 is "character 5".
    return Text::tr("not base64: %1 at character %2").arg(shown).arg(decoded.position + 1);
}

// For a fixed-size number the block is too short to hold. The field name arrives as source text
// marked with QT_TRANSLATE_NOOP and is translated here, so the marker's context must stay the one
// Text declares.
QString endsBefore(const char* field) {
    return Text::tr("the picture block ends before its %1").arg(Text::tr(field));
}

// For a field whose stated length is more than the bytes left, as opposed to a missing number.
QString runsPast(const char* field) {
    return Text::tr("%1 runs past the end of the picture block").arg(Text::tr(field));
}

// The reason a block was refused, in the window's language; empty for a whole block.
QString faultText(const PictureBlockDecode& decoded) {
    using enum PictureBlockFault;
    switch (decoded.fault) {
        case None:
            return {};
        case Type:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "picture type"));
        case MimeTypeLength:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "MIME type length"));
        case MimeType:
            return runsPast(QT_TRANSLATE_NOOP("PictureBlock", "MIME type"));
        case DescriptionLength:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "description length"));
        case Description:
            return runsPast(QT_TRANSLATE_NOOP("PictureBlock", "description"));
        case Width:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "width"));
        case Height:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "height"));
        case ColourDepth:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "colour depth"));
        case IndexedColours:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "number of colours"));
        case DataLength:
            return endsBefore(QT_TRANSLATE_NOOP("PictureBlock", "picture data length"));
        case Data:
            return runsPast(QT_TRANSLATE_NOOP("PictureBlock", "picture data"));
        case BytesAfterData:
            break;
    }
    // The singular has its own sentence because the source text, shown when no translation is
    // loaded, has no plural forms.
    if (decoded.bytesAfterData == 1) return Text::tr("1 byte follows the picture data");
    // The plural form of tr takes an int, so a larger count is capped at the greatest int instead
    // of wrapping to a negative number.
    const auto count =
        std::min<std::size_t>(decoded.bytesAfterData, std::numeric_limits<int>::max());
    return Text::tr("%n bytes follow the picture data", nullptr, static_cast<int>(count));
}

// The FLAC format's picture types, as libFLAC names them, in lower case; types 3 and 4,
// "Cover (front)" and "Cover (back)", read as people say them.
constexpr std::array<const char*, kPictureTypeCount> kTypeNames{
    QT_TRANSLATE_NOOP("PictureBlock", "other"),
    QT_TRANSLATE_NOOP("PictureBlock", "32x32 pixels file icon"),
    QT_TRANSLATE_NOOP("PictureBlock", "other file icon"),
    QT_TRANSLATE_NOOP("PictureBlock", "front cover"),
    QT_TRANSLATE_NOOP("PictureBlock", "back cover"),
    QT_TRANSLATE_NOOP("PictureBlock", "leaflet page"),
    QT_TRANSLATE_NOOP("PictureBlock", "media (e.g. label side of CD)"),
    QT_TRANSLATE_NOOP("PictureBlock", "lead artist/lead performer/soloist"),
    QT_TRANSLATE_NOOP("PictureBlock", "artist/performer"),
    QT_TRANSLATE_NOOP("PictureBlock", "conductor"),
    QT_TRANSLATE_NOOP("PictureBlock", "band/orchestra"),
    QT_TRANSLATE_NOOP("PictureBlock", "composer"),
    QT_TRANSLATE_NOOP("PictureBlock", "lyricist/text writer"),
    QT_TRANSLATE_NOOP("PictureBlock", "recording location"),
    QT_TRANSLATE_NOOP("PictureBlock", "during recording"),
    QT_TRANSLATE_NOOP("PictureBlock", "during performance"),
    QT_TRANSLATE_NOOP("PictureBlock", "movie/video screen capture"),
    QT_TRANSLATE_NOOP("PictureBlock", "a bright coloured fish"),
    QT_TRANSLATE_NOOP("PictureBlock", "illustration"),
    QT_TRANSLATE_NOOP("PictureBlock", "band/artist logotype"),
    QT_TRANSLATE_NOOP("PictureBlock", "publisher/studio logotype"),
};
}  // namespace

// The base64 layer is checked first, so its error speaks of characters in the text, while errors
// from parsePictureBlock speak of fields in the decoded bytes.
PictureParse parsePictureValue(std::string_view base64) {
    const Base64Decode decoded = fromBase64(base64);
    if (!decoded.ok()) {
        PictureParse result;
        result.error = base64Problem(base64, decoded);
        return result;
    }
    // The view borrows decoded.bytes, which live until this call has returned; the result holds
    // its own copies.
    return parsePictureBlock(
        QByteArrayView(decoded.bytes.data(), static_cast<qsizetype>(decoded.bytes.size())));
}

PictureParse parsePictureBlock(QByteArrayView block) {
    const PictureBlockDecode decoded =
        decodePictureBlock(std::string_view(block.data(), static_cast<std::size_t>(block.size())));
    PictureParse result;
    // Bytes after the picture data count as a fault too, so a block whose fields were all read is
    // still refused when something follows them.
    result.error = faultText(decoded);
    if (!result.ok()) return result;
    const PictureBlockView& view = decoded.picture;
    // The decoded views own no bytes, so each is copied to let the picture outlive the caller's
    // buffer.
    const auto bytes = [](std::string_view text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    result.picture =
        PictureBlock{view.type,   bytes(view.mimeType), bytes(view.description), view.width,
                     view.height, view.colourDepth,     view.indexedColours,     bytes(view.data)};
    return result;
}

QString pictureTypeName(std::uint32_t type) {
    // The type number is the index into the table, 3 giving "front cover", so the order of
    // kTypeNames must not change. A file can hold any 32-bit number here, and those past the table
    // are shown as numbers.
    if (type < kTypeNames.size()) return Text::tr(kTypeNames[type]);
    return Text::tr("picture type %1").arg(type);
}

QString pictureSizeText(qint64 bytes) {
    constexpr qint64 kKilo = 1024;
    constexpr qint64 kMega = 1024 * 1024;
    if (bytes < kKilo) return Text::tr("%1 B").arg(bytes);
    // Adding half a unit rounds to the nearest KB: 1535 bytes give 1 KB and 1536 give 2 KB. Just
    // below the MB limit, 1048575 bytes give "1024 KB".
    if (bytes < kMega) return Text::tr("%1 KB").arg((bytes + kKilo / 2) / kKilo);
    // One decimal is kept here, so 1572864 bytes read "1.5 MB".
    return Text::tr("%1 MB").arg(QString::number(static_cast<double>(bytes) / kMega, 'f', 1));
}

// Joins what is known into one line, such as "front cover, image/png, 600×600, 12 KB".
QString pictureSummary(const PictureBlock& picture) {
    QStringList parts{pictureTypeName(picture.type)};
    if (!picture.mimeType.isEmpty()) parts << QString::fromLatin1(picture.mimeType);
    // The dimensions are left out unless both are set, as a block may carry 0 for them.
    if (picture.width != 0 && picture.height != 0) {
        parts << QStringLiteral("%1\u00D7%2").arg(picture.width).arg(picture.height);
    }
    parts << pictureSizeText(picture.data.size());
    return parts.join(QStringLiteral(", "));
}

QByteArray pictureBlockBytes(const PictureBlock& picture) {
    const auto view = [](const QByteArray& bytes) {
        return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    // The views passed in borrow from picture and are needed only during this call.
    const std::optional<std::string> block = encodePictureBlock(
        {picture.type, view(picture.mimeType), view(picture.description), picture.width,
         picture.height, picture.colourDepth, picture.indexedColours, view(picture.data)});
    // Empty bytes stand for a block that could not be encoded; they can't be mistaken for a real
    // block, which has its number fields even when its texts and data are empty.
    if (!block) return {};
    return QByteArray(block->data(), static_cast<qsizetype>(block->size()));
}

QByteArray pictureValue(const PictureBlock& picture) {
    return pictureBlockBytes(picture).toBase64();
}

std::string pictureEntry(const PictureBlock& picture) {
    const QByteArray value = pictureValue(picture);
    std::string entry(kPictureFieldName);
    // The first "=" ends the field name, so padding "=" at the end of the base64 value stays part
    // of the value.
    entry += '=';
    entry.append(value.constData(), static_cast<std::size_t>(value.size()));
    return entry;
}

QString pictureFileExtension(QByteArrayView mimeType) {
    struct Extension {
        const char* mimeType;
        const char* extension;
    };
    static constexpr std::array<Extension, 5> kExtensions{{
        {"image/jpeg", ".jpg"},
        {"image/jpg", ".jpg"},  // not registered, but written by some taggers
        {"image/png", ".png"},
        {"image/gif", ".gif"},
        {"image/webp", ".webp"},
    }};
    for (const Extension& known : kExtensions) {
        // The whole type must match, whatever its case: "IMAGE/PNG" gives ".png", but an empty
        // type or one with parameters after it falls through to ".bin".
        if (QByteArrayView(known.mimeType).compare(mimeType, Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(known.extension);
        }
    }
    return QStringLiteral(".bin");
}
