#pragma once

#include <QFile>
#include <QMetaType>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "ReadOutcome.h"
#include "ReadSoundTags.h"
#include "TagList.h"

Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(ReadStatus)

namespace QTest {
// Lets QCOMPARE print the lists it finds different.
template <>
inline char* toString(const TagList& list) {
    QByteArray text = "{";
    for (const auto& entry : list) {
        text += " \"" + QByteArray::fromStdString(entry).toPercentEncoding(" =") + "\"";
        if (text.size() > 400) return qstrdup(text + " ...");
    }
    return qstrdup(text + " }");
}

template <>
inline char* toString(const ReadStatus& status) {
    return qstrdup(ReadOutcome{status, 0, "-"}.Describe().c_str());
}
}  // namespace QTest

// Writes bytes to name inside dir and returns the path.
inline std::string WriteFile(const QTemporaryDir& dir, const QString& name,
                             const std::string& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path.toStdString();
}

// One load, as the editor and velmora-tags make it, starting from a list that holds a
// stale entry so that a reader which forgets to replace the list is caught.
struct Load {
    ReadOutcome outcome;
    TagList list{"STALE=1"};
};

template <class Stream>
Load LoadWith(const std::string& path) {
    Load load;
    load.outcome = ReadTagsWith<Stream>(path, load.list);
    return load;
}
