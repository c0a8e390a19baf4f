#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Standard output gathered into one buffer, so that a file's entries cost a copy each
// rather than a locked library call each. A piece too large for the buffer goes out
// directly, so a huge value is never copied twice.
class StdoutBuffer {
public:
    StdoutBuffer();
    ~StdoutBuffer();
    StdoutBuffer(const StdoutBuffer&) = delete;
    StdoutBuffer& operator=(const StdoutBuffer&) = delete;

    void print(std::string_view bytes);
    // Writes out what is held; whether everything printed so far reached standard output.
    bool flush();

private:
    static constexpr std::size_t kCapacity = 64 * 1024;
    std::string held_;
    bool failed_ = false;
};
