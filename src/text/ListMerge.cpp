#include "ListMerge.h"

#include <algorithm>

#include "ListComparison.h"

namespace {
using Entries = std::span<const std::string_view>;

// Each base entry's partner on one side (-1 where that side removed it), and each of the
// side's entries' partner in base (-1 where the side added it).
struct Pairs {
    std::vector<int> ofBase;
    std::vector<int> fromSide;
};

Pairs pairsOf(Entries base, Entries side) {
    Pairs pairs{std::vector<int>(base.size(), -1), std::vector<int>(side.size(), -1)};
    for (const ListComparison::Row& row : compareLists(base, side).rows) {
        if (row.before < 0 || row.after < 0) continue;
        pairs.ofBase[static_cast<std::size_t>(row.before)] = row.after;
        pairs.fromSide[static_cast<std::size_t>(row.after)] = row.before;
    }
    return pairs;
}

// What becomes of one entry of base.
struct Fate {
    std::optional<std::string_view> entry;  // what the merge holds; none where it goes
    bool conflict = false;
    std::optional<std::string_view> mine;  // the user's version, for a conflict
};

std::optional<std::string_view> partnerOf(Entries side, const Pairs& pairs, std::size_t i) {
    const int at = pairs.ofBase[i];
    if (at < 0) return std::nullopt;
    return side[static_cast<std::size_t>(at)];
}

Fate fateOf(std::string_view base, std::optional<std::string_view> mine,
            std::optional<std::string_view> theirs) {
    if (mine == theirs || mine == base) return {.entry = theirs, .conflict = false, .mine = {}};
    if (theirs == base) return {.entry = mine, .conflict = false, .mine = {}};
    return {.entry = theirs, .conflict = true, .mine = mine};
}

// An entry of the merge before it is placed: an entry of base, or one a side added.
struct Token {
    enum class Source { Base, Mine, Theirs } source;
    int index;
};

class Merge {
public:
    Merge(Entries base, Entries mine, Entries theirs)
        : base_(base),
          mine_(mine),
          theirs_(theirs),
          minePairs_(pairsOf(base, mine)),
          theirPairs_(pairsOf(base, theirs)) {
        fates_.reserve(base.size());
        for (std::size_t i = 0; i < base.size(); ++i)
            fates_.push_back(
                fateOf(base[i], partnerOf(mine, minePairs_, i), partnerOf(theirs, theirPairs_, i)));
    }

    ListMerge run() const {
        const std::vector<Token> mine = sequenceOf(mine_, minePairs_, Token::Source::Mine);
        const std::vector<Token> theirs = sequenceOf(theirs_, theirPairs_, Token::Source::Theirs);
        // Whoever changed the order of base's entries has it; the user, where both did.
        const bool mineKeptOrder = keepsBaseOrder(mine);
        return emit(mineKeptOrder ? woven(theirs, mine) : woven(mine, theirs));
    }

private:
    // A side's entries in its order, those of base that the merge holds or that a
    // conflict may give back; the latter stand where the user's version would go.
    std::vector<Token> sequenceOf(Entries side, const Pairs& pairs, Token::Source added) const {
        std::vector<Token> tokens;
        tokens.reserve(side.size());
        for (std::size_t j = 0; j < side.size(); ++j) {
            const int from = pairs.fromSide[j];
            if (from < 0) {
                tokens.push_back({added, static_cast<int>(j)});
                continue;
            }
            const Fate& fate = fates_[static_cast<std::size_t>(from)];
            const bool placed = fate.entry || (fate.conflict && added == Token::Source::Mine);
            if (placed) tokens.push_back({Token::Source::Base, from});
        }
        return tokens;
    }

    bool inBoth(const Token& token) const {
        if (token.source != Token::Source::Base) return false;
        const auto i = static_cast<std::size_t>(token.index);
        return minePairs_.ofBase[i] >= 0 && theirPairs_.ofBase[i] >= 0 &&
               fates_[i].entry.has_value();
    }

    // Whether the user's list holds the entries both lists hold in base's order.
    bool keepsBaseOrder(const std::vector<Token>& mine) const {
        int last = -1;
        for (const Token& token : mine) {
            if (!inBoth(token)) continue;
            if (token.index < last) return false;
            last = token.index;
        }
        return true;
    }

    // The backbone's order, with each entry only the other side holds after the entry
    // that comes before it there (at the start where none does).
    std::vector<Token> woven(const std::vector<Token>& backbone,
                             const std::vector<Token>& other) const {
        std::vector<int> place(base_.size(), -1);
        for (std::size_t p = 0; p < backbone.size(); ++p) {
            if (inBoth(backbone[p])) place[static_cast<std::size_t>(backbone[p].index)] = int(p);
        }
        // after[p + 1]: what goes after backbone entry p; after[0]: before them all.
        std::vector<std::vector<Token>> after(backbone.size() + 1);
        std::size_t slot = 0;
        for (const Token& token : other) {
            if (inBoth(token))
                slot = static_cast<std::size_t>(place[static_cast<std::size_t>(token.index)]) + 1;
            else
                after[slot].push_back(token);
        }
        std::vector<Token> order;
        order.reserve(backbone.size() + other.size());
        order.insert(order.end(), after[0].begin(), after[0].end());
        for (std::size_t p = 0; p < backbone.size(); ++p) {
            order.push_back(backbone[p]);
            order.insert(order.end(), after[p + 1].begin(), after[p + 1].end());
        }
        return order;
    }

    ListMerge emit(const std::vector<Token>& order) const {
        ListMerge merge;
        merge.entries.reserve(order.size());
        for (const Token& token : order) {
            const auto index = static_cast<std::size_t>(token.index);
            switch (token.source) {
                case Token::Source::Mine:
                    merge.entries.emplace_back(mine_[index]);
                    continue;
                case Token::Source::Theirs:
                    merge.entries.emplace_back(theirs_[index]);
                    continue;
                case Token::Source::Base:
                    break;
            }
            const Fate& fate = fates_[index];
            if (fate.conflict) {
                ListMerge::Conflict conflict;
                if (fate.entry) conflict.file = std::string(*fate.entry);
                if (fate.mine) conflict.mine = std::string(*fate.mine);
                conflict.at = merge.entries.size();
                merge.conflicts.push_back(std::move(conflict));
            }
            if (fate.entry) merge.entries.emplace_back(*fate.entry);
        }
        return merge;
    }

    Entries base_;
    Entries mine_;
    Entries theirs_;
    Pairs minePairs_;
    Pairs theirPairs_;
    std::vector<Fate> fates_;
};
}  // namespace

ListMerge mergeLists(Entries base, Entries mine, Entries theirs) {
    return Merge(base, mine, theirs).run();
}
