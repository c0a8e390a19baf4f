#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QListWidget;

// The "Directory" tool window: the sound files beside the current one. Selecting a
// name, by mouse, arrow keys or typing its first letters, loads that file's tags.
class DirectoryWindow : public QWidget {
    Q_OBJECT

public:
    // Loads a file's tags; false when the user kept the list shown instead.
    using Loader = std::function<bool(const std::string& path)>;
    // The path of the file whose tags are shown.
    using ShownPath = std::function<std::string()>;

    DirectoryWindow(Loader load, ShownPath shownPath, QWidget* parent = nullptr);

    // Lists dir (which ends in "/", or is empty for the current directory) afresh,
    // with nothing selected, and shows the window in front.
    void showDirectory(const std::string& dir);
    const std::string& directory() const { return directory_; }

private slots:
    void loadSelectedFile();

private:
    // Selects the file whose tags are shown, if it is listed, without loading it.
    void selectShownFile();

    Loader load_;
    ShownPath shownPath_;
    std::string directory_;
    QListWidget* fileList_;
};
