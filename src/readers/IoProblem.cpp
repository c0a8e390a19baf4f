/*
 * Sorts an errno into a kind when the problem is recorded, and words it only when text() is
 * called. The errno is stored beside the kind, so grouping loses nothing: EACCES and EROFS both
 * read as "File access denied", yet error still tells them apart.
 */
#include "IoProblem.h"

#include <cerrno>
#include <utility>

namespace {
IoProblem::Kind kindOf(int error) {
    switch (error) {
        case ENOENT:
            return IoProblem::Kind::FileNotFound;
        case ENAMETOOLONG:
            return IoProblem::Kind::InvalidFilename;
        case EMFILE:
        case ENFILE:
            return IoProblem::Kind::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
            return IoProblem::Kind::AccessDenied;
        case ENOSPC:
        case EFBIG:
        case EDQUOT:
            return IoProblem::Kind::DiskFull;
        default:
            return IoProblem::Kind::Other;
    }
}
}  // namespace

IoProblem IoProblem::fromErrno(int error, std::string path) {
    return {.kind = kindOf(error), .error = error, .path = std::move(path)};
}

std::string IoProblem::text() const {
    switch (kind) {
        case Kind::FileNotFound:
            return "File not found";
        case Kind::InvalidFilename:
            return "Invalid filename";
        case Kind::TooManyOpenFiles:
            return "Too many open files";
        case Kind::AccessDenied:
            return "File access denied";
        case Kind::DiskFull:
            return "Disk full";
        case Kind::Other:
            // Leaves the switch for the numbered text below. Without a default label, a compiler
            // can warn when a new kind has no wording.
            break;
    }
    return "I/O error " + std::to_string(error);
}
