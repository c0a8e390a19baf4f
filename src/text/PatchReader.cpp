#include "PatchReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr std::string_view kLineEnd = "\r\n";
// What is read at a time; the buffer doubles only for an entry longer than it.
constexpr std::size_t kBufferSize = 64 * 1024;
}  // namespace

bool PatchReader::fail(PatchProblem problem) {
    problem_ = problem;
    atEnd_ = true;
    file_.close();
    buffer_ = std::string();
    start_ = end_ = scanned_ = 0;
    return false;
}

bool PatchReader::open(const std::string& path) {
    using Kind = PatchProblem::Kind;
    file_.close();
    size_ = 0;
    start_ = end_ = scanned_ = 0;
    passed_ = entries_ = 0;
    atEnd_ = false;
    problem_ = {};
    // The system takes a name to its first NUL byte: a name holding one would open another
    // file.
    if (path.find('\0') != std::string::npos) return fail({.kind = Kind::NameHoldsNul});
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO, which is refused below.
    file_ = OwnedFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file_.valid()) return fail({.kind = Kind::CannotOpen, .error = errno});
    struct stat st {};
    if (::fstat(file_.get(), &st) != 0) return fail({.kind = Kind::CannotOpen, .error = errno});
    if (S_ISDIR(st.st_mode)) return fail({.kind = Kind::IsDirectory});
    if (!S_ISREG(st.st_mode)) return fail({.kind = Kind::NotRegularFile});
    size_ = static_cast<std::uint64_t>(st.st_size);
    if (size_ > kMaxSize) return fail({.kind = Kind::TooLarge, .number = kMaxSize >> 20});
    buffer_.resize(kBufferSize);
    return true;
}

bool PatchReader::next(std::string_view& entry) {
    for (;;) {
        const std::string_view held(buffer_.data() + start_, end_ - start_);
        const std::size_t found = held.find(kLineEnd, scanned_ - start_);
        if (found != std::string_view::npos) {
            entry = held.substr(0, found);
            start_ += found + kLineEnd.size();
            scanned_ = start_;
            ++entries_;
            return true;
        }
        // The last byte held may be the CR of a CR LF the next read completes.
        scanned_ = end_ > start_ ? end_ - 1 : start_;
        if (readMore()) continue;
        if (problem_.kind != PatchProblem::Kind::None || start_ == end_) return false;
        return fail({.kind = PatchProblem::Kind::LastLineOpen,
                     .entry = entries_ + 1,
                     .at = passed_ + start_});
    }
}

bool PatchReader::readMore() {
    if (atEnd_) return false;
    // The entry begun moves to the front; when it fills the buffer, the buffer doubles,
    // never past what the cap lets the file hold.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        passed_ += start_;
        end_ -= start_;
        scanned_ -= start_;
        start_ = 0;
    }
    if (end_ == buffer_.size())
        buffer_.resize(std::min<std::size_t>(2 * buffer_.size(), kMaxSize + 1));
    for (;;) {
        const ssize_t got = ::read(file_.get(), buffer_.data() + end_, buffer_.size() - end_);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail({.kind = PatchProblem::Kind::CannotRead, .error = errno});
        if (got == 0) {
            atEnd_ = true;
            file_.close();
            return false;
        }
        end_ += static_cast<std::size_t>(got);
        if (passed_ + end_ > kMaxSize)
            return fail({.kind = PatchProblem::Kind::TooLarge, .number = kMaxSize >> 20});
        return true;
    }
}
