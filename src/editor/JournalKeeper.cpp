/*
 * Keeps a window's unsaved changes in a journal while its document is edited, and offers back the
 * changes an earlier window left. Signals from the document and text still being typed lead to
 * listChanged, which either removes the journal or starts a one-shot timer that writes it whole. A
 * write needs the journal's lock, and the one that takes it announces a journal left there instead
 * of replacing it. takeUpLeftJournal turns such a journal into an offer, which restore or discard
 * answers. The lock and the flags beside it belong to one sound and are reset when the sound
 * changes.
 */
#include "JournalKeeper.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QUndoStack>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>

#include "LocalNames.h"
#include "TagDocument.h"

namespace {
// Size and time are asked for separately, and the one that cannot be had stays 0. The file clock's
// epoch is its own, so the time is converted to the system clock before it is counted from 1970.
FileStamp stampOf(const std::string& path) {
    using namespace std::chrono;
    FileStamp stamp;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error) stamp.size = size;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(path, error);
    if (!error)
        stamp.modifiedMs =
            duration_cast<milliseconds>(file_clock::to_sys(time).time_since_epoch()).count();
    return stamp;
}

bool holds(const std::vector<std::string_view>& entries, std::string_view entry) {
    return std::ranges::find(entries, entry) != entries.end();
}

// Judged by what the list holds, not by where. With "TITLE=A" in the file and "TITLE=B" as the
// user's, the conflict is open while "TITLE=A" is in the list. Where the file has no version, it
// is open until the user's is in the list. A conflict with neither side is not open, so an open
// one without a file's version has a user's version, which takeMine relies on.
bool isOpen(const ListMerge::Conflict& conflict, const std::vector<std::string_view>& entries) {
    if (conflict.file) return holds(entries, *conflict.file);
    return conflict.mine && !holds(entries, *conflict.mine);
}
}  // namespace

JournalKeeper::JournalKeeper(TagDocument& document, JournalFolder folder, int updateDelayMs,
                             QObject* parent)
    : QObject(parent),
      document_(document),
      folder_(std::move(folder)),
      updateDelayMs_(updateDelayMs) {
    // One shot, started by listChanged: a burst of edits within one interval ends in a single
    // write.
    timer_.setSingleShot(true);
    timer_.setInterval(updateDelayMs_);
    connect(&timer_, &QTimer::timeout, this, &JournalKeeper::writeJournal);
    connect(&document_, &TagDocument::listChanged, this, &JournalKeeper::listChanged);
    connect(&document_, &TagDocument::soundChanged, this, &JournalKeeper::soundChanged);
    // The conflicts go before listChanged runs, since an open conflict would make needsJournal
    // keep a journal for a list that has just been written.
    connect(&document_, &TagDocument::patchWritten, this, [this] {
        conflicts_.clear();
        emit conflictsChanged();
        listChanged();
    });
    // Undoing or redoing past the Restore turns the conflicts off or on without touching
    // conflicts_, so those who show them have to be told.
    connect(&document_.undoStack(), &QUndoStack::indexChanged, this, [this] {
        if (!conflicts_.empty()) emit conflictsChanged();
    });
    // Called directly for a document that already has its sound, for which no signal will come.
    soundChanged();
}

// Only a normal close removes the journal: a window that goes without one (its program
// ending by a signal, say) leaves it to be offered again.
JournalKeeper::~JournalKeeper() = default;

QString JournalKeeper::journalFile() const {
    if (journalName_.empty()) return {};
    return folder_.path() + QLatin1Char('/') + QString::fromStdString(journalName_);
}

// Opens the folder without creating it, so looking for a journal leaves nothing behind. A folder
// that cannot be opened is reported as a damaged journal.
JournalDecode JournalKeeper::readJournal(const std::string& name) const {
    std::string error;
    const std::optional<PrivateFolder> folder = folder_.open(false, error);
    if (!folder) {
        JournalDecode unread;
        unread.problem = JournalDecode::Problem::Damaged;
        unread.detail = error;
        return unread;
    }
    return JournalFolder::read(*folder, name);
}

QString JournalKeeper::soundName() const { return localNameText(document_.soundPath()); }

