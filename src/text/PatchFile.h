#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "PatchProblem.h"

// Whether path names a patch: its file name ends in ".tag.txt", in any case.
bool isPatchFileName(std::string_view path);

// A patch read whole, as PatchReader reads it: its entries' bytes in one block.
class PatchFile {
public:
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
    std::string bytes_;
    std::vector<std::string_view> entries_;
    PatchProblem problem_;
};
