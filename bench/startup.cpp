// Start-up to a window showing its tags, then quit: the editor, or a plain window with
// the same widgets (menu bar, tool bar, table, status line) and no loading, to compare.
//   startup editor FILE    startup minimal
#include "Startup.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <cstring>
#include <memory>

int main(int argc, char* argv[]) {
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const bool editor = argc > 2 && std::strcmp(argv[1], "editor") == 0;
    std::unique_ptr<EditorWindows> windows;
    std::unique_ptr<QMainWindow> plain;
    if (editor) {
        windows = std::make_unique<EditorWindows>();
        if (!startEditor(*windows, {"velmora", "--import-tag-from", argv[2]})) return 1;
    } else {
        plain = std::make_unique<QMainWindow>();
        plain->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
        plain->addToolBar(QStringLiteral("Toolbar"))->addAction(QStringLiteral("New"));
        auto* model = new QStandardItemModel(2, 2, plain.get());
        auto* table = new QTableView(plain.get());
        table->setModel(model);
        plain->setCentralWidget(table);
        plain->statusBar()->addWidget(new QLabel(QStringLiteral("Tag from"), plain.get()), 1);
        plain->resize(555, 471);
        plain->show();
    }
    // End once the first frame has been painted: what is measured is the way to a window
    // showing its tags, not the tearing down.
    QTimer::singleShot(0, &app, [] { std::_Exit(0); });
    return QApplication::exec();
}
