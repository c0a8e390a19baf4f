#include "PatchFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "FileNames.h"
#include "OwnedFd.h"

namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPatchExtension = ".tag.txt";

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string systemText(int error) {
    char buffer[256];
    return ::strerror_r(error, buffer, sizeof buffer);
}
}  // namespace

bool isPatchFileName(std::string_view path) {
    const std::string name = fileNameOf(path);
    if (name.size() < kPatchExtension.size()) return false;
    return std::ranges::equal(std::string_view(name).substr(name.size() - kPatchExtension.size()),
                              kPatchExtension, {}, asciiLower);
}

std::string PatchProblem::text() const {
    switch (kind) {
        case Kind::None:
            return {};
        case Kind::NameHoldsNul:
            return "cannot open: the name holds a NUL byte";
        case Kind::CannotOpen:
            return "cannot open: " + systemText(error);
        case Kind::IsDirectory:
            return "cannot open: is a directory";
        case Kind::NotRegularFile:
            return "cannot open: not a regular file";
        case Kind::TooLarge:
            return "larger than " + std::to_string(number) +
                   " MiB, more than a sound file's comments make";
        case Kind::CannotRead:
            return "cannot read: " + systemText(error);
        case Kind::LastLineOpen:
            return "truncated: entry " + std::to_string(entry) + " at byte " + std::to_string(at) +
                   " does not end in CR LF";
    }
    return {};
}

PatchProblem splitPatch(std::string_view bytes, std::vector<std::string_view>& entries) {
    entries.clear();
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find(kLineEnd, start);
        if (end == std::string_view::npos) {
            const std::uint64_t entry = entries.size() + 1;
            entries.clear();
            return {.kind = PatchProblem::Kind::LastLineOpen, .entry = entry, .at = start};
        }
        entries.push_back(bytes.substr(start, end - start));
        start = end + kLineEnd.size();
    }
    return {};
}

bool PatchFile::read(const std::string& path) {
    entries_.clear();
    problem_ = readBytes(path);
    if (problem_.kind == PatchProblem::Kind::None) problem_ = splitPatch(bytes_, entries_);
    if (problem_.kind != PatchProblem::Kind::None) bytes_.clear();
    return problem_.kind == PatchProblem::Kind::None;
}

PatchProblem PatchFile::readBytes(const std::string& path) {
    using Kind = PatchProblem::Kind;
    bytes_.clear();
    // The system takes a name to its first NUL byte: a name holding one would open another
    // file.
    if (path.find('\0') != std::string::npos) return {.kind = Kind::NameHoldsNul};
    // O_NONBLOCK keeps open() from waiting for a writer on a FIFO, which is refused below.
    const OwnedFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!file.valid()) return {.kind = Kind::CannotOpen, .error = errno};
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) return {.kind = Kind::CannotOpen, .error = errno};
    if (S_ISDIR(st.st_mode)) return {.kind = Kind::IsDirectory};
    if (!S_ISREG(st.st_mode)) return {.kind = Kind::NotRegularFile};
    const PatchProblem tooLarge{.kind = Kind::TooLarge, .number = kMaxSize >> 20};
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > kMaxSize) return tooLarge;
    // Room for the size the file has and one byte more, so that a file that grew since is
    // noticed; past that, the room doubles up to the cap, whatever the file claims.
    bytes_.resize(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes_.size()) {
            if (filled > kMaxSize) {
                bytes_.clear();
                return tooLarge;
            }
            bytes_.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(std::max<std::uint64_t>(2 * filled, 4096), kMaxSize + 1)));
        }
        const ssize_t got = ::read(file.get(), bytes_.data() + filled, bytes_.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            bytes_.clear();
            return {.kind = Kind::CannotRead, .error = errno};
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes_.resize(filled);
    return {};
}
