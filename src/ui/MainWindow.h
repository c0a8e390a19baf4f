#pragma once

#include <QList>
#include <QMainWindow>
#include <string>
#include <vector>

#include "LoadView.h"
#include "TagEditor.h"
#include "TagTableModel.h"

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QToolButton;
class TableActions;
class TagGrid;
class DirectoryWindow;
class FindBar;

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
    void processCommandLine(const std::vector<std::string>& arguments);
    // Loads path's tags; a read error is shown in a box and the program goes on. False
    // when the user kept an edited list rather than have it replaced.
    bool loadTagsFrom(const std::string& path,
                      TagEditor::SoundId soundIdRule = TagEditor::SoundId::Keep);

    const TagEditor& editor() const { return editor_; }
    // Every command of the menus, in their order; each acts through its menu item, its
    // keys and any toolbar button for it.
    QList<QAction*> commands() const;

public slots:
    void newList();
    void getTagFrom();
    // Returns whether a patch was written.
    bool writePatch();
    void openSound();
    void updateFileMenu();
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
    bool confirmReplace() override;
    // What is about to happen to an edited list that was not written.
    enum class Unwritten { Replaced, Emptied, Closed };
    // Asks whether to write a patch first (Write / Discard / Cancel) when the list was
    // edited since it was saved; true when the action may go on.
    bool maybeSave(Unwritten occasion);

    void createActions();
    void createMenus();
    void createToolBar();
    QFileDialog* openDialog();
    QFileDialog* saveDialog(const QString& proposedName);
    // A toolbar button that triggers action, showing icon, a drawing of picture.
    QToolButton* commandButton(const QString& name, const QString& icon, const QString& picture,
                               QAction* action);
    bool confirmWriting(const QString& question, const QString& whyNot);
    void showDeletedCount();
    void updateTitle();

    // How long the status line says that a patch was not written.
    static constexpr int kNotWrittenMessageTime = 10000;

    TagEditor editor_;
    TagTableModel model_;
    DirectoryWindow* directoryWindow_ = nullptr;

    TagGrid* grid_;
    QLabel* statusText_;
    QFileDialog* openDialog_ = nullptr;
    // The sound file last chosen in the open dialog, which reopens at it.
    QString chosenSound_;
    QFileDialog* saveDialog_ = nullptr;
    QString patchFolder_;
    QMenu* fileMenu_;
    QAction* newAction_;
    QAction* getTagAction_;
    // Two buttons run Get Tag from: a blank sheet and an open folder.
    QToolButton* getTagButton_;
    QToolButton* getTagFolderButton_;
    QAction* writePatchAction_;
    QToolButton* writePatchButton_;
    QAction* openSoundAction_;
    // Enabled by the first load, while the menu item and its keys are there from the start.
    QToolButton* openSoundButton_;
    QAction* viewDirectoryAction_;
    TableActions* tableActions_;
    FindBar* findBar_;
    QAction* quitAction_;
    QAction* shortcutsAction_;
    QAction* aboutAction_;
    QLabel* deletedText_;
};
