#pragma once

#include <QString>

struct IoProblem;
class QWidget;

// The error's text as its box shows it, in the window's language: "." appended when its
// last character sorts after ".".
QString errorText(const IoProblem& failure);

// A read error while the program runs: a box captioned with the application's title,
// naming the file; the program goes on.
void showReadError(QWidget* parent, const IoProblem& failure);

// A read error during start-up, which ends the program: standard error always, in
// English, and the "Application Error" box where there is a screen to show it on.
void reportFatalError(const IoProblem& failure);
