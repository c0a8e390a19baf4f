#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "JournalFolder.h"
#include "JournalFormat.h"
#include "JournalOffer.h"
#include "PrivateFolder.h"

class QUndoCommand;
class TagDocument;

// Keeps the journal of a document's unsaved changes, so that a crash loses none of them:
// while the list differs from the one last loaded or written (or Edit Value holds text not
// yet taken, or a Restore left conflicts open), a file in the journal folder holds the
// list, brought up to date within a delay of a change (not at every keystroke) and
// replaced whole, so that a crash at any moment leaves the journal before or the one
// after. Writing a patch, going back to the list as saved, loading another list and a
// normal close remove it.
//
// A window takes up the journal of its sound file and sound id with a lock the system
// drops when the window's process ends, however it ends. A window never writes over a
// journal it did not write: a second window on the same file keeps none while the first
// lives, and once the first has gone without closing, offers its journal first.
class JournalKeeper : public QObject {
    Q_OBJECT

public:
    // How long after a change the journal holds it, at most, for a list that is written
    // in a fraction of that. A list that takes longer to write (millions of entries) waits
    // kWaitsPerWrite times as long as its last write took, so that the journal never takes
    // more than a fifth of the program's time.
    static constexpr int kUpdateDelayMs = 1000;
    static constexpr int kWaitsPerWrite = 4;

    JournalKeeper(TagDocument& document, JournalFolder folder, int updateDelayMs = kUpdateDelayMs,
                  QObject* parent = nullptr);
    ~JournalKeeper() override;

    // The journal this window keeps, or would keep, for the sound file it shows.
    QString journalFile() const;
    const QString& folderPath() const { return folder_.path(); }
    // A journal of the folder, by its name there.
    JournalDecode readJournal(const std::string& name) const;

    // The journal a window that did not close normally left for the sound file and
    // sound id shown; none when there is none, another window keeps it, or Restore would
    // change nothing (it goes then). One that cannot be read is set aside and a notice
    // says so. Until it is restored or discarded, this window writes no journal.
    std::optional<JournalOffer> takeUpLeftJournal();
    // The offer's list replaces the list, as one step that can be undone; its conflicts
    // stay open until the user's side is taken, a patch is written, or Discard.
    void restore(const JournalOffer& offer);
    // The journal left goes.
    void discard();
    // The window closes normally: its journal goes, and none is written any more.
    void closeNormally();

    // Text typed in Edit Value for row's value, not yet taken: journaled as the value it
    // gives (asked of value when the journal is written, not at each keystroke), until
    // cleared.
    void setPendingValue(int row, std::function<QString()> value);
    void clearPendingValue();

    // The conflicts of the last Restore still open: the file's version is in the list, or
    // the user's is not.
    std::vector<ListMerge::Conflict> openConflicts() const;
    // Takes the user's version of the open conflicts at these indexes of openConflicts(),
    // as one step that can be undone.
    void takeMine(const std::vector<std::size_t>& which);

    // Why the edits are not in a journal now; empty while they are, or need none.
    const QString& unprotectedReason() const { return unprotectedReason_; }

signals:
    // A sentence for the status line, shown for a while.
    void notice(const QString& text);
    // The journal was brought up to date.
    void written();
    // The edits are not kept in a journal any more, for reason; or, with an empty
    // reason, are again.
    void protectionChanged(const QString& reason);
    // The window that kept the journal of this file went without closing: its journal is
    // to be offered (takeUpLeftJournal) before this window keeps its own.
    void leftJournalFound();
    // The conflicts open may have changed.
    void conflictsChanged();

private:
    struct PendingValue {
        int row;
        std::function<QString()> value;
    };

    void listChanged();
    void soundChanged();
    void writeJournal();
    bool needsJournal() const;
    bool conflictsActive() const;
    // Holds the lock of the journal in folder, taking it again where the folder was made
    // anew; false where another window holds it, or a journal left by another is to be
    // offered first.
    bool holdLock(PrivateFolder& folder);
    // Removes the journal this window keeps, if it keeps one.
    void removeOwn();
    // Removes the journal and what a writer of it left.
    void removeAll(PrivateFolder& folder);
    void setUnprotected(const QString& reason);
    void setProtected();
    QString soundName() const;
    std::optional<JournalDecode> newestLeft(PrivateFolder& folder);

    TagDocument& document_;
    JournalFolder folder_;
    QTimer timer_;
    int updateDelayMs_;
    // The sound file and sound id shown, and their journal's name in the folder.
    std::string soundPath_;
    std::string soundId_;
    std::string journalName_;
    FileStamp fileStamp_;
    std::string audioIdentity_;
    std::optional<FileLock> lock_;
    // The journal in the folder is this window's to replace: it wrote it, or took it up.
    bool ownsJournal_ = false;
    // This window's journal is in the folder.
    bool written_ = false;
    // A left journal is being offered: nothing is written until it is answered.
    bool offering_ = false;
    std::optional<PendingValue> pending_;
    std::vector<ListMerge::Conflict> conflicts_;
    const QUndoCommand* restoreCommand_ = nullptr;
    int restoreIndex_ = 0;
    QString unprotectedReason_;
    bool closed_ = false;
};
