#include "CellEditor.h"

#include <QCompleter>
#include <QKeyEvent>
#include <limits>

CellEditor::CellEditor(QWidget* parent, QList<QKeySequence> menuShortcuts)
    : QLineEdit(parent), menuShortcuts_(std::move(menuShortcuts)) {
    setFrame(false);
    // A line edit cuts its text at 32,767 characters by default; a value (a picture's
    // base64 text) is often longer, and must come back whole.
    setMaxLength(std::numeric_limits<int>::max());
}

void CellEditor::setCompletions(const QStringList& completions) {
    auto* completer = new QCompleter(completions, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(completer);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& name) {
                setText(name);
                emit textEdited(name);
            });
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
