#include "TagGrid.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyleOptionHeader>
#include <QWheelEvent>
#include <algorithm>

#include "CellDelegate.h"
#include "TagDocument.h"
#include "TagTableModel.h"

namespace {
constexpr int kWheelStep = 120;
}

TagGrid::TagGrid(QWidget* parent) : QTableView(parent), delegate_(new CellDelegate(this)) {
    setItemDelegate(delegate_);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A click selects a cell; the row headers, Shift, Ctrl and Ctrl+A select rows whole
    // for the row commands and the clipboard.
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(AnyKeyPressed | EditKeyPressed | SelectedClicked);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // The row headers select rows and carry the change marks.
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The Value column takes the width the window gives it.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    connect(delegate_, &CellDelegate::leftByTab, this, [this] { leftByTab_ = true; });
}

void TagGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (!leftByTab_) return;
    leftByTab_ = false;
    emit hint(tr("Right moves to the Value cell; Tab leaves the table."));
}

TagGrid::~TagGrid() {
    // An editor still open when the grid goes has nowhere left to commit to.
    delegate_->disconnect(this);
}

void TagGrid::setModel(QAbstractItemModel* model) {
    // Rows inserted or deleted leave the current cell on the same row number, so that
    // Insert Row shows the new entry and Delete Row the one after the deleted one. The
    // cell is noted before the view moves it, so these connections come first.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &TagGrid::rememberCurrentCell);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, &TagGrid::rememberCurrentCell);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TagGrid::rememberCurrentCell);
    QTableView::setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &TagGrid::restoreCurrentCell);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TagGrid::restoreCurrentCell);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TagGrid::restoreCurrentCell);
    restoreCurrentCell();
    connect(model, &QAbstractItemModel::modelReset, this, &TagGrid::fitRowHeaders);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TagGrid::fitRowHeaders);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TagGrid::fitRowHeaders);
    fitRowHeaders();
}

void TagGrid::setMenuShortcuts(const QList<QKeySequence>& shortcuts) {
    delegate_->setMenuShortcuts(shortcuts);
}

void TagGrid::applyStartWidths() { setColumnWidth(0, kFieldWidth); }

// Room for the widest label a row can have, its number and two marks, whichever rows
// carry them: the header itself measures only its first and last hundred labels, and
// again only when the row count changes, so marks set later or further in were cut off.
void TagGrid::fitRowHeaders() {
    QHeaderView* header = verticalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Vertical;
    option.textAlignment = header->defaultAlignment();
    // As the header measures its labels: bold, as a label of a selected row shows.
    QFont font = header->font();
    font.setBold(true);
    option.fontMetrics = QFontMetrics(font);
    int width = 0;
    for (const QString& marks : {QStringLiteral(" + !"), QStringLiteral(" * !")}) {
        option.text = QString::number(model()->rowCount()) + marks;
        const QSize size =
            header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
        width = std::max(width, size.width());
    }
    header->setMinimumWidth(width);
    updateGeometries();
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
    selectionModel()->setCurrentIndex(model()->index(row, savedColumn_),
                                      QItemSelectionModel::ClearAndSelect);
    // Focus comes back to the grid only when the change took it away (an editor closed
    // with its row). Taken from an editor still open, it would close the editor on a
    // desktop, and the keys typed next would open another on the cell's old text.
    if (hadFocus_ && !hasFocus() && !isAncestorOf(QApplication::focusWidget())) setFocus();
}

std::vector<int> TagGrid::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty() && currentIndex().isValid()) rows.push_back(currentIndex().row());
    return rows;
}

void TagGrid::selectRows(const std::vector<int>& rows) {
    if (rows.empty()) return;
    const int column = std::max(currentIndex().column(), 0);
    selectionModel()->setCurrentIndex(model()->index(rows.front(), column),
                                      QItemSelectionModel::NoUpdate);
    QItemSelection selection;
    for (const int row : rows)
        selection.select(model()->index(row, 0), model()->index(row, model()->columnCount() - 1));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

bool TagGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opening = state() != EditingState;
    // What is typed from here to the next opening is one step of the history.
    if (opening && trigger != NoEditTriggers) {
        if (auto* tags = qobject_cast<TagTableModel*>(model())) tags->startCellSession();
    }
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

void TagGrid::showRow(int row) {
    if (!model() || row < 0 || row >= model()->rowCount()) return;
    const QModelIndex cell = model()->index(row, std::max(currentIndex().column(), 0));
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    scrollTo(cell);
}
