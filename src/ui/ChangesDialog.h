#pragma once

#include <QDialog>
#include <cstddef>
#include <vector>

class ConflictsModel;
class ListChangesModel;
class QLabel;
class QPushButton;
class QTableView;

// Show Changes: a list beside the list it was made from, the changes marked, with how
// many entries changed and how above it; after a Restore that left conflicts, each one
// below it, the file's version beside the user's. Read only, but for taking the user's
// versions.
class ChangesDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog shows model, which it does not own.
    ChangesDialog(ListChangesModel& model, const QString& title, QWidget* parent = nullptr);

    // Shows conflicts below the changes; with canTake, offers to take the user's version
    // of those selected, or of all.
    void showConflicts(ConflictsModel& conflicts, bool canTake);

signals:
    // The user's versions of these rows of the conflicts shown are to be taken.
    void takeMineRequested(const std::vector<std::size_t>& rows);

private:
    void showSummary();
    void takeSelected();
    void takeAll();

    ListChangesModel& model_;
    QLabel* summary_;
    QLabel* conflictsTitle_ = nullptr;
    QTableView* conflicts_ = nullptr;
    QPushButton* takeMine_ = nullptr;
    QPushButton* takeAllMine_ = nullptr;
};
