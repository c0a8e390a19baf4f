#pragma once

#include <stdexcept>
#include <string>

// A read or close that failed on a sound file that was open. Carries the conventional
// text for the failure's code and the file's name.
class IoError : public std::runtime_error {
public:
    IoError(int code, std::string path);

    // Builds the error for a failed system call from its errno value.
    static IoError fromErrno(int err, std::string path);

    const std::string& path() const { return path_; }

private:
    IoError(const std::string& text, std::string path);
    // "File not found", "Disk full", "I/O error 5" ...
    static std::string textFor(int code);

    std::string path_;
};
