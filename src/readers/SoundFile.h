#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "IoProblem.h"
#include "ReadBuffer.h"
#include "ReadProblem.h"
#include "Recycled.h"

// A sound file opened for reading only. Reads go through one read-ahead window, so that
// walking the headers of a file's metadata costs one pread in the common case, and
// anything skipped is never read. The window grows while the file is read in order,
// so a long run of pages costs few reads, and its memory is reused from file to file.
//
// Nothing here throws for a failing system call (only WouldWait, see CachedReadsOnly): the
// first read, look or close the system refuses is kept as failure(), and from then on
// the file reads as if it ended there, so that a reader stops as at a cut-off file and
// its caller tells the two apart by failure().
class SoundFile {
public:
    SoundFile() = default;
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Opens path and reads its first firstRead bytes (a longer run is then read in
    // growing steps). Never blocks: a FIFO with no writer is refused, not waited for.
    // Refuses a directory, a FIFO and anything else that is not a regular file and gives
    // no bytes; a device that gives bytes is read as a file with nothing beyond what it
    // gave, and isRegular() tells it apart. A name holding a NUL byte is refused. On
    // failure, reason says why (the system's error, a folder); a regular file whose first
    // read fails is closed again, with failure() set and reason left as it was.
    bool open(const std::string& path, std::size_t firstRead, ReadProblem& reason);
    // Closes the file; a failing close sets failure().
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // The size of the file, asked of the system only when first needed: most files are
    // read whole within their first window, and never need it.
    std::uint64_t size();
    // Whether it is a regular file, asked of the system with the size.
    bool isRegular();

    // Bytes [offset, offset + n), or fewer when the file ends first or a read fails. The
    // view stays valid until the next call.
    std::span<const std::uint8_t> peek(std::uint64_t offset, std::size_t n);
    // The bytes already read from offset on, without reading any: none when offset is
    // not in the window. Valid until the next peek or append.
    std::span<const std::uint8_t> held(std::uint64_t offset) const;
    // Appends up to n bytes from offset to out and returns how many were appended;
    // fewer only when the file ends first or a read fails.
    std::size_t append(std::uint64_t offset, std::size_t n, std::string& out);

    // The first system call on the file that failed since it was opened, if any.
    const std::optional<IoProblem>& failure() const { return failure_; }

private:
    // One read, asked again only when a signal interrupts it; a failure sets error.
    std::size_t readOnce(std::uint64_t offset, std::uint8_t* dst, std::size_t n, int& error);
    // Reads up to n bytes, asking again after a short read until need bytes have come
    // or the file ends.
    std::size_t readAt(std::uint64_t offset, std::uint8_t* dst, std::size_t n, std::size_t need);
    // Asks the system for the file's kind and size.
    void lookAtFile();
    // Keeps the first failure; the ones after it follow from it.
    void fail(int error);

    int fd_ = -1;
    std::string path_;
    std::optional<std::uint64_t> size_;  // unknown until asked for
    bool regular_ = true;
    Recycled<ReadBuffer> window_;
    std::size_t windowSize_ = 0;
    std::uint64_t windowStart_ = 0;
    std::size_t readAhead_ = 0;
    bool windowReachesEnd_ = false;  // the last fill stopped at the end of the file
    bool neverWaits_ = false;        // its file system keeps every file in memory
    std::optional<IoProblem> failure_;
};
