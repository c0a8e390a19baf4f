#pragma once

#include <QWidget>
#include <functional>
#include <string>

class QListWidget;

// The "Directory" tool window: the sound files beside the current one. Selecting a
// name, by mouse, arrow keys or typing its first letters, loads that file's tags.
class Tfls : public QWidget {
    Q_OBJECT

public:
    using Loader = std::function<void(const std::string& path)>;

    explicit Tfls(Loader load, QWidget* parent = nullptr);

    // Lists dir (which ends in "/", or is empty for the current directory) afresh,
    // with nothing selected, and shows the window in front.
    void ShowDirectory(const std::string& dir);
    const std::string& Directory() const { return FDirectory; }

private slots:
    void ListBox1Click();

private:
    Loader load_;
    std::string FDirectory;
    QListWidget* ListBox1;
};
