#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "JournalFormat.h"
#include "PrivateFolder.h"

// The folder of the journals of unsaved changes, one file for each sound file and sound
// id, named by a hash of both so that no outside bytes reach a file name. The folder is
// the user's alone (0700, journals 0600); a folder or a journal that is a link, a device,
// a FIFO or another user's is never followed, read or written through.
//
// Its files, and nothing else in it is ever touched:
//   HASH.journal                 a window's journal
//   HASH.lock                    the lock of the window that keeps it
//   HASH.journal.tmp-XXXXXXXX    a journal being written, or left by a crash while written
//   HASH.journal.expired-TIME    a journal no window took up for kKeptDays, set aside
//   HASH.journal.unreadable-TIME a journal that could not be read, set aside
// with TIME the milliseconds since 1970 when it was set aside.
class JournalFolder {
public:
    // How long a journal no window took up stays, and then how long it stays set aside.
    static constexpr int kKeptDays = 30;
    // Far past any list the editor holds (a comment packet is at most 64 MiB, and a
    // journal holds two lists): a larger file is not read into memory.
    static constexpr std::uint64_t kLargestJournal = std::uint64_t{1} << 30;

    enum class Kind { Journal, Leftover, Expired, Unreadable };
    // A file of the folder that holds, or held, unsaved changes.
    struct Item {
        std::string name;
        Kind kind = Kind::Journal;
        std::int64_t modifiedMs = 0;
    };

    explicit JournalFolder(QString path) : path_(std::move(path)) {}
    // The user's state folder as the XDG base directories give it ($XDG_STATE_HOME, or
    // ~/.local/state), then velmora/journals.
    static QString standardPath();
    // The path the journal of a sound file goes by: canonical where the file is there,
    // otherwise made absolute; the file system's bytes either way.
    static std::string canonicalSoundPath(const std::string& path);
    // The file name of the journal of a sound file and sound id, and of its lock.
    static std::string journalName(const std::string& soundPath, const std::string& soundId);
    static std::string lockName(const std::string& journalName);
    // The names of the temporary files a writer of journalName may have left.
    static bool isLeftoverOf(const std::string& name, const std::string& journalName);

    const QString& path() const { return path_; }
    // The path of the journal of a sound file and sound id in this folder.
    QString journalFile(const std::string& soundPath, const std::string& soundId) const;
    // The folder, made with its parents where create asks for it; none, with why, where
    // it is missing, cannot be made, or is not the user's own folder.
    std::optional<PrivateFolder> open(bool create, std::string& error) const;
    // The folder's journals, left-over temporary files and journals set aside, by name;
    // none, with why, when the folder cannot be read.
    static std::optional<std::vector<Item>> items(const PrivateFolder& folder, std::string& error);

    // Reads a journal; a file that cannot be read safely, or is too large to be one, is
    // damaged.
    static JournalDecode read(const PrivateFolder& folder, const std::string& name);
    // The same for a path, as tests and tools find a journal.
    static JournalDecode read(const QString& file);
    // Renames a journal out of the way, as unreadable or expired; returns its new name,
    // or empty when it could not be renamed.
    static std::string setAside(PrivateFolder& folder, const std::string& name, Kind kind,
                                const QDateTime& now);
    // Sets aside the journals of no running window last changed more than kKeptDays
    // before now, and removes what was set aside that long ago, the left-over temporary
    // files and locks of no running window. Nothing whose name is not the folder's own.
    void removeExpired(const QDateTime& now) const;

private:
    QString path_;
};
