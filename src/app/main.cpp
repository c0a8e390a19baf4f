// velmora: the windowed tag editor.
#include <QApplication>
#include <csignal>

#include "Icons.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
    // A patch written past the file-size limit must fail with an error, not end the
    // program with the edits unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(appIcon());
    EditorWindows windows;
    if (!startEditor(windows, QApplication::arguments())) return 1;
    return QApplication::exec();
}
