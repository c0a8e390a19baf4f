#pragma once

#include <QDialog>
#include <optional>

#include "UnsavedEditsModel.h"

class QLabel;
class QPushButton;
class QTableView;

// File > Unsaved Edits: the journals of unsaved changes and those set aside, to restore
// one into the window (its sound id with it, so that Write patch proposes the caller's
// name) or to delete one.
class UnsavedEditsDialog : public QDialog {
    Q_OBJECT

public:
    UnsavedEditsDialog(JournalFolder folder, QWidget* parent = nullptr);

    // The edits to restore, once the dialog was closed by Restore: the item, its journal
    // set back in place where it had been set aside.
    const std::optional<UnsavedEditsModel::Item>& chosen() const { return chosen_; }

private:
    void refresh();
    void updateButtons();
    void restoreCurrent();
    void deleteCurrent();
    int currentRow() const;

    UnsavedEditsModel model_;
    QLabel* summary_;
    QTableView* table_;
    QPushButton* restore_;
    QPushButton* delete_;
    std::optional<UnsavedEditsModel::Item> chosen_;
};
