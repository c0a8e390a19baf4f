#include "LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "FileNames.h"
#include "PatchTarget.h"

namespace {
bool writeAll(int fd, const std::string& bytes);

// The temporary file held, for a signal handler to remove: a copy of its name, and
// whether it is there. Both change only with the signals blocked.
char heldTemporaryName[PATH_MAX];
volatile std::sig_atomic_t temporaryHeld = 0;

// Keeps the signals whose handler removes the temporary file out while the file and
// the record of it could disagree.
class SignalsHeldBack {
public:
    SignalsHeldBack() {
        sigset_t all;
        ::sigfillset(&all);
        ::sigprocmask(SIG_BLOCK, &all, &previous_);
    }
    ~SignalsHeldBack() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t previous_;
};

void removeHeldTemporaryFile(int signal) {
    if (temporaryHeld) ::unlink(heldTemporaryName);
    // The default action, once this handler returns: the program ends by the signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
public:
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) {
            const SignalsHeldBack held;
            ::unlink(path_.c_str());
            temporaryHeld = 0;
        }
    }
    bool create(const std::string& folder) {
        std::string pattern = folder + ".velmora-XXXXXX";
        if (pattern.size() >= sizeof heldTemporaryName) {
            errno = ENAMETOOLONG;
            return false;
        }
        const SignalsHeldBack held;
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0) return false;
        path_ = pattern;
        std::memcpy(heldTemporaryName, path_.c_str(), path_.size() + 1);
        temporaryHeld = 1;
        return true;
    }
    bool write(const std::string& bytes) { return writeAll(fd_, bytes); }
    bool finish(mode_t mode) {
        const int fd = fd_;
        fd_ = -1;
        const bool ok = ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
        const int err = errno;
        if (::close(fd) != 0) return false;
        errno = err;
        return ok;
    }
    bool moveTo(const std::string& target) {
        const SignalsHeldBack held;
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        temporaryHeld = 0;
        return true;
    }

private:
    int fd_ = -1;
    std::string path_;
};

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool fail(const std::string& fileName, std::string& error) {
    const bool denied = errno == EACCES || errno == EPERM;
    error =
        "Cannot write " + fileName + ": " + (denied ? "File access denied" : std::strerror(errno));
    return false;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Where no temporary file can be made beside a patch the user may write, the patch is
// rewritten where it is; a failure then can leave it cut short, which the error says.
bool rewriteInPlace(const std::string& target, const std::string& bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int err = errno;
    if (::close(fd) != 0) return false;
    errno = err;
    return ok;
}
}  // namespace

std::string joinLines(std::span<const std::string_view> lines) {
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

void removeTemporaryFileOn(int signal) {
    // A signal the program was started to ignore stays ignored.
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = removeHeldTemporaryFile;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

bool saveLinesToFile(const std::string& fileName, const std::vector<std::string>& lines,
                     std::string& error) {
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    return saveLinesToFile(fileName, views, error);
}

bool saveLinesToFile(const std::string& fileName, std::span<const std::string_view> lines,
                     std::string& error) {
    if (const PatchTarget sound = patchTargetOf(fileName);
        sound.kind == PatchTarget::Kind::SoundFile) {
        error = "Cannot write " + fileName + ": " + sound.describeSign() +
                (sound.file == fileName ? "" : " (" + sound.file + ")") +
                ", and sound files are never written";
        return false;
    }
    std::string target = fileName;
    mode_t mode = newFileMode();
    bool exists = false;
    struct stat st {};
    if (::lstat(fileName.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Replace the file the link points at, keeping the link.
            char resolved[PATH_MAX];
            if (::realpath(fileName.c_str(), resolved) == nullptr || ::stat(resolved, &st) != 0) {
                return fail(fileName, error);
            }
            target = resolved;
        }
        if (!S_ISREG(st.st_mode)) {
            error =
                "Cannot write " + fileName + ": " +
                (S_ISDIR(st.st_mode) ? std::string(std::strerror(EISDIR)) : "not a regular file");
            return false;
        }
        mode = st.st_mode & 07777;
        // The rename below ignores the file's own write protection; the user's is kept.
        if (::access(target.c_str(), W_OK) != 0) return fail(fileName, error);
        exists = true;
    }
    const std::string bytes = joinLines(lines);
    TemporaryFile temp;
    if (!temp.create(directoryOf(target))) {
        if (exists && (errno == EACCES || errno == EPERM || errno == EROFS) &&
            rewriteInPlace(target, bytes))
            return true;
        return fail(fileName, error);
    }
    if (!temp.write(bytes) || !temp.finish(mode) || !temp.moveTo(target))
        return fail(fileName, error);
    return true;
}
