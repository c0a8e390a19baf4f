#include "ListComparison.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "SeparatorSplit.h"

namespace {
using Kind = ListComparison::Kind;
using Entries = std::span<const std::string_view>;

unsigned char asciiLower(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

// A stretch is searched whole for its longest common run while it has at most this many
// pairs of entries (a list of a thousand entries against one of as many).
constexpr std::int64_t kLargestTable = std::int64_t{1} << 20;
// Past this many entries on a side, a stretch is compared position by position: finding
// the entries it holds once would cost memory for each.
constexpr int kLargestSearched = 100000;

// Half-open stretches of both lists.
struct Region {
    int before0, before1, after0, after1;

    bool empty() const { return before0 == before1 && after0 == after1; }
};

// A step of the work list: a region still to align, entries that stayed (a run of the
// same length on both sides), or a region in which none did (a gap).
struct Task {
    enum class Type { Align, Same, Gap } type;
    Region region;
};

// The pairs (before, after) of the entries found once on each side of region, reduced
// to the longest run in which both positions rise.
std::vector<std::pair<int, int>> anchorsOf(Entries before, Entries after, const Region& region) {
    struct Seen {
        int count = 0;
        int at = -1;
    };
    std::unordered_map<std::string_view, std::pair<Seen, Seen>> seen;
    for (int i = region.before0; i < region.before1; ++i) {
        Seen& side = seen[before[static_cast<std::size_t>(i)]].first;
        ++side.count;
        side.at = i;
    }
    for (int j = region.after0; j < region.after1; ++j) {
        Seen& side = seen[after[static_cast<std::size_t>(j)]].second;
        ++side.count;
        side.at = j;
    }
    std::vector<std::pair<int, int>> pairs;
    for (int j = region.after0; j < region.after1; ++j) {
        const auto& [first, second] = seen.at(after[static_cast<std::size_t>(j)]);
        if (first.count == 1 && second.count == 1) pairs.emplace_back(first.at, j);
    }
    // Patience sorting: tails[n] is the pair ending the best rising run of length n + 1.
    std::vector<std::size_t> tails;
    std::vector<std::ptrdiff_t> previous(pairs.size(), -1);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const auto place = std::ranges::lower_bound(tails, pairs[k].first, {},
                                                    [&](std::size_t t) { return pairs[t].first; });
        if (place != tails.begin()) previous[k] = static_cast<std::ptrdiff_t>(*(place - 1));
        if (place == tails.end())
            tails.push_back(k);
        else
            *place = k;
    }
    std::vector<std::pair<int, int>> anchors;
    for (auto k = tails.empty() ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(tails.back());
         k >= 0; k = previous[static_cast<std::size_t>(k)])
        anchors.push_back(pairs[static_cast<std::size_t>(k)]);
    std::ranges::reverse(anchors);
    return anchors;
}

// A region too large to search: the positions that hold the same bytes stay, and each
// run of the others is a gap.
void alignByPosition(Entries before, Entries after, const Region& region,
                     std::vector<Task>& pieces) {
    const int common = std::min(region.before1 - region.before0, region.after1 - region.after0);
    Region gap{region.before0, region.before0, region.after0, region.after0};
    for (int k = 0; k < common; ++k) {
        const int i = region.before0 + k;
        const int j = region.after0 + k;
        if (before[static_cast<std::size_t>(i)] != after[static_cast<std::size_t>(j)]) continue;
        gap.before1 = i;
        gap.after1 = j;
        if (!gap.empty()) pieces.push_back({Task::Type::Gap, gap});
        pieces.push_back({Task::Type::Same, {i, i + 1, j, j + 1}});
        gap = {i + 1, i + 1, j + 1, j + 1};
    }
    gap.before1 = region.before1;
    gap.after1 = region.after1;
    if (!gap.empty()) pieces.push_back({Task::Type::Gap, gap});
}

// The longest common run of region's two sides, by a table of the runs' lengths from
// each pair of positions on: its entries stay, and the runs between them are gaps.
void alignByTable(Entries before, Entries after, const Region& region, std::vector<Task>& pieces) {
    const int rows = region.before1 - region.before0;
    const int columns = region.after1 - region.after0;
    const auto width = static_cast<std::size_t>(columns + 1);
    std::vector<std::uint32_t> longest(static_cast<std::size_t>(rows + 1) * width, 0);
    auto at = [&](int i, int j) -> std::uint32_t& {
        return longest[static_cast<std::size_t>(i) * width + static_cast<std::size_t>(j)];
    };
    auto equal = [&](int i, int j) {
        return before[static_cast<std::size_t>(region.before0 + i)] ==
               after[static_cast<std::size_t>(region.after0 + j)];
    };
    for (int i = rows - 1; i >= 0; --i) {
        for (int j = columns - 1; j >= 0; --j)
            at(i, j) = equal(i, j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
    Region gap{region.before0, region.before0, region.after0, region.after0};
    int i = 0;
    int j = 0;
    while (i < rows && j < columns) {
        if (equal(i, j) && at(i, j) == at(i + 1, j + 1) + 1) {
            gap.before1 = region.before0 + i;
            gap.after1 = region.after0 + j;
            if (!gap.empty()) pieces.push_back({Task::Type::Gap, gap});
            pieces.push_back(
                {Task::Type::Same, {gap.before1, gap.before1 + 1, gap.after1, gap.after1 + 1}});
            ++i;
            ++j;
            gap = {region.before0 + i, region.before0 + i, region.after0 + j, region.after0 + j};
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    gap.before1 = region.before1;
    gap.after1 = region.after1;
    if (!gap.empty()) pieces.push_back({Task::Type::Gap, gap});
}

// The entries that stayed and the gaps between them, in order.
std::vector<Task> align(Entries before, Entries after) {
    std::vector<Task> pieces;
    std::vector<Task> work{
        {Task::Type::Align,
         {0, static_cast<int>(before.size()), 0, static_cast<int>(after.size())}}};
    auto same = [](int i, int j) { return Task{Task::Type::Same, {i, i + 1, j, j + 1}}; };
    auto equal = [&](int i, int j) {
        return before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(j)];
    };
    while (!work.empty()) {
        const Task task = work.back();
        work.pop_back();
        if (task.type != Task::Type::Align) {
            pieces.push_back(task);
            continue;
        }
        Region region = task.region;
        // The common start and end, each one piece; the end is taken last, so it goes
        // onto the work list first.
        int start = 0;
        while (region.before0 + start < region.before1 && region.after0 + start < region.after1 &&
               equal(region.before0 + start, region.after0 + start))
            ++start;
        if (start > 0) {
            pieces.push_back(
                {Task::Type::Same,
                 {region.before0, region.before0 + start, region.after0, region.after0 + start}});
            region.before0 += start;
            region.after0 += start;
        }
        int end = 0;
        while (region.before0 < region.before1 - end && region.after0 < region.after1 - end &&
               equal(region.before1 - 1 - end, region.after1 - 1 - end))
            ++end;
        if (end > 0) {
            work.push_back(
                {Task::Type::Same,
                 {region.before1 - end, region.before1, region.after1 - end, region.after1}});
            region.before1 -= end;
            region.after1 -= end;
        }
        if (region.empty()) continue;
        if (region.before0 == region.before1 || region.after0 == region.after1) {
            work.push_back({Task::Type::Gap, region});
            continue;
        }
        const std::int64_t pairs =
            std::int64_t{region.before1 - region.before0} * (region.after1 - region.after0);
        std::vector<Task> aligned;
        if (pairs <= kLargestTable)
            alignByTable(before, after, region, aligned);
        else if (region.before1 - region.before0 > kLargestSearched ||
                 region.after1 - region.after0 > kLargestSearched)
            alignByPosition(before, after, region, aligned);
        const std::vector<std::pair<int, int>> anchors =
            aligned.empty() ? anchorsOf(before, after, region) : std::vector<std::pair<int, int>>();
        if (anchors.empty()) {
            if (aligned.empty()) aligned.push_back({Task::Type::Gap, region});
            work.insert(work.end(), aligned.rbegin(), aligned.rend());
            continue;
        }
        // Between the anchors, last first, so that the first comes off the list first.
        int before1 = region.before1;
        int after1 = region.after1;
        for (auto anchor = anchors.rbegin(); anchor != anchors.rend(); ++anchor) {
            work.push_back(
                {Task::Type::Align, {anchor->first + 1, before1, anchor->second + 1, after1}});
            work.push_back(same(anchor->first, anchor->second));
            before1 = anchor->first;
            after1 = anchor->second;
        }
        work.push_back({Task::Type::Align, {region.before0, before1, region.after0, after1}});
    }
    return pieces;
}
// Pairs the entries left over in the gaps, in passes from the surest to the loosest:
// the same bytes anywhere (moved), the same name in the same gap, then the same name
// anywhere (changed, perhaps moved too).
class Pairing {
public:
    Pairing(Entries before, Entries after, const std::vector<Task>& pieces)
        : before_(before), after_(after), from_(after.size(), -1), used_(before.size(), false) {
        for (const Task& piece : pieces) {
            if (piece.type == Task::Type::Gap) gaps_.push_back(piece.region);
        }
        pairBy<Bytes>(false);
        pairBy<Names>(true);
        pairBy<Names>(false);
    }

    // The entry before that after entry j stands for, or -1.
    int from(int j) const { return from_[static_cast<std::size_t>(j)]; }
    bool used(int i) const { return used_[static_cast<std::size_t>(i)]; }

private:
    // The entries of a key not yet paired, first in first out. Most keys have one entry:
    // a vector costs one small allocation for it, where a deque costs over 500 bytes.
    class Waiting {
    public:
        bool empty() const { return next_ == entries_.size(); }
        int front() const { return entries_[next_]; }
        void pop_front() { ++next_; }
        void push_back(int entry) { entries_.push_back(entry); }

    private:
        std::vector<int> entries_;
        std::size_t next_ = 0;
    };
    // Entries keyed by their bytes.
    struct Bytes {
        using Map = std::unordered_map<std::string_view, Waiting>;
        static std::optional<std::string_view> keyOf(std::string_view entry) { return entry; }
    };
    // Entries keyed by their field name, without regard to ASCII case; an entry without
    // "=" has none.
    struct Names {
        struct Hash {
            std::size_t operator()(std::string_view name) const {
                std::size_t hash = 14695981039346656037u;
                for (const char c : name) hash = (hash ^ asciiLower(c)) * 1099511628211u;
                return hash;
            }
        };
        struct Equal {
            bool operator()(std::string_view a, std::string_view b) const {
                return std::ranges::equal(a, b, {}, asciiLower, asciiLower);
            }
        };
        using Map = std::unordered_map<std::string_view, Waiting, Hash, Equal>;
        static std::optional<std::string_view> keyOf(std::string_view entry) {
            const std::optional<EntryHalves> halves = splitEntry(entry);
            if (!halves) return std::nullopt;
            return halves->name;
        }
    };

    void take(int i, int j) {
        used_[static_cast<std::size_t>(i)] = true;
        from_[static_cast<std::size_t>(j)] = i;
    }
    // Each after entry left takes the first before entry left with the same key, in its
    // own gap or in any.
    template <class Key>
    void pairBy(bool sameGap) {
        typename Key::Map left;
        auto collect = [&](const Region& gap) {
            for (int i = gap.before0; i < gap.before1; ++i) {
                if (used(i)) continue;
                if (const auto key = Key::keyOf(before_[static_cast<std::size_t>(i)]))
                    left[*key].push_back(i);
            }
        };
        auto match = [&](const Region& gap) {
            for (int j = gap.after0; j < gap.after1; ++j) {
                if (from(j) >= 0) continue;
                const auto key = Key::keyOf(after_[static_cast<std::size_t>(j)]);
                if (!key) continue;
                const auto found = left.find(*key);
                if (found == left.end()) continue;
                while (!found->second.empty() && used(found->second.front()))
                    found->second.pop_front();
                if (found->second.empty()) continue;
                take(found->second.front(), j);
                found->second.pop_front();
            }
        };
        if (sameGap) {
            for (const Region& gap : gaps_) {
                left.clear();
                collect(gap);
                match(gap);
            }
            return;
        }
        for (const Region& gap : gaps_) collect(gap);
        for (const Region& gap : gaps_) match(gap);
    }

    Entries before_;
    Entries after_;
    std::vector<Region> gaps_;
    std::vector<int> from_;
    std::vector<bool> used_;
};
}  // namespace

ListComparison compareLists(Entries before, Entries after) {
    const std::vector<Task> pieces = align(before, after);
    const Pairing pairing(before, after, pieces);
    ListComparison comparison;
    comparison.rows.reserve(std::max(before.size(), after.size()));
    for (const Task& piece : pieces) {
        const Region& region = piece.region;
        if (piece.type == Task::Type::Same) {
            for (int k = 0; k < region.after1 - region.after0; ++k)
                comparison.rows.push_back({Kind::Same, region.before0 + k, region.after0 + k});
            continue;
        }
        for (int j = region.after0; j < region.after1; ++j) {
            const int i = pairing.from(j);
            if (i < 0)
                comparison.rows.push_back({Kind::Added, -1, j});
            else if (before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(j)])
                comparison.rows.push_back({Kind::Moved, i, j});
            else
                comparison.rows.push_back({Kind::Changed, i, j});
        }
        for (int i = region.before0; i < region.before1; ++i) {
            if (!pairing.used(i)) comparison.rows.push_back({Kind::Removed, i, -1});
        }
    }
    return comparison;
}

int ListComparison::count(Kind kind) const {
    return static_cast<int>(std::ranges::count(rows, kind, &Row::kind));
}

int ListComparison::changedCount() const {
    return static_cast<int>(rows.size()) - count(Kind::Same);
}
