#include "TagText.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString decodeTagText(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                    QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(view);
}

std::string encodeTagText(const QString& text) {
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray bytes = utf8.encode(text);
    return bytes.toStdString();
}
