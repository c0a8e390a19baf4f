#include "JournalFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <filesystem>
#include <system_error>

namespace {
const QString kJournalSuffix = QStringLiteral(".journal");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kSetAsideSuffix = QStringLiteral(".unreadable");
// Far past any list the editor holds (a comment packet is at most 64 MiB): a larger
// file is not read into memory.
constexpr qint64 kLargestJournal = qint64{512} << 20;

JournalDecode unreadable(std::string detail) {
    JournalDecode decoded;
    decoded.problem = JournalDecode::Problem::Damaged;
    decoded.detail = std::move(detail);
    return decoded;
}

// Takes a lock whose window is gone, so that what it guards may go too.
bool takeAbandonedLock(QLockFile& lock) {
    // Only a lock whose process is gone is taken over, however old it is.
    lock.setStaleLockTime(0);
    return lock.tryLock(0);
}
}  // namespace

QString JournalFolder::standardPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules say.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/velmora/journals");
}

std::string JournalFolder::canonicalSoundPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (!error) return canonical.string();
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

QString JournalFolder::journalFile(const std::string& soundPath, const std::string& soundId) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A path holds no NUL, so the two are told apart.
    hash.addData(QByteArrayView(soundPath.data(), qsizetype(soundPath.size())));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArrayView(soundId.data(), qsizetype(soundId.size())));
    const QString name = QString::fromLatin1(hash.result().toHex().left(32));
    return QDir(path_).filePath(name + kJournalSuffix);
}

QString JournalFolder::lockFileOf(const QString& journalFile) {
    return journalFile.chopped(kJournalSuffix.size()) + kLockSuffix;
}

QStringList JournalFolder::journalFiles() const {
    const QDir folder(path_);
    QStringList files;
    for (const QString& name :
         folder.entryList({QLatin1Char('*') + kJournalSuffix}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

JournalDecode JournalFolder::read(const QString& file) {
    QFile journal(file);
    if (!journal.open(QIODevice::ReadOnly))
        return unreadable("it cannot be read: " + journal.errorString().toStdString());
    if (journal.size() > kLargestJournal)
        return unreadable("it holds " + std::to_string(journal.size()) +
                          " bytes, more than a journal can");
    const QByteArray bytes = journal.read(kLargestJournal + 1);
    if (journal.error() != QFileDevice::NoError)
        return unreadable("it cannot be read: " + journal.errorString().toStdString());
    return decodeJournal(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

QString JournalFolder::setAside(const QString& file) {
    const QString aside = file + kSetAsideSuffix;
    QFile::remove(aside);
    return QFile::rename(file, aside) ? aside : QString();
}

void JournalFolder::removeExpired(const QDateTime& now) const {
    const QDateTime oldest = now.addDays(-kKeptDays);
    const QDir folder(path_);
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
        if (file.lastModified() >= oldest) continue;
        const QString path = file.filePath();
        if (path.endsWith(kLockSuffix)) {
            // A lock left by a window that is gone; a running window keeps its own.
            QLockFile lock(path);
            if (takeAbandonedLock(lock)) lock.unlock();
            continue;
        }
        if (path.endsWith(kJournalSuffix)) {
            QLockFile lock(lockFileOf(path));
            if (!takeAbandonedLock(lock)) continue;
        }
        QFile::remove(path);
    }
}
