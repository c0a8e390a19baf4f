#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Standard output gathered into one buffer and written with the system's own calls, so
// that a file's entries cost a copy each rather than a call each. A piece too large for
// the buffer goes out with what is held in one call, so a huge value is never copied.
class StdoutBuffer {
public:
    StdoutBuffer();
    ~StdoutBuffer();
    StdoutBuffer(const StdoutBuffer&) = delete;
    StdoutBuffer& operator=(const StdoutBuffer&) = delete;

    void print(std::string_view bytes);
    // Writes out what is held; whether everything printed so far reached standard output.
    bool flush();
    // The system's error number for the first write that failed.
    int error() const { return error_; }

private:
    static constexpr std::size_t kCapacity = 64 * 1024;
    // Writes held_ and then more, whole, and empties held_.
    void writeOut(std::string_view more);

    std::string held_;
    int error_ = 0;
};
