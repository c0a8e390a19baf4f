#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QToolBar>

#include "TagSearch.h"

class QAbstractItemView;
class QAction;
class QLabel;
class QLineEdit;

// The find bar under the table. Typing makes the first row from the current one whose
// Field or Value holds the text the current row, and every cell that holds it is
// highlighted; when what is typed matches nothing, the current cell goes back to where
// the search started (where the bar opened, or Find Next or Previous last went); Enter and F3 go to
// the next such row, Shift+Enter and Shift+F3 to the previous one, around the table's ends; Escape
// closes the bar and gives the table the focus back. Every row stays shown, and nothing is edited.
// F3 and Shift+F3 go on with the text last typed while the bar is closed.
class FindBar : public QToolBar {
    Q_OBJECT

public:
    FindBar(QAbstractItemView& view, QWidget* parent = nullptr);

    // Find..., Find Next and Find Previous, for the Edit menu.
    QList<QAction*> menuActions() const { return {find_, findNext_, findPrevious_}; }

public slots:
    // Shows the bar with its text selected, so that typing replaces it.
    void open();
    void findNext();
    void findPrevious();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setText(const QString& text);
    // Makes the first row from row on, in direction, that holds the text the current one;
    // false, and the current cell left as it is, when none holds it.
    bool findFrom(int row, TagSearch::Direction direction);
    void goTo(const QModelIndex& cell);
    // The cells that hold search's text are highlighted (none for an empty search).
    void highlight(const TagSearch& search);
    void closeBar();

    QAbstractItemView& view_;
    QLineEdit* text_;
    QLabel* noMatch_;
    QAction* find_;
    QAction* findNext_;
    QAction* findPrevious_;
    TagSearch search_;
    // Where the current cell goes back to when what is typed matches nothing.
    QPersistentModelIndex searchStart_;
};
