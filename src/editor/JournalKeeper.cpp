#include "JournalKeeper.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "LocalNames.h"
#include "TagDocument.h"

namespace {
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
}  // namespace

JournalKeeper::JournalKeeper(TagDocument& document, JournalFolder folder, QObject* parent)
    : QObject(parent), document_(document), folder_(std::move(folder)) {
    timer_.setSingleShot(true);
    timer_.setInterval(kUpdateDelayMs);
    connect(&timer_, &QTimer::timeout, this, &JournalKeeper::writeJournal);
    for (auto changed : {&TagDocument::rowsInserted, &TagDocument::rowsRemoved,
                         &TagDocument::rowMoved, &TagDocument::reset})
        connect(&document_, changed, this, &JournalKeeper::listChanged);
    connect(&document_, &TagDocument::rowChanged, this, &JournalKeeper::listChanged);
    connect(&document_, &TagDocument::modifiedChanged, this, &JournalKeeper::listChanged);
    connect(&document_, &TagDocument::soundChanged, this, &JournalKeeper::soundChanged);
    soundChanged();
}

// Only a normal close removes the journal: a window that goes without one (its program
// ending by a signal, say) leaves it to be offered again.
JournalKeeper::~JournalKeeper() = default;

QString JournalKeeper::soundName() const { return localNameText(document_.soundPath()); }

void JournalKeeper::soundChanged() {
    const std::string path = document_.soundPath().empty()
                                 ? std::string()
                                 : JournalFolder::canonicalSoundPath(document_.soundPath());
    if (path != soundPath_ || document_.soundId() != soundId_) {
        // The list of the journal kept so far was written or given up before it went.
        removeOwn();
        lock_.reset();
        otherWindowSaid_ = false;
        soundPath_ = path;
        soundId_ = document_.soundId();
        journalFile_ = path.empty() ? QString() : folder_.journalFile(soundPath_, soundId_);
    }
    if (!document_.isModified()) {
        // A load, perhaps of the same file again: what it read is the list compared with.
        fileStamp_ = stampOf(document_.soundPath());
        loadedIdentity_.reset();
    }
    listChanged();
}

void JournalKeeper::listChanged() {
    if (closed_) return;
    if (!document_.isModified()) {
        timer_.stop();
        removeOwn();
    } else if (!timer_.isActive()) {
        // Not restarted by the changes that follow: typing on does not hold it back.
        timer_.start();
    }
}

bool JournalKeeper::takeLock() {
    if (lock_) return true;
    if (!QDir().mkpath(folder_.path())) {
        sayUnwritable(tr("the folder %1 cannot be made").arg(folder_.path()));
        return false;
    }
    auto lock = std::make_unique<QLockFile>(JournalFolder::lockFileOf(journalFile_));
    // Held as long as the window shows the file: only a lock whose process is gone is
    // taken over, however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        lock_ = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError) {
        sayUnwritable(tr("%1 cannot be written").arg(folder_.path()));
    } else if (!otherWindowSaid_) {
        otherWindowSaid_ = true;
        emit notice(tr("Another Velmora window is editing %1: this window keeps no journal of "
                       "its unsaved changes.")
                        .arg(soundName()));
    }
    return false;
}

void JournalKeeper::sayUnwritable(const QString& reason) {
    if (unwritableSaid_) return;
    unwritableSaid_ = true;
    emit notice(tr("Unsaved changes are kept in no journal: %1.").arg(reason));
}

void JournalKeeper::writeJournal() {
    if (closed_ || journalFile_.isEmpty() || !document_.isModified() || !takeLock()) return;
    if (!loadedIdentity_) loadedIdentity_ = identityOf(document_.loadedEntryViews());
    QElapsedTimer writing;
    writing.start();
    const JournalHeader header{QDateTime::currentMSecsSinceEpoch(), soundPath_, soundId_,
                               *loadedIdentity_, fileStamp_};
    const std::optional<std::string> bytes = encodeJournal(header, document_.entryViews());
    if (!bytes) return;
    // Written beside the journal, synced and renamed over it.
    QSaveFile file(journalFile_);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes->data(), qint64(bytes->size())) != qint64(bytes->size()) ||
        !file.commit()) {
        sayUnwritable(tr("%1 cannot be written (%2)").arg(journalFile_, file.errorString()));
        return;
    }
    timer_.setInterval(
        std::max(kUpdateDelayMs, static_cast<int>(kWaitsPerWrite * writing.elapsed())));
    emit written();
}

void JournalKeeper::removeOwn() {
    if (lock_ && !journalFile_.isEmpty()) QFile::remove(journalFile_);
}

std::optional<JournalOffer> JournalKeeper::takeUpLeftJournal() {
    if (closed_ || journalFile_.isEmpty() || !QFileInfo::exists(journalFile_)) return {};
    // One that another window keeps is its own; it goes when that window closes.
    if (!takeLock()) return {};
    JournalDecode decoded = JournalFolder::read(journalFile_);
    if (decoded.ok() &&
        (decoded.header.soundPath != soundPath_ || decoded.header.soundId != soundId_)) {
        decoded.problem = JournalDecode::Problem::Damaged;
    }
    if (!decoded.ok()) {
        const QString reason = decoded.problem == JournalDecode::Problem::Newer
                                   ? tr("it was written by a newer version of Velmora")
                                   : tr("it is damaged or cut short");
        const QString aside = JournalFolder::setAside(journalFile_);
        emit notice(aside.isEmpty()
                        ? tr("The journal of unsaved changes to %1 cannot be read: %2.")
                              .arg(soundName(), reason)
                        : tr("The journal of unsaved changes to %1 cannot be read: %2. It was "
                             "set aside as %3.")
                              .arg(soundName(), reason, aside));
        return {};
    }
    JournalOffer offer;
    offer.header = std::move(decoded.header);
    offer.journalEntries = std::move(decoded.entries);
    const std::vector<std::string_view> loaded = document_.loadedEntryViews();
    offer.fileEntries.assign(loaded.begin(), loaded.end());
    if (offer.journalEntries == offer.fileEntries) {
        // Nothing in it that the file does not hold.
        QFile::remove(journalFile_);
        return {};
    }
    offer.comparison = compareLists(loaded, viewsOf(offer.journalEntries));
    loadedIdentity_ = identityOf(loaded);
    offer.fileChanged = *loadedIdentity_ != offer.header.loaded;
    return offer;
}

void JournalKeeper::restore(const JournalOffer& offer) {
    document_.replaceList(offer.journalEntries, tr("Restore Unsaved Changes"));
}

void JournalKeeper::discard() { removeOwn(); }

void JournalKeeper::closeNormally() {
    timer_.stop();
    removeOwn();
    closed_ = true;
    lock_.reset();
}
