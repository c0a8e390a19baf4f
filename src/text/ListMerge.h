#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The user's edits of a list put onto the list another program made of it meanwhile: from
// the list both started from (base), the list as the user left it (mine), and the list the
// file holds now (theirs). Each side's entries are paired with base's as compareLists
// pairs them.
//
// An entry of base that one side left as it was takes the other side's version (changed,
// or removed); one both sides changed alike takes that version. One both sides changed
// differently, or one side changed and the other removed, is a conflict: the merge holds
// theirs (the file's version, or nothing), and the conflict keeps mine beside it. Entries
// either side added are kept. The order is theirs' when only the user left the order of
// base's entries as it was, otherwise the user's; the other side's added entries go after
// the entry that comes before them on their own side.
struct ListMerge {
    struct Conflict {
        // The file's version, which the merge holds at index at; none where the file no
        // longer holds the entry.
        std::optional<std::string> file;
        // The user's version; none where the user removed the entry. Where the file has
        // none, at is where the user's version would go.
        std::optional<std::string> mine;
        std::size_t at = 0;

        bool operator==(const Conflict&) const = default;
    };
    std::vector<std::string> entries;
    std::vector<Conflict> conflicts;
};

ListMerge mergeLists(std::span<const std::string_view> base, std::span<const std::string_view> mine,
                     std::span<const std::string_view> theirs);
