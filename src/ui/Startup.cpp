#include "Startup.h"

#include "ErrorBoxes.h"
#include "IoError.h"

EditorWindows::EditorWindows()
    : directoryWindow_([this](const std::string& path) { mainWindow_.loadTagsFrom(path); }) {
    mainWindow_.setDirectoryWindow(&directoryWindow_);
}

bool startEditor(EditorWindows& windows, const QStringList& arguments) {
    try {
        windows.mainWindow().processCommandLine(arguments);
    } catch (const IoError& error) {
        reportFatalError(error);
        return false;
    }
    windows.mainWindow().show();
    return true;
}