void JournalKeeper::soundChanged() {
    // An empty path stays empty, which leaves journalName_ empty and so turns journaling off.
    const std::string path = document_.soundPath().empty()
                                 ? std::string()
                                 : JournalFolder::canonicalSoundPath(document_.soundPath());
    if (path != soundPath_ || document_.soundId() != soundId_) {
        // The list of the journal kept so far was written or given up before it went.
        removeOwn();
        // After removeOwn, which still needs this lock and the old journal name to delete the
        // right file. The flags fall with the lock, so nothing is assumed about the new sound's
        // journal.
        lock_.reset();
        ownsJournal_ = false;
        written_ = false;
        offering_ = false;
        soundPath_ = path;
        soundId_ = document_.soundId();
        journalName_ =
            path.empty() ? std::string() : JournalFolder::journalName(soundPath_, soundId_);
    }
    // With changes still in the list, the stamp and the audio's identity stay those of the load
    // the changes were made on.
    if (!document_.isModified()) {
        // A load, perhaps of the same file again: what it read is the list compared with.
        fileStamp_ = stampOf(document_.soundPath());
        audioIdentity_ = document_.lastOutcome().audioIdentity;
        pending_.reset();
        if (!conflicts_.empty()) {
            conflicts_.clear();
            emit conflictsChanged();
        }
    }
    listChanged();
}

bool JournalKeeper::conflictsActive() const {
    if (conflicts_.empty()) return false;
    // The Restore that left them is still done, not undone or dropped from the history.
    const QUndoStack& stack = document_.undoStack();
    // restoreIndex_ is the history's index just after the Restore, whose command sits one below.
    // After two earlier commands it is 3 and the command is number 2. Undoing to 2 turns the
    // conflicts off and redoing turns them on. If another edit takes the undone Restore's place,
    // the index is 3 again but the command differs. The kept pointer is only compared, never
    // followed, as the stack may have deleted the command.
    return restoreIndex_ >= 1 && stack.index() >= restoreIndex_ &&
           stack.command(restoreIndex_ - 1) == restoreCommand_;
}

// Keeps the order of conflicts_. The indexes takeMine is given count in this result, so they hold
// only until the list changes.
std::vector<ListMerge::Conflict> JournalKeeper::openConflicts() const {
    if (!conflictsActive()) return {};
    const std::vector<std::string_view> entries = document_.entryViews();
    std::vector<ListMerge::Conflict> open;
    std::ranges::copy_if(conflicts_, std::back_inserter(open),
                         [&entries](const auto& conflict) { return isOpen(conflict, entries); });
    return open;
}

bool JournalKeeper::needsJournal() const {
    // Text typed in Edit Value is journaled without a look at whether it changes anything:
    // the look would cost a keystroke as much as the value is long.
    if (document_.isModified() || pending_) return true;
    // Even a list equal to the file's needs a journal while a conflict is open, because the user's
    // version of that entry is not in the list.
    return !openConflicts().empty();
}

void JournalKeeper::listChanged() {
    // Signals may still arrive after a normal close, and must not start a new journal.
    if (closed_) return;
    if (!needsJournal()) {
        // Reached when an undo brings the list back to the file's, for example. The pending write
        // is stopped and the journal removed, and with nothing left to lose a warning about
        // missing protection is withdrawn too.
        timer_.stop();
        removeOwn();
        setProtected();
    } else if (!timer_.isActive()) {
        // Not restarted by the changes that follow: typing on does not hold it back.
        timer_.start();
    }
}

void JournalKeeper::setPendingValue(int row, std::function<QString()> value) {
    // Keeps the function, not the text: it is called when the journal is written, so a keystroke
    // costs no copy of the value. What it reads from has to live until it is replaced or cleared.
    pending_ = PendingValue{row, std::move(value)};
    listChanged();
}

void JournalKeeper::clearPendingValue() {
    if (!pending_) return;
    pending_.reset();
    listChanged();
}

void JournalKeeper::setUnprotected(const QString& reason) {
    // An empty reason means protected. The signal goes out only when the reason changes, so writes
    // that keep failing alike do not repeat it.
    if (reason == unprotectedReason_) return;
    unprotectedReason_ = reason;
    emit protectionChanged(reason);
}

void JournalKeeper::setProtected() {
    if (unprotectedReason_.isEmpty()) return;
    unprotectedReason_.clear();
    emit protectionChanged({});
}

