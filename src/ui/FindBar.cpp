/*
 * Searches the cells of a view for the text typed in a tool bar and moves the current cell to what
 * it finds. Typing goes through setText(), the next and previous steps through findNext() and
 * findPrevious(), and all three through findFrom(), which also sets or clears the "No match" text.
 * searchStart_ ties them together: open() and each successful step set it, and typing that matches
 * nothing goes back to it.
 */
#include "FindBar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "CellDelegate.h"

FindBar::FindBar(QAbstractItemView& view, QWidget* parent)
    : QToolBar(tr("Find"), parent),
      view_(view),
      text_(new QLineEdit(this)),
      noMatch_(new QLabel(this)),
      find_(new QAction(tr("Fi&nd..."), this)),
      findNext_(new QAction(tr("Find Ne&xt"), this)),
      findPrevious_(new QAction(tr("Find Previ&ous"), this)) {
    setObjectName(QStringLiteral("findBar"));
    setMovable(false);
    setFloatable(false);
    // Shown and hidden by Find... and Escape only, which set and clear the highlighting.
    toggleViewAction()->setVisible(false);
    hide();
    find_->setObjectName(QStringLiteral("findAction"));
    find_->setShortcut(QKeySequence::Find);
    findNext_->setObjectName(QStringLiteral("findNextAction"));
    findNext_->setShortcut(QKeySequence::FindNext);
    findPrevious_->setObjectName(QStringLiteral("findPreviousAction"));
    findPrevious_->setShortcut(QKeySequence::FindPrevious);
    connect(find_, &QAction::triggered, this, &FindBar::open);
    connect(findNext_, &QAction::triggered, this, &FindBar::findNext);
    connect(findPrevious_, &QAction::triggered, this, &FindBar::findPrevious);

    auto* label = new QLabel(tr("Find:"), this);
    label->setBuddy(text_);
    text_->setObjectName(QStringLiteral("findText"));
    text_->setClearButtonEnabled(true);
    noMatch_->setObjectName(QStringLiteral("noMatch"));
    addWidget(label);
    addWidget(text_);
    addAction(findPrevious_);
    addAction(findNext_);
    addWidget(noMatch_);
    QAction* close = addAction(tr("Close"), this, &FindBar::closeBar);
    close->setObjectName(QStringLiteral("closeFindAction"));
    connect(text_, &QLineEdit::textChanged, this, &FindBar::setText);
}

void FindBar::open() {
    searchStart_ = view_.currentIndex();
    show();
    // closeBar() took the highlighting away but kept the search, so reopening has to put it back.
    highlight(search_);
    // Find... from the directory window brings the table's window forward.
    window()->activateWindow();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
}

void FindBar::setText(const QString& text) {
    search_ = TagSearch(text);
    if (isVisible()) highlight(search_);
    noMatch_->clear();
    // The current row stays while it still holds what is typed; typing on to a text that
    // no cell holds leaves the table where the search started, not at a partial match.
    if (search_.isEmpty()) return;
    // The search begins at the current row itself, so a longer text can still match there; without
    // a current cell the row is -1, raised to 0.
    if (!findFrom(std::max(view_.currentIndex().row(), 0), TagSearch::Direction::Forward))
        goTo(searchStart_);
}

// From row 4 the search begins at 5; from the last of 10 rows it begins at 10, past the end, which
// TagSearch::find() has to accept. Only a match moves searchStart_.
void FindBar::findNext() {
    if (search_.isEmpty())
        open();
    else if (findFrom(view_.currentIndex().row() + 1, TagSearch::Direction::Forward))
        searchStart_ = view_.currentIndex();
}

// From row 0 the search begins at -1, and without a current cell at -2, so find() has to accept
// rows before the first too.
void FindBar::findPrevious() {
    if (search_.isEmpty())
        open();
    else if (findFrom(view_.currentIndex().row() - 1, TagSearch::Direction::Backward))
        searchStart_ = view_.currentIndex();
}

bool FindBar::findFrom(int row, TagSearch::Direction direction) {
    if (!view_.model()) return false;
    const QModelIndex found = search_.find(*view_.model(), row, direction);
    noMatch_->setText(found.isValid() ? QString() : tr("No match"));
    if (found.isValid()) goTo(found);
    return found.isValid();
}

void FindBar::goTo(const QModelIndex& cell) {
    // searchStart_ is invalid when the bar opened without a current cell, or when that cell's row
    // was removed since; the current cell then stays where it is.
    if (!cell.isValid()) return;
    view_.selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    view_.scrollTo(cell);
}

void FindBar::highlight(const TagSearch& search) {
    if (auto* cells = qobject_cast<CellDelegate*>(view_.itemDelegate())) cells->highlight(search);
    view_.viewport()->update();
}

void FindBar::closeBar() {
    hide();
    // Only the cells get an empty search; search_ keeps its text for a later Find Next or open().
    highlight(TagSearch());
    view_.setFocus();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
    // Enter on the keypad carries KeypadModifier, which would otherwise make it differ from both
    // plain and Shift+Enter below.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
        case Qt::Key_Escape:
            closeBar();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (modifiers == Qt::ShiftModifier)
                findPrevious();
            else if (modifiers == Qt::NoModifier)
                findNext();
            else
                break;
            return;
        default:
            break;
    }
    QToolBar::keyPressEvent(event);
}
