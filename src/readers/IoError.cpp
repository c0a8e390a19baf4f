/*
 * Turns a failed system call into an exception whose message depends on a small set of codes. An
 * errno is first mapped to one of those codes and the code then to its text, while an errno
 * outside the set skips the second step and is worded directly.
 */
#include "IoError.h"

#include <cerrno>

namespace {
// These are not errno values: ENOSPC is 28 on Linux and becomes 101 here.
constexpr int kFileNotFound = 2;
constexpr int kInvalidFilename = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kDiskFull = 101;
}  // namespace

IoError::IoError(int code, std::string path) : IoError(textFor(code), std::move(path)) {}

// Takes finished text, which lets fromErrno word an errno without passing it through textFor.
IoError::IoError(const std::string& text, std::string path)
    : std::runtime_error(text), path_(std::move(path)) {}

IoError IoError::fromErrno(int err, std::string path) {
    switch (err) {
        case ENOENT:
            return {kFileNotFound, std::move(path)};
        case ENAMETOOLONG:
            return {kInvalidFilename, std::move(path)};
        case EMFILE:
        case ENFILE:
            return {kTooManyOpenFiles, std::move(path)};
        case EACCES:
        case EPERM:
        case EROFS:
            return {kAccessDenied, std::move(path)};
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return {kDiskFull, std::move(path)};
        default:
            // Any other errno keeps its own number; its text must not be taken from the
            // table above, where EIO (5) would read as "File access denied".
            return IoError("I/O error " + std::to_string(err), std::move(path));
    }
}

std::string IoError::textFor(int code) {
    switch (code) {
        case kFileNotFound:
            return "File not found";
        case kInvalidFilename:
            return "Invalid filename";
        case kTooManyOpenFiles:
            return "Too many open files";
        case kAccessDenied:
            return "File access denied";
        // No errno maps to this code; it is reached only by constructing the error with 100
        // directly.
        case 100:
            return "Read beyond end of file";
        case kDiskFull:
            return "Disk full";
        default:
            return "I/O error " + std::to_string(code);
    }
}
