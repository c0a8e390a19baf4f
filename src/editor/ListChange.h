#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "EntryTable.h"

// One entry of the list with what the change marks need: the position it had in the
// list as loaded, or -1 for an entry added since.
struct ListRow {
    std::string entry;
    int origin = -1;

    bool operator==(const ListRow&) const = default;
};

// The texts a row's cells hold while they differ from the split of its entry (as typed).
using CellTexts = std::optional<std::pair<QString, QString>>;

// A change of the tag list as steps that can be applied forwards and backwards, so that
// every user action is one undoable unit that restores the exact bytes.
struct ListChange {
    struct Step {
        enum class Kind {
            Row,         // row goes from before to after; none on one side inserts or removes it
            Move,        // the entry at row moves to position to
            ReplaceAll,  // the whole list
        };
        Kind kind = Kind::Row;
        int row = 0;
        int to = 0;
        std::optional<ListRow> before;
        std::optional<ListRow> after;
        CellTexts cellsBefore;
        CellTexts cellsAfter;
        // Typed into a cell of the row: an entry appended or taken back at the end is
        // announced as the empty row after it coming or going, so that the cell's
        // editor stays where it is.
        bool inPlace = false;
        std::shared_ptr<const ListSnapshot> allBefore;
        std::shared_ptr<const ListSnapshot> allAfter;
    };
    std::vector<Step> steps;

    static Step insert(int row, ListRow after) {
        return {Step::Kind::Row, row, 0, std::nullopt, std::move(after), {}, {}, false, {}, {}};
    }
    static Step remove(int row, ListRow before) {
        return {Step::Kind::Row, row, 0, std::move(before), std::nullopt, {}, {}, false, {}, {}};
    }
    static Step move(int from, int to) {
        return {Step::Kind::Move, from, to, std::nullopt, std::nullopt, {}, {}, false, {}, {}};
    }
    static Step replaceAll(std::shared_ptr<const ListSnapshot> before,
                           std::shared_ptr<const ListSnapshot> after) {
        return {Step::Kind::ReplaceAll, 0, 0, {}, {}, {}, {}, false, std::move(before),
                std::move(after)};
    }
};
