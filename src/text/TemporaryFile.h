#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// A new file beside the one it is to replace: every byte is written to it, it is synced
// and closed, and only then renamed over the target, so that the target's name always
// holds either the old file or the whole new one. Until it replaces its target it is
// removed when it goes, and by a signal set up with removeTemporaryFileOn.
//
// The folder is an open directory descriptor, which must stay open while the file lives;
// names are of files in it, never paths. Errors are errno values, whose message() is
// strerror's text.
class TemporaryFile {
public:
    // How the file's bytes reach the disk before the rename: fdatasync, for a file
    // whose only metadata that matters is its size, or fsync.
    enum class Sync { Data, All };

    // Makes a file that was not there, named prefix and random letters, in folder (links
    // are never followed) and gives it exactly mode, whatever the umask. A name already
    // taken is tried again with other letters, a bounded number of times.
    static std::optional<TemporaryFile> create(int folder, std::string_view prefix, mode_t mode,
                                               std::error_code& error);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    std::error_code write(std::string_view bytes);
    // Syncs and closes the file, renames it over target in the same folder and syncs the
    // folder, so that the rename too survives a crash. Once only. A failure before the
    // rename leaves target untouched (the file itself goes with this object); a failure of
    // the folder's sync comes after target was replaced, which may then not survive a
    // crash.
    std::error_code replace(const std::string& target, Sync sync);

private:
    TemporaryFile(int folder, int fd, std::string name, int heldSlot);

    int folder_;
    int fd_;
    std::string name_;  // empty once it replaced its target
    int heldSlot_;      // where a signal handler finds it, or -1
};

// Writes every byte of bytes to fd, going on after a short write and an interrupted
// one; a write that takes no byte at all is a full disk (ENOSPC).
std::error_code writeAll(int fd, std::string_view bytes);

// From now on, signal removes every temporary file held at that moment, and then ends
// the program as it would have without this. A signal ignored when the program started
// stays ignored.
void removeTemporaryFileOn(int signal);
