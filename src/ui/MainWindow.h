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
class Tfls;

// The editor's main window: it owns the editor state and wires the menus, the toolbar
// and the grid to loading, the table's row commands, the patch writer, the directory
// window and the desktop's handler of the sound file.
class Tfmain : public QMainWindow, private LoadView {
    Q_OBJECT

public:
    explicit Tfmain(QWidget* parent = nullptr);
    ~Tfmain() override;

    void SetDirectoryWindow(Tfls* fls) { fls_ = fls; }
    // Applies the command line before the window is shown. A read error is raised
    // (EInOutError): at start-up it is fatal.
    void ProcessCommandLine(const QStringList& arguments);
    // Loads path's tags; a read error is shown in a box and the program goes on.
    void LoadTagsFrom(const std::string& path);

    const TagEditor& Editor() const { return editor_; }
    const TagTableModel& Table() const { return model_; }

public slots:
    void New1Click();
    void Open1Click();
    // Returns whether a patch was written.
    bool Writepatch1Click();
    void OpenSound1Click();
    void File1Click();
    void Delete1Click();
    void InsertRow1Click();
    void ViewDirectory1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetStatusText(const QString& text) override;
    void EnableOpenSound() override;
    void RefreshTable() override;

    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateDialogs();
    QToolButton* AddToolButton(const QString& name, const QString& icon, QAction* action);
    bool ConfirmLineBreaks();

    TagEditor editor_;
    TagTableModel model_;
    Tfls* fls_ = nullptr;

    TagGrid* StringGrid1;
    QLabel* statusText_;
    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;
    QMenu* File1;
    QAction* New1;
    QAction* Open1;
    QAction* Writepatch1;
    QAction* OpenSound1;
    QAction* ViewDirectory1;
    QAction* Delete1;
    QAction* InsertRow1;
    QToolButton* ToolButton5;
};
