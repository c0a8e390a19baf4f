#pragma once

#include <QApplication>
#include <QFile>
#include <QTest>
#include <string>
#include <vector>

#include "ByteBuilder.h"

namespace QTest {
template <>
inline char* toString(const std::vector<std::string>& list) {
    QByteArray text = "{";
    for (const std::string& entry : list) text += "\"" + QByteArray::fromStdString(entry) + "\" ";
    return qstrdup(text + "}");
}
}  // namespace QTest

// Writes a FLAC file whose comment block holds entries.
inline void WriteFlac(const QString& path, const std::vector<std::string>& entries) {
    const std::string data = "fLaC" + bytes::FlacBlock(0, bytes::FlacStreamInfo()) +
                             bytes::FlacBlock(4, bytes::CommentBlock("test", entries), true);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data.data(), static_cast<qint64>(data.size())),
             static_cast<qint64>(data.size()));
}

// Widget tests run on the offscreen platform unless another one was asked for.
#define VELMORA_WIDGET_TEST_MAIN(TestClass)                          \
    int main(int argc, char* argv[]) {                               \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))          \
            qputenv("QT_QPA_PLATFORM", "offscreen");                 \
        QApplication app(argc, argv);                                \
        QApplication::setApplicationName(QStringLiteral("Velmora")); \
        TestClass test;                                              \
        return QTest::qExec(&test, argc, argv);                      \
    }
