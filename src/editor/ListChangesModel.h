#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string_view>
#include <vector>

#include "ListComparison.h"
#include "TagList.h"

// An entry as the changes views show it, as the table shows its cells: the name and the
// value decoded, the blanks at the ends of each marked (see BlankEnds), line breaks
// marked; cut short after ListChangesModel::kShownCharacters characters of each.
QString shownEntryText(std::string_view entry);
// The same, whole.
QString wholeEntryText(std::string_view entry);

// A list beside the list it was made from, for the user to review: one row for each
// entry of the list and for each entry removed from the other, the change marked; or
// only the rows of entries that changed. Columns: the change, the entry before, the entry
// now; the vertical header numbers the entries of the list.
//
// The rows that changed are listed once per comparison, so that going to the next
// change, or showing changes only, costs a search among them, not a pass over the list.
class ListChangesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kChange = 0, kBefore = 1, kAfter = 2 };
    enum class Direction { Forward, Backward };
    // A cell shows at most this many characters of each half of its entry; the rest is
    // elided.
    static constexpr int kShownCharacters = 300;

    // Two entries whole, with where they differ: the span from start to beforeEnd in
    // before and to afterEnd in after; an empty span (start == end) where the texts do
    // not differ, or an entry is not there.
    struct Difference {
        QString before;
        QString after;
        int start = 0;
        int beforeEnd = 0;
        int afterEnd = 0;
    };

    ListChangesModel(TagList before, TagList after, QString beforeTitle, QString afterTitle,
                     QObject* parent = nullptr);
    // The same, with the lists' comparison already made.
    ListChangesModel(TagList before, TagList after, ListComparison comparison, QString beforeTitle,
                     QString afterTitle, QObject* parent = nullptr);

    const ListComparison& comparison() const { return comparison_; }
    const TagList& before() const { return before_; }
    const TagList& after() const { return after_; }
    const QString& beforeTitle() const { return beforeTitle_; }
    const QString& afterTitle() const { return afterTitle_; }
    // Shows two other lists, compared anew.
    void setLists(TagList before, TagList after);
    // How many entries changed, and how.
    QString summary() const;

    // Shows only the rows of entries that changed, or every row.
    void setChangesOnly(bool only);
    bool changesOnly() const { return changesOnly_; }
    // The comparison's row that row shows, by its index in comparison().rows.
    std::size_t comparisonRow(int row) const;
    // The row that shows the comparison's row at index, or, where that row is not shown,
    // the first shown after it (the last row when none is).
    int rowOf(std::size_t index) const;
    // The next row after row that shows a change, in direction, around the end; from -1,
    // the first (or the last). -1 when no entry changed.
    int nextChange(int row, Direction direction) const;
    // The entries of row whole, and where they differ.
    Difference difference(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // A cell's accessible text is the row's: its change and both entries, each named by
    // its column's title.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString changeText(const ListComparison::Row& row) const;
    QString rowSentence(const ListComparison::Row& row) const;
    static QString entryText(const TagList& list, int at);
    void listChanges();

    TagList before_;
    TagList after_;
    QString beforeTitle_;
    QString afterTitle_;
    ListComparison comparison_;
    // The indices in comparison_.rows of the rows that changed, rising.
    std::vector<std::size_t> changed_;
    bool changesOnly_ = false;
};
