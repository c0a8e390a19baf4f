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
    void setFilled() { filled_ = true; }
    // Offers names from completions as the user types (a field name); a name picked
    // from the list counts as typed.
    void setCompletions(const QStringList& completions);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QKeySequence> menuShortcuts_;
    bool filled_ = false;
};
