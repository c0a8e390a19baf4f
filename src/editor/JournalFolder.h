#pragma once

#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

#include "JournalFormat.h"

// The folder of the journals of unsaved changes, one file for each sound file and sound
// id, named by a hash of both so that no outside bytes reach a file name.
class JournalFolder {
public:
    // How long a journal no window took up is kept.
    static constexpr int kKeptDays = 30;

    explicit JournalFolder(QString path) : path_(std::move(path)) {}
    // The user's state folder as the XDG base directories give it ($XDG_STATE_HOME, or
    // ~/.local/state), then velmora/journals.
    static QString standardPath();
    // The path the journal of a sound file goes by: canonical where the file is there,
    // otherwise made absolute; the file system's bytes either way.
    static std::string canonicalSoundPath(const std::string& path);

    const QString& path() const { return path_; }
    QString journalFile(const std::string& soundPath, const std::string& soundId) const;
    // The lock of the window that keeps journalFile.
    static QString lockFileOf(const QString& journalFile);
    // Every journal in the folder, by file name.
    QStringList journalFiles() const;
    // Reads a journal; a file that cannot be read, or is too large to be one, is damaged.
    static JournalDecode read(const QString& file);
    // Renames an unreadable journal out of the way, replacing one set aside before;
    // returns the name it has now, or empty when it could not be renamed.
    static QString setAside(const QString& file);
    // Removes the journals of no running window, and whatever else is in the folder,
    // last changed more than kKeptDays before now.
    void removeExpired(const QDateTime& now) const;

private:
    QString path_;
};
