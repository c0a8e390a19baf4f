#pragma once

#include <QDialog>
#include <cstddef>
#include <initializer_list>
#include <vector>

class ConflictsModel;
class QAbstractButton;
class ListChangesModel;
class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QUndoStack;

// The changes view: a list beside another, the changes marked, with how many entries
// changed and how above it. F8 and Shift+F8 go to the next and the previous change, a
// switch shows the changes alone, and the pane below shows the current row's two entries
// whole, the span where they differ marked. After a Restore that left conflicts, each is
// shown below, the file's version beside the user's, with the user's to take; beside
// another file's list, the other list's entries can be taken into the list.
class ChangesDialog : public QDialog {
    Q_OBJECT

public:
    // The dialog shows model, which it does not own.
    ChangesDialog(ListChangesModel& model, const QString& title, QWidget* parent = nullptr);

    // Shows conflicts below the changes; with canTake, offers to take the user's version
    // of those selected, or of all.
    void showConflicts(ConflictsModel& conflicts, bool canTake);
    // Offers to take the current row's entry from the list on the right into the list on
    // the left, or every difference, and to undo in history, the list's.
    void offerTakes(QUndoStack& history);

signals:
    // The user's versions of these rows of the conflicts shown are to be taken.
    void takeMineRequested(const std::vector<std::size_t>& rows);
    // The difference of this row of the comparison shown is to be taken.
    void takeRequested(std::size_t comparisonRow);
    // Every difference is to be taken: the list on the right is to be the list.
    void takeAllRequested();

private:
    // Lets buttons' mnemonics click them at once (see ClickAtOnce).
    void clickAtOnce(std::initializer_list<QAbstractButton*> buttons);
    void showSummary();
    void goToChange(bool forward);
    void showCurrent();
    void setChangesOnly(bool only);
    void rememberCurrent();
    void restoreCurrent();
    void takeCurrent();
    void takeSelected();
    void takeAll();

    ListChangesModel& model_;
    QLabel* summary_;
    QTableView* table_;
    QCheckBox* changesOnly_;
    QPlainTextEdit* beforeText_;
    QPlainTextEdit* afterText_;
    // The comparison's row that was current before the rows were shown anew.
    std::size_t remembered_ = 0;
    bool hadCurrent_ = false;
    QPushButton* take_ = nullptr;
    QPushButton* takeAllDifferences_ = nullptr;
    QLabel* conflictsTitle_ = nullptr;
    QTableView* conflicts_ = nullptr;
    QPushButton* takeMine_ = nullptr;
    QPushButton* takeAllMine_ = nullptr;
    QObject* clicks_ = nullptr;
};
