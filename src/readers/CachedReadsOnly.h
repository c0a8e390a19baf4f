#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

// While one lives on a thread, the sound files read on that thread give only bytes the
// system already holds in memory: a read that would wait for a disk or a network raises
// WouldWait instead, once the system has been asked to start bringing those bytes in, so
// that the same read a little later finds them without waiting.
class CachedReadsOnly {
public:
    CachedReadsOnly();
    ~CachedReadsOnly();
    CachedReadsOnly(const CachedReadsOnly&) = delete;
    CachedReadsOnly& operator=(const CachedReadsOnly&) = delete;

    // Whether one lives on this thread.
    static bool active();
};

// The one exception the readers raise. A read refused this way is no outcome of the file:
// the same read asked again later gives the file's outcome. It is raised, not returned,
// so that it leaves a reader from any depth, the reader's state thrown away with it; only
// the code that made a CachedReadsOnly catches it, and every other caller of the readers
// never meets it.
class WouldWait : public std::runtime_error {
public:
    // Whether the bytes are on their way (Fetching), or the file system cannot tell
    // which bytes it holds (a network or user-space one may not).
    enum class Why { Fetching, CannotTell };

    explicit WouldWait(Why why)
        : std::runtime_error("the read would wait for the file's storage"), why(why) {}

    Why why;
};

// Whether the file system of fd keeps every file in memory (tmpfs, ramfs), so that no read
// of it waits: such a file system cannot tell what it holds, as it holds everything.
bool keptInMemory(int fd);

// Whether the system holds the first n bytes of path in memory: Held, or not yet and now
// on their way (Fetching), or it cannot tell (CannotTell, asked for them all the same),
// or the file cannot be opened or read (Unreadable). Never waits for the bytes.
enum class FirstBytes { Held, Fetching, CannotTell, Unreadable };
FirstBytes askForFirstBytes(const std::string& path, std::size_t n);
