#pragma once

#include <optional>
#include <string>

#include "OwnedFd.h"

class PrivateFolder;
struct LockAttempt;

// An exclusive lock on a file in a private folder (PrivateFolder::tryLock), held with
// flock on an open descriptor for as long as this object lives. The kernel lets go of it
// when its process ends, however it ends, so a lock is never left behind and never
// judged by what its file holds: no process id, which a pid namespace or another host
// makes meaningless. Move-only.
class FileLock {
public:
    FileLock(FileLock&& other) noexcept = default;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Removes the lock's file while still holding it, and only then lets go, so that no
    // one locks a file already removed and believes they hold the lock. A file put in its
    // place by someone else is left alone.
    void release();
    // Whether the file of the lock's name in folder is still the one this lock holds:
    // not once it was removed, or its folder removed and made again, when the caller may
    // take it again.
    bool isHeldIn(const PrivateFolder& folder) const;

private:
    friend class PrivateFolder;
    FileLock(OwnedFd folder, OwnedFd file, std::string name);
    // name in folder, called path in messages.
    static LockAttempt take(int folder, const std::string& name, const std::string& path);

    OwnedFd folder_;  // its own descriptor of the folder, to remove the file by
    OwnedFd file_;
    std::string name_;
};

struct LockAttempt {
    enum class Outcome {
        Taken,
        HeldByOther,  // a live process holds it, this one included (through another lock)
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    std::optional<FileLock> lock;  // when taken
    std::string error;             // when failed: the file and why
};
