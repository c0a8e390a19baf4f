/*
 * Exercises the window that lists a folder's sound files: what it lists and selects, how a choice
 * reaches the document, which keys it passes on and where it is placed. Some tests build a
 * DirectoryWindow alone from two callbacks, one that loads a path and reports success and one that
 * names the file now shown; others start the whole editor on real files in a temporary folder. A
 * choice is loaded only when events are next processed, so tests call handleEvents between
 * selecting and checking, and also before they assert that nothing was loaded. Modal questions
 * hold the test until they are closed, so timers answer them.
 */
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "Startup.h"
#include "StatusLine.h"
#include "WidgetTest.h"
#include "WindowPlacement.h"

// The object keeps no state: each test makes its folders and windows as local variables and can
// run alone. Where both are needed the folder is declared first, so it is removed after the
// windows are gone.
class TestDirectoryWindow : public QObject {
    Q_OBJECT

private:
    // Reads the list from top to bottom, so a comparison checks the order as well as the names.
    static QStringList listedNames(DirectoryWindow& fls) {
        QStringList names;
        auto* list = fls.findChild<QListWidget*>(QStringLiteral("fileList"));
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }

    // Compared with lists of one name at most, so the order in which Qt returns selected items
    // does not matter.
    static QStringList selectedNames(DirectoryWindow& fls) {
        QStringList names;
        for (const QListWidgetItem* item :
             fls.findChild<QListWidget*>(QStringLiteral("fileList"))->selectedItems())
            names << item->text();
        return names;
    }

    // A selection loads once the event that made it has been handled.
    static void handleEvents() { QCoreApplication::processEvents(); }

    // The editor started on folder's a.flac, with its directory window shown.
    static bool startOnFirstFile(EditorWindows& windows, const QString& folder) {
        // The names are appended directly, so folder must end in a slash.
        writeFlac(folder + QStringLiteral("a.flac"), {"TITLE=A"});
        writeFlac(folder + QStringLiteral("b.flac"), {"TITLE=B"});
        if (!startEditor(windows, commandLine({QStringLiteral("velmora"),
                                               QStringLiteral("--import-tag-from"),
                                               folder + QStringLiteral("a.flac")})))
            return false;
        // Goes through the main window's action, as a user would, so the window is filled with the
        // folder of the file already shown.
        windows.mainWindow().findChild<QAction*>(QStringLiteral("viewDirectoryAction"))->trigger();
        return windows.directoryWindow().isVisible();
    }

private slots:
    // Which names are listed, and in which order, is the file list's rule; the window
    // shows its list with nothing selected and loads nothing.
    void listing() {
        QTemporaryDir dir;
        for (const QString& file :
             {QStringLiteral("b.flac"), QStringLiteral("a.ogg"), QStringLiteral("c.mp3")})
            QVERIFY(QFile(dir.filePath(file)).open(QIODevice::WriteOnly));
        // The files are made with b before a, so this order cannot come from the order of
        // creation, and c.mp3 must be missing. Empty files are enough, as nothing here reads them.
        const QStringList listed{QStringLiteral("a.ogg"), QStringLiteral("b.flac")};
        QStringList loaded;
        // The first callback only records what it is asked to load; the second returns an empty
        // path, which means that no file is shown.
        DirectoryWindow fls(
            [&loaded](const std::string& path) {
                loaded << QString::fromStdString(path);
                return true;
            },
            [] { return std::string(); });
        fls.showDirectory(dir.path().toStdString() + "/");
        QCOMPARE(listedNames(fls), listed);
        QVERIFY(fls.isVisible());
        QCOMPARE(fls.windowTitle(), QStringLiteral("Directory"));
        QVERIFY(fls.findChild<QListWidget*>()->selectedItems().isEmpty());
        // A load set off by filling the list would run only now, so checking before this line
        // would prove nothing.
        handleEvents();
        QVERIFY(loaded.isEmpty());
    }

