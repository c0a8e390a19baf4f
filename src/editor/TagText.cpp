/*
 * Turns entry bytes into table text and table text back into bytes, reading bytes that are not
 * valid UTF-8 as Latin-1, one character a byte.
 */
#include "TagText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "Utf8.h"

TagEncoding tagEncodingOf(std::string_view bytes) {
    return isValidUtf8(bytes) ? TagEncoding::Utf8 : TagEncoding::Latin1;
}

QString decodeTagText(std::string_view bytes, TagEncoding encoding) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (encoding == TagEncoding::Latin1) return QString::fromLatin1(view);
    // Without ConvertInitialBom the decoder drops a leading byte-order mark, which would then be
    // missing when the text is encoded again.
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
