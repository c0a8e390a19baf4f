/*
 * Paints the grid's cells and carries text between the model and the CellEditor open on a cell. An
 * edit by the user runs from textEdited through commitEditedText and the commitData signal to
 * setModelData, so the model has the text while the editor is still open. The view's refresh then
 * comes back through setEditorData, which leaves a text already shown alone. Both ways of
 * painting, with marks and without, take their highlight from initStyleOption.
 */
#include "CellDelegate.h"

#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "TagDocument.h"
#include "TagTableModel.h"

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const QString leading = index.data(TagTableModel::LeadingMarksRole).toString();
    const QString trailing = index.data(TagTableModel::TrailingMarksRole).toString();
    if (leading.isEmpty() && trailing.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The text goes where the style puts it, after a thumbnail, with the margin the style
    // leaves on each side of a text.
    QRect area = cell.rect;
    if (cell.features & QStyleOptionViewItem::HasDecoration)
        area.setLeft(
            style->subElementRect(QStyle::SE_ItemViewItemDecoration, &cell, widget).right() + 1);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    area.adjust(margin, 0, -margin, 0);
    const QFontMetrics metrics(cell.font);
    // The leading marks get their room first, then the trailing ones, and the text what is left:
    // in an area 50 wide, marks of 30 and 40 get 30 and 20, and the text none.
    const int leadingWidth = std::min(metrics.horizontalAdvance(leading), area.width());
    const int trailingWidth =
        std::min(metrics.horizontalAdvance(trailing), area.width() - leadingWidth);
    const QRect textArea = area.adjusted(leadingWidth, 0, -trailingWidth, 0);

    // The cell but its text, then the text alone, drawn by the style between the marks.
    QStyleOptionViewItem text = cell;
    // Cleared only after the copy above was made, which still holds the string.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    // The style takes its margin off both sides again, so the area is widened by as much for the
    // text to land exactly in textArea.
    text.rect = textArea.adjusted(-margin, 0, margin, 0);
    text.features &= ~(QStyleOptionViewItem::HasDecoration |
                       QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::Alternate);
    text.icon = QIcon();
    text.backgroundBrush = Qt::NoBrush;
    // The first pass has painted the selection. Drawing it again in the narrower area would show,
    // so the state goes and its text colour moves to the role used for unselected text, where the
    // marks find it too.
    if (text.state & QStyle::State_Selected) {
        text.palette.setBrush(QPalette::Text, text.palette.brush(QPalette::HighlightedText));
        text.state &= ~QStyle::State_Selected;
    }
    text.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);

    QPalette::ColorGroup group = QPalette::Disabled;
    if (text.state & QStyle::State_Enabled)
        group = text.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
    QColor dimmed = text.palette.color(group, QPalette::Text);
    dimmed.setAlphaF(0.45F);
    // The trailing marks follow the text as shown, elided or not, instead of standing at the
    // cell's right edge: a text 40 wide starting at 10 puts them at 50.
    const int shownWidth = metrics.horizontalAdvance(
        metrics.elidedText(text.text, text.textElideMode, textArea.width()));
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(dimmed);
    painter->drawText(area, kFlags, leading);
    painter->drawText(QRect(textArea.left() + shownWidth, area.top(), trailingWidth, area.height()),
                      kFlags, trailing);
    painter->restore();
}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    auto* editor = new CellEditor(parent, menuShortcuts_);
    // Named by its column: the cell it opens on says the rest.
    const QVariant column = index.model()->headerData(index.column(), Qt::Horizontal);
    editor->setAccessibleName(column.toString());
    const auto* tags = qobject_cast<const TagTableModel*>(index.model());
    if (tags && index.column() == 0) editor->setCompletions(tags->document().fieldCompletions());
    // A QPointer, so it turns null when the editor is deleted, which moveCaretToEnd checks for.
    lastOpened_ = editor;
    // Connected after setCompletions, whose own slot on this signal therefore runs first: the text
    // committed includes the suggestion.
    connect(editor, &QLineEdit::textEdited, this, &CellDelegate::commitEditedText);
    return editor;
}

void CellDelegate::setEditorData(QWidget* widget, const QModelIndex& index) const {
    auto* editor = static_cast<CellEditor*>(widget);
    const QString text = index.data(Qt::EditRole).toString();
    // The model echoes every keystroke back; only a text written from elsewhere may
    // replace what is being typed.
    if (editor->isFilled() && editor->text() == text) return;
    // setText does not emit textEdited, so filling the editor commits nothing back.
    editor->setText(text);
    editor->selectAll();
    // After setText, because setFilled notes the length of the text now in the editor.
    editor->setFilled();
}

void CellDelegate::moveCaretToEnd() {
    if (lastOpened_) lastOpened_->end(false);
}

void CellDelegate::setModelData(QWidget* widget, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    model->setData(index, static_cast<CellEditor*>(widget)->text(), Qt::EditRole);
}

void CellDelegate::commitEditedText() {
    if (auto* editor = qobject_cast<CellEditor*>(sender())) emit commitData(editor);
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<CellEditor*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Escape:
                // Swallowed here, or the base class would close the editor.
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Committed before closing, while the editor still has its text.
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Not the grid's: focus moves on, and losing it closes the editor.
                emit leftByTab();
                // Returned without asking the base class, which would open an editor on the
                // neighbouring cell.
                return false;
            default:
                break;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!highlighted_.holds(index)) return;
    // A marker's yellow, with dark text that reads on it in any theme; a row's own
    // warning colour stays.
    option->backgroundBrush = QColor(255, 226, 110);
    if (!index.data(Qt::ForegroundRole).isValid())
        option->palette.setColor(QPalette::Text, Qt::black);
}
