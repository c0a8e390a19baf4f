#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What a file is, for messages: "a symbolic link", "a FIFO", "a socket", "a device",
// "a folder", "a regular file".
std::string fileTypeText(mode_t mode);

// When name in folder (an open directory) is there but no regular file, what it is:
// "a FIFO, not a regular file", say; a link is looked at, never followed.
std::optional<std::string> notRegularFileText(int folder, const std::string& name);
