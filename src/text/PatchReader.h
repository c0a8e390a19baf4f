#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "OwnedFd.h"
#include "PatchProblem.h"

// A patch read entry by entry as the writer writes it (joinLines in LineFile.h): each
// entry ended by CR LF and split only there, so that a lone CR or LF stays inside its
// entry. An entry that held CR LF comes back as two, which is why Write patch warns about
// line breaks. Only a regular file is read, of at most kMaxSize bytes, and it must end in
// CR LF (an empty file is an empty list). The file is read a buffer at a time: memory
// holds the longest entry, not the whole file.
class PatchReader {
public:
    // No list a sound file's comments are read into here (an Ogg comment packet of up to
    // 64 MiB, four bytes of length an entry) makes a longer patch (two bytes an entry).
    static constexpr std::uint64_t kMaxSize = std::uint64_t{64} << 20;

    // Opens path; false, with problem() saying why, when it is no regular file or is too
    // large.
    bool open(const std::string& path);
    // The file's size when it was opened.
    std::uint64_t size() const { return size_; }
    // The next entry, a view valid until the next call; false at the end of the file, or
    // where reading stops on a problem (problem() says which; none at a clean end).
    bool next(std::string_view& entry);
    const PatchProblem& problem() const { return problem_; }

private:
    // Reads more after what the buffer holds, making room first; false at the end of the
    // file or on a problem.
    bool readMore();
    bool fail(PatchProblem problem);

    OwnedFd file_;
    std::uint64_t size_ = 0;
    std::string buffer_;
    std::size_t start_ = 0;     // the next entry's first byte in buffer_
    std::size_t end_ = 0;       // the end of what buffer_ holds
    std::size_t scanned_ = 0;   // where the search for the next CR LF goes on from
    std::uint64_t passed_ = 0;  // the file's bytes before buffer_'s first
    std::uint64_t entries_ = 0;
    bool atEnd_ = false;
    PatchProblem problem_;
};
