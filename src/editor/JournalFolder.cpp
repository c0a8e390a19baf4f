/*
 * Names, finds, reads and ages the journal files of one folder. A file name starts with 32
 * hexadecimal digits hashed from the sound's path and id, and the text after them tells what the
 * file is. Listing and expiry both sort names through the same classifier, so a name it does not
 * know is passed over. Files are reached by name through an opened PrivateFolder, not by path.
 * Expiry works in two rounds: an old journal is first renamed with the current time in its name,
 * and removed by a later call once that time is old as well.
 */
#include "JournalFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace {
constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kLeftoverMark = ".tmp-";
constexpr std::string_view kExpiredMark = ".expired-";
constexpr std::string_view kUnreadableMark = ".unreadable-";
// The hash part of every name: 32 hexadecimal digits.
constexpr std::size_t kHashSize = 32;
// 86,400,000, held in 64 bits because 30 days of it, 2,592,000,000, would overflow a 32-bit int.
constexpr std::int64_t kDayMs = 24 * 60 * 60 * 1000;

// Gives a failure to open or read a file the same shape as a failure to decode it, so callers have
// one result to check.
JournalDecode unreadable(std::string detail) {
    JournalDecode decoded;
    decoded.problem = JournalDecode::Problem::Damaged;
    decoded.detail = std::move(detail);
    return decoded;
}

// Lower case only, as toHex writes the digits: a name with A to F in it is not taken for one of
// the folder's.
bool isHash(std::string_view text) {
    return text.size() == kHashSize && std::ranges::all_of(text, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The journal name a file name of the folder starts with, and what follows it; none for
// a name that is not the folder's own.
std::optional<std::pair<std::string_view, std::string_view>> splitName(std::string_view name) {
    // 32 + 8 = 40 characters. The length is tested first because substr throws when it starts past
    // the end of a shorter name.
    const std::size_t journal = kHashSize + kJournalSuffix.size();
    if (name.size() < journal || !isHash(name.substr(0, kHashSize)) ||
        name.substr(kHashSize, kJournalSuffix.size()) != kJournalSuffix)
        return std::nullopt;
    // Both views point into the caller's name, which has to outlive them.
    return std::pair(name.substr(0, journal), name.substr(journal));
}

// The milliseconds a set-aside name ends with.
std::optional<std::int64_t> timeIn(std::string_view digits) {
    std::int64_t ms = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
    // from_chars stops at the first character that is no digit, so the end is compared too: "123x"
    // is refused rather than read as 123.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return ms;
}

// What a file of the folder is, and when it was set aside where its name says so.
std::optional<JournalFolder::Kind> kindOf(std::string_view name,
                                          std::optional<std::int64_t>& setAsideMs) {
    // setAsideMs is filled only for a mark followed by a time. For the other kinds it stays as the
    // caller passed it, and callers then fall back on the file's modification time.
    const auto split = splitName(name);
    if (!split) return std::nullopt;
    const std::string_view rest = split->second;
    if (rest.empty()) return JournalFolder::Kind::Journal;
    // As earlier versions set a journal aside.
    if (rest == ".unreadable") return JournalFolder::Kind::Unreadable;
    if (rest.starts_with(kLeftoverMark) && rest.size() > kLeftoverMark.size())
        return JournalFolder::Kind::Leftover;
    for (const auto& [mark, kind] : {std::pair(kExpiredMark, JournalFolder::Kind::Expired),
                                     std::pair(kUnreadableMark, JournalFolder::Kind::Unreadable)}) {
        if (!rest.starts_with(mark)) continue;
        setAsideMs = timeIn(rest.substr(mark.size()));
        // A mark without a whole number after it makes the name a foreign one, so the file is
        // neither listed nor removed.
        if (!setAsideMs) return std::nullopt;
        return kind;
    }
    return std::nullopt;
}

// Lock names lack the journal suffix, so kindOf does not know them and removeExpired has to test
// for them separately.
bool isLockName(std::string_view name) {
    return name.size() == kHashSize + kLockSuffix.size() && isHash(name.substr(0, kHashSize)) &&
           name.substr(kHashSize) == kLockSuffix;
}
}  // namespace

QString JournalFolder::standardPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules say.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/velmora/journals");
}

// The canonical form follows links, so a file reached by two paths gets one journal. It fails for
// a file that is not there; the fallback then tidies "." and ".." in the text alone, and if even
// that fails the path is used as given.
std::string JournalFolder::canonicalSoundPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    if (!error) return canonical.string();
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The NUL between the two parts keeps path "/a" with id "bc" apart from path "/ab" with id "c",
// which would otherwise feed the hash the same bytes. The first 32 of the 64 hexadecimal digits
// are kept. Changing any of this gives existing journals names that are no longer looked for.
std::string JournalFolder::journalName(const std::string& soundPath, const std::string& soundId) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A path holds no NUL, so the two are told apart.
    hash.addData(QByteArrayView(soundPath.data(), qsizetype(soundPath.size())));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArrayView(soundId.data(), qsizetype(soundId.size())));
    return hash.result().toHex().left(kHashSize).toStdString() + std::string(kJournalSuffix);
}

