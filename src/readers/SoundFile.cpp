#include "SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "HugePages.h"
#include "IoError.h"

namespace {
// The first read: enough for the headers and comments of most files without pictures;
// a longer run of pages is read in growing steps.
constexpr std::size_t kReadAhead = 8 * 1024;
// Reading on from the window doubles the read-ahead, up to this.
constexpr std::size_t kMaxReadAhead = 256 * 1024;
}  // namespace

SoundFile::~SoundFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool SoundFile::open(const std::string& path, std::string& reason) {
    if (fd_ >= 0) close();
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO; it does not change
    // how a regular file reads.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    size_ = static_cast<std::uint64_t>(st.st_size);
    windowSize_ = 0;
    windowStart_ = 0;
    windowReachesEnd_ = false;
    readAhead_ = kReadAhead;
    return true;
}

void SoundFile::close() {
    if (fd_ < 0) return;
    int fd = fd_;
    fd_ = -1;
    windowSize_ = 0;
    if (::close(fd) != 0 && errno != EINTR) throw IoError::fromErrno(errno, path_);
}

std::size_t SoundFile::readAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd_, dst + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw IoError::fromErrno(errno, path_);
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
        // A short read that reaches the size seen at opening is the end of the file;
        // asking again would only cost a system call.
        if (offset + done >= size_) break;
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
    const std::size_t got = readAt(offset + kept, window_->data() + kept, want - kept);
    windowReachesEnd_ = got < want - kept;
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
    // Never size a buffer from a length the file cannot back.
    const std::uint64_t left = offset < size_ ? size_ - offset : 0;
    n = static_cast<std::size_t>(std::min<std::uint64_t>(n, left));
    const std::size_t old = out.size();
    std::size_t taken = 0;
    const auto inWindow = held(offset);
    if (!inWindow.empty()) {
        taken = std::min(n, inWindow.size());
        out.append(reinterpret_cast<const char*>(inWindow.data()), taken);
    }
    if (taken < n) {
        out.reserve(old + n);
        preferHugePages(out.data(), old + n);
        out.resize(old + n);
        const std::size_t got = readAt(
            offset + taken, reinterpret_cast<std::uint8_t*>(out.data()) + old + taken, n - taken);
        taken += got;
        out.resize(old + taken);
    }
    return taken;
}
