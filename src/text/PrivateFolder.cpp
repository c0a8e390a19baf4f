/*
 * Keeps files in a folder that the effective user owns, reached through one open descriptor.
 * open() opens or makes the folder and checks its owner before an object exists. The methods that
 * act on a file then take a bare name, have isFileName refuse one that could lead out of the
 * folder, and work relative to fd_. Reading, listing, replacing and removing use path_ only to
 * word their errors.
 */
#include "PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "FileTypeText.h"
#include "TemporaryFile.h"

namespace {
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// O_NOFOLLOW refuses a link only as the last part of the path, and O_DIRECTORY makes the open fail
// on anything but a folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A file read grows by at most this much at a time beyond the size it had when opened.
constexpr std::size_t kReadGrowth = std::size_t{1} << 16;
const char* const kNotAName = "not the name of a file in the folder";

bool isFileName(std::string_view name) {
    // The length 2 is given because the literal would otherwise end at its NUL, and a name holding
    // one would pass.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string otherOwnerText(uid_t owner) {
    return "owned by another user (uid " + std::to_string(owner) + ")";
}

// A final "/" would have a link at path followed whatever O_NOFOLLOW says.
std::string withoutFinalSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // The root keeps its slash: "/a//" gives "/a", but "//" gives "/".
    return path;
}

// Makes each missing folder along path; failedAt is the one that could not be made.
std::error_code makeFolders(const std::string& path, std::string& failedAt) {
    // The search starts at 1 so that a leading "/" is not taken for a folder with an empty name.
    // "/a/b" tries "/a" first; then find gives npos, substr takes the whole path, and the loop
    // ends after it.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (::mkdir(folder.c_str(), kFolderMode) == 0) {
            // Exactly 0700, whatever the umask took off. Should a link have taken its place
            // since, chmod can only narrow what it points to, which this user owns.
            if (::chmod(folder.c_str(), kFolderMode) != 0) {
                failedAt = folder;
                return lastError();
            }
        } else if (errno != EEXIST) {
            // A name already there is passed over whatever it is. If it is a file, the next mkdir
            // fails, or the open that follows does.
            failedAt = folder;
            return lastError();
        }
        if (end == std::string::npos) return {};
    }
}

// Looks at the path again only to word the failure. The error is handed in because lstat may
// change errno; its message serves when the path now shows a folder or nothing at all.
std::string whyNotOpened(const std::string& path, std::error_code error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return "a symbolic link, not followed";
        if (!S_ISDIR(st.st_mode)) return fileTypeText(st.st_mode) + ", not a folder";
    }
    return error.message();
}

PrivateFolder::Entry::Type typeOf(mode_t mode) {
    using Type = PrivateFolder::Entry::Type;
    if (S_ISREG(mode)) return Type::Regular;
    if (S_ISLNK(mode)) return Type::Link;
    if (S_ISDIR(mode)) return Type::Folder;
    return Type::Other;
}

PrivateFolder::ReadResult readProblem(PrivateFolder::ReadResult::Problem problem,
                                      const std::string& path, const std::string& reason) {
    // bytes stays empty here, so a read that fails midway hands over none of what it had gathered.
    PrivateFolder::ReadResult result;
    result.problem = problem;
    result.message = path + ": " + reason;
    return result;
}

