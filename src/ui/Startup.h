#pragma once

#include <string>
#include <vector>

#include "DirectoryWindow.h"
#include "MainWindow.h"

// The editor's two windows, created in start-up order: the main window first, so that
// it is the application's main window, then the hidden directory window.
class EditorWindows {
public:
    EditorWindows();

    MainWindow& mainWindow() { return mainWindow_; }
    DirectoryWindow& directoryWindow() { return directoryWindow_; }

private:
    MainWindow mainWindow_;
    DirectoryWindow directoryWindow_;
};

// Applies the command line, then shows the main window and, once it shows, offers back
// the journal of unsaved changes a window left for the file loaded. A read error raised
// by a load asked for on the command line is fatal: it is reported, the window is never
// shown, and false is returned.
bool startEditor(EditorWindows& windows, const std::vector<std::string>& arguments);
