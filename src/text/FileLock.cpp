#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileTypeText.h"
#include "PrivateFolder.h"

namespace {
constexpr mode_t kLockFileMode = 0600;
// Each time, the holder before removed the file between its opening here and its locking.
constexpr int kLockAttempts = 5;

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in folder is the file open as fd.
bool namesFile(int folder, const std::string& name, int fd) {
    struct stat named {};
    struct stat opened {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &opened) == 0 && sameFile(named, opened);
}

LockAttempt failed(const std::string& path, const std::string& reason) {
    return {LockAttempt::Outcome::Failed, std::nullopt, path + ": " + reason};
}
}  // namespace

FileLock::FileLock(OwnedFd folder, OwnedFd file, std::string name)
    : folder_(std::move(folder)), file_(std::move(file)), name_(std::move(name)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        folder_ = std::move(other.folder_);
        file_ = std::move(other.file_);
        name_ = std::move(other.name_);
    }
    return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
    if (!file_.valid()) return;
    if (namesFile(folder_.get(), name_, file_.get())) ::unlinkat(folder_.get(), name_.c_str(), 0);
    file_.close();
    folder_.close();
}

bool FileLock::isHeldIn(const PrivateFolder& folder) const {
    return file_.valid() && namesFile(folder.handle(), name_, file_.get());
}

LockAttempt FileLock::take(int folder, const std::string& name, const std::string& path) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        OwnedFd file(::openat(folder, name.c_str(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                              kLockFileMode));
        if (!file.valid()) {
            const std::error_code error = lastError();
            return failed(path, notRegularFileText(folder, name).value_or(error.message()));
        }
        struct stat st {};
        if (::fstat(file.get(), &st) != 0) return failed(path, lastError().message());
        if (!S_ISREG(st.st_mode))
            return failed(path, fileTypeText(st.st_mode) + ", not a regular file");
        if (st.st_uid != ::geteuid())
            return failed(path, "owned by another user (uid " + std::to_string(st.st_uid) + ")");
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return {LockAttempt::Outcome::HeldByOther, std::nullopt, {}};
            return failed(path, "cannot be locked: " + lastError().message());
        }
        // Its holder removed it on letting go, between the open and the flock here: the
        // file there now, if any, is the lock.
        if (!namesFile(folder, name, file.get())) continue;
        // A lock file of the editor's earlier versions, say; the umask took bits off one made
        // here.
        if ((st.st_mode & 07777) != kLockFileMode && ::fchmod(file.get(), kLockFileMode) != 0)
            return failed(path, lastError().message());
        OwnedFd ownFolder(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
        if (!ownFolder.valid()) return failed(path, lastError().message());
        return {
            LockAttempt::Outcome::Taken, FileLock(std::move(ownFolder), std::move(file), name), {}};
    }
    return failed(path, "removed by its holders each time it was locked");
}
