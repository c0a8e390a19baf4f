/*
 * Presents merge conflicts as a flat two-column table, one row a conflict. The whole list is
 * replaced at once by setConflicts(), and both cell texts and the accessible text are made on
 * demand by sideText().
 */
#include "ConflictsModel.h"

#include "ListChangesModel.h"

namespace {
// A side without a value means that side deleted the entry, which is not the same as an empty
// entry.
QString sideText(const std::optional<std::string>& side) {
    return side ? shownEntryText(*side) : ConflictsModel::tr("(removed)");
}
}  // namespace

ConflictsModel::ConflictsModel(std::vector<ListMerge::Conflict> conflicts, QObject* parent)
    : QAbstractTableModel(parent), conflicts_(std::move(conflicts)) {}

void ConflictsModel::setConflicts(std::vector<ListMerge::Conflict> conflicts) {
    beginResetModel();
    conflicts_ = std::move(conflicts);
    endResetModel();
}

int ConflictsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(conflicts_.size());
}

int ConflictsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ConflictsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const ListMerge::Conflict& conflict = conflicts_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return sideText(index.column() == kFile ? conflict.file : conflict.mine);
        case Qt::AccessibleTextRole:
            // Both texts go in through one arg() call: with two calls in a row, a "%2" inside the
            // file's entry would be taken for the second place.
            return tr("In the file: %1; yours: %2")
                .arg(sideText(conflict.file), sideText(conflict.mine));
        default:
            return {};
    }
}

QVariant ConflictsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return QString::number(section + 1);
    return section == kFile ? tr("In the file (kept)") : tr("Yours");
}
