#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

// A line on standard error saying how far a long run has come: files done, the total
// when known, and the rate. Shown only when asked for and standard error is a terminal;
// otherwise every call does nothing.
class Progress {
public:
    explicit Progress(bool wanted);

    void setTotal(std::size_t total) { total_ = total; }
    // One more file done; the line is drawn again at most ten times a second.
    void fileDone();
    // Takes the line away, so that a message can be written in its place; the next
    // file done draws it again.
    void erase();
    // Draws the line as it ends, followed by a line feed.
    void finish();

private:
    void draw();

    bool shown_;
    bool drawn_ = false;
    std::size_t done_ = 0;
    std::optional<std::size_t> total_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDrawn_;
};
