// Reads from memory alone (CachedReadsOnly) of a file on a disk's file system, some of it
// out of memory: a read raises WouldWait, and is asked again until the bytes have come,
// however far it had got; once it gets through it gives what a read that may wait gives.
//
// The input is the sound file: FLAC when it starts with "fLaC" or an ID3v2 tag, Ogg
// otherwise. When its last byte has the top bit set, the file's pages from page N on (N
// its low seven bits) are taken out of memory before the read.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "CachedReadsOnly.h"
#include "ReadSoundTags.h"

namespace {
// The input as a file without a name in the working folder, opened by the readers through
// its /proc/self/fd path. On a disk's file system its pages can be taken out of memory,
// which a memory file's cannot.
class DiskFile {
public:
    DiskFile(const std::uint8_t* data, std::size_t size)
        : fd_(::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600)) {
        for (std::size_t done = 0; fd_ >= 0 && done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ~DiskFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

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

bool sameEntries(const CommentEntries& a, const CommentEntries& b) {
    if (a.size() != b.size()) return false;
    auto other = b.begin();
    for (const std::string_view entry : a) {
        if (entry != *other) return false;
        ++other;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DiskFile file(data, size);
    if (!file.valid()) return 0;
    if (size > 0 && (data[size - 1] & 0x80) != 0)
        file.evictFrom(static_cast<off_t>(data[size - 1] & 0x7F) * 4096);
    const bool flac =
        size >= 4 && (std::memcmp(data, "fLaC", 4) == 0 || std::memcmp(data, "ID3", 3) == 0);
    const SoundFormat format = flac ? SoundFormat::Flac : SoundFormat::Ogg;

    CommentEntries fromMemory;
    ReadOutcome cached;
    bool read = false;
    // Each refusal has asked for the bytes; they come within milliseconds from a local disk.
    for (int tries = 0; !read && tries < 200; ++tries) {
        try {
            const CachedReadsOnly inMemory;
            cached = readSoundComments(format, file.path(), fromMemory);
            read = true;
        } catch (const WouldWait&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    if (!read) return 0;
    CommentEntries waited;
    const ReadOutcome expected = readSoundComments(format, file.path(), waited);
    if (cached.status != expected.status || cached.detail != expected.detail ||
        cached.vendor != expected.vendor || cached.audioIdentity != expected.audioIdentity ||
        !sameEntries(fromMemory, waited)) {
        __builtin_trap();
    }
    return 0;
}
