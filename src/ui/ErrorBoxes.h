#pragma once

#include <QString>

class EInOutError;
class QWidget;

// The error's text as its box shows it: "." appended when its last character sorts
// after ".".
QString ErrorText(const EInOutError& error);

// A read error while the program runs: a box captioned with the application's title,
// naming the file; the program goes on.
void ShowReadError(QWidget* parent, const EInOutError& error);

// A read error during start-up, which ends the program: standard error always, and
// the "Application Error" box where there is a screen to show it on.
void ReportFatalError(const EInOutError& error);
