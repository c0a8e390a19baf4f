#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "TagDocument.h"

// Writes the list as a patch, so that it is the list last saved.
inline void writePatch(TagDocument& document) {
    QTemporaryDir dir;
    WriteProblem error;
    QVERIFY(
        document.writePatch(dir.filePath(QStringLiteral("written.tag.txt")).toStdString(), error));
}

// Text typed into one cell.
struct Edit {
    int row;
    int column;
    QString text;
};
