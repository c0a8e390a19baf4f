#pragma once

#include <stdexcept>

// While one lives on a thread, the sound files read on that thread give only bytes the
// system already holds in memory: a read that would wait for a disk or a network raises
// WouldWait instead, and the read of the file can be left to a thread that may wait.
// A file system that cannot tell either way counts as one that would wait.
class CachedReadsOnly {
public:
    CachedReadsOnly();
    ~CachedReadsOnly();
    CachedReadsOnly(const CachedReadsOnly&) = delete;
    CachedReadsOnly& operator=(const CachedReadsOnly&) = delete;

    // Whether one lives on this thread.
    static bool active();
};

class WouldWait : public std::runtime_error {
public:
    WouldWait() : std::runtime_error("the read would wait for the file's storage") {}
};
