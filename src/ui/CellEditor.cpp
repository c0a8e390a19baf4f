#include "CellEditor.h"

#include <QKeyEvent>
#include <limits>

#include "FieldNames.h"

CellEditor::CellEditor(QWidget* parent, QList<QKeySequence> menuShortcuts)
    : QLineEdit(parent), menuShortcuts_(std::move(menuShortcuts)) {
    setFrame(false);
    // A line edit cuts its text at 32,767 characters by default; a value (a picture's
    // base64 text) is often longer, and must come back whole.
    setMaxLength(std::numeric_limits<int>::max());
}

void CellEditor::setCompletions(const QStringList& completions) {
    completions_ = completions;
    // Connected before anyone else hears of the edit, so that what is passed on is the
    // text as shown, suggestion included.
    connect(this, &QLineEdit::textEdited, this, &CellEditor::suggestCompletion);
}

void CellEditor::suggestCompletion(const QString& text) {
    // Only a character added at the end is completed: erasing the suggestion (Delete,
    // Backspace) or typing inside the name must not bring it back.
    const bool grew = text.size() > typedLength_;
    typedLength_ = text.size();
    if (!grew || hasSelectedText() || cursorPosition() != text.size()) return;
    const QString rest = fieldNameSuggestion(completions_, text);
    if (rest.isEmpty()) return;
    setText(text + rest);
    setSelection(int(text.size() + rest.size()), -int(rest.size()));
}

bool CellEditor::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        // Left unaccepted, the override lets the shortcut act.
        if (menuShortcuts_.contains(pressed)) return true;
    }
    return QLineEdit::event(event);
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            // At either end of the text these would reach the grid and leave the cell.
            event->accept();
            break;
        default:
            break;
    }
}
