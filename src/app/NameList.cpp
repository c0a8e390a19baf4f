#include "NameList.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr std::size_t kPiece = 64 * 1024;
// Far beyond any path the system opens; a longer run without a separator is not a list
// of names, and is not held.
constexpr std::size_t kMaxName = 64 * 1024;
}  // namespace

NameList::~NameList() {
    if (ownsFd_) ::close(fd_);
}

bool NameList::open(const std::string& path, char separator) {
    path_ = path;
    separator_ = separator;
    if (path == "-") {
        fd_ = STDIN_FILENO;
        return true;
    }
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "cannot read the list " + path + ": " + std::strerror(errno);
        return false;
    }
    ownsFd_ = true;
    return true;
}

bool NameList::fill() {
    held_.erase(0, from_);
    from_ = 0;
    const std::size_t old = held_.size();
    held_.resize(old + kPiece);
    for (;;) {
        const ssize_t got = ::read(fd_, held_.data() + old, kPiece);
        if (got >= 0) {
            held_.resize(old + static_cast<std::size_t>(got));
            ended_ = got == 0;
            return got > 0;
        }
        if (errno == EINTR) continue;
        error_ = "cannot read the list " + path_ + ": " + std::strerror(errno);
        held_.resize(old);
        ended_ = true;
        return false;
    }
}

bool NameList::next(std::string& name) {
    for (;;) {
        const std::size_t end = held_.find(separator_, from_);
        if (end == std::string::npos) {
            if (held_.size() - from_ > kMaxName) {
                error_ = "cannot read the list " + path_ + ": a name longer than " +
                         std::to_string(kMaxName) + " bytes";
                return false;
            }
            if (!ended_ && fill()) continue;
            // The last name need not be followed by a separator; a list whose read failed
            // gives nothing more.
            if (!error_.empty() || from_ == held_.size()) return false;
            name.assign(held_, from_);
            from_ = held_.size();
            return true;
        }
        const std::size_t start = from_;
        from_ = end + 1;
        if (end > start) {
            name.assign(held_, start, end - start);
            return true;
        }
    }
}

bool NameList::wouldWait() const {
    if (ended_ || held_.find(separator_, from_) != std::string::npos) return false;
    pollfd list{fd_, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&list, 1, 0);
    } while (ready < 0 && errno == EINTR);
    // A list that cannot be polled is read as it comes; the read says what is wrong.
    return ready == 0;
}
