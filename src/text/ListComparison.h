#pragma once

#include <span>
#include <string_view>
#include <vector>

// A list of entries against the list it was made from: which entries stayed, and which
// were changed, moved, added or removed, as a side-by-side view and a count show them.
//
// Entries that stayed are found by their bytes: the common start and end, then the
// longest common run of what is between them; in lists too long for that, entries found
// once on each side taken in an order both sides agree on (patience diff), the same
// again between them. The entries left over are paired from the surest to the
// loosest: the same bytes anywhere (moved), then the same field name, compared without
// regard to ASCII case as Vorbis comment names are, between the same two entries that
// stayed, then anywhere (changed), each by position among the entries of that name. An
// entry is only ever paired with one of its own field name: the rest were added or
// removed, and an entry without "=" has no name, so it is only paired by its bytes.
struct ListComparison {
    enum class Kind { Same, Changed, Moved, Added, Removed };
    struct Row {
        Kind kind;
        int before;  // the position in the list made from; -1 for an entry added
        int after;   // the position in the list; -1 for an entry removed

        bool operator==(const Row&) const = default;
    };
    // In the list's order, each removed entry among the rows near where it stood.
    std::vector<Row> rows;

    int count(Kind kind) const;
    // Entries added, changed, moved and removed.
    int changedCount() const;
};

ListComparison compareLists(std::span<const std::string_view> before,
                            std::span<const std::string_view> after);
