#include "CellDelegate.h"

#include <QColor>
#include <QKeyEvent>

#include "TagTableModel.h"

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    auto* editor = new CellEditor(parent, menuShortcuts_);
    // Named by its column: the cell it opens on says the rest.
    const QVariant column = index.model()->headerData(index.column(), Qt::Horizontal);
    editor->setAccessibleName(column.toString());
    const auto* tags = qobject_cast<const TagTableModel*>(index.model());
    if (tags && index.column() == 0) editor->setCompletions(tags->fieldCompletions());
    lastOpened_ = editor;
    connect(editor, &QLineEdit::textEdited, this, &CellDelegate::commitEditedText);
    return editor;
}

void CellDelegate::setEditorData(QWidget* widget, const QModelIndex& index) const {
    auto* editor = static_cast<CellEditor*>(widget);
    const QString text = index.data(Qt::EditRole).toString();
    // The model echoes every keystroke back; only a text written from elsewhere may
    // replace what is being typed.
    if (editor->isFilled() && editor->text() == text) return;
    editor->setText(text);
    editor->selectAll();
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
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Not the grid's: focus moves on, and losing it closes the editor.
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
