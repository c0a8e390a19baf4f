/*
 * Loads a patch into one string and exposes its entries as views into that string. Entries are
 * appended first with only their end offsets noted, and the views are cut once the string has
 * stopped growing.
 */
#include "PatchFile.h"

#include <algorithm>

#include "FileNames.h"
#include "PatchReader.h"

namespace {
constexpr std::string_view kPatchExtension = ".tag.txt";

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool isPatchFileName(std::string_view path) {
    const std::string name = fileNameOf(path);
    // A shorter name would make the subtraction below wrap round.
    if (name.size() < kPatchExtension.size()) return false;
    return std::ranges::equal(std::string_view(name).substr(name.size() - kPatchExtension.size()),
                              kPatchExtension, {}, asciiLower);
}

bool PatchFile::read(const std::string& path) {
    bytes_.clear();
    entries_.clear();
    PatchReader reader;
    // Where each entry ends in bytes_: views are made once bytes_ no longer moves.
    std::vector<std::uint32_t> ends;
    if (reader.open(path)) {
        // The file's size is room for its entries, unless it grew since.
        bytes_.reserve(static_cast<std::size_t>(reader.size()));
        std::string_view entry;
        while (reader.next(entry)) {
            bytes_ += entry;
            ends.push_back(static_cast<std::uint32_t>(bytes_.size()));
        }
    }
    problem_ = reader.problem();
    if (problem_.kind != PatchProblem::Kind::None) {
        // Drops the entries read before the problem, so that a patch is whole or empty.
        bytes_ = std::string();
        return false;
    }
    entries_.reserve(ends.size());
    std::uint32_t start = 0;
    for (const std::uint32_t end : ends) {
        // Ends 5 and 9 give bytes 0 to 4 and 5 to 8; an empty entry repeats the end before it.
        entries_.emplace_back(bytes_.data() + start, end - start);
        start = end;
    }
    return true;
}
