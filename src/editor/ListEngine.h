#pragma once

#include <QString>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Baseline.h"
#include "CommentEntries.h"
#include "EntryTable.h"
#include "ListChange.h"
#include "TagList.h"

// The tag list as the document holds it, and the one way it changes: the entry table, the
// lists it is compared with (as loaded, as last saved), and what each row held before the
// user first edited it. A change applied says what it did; rows that come, go or move are
// told as they do, before and after, as a table model must hear them.
class ListEngine {
public:
    // Moved: the entry as read, out of the order of the list as loaded (not among the
    // longest run of entries as read that kept their order), as Show Changes counts it.
    enum class RowMark { None, Added, Changed, Moved };

    enum Column { kField = 0, kValue = 1 };

    // Hears the rows change while a change is applied: each pair brackets one change of
    // the rows, numbered as the table shows them.
    class RowEvents {
    public:
        virtual void aboutToInsert(int first, int last) = 0;
        virtual void inserted() = 0;
        virtual void aboutToRemove(int first, int last) = 0;
        virtual void removed() = 0;
        // destination as QAbstractItemModel::beginMoveRows takes it.
        virtual void aboutToMove(int from, int destination) = 0;
        virtual void moved() = 0;
        virtual void aboutToReset() = 0;
        virtual void reset() = 0;
        // The cells of row show something else.
        virtual void changed(int row) = 0;

    protected:
        ~RowEvents() = default;
    };

    // What a change applied did besides the rows it told of.
    struct Applied {
        // The rows whose marks (or the deleted count) may have changed; none when
        // firstMark > lastMark.
        int firstMark = 0;
        int lastMark = -1;
        bool modifiedFlipped = false;
        // The first row the change left different, where the user is shown it; -1 when it
        // changed no row.
        int changedRow = -1;
    };

    ListEngine();

    // A new list as read: no edits, no marks, and the list saved is the one loaded.
    void load(CommentEntries entries);
    void load(const TagList& entries);
    Applied apply(const ListChange& change, ListChange::Direction direction, RowEvents& events);
    // The list as it stands is the one last saved.
    void markSaved() { saved_.resetToCurrent(table_); }
    // Forgets every row's edit record, so that every cell shows its entry.
    void forgetEdits() { edits_.clear(); }

    const EntryTable& table() const { return table_; }
    int entryCount() const { return static_cast<int>(table_.size()); }
    bool isEntryRow(int row) const { return row >= 0 && row < entryCount(); }
    ListRow listRow(int row) const;
    // Whether the list differs from the one last saved (loaded or written).
    bool isModified() const { return saved_.differs(table_); }
    // Whether the list differs from the one loaded, so that rows may be marked.
    bool differsFromLoaded() const { return loaded_.differs(table_); }
    RowMark rowMark(int row) const;
    // Entries of the loaded list that are no longer in it.
    int deletedCount() const;

    // Both cells of row: typed texts while a cell differs from its entry, otherwise the
    // entry split at "=" and decoded.
    std::pair<QString, QString> cellTexts(int row) const;
    // The texts typed in row's cells, or null when they show its entry.
    const std::pair<QString, QString>* typedCells(int row) const;
    bool hasTypedTexts() const;
    // The edit rule, one keystroke: the step that sets column of row to text. When text
    // differs from what the row's cells held before the row was first edited, the row's
    // entry is rebuilt from both of its cells, untrimmed (on the empty last row, an entry
    // is appended); when it brings them back, the entry's bytes come back (and an
    // appended entry goes again).
    ListChange::RowStep cellStep(int row, int column, const QString& text);
    // The entry setting the value of row to value would make, changing nothing.
    std::string entryWithValue(int row, const QString& value) const;

private:
    // What a row held before the user first edited it, and the texts typed in its cells
    // while they differ from the split of its entry. It goes with the row when rows are
    // inserted, deleted or moved, so that erasing back still gives the bytes back.
    struct RowEdit {
        // None for an entry typed on the empty last row.
        std::optional<ListRow> original;
        std::pair<QString, QString> originalCells;
        CellTexts cells;
    };

    // The row's edit record, or the one it would get now.
    RowEdit editOf(int row) const;
    // The row's edit record, kept from now on.
    RowEdit& editRecord(int row);
    static std::string entryOf(const RowEdit& edit, const std::pair<QString, QString>& cells);
    std::pair<QString, QString> splitCells(int row) const;
    void applyRow(const ListChange::RowStep& step, bool forward, RowEvents& events);
    // Inserts or removes the rows of run in one pass over the list.
    void applyRowRun(std::span<const ListChange::RowStep* const> run, bool forward,
                     RowEvents& events);
    void applyMove(int from, int to, RowEvents& events);
    void applyAll(const ListSnapshot& list, RowEvents& events);
    // The first row whose entry after differs from before; -1 where they are the same list.
    int firstDifference(const ListSnapshot& before, const ListSnapshot& after) const;
    void takeListAsLoaded();
    void setRow(std::size_t i, const ListRow& row);
    void countRow(std::size_t i, int sign);
    void recountAll();
    // Whether row is among the longest run of rows from the list as loaded that kept
    // their order; found again only after rows were inserted, removed or moved.
    bool inLoadedOrder(int row) const;
    // Whether row i holds the entry it was read as.
    bool isAsRead(std::size_t i) const;

    EntryTable table_;
    int present_ = 0;  // rows that came from the loaded list
    Baseline loaded_;
    Baseline saved_;
    // By row, the empty last row included, for the rows edited since the list was shown:
    // few, whatever the length of the list.
    std::map<int, RowEdit> edits_;
    // By row, whether it kept the loaded order; empty until asked after a change of rows.
    mutable std::vector<bool> inLoadedOrder_;
};
