#include "DialogFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isWindow()) {
            dialog->raise();
            dialog->activateWindow();
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* dialogParent(QWidget* fallback) {
    QWidget* active = QApplication::activeWindow();
    return active ? active : fallback;
}
