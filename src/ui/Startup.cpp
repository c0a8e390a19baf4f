#include "Startup.h"

#include "ErrorBoxes.h"
#include "IoError.h"

EditorWindows::EditorWindows()
    : fls_([this](const std::string& path) { fmain_.LoadTagsFrom(path); }) {
    fmain_.SetDirectoryWindow(&fls_);
}

bool StartEditor(EditorWindows& windows, const QStringList& arguments) {
    try {
        windows.Main().ProcessCommandLine(arguments);
    } catch (const EInOutError& error) {
        ReportFatalError(error);
        return false;
    }
    windows.Main().show();
    return true;
}
