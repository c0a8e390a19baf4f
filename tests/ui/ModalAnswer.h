#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

// Runs answer on the next modal window once it is up, for the window tests. A window an
// answer leaves open met another answer than the one written for it (a question missing,
// or one more than expected), and nothing will answer it: it is closed after a grace
// period, in which a later answer may still take it, so that the code under test goes on
// and the test fails on what it checks next instead of waiting for its time limit.
inline void answerModalWindow(QObject* context, std::function<void(QWidget*)> answer) {
    constexpr int kGraceMs = 20000;
    QTimer::singleShot(0, context, [answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        answer(modal);
        if (QApplication::activeModalWidget() != modal || !modal->isVisible()) return;
        QTimer::singleShot(kGraceMs, modal, [modal = QPointer<QWidget>(modal)] {
            if (!modal || !modal->isVisible()) return;
            qWarning("Nothing answered a %s; it is closed.", modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                dialog->reject();
            else
                modal->close();
        });
    });
}
