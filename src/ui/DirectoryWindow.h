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
    using Loader = std::function<void(const std::string& path)>;

    explicit DirectoryWindow(Loader load, QWidget* parent = nullptr);

    // Lists dir (which ends in "/", or is empty for the current directory) afresh,
    // with nothing selected, and shows the window in front.
    void showDirectory(const std::string& dir);
    const std::string& directory() const { return directory_; }

private slots:
    void loadSelectedFile();

private:
    Loader load_;
    std::string directory_;
    QListWidget* fileList_;
};