bool JournalKeeper::holdLock(PrivateFolder& folder) {
    // The lock is tested against the folder just opened, because a folder deleted and made again
    // at the same path is another one, in which the old lock protects nothing.
    if (lock_ && lock_->isHeldIn(folder)) return true;
    if (lock_) {
        // The folder went, and its lock and journal with it.
        lock_.reset();
        ownsJournal_ = false;
        written_ = false;
    }
    LockAttempt attempt = folder.tryLock(JournalFolder::lockName(journalName_));
    if (!attempt.lock) {
        setUnprotected(
            attempt.outcome == LockAttempt::Outcome::HeldByOther
                ? tr("another Velmora window is editing %1").arg(soundName())
                : tr("its lock cannot be taken: %1").arg(QString::fromStdString(attempt.error)));
        return false;
    }
    lock_ = std::move(attempt.lock);
    if (ownsJournal_) return true;
    std::string error;
    const auto items = JournalFolder::items(folder, error);
    const bool left = items && std::ranges::any_of(*items, [this](const JournalFolder::Item& item) {
                          return item.name == journalName_ ||
                                 JournalFolder::isLeftoverOf(item.name, journalName_);
                      });
    if (!left) {
        ownsJournal_ = true;
        return true;
    }
    // The lock stays held, so takeUpLeftJournal can use it and no other window can take the
    // journal in between.
    emit leftJournalFound();
    return false;
}

void JournalKeeper::writeJournal() {
    // While an offer is unanswered, a write would replace the very journal being offered. The need
    // is checked again because the list may have changed since the timer started.
    if (closed_ || offering_ || journalName_.empty() || !needsJournal()) return;
    std::string error;
    std::optional<PrivateFolder> folder = folder_.open(true, error);
    if (!folder) {
        setUnprotected(QString::fromStdString(error));
        return;
    }
    // No retry is set up here: the next change starts the timer again.
    if (!holdLock(*folder)) return;
    QElapsedTimer writing;
    writing.start();
    const JournalHeader header{QDateTime::currentMSecsSinceEpoch(), soundPath_, soundId_,
                               fileStamp_, audioIdentity_};
    const std::vector<std::string_view> loaded = document_.loadedEntryViews();
    // The list as it stands, with the value Edit Value's text gives in place.
    std::vector<std::string_view> entryViews = document_.entryViews();
    // Declared outside the block below because entryViews then holds a view of it, which
    // encodeJournal reads later.
    std::string pendingEntry;
    // The row was noted when the typing began, and may have gone from the list since.
    if (pending_ && document_.isEntryRow(pending_->row)) {
        pendingEntry = document_.entryWithValue(pending_->row, pending_->value());
        entryViews[static_cast<std::size_t>(pending_->row)] = pendingEntry;
    }
    const std::vector<ListMerge::Conflict> conflicts = openConflicts();
    const std::optional<std::string> bytes = encodeJournal(header, {loaded, entryViews, conflicts});
    if (!bytes) {
        setUnprotected(tr("the list is too large for a journal"));
        return;
    }
    if (!folder->replace(journalName_, *bytes, error)) {
        setUnprotected(QString::fromStdString(error));
        return;
    }
    ownsJournal_ = true;
    written_ = true;
    setProtected();
    // Makes the wait grow with the cost of a write, so that a large list does not keep the window
    // busy writing: after a write of 200 ms the next waits kWaitsPerWrite times 200 ms, unless
    // updateDelayMs_ is longer. It is worked out after each write, so it shrinks again with the
    // list.
    timer_.setInterval(
        std::max(updateDelayMs_, static_cast<int>(kWaitsPerWrite * writing.elapsed())));
    emit written();
}

void JournalKeeper::removeOwn() {
    // Deletes only what this window wrote or took up under its lock. The lock and ownsJournal_ are
    // kept, so a later change is written without looking for a left journal again.
    if (!lock_ || !ownsJournal_ || !written_ || journalName_.empty()) return;
    written_ = false;
    std::string error;
    if (auto folder = folder_.open(false, error); folder && lock_->isHeldIn(*folder))
        folder->remove(journalName_, error);
}

