#include "TagGrid.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

#include "CellDelegate.h"
#include "TagTableModel.h"

namespace {
constexpr int kWheelStep = 120;
}

TagGrid::TagGrid(QWidget* parent) : QTableView(parent), delegate_(new CellDelegate(this)) {
    setItemDelegate(delegate_);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(AnyKeyPressed | EditKeyPressed | SelectedClicked);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
}

TagGrid::~TagGrid() {
    // An editor still open when the grid goes has nowhere left to commit to.
    delegate_->disconnect(this);
}

void TagGrid::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TagGrid::rememberCurrentCell);
    connect(model, &QAbstractItemModel::modelReset, this, &TagGrid::restoreCurrentCell);
    restoreCurrentCell();
}

void TagGrid::setMenuShortcuts(const QList<QKeySequence>& shortcuts) {
    delegate_->setMenuShortcuts(shortcuts);
}

void TagGrid::applyStartWidths() {
    setColumnWidth(0, kFieldWidth);
    setColumnWidth(1, kValueWidth);
}

void TagGrid::rememberCurrentCell() {
    if (currentIndex().isValid()) {
        savedRow_ = currentIndex().row();
        savedColumn_ = currentIndex().column();
    }
    hadFocus_ = hasFocus() || isAncestorOf(QApplication::focusWidget());
}

void TagGrid::restoreCurrentCell() {
    if (!model() || model()->rowCount() == 0) return;
    // A rebuild that leaves fewer rows puts the current cell on the last row.
    const int row = std::min(savedRow_, model()->rowCount() - 1);
    setCurrentIndex(model()->index(row, savedColumn_));
    if (hadFocus_) setFocus();
}

bool TagGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opening = state() != EditingState;
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && opening && trigger == EditKeyPressed) delegate_->moveCaretToEnd();
    return opened;
}

void TagGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (state() != EditingState && currentIndex().isValid())
            edit(currentIndex(), AllEditTriggers, nullptr);
        event->accept();
        return;
    }
    // Backspace, like a typed character, opens the editor and replaces the text.
    if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier &&
        state() != EditingState && currentIndex().isValid()) {
        edit(currentIndex(), AnyKeyPressed, event);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TagGrid::wheelEvent(QWheelEvent* event) {
    if (event->angleDelta().y() == 0 || !currentIndex().isValid()) {
        QTableView::wheelEvent(event);
        return;
    }
    // Like the arrow keys: each notch closes an open editor and moves the current
    // cell a row.
    wheelAngle_ += event->angleDelta().y();
    const int rows = wheelAngle_ / kWheelStep;
    wheelAngle_ %= kWheelStep;
    if (rows != 0) {
        const int row = std::clamp(currentIndex().row() - rows, 0, model()->rowCount() - 1);
        setCurrentIndex(model()->index(row, currentIndex().column()));
    }
    event->accept();
}
