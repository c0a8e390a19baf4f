#pragma once

#include <QString>

struct IoFailure;
class QWidget;

// The error's text as its box shows it: "." appended when its last character sorts
// after ".".
QString errorText(const IoFailure& failure);

// A read error while the program runs: a box captioned with the application's title,
// naming the file; the program goes on.
void showReadError(QWidget* parent, const IoFailure& failure);

// A read error during start-up, which ends the program: standard error always, and
// the "Application Error" box where there is a screen to show it on.
void reportFatalError(const IoFailure& failure);