// Takes the journal and its left-over temporary files. Journals set aside have names of neither
// sort and stay.
void JournalKeeper::removeAll(PrivateFolder& folder) {
    written_ = false;
    std::string error;
    const auto items = JournalFolder::items(folder, error);
    if (!items) return;
    for (const JournalFolder::Item& item : *items) {
        if (item.name == journalName_ || JournalFolder::isLeftoverOf(item.name, journalName_))
            folder.remove(item.name, error);
    }
}

// The newest readable journal among the journal and what its writers left; the rest go,
// and one that cannot be read is set aside with a notice.
std::optional<JournalDecode> JournalKeeper::newestLeft(PrivateFolder& folder) {
    std::string error;
    const auto items = JournalFolder::items(folder, error);
    if (!items) return std::nullopt;
    std::optional<JournalDecode> newest;
    std::string newestName;
    for (const JournalFolder::Item& item : *items) {
        const bool journal = item.name == journalName_;
        if (!journal && !JournalFolder::isLeftoverOf(item.name, journalName_)) continue;
        JournalDecode decoded = JournalFolder::read(folder, item.name);
        // The name is only a shortened hash, so the path and id inside decide. A journal of
        // another sound is treated as damaged, lest its list be offered for this one.
        if (decoded.ok() &&
            (decoded.header.soundPath != soundPath_ || decoded.header.soundId != soundId_)) {
            decoded.problem = JournalDecode::Problem::Damaged;
        }
        // Only the journal itself is set aside with a notice; an unreadable left-over is removed
        // below without one.
        if (!decoded.ok() && journal) {
            const QString reason = decoded.problem == JournalDecode::Problem::Newer
                                       ? tr("it was written by a newer version of Velmora")
                                       : tr("it is damaged or cut short");
            const std::string aside = JournalFolder::setAside(
                folder, item.name, JournalFolder::Kind::Unreadable, QDateTime::currentDateTime());
            emit notice(aside.empty()
                            ? tr("The journal of unsaved changes to %1 cannot be read: %2.")
                                  .arg(soundName(), reason)
                            : tr("The journal of unsaved changes to %1 cannot be read: %2. It "
                                 "was set aside as %3.")
                                  .arg(soundName(), reason, QString::fromStdString(aside)));
            continue;
        }
        // A temporary file a crash cut short was never a journal.
        const bool newer =
            decoded.ok() && (!newest || decoded.header.updatedMs > newest->header.updatedMs);
        if (!newer) {
            if (!journal) folder.remove(item.name, error);
            continue;
        }
        // A left-over that has been beaten goes, while the journal stays, as the winner is renamed
        // to its name at the end. With a journal updated at 5000 and left-overs at 4000 and 6000,
        // the first left-over is removed and the second wins. On equal times the one read first is
        // kept.
        if (newest && newestName != journalName_) folder.remove(newestName, error);
        newest = std::move(decoded);
        newestName = item.name;
    }
    // What a crash left before its rename is the journal it was writing.
    if (newest && newestName != journalName_) folder.rename(newestName, journalName_, error);
    return newest;
}

std::optional<JournalOffer> JournalKeeper::takeUpLeftJournal() {
    offering_ = false;
    // The journal in the folder is this window's own: restored or written by it.
    if (closed_ || journalName_.empty() || (ownsJournal_ && written_)) return {};
    std::string error;
    std::optional<PrivateFolder> folder = folder_.open(false, error);
    if (!folder) return {};
    std::vector<JournalFolder::Item> items =
        JournalFolder::items(*folder, error).value_or(std::vector<JournalFolder::Item>());
    const bool left = std::ranges::any_of(items, [this](const JournalFolder::Item& item) {
        return item.name == journalName_ || JournalFolder::isLeftoverOf(item.name, journalName_);
    });
    if (!left) return {};
    // One that another window keeps is its own; it goes when that window closes.
    if (!lock_ || !lock_->isHeldIn(*folder)) {
        LockAttempt attempt = folder->tryLock(JournalFolder::lockName(journalName_));
        if (!attempt.lock) return {};
        lock_ = std::move(attempt.lock);
    }
    // Set although an earlier window wrote the journal: holding the lock makes it this window's,
    // so removeOwn may delete it and a second call does not offer it again.
    ownsJournal_ = true;
    written_ = true;
    std::optional<JournalDecode> decoded = newestLeft(*folder);
    if (!decoded) return {};
    // The offer is worked out against the list as this window loaded it, which may differ from the
    // one the journal's changes were made on.
    JournalOffer offer = makeJournalOffer(std::move(*decoded), document_.loadedEntryViews(),
                                          document_.lastOutcome().audioIdentity);
    if (!offer.changesAnything()) {
        // Nothing in it that the file does not hold.
        removeAll(*folder);
        return {};
    }
    // Holds writeJournal back until restore, discard or a change of sound clears it.
    offering_ = true;
    return offer;
}

