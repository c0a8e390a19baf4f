#include "Startup.h"

#include <QAction>
#include <QTimer>

#include "ErrorBoxes.h"

EditorWindows::EditorWindows()
    : directoryWindow_([this](const std::string& path) { return mainWindow_.loadTagsFrom(path); },
                       [this] { return mainWindow_.document().soundPath(); }) {
    mainWindow_.setDirectoryWindow(&directoryWindow_);
    directoryWindow_.keepClearOf(&mainWindow_);
    // The main window's keys also act while the directory window is in front.
    for (QAction* action : mainWindow_.commands()) {
        if (!action->shortcuts().isEmpty() && action->shortcutContext() == Qt::WindowShortcut)
            directoryWindow_.addAction(action);
    }
}

bool startEditor(EditorWindows& windows, const std::vector<std::string>& arguments) {
    if (const auto failure = windows.mainWindow().processCommandLine(arguments)) {
        reportFatalError(*failure);
        return false;
    }
    windows.mainWindow().show();
    // Asked once the window shows, so that the question stands over it.
    QTimer::singleShot(0, &windows.mainWindow(), &MainWindow::offerLeftJournal);
    return true;
}
