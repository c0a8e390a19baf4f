// velmora: the windowed tag editor.
#include <QApplication>
#include <csignal>
#include <string>
#include <vector>

#include "Icons.h"
#include "Startup.h"

int main(int argc, char* argv[]) {
    // A patch written past the file-size limit must fail with an error, not end the
    // program with the edits unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    // The command line is the caller's, byte for byte and every argument of it: Qt sees
    // only the program's name, so it neither re-encodes an argument nor takes one that
    // looks like its own option (-session, -style, ...). Qt's settings come from the
    // environment (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE).
    const std::vector<std::string> arguments(argv, argv + argc);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setWindowIcon(appIcon());
    EditorWindows windows;
    if (!startEditor(windows, arguments)) return 1;
    return QApplication::exec();
}