QString JournalFolder::journalFile(const std::string& soundPath, const std::string& soundId) const {
    return path_ + QLatin1Char('/') + QString::fromStdString(journalName(soundPath, soundId));
}

std::string JournalFolder::lockName(const std::string& journalName) {
    return journalName.substr(0, kHashSize) + std::string(kLockSuffix);
}

bool JournalFolder::isLeftoverOf(const std::string& name, const std::string& journalName) {
    std::optional<std::int64_t> unused;
    return name.starts_with(journalName) && kindOf(name, unused) == Kind::Leftover;
}

std::optional<PrivateFolder> JournalFolder::open(bool create, std::string& error) const {
    return PrivateFolder::open(QFile::encodeName(path_).toStdString(), create, error);
}

std::optional<std::vector<JournalFolder::Item>> JournalFolder::items(const PrivateFolder& folder,
                                                                     std::string& error) {
    const auto entries = folder.entries(error);
    if (!entries) return std::nullopt;
    std::vector<Item> items;
    for (const PrivateFolder::Entry& entry : *entries) {
        std::optional<std::int64_t> setAsideMs;
        const auto kind = kindOf(entry.name, setAsideMs);
        // For a file set aside, modifiedMs carries the time in its name, not the time of its last
        // change.
        if (kind) items.push_back({entry.name, *kind, setAsideMs.value_or(entry.modifiedMs)});
    }
    // By name, a journal comes before its own left-overs, since its name is the start of theirs.
    // JournalKeeper::newestLeft then weighs the journal first.
    std::ranges::sort(items, {}, &Item::name);
    return items;
}

JournalDecode JournalFolder::read(const PrivateFolder& folder, const std::string& name) {
    const PrivateFolder::ReadResult file = folder.read(name, kLargestJournal);
    if (!file.ok()) return unreadable(file.message);
    return decodeJournal(file.bytes);
}

JournalDecode JournalFolder::read(const QString& file) {
    const QFileInfo info(file);
    std::string error;
    const auto folder =
        PrivateFolder::open(QFile::encodeName(info.absolutePath()).toStdString(), false, error);
    if (!folder) return unreadable(error);
    return read(*folder, QFile::encodeName(info.fileName()).toStdString());
}

std::string JournalFolder::setAside(PrivateFolder& folder, const std::string& name, Kind kind,
                                    const QDateTime& now) {
    const auto split = splitName(name);
    if (!split) return {};
    // Any kind but Expired gets the unreadable mark.
    const std::string_view mark = kind == Kind::Expired ? kExpiredMark : kUnreadableMark;
    // A name of its own, so that nothing set aside before is replaced.
    for (std::int64_t ms = now.toMSecsSinceEpoch(), tries = 0; tries < 100; ++ms, ++tries) {
        const std::string aside =
            std::string(split->first) + std::string(mark) + std::to_string(ms);
        std::string error;
        if (folder.rename(name, aside, error, PrivateFolder::Replace::No)) return aside;
        // Only a name already taken is worth another try, one millisecond later: if 5000 is taken,
        // 5001 is next, up to 100 names. errno must still be the rename's own, so no call may come
        // between the two.
        if (errno != EEXIST) return {};
    }
    return {};
}

void JournalFolder::removeExpired(const QDateTime& now) const {
    std::string error;
    auto folder = open(false, error);
    if (!folder) return;
    const auto entries = folder->entries(error);
    if (!entries) return;
    // With kKeptDays at 30, a journal is set aside after 30 days without a change and deleted
    // after 30 more, as the second wait counts from the time in its new name.
    const std::int64_t oldest = now.toMSecsSinceEpoch() - kKeptDays * kDayMs;
    // Whether no running window keeps the journal: its lock can be taken.
    auto abandoned = [&folder](std::string_view journal) {
        return folder->tryLock(lockName(std::string(journal))).lock.has_value();
    };
    for (const PrivateFolder::Entry& entry : *entries) {
        if (isLockName(entry.name)) {
            // Taking a lock no window holds, then letting it go, removes it.
            if (entry.modifiedMs < oldest) folder->tryLock(entry.name);
            continue;
        }
        std::optional<std::int64_t> setAsideMs;
        const auto kind = kindOf(entry.name, setAsideMs);
        if (!kind) continue;
        // kindOf gives a kind only to names splitName accepts, so the result is there to
        // dereference. Cutting a left-over's name down to its journal's leads both to the same
        // lock.
        const std::string_view journal = splitName(entry.name)->first;
        switch (*kind) {
            case Kind::Journal:
                // Never deleted unseen: set aside, where Unsaved Edits lists it.
                if (entry.modifiedMs < oldest && abandoned(journal))
                    setAside(*folder, entry.name, Kind::Expired, now);
                break;
            case Kind::Leftover:
                if (entry.modifiedMs < oldest && abandoned(journal))
                    folder->remove(entry.name, error);
                break;
            // No lock is asked for here, as a window writes to neither kind. A name without a time
            // is judged by its modification time.
            case Kind::Expired:
            case Kind::Unreadable:
                if (setAsideMs.value_or(entry.modifiedMs) < oldest)
                    folder->remove(entry.name, error);
                break;
        }
    }
}
