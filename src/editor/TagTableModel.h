#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <utility>

#include "TagList.h"

// The Field/Value table over a tag list.
//
// Model row r shows entry r; the row after the last entry is the empty row that takes
// new entries, so there are entries + 1 rows. The "Field" / "Value" header row is the
// horizontal header, not a model row. Nothing is cached per entry: every cell is split
// and decoded when it is asked for, so a rebuild or a keystroke costs the rows shown plus
// the one entry edited.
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
    // The edit rule: rebuilds the row's entry from both of its cells, untrimmed, the
    // edited one holding value; on the empty last row it first appends an entry and a
    // new empty row.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Rebuilds the table from the tag list after it was replaced from outside (a load).
    void refresh();
    // Empties the tag list.
    void clearEntries();
    // Inserts an empty entry before entry row; nothing on the last row.
    void insertEmptyEntry(int row);
    // Deletes entry row; nothing on the last row.
    void deleteEntry(int row);

    // Whether the list was edited since the last ClearModified.
    bool isModified() const { return modified_; }
    // After a load or a written patch.
    void setUnmodified() { modified_ = false; }

    // The mark a line break shows as.
    static QString lineBreakMark();

private:
    int entryCount() const;
    bool isEntryRow(int row) const { return row >= 0 && row < entryCount(); }
    // Both cells of row as the table holds them.
    std::pair<QString, QString> cellTexts(int row) const;
    // Applies change to the tag list and shows the list afresh.
    template <class Change>
    void rebuild(Change change);

    TagList& tags_;
    // Rows an editor has written to since the last rebuild hold the editor's text, as
    // typed, rather than the trimmed split of their entry.
    QHash<int, std::pair<QString, QString>> editedCells_;
    bool modified_ = false;
};
