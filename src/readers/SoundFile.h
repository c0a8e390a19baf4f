#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ReadBuffer.h"
#include "Recycled.h"

// A sound file opened for reading only. Reads go through one read-ahead window, so that
// walking the headers of a file's metadata costs one pread in the common case, and
// anything skipped is never read. The window grows while the file is read in order,
// so a long run of pages costs few reads, and its memory is reused from file to file.
class SoundFile {
public:
    SoundFile() = default;
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Opens path; refuses anything but a regular file and never blocks (a FIFO with no
    // writer is refused, not waited for). On failure, reason holds the system's words.
    bool open(const std::string& path, std::string& reason);
    // Closes the file; a failing close raises IoError.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }

    // Bytes [offset, offset + n), or fewer when the file ends first. The view stays
    // valid until the next call. A failing read raises IoError.
    std::span<const std::uint8_t> peek(std::uint64_t offset, std::size_t n);
    // The bytes already read from offset on, without reading any: none when offset is
    // not in the window. Valid until the next peek or append.
    std::span<const std::uint8_t> held(std::uint64_t offset) const;
    // Appends up to n bytes from offset to out and returns how many were appended;
    // fewer only when the file ends first.
    std::size_t append(std::uint64_t offset, std::size_t n, std::string& out);

private:
    std::size_t readAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n);

    int fd_ = -1;
    std::string path_;
    std::uint64_t size_ = 0;
    Recycled<ReadBuffer> window_;
    std::size_t windowSize_ = 0;
    std::uint64_t windowStart_ = 0;
    std::size_t readAhead_ = 0;
    bool windowReachesEnd_ = false;  // the last fill stopped at the end of the file
};
