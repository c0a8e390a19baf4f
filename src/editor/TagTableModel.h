#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <optional>
#include <string>
#include <utility>

#include "TagList.h"

// The Field/Value table over a tag list.
//
// Model row r shows entry r; the row after the last entry is the empty row that takes
// new entries, so there are entries + 1 rows. The "Field" / "Value" header row is the
// horizontal header, not a model row. Nothing is cached per entry: every cell is split
// and decoded when it is asked for, so a rebuild or a keystroke costs the rows shown plus
// the one entry edited.
//
// An entry changes only when the text of one of its cells changes: a cell written back
// with the text it showed, or typed in and brought back to it, keeps the entry's bytes.
class TagTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // A cell shows at most this many bytes of its text; the rest is elided.
    static constexpr int kShownBytes = 512;

    explicit TagTableModel(TagList& tags, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the cell's text, bounded and with line breaks marked; EditRole: the
    // cell's whole text, line breaks kept.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The edit rule: when value differs from what the row's cells held before the row
    // was first edited, rebuilds the row's entry from both of its cells, untrimmed (on
    // the empty last row, first appending an entry and a new empty row); when it brings
    // them back, restores the entry's bytes (and takes back an appended entry).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rebuilds the table from the tag list after it was replaced from outside (a load).
    void refresh();
    // Empties the tag list.
    void clearEntries();
    // Inserts an empty entry before entry row; nothing on the last row.
    void insertEmptyEntry(int row);
    // Deletes entry row; nothing on the last row.
    void deleteEntry(int row);

    // Whether the list differs from the one last marked unmodified.
    bool isModified() const;
    // The list as it stands is the saved one: after a load or a written patch.
    void setUnmodified();

    // The mark a line break shows as.
    static QString lineBreakMark();

signals:
    void modifiedChanged(bool modified);

private:
    // What a row held before its first edit since the last rebuild: the entry's bytes,
    // or none for the empty last row.
    struct Original {
        std::optional<std::string> entry;
        std::pair<QString, QString> cells;
    };

    int entryCount() const;
    bool isEntryRow(int row) const { return row >= 0 && row < entryCount(); }
    // Both cells of row as the table holds them.
    std::pair<QString, QString> cellTexts(int row) const;
    // Applies change to the tag list and shows the list afresh.
    template <class Change>
    void rebuild(Change change);
    void appendEntry(int row);
    void takeBackAppendedEntry(int row);
    // Keeps the count of entries that differ from the saved list up to date as entry i
    // changes (or appears, or goes).
    void recount(std::size_t i, int sign);
    void recountAll();
    void announceModified(bool before);

    TagList& tags_;
    // Rows an editor has written to since the last rebuild hold the editor's text, as
    // typed, rather than the trimmed split of their entry.
    QHash<int, std::pair<QString, QString>> editedCells_;
    QHash<int, Original> originals_;
    TagList saved_;
    std::size_t differing_ = 0;  // positions where tags_ and saved_ both have differing entries
};
