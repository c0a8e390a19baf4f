#include "HelpDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Gives this file's texts their translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(HelpDialogs)
};

// The keys of the table itself, which no menu shows.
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
    };
}
}  // namespace

void showKeyboardShortcuts(QWidget* window) {
    QList<QPair<QString, QString>> rows;
    for (QAction* menu : window->findChild<QMenuBar*>()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
            if (action->shortcuts().isEmpty()) continue;
            QStringList keys;
            for (const QKeySequence& key : action->shortcuts())
                keys << key.toString(QKeySequence::NativeText);
            rows.append({keys.join(Text::tr(", ")), action->text().remove(QLatin1Char('&'))});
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
    table->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addWidget(buttons);
    dialog.resize(520, 480);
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
