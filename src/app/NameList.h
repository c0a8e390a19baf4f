#pragma once

#include <cstddef>
#include <string>

// The file names of a list, read a piece at a time so that a list of any length costs
// only the names not yet taken: one a line, or each ended by a NUL byte. Names are
// bytes, taken as they are; empty ones are passed over.
class NameList {
public:
    NameList() = default;
    ~NameList();
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;

    // Opens path, or takes standard input for "-"; false, with error set, when it cannot.
    bool open(const std::string& path, char separator);
    // The next name; false at the end of the list or when a read fails (error() says).
    bool next(std::string& name);
    // Whether next() would wait for its name: none is held, and the list (a pipe, a
    // terminal) has no bytes to give yet.
    bool wouldWait() const;
    // The reason the list could not be read, naming it; empty while it could.
    const std::string& error() const { return error_; }

private:
    bool fill();

    int fd_ = -1;
    bool ownsFd_ = false;
    std::string path_;
    char separator_ = '\n';
    std::string held_;  // bytes read and not yet taken, from from_ on
    std::size_t from_ = 0;
    bool ended_ = false;
    std::string error_;
};
