#pragma once

#include <QTableView>
#include <vector>

class CellDelegate;

// The Field/Value grid. Typing on a cell replaces its text, F2 opens it with the caret
// at the end, Enter or a click on the current cell opens it with the text selected;
// Enter closes the editor, Up/Down/Page Up/Page Down and the wheel close it and move,
// Tab leaves the grid. The current cell keeps its place when the table is rebuilt.
class TagGrid : public QTableView {
    Q_OBJECT

public:
    static constexpr int kFieldWidth = 200;
    static constexpr int kRowHeight = 24;

    explicit TagGrid(QWidget* parent = nullptr);
    ~TagGrid() override;

    void setModel(QAbstractItemModel* model) override;
    // Key sequences that act as menu shortcuts even while a cell is edited.
    void setMenuShortcuts(const QList<QKeySequence>& shortcuts);
    // The model row of the current cell, or -1.
    int currentRow() const { return currentIndex().row(); }
    // The rows with a selected cell (a whole row when its header is clicked), or the
    // current row when nothing is selected.
    std::vector<int> selectedRows() const;
    // Selects rows whole, the first of them current.
    void selectRows(const std::vector<int>& rows);
    // Makes row current, in the current column, and scrolls to it.
    void showRow(int row);
    // The Field column's width when the window is first shown; Value takes the rest.
    void applyStartWidths();

signals:
    // A short hint for the status line.
    void hint(const QString& text);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void rememberCurrentCell();
    void restoreCurrentCell();
    void fitRowHeaders();

    CellDelegate* delegate_;
    int wheelAngle_ = 0;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    bool hadFocus_ = false;
    // Tab took the focus out of an editor: Tab is not the grid's, and a user who typed a
    // field name and pressed Tab to reach its value meets Right's hint when back.
    bool leftByTab_ = false;
};
