#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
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
    // Row goes from before to after; none on one side inserts or removes it.
    struct RowStep {
        int row = 0;
        std::optional<ListRow> before;
        std::optional<ListRow> after;
        CellTexts cellsBefore;
        CellTexts cellsAfter;
        // Typed into a cell of the row: an entry appended or taken back at the end is
        // announced as the empty row after it coming or going, so that the cell's
        // editor stays where it is.
        bool inPlace = false;
    };
    // The entry at from moves to position to.
    struct MoveStep {
        int from = 0;
        int to = 0;
    };
    // The whole list.
    struct ReplaceAllStep {
        std::shared_ptr<const ListSnapshot> before;
        std::shared_ptr<const ListSnapshot> after;
    };
    using Step = std::variant<RowStep, MoveStep, ReplaceAllStep>;
    // Done (or redone), or undone.
    enum class Direction { Forward, Backward };

    std::vector<Step> steps;

    static RowStep insert(int row, ListRow after) {
        RowStep step;
        step.row = row;
        step.after = std::move(after);
        return step;
    }
    static RowStep remove(int row, ListRow before) {
        RowStep step;
        step.row = row;
        step.before = std::move(before);
        return step;
    }
};
