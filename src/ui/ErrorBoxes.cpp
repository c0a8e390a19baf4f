#include "ErrorBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

#include "IoError.h"
#include "LocalNames.h"

namespace {
QString pathOf(const IoError& error) { return localNameText(error.path()); }

// Screenless platforms (tests, scripts) have nobody to close a box, which would keep
// the program from ending.
bool hasScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

QString errorText(const IoError& error) {
    QString text = QString::fromStdString(error.what());
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    return text;
}

void showReadError(QWidget* parent, const IoError& error) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), errorText(error),
                    QMessageBox::Ok, parent);
    box.setInformativeText(pathOf(error));
    box.exec();
}

void reportFatalError(const IoError& error) {
    const QString program = QFileInfo(QApplication::applicationFilePath()).fileName();
    const QString text =
        QCoreApplication::translate("ErrorBoxes", "Exception IoError in module %1.\n%2\n%3")
            .arg(program, errorText(error), pathOf(error));
    std::fprintf(stderr, "%s: %s: %s\n", qUtf8Printable(program), error.path().c_str(),
                 error.what());
    if (hasScreen())
        QMessageBox::critical(nullptr,
                              QCoreApplication::translate("ErrorBoxes", "Application Error"), text);
}
