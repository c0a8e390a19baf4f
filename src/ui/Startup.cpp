#include "Startup.h"

#include <QAction>

#include "ErrorBoxes.h"
#include "IoError.h"

EditorWindows::EditorWindows()
    : directoryWindow_([this](const std::string& path) { return mainWindow_.loadTagsFrom(path); },
                       [this] { return mainWindow_.editor().soundPath(); }) {
    mainWindow_.setDirectoryWindow(&directoryWindow_);
    directoryWindow_.keepClearOf(&mainWindow_);
    // The main window's keys also act while the directory window is in front.
    for (QAction* action : mainWindow_.commands()) {
        if (!action->shortcuts().isEmpty() && action->shortcutContext() == Qt::WindowShortcut)
            directoryWindow_.addAction(action);
    }
}

bool startEditor(EditorWindows& windows, const std::vector<std::string>& arguments) {
    try {
        windows.mainWindow().processCommandLine(arguments);
    } catch (const IoError& error) {
        reportFatalError(error);
        return false;
    }
    windows.mainWindow().show();
    return true;
}
