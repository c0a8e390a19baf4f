/*
 * Searches a table's cells on demand: find walks the rows from a start, wrapping around the end,
 * and asks holds about each cell until one matches.
 */
#include "TagSearch.h"

#include <QAbstractItemModel>

#include "TagTableModel.h"

TagSearch::TagSearch(const QString& text) : matcher_(text, Qt::CaseInsensitive) {}

bool TagSearch::holds(const QModelIndex& cell) const {
    if (isEmpty()) return false;
    QVariant text = cell.data(TagTableModel::SearchTextRole);
    if (!text.isValid()) text = cell.data(Qt::EditRole);
    return matcher_.indexIn(text.toString()) >= 0;
}

QModelIndex TagSearch::find(const QAbstractItemModel& model, int from, Direction direction) const {
    const int rows = model.rowCount();
    if (isEmpty() || rows == 0) return {};
    // Going back is adding rows - 1 modulo rows, which never turns negative: with 5 rows, row 0
    // steps to 4.
    const int step = direction == Direction::Forward ? 1 : rows - 1;
    // Takes a start outside the table too: -1 of 5 rows becomes 4.
    int row = ((from % rows) + rows) % rows;
    for (int passed = 0; passed < rows; ++passed, row = (row + step) % rows) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex cell = model.index(row, column);
            if (holds(cell)) return cell;
        }
    }
    return {};
}
