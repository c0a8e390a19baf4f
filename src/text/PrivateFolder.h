#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FileLock.h"
#include "OwnedFd.h"

// A folder only its owner may read or write, such as the one of the editor's journals,
// held open: its files are reached by name from the folder's descriptor, so that a link
// swapped in for the folder later sends no read or write elsewhere, and a link, FIFO or
// device put in a file's place is refused, never followed or waited on. A name is that of
// a file in the folder: one holding "/" or NUL, ".", ".." or nothing is refused. Errors
// name the file and the reason. Move-only; closes its descriptor when it goes.
class PrivateFolder {
public:
    struct Entry {
        enum class Type { Regular, Link, Folder, Other };
        std::string name;
        Type type = Type::Other;
        std::uint64_t size = 0;
        std::int64_t modifiedMs = 0;  // since 1970
        uid_t owner = 0;
    };

    struct ReadResult {
        enum class Problem { None, Missing, NotRegularFile, NotOwned, TooLarge, Failed };
        Problem problem = Problem::None;
        std::string bytes;
        std::string message;  // the file and why it was not read; empty when it was
        bool ok() const { return problem == Problem::None; }
    };

    // Opens the folder at path. A symbolic link at path itself is refused, never
    // followed; links higher up the path are the user's own and are followed. With
    // create, the missing folders along path are made, each exactly 0700 whatever the
    // umask; folders already there are left as they are. A folder this user (the
    // effective uid) does not own is refused.
    static std::optional<PrivateFolder> open(const std::string& path, bool create,
                                             std::string& error);

    // As opened, without a final "/".
    const std::string& path() const { return path_; }
    std::string filePath(std::string_view name) const;
    // The folder's open descriptor, owned by this object.
    int handle() const { return fd_.get(); }

    // Every entry but "." and "..", by name; links are described, never followed. A
    // folder that cannot be read is an error, never an empty list.
    std::optional<std::vector<Entry>> entries(std::string& error) const;

    // The whole of file name, which must be a regular file this user owns, of at most
    // maxSize bytes (also while it is read). Anything else is refused before a byte of it
    // is read, without waiting on a FIFO or a device.
    ReadResult read(const std::string& name, std::uint64_t maxSize) const;

    // Replaces name with a file of mode 0600 holding bytes: written to
    // name + ".tmp-" + random letters beside it, synced, and renamed over it, the folder
    // synced then. A failure leaves name as it was (but for a failed sync of the folder,
    // which comes after the rename), and no temporary file. A link at name is replaced
    // itself, never written through.
    bool replace(const std::string& name, std::string_view bytes, std::string& error);
    // Removes name itself, a link never its target; a name already gone counts as
    // removed.
    bool remove(const std::string& name, std::string& error);
    // Renames from to to, both in this folder; a file at to is replaced.
    // With Replace::No a file at to is left alone: the rename fails, errno EEXIST.
    enum class Replace { Yes, No };
    bool rename(const std::string& from, const std::string& to, std::string& error,
                Replace replace = Replace::Yes);

    // Takes the lock file name (0600, made when missing), or says that a live process
    // holds it. A lock file no process holds is free, whatever it holds.
    LockAttempt tryLock(const std::string& name);

private:
    PrivateFolder(std::string path, OwnedFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

    std::string path_;
    OwnedFd fd_;
};
