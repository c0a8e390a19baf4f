#include "DialogFocus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

bool DialogFocus::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show) {
        dialog->raise();
        dialog->activateWindow();
    } else if (event->type() == QEvent::Hide && dialog->parentWidget()) {
        // The keys go back where they came from, not to whichever window the window
        // manager picks; once the dialog no longer blocks that window, and unless a dialog
        // that came after it (a file chosen, then the window it opens) blocks it now.
        QTimer::singleShot(0, dialog->parentWidget()->window(),
                           [origin = dialog->parentWidget()->window()] {
                               const QWidget* modal = QApplication::activeModalWidget();
                               if (origin->isVisible() && (!modal || modal == origin))
                                   origin->activateWindow();
                           });
    }
    return QObject::eventFilter(watched, event);
}

QWidget* dialogParent(QWidget* fallback) {
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : fallback;
}