void JournalKeeper::restore(const JournalOffer& offer) {
    offering_ = false;
    document_.replaceList(offer.restoredEntries, tr("Restore Unsaved Changes"));
    const QUndoStack& stack = document_.undoStack();
    conflicts_ = offer.conflicts;
    // Read after replaceList, so that the index and the command are those of the history with the
    // restored list in place; conflictsActive compares against both.
    restoreIndex_ = stack.index();
    restoreCommand_ = restoreIndex_ > 0 ? stack.command(restoreIndex_ - 1) : nullptr;
    emit conflictsChanged();
    const int conflicting = static_cast<int>(conflicts_.size());
    if (conflicting > 0)
        emit notice(
            tr("%n entries were changed here and in the file: the file's versions are "
               "kept. Show Changes lists them and can take yours.",
               nullptr, conflicting));
    // The signals of replaceList came before conflicts_ was set, so the need for a journal is
    // judged again with the conflicts known.
    listChanged();
}

void JournalKeeper::discard() {
    offering_ = false;
    std::string error;
    // Without the lock in this folder the journal may be another window's, and is left alone.
    if (auto folder = folder_.open(false, error); folder && lock_ && lock_->isHeldIn(*folder))
        removeAll(*folder);
    // Changes made while the offer stood were not written, so this starts the timer for them.
    listChanged();
}

// Replaces the file's versions with the user's for the chosen open conflicts. Everything is first
// located on the unchanged list and then applied in one pass, so no insertion or removal shifts
// the place of another.
void JournalKeeper::takeMine(const std::vector<std::size_t>& which) {
    const std::vector<ListMerge::Conflict> open = openConflicts();
    TagList entries = document_.entries();
    // What becomes of each entry, and what goes in before it, found on the list as it is.
    std::map<std::size_t, std::optional<std::string>> replaced;
    std::multimap<std::size_t, std::string> inserted;
    for (const std::size_t index : which) {
        if (index >= open.size()) continue;
        const ListMerge::Conflict& conflict = open[index];
        if (!conflict.file) {
            // The file has no such entry, so the user's goes in where the conflict was noted, or
            // at the end if the list has become shorter than that.
            inserted.emplace(std::min(conflict.at, entries.size()), *conflict.mine);
            continue;
        }
        for (std::size_t row = 0; row < entries.size(); ++row) {
            // A row already claimed is passed over, so two conflicts over equal entries take two
            // different rows.
            if (entries[row] != *conflict.file || replaced.contains(row)) continue;
            // The user's version may be absent, meaning the user removed the entry: the row is
            // then left out of the new list.
            replaced.emplace(row, conflict.mine);
            break;
        }
    }
    if (replaced.empty() && inserted.empty()) return;
    TagList taken;
    taken.reserve(entries.size() + inserted.size());
    // Runs one past the last row so that insertions at the end are made too. From A, B, C, with X
    // in place of B, Z put in at 1 and Y at 3, comes A, Z, X, C, Y.
    for (std::size_t row = 0; row <= entries.size(); ++row) {
        for (auto [at, end] = inserted.equal_range(row); at != end; ++at)
            taken.push_back(at->second);
        if (row == entries.size()) break;
        const auto found = replaced.find(row);
        if (found == replaced.end())
            taken.push_back(std::move(entries[row]));
        else if (found->second)
            taken.push_back(*found->second);
    }
    document_.replaceList(std::move(taken),
                          which.size() == 1 ? tr("Take My Version") : tr("Take My Versions"));
}

// The journal is removed while the lock is still held, since removeOwn does nothing without it.
// closed_ then keeps later signals from writing, and the lock goes last.
void JournalKeeper::closeNormally() {
    timer_.stop();
    removeOwn();
    closed_ = true;
    lock_.reset();
}
