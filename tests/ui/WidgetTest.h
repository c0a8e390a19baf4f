#pragma once

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "TestFiles.h"

// Writes a FLAC file whose comment block holds entries.
inline void writeFlac(const QString& path, const std::vector<std::string>& entries) {
    const std::string data = "fLaC" + bytes::flacBlock(0, bytes::flacStreamInfo()) +
                             bytes::flacBlock(4, bytes::commentBlock("test", entries), true);
    testfiles::write(path, data);
}

// A command line as the process gets it: each argument's bytes as the file system
// names them.
inline std::vector<std::string> commandLine(const QStringList& arguments) {
    std::vector<std::string> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument).toStdString());
    return bytes;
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
