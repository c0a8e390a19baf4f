#pragma once

#include <stdexcept>
#include <string>

// A read, write or close that failed on a file that was open (or could not be created
// for writing). Carries a code, the conventional text for it, and the file's name.
class EInOutError : public std::runtime_error {
public:
    EInOutError(int code, std::string path);

    // Builds the error for a failed system call from its errno value.
    static EInOutError FromErrno(int err, std::string path);
    // "File not found", "Disk full", "I/O error 5" ...
    static std::string TextFor(int code);

    int Code() const { return code_; }
    const std::string& Path() const { return path_; }

private:
    EInOutError(int code, const std::string& text, std::string path);

    int code_;
    std::string path_;
};
