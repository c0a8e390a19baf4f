// The main window's commands: its actions with their keys, the menus and the toolbar.

#include <QAction>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "FilePicturesPanel.h"
#include "FindBar.h"
#include "HelpDialogs.h"
#include "Icons.h"
#include "MainWindow.h"
#include "TableActions.h"
#include "TagGrid.h"

// Makes the commands and the buttons that stand for them, so it runs before createMenus and
// createToolBar, which only place what is made here. An action must exist before commandButton is
// called for it, because the button copies its text and connects to it. The grid must exist too,
// since TableActions and FindBar take it by reference.
void MainWindow::createActions() {
    // The window is the parent and so deletes the action. An empty key sequence, passed as {},
    // leaves the command without keys.
    auto action = [this](const QString& name, const QString& caption,
                         const QKeySequence& shortcut) {
        auto* created = new QAction(caption, this);
        created->setObjectName(name);
        created->setShortcut(shortcut);
        return created;
    };
    newAction_ = action(QStringLiteral("newAction"), tr("&New"), {});
    getTagAction_ = action(QStringLiteral("getTagAction"), tr("&Get Tag from"),
                           QKeySequence(Qt::CTRL | Qt::Key_O));
    getTagButton_ = commandButton(QStringLiteral("getTagButton"), QStringLiteral("document-new"),
                                  tr("Blank sheet"), getTagAction_);
    getTagFolderButton_ =
        commandButton(QStringLiteral("getTagFolderButton"), QStringLiteral("document-open"),
                      tr("Open folder"), getTagAction_);
    writePatchAction_ = action(QStringLiteral("writePatchAction"), tr("&Write patch"),
                               QKeySequence(Qt::CTRL | Qt::Key_S));
    writePatchButton_ =
        commandButton(QStringLiteral("writePatchButton"), QStringLiteral("document-save"),
                      tr("Floppy disk"), writePatchAction_);
    importPatchAction_ = action(QStringLiteral("importPatchAction"), tr("&Import Patch..."), {});
    compareWithAction_ = action(QStringLiteral("compareWithAction"), tr("Co&mpare With..."), {});
    showChangesAction_ = action(QStringLiteral("showChangesAction"), tr("Show &Changes"), {});
    unsavedEditsAction_ = action(QStringLiteral("unsavedEditsAction"), tr("&Unsaved Edits..."), {});
    // Only where journals are kept.
    unsavedEditsAction_->setEnabled(false);
    openSoundAction_ = action(QStringLiteral("openSoundAction"), tr("Open &Sound"), {});
    // Qt tells the main Return key from the keypad's Enter, so both are bound. setShortcuts
    // replaces the empty shortcut the lambda set.
    openSoundAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    openSoundButton_ =
        commandButton(QStringLiteral("openSoundButton"), QStringLiteral("audio-volume-high"),
                      tr("Loudspeaker"), openSoundAction_);
    openSoundButton_->setEnabled(false);
    viewDirectoryAction_ = action(QStringLiteral("viewDirectoryAction"), tr("View &Directory"), {});
    viewDirectoryAction_->setEnabled(false);
    // Both bring their own actions, which createMenus asks them for to fill the Edit menu.
    tableActions_ = new TableActions(*grid_, model_, document_, this);
    findBar_ = new FindBar(*grid_, this);
    quitAction_ =
        action(QStringLiteral("quitAction"), tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    shortcutsAction_ = action(QStringLiteral("shortcutsAction"), tr("&Keyboard Shortcuts"), {});
    aboutAction_ = action(QStringLiteral("aboutAction"), tr("&About Velmora"), {});
    // Quit goes through close(), so closeEvent runs and can refuse, just as when the window's own
    // close button is used.
    connect(quitAction_, &QAction::triggered, this, &QWidget::close);
    connect(shortcutsAction_, &QAction::triggered, this, [this] { showKeyboardShortcuts(this); });
    connect(aboutAction_, &QAction::triggered, this, [this] { showAbout(this); });

    // The slots take no argument, so the checked flag that triggered carries is dropped, as is the
    // result of writePatch.
    connect(newAction_, &QAction::triggered, this, &MainWindow::newList);
    connect(getTagAction_, &QAction::triggered, this, &MainWindow::getTagFrom);
    connect(writePatchAction_, &QAction::triggered, this, &MainWindow::writePatch);
    connect(importPatchAction_, &QAction::triggered, this, &MainWindow::importPatch);
    connect(compareWithAction_, &QAction::triggered, this, &MainWindow::compareWith);
    connect(showChangesAction_, &QAction::triggered, this, &MainWindow::showChanges);
    connect(unsavedEditsAction_, &QAction::triggered, this, &MainWindow::showUnsavedEdits);
    connect(openSoundAction_, &QAction::triggered, this, &MainWindow::openSound);
    connect(viewDirectoryAction_, &QAction::triggered, this, &MainWindow::viewDirectory);
}

// Fills the menu bar from the actions already made. The order of the calls here is also the order
// in which commands() lists them, so moving an entry changes both.
void MainWindow::createMenus() {
    menuBar()->setAccessibleName(tr("Menu bar"));
    fileMenu_ = menuBar()->addMenu(tr("&File"));
    fileMenu_->setObjectName(QStringLiteral("fileMenu"));
    fileMenu_->addActions({newAction_, getTagAction_, importPatchAction_, writePatchAction_,
                           compareWithAction_, showChangesAction_, unsavedEditsAction_,
                           openSoundAction_});
    fileMenu_->addSeparator()->setObjectName(QStringLiteral("fileMenuSeparator"));
    fileMenu_->addAction(viewDirectoryAction_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(quitAction_);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    // A null entry in the list marks a place for a separator, so it must be tested before it is
    // added.
    for (QAction* action : tableActions_->menuActions()) {
        if (action)
            edit->addAction(action);
        else
            edit->addSeparator();
    }
    edit->addSeparator();
    edit->addActions(findBar_->menuActions());
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addActions({shortcutsAction_, aboutAction_});
}

// Reads the commands back from the menus, so it gives an empty list until createMenus has run, and
// an action left out of the menus is missing here too. For File, 12 entries with two separators
// give 10 commands. Every entry of the menu bar must be a menu, as menu() is null for a plain
// action. A submenu would count as one command, for its entries are not visited.
QList<QAction*> MainWindow::commands() const {
    QList<QAction*> all;
    for (const QAction* menu : menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (!action->isSeparator()) all << action;
        }
    }
    return all;
}

// The button is tied to its action only by the click, which triggers it. The text is copied once
// and the enabled state is not followed, so a later change to either on the action has to be made
// on the button as well.
QToolButton* MainWindow::commandButton(const QString& name, const QString& icon,
                                       const QString& picture, QAction* action) {
    // Not the action's own button: two buttons run Get Tag from, each with its drawing,
    // and Open Sound's button is enabled apart from its menu item.
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(themeIcon(icon));
    // The action's text without its mnemonic; the picture tells a screen reader's user
    // which of two buttons for the same command this is.
    button->setToolTip(action->toolTip());
    // For "&Get Tag from" the tool tip is "Get Tag from", so both its buttons carry the same name
    // and only the description differs.
    button->setAccessibleName(action->toolTip());
    button->setAccessibleDescription(picture);
    button->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, in the grid for example, and Tab passes the
    // button by.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    return button;
}

// Places the buttons from createActions, and the toolbar becomes their parent.
void MainWindow::createToolBar() {
    QToolBar* bar = addToolBar(tr("Toolbar"));
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(16, 16));
    bar->addWidget(getTagButton_);
    bar->addWidget(getTagFolderButton_);
    bar->addWidget(writePatchButton_);
    bar->addSeparator()->setObjectName(QStringLiteral("toolBarSeparator"));
    bar->addWidget(openSoundButton_);
    // The find bar is itself a toolbar. Toolbar areas lie outside the dock areas, so it stands
    // below the pictures panel docked at the bottom.
    addToolBar(Qt::BottomToolBarArea, findBar_);
    filePicturesPanel_ = new FilePicturesPanel(filePictures_, this);
    addDockWidget(Qt::BottomDockWidgetArea, filePicturesPanel_);
}
