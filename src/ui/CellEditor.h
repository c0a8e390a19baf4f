#pragma once

#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QStringList>

// The line editor of one grid cell. Left, Right, Home and End stay inside it, and the
// window's menu shortcuts reach their menu items instead of being taken as editing keys
// (Ctrl+Del deletes the row, not a word).
class CellEditor : public QLineEdit {
    Q_OBJECT

public:
    CellEditor(QWidget* parent, QList<QKeySequence> menuShortcuts);

    // Whether the cell's text has been put in the editor once; after that, only a text
    // written from elsewhere replaces what is being typed.
    bool isFilled() const { return filled_; }
    void setFilled() {
        filled_ = true;
        typedLength_ = text().size();
    }
    // Completes a field name inline as the user types: the rest of the first of
    // completions that begins with the typed text follows it, selected, so that Enter or
    // leaving the cell keeps it and Delete or typing on drops it.
    void setCompletions(const QStringList& completions);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void suggestCompletion(const QString& text);

    QList<QKeySequence> menuShortcuts_;
    QStringList completions_;
    // The length of the text as last edited by the user, suggestion included.
    qsizetype typedLength_ = 0;
    bool filled_ = false;
};
