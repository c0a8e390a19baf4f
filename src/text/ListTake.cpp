#include "ListTake.h"

#include <iterator>

namespace {
using Kind = ListComparison::Kind;

// Where in list an entry of other goes so as to follow the entry before it in other: after
// the list's entry of the nearest row before it that holds one in both lists.
std::size_t placeAfterPredecessor(const ListComparison& comparison, std::size_t row) {
    for (std::size_t r = row; r-- > 0;) {
        const ListComparison::Row& before = comparison.rows[r];
        if (before.before >= 0 && before.after >= 0)
            return static_cast<std::size_t>(before.before) + 1;
    }
    return 0;
}
}  // namespace

std::vector<std::string> withRowTaken(std::span<const std::string_view> list,
                                      std::span<const std::string_view> other,
                                      const ListComparison& comparison, std::size_t row) {
    std::vector<std::string> result(list.begin(), list.end());
    if (row >= comparison.rows.size()) return result;
    const ListComparison::Row& taken = comparison.rows[row];
    const auto before = static_cast<std::size_t>(taken.before);
    const auto after = static_cast<std::size_t>(taken.after);
    const auto at = [&result](std::size_t i) { return result.begin() + std::ptrdiff_t(i); };
    switch (taken.kind) {
        case Kind::Same:
            break;
        case Kind::Changed:
            result[before] = other[after];
            break;
        case Kind::Removed:
            result.erase(at(before));
            break;
        case Kind::Added:
            result.emplace(at(placeAfterPredecessor(comparison, row)), other[after]);
            break;
        case Kind::Moved: {
            std::size_t place = placeAfterPredecessor(comparison, row);
            std::string entry = std::move(result[before]);
            result.erase(at(before));
            if (before < place) --place;
            result.emplace(at(place), std::move(entry));
            break;
        }
    }
    return result;
}
