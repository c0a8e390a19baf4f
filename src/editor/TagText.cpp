#include "TagText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// The length of the valid UTF-8 sequence starting s, or 0.
std::size_t sequenceLength(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}
}  // namespace

TagEncoding tagEncodingOf(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = sequenceLength(bytes.substr(i));
        if (length == 0) return TagEncoding::Latin1;
        i += length;
    }
    return TagEncoding::Utf8;
}

QString decodeTagText(std::string_view bytes, TagEncoding encoding) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (encoding == TagEncoding::Latin1) return QString::fromLatin1(view);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    return utf8.decode(view);
}

QString decodeTagText(std::string_view bytes) { return decodeTagText(bytes, tagEncodingOf(bytes)); }

std::string encodeTagText(const QString& text) {
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray bytes = utf8.encode(text);
    return bytes.toStdString();
}
