#pragma once

class QWidget;

// Help > Keyboard Shortcuts: every key the table and the window's menus take.
void showKeyboardShortcuts(QWidget* window);
// Help > About Velmora: the version, the Qt version and the licence.
void showAbout(QWidget* window);
