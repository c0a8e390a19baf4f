#include "HelpDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(HelpDialogs)
};

// The keys of the table itself and of the changes view, which no menu shows.
QList<QPair<QString, QString>> tableKeys() {
    return {
        {Text::tr("Typing, Backspace"), Text::tr("Open the cell's editor, replacing its text")},
        {Text::tr("F2"), Text::tr("Open the cell's editor, the caret after its text")},
        {Text::tr("Enter"), Text::tr("Open the cell's editor, or close it")},
        {Text::tr("Up, Down, Page Up, Page Down"), Text::tr("Close the editor and move")},
        {Text::tr("Left, Right, Home, End"), Text::tr("Move within the editor")},
        {Text::tr("Escape"), Text::tr("Nothing: a cell's edit is taken back with Undo")},
        {Text::tr("Tab"), Text::tr("Leave the table")},
        {Text::tr("Shift+arrows, Ctrl+A, row header"), Text::tr("Select rows")},
        {Text::tr("Ctrl+Enter (Edit Value)"), Text::tr("Accept the edited value")},
        {Text::tr("Enter (Edit Value)"), Text::tr("Start a new line")},
        {Text::tr("F8, Shift+F8 (changes view)"),
         Text::tr("Go to the next or the previous change")},
        {Text::tr("Ctrl+Z (Compare With)"), Text::tr("Undo what was taken")},
    };
}

// What a menu item does. Undo and Redo carry the name of the step they would take
// ("Undo Edit Value"), which says nothing once the window is closed.
QString commandName(const QAction& action) {
    if (action.objectName() == QLatin1String("undoAction")) return Text::tr("Undo");
    if (action.objectName() == QLatin1String("redoAction")) return Text::tr("Redo");
    return action.text().remove(QLatin1Char('&'));
}

// The table with every column as wide as its widest text and every row shown, room kept
// for a scroll bar in case the screen is too short for them.
QSize wholeSize(const QTableWidget& table) {
    const int frame = 2 * table.frameWidth();
    return {
        table.horizontalHeader()->length() + table.verticalScrollBar()->sizeHint().width() + frame,
        table.horizontalHeader()->sizeHint().height() + table.verticalHeader()->length() + frame};
}
}  // namespace

void showKeyboardShortcuts(QWidget* window) {
    QList<QPair<QString, QString>> rows;
    for (QAction* menu : window->findChild<QMenuBar*>()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->shortcuts().isEmpty()) continue;
            // Return and Enter are one key to the user, and one name in some languages.
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts()) {
                const QString name = key.toString(QKeySequence::NativeText);
                if (!keys.contains(name)) keys << name;
            }
            rows.append({keys.join(Text::tr(", ")), commandName(*action)});
        }
    }
    rows += tableKeys();

    QDialog dialog(window);
    dialog.setObjectName(QStringLiteral("shortcutsDialog"));
    dialog.setWindowTitle(Text::tr("Keyboard Shortcuts"));
    auto* table = new QTableWidget(int(rows.size()), 2, &dialog);
    table->setObjectName(QStringLiteral("shortcutsTable"));
    table->setAccessibleName(Text::tr("Keyboard Shortcuts"));
    table->setHorizontalHeaderLabels({Text::tr("Key"), Text::tr("Does")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < rows.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(rows[row].first));
        table->setItem(row, 1, new QTableWidgetItem(rows[row].second));
    }
    table->resizeColumnsToContents();
    const QSize tableSize = wholeSize(*table);
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    const QMargins margins = layout->contentsMargins();
    const QSize size = tableSize + QSize(margins.left() + margins.right(),
                                         margins.top() + margins.bottom() + layout->spacing() +
                                             buttons->sizeHint().height());
    dialog.resize(size.boundedTo(window->screen()->availableGeometry().size()));
    dialog.exec();
}

void showAbout(QWidget* window) {
    QMessageBox::about(
        window, Text::tr("About Velmora"),
        Text::tr("<h3>Velmora %1</h3>"
                 "<p>Edits the Vorbis comments of Ogg and FLAC files and writes them as a patch, "
                 "never touching the sound file.</p>"
                 "<p>Built with Qt %2, running on Qt %3.</p>"
                 "<p>Released under the MIT licence.</p>")
            .arg(QStringLiteral(VELMORA_VERSION), QStringLiteral(QT_VERSION_STR),
                 QString::fromLatin1(qVersion())));
}
