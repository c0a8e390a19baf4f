#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "ListMerge.h"

// The entries both the user and another program changed, after a Restore: the file's
// version, which the list holds, beside the user's. Read only.
class ConflictsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kFile = 0, kMine = 1 };

    explicit ConflictsModel(std::vector<ListMerge::Conflict> conflicts, QObject* parent = nullptr);

    void setConflicts(std::vector<ListMerge::Conflict> conflicts);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<ListMerge::Conflict> conflicts_;
};
