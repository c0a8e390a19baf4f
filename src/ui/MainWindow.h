#pragma once

#include <QMainWindow>
#include <string>

#include "LoadView.h"
#include "TagEditor.h"
#include "TagTableModel.h"

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QToolButton;
class TagGrid;
class DirectoryWindow;

// The editor's main window: it owns the editor state and wires the menus, the toolbar
// and the grid to loading, the table's row commands, the patch writer, the directory
// window and the desktop's handler of the sound file.
class MainWindow : public QMainWindow, private LoadView {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setDirectoryWindow(DirectoryWindow* window) { directoryWindow_ = window; }
    // Applies the command line before the window is shown. A read error is raised
    // (IoError): at start-up it is fatal.
    void processCommandLine(const QStringList& arguments);
    // Loads path's tags; a read error is shown in a box and the program goes on.
    void loadTagsFrom(const std::string& path);

    const TagEditor& editor() const { return editor_; }

public slots:
    void newList();
    void getTagFrom();
    // Returns whether a patch was written.
    bool writePatch();
    void openSound();
    void updateFileMenu();
    void deleteRow();
    void insertRow();
    void viewDirectory();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setStatusText(const QString& text) override;
    void enableOpenSound() override;
    void refreshTable() override;

    void createActions();
    void createMenus();
    void createToolBar();
    void createDialogs();
    QToolButton* addToolButton(const QString& name, const QString& icon, QAction* action);
    bool confirmLineBreaks();

    TagEditor editor_;
    TagTableModel model_;
    DirectoryWindow* directoryWindow_ = nullptr;

    TagGrid* grid_;
    QLabel* statusText_;
    QFileDialog* openDialog_;
    QFileDialog* saveDialog_;
    QMenu* fileMenu_;
    QAction* newAction_;
    QAction* getTagAction_;
    QAction* writePatchAction_;
    QAction* openSoundAction_;
    QAction* viewDirectoryAction_;
    QAction* deleteRowAction_;
    QAction* insertRowAction_;
    QToolButton* openSoundButton_;
};
