#pragma once

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

#include "CellEditor.h"
#include "TagSearch.h"

// Opens CellEditors on the grid's cells and hands their text to the model on every
// change and on every close, so that the list always holds what the cell shows.
// Enter closes the editor; Escape does nothing, there being nothing to revert to.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // An editor opens with its text selected, so that typing replaces it; F2 then
    // moves the caret after the text of the editor opened last.
    void moveCaretToEnd();
    void setMenuShortcuts(QList<QKeySequence> shortcuts) { menuShortcuts_ = std::move(shortcuts); }
    // Cells that hold search's text are painted highlighted.
    void highlight(const TagSearch& search) { highlighted_ = search; }

    // A cell's text between the marks for the blank bytes it was trimmed of, dimmed.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

signals:
    // Tab or Shift+Tab took the focus out of an editor, and out of the grid.
    void leftByTab();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private slots:
    // Every change of an editor's text reaches the list at once.
    void commitEditedText();

private:
    mutable QPointer<CellEditor> lastOpened_;
    QList<QKeySequence> menuShortcuts_;
    TagSearch highlighted_;
};