// Reads fd to its end, refusing it once it holds more than maxSize bytes: it may have
// grown since its size was taken.
PrivateFolder::ReadResult readWhole(int fd, std::uint64_t size, std::uint64_t maxSize,
                                    const std::string& path) {
    using Problem = PrivateFolder::ReadResult::Problem;
    PrivateFolder::ReadResult result;
    std::string& bytes = result.bytes;
    // Leaves room for the one byte more that tells a file past it.
    const std::uint64_t limit = std::min<std::uint64_t>(maxSize, bytes.max_size() - 1);
    // read() has already held size against maxSize, so a huge file is refused before room is made
    // for it.
    bytes.resize(std::size_t(size));
    std::size_t done = 0;
    for (;;) {
        // A full buffer must grow before the next read, since a read of no bytes returns 0 and
        // would pass for the end of the file. With maxSize 100 and a file of 100 bytes, the buffer
        // grows to 101: a read of 0 then ends the loop, while one more byte makes done 101 and the
        // file is refused.
        if (done == bytes.size()) {
            if (done > limit)
                return readProblem(Problem::TooLarge, path,
                                   "more than " + std::to_string(maxSize) + " bytes");
            bytes.resize(std::size_t(std::min<std::uint64_t>(done + kReadGrowth, limit + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return readProblem(Problem::Failed, path, lastError().message());
        if (got == 0) break;
        done += std::size_t(got);
    }
    // Cuts off the room that was never filled, also when the file shrank after its size was taken.
    bytes.resize(done);
    return result;
}
// Renames within folder; without replacing, where the file system cannot tell rename so
// (RENAME_NOREPLACE: a network share, say), by a link made under the new name, which
// fails where a file is there, and the old name removed.
bool renameIn(int folder, const std::string& from, const std::string& to,
              PrivateFolder::Replace replace) {
    if (replace == PrivateFolder::Replace::Yes)
        return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors lead to the link; any other, such as EEXIST, is the answer itself.
    if (errno != EINVAL && errno != ENOSYS) return false;
    if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) != 0) return false;
    // Until this call the file has both names, so its contents can be reached throughout.
    return ::unlinkat(folder, from.c_str(), 0) == 0;
}
}  // namespace

std::optional<PrivateFolder> PrivateFolder::open(const std::string& path, bool create,
                                                 std::string& error) {
    if (path.empty()) {
        error = "The folder's path is empty";
        return std::nullopt;
    }
    const std::string folder = withoutFinalSlashes(path);
    OwnedFd fd(::open(folder.c_str(), kFolderFlags));
    // Only a missing path leads to making folders; any other failure, such as a link at the path,
    // goes on to the message below.
    if (!fd.valid() && errno == ENOENT && create) {
        std::string failedAt;
        if (const std::error_code made = makeFolders(folder, failedAt)) {
            error = failedAt + ": cannot be made: " + made.message();
            return std::nullopt;
        }
        // The same flags apply again, so a link put in the new folder's place is refused too.
        fd = OwnedFd(::open(folder.c_str(), kFolderFlags));
    }
    if (!fd.valid()) {
        error = folder + ": " + whyNotOpened(folder, lastError());
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = folder + ": " + lastError().message();
        return std::nullopt;
    }
    // The owner comes from the open descriptor, so it is that of the folder the object will use,
    // whatever the path names by now.
    if (st.st_uid != ::geteuid()) {
        error = folder + ": " + otherOwnerText(st.st_uid);
        return std::nullopt;
    }
    return PrivateFolder(folder, std::move(fd));
}

std::string PrivateFolder::filePath(std::string_view name) const {
    // In the root folder this gives "/name", not "//name". back() needs a path that is not empty,
    // which open() ensures.
    return path_ + (path_.back() == '/' ? "" : "/") + std::string(name);
}

std::optional<std::vector<PrivateFolder::Entry>> PrivateFolder::entries(std::string& error) const {
    // A descriptor of its own: reading the entries moves its position.
    OwnedFd listing(::openat(fd_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // When fdopendir fails, closedir is not called, and listing still closes its descriptor.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(
        listing.valid() ? ::fdopendir(listing.get()) : nullptr, &::closedir);
    if (!folder) {
        error = path_ + ": cannot be listed: " + lastError().message();
        return std::nullopt;
    }
    // From here closedir closes the descriptor, so listing must give it up, or it would be closed
    // twice.
    listing.release();
    std::vector<Entry> entries;
    for (;;) {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end;
        // clearing it before each call tells the two apart.
        errno = 0;
        const dirent* item = ::readdir(folder.get());
        if (item == nullptr) {
            if (errno == 0) break;
            error = path_ + ": cannot be listed: " + lastError().message();
            return std::nullopt;
        }
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(fd_.get(), item->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Removed since it was listed.
            if (errno == ENOENT) continue;
            error = filePath(name) + ": " + lastError().message();
            return std::nullopt;
        }
        // The time is cut to whole milliseconds: 5 s and 250000000 ns give 5250.
        entries.push_back({std::string(name), typeOf(st.st_mode), std::uint64_t(st.st_size),
                           std::int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000,
                           st.st_uid});
    }
    // readdir promises no order, so the sort by name gives callers a steady one.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

PrivateFolder::ReadResult PrivateFolder::read(const std::string& name,
                                              std::uint64_t maxSize) const {
    using Problem = ReadResult::Problem;
    const std::string path = filePath(name);
    if (!isFileName(name)) return readProblem(Problem::Failed, path, kNotAName);
    // O_NONBLOCK: a FIFO is opened at once, to be refused below.
    const OwnedFd file(::openat(fd_.get(), name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) {
        // Kept at once, because the look at name below may change errno.
        const std::error_code error = lastError();
        if (error == std::errc::no_such_file_or_directory)
            return readProblem(Problem::Missing, path, error.message());
        // O_NOFOLLOW makes a link fail to open, so what stands at name is looked up to report its
        // type instead of a bare system error.
        if (const std::optional<std::string> what = notRegularFileText(fd_.get(), name))
            return readProblem(Problem::NotRegularFile, path, *what);
        return readProblem(Problem::Failed, path, error.message());
    }
    // Type, owner and size are asked of the open file, not of its name, so they describe the very
    // file that is read even if the name is given to another meanwhile.
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return readProblem(Problem::Failed, path, lastError().message());
    if (!S_ISREG(st.st_mode))
        return readProblem(Problem::NotRegularFile, path,
                           fileTypeText(st.st_mode) + ", not a regular file");
    if (st.st_uid != ::geteuid())
        return readProblem(Problem::NotOwned, path, otherOwnerText(st.st_uid));
    if (std::uint64_t(st.st_size) > maxSize)
        return readProblem(
            Problem::TooLarge, path,
            std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxSize));
    return readWhole(file.get(), std::uint64_t(st.st_size), maxSize, path);
}

bool PrivateFolder::replace(const std::string& name, std::string_view bytes, std::string& error) {
    if (!isFileName(name)) {
        error = filePath(name) + ": " + kNotAName;
        return false;
    }
    std::error_code why;
    // The temporary file is made in the same folder, as a rename cannot cross file systems. Each
    // step runs only if those before it succeeded, and why holds the first failure for the one
    // message below.
    std::optional<TemporaryFile> temp =
        TemporaryFile::create(fd_.get(), name + ".tmp-", kFileMode, why);
    if (temp) why = temp->write(bytes);
    if (temp && !why) why = temp->replace(name, TemporaryFile::Sync::Data);
    if (why) {
        error = filePath(name) + ": cannot be written: " + why.message();
        return false;
    }
    return true;
}

bool PrivateFolder::remove(const std::string& name, std::string& error) {
    if (!isFileName(name)) {
        error = filePath(name) + ": " + kNotAName;
        return false;
    }
    // Without AT_REMOVEDIR, unlinkat removes no folder, so a folder at name is an error.
    if (::unlinkat(fd_.get(), name.c_str(), 0) != 0 && errno != ENOENT) {
        error = filePath(name) + ": cannot be removed: " + lastError().message();
        return false;
    }
    return true;
}

bool PrivateFolder::rename(const std::string& from, const std::string& to, std::string& error,
                           Replace replace) {
    if (!isFileName(from) || !isFileName(to)) {
        // Names the one that was refused, or from when both were.
        error = filePath(isFileName(from) ? to : from) + ": " + kNotAName;
        // No system call was made, so errno is set by hand for callers that read it after a
        // failure.
        errno = EINVAL;
        return false;
    }
    if (!renameIn(fd_.get(), from, to, replace)) {
        const std::error_code why = lastError();
        error = filePath(from) + ": cannot be renamed to " + to + ": " + why.message();
        // Building the message may change errno, so it is put back for a caller that looks for
        // EEXIST.
        errno = why.value();
        return false;
    }
    return true;
}

// A refused name comes back as the outcome Failed, before FileLock is asked for anything.
LockAttempt PrivateFolder::tryLock(const std::string& name) {
    if (!isFileName(name))
        return {LockAttempt::Outcome::Failed, {}, filePath(name) + ": " + kNotAName};
    return FileLock::take(fd_.get(), name, filePath(name));
}
