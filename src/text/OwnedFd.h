#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

// A file descriptor that is closed when its owner goes. Move-only.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { close(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives the descriptor to another owner.
    int release() { return std::exchange(fd_, -1); }

    // Closes it now; what close says matters where written data may be lost with it.
    // Not retried on EINTR: the descriptor is gone either way.
    std::error_code close() {
        if (fd_ < 0) return {};
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
    }

private:
    int fd_ = -1;
};

// errno as an error code: its message() is strerror's text.
inline std::error_code lastError() { return {errno, std::generic_category()}; }
