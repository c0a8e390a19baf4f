#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string_view>

#include "ListComparison.h"
#include "TagList.h"

// An entry as the changes views show it: decoded, line breaks marked, one longer than
// ListChangesModel::kShownCharacters cut short.
QString shownEntryText(std::string_view entry);

// A list beside the list it was made from, for the user to review: one row for each
// entry of the list and for each entry removed from the other, the change marked.
// Columns: the change, the entry before, the entry now; the vertical header numbers the
// entries of the list.
class ListChangesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kChange = 0, kBefore = 1, kAfter = 2 };
    // A cell shows at most this many characters of its entry; the rest is elided.
    static constexpr int kShownCharacters = 300;

    ListChangesModel(TagList before, TagList after, QString beforeTitle, QString afterTitle,
                     QObject* parent = nullptr);
    // The same, with the lists' comparison already made.
    ListChangesModel(TagList before, TagList after, ListComparison comparison, QString beforeTitle,
                     QString afterTitle, QObject* parent = nullptr);

    const ListComparison& comparison() const { return comparison_; }
    // Shows two other lists, compared anew.
    void setLists(TagList before, TagList after);
    // How many entries changed, and how.
    QString summary() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString changeText(const ListComparison::Row& row) const;
    static QString entryText(const TagList& list, int at);

    TagList before_;
    TagList after_;
    QString beforeTitle_;
    QString afterTitle_;
    ListComparison comparison_;
};
