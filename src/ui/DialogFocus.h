#pragma once

#include <QObject>

class QWidget;

// Gives each dialog the keyboard focus as it shows, whichever window raised it. A window
// manager that keeps the focus where the user last acted (openbox does) would otherwise
// leave a question raised from the directory window deaf to Escape, Tab and Return until
// it is clicked. When the dialog goes, the window it stood over has the focus again.
// Installed on the application, it watches every window.
class DialogFocus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window a dialog should stand over: the one the user is working in, or fallback
// when none of the program's windows is active.
QWidget* dialogParent(QWidget* fallback);
