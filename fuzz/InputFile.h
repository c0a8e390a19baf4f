#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The fuzz input as a regular file without a name, opened by the readers through its
// /proc/self/fd path like any sound file: in memory (the default), or on the working
// folder's file system, where its pages can be taken out of memory.
class InputFile {
public:
    enum class Where { Memory, Disk };

    InputFile(const std::uint8_t* data, std::size_t size, Where where = Where::Memory)
        : fd_(where == Where::Memory ? ::memfd_create("velmora-fuzz", MFD_CLOEXEC)
                                     : ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) {
        for (std::size_t done = 0; fd_ >= 0 && done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool valid() const { return fd_ >= 0; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }
    // The system keeps bytes it has not written out: they are written first.
    void evictFrom(off_t offset) {
        ::fdatasync(fd_);
        ::posix_fadvise(fd_, offset, 0, POSIX_FADV_DONTNEED);
    }

private:
    int fd_;
};
