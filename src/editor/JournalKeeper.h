#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "JournalFolder.h"
#include "JournalFormat.h"
#include "JournalOffer.h"

class TagDocument;

// Keeps the journal of a document's unsaved changes, so that a crash loses none of them:
// while the list differs from the one last loaded or written, a file in the journal
// folder holds the list, brought up to date within a second of a change (not at every
// keystroke) and replaced whole, so that a crash at any moment leaves the journal before
// or the one after. Writing a patch, going back to the list as saved, loading another
// list and a normal close remove it.
//
// A window takes up the journal of its sound file and sound id with a lock, which it
// holds while it shows that file; a second window on the same file keeps no journal.
class JournalKeeper : public QObject {
    Q_OBJECT

public:
    // How long after a change the journal holds it, at most, for a list that is written
    // in a fraction of that. A list that takes longer to write (millions of entries) waits
    // kWaitsPerWrite times as long as its last write took, so that the journal never takes
    // more than a fifth of the program's time.
    static constexpr int kUpdateDelayMs = 1000;
    static constexpr int kWaitsPerWrite = 4;

    JournalKeeper(TagDocument& document, JournalFolder folder, QObject* parent = nullptr);
    ~JournalKeeper() override;

    // The journal this window keeps, or would keep, for the sound file it shows.
    const QString& journalFile() const { return journalFile_; }

    // The journal a window that did not close normally left for the sound file and
    // sound id just loaded; none when there is none, another window keeps it, or it
    // holds the list just loaded (it goes then). One that cannot be read is set aside
    // and a notice says so.
    std::optional<JournalOffer> takeUpLeftJournal();
    // The journal's list replaces the list, as one step that can be undone.
    void restore(const JournalOffer& offer);
    // The journal left goes.
    void discard();
    // The window closes normally: its journal goes, and none is written any more.
    void closeNormally();

signals:
    // A sentence for the status line, shown for a while.
    void notice(const QString& text);
    // The journal was brought up to date.
    void written();

private:
    void listChanged();
    void soundChanged();
    void writeJournal();
    // Removes the journal this window keeps, if it keeps one.
    void removeOwn();
    // Takes the lock of the journal of the sound file shown; false, with a notice once,
    // when another window holds it or the folder cannot be written.
    bool takeLock();
    void sayUnwritable(const QString& reason);
    QString soundName() const;

    TagDocument& document_;
    JournalFolder folder_;
    QTimer timer_;
    // The sound file and sound id shown, and their journal.
    std::string soundPath_;
    std::string soundId_;
    QString journalFile_;
    FileStamp fileStamp_;
    // What the list as loaded is, once a journal of it was written.
    std::optional<ListIdentity> loadedIdentity_;
    std::unique_ptr<QLockFile> lock_;
    bool otherWindowSaid_ = false;
    bool unwritableSaid_ = false;
    bool closed_ = false;
};
