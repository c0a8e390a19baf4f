#include "Startup.h"

#include "ErrorBoxes.h"
#include "IoError.h"

EditorWindows::EditorWindows()
    : directoryWindow_([this](const std::string& path) { return mainWindow_.loadTagsFrom(path); },
                       [this] { return mainWindow_.editor().soundPath(); }) {
    mainWindow_.setDirectoryWindow(&directoryWindow_);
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
