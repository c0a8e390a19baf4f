#pragma once

#include <QFile>
#include <QString>
#include <string>

// File names are the file system's bytes everywhere below the widgets; these turn them
// into text to show, and text the user chose back into bytes.
inline QString localNameText(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

inline std::string localNameBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}
