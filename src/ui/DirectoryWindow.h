#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QListWidget;

// The "Directory" tool window: the sound files beside the current one. Selecting a
// name, by mouse, arrow keys or typing its first letters, loads that file's tags;
// Escape hides the window.
class DirectoryWindow : public QWidget {
    Q_OBJECT

public:
    // Loads a file's tags; false when the user kept the list shown instead.
    using Loader = std::function<bool(const std::string& path)>;
    // The path of the file whose tags are shown.
    using ShownPath = std::function<std::string()>;

    DirectoryWindow(Loader load, ShownPath shownPath, QWidget* parent = nullptr);

    // The first time the window is shown, it moves beside window if it would cover it.
    void keepClearOf(const QWidget* window) { neighbour_ = window; }

    // Lists dir (which ends in "/", or is empty for the current directory) afresh,
    // with the shown file selected, and shows the window in front.
    void showDirectory(const std::string& dir);
    const std::string& directory() const { return directory_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Loads the selected file once the event that changed the selection is handled,
    // once however often that event changed it: a question asked from inside a key's
    // handling would see the rest of that key change the selection again.
    void loadSelectedFileLater();
    void loadSelectedFile();
    // Selects the file whose tags are shown, if it is listed, without loading it.
    void selectShownFile();
    void placeBesideNeighbour();

    Loader load_;
    ShownPath shownPath_;
    std::string directory_;
    QListWidget* fileList_;
    const QWidget* neighbour_ = nullptr;
    bool placed_ = false;
    bool loadPending_ = false;
};
