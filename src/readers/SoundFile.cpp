#include "SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "CachedReadsOnly.h"
#include "HugePages.h"

namespace {
// Reading on from the window doubles the read-ahead, up to this.
constexpr std::size_t kMaxReadAhead = 128 * 1024;

}  // namespace

SoundFile::~SoundFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool SoundFile::open(const std::string& path, std::size_t firstRead, ReadProblem& reason) {
    if (fd_ >= 0) close();
    failure_.reset();
    // The system takes a name to its first NUL byte: a name holding one would open another
    // file.
    if (path.find('\0') != std::string::npos) {
        reason = {.kind = ReadProblem::Kind::NameHoldsNul};
        return false;
    }
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; it does not change
    // how a regular file reads.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = {.kind = ReadProblem::Kind::SystemError, .error = errno};
        return false;
    }
    fd_ = fd;
    path_ = path;
    neverWaits_ = false;
    size_.reset();
    windowSize_ = 0;
    readAhead_ = firstRead;
    // The first window is read at once. A file that gives bytes needs no other question
    // to the system: a directory or a FIFO refuses the read and /dev/null gives none,
    // and only then is the file looked at.
    window_->makeRoom(firstRead, 0, 0);
    int error = 0;
    const std::size_t got = readOnce(0, window_->data(), firstRead, error);
    if (error != 0 || got == 0) {
        struct stat st {};
        ReadProblem refused;
        if (::fstat(fd, &st) != 0) {
            refused = {.kind = ReadProblem::Kind::SystemError, .error = errno};
        } else if (!S_ISREG(st.st_mode)) {
            refused = {.kind = S_ISDIR(st.st_mode) ? ReadProblem::Kind::IsDirectory
                                                   : ReadProblem::Kind::NotRegularFile};
        }
        if (refused.kind != ReadProblem::Kind::None || error != 0) {
            ::close(fd);
            fd_ = -1;
            if (refused.kind == ReadProblem::Kind::None)
                failure_ = IoProblem::fromErrno(error, path);
            else
                reason = refused;
            return false;
        }
        size_ = static_cast<std::uint64_t>(st.st_size);
        regular_ = true;
    }
    windowStart_ = 0;
    windowSize_ = got;
    // A read that stops short is most likely the end of the file, but only a read that
    // gives nothing says so: a peek past it reads again.
    windowReachesEnd_ = got == 0;
    return true;
}

std::uint64_t SoundFile::size() {
    if (!size_) lookAtFile();
    return *size_;
}

bool SoundFile::isRegular() {
    if (!size_) lookAtFile();
    return regular_;
}

void SoundFile::lookAtFile() {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // Nothing beyond what was read is taken to be there.
        fail(errno);
        size_ = 0;
        return;
    }
    regular_ = S_ISREG(st.st_mode);
    // A device that reads like a file has no size to trust: nothing beyond what was
    // read is taken to be there.
    size_ = regular_ ? static_cast<std::uint64_t>(st.st_size) : 0;
}

void SoundFile::close() {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    windowSize_ = 0;
    if (::close(fd) != 0 && errno != EINTR) fail(errno);
}

void SoundFile::fail(int error) {
    if (!failure_) failure_ = IoProblem::fromErrno(error, path_);
}

std::size_t SoundFile::readOnce(std::uint64_t offset, std::uint8_t* dst, std::size_t n,
                                int& error) {
    for (;;) {
        const bool cachedOnly = CachedReadsOnly::active() && !neverWaits_;
        const iovec piece{dst, n};
        const ssize_t got = cachedOnly
                                ? ::preadv2(fd_, &piece, 1, static_cast<off_t>(offset), RWF_NOWAIT)
                                : ::pread(fd_, dst, n, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (cachedOnly && errno == EOPNOTSUPP && keptInMemory(fd_)) {
            neverWaits_ = true;
            continue;
        }
        if (cachedOnly && (errno == EAGAIN || errno == EOPNOTSUPP)) {
            // A read refused with EAGAIN has started the readahead already; a file
            // system that cannot tell is asked for it.
            if (errno == EAGAIN) throw WouldWait(WouldWait::Why::Fetching);
            ::posix_fadvise(fd_, static_cast<off_t>(offset), static_cast<off_t>(n),
                            POSIX_FADV_WILLNEED);
            throw WouldWait(WouldWait::Why::CannotTell);
        }
        if (errno != EINTR) {
            error = errno;
            return 0;
        }
    }
}

std::size_t SoundFile::readAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n,
                              std::size_t need) {
    std::size_t done = 0;
    while (done < need && !failure_) {
        int error = 0;
        const std::size_t got = readOnce(offset + done, dst + done, n - done, error);
        if (error != 0) fail(error);
        if (got == 0) break;
        done += got;
        // A short read that reaches the size already known is the end of the file;
        // asking again would only cost a system call.
        if (size_ && offset + done >= *size_) break;
    }
    return done;
}

std::span<const std::uint8_t> SoundFile::peek(std::uint64_t offset, std::size_t n) {
    const std::uint64_t windowEnd = windowStart_ + windowSize_;
    const bool startsInside = offset >= windowStart_ && offset <= windowEnd;
    if (startsInside && (windowEnd - offset >= n || windowReachesEnd_)) {
        const std::size_t from = static_cast<std::size_t>(offset - windowStart_);
        const std::size_t take = std::min<std::size_t>(n, windowSize_ - from);
        return {window_->data() + from, take};
    }
    // Keep what the window already holds from offset on, so no byte is read twice.
    std::size_t kept = 0;
    if (startsInside && windowSize_ > 0) {
        kept = static_cast<std::size_t>(windowEnd - offset);
        readAhead_ = std::min(2 * readAhead_, kMaxReadAhead);
    }
    const std::size_t want = std::max(n, readAhead_);
    window_->makeRoom(want, windowSize_ - kept, kept);
    // The bytes asked for come whole, or up to the end of the file; the read-ahead past
    // them may stop short, and is not asked for again.
    const std::size_t need = n > kept ? n - kept : 0;
    const std::size_t got = readAt(offset + kept, window_->data() + kept, want - kept, need);
    windowReachesEnd_ = got < need;
    windowSize_ = kept + got;
    windowStart_ = offset;
    return {window_->data(), std::min(n, windowSize_)};
}

std::span<const std::uint8_t> SoundFile::held(std::uint64_t offset) const {
    if (offset < windowStart_ || offset - windowStart_ >= windowSize_) return {};
    const std::size_t from = static_cast<std::size_t>(offset - windowStart_);
    return {window_->data() + from, windowSize_ - from};
}

std::size_t SoundFile::append(std::uint64_t offset, std::size_t n, std::string& out) {
    const auto inWindow = held(offset);
    const std::size_t taken = std::min(n, inWindow.size());
    out.append(reinterpret_cast<const char*>(inWindow.data()), taken);
    if (taken == n) return n;
    // Never size a buffer from a length the file cannot back.
    const std::uint64_t end = offset + taken;
    const std::uint64_t left = end < size() ? size() - end : 0;
    const std::size_t rest = static_cast<std::size_t>(std::min<std::uint64_t>(n - taken, left));
    if (rest == 0) return taken;
    const std::size_t old = out.size();
    out.reserve(old + rest);
    preferHugePages(out.data() + old, rest);
    out.resize(old + rest);
    const std::size_t got =
        readAt(end, reinterpret_cast<std::uint8_t*>(out.data()) + old, rest, rest);
    out.resize(old + got);
    return taken + got;
}