    void selectionLoadsTheFile() {
        QTemporaryDir dir;
        writeFlac(dir.filePath(QStringLiteral("a.flac")), {"TITLE=A"});
        writeFlac(dir.filePath(QStringLiteral("b.flac")), {"TITLE=B"});
        writeFlac(dir.filePath(QStringLiteral("song.flac")), {"TITLE=Song"});
        const QString folder = dir.path() + u'/';
        EditorWindows windows;
        // The sound id is given so that the test can check later that choosing another file keeps
        // it: 42 still gives 42.tag.txt.
        QVERIFY(startEditor(
            windows, commandLine({QStringLiteral("velmora"), QStringLiteral("--import-tag-from"),
                                  folder + QStringLiteral("a.flac"), QStringLiteral("--sound-id"),
                                  QStringLiteral("42")})));
        windows.mainWindow().findChild<QAction*>(QStringLiteral("viewDirectoryAction"))->trigger();
        DirectoryWindow& fls = windows.directoryWindow();
        QVERIFY(fls.isVisible());
        QCOMPARE(QString::fromStdString(fls.directory()), folder);
        QCOMPARE(listedNames(fls), (QStringList{QStringLiteral("a.flac"), QStringLiteral("b.flac"),
                                                QStringLiteral("song.flac")}));

        auto* list = fls.findChild<QListWidget*>(QStringLiteral("fileList"));
        // Changes the current row as a click would; the document changes only when the events are
        // handled.
        list->setCurrentRow(1);
        handleEvents();
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"TITLE=B"});
        QCOMPARE(QString::fromStdString(windows.mainWindow().document().soundPath()),
                 folder + QStringLiteral("b.flac"));
        QCOMPARE(
            windows.mainWindow().findChild<StatusLine*>(QStringLiteral("statusText"))->message(),
            QStringLiteral("Tag from ") + folder + QStringLiteral("b.flac"));
        // A selection does not empty the sound id.
        QCOMPARE(QString::fromStdString(windows.mainWindow().document().proposedPatchName()),
                 QStringLiteral("42.tag.txt"));

        list->setFocus();
        // The two letters make one search in the list, and song.flac is the only name that begins
        // with them.
        QTest::keyClicks(list, QStringLiteral("so"));
        handleEvents();
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"TITLE=Song"});

        // Showing again lists afresh, with the shown file selected and not loaded again.
        writeFlac(folder + QStringLiteral("song.flac"), {"TITLE=Changed"});
        windows.mainWindow().findChild<QAction*>(QStringLiteral("viewDirectoryAction"))->trigger();
        QCOMPARE(selectedNames(fls), QStringList{QStringLiteral("song.flac")});
        handleEvents();
        // The file on disk now says Changed, so finding Song still in the document shows that it
        // was not read a second time.
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"TITLE=Song"});
    }

    void title_data() {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("folder");
        // The directory goes in with its closing slash and is shown without it, except for the
        // root, where the slash is the whole name.
        QTest::newRow("a folder") << "/music/album/"
                                  << "/music/album";
        QTest::newRow("the root") << "/"
                                  << "/";
        QTest::newRow("a relative folder") << "music/"
                                           << "music";
        // An empty directory and "./" are both shown as the full current path, while the named
        // relative folder above stays relative.
        QTest::newRow("the current directory") << "" << QDir::currentPath();
        QTest::newRow("the current directory as dot") << "./" << QDir::currentPath();
    }
    // The caption is "Directory" alone; the folder is the list's tooltip and what a
    // screen reader is told of the window and the list.
    void title() {
        QFETCH(QString, directory);
        QFETCH(QString, folder);
        DirectoryWindow fls([](const std::string&) { return true; }, [] { return std::string(); });
        // The window takes the path as encoded bytes, so the name goes through the file system's
        // encoding first.
        fls.showDirectory(QFile::encodeName(directory).toStdString());
        QCOMPARE(fls.windowTitle(), QStringLiteral("Directory"));
        const auto* list = fls.findChild<QListWidget*>();
        QCOMPARE(list->toolTip(), folder);
        QCOMPARE(list->accessibleDescription(), QStringLiteral("In ") + folder);
        QCOMPARE(fls.accessibleDescription(), folder);
    }

    // The file whose tags are shown is selected when the list is filled, and not loaded.
    void shownFileSelected_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("listed") << "b.flac" << QStringList{QStringLiteral("b.flac")};
        // The file exists in the folder but is not listed, so there is no item to select.
        QTest::newRow("not listed") << "c.mp3" << QStringList{};
        QTest::newRow("nothing shown") << "" << QStringList{};
    }
    void shownFileSelected() {
        QFETCH(QString, shown);
        QFETCH(QStringList, selected);
        QTemporaryDir dir;
        for (const QString& file :
             {QStringLiteral("a.flac"), QStringLiteral("b.flac"), QStringLiteral("c.mp3")})
            QVERIFY(QFile(dir.filePath(file)).open(QIODevice::WriteOnly));
        const std::string folder = dir.path().toStdString() + "/";
        int loads = 0;
        // Counts loads instead of doing them. The second callback gives a full path built on the
        // same folder string that is passed to showDirectory, or an empty one when nothing is
        // shown.
        DirectoryWindow fls(
            [&loads](const std::string&) {
                ++loads;
                return true;
            },
            [&] { return shown.isEmpty() ? std::string() : folder + shown.toStdString(); });
        fls.showDirectory(folder);
        QCOMPARE(selectedNames(fls), selected);
        handleEvents();
        QCOMPARE(loads, 0);
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("visible");
        QTest::newRow("Escape hides the window") << int(Qt::Key_Escape) << false;
        // B finds b.flac in the list and must leave the window open, unlike Escape.
        QTest::newRow("a letter searches the list") << int(Qt::Key_B) << true;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(bool, visible);
        QTemporaryDir dir;
        EditorWindows windows;
        QVERIFY(startOnFirstFile(windows, dir.path() + u'/'));
        DirectoryWindow& fls = windows.directoryWindow();
        QTest::keyClick(fls.findChild<QListWidget*>(QStringLiteral("fileList")), Qt::Key(key));
        QCOMPARE(fls.isVisible(), visible);
    }

    // The main window's keys act while the directory window is the active window; a
    // dialog they open is closed.
    void mainWindowKeys_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("action");
        QTest::newRow("Ctrl+O gets a tag") << QKeySequence(Qt::CTRL | Qt::Key_O) << "getTagAction";
        QTest::newRow("Ctrl+S writes a patch")
            << QKeySequence(Qt::CTRL | Qt::Key_S) << "writePatchAction";
        QTest::newRow("Ctrl+Z undoes") << QKeySequence(Qt::CTRL | Qt::Key_Z) << "undoAction";
    }
    void mainWindowKeys() {
        QFETCH(QKeySequence, key);
        QFETCH(QString, action);
        QTemporaryDir dir;
        EditorWindows windows;
        // Fetched before the file is loaded and used afterwards, so the test relies on the grid
        // keeping the same model.
        QAbstractItemModel* model =
            windows.mainWindow().findChild<QAbstractItemView*>(QStringLiteral("tagGrid"))->model();
        QVERIFY(startOnFirstFile(windows, dir.path() + u'/'));
        // Gives Ctrl+Z something to undo; a disabled action is not triggered by its key.
        QVERIFY(model->setData(model->index(0, 1), QStringLiteral("Edited")));
        DirectoryWindow& fls = windows.directoryWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fls));
        QSignalSpy triggered(windows.mainWindow().findChild<QAction*>(action), &QAction::triggered);
        // Queued before the key is pressed, because a dialog opened by the action would keep
        // keyClick from returning. When the key opens no dialog, the timer finds no modal window
        // and does nothing.
        QTimer::singleShot(0, this, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        auto* list = fls.findChild<QListWidget*>(QStringLiteral("fileList"));
        // The key goes to the list in the directory window, while the action watched belongs to
        // the main window. Each sequence has a single combination, hence key[0].
        QTest::keyClick(list, key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(triggered.count(), 1);
    }

    void placement_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("position");
        const QRect mainFirst(412, 136, 555, 471);
        const QRect first(205, 437, 222, 306);
        const QRect wide(0, 0, 1920, 1080);
        // The frames overlap, as the first spans x from 205 to 426 and the main window starts at
        // 412. The result is the main window's left edge less the frame's width, 412 - 222 = 190,
        // at the main window's top.
        QTest::newRow("first positions: left of the main window")
            << first << mainFirst << wide << QPoint(190, 136);
        QTest::newRow("apart: stays")
            << QRect(10, 10, 222, 306) << mainFirst << wide << QPoint(10, 10);
        // On the left it would start at 100 - 222 = -122, off the screen, so it goes to the main
        // window's right edge, 100 + 555 = 655.
        QTest::newRow("no room on the left: right of it")
            << first << QRect(100, 136, 555, 471) << wide << QPoint(655, 136);
        // The left gives -122 again and the right starts at 700, where 222 more would pass 800.
        // The position is pulled back to 800 - 222 = 578, even though it then covers part of the
        // main window.
        QTest::newRow("right of it past the screen: kept on the screen")
            << QRect(150, 150, 222, 306) << QRect(100, 100, 600, 400) << QRect(0, 0, 800, 600)
            << QPoint(578, 100);
        // The left has room at 190, but from the main window's top at 500 the frame would reach
        // down to 806. It is raised to 700 - 306 = 394.
        QTest::newRow("too low for the screen: raised onto it")
            << QRect(400, 500, 222, 306) << QRect(412, 500, 555, 200) << QRect(0, 0, 1920, 700)
            << QPoint(190, 394);
        // 2000 - 222 = 1778 lies on the screen before this one, which starts at 1920, so the right
        // is taken: 2000 + 555 = 2555.
        QTest::newRow("second screen: left of it only within that screen")
            << QRect(1900, 437, 222, 306) << QRect(2000, 136, 555, 471)
            << QRect(1920, 0, 1920, 1080) << QPoint(2555, 136);
    }
    void placement() {
        QFETCH(QRect, frame);
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, screen);
        QFETCH(QPoint, position);
        // The position is computed from the three rectangles alone, so the cases need neither real
        // windows nor a second screen.
        QCOMPARE(besidePosition(frame, mainFrame, screen), position);
    }

    // One key that selects another file of an edited list asks one question, however
    // the list handles the key; Cancel selects the shown file again.
    void oneKeyAsksOnce_data() {
        QTest::addColumn<int>("key");
        // With only a.flac and b.flac listed, each of these keys leads from the first row to the
        // second by a different route through the list's key handling.
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("End") << int(Qt::Key_End);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
        QTest::newRow("a first letter") << int(Qt::Key_B);
    }
    void oneKeyAsksOnce() {
        QFETCH(int, key);
        QTemporaryDir dir;
        EditorWindows windows;
        QVERIFY(startOnFirstFile(windows, dir.path() + u'/'));
        QAbstractItemModel* model =
            windows.mainWindow().findChild<QAbstractItemView*>(QStringLiteral("tagGrid"))->model();
        // The edit is what makes choosing another file raise a question.
        QVERIFY(model->setData(model->index(0, 1), QStringLiteral("Edited")));
        DirectoryWindow& fls = windows.directoryWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fls));
        auto* list = fls.findChild<QListWidget*>(QStringLiteral("fileList"));
        QCOMPARE(selectedNames(fls), QStringList{QStringLiteral("a.flac")});
        // Every question that comes up is counted and cancelled.
        int questions = 0;
        // A repeating timer, not a single shot: it also fires inside a question's own event loop,
        // so a second question would be counted and closed rather than left to block the test.
        QTimer answering;
        connect(&answering, &QTimer::timeout, this, [&questions] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(QMessageBox::Cancel)->click();
            }
        });
        answering.start(0);
        QTest::keyClick(list, Qt::Key(key));
        // Handles a load that the key press has only queued, so a question asked late is counted
        // too.
        handleEvents();
        answering.stop();
        QCOMPARE(questions, 1);
        QCOMPARE(selectedNames(fls), QStringList{QStringLiteral("a.flac")});
        // The current row is kept apart from the selection in a list widget. Both must return to
        // a.flac, or the next arrow key would start from the file that was refused.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"TITLE=Edited"});
    }

    void firstShownBesideTheMainWindow() {
        QTemporaryDir dir;
        EditorWindows windows;
        QVERIFY(startOnFirstFile(windows, dir.path() + u'/'));
        const QRect mainFrame = windows.mainWindow().frameGeometry();
        const QRect frame = windows.directoryWindow().frameGeometry();
        QVERIFY(!frame.intersects(mainFrame));
        // QRect's right is left + width - 1, the last column inside, so adding 1 gives the first
        // column outside. With a frame at 190 of width 222 that is 411 + 1 = 412: the two windows
        // touch without overlapping.
        QCOMPARE(frame.right() + 1, mainFrame.left());
        QCOMPARE(windows.directoryWindow().screen(), windows.mainWindow().screen());
    }

    // A question raised by a choice in the directory window stands over it (that it
    // takes the keyboard focus shows only on a desktop with a window manager).
    void questionStandsOverTheDirectoryWindow() {
        QTemporaryDir dir;
        EditorWindows windows;
        QVERIFY(startOnFirstFile(windows, dir.path() + u'/'));
        // Leaves an empty, modified document, so that choosing a file has to ask. The empty
        // entries compared at the end show that Cancel kept it.
        windows.mainWindow().findChild<QAction*>(QStringLiteral("newAction"))->trigger();
        QVERIFY(windows.mainWindow().isWindowModified());
        DirectoryWindow& fls = windows.directoryWindow();
        fls.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fls));
        // Stays null when no question comes up, which makes the comparison below fail.
        QWidget* parent = nullptr;
        // The load waits for the event loop, so no question is up when this call returns and the
        // timer can still be queued after it.
        fls.findChild<QListWidget*>(QStringLiteral("fileList"))->setCurrentRow(1);
        QTimer::singleShot(0, &fls, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // Read before the click, while the question is certain to exist.
            parent = box->parentWidget();
            box->button(QMessageBox::Cancel)->click();
        });
        handleEvents();
        QCOMPARE(parent, &fls);
        QCOMPARE(windows.mainWindow().document().entries(), TagList{});
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output is included after it.
VELMORA_WIDGET_TEST_MAIN(TestDirectoryWindow)
#include "tst_directorywindow.moc"
