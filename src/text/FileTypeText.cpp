/*
 * Puts a file's type into words for error messages, from a mode or from a name looked up in an
 * open folder.
 */
#include "FileTypeText.h"

#include <fcntl.h>
#include <sys/stat.h>

std::string fileTypeText(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a file of an unknown type";
}

std::optional<std::string> notRegularFileText(int folder, const std::string& name) {
    struct stat st {};
    // A failed lookup gives nothing, leaving the caller its own error, saved beforehand because
    // this call can change errno.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISREG(st.st_mode))
        return std::nullopt;
    return fileTypeText(st.st_mode) + ", not a regular file";
}
