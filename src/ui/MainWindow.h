#pragma once

#include <QList>
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileDialogs.h"
#include "FilePicturesModel.h"
#include "LoadedTags.h"
#include "TagDocument.h"
#include "TagTableModel.h"
#include "UnsavedEditsModel.h"

class QAction;
class QLabel;
class StatusLine;
class QMenu;
class QToolButton;
class TableActions;
class TagGrid;
class DirectoryWindow;
class FilePicturesPanel;
class FindBar;
class JournalKeeper;
struct JournalOffer;

// The editor's main window: it owns the document and wires the menus, the toolbar and
// the grid to it, shows what it asks before a load or a write, and opens the directory
// window and the desktop's handler of the sound file.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setDirectoryWindow(DirectoryWindow* window) { directoryWindow_ = window; }
    // Applies the command line before the window is shown; a read that failed is
    // returned, as at start-up it is fatal.
    std::optional<IoProblem> processCommandLine(const std::vector<std::string>& arguments);
    // Loads path's tags; a read error is shown in a box and the program goes on. False
    // when the user kept an edited list rather than have it replaced.
    bool loadTagsFrom(const std::string& path,
                      TagDocument::SoundIdRule soundIdRule = TagDocument::SoundIdRule::Keep);

    // Keeps a journal of the unsaved changes in folder, brought up to date updateDelayMs
    // after a change, offers back the journal a window left when it did not close
    // normally, and sets aside journals left too long.
    void keepJournals(const QString& folder, int updateDelayMs = 1000);

    const TagDocument& document() const { return document_; }
    // Every command of the menus, in their order; each acts through its menu item, its
    // keys and any toolbar button for it.
    QList<QAction*> commands() const;

public slots:
    void newList();
    void getTagFrom();
    // Returns whether a patch was written.
    bool writePatch();
    void openSound();
    void viewDirectory();
    // The list as it stands beside the list as loaded.
    void showChanges();
    // The list as it stands beside the list of a sound file or a patch the user picks,
    // whose entries can be taken into it.
    void compareWith();
    // Replaces the list with the entries of a patch the user picks, as one step that can
    // be undone; the sound file, the sound id and the patch name proposed stay.
    void importPatch();
    // Asks whether to restore the journal a window left for the sound file shown, if it
    // left one.
    void offerLeftJournal();
    // Lists every journal of unsaved changes, to restore one or delete it.
    void showUnsavedEdits();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The status line's sentence, and the file names in it that give way when it is long.
    void setStatusText(const QString& text, const QStringList& paths = {});
    // The title, Open Sound's button and View Directory for the sound file shown.
    void showSound();
    // Asks the document's question whether to write a patch first (Write / Discard /
    // Cancel), if it has one; true when the action may go on.
    bool maybeSave(const std::optional<QString>& question);

    void createActions();
    void createMenus();
    void createToolBar();
    // Write patch with its questions and dialog standing over the window over.
    bool writePatchOver(QWidget* over);
    // A toolbar button that triggers action, showing icon, a drawing of picture.
    QToolButton* commandButton(const QString& name, const QString& icon, const QString& picture,
                               QAction* action);
    void showDeletedCount();
    // The lasting sign that edits are not in a journal, and why, or none.
    void showProtection(const QString& reason);
    // Loads the file of a journal chosen in Unsaved Edits, or takes its list as loaded
    // where the file is gone, and restores its edits.
    void restoreUnsavedEdits(const UnsavedEditsModel::Item& item);
    void restoreJournal(const JournalOffer& offer);
    // How long the status line says that a patch was not written.
    static constexpr int kNotWrittenMessageTime = 10000;
    // How long it says what became of the journal of unsaved changes.
    static constexpr int kJournalNoticeTime = 15000;
    // How long it shows a hint on the keys.
    static constexpr int kHintTime = 8000;

    TagDocument document_;
    TagTableModel model_;
    FileDialogs fileDialogs_;
    FilePicturesModel filePictures_;
    DirectoryWindow* directoryWindow_ = nullptr;

    TagGrid* grid_;
    StatusLine* statusText_;
    QMenu* fileMenu_;
    QAction* newAction_;
    QAction* getTagAction_;
    // Two buttons run Get Tag from: a blank sheet and an open folder.
    QToolButton* getTagButton_;
    QToolButton* getTagFolderButton_;
    QAction* writePatchAction_;
    QToolButton* writePatchButton_;
    QAction* importPatchAction_;
    QAction* compareWithAction_;
    QAction* showChangesAction_;
    QAction* unsavedEditsAction_;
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
    QLabel* unprotectedText_;
    FilePicturesPanel* filePicturesPanel_;
    std::unique_ptr<JournalKeeper> journal_;
    bool askingAboutJournal_ = false;
};
