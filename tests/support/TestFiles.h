#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <string>
#include <vector>

namespace QTest {
// Lets QCOMPARE print the lists of entries it finds different, bytes percent-encoded.
template <>
inline char* toString(const std::vector<std::string>& list) {
    QByteArray text = "{";
    for (const auto& entry : list) {
        text += " \"" + QByteArray::fromStdString(entry).toPercentEncoding(" =") + "\"";
        if (text.size() > 400) return qstrdup((text + " ...").constData());
    }
    return qstrdup((text + " }").constData());
}
}  // namespace QTest

namespace testfiles {
// Writes bytes to path, replacing the file; a test cannot go on without it.
inline void write(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

inline QByteArray read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return file.readAll();
}
}  // namespace testfiles
