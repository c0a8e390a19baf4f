#pragma once

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "ByteBuilder.h"
#include "TestFiles.h"

// Writes a FLAC file whose comment block holds entries.
inline void writeFlac(const QString& path, const std::vector<std::string>& entries) {
    testfiles::write(path, bytes::flacFile(entries));
}

// A command line as the process gets it: each argument's bytes as the file system
// names them.
inline std::vector<std::string> commandLine(const QStringList& arguments) {
    std::vector<std::string> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument).toStdString());
    return bytes;
}

// Why the menus' mnemonics fail a user, or empty: each menu and each item needs one,
// distinct among the menus and among the items of a menu.
inline QString menuMnemonicProblem(const QMenuBar& bar) {
    auto keyOf = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < text.size() ? text[at + 1].toLower() : QChar();
    };
    QSet<QChar> menuKeys;
    for (QAction* menu : bar.actions()) {
        const QChar menuKey = keyOf(menu->text());
        if (menuKey.isNull() || menuKeys.contains(menuKey)) return menu->text();
        menuKeys.insert(menuKey);
        QSet<QChar> itemKeys;
        for (QAction* item : menu->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QChar key = keyOf(item->text());
            if (key.isNull() || itemKeys.contains(key)) return item->text();
            itemKeys.insert(key);
        }
    }
    return {};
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
