#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QUndoStack>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Baseline.h"
#include "FieldNames.h"
#include "ListChange.h"
#include "PictureCell.h"
#include "TagList.h"

// The Field/Value table over a tag list, and the one path by which the list changes.
//
// Model row r shows entry r; the row after the last entry is the empty row that takes
// new entries, so there are entries + 1 rows. The "Field" / "Value" header row is the
// horizontal header; the vertical header marks rows added or changed since the load.
// Nothing is cached per entry: every cell is split and decoded when it is asked for, so
// a rebuild or a keystroke costs the rows shown plus the one entry edited.
//
// Every change goes through the undo stack as one command per user action, and restores
// the exact bytes when undone. An entry changes only when the text of one of its cells
// changes: a cell written back with the text it showed, or typed in and brought back to
// it, keeps the entry's bytes.
class TagTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A cell shows at most this many bytes of its text; the rest is elided.
    static constexpr int kShownBytes = 512;
    enum class Direction { Forward, Backward };
    enum class RowMark { None, Added, Changed };
    // A cell's text is trimmed; these give the marks for the blank bytes it hides at its
    // start and at its end (see BlankEnds), as a QString, empty while the cell shows typed
    // text, which is untrimmed.
    enum Role { LeadingMarksRole = Qt::UserRole, TrailingMarksRole };

    explicit TagTableModel(TagList& tags, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the cell's text, bounded and with line breaks marked; EditRole: the
    // cell's whole text, line breaks kept.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The edit rule, one keystroke: when value differs from what the row's cells held
    // before the row was first edited, rebuilds the row's entry from both of its cells,
    // untrimmed (on the empty last row, first appending an entry and a new empty row);
    // when it brings them back, restores the entry's bytes (and takes back an appended
    // entry). The keystrokes of one editing session are one undoable step.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // A cell editor opens: what it types until the next one opens is one step.
    void startCellSession();
    // The tag list was replaced from outside (a load): it is the loaded and the saved
    // list, with no history.
    void loadReplaced();
    // Shows the list afresh, forgetting the cells' typed texts.
    void refresh();

    // The user's row commands, each one undoable step. Rows are model rows; the empty
    // last row is never an entry and never moves.
    void clearEntries();
    void insertEmptyEntry(int row);
    void deleteEntries(const std::vector<int>& rows, const QString& name);
    // Returns the rows the moved entries are at afterwards.
    std::vector<int> moveEntries(const std::vector<int>& rows, int delta);
    // Inserts each line of text (CR LF, LF or CR end a line; empty lines give nothing)
    // as an entry before row; returns how many.
    int pasteLines(int row, const QString& text);
    // Inserts entries, byte for byte, before row; returns how many.
    int pasteEntries(int row, TagList entries);
    // Sets the value of an entry row to value, the field as its cell holds it.
    void setEntryValue(int row, const QString& value);
    // Appends an entry of exactly these bytes.
    void appendEntry(const std::string& entry, const QString& name);
    void revertToLoaded();

    // What a field name being typed may complete to.
    QStringList fieldCompletions() const;

    // The entries of rows, one "NAME=value" line each as the table shows them, LF between.
    QString copyText(const std::vector<int>& rows) const;
    // The entries of rows, byte for byte, in list order.
    TagList entriesOf(const std::vector<int>& rows) const;

    // Whether the list differs from the one last saved (loaded or written).
    bool isModified() const;
    // The list as it stands was written as a patch.
    void setUnmodified();
    RowMark rowMark(int row) const;
    // The problems of the rows the user added or changed; rows as read are left out,
    // as a patch gives them back exactly as they were.
    QList<RowProblem> editedRowProblems() const;
    // Entries of the loaded list that are no longer in it.
    int deletedCount() const;

    QUndoStack& undoStack() { return undoStack_; }

    // Applies a change (the undo commands' way in).
    void apply(const ListChange& change, Direction direction);

    // The mark a line break shows as.
    static QString lineBreakMark();

signals:
    void modifiedChanged(bool modified);
    // The change marks or the deleted count may have changed.
    void marksChanged();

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

    // The tag list as it stands is the one loaded: every row its own origin, no marks.
    void takeListAsLoaded();
    int entryCount() const;
    bool isEntryRow(int row) const { return row >= 0 && row < entryCount(); }
    std::pair<QString, QString> splitCells(int row) const;
    // Both cells of row as the table holds them.
    std::pair<QString, QString> cellTexts(int row) const;
    // The texts typed in row's cells, or null when they show its entry.
    const std::pair<QString, QString>* typedCells(int row) const;
    // The row's edit record, made from what it holds now when it has none.
    RowEdit& editOf(int row);
    static std::string entryOf(const RowEdit& edit, const std::pair<QString, QString>& cells);
    // The change that sets the text of a cell of row, by the edit rule.
    ListChange::Step cellStep(int row, int column, const QString& text);
    ListRow listRow(int row) const;
    void push(const QString& text, ListChange change, int session = 0);
    void applyRow(const ListChange::Step& step, bool forward);
    // Inserts or removes the rows of run in one pass over the list.
    void applyRowRun(std::span<const ListChange::Step* const> run, bool forward);
    // Forgets every row's edit record and decoded picture.
    void forgetEdits();
    // The picture a METADATA_BLOCK_PICTURE row holds, decoded once while the list stays.
    const PictureCell* pictureCell(int row) const;
    // Why the row is marked: not a valid Vorbis comment, or a damaged picture.
    QString rowProblem(int row) const;
    QVariant cellToolTip(int row, int column) const;
    void applyMove(int from, int to);
    void applyAll(const std::vector<ListRow>& rows);
    void setRow(std::size_t i, const ListRow& row);
    void countRow(std::size_t i, int sign);
    void recountAll();

    TagList& tags_;
    std::vector<int> origins_;
    int present_ = 0;  // rows that came from the loaded list
    Baseline loaded_;
    Baseline saved_;
    QUndoStack undoStack_;
    // One for each row, the empty last row included; null for a row never edited.
    std::vector<std::unique_ptr<RowEdit>> edits_;
    int session_ = 1;
    mutable QHash<int, std::optional<PictureCell>> pictures_;
};
