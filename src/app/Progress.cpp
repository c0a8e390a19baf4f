/*
 * Counts finished files and repaints one terminal line with the count and the average rate since
 * construction. fileDone() counts even when nothing is shown. Drawing sets drawn_ and erase()
 * clears it, so the first fileDone() after an erase draws at once, without waiting out kRedraw.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
constexpr auto kRedraw = std::chrono::milliseconds(100);

void writeAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}
}  // namespace

Progress::Progress(bool wanted)
    : shown_(wanted && ::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      lastDrawn_(start_) {}

void Progress::fileDone() {
    ++done_;
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - lastDrawn_ < kRedraw) return;
    lastDrawn_ = now;
    draw();
}

void Progress::draw() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.0f", seconds > 0 ? done_ / seconds : 0.0);
    std::string line = "\rvelmora-tags: " + std::to_string(done_);
    if (total_) line += " of " + std::to_string(*total_);
    // The line starts with a carriage return and ends by clearing what is right of it, so a
    // shorter text leaves nothing of a longer one behind.
    line += std::string(" files, ") + rate + " files/s\x1b[K";
    writeAll(line);
    drawn_ = true;
}

void Progress::erase() {
    if (!shown_ || !drawn_) return;
    // Back to the start of the line, and clear it to its end.
    writeAll("\r\x1b[K");
    drawn_ = false;
}

void Progress::finish() {
    if (!shown_) return;
    draw();
    writeAll("\n");
}
