#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether path names a patch: its file name ends in ".tag.txt", in any case.
bool isPatchFileName(std::string_view path);

// Why a patch was not read whole, and where. text() words it in English, for the
// command-line tool; a window words it in its own language from the same fields.
struct PatchProblem {
    enum class Kind {
        None,
        NameHoldsNul,
        CannotOpen,  // error: the system's errno
        IsDirectory,
        NotRegularFile,
        TooLarge,     // number: the cap in MiB
        CannotRead,   // error
        LastLineOpen  // entry: the entry the file ends in, from 1; at: where it starts
    };

    Kind kind = Kind::None;
    int error = 0;
    std::uint64_t number = 0;
    std::uint64_t entry = 0;
    std::uint64_t at = 0;

    // The sentence, in English: "truncated: entry 3 at byte 40 does not end in CR LF".
    std::string text() const;
};

// A patch read back as the writer writes it (joinLines in LineFile.h): each entry ended
// by CR LF and split only there, so that a lone CR or LF stays inside its entry. An entry
// that held CR LF comes back as two, which is why Write patch warns about line breaks.
// The file is read whole, and only a regular file is read.
class PatchFile {
public:
    // No list a sound file's comments are read into here (an Ogg comment packet of up to
    // 64 MiB, four bytes of length an entry) makes a longer patch (two bytes an entry).
    static constexpr std::uint64_t kMaxSize = std::uint64_t{64} << 20;

    PatchFile() = default;
    PatchFile(const PatchFile&) = delete;
    PatchFile& operator=(const PatchFile&) = delete;

    // Reads path; false, with problem() saying why and no entries, unless every byte of
    // it was read and it ends in CR LF (or is empty: an empty list).
    bool read(const std::string& path);
    const PatchProblem& problem() const { return problem_; }
    // Views into the bytes read, in file order, valid until the next read.
    std::span<const std::string_view> entries() const { return entries_; }
    std::vector<std::string> toTagList() const { return {entries_.begin(), entries_.end()}; }

private:
    PatchProblem readBytes(const std::string& path);

    std::string bytes_;
    std::vector<std::string_view> entries_;
    PatchProblem problem_;
};

// The entries of a patch's bytes, split at each CR LF; a problem, and no entries, when
// bytes does not end in CR LF.
PatchProblem splitPatch(std::string_view bytes, std::vector<std::string_view>& entries);
