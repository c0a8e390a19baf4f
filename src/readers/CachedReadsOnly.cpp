/*
 * Counts, per thread, how many CachedReadsOnly objects are alive, and finds out whether a file's
 * first bytes are in memory by trying a read that refuses to wait for them. The count and the
 * probe share no state.
 */
#include "CachedReadsOnly.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {
// A count, not a flag, so scopes may nest: with two alive, ending the inner one leaves 1 and
// active() stays true.
thread_local int scopes = 0;
}  // namespace

CachedReadsOnly::CachedReadsOnly() { ++scopes; }

CachedReadsOnly::~CachedReadsOnly() { --scopes; }

bool CachedReadsOnly::active() { return scopes > 0; }

bool keptInMemory(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && (fs.f_type == TMPFS_MAGIC || fs.f_type == RAMFS_MAGIC);
}

FirstBytes askForFirstBytes(const std::string& path, std::size_t n) {
    if (path.find('\0') != std::string::npos) return FirstBytes::Unreadable;
    // As SoundFile opens: never waiting for a FIFO's writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return FirstBytes::Unreadable;
    thread_local std::vector<char> bytes;
    bytes.resize(n);
    const iovec piece{bytes.data(), n};
    ssize_t got = 0;
    do {
        got = ::preadv2(fd, &piece, 1, 0, RWF_NOWAIT);
    } while (got < 0 && errno == EINTR);
    // A read refused with EAGAIN has started the readahead already.
    FirstBytes answer = FirstBytes::Held;
    if (got < 0 && errno == EAGAIN) {
        answer = FirstBytes::Fetching;
    } else if (got < 0 && errno == EOPNOTSUPP && keptInMemory(fd)) {
        // The refusal says only that this file system does not support RWF_NOWAIT; its files live
        // in memory, so no read waits.
        answer = FirstBytes::Held;
    } else if (got < 0 && errno == EOPNOTSUPP) {
        ::posix_fadvise(fd, 0, static_cast<off_t>(n), POSIX_FADV_WILLNEED);
        answer = FirstBytes::CannotTell;
    } else if (got < 0) {
        answer = FirstBytes::Unreadable;
    }
    ::close(fd);
    return answer;
}
