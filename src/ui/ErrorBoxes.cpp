#include "ErrorBoxes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>

#include "IoError.h"

namespace {
QString PathOf(const EInOutError& error) {
    return QFile::decodeName(QByteArray::fromStdString(error.Path()));
}

// Screenless platforms (tests, scripts) have nobody to close a box, which would keep
// the program from ending.
bool HasScreen() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
}  // namespace

QString ErrorText(const EInOutError& error) {
    QString text = QString::fromStdString(error.what());
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
    return text;
}

void ShowReadError(QWidget* parent, const EInOutError& error) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), ErrorText(error),
                    QMessageBox::Ok, parent);
    box.setInformativeText(PathOf(error));
    box.exec();
}

void ReportFatalError(const EInOutError& error) {
    const QString program = QFileInfo(QApplication::applicationFilePath()).fileName();
    const QString text = QStringLiteral("Exception EInOutError in module %1.\n%2\n%3")
                             .arg(program, ErrorText(error), PathOf(error));
    std::fprintf(stderr, "%s: %s: %s\n", qUtf8Printable(program), error.Path().c_str(),
                 error.what());
    if (HasScreen()) QMessageBox::critical(nullptr, QStringLiteral("Application Error"), text);
}
