#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "JournalFolder.h"

// File > Unsaved Edits: every journal of unsaved changes in the folder, and every one set
// aside (left 30 days, or unreadable), with its file, sound id, time, how many entries it
// changed, and whether its file is still there, so that none is stranded when its file
// was renamed, moved or deleted.
class UnsavedEditsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { kFile = 0, kSoundId, kTime, kChanged, kState, kColumns };
    struct Item {
        std::string name;  // in the folder
        JournalFolder::Kind kind = JournalFolder::Kind::Journal;
        std::string soundPath;
        std::string soundId;
        std::int64_t updatedMs = 0;
        int changed = -1;  // unknown for a journal of an earlier format
        bool fileThere = false;
        bool inUse = false;  // a running window keeps it
        QString problem;     // why it cannot be read
    };

    explicit UnsavedEditsModel(JournalFolder folder, QObject* parent = nullptr);

    // Reads the folder again; false, with why, when it cannot be read.
    bool refresh(QString& error);
    const Item& item(int row) const { return items_[static_cast<std::size_t>(row)]; }
    // Whether a row's edits can be restored: read whole, and no running window keeps them.
    bool canRestore(int row) const;
    // The journal of a row as it can be restored: an expired one is set back in place
    // first. Empty, with why, when it cannot be.
    std::string reinstate(int row, QString& error);
    // Removes a row's journal and what was left of it; false, with why, when it cannot.
    bool remove(int row, QString& error);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString stateText(const Item& item) const;

    JournalFolder folder_;
    std::vector<Item> items_;
};
