/*
 * Turns a failed read into a message, either in a box over a running window or, at start-up, on
 * standard error and perhaps in a box. Both paths build their wording through errorText and show
 * the file's path apart from it. Nothing here ends the program; that is left to the caller.
 */
#include "ErrorBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

#include "IoProblem.h"
#include "LocalNames.h"
#include "ReadOutcomeText.h"

namespace {
QString pathOf(const IoProblem& failure) { return localNameText(failure.path); }

// Screenless platforms (tests, scripts) have nobody to close a box, which would keep
// the program from ending.
bool hasScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

QString errorText(const IoProblem& failure) {
    QString text = ioProblemText(failure);
    // A letter or digit sorts after ".", so "denied" becomes "denied."; text ending in "." or ")"
    // stays as it is.
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    return text;
}

void showReadError(QWidget* parent, const IoProblem& failure) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    errorText(failure), QMessageBox::Ok, parent);
    box.setInformativeText(pathOf(failure));
    box.exec();
}

void reportFatalError(const IoProblem& failure) {
    const QString program = QFileInfo(QApplication::applicationFilePath()).fileName();
    // One arg call fills all three places at once, so a "%1" within a path is not itself replaced.
    const QString text =
        QCoreApplication::translate("ErrorBoxes", "Exception IoError in module %1.\n%2\n%3")
            .arg(program, errorText(failure), pathOf(failure));
    // Written before the box, which blocks until it is closed.
    std::fprintf(stderr, "%s: %s: %s\n", qUtf8Printable(program), failure.path.c_str(),
                 failure.text().c_str());
    if (hasScreen())
        QMessageBox::critical(nullptr,
                              QCoreApplication::translate("ErrorBoxes", "Application Error"), text);
}
