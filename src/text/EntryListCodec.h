#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An exact list of entries as bytes and back, for the clipboard and the crash journal:
// the mark "VLEL", the format number 1, the number of entries, then each entry as its
// length and its bytes, every number four bytes little-endian as in a Vorbis comment
// list. Nothing is trimmed, split or re-encoded: empty entries, NUL and line breaks
// come back as they went.

// The bytes of entries; none when an entry or the number of entries does not fit four
// bytes.
std::optional<std::string> encodeEntryList(const std::vector<std::string>& entries);
std::optional<std::string> encodeEntryList(std::span<const std::string_view> entries);

struct EntryListDecode {
    std::vector<std::string> entries;
    // Why the bytes are not an entry list; empty when they are.
    std::string error;

    bool ok() const { return error.empty(); }
};

// The entries bytes hold, or why they are refused: another mark or format, a length
// past the end, or bytes after the last entry. Nothing is allocated before the bytes
// it stands for are known to be there.
EntryListDecode decodeEntryList(std::string_view bytes);
