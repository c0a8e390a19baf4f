#pragma once

#include <QMetaType>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "ReadOutcome.h"
#include "ReadSoundTags.h"
#include "TagList.h"
#include "TestFiles.h"

Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(ReadStatus)

namespace QTest {
template <>
inline char* toString(const ReadStatus& status) {
    ReadOutcome outcome;
    outcome.status = status;
    outcome.detail = "-";
    return qstrdup(outcome.describe().c_str());
}
}  // namespace QTest

// Writes bytes to name inside dir and returns the path.
inline std::string writeFile(const QTemporaryDir& dir, const QString& name,
                             const std::string& bytes) {
    const QString path = dir.filePath(name);
    testfiles::write(path, bytes);
    return path.toStdString();
}

// One load, as the editor and velmora-tags make it, starting from a list that holds a
// stale entry so that a reader which forgets to replace the list is caught.
struct Load {
    ReadOutcome outcome;
    TagList list{"STALE=1"};
};

template <class Stream>
Load loadWith(const std::string& path) {
    Load load;
    load.outcome = readTagsWith<Stream>(path, load.list);
    return load;
}
