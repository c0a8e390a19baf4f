#pragma once

#include <QModelIndex>
#include <QString>
#include <QStringMatcher>

class QAbstractItemModel;

// A text looked for in a table's cells as the user reads them in full (the model's
// TagTableModel::SearchTextRole, or Qt::EditRole where it gives none: a picture cell is
// read as its summary, not its base64), without regard to case. Nothing is indexed: a search reads
// rows from where it starts until one holds the text, so that it costs a keystroke only the rows it
// passes.
class TagSearch {
public:
    enum class Direction { Forward, Backward };

    explicit TagSearch(const QString& text = {});

    QString text() const { return matcher_.pattern(); }
    bool isEmpty() const { return text().isEmpty(); }
    // Whether cell's text holds the text; an empty text is held by no cell.
    bool holds(const QModelIndex& cell) const;
    // The first cell that holds the text in the first row that holds it, from row from
    // on in direction and around the table's end; invalid when no row holds it.
    QModelIndex find(const QAbstractItemModel& model, int from, Direction direction) const;

private:
    QStringMatcher matcher_;
};
