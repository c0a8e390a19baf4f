/*
 * Drives the editor's main window through simulated keys, menu actions, drops and dialogs, and
 * checks the tag list, status texts, titles and written patches that result. A typical test writes
 * a small FLAC file, starts the editor in this process, acts on the grid or an action, then
 * compares the document's entries. A modal dialog holds up the call that opens it, so its answer
 * has to be queued before the triggering call, and the answer to a follow-up dialog before the
 * first one is closed. Exit codes and raw argument bytes are checked by running the program as a
 * child process. The tests share one temporary folder, where each keeps to file names of its own;
 * several make a separate folder instead.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "ErrorBoxes.h"
#include "IoProblem.h"
#include "ModalAnswer.h"
#include "PictureBlock.h"
#include "Startup.h"
#include "StatusLine.h"
#include "TrickyEntries.h"
#include "WidgetTest.h"

// The test tables keep their cells as QVariant, so a type used in addColumn and QFETCH has to be
// known to the meta-type system.
Q_DECLARE_METATYPE(TagList)

namespace {
// Column numbers of the grid's model. The enum is unscoped so that its values pass straight into
// index() and columnWidth(); the data tables wrap them in int(), because a cell's type has to be
// exactly that of its column.
enum { kField = 0, kValue = 1 };
// The ways an edited list can be replaced or emptied.
enum class Replacement { GetTagFrom, New, Drop, DirectorySelection };
// Keys that open a cell's editor and close it again without typing.
enum class OpenAndClose { F2Enter, EnterEnter, F2Down };

// What the main window looked like when it was first shown.
class FirstShow : public QObject {
public:
    // Watching starts here, so the object has to be built before startEditor shows the window. Qt
    // drops the filter by itself when this object is destroyed; in the tests it is declared after
    // the windows and therefore goes first.
    explicit FirstShow(MainWindow& window) : window_(window) { window.installEventFilter(this); }

    // Tells a window that was never shown from one shown with empty values, and also closes the
    // snapshot to later Show events.
    bool shown = false;
    bool openSoundEnabled = false;
    QString status;
    TagList tags;

protected:
    // An event filter runs before the window handles the event itself, so the values copied here
    // are those in place at the moment of showing. Anything start-up applied afterwards would be
    // missing from them, which is how startUp proves the order.
    bool eventFilter(QObject*, QEvent* event) override {
        // A window that is hidden and shown again gets another Show event; without the second
        // condition that one would overwrite the first snapshot.
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            openSoundEnabled =
                window_.findChild<QToolButton*>(QStringLiteral("openSoundButton"))->isEnabled();
            status = window_.findChild<StatusLine*>(QStringLiteral("statusText"))->message();
            tags = window_.document().entries();
        }
        // False lets the event go on to the window. True would swallow it, and the window would
        // miss its own Show.
        return false;
    }

private:
    MainWindow& window_;
};
// Runs the real program with argument bytes exactly as given, on the offscreen
// platform; its exit code (-1 when it had to be killed) and standard error.
struct Run {
    // Stays -1 when the pipe cannot be made, when the time runs out and when a signal ended the
    // program, so a test that expects 1 fails in all three cases.
    int exitCode = -1;
    std::string error;
};
// Forks and calls execv directly, because arguments passed as QString would be re-encoded and
// bytes that are not UTF-8 would not survive. Standard error comes back through a pipe that is
// emptied while waiting for the child to end.
Run runVelmora(const std::vector<std::string>& arguments) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    // From here two processes run the same code: pid is 0 in the child and the child's number in
    // the parent.
    const pid_t pid = ::fork();
    // The child puts the pipe in place of its standard error and then becomes the program. When
    // execv returns at all it has failed, and _exit leaves with 127 without running the exit
    // handlers copied from the test process.
    if (pid == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        // By convention argv[0] is the program itself. The casts only satisfy execv's signature,
        // which takes pointers to non-const char although it does not change the strings.
        std::vector<char*> argv{const_cast<char*>(VELMORA_BIN)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        // execv finds the end of the list by this null pointer, as it is given no count.
        argv.push_back(nullptr);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execv(VELMORA_BIN, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    Run run;
    int status = 0;
    char buffer[4096];
    // 3000 rounds with a sleep of 10 ms give the program about 30 seconds. The pipe is emptied in
    // each round, since a child that fills it would block in its write and not come to an end.
    for (int waited = 0; waited < 3000; ++waited) {
        // The read end is non-blocking: read gives -1 while there is nothing to fetch and 0 once
        // the write end is closed, and either ends the loop without waiting.
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            run.error.append(buffer, std::size_t(n));
        // WNOHANG makes this a poll: it gives 0 while the child still runs and the child's number
        // once it has ended and been reaped.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            // The child may have written its last words between the read above and its end, so the
            // pipe is emptied once more before it is closed.
            for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
                run.error.append(buffer, std::size_t(n));
            ::close(pipeFds[0]);
            // A program ended by a signal has no exit status, and WEXITSTATUS would mean nothing
            // for it.
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return run;
        }
        QTest::qSleep(10);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    // The time ran out and the child was killed and reaped. The exit code is still -1, while the
    // error text read so far is kept for the failure message.
    return run;
}
}  // namespace

// These declarations specialise a Qt template and have to stand at global scope, which is why they
// follow the unnamed namespace instead of sitting beside the enums.
Q_DECLARE_METATYPE(Replacement)
Q_DECLARE_METATYPE(OpenAndClose)
Q_DECLARE_METATYPE(QList<QKeyCombination>)

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, and its folder is removed with it. Files written for one
    // data row are still there for the next, so the tests write theirs anew each time.
    QTemporaryDir dir_;

    // Builds a path only; nothing is created, so it can also name a file that a test expects to
    // appear.
    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    // Goes by object name as well as type, so renaming the table in the window makes this return
    // null and the tests that use it at once crash rather than fail.
    static QTableView* gridOf(MainWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("tagGrid"));
    }
    // The names are those the actions carry as objects, not their menu texts, which hold mnemonic
    // marks and can change, as Undo's does.
    static QAction* actionOf(MainWindow& window, const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    // The cell editor that is open, if any (its name list may hold the focus).
    static QLineEdit* openEditor() {
        // Looks through all widgets of the application instead of asking for the focus widget,
        // which may be the list of names. The class is matched by its meta-object name, so its
        // header is not needed here.
        for (QWidget* widget : QApplication::allWidgets()) {
            // An editor that still exists but is hidden does not count as open. The tests that
            // check for a closed editor depend on this.
            if (widget->inherits("CellEditor") && widget->isVisible())
                return qobject_cast<QLineEdit*>(widget);
        }
        return nullptr;
    }
    // message() is the whole text. text() of the same label can be shortened to fit, as
    // aLongStatusLineElidesTheFileName shows, and so is unfit for comparing.
    static QString statusOf(MainWindow& window) {
        return window.findChild<StatusLine*>(QStringLiteral("statusText"))->message();
    }

    // Starts the editor on a sound file holding tags, with the grid focused on cell
    // (row, column).
    static bool startOn(EditorWindows& windows, const QString& sound, int row, int column) {
        // Returns false at the first step that fails, so callers wrap the call in QVERIFY and do
        // not go on with a window that cannot take keys.
        if (!startEditor(windows, commandLine({QStringLiteral("velmora"),
                                               QStringLiteral("--import-tag-from"), sound})))
            return false;
        MainWindow& window = windows.mainWindow();
        window.activateWindow();
        // Keyboard focus belongs to the active window. Without this wait the focus check at the
        // end, and the keys sent by the test afterwards, would depend on how quickly the platform
        // activates the window.
        if (!QTest::qWaitForWindowActive(&window)) return false;
        QTableView* grid = gridOf(window);
        grid->setFocus();
        // The row may equal the number of tags: the model has one empty row after them.
        // ClearAndSelect also selects the cell, which the actions on selected rows need.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(row, column),
                                                QItemSelectionModel::ClearAndSelect);
        return grid->hasFocus();
    }

    // Has to be called before the action that opens the dialog, since that action does not return
    // until the dialog is closed. Whatever the answer captures by reference must still exist when
    // the dialog comes; the tests use their own local variables, which outlive the blocking call.
    void answerModal(std::function<void(QWidget*)> answer) {
        answerModalWindow(this, std::move(answer));
    }
    // Answers the next message box with button, noting its text.
    void answerBox(QMessageBox::StandardButton button, QString& text) {
        // The button is copied, but text is a reference to the caller's string, which stays empty
        // when no message box came. Callers use that to tell whether a question was asked.
        answerModal([button, &text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            // Read before the click, which closes the box.
            text = box->text();
            box->button(button)->click();
        });
    }

    // Answers the next message box with button, noting its text, and a save dialog after
    // it, if one comes, with target.
    void answerWarningThenSaveTo(QMessageBox::StandardButton button, QString& text,
                                 const QString& target) {
        // Serves both answers with one call: for No the inner answer simply finds no file dialog,
        // for Yes it picks the target.
        answerModal([this, button, &text, target](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            text = box->text();
            // Queued before the click below, because the click lets the program go straight on to
            // the save dialog. The target is captured by value, as this inner function outlives
            // the outer one.
            answerModal([target](QWidget* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    files->selectFile(target);
                    // accept() is protected in QFileDialog but public in QDialog, and it is
                    // virtual, so the call through the base class still runs the file dialog's own
                    // version.
                    static_cast<QDialog*>(files)->accept();
                }
            });
            box->button(button)->click();
        });
    }

private slots:
    // Runs once before the other tests. If it fails, none of them is run, as they would have
    // nowhere to write.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Each row is a command line without the program name, and what the window must show for it.
    // In the titles, [*] is Qt's place for the modified mark; windowTitle() returns it unreplaced.
    void startUp_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("status");
        QTest::addColumn<TagList>("tags");
        QTest::addColumn<QString>("proposedName");
        QTest::addColumn<bool>("openSoundEnabled");
        QTest::addColumn<QString>("title");
        // Only the path is needed for the table; startUp writes the file before it starts the
        // editor.
        const QString song = tempPath(QStringLiteral("song.flac"));
        const TagList tags{"TITLE=Rain", "ARTIST=Ana"};
        // The sound id takes precedence in the patch's name: 42 gives 42.tag.txt, although
        // song.flac would give song.tag.txt.
        QTest::newRow("import and sound id")
            << QStringList{QStringLiteral("--import-tag-from"), song, QStringLiteral("--sound-id"),
                           QStringLiteral("42")}
            << QStringLiteral("Tag from ") + song << tags << "42.tag.txt" << true
            << "song.flac (id 42)[*] \u2014 Velmora";
        // The id option takes the next argument whatever it looks like, so --import-tag-from
        // becomes the id. The path is then left as a plain argument, and it is still loaded.
        QTest::newRow("sound id takes the option as its value")
            << QStringList{QStringLiteral("--sound-id"), QStringLiteral("--import-tag-from"), song}
            << QStringLiteral("Tag from ") + song << tags << "--import-tag-from.tag.txt" << true
            << "song.flac (id --import-tag-from)[*] \u2014 Velmora";
        QTest::newRow("import only") << QStringList{QStringLiteral("--import-tag-from"), song}
                                     << QStringLiteral("Tag from ") + song << tags << "song.tag.txt"
                                     << true << "song.flac[*] \u2014 Velmora";
        // Without a load there is nothing to name a patch after, nothing to play and no file in
        // the title.
        QTest::newRow("no arguments")
            << QStringList{} << QString() << TagList{} << QString() << false << "Velmora[*]";
    }
    void startUp() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, status);
        QFETCH(TagList, tags);
        QFETCH(QString, proposedName);
        QFETCH(bool, openSoundEnabled);
        QFETCH(QString, title);
        writeFlac(tempPath(QStringLiteral("song.flac")), {"TITLE=Rain", "ARTIST=Ana"});
        EditorWindows windows;
        // Installed before startEditor, which shows the window; later it would miss the event and
        // the checks below would see its defaults.
        FirstShow firstShow(windows.mainWindow());
        QVERIFY(!windows.directoryWindow().isVisible());
        QVERIFY(
            startEditor(windows, commandLine(QStringList{QStringLiteral("velmora")} + arguments)));
        // The command line was applied before the window was first shown.
        QVERIFY(firstShow.shown);
        // The three values come from the snapshot, not from the window as it is now, so they fail
        // if the command line is applied after showing.
        QCOMPARE(firstShow.status, status);
        QCOMPARE(firstShow.openSoundEnabled, openSoundEnabled);
        QCOMPARE(firstShow.tags, tags);
        QCOMPARE(QString::fromStdString(windows.mainWindow().document().proposedPatchName()),
                 proposedName);
        QVERIFY(!windows.directoryWindow().isVisible());
        // In this table a row has tags exactly when it loads a file, so the tags stand in for
        // whether a folder is known.
        QCOMPARE(actionOf(windows.mainWindow(), "viewDirectoryAction")->isEnabled(), !tags.empty());

        QTableView* grid = gridOf(windows.mainWindow());
        // One empty row follows the entries for adding a new one: two tags give three rows, an
        // empty list gives one.
        QCOMPARE(grid->model()->rowCount(), static_cast<int>(tags.size()) + 1);
        QCOMPARE(grid->model()->headerData(kField, Qt::Horizontal).toString(),
                 QStringLiteral("Field"));
        QCOMPARE(grid->columnWidth(kField), 200);
        // The Value column takes the rest of the window's width.
        QCOMPARE(grid->columnWidth(kField) + grid->columnWidth(kValue), grid->viewport()->width());
        QCOMPARE(grid->rowHeight(0), 24);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, kField));
        QCOMPARE(windows.mainWindow().windowTitle(), title);
        QVERIFY(!windows.mainWindow().isWindowModified());
    }

    // A read that fails after the file was opened, at start-up: the window is never
    // shown and start-up fails.
    void fatalStartUpError() {
        const QString broken = tempPath(QStringLiteral("unreadable.ogg"));
        // On Linux /proc/self/mem opens like a file, but reading at its start fails with EIO, as
        // nothing is mapped at address zero. The link thus gives a file whose open succeeds and
        // whose read does not, even for root.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        EditorWindows windows;
        FirstShow firstShow(windows.mainWindow());
        QVERIFY(!startEditor(windows, commandLine({QStringLiteral("velmora"),
                                                   QStringLiteral("--import-tag-from"), broken})));
        QVERIFY(!firstShow.shown);
        QVERIFY(!windows.mainWindow().isVisible());
    }

    // The same failure seen from outside: the program must end by itself with status 1 and name
    // the file and the reason on standard error.
    void fatalStartUpErrorExitStatus() {
        const QString broken = tempPath(QStringLiteral("unreadable-too.ogg"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        QProcess velmora;
        // The child gets the whole environment of the test and one changed variable, so that it
        // needs no display but still finds its libraries.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        velmora.setProcessEnvironment(environment);
        velmora.start(QStringLiteral(VELMORA_BIN), {QStringLiteral("--import-tag-from"), broken});
        QVERIFY(velmora.waitForFinished(30000));
        // A crash would also end the process; exitCode() is only meaningful after a normal exit,
        // so this is checked first.
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(velmora.readAllStandardError());
        QVERIFY2(error.contains(broken + QStringLiteral(": I/O error 5")), qPrintable(error));
    }

    // The command line reaches the program's rules byte for byte and whole: a load asked
    // for after each of these arguments still happens (here, of a file whose read fails,
    // which ends the program with the path on standard error).
    void argumentsArriveAsGiven_data() {
        // The arguments in "before" come ahead of the load option, and "name" is the file to load.
        // Both are byte strings, because a QString column could not hold some of these rows
        // unchanged.
        QTest::addColumn<std::vector<std::string>>("before");
        QTest::addColumn<std::string>("name");
        using Args = std::vector<std::string>;
        // The single byte E9 is an é in Latin-1 but no valid UTF-8, so converting it to text and
        // back could give the name of a different file.
        QTest::newRow("a file name that is not UTF-8") << Args{} << std::string("caf\xe9.ogg");
        QTest::newRow("a sound id that is not UTF-8")
            << Args{"--sound-id", "\xff\xfe"} << std::string("a.ogg");
        // Qt's own option parsing removes the options it knows, some of them together with the
        // argument that follows. If it took -session and --import-tag-from here, --sound-id would
        // be left to take the path as its value and nothing would be loaded.
        QTest::newRow("Qt's -session as a sound id")
            << Args{"--sound-id", "-session"} << std::string("a.ogg");
        QTest::newRow("Qt's -platform as a sound id")
            << Args{"--sound-id", "-platform"} << std::string("a.ogg");
        QTest::newRow("Qt's -style alone") << Args{"-style"} << std::string("a.ogg");
        QTest::newRow("Qt's -display alone") << Args{"-display"} << std::string("a.ogg");
        // The id is 10,001 bytes long, 5000 on each side of the line break, so a fixed buffer or a
        // line-by-line hand-over would cut it.
        QTest::newRow("a long, multi-line sound id")
            << Args{"--sound-id", std::string(5000, 'i') + "\n" + std::string(5000, 'j')}
            << std::string("a.ogg");
        QTest::newRow("an empty argument") << Args{"--sound-id", ""} << std::string("a.ogg");
    }
    void argumentsArriveAsGiven() {
        QFETCH(std::vector<std::string>, before);
        QFETCH(std::string, name);
        QTemporaryDir dir;
        // The name is joined as bytes, since passing it through QString would alter the row that
        // is not UTF-8. For the same reason the link is made with symlink() and not with
        // QFile::link.
        const std::string path = QFile::encodeName(dir.path()).toStdString() + "/" + name;
        QVERIFY(::symlink("/proc/self/mem", path.c_str()) == 0);
        std::vector<std::string> arguments = before;
        arguments.push_back("--import-tag-from");
        arguments.push_back(path);
        const Run run = runVelmora(arguments);
        // The status 1 tells the program's own failure from 127, when it could not be run, and
        // from -1, when it had to be killed.
        QCOMPARE(run.exitCode, 1);
        // The message holds the exact path, so finding it shows both that the load was attempted
        // and that the name arrived unaltered.
        QVERIFY2(run.error.find(path + ": I/O error 5") != std::string::npos, run.error.c_str());
    }

    // After start-up the same read failure is no longer fatal: it is shown in a box, and the list
    // loaded before stays in place with the window open.
    void readErrorWhileRunningIsShownAndSurvived() {
        const QString sound = tempPath(QStringLiteral("running.flac"));
        writeFlac(sound, {"T=Rain"});
        const QString broken = tempPath(QStringLiteral("unreadable-later.ogg"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"),
                                                  QStringLiteral("--import-tag-from"), sound})));
        QString caption;
        QString text;
        answerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        // Returns only after the box has been answered, so caption and text are filled in by the
        // next line.
        windows.mainWindow().loadTagsFrom(broken.toStdString());
        QCOMPARE(caption, QStringLiteral("Velmora"));
        QCOMPARE(text, QStringLiteral("I/O error 5."));
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"T=Rain"});
        QVERIFY(windows.mainWindow().isVisible());
    }

    void errorText_data() {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        // The reason gets a closing dot here, while the start-up message on standard error is
        // checked without one.
        QTest::newRow("dot appended") << EACCES << "File access denied.";
        // The text ends in the character 5, code 0x35, which comes after the dot, 0x2E; the dot is
        // still added after it.
        QTest::newRow("digit sorts after the dot") << EIO << "I/O error 5.";
    }
    void errorText() {
        QFETCH(int, error);
        QFETCH(QString, text);
        // The leading colons pick the free function. Inside this class the plain name means the
        // test slot itself, which takes no arguments.
        QCOMPARE(::errorText(IoProblem::fromErrno(error, "x.ogg")), text);
    }

    // How an editor opens: typing replaces the text, F2 keeps it with the caret at
    // the end, Enter selects it. Every change reaches the list at once.
    void openingTheEditor_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::string>("entry");
        // The key that opens the editor is also its first character: S gives "s", and typing "now"
        // after it makes "snow" in place of "Rain".
        QTest::newRow("typing replaces") << int(Qt::Key_S) << "now" << std::string("T=snow");
        // Nothing is selected and the caret stands after "Rain", so the typed "s" is added to it.
        QTest::newRow("F2 keeps, caret at the end")
            << int(Qt::Key_F2) << "s" << std::string("T=Rains");
        QTest::newRow("Enter selects") << int(Qt::Key_Return) << "Hail" << std::string("T=Hail");
        // Nothing is typed afterwards. Opening with Backspace alone must already have emptied the
        // value in the list, leaving the field and its equals sign.
        QTest::newRow("Backspace clears") << int(Qt::Key_Backspace) << "" << std::string("T=");
    }
    void openingTheEditor() {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(std::string, entry);
        const QString sound = tempPath(QStringLiteral("open.flac"));
        writeFlac(sound, {"T=Rain", "U=Sun"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key(key), Qt::NoModifier);
        QVERIFY(openEditor());
        QTest::keyClicks(openEditor(), typed);
        // Compared while the editor is still open: no Return was pressed, so the entry can only
        // have changed through the typing itself.
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{entry, "U=Sun"}));
    }

    // Opening and closing a cell's editor, on any entry, changes no byte and leaves the
    // list unedited.
    void openAndCloseKeepsTheBytes_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<int>("column");
        QTest::addColumn<OpenAndClose>("keys");
        // Each entry holds something a trip through an editor could change. Byte E9 is no valid
        // UTF-8, and 40,000 characters exceed QLineEdit's default limit of 32,767. The third entry
        // starts with 602 plain bytes, so looking only at its first 512 would take it for UTF-8.
        // The last two have no equals sign, or spaces that trimming would remove.
        const std::vector<std::pair<const char*, std::string>> entries{
            {"Latin-1", "ARTIST=Caf\xe9"},
            {"40,000-character value", "COMMENT=" + std::string(40000, 'c')},
            {"valid UTF-8 for 512 bytes, then not",
             "D=" + std::string(600, 'a') + "\xc3\xa9 caf\xe9"},
            {"no equals", "LONELY"},
            {"spaces around", " A = b "},
        };
        // Five entries with three ways to open and close make fifteen rows, each named after its
        // entry and its keys.
        for (const auto& [name, entry] : entries) {
            QTest::addRow("%s, F2 Enter on the value", name)
                << entry << int(kValue) << OpenAndClose::F2Enter;
            QTest::addRow("%s, Enter Enter on the field", name)
                << entry << int(kField) << OpenAndClose::EnterEnter;
            QTest::addRow("%s, F2 Down on the value", name)
                << entry << int(kValue) << OpenAndClose::F2Down;
        }
    }
    void openAndCloseKeepsTheBytes() {
        QFETCH(std::string, entry);
        QFETCH(int, column);
        QFETCH(OpenAndClose, keys);
        const QString sound = tempPath(QStringLiteral("untouched.flac"));
        writeFlac(sound, {entry, "NEXT=1"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, column));
        QTableView* grid = gridOf(windows.mainWindow());
        QTest::keyClick(grid, keys == OpenAndClose::EnterEnter ? Qt::Key_Return : Qt::Key_F2);
        QVERIFY(openEditor());
        // The editor must start with exactly the model's edit text. Any difference between the two
        // would look like an edit when the editor closes.
        QCOMPARE(openEditor()->text(), grid->currentIndex().data(Qt::EditRole).toString());
        QTest::keyClick(openEditor(), keys == OpenAndClose::F2Down ? Qt::Key_Down : Qt::Key_Return);
        QVERIFY(!openEditor());
        // The bytes are compared first, then the modified mark, as writing back equal bytes could
        // still have counted as an edit.
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{entry, "NEXT=1"}));
        QVERIFY(!windows.mainWindow().isWindowModified());
    }

    // Row 1 is the empty row after the only entry. Opening its editor must not add an entry, nor
    // must typing a character and taking it back.
    void enterEnterOnTheLastRowAppendsNothing() {
        const QString sound = tempPath(QStringLiteral("last.flac"));
        writeFlac(sound, {"A=1"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 1, kField));
        QTableView* grid = gridOf(windows.mainWindow());
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(openEditor());
        QTest::keyClick(openEditor(), Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_F2);
        // The pointer is kept through the next keys because the editor stays open until Return.
        QLineEdit* editor = openEditor();
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"A=1"});
        // One entry and the empty row: a leftover blank entry would make this three.
        QCOMPARE(grid->model()->rowCount(), 2);
        QVERIFY(!windows.mainWindow().isWindowModified());
    }

    // Every action that would replace or empty an edited list asks first; Cancel leaves
    // everything as it was.
    void replacingAnEditedListAsks_data() {
        // Four ways to replace the list and three answers give twelve rows. The answer is stored
        // as an int, because the column needs a plain type, and is cast back to a button later.
        QTest::addColumn<Replacement>("action");
        QTest::addColumn<int>("answer");
        const std::vector<std::pair<const char*, Replacement>> actions{
            {"Get Tag from", Replacement::GetTagFrom},
            {"New", Replacement::New},
            {"drop", Replacement::Drop},
            {"directory selection", Replacement::DirectorySelection},
        };
        for (const auto& [name, action] : actions) {
            QTest::addRow("%s, write", name) << action << int(QMessageBox::Save);
            QTest::addRow("%s, discard", name) << action << int(QMessageBox::Discard);
            QTest::addRow("%s, cancel", name) << action << int(QMessageBox::Cancel);
        }
    }
    void replacingAnEditedListAsks() {
        QFETCH(Replacement, action);
        QFETCH(int, answer);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("a.flac"));
        const QString second = dir.filePath(QStringLiteral("b.flac"));
        const QString patch = dir.filePath(QStringLiteral("edited.tag.txt"));
        writeFlac(first, {"T=a"});
        writeFlac(second, {"T=b"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, first, 0, kValue));
        // Replaces "a" by "x", so the edited entry is T=x. The checks below recognise by it
        // whether the old list was kept, written or lost.
        QTest::keyClick(gridOf(window), Qt::Key_X);
        QTest::keyClick(openEditor(), Qt::Key_Return);
        QVERIFY(window.isWindowModified());
        // The list of files has to be filled before a row can be picked in it. Opening the
        // directory window raises no question, since it replaces nothing.
        if (action == Replacement::DirectorySelection)
            actionOf(window, "viewDirectoryAction")->trigger();

        // The question, then for Write the save dialog; Get Tag from first shows its own.
        QString question;
        // Wrapped in a function because the right moment to queue the answer differs between the
        // actions. The values are copied since the answer runs later; question is a reference to
        // the test's string.
        auto answerQuestion = [this, answer, patch, &question] {
            answerModal([this, answer, patch, &question](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box) return;
                question = box->text();
                // Only Write is followed by a save dialog, so only then is a second answer queued.
                // It is queued before the button is clicked, as the dialog comes up during that
                // click.
                if (answer == QMessageBox::Save) {
                    answerModal([patch](QWidget* saving) {
                        if (auto* files = qobject_cast<QFileDialog*>(saving)) {
                            files->selectFile(patch);
                            static_cast<QDialog*>(files)->accept();
                        }
                    });
                }
                box->button(QMessageBox::StandardButton(answer))->click();
            });
        };
        // The two events below keep only a pointer to this data, so it has to live until both have
        // been handled.
        QMimeData dropped;
        dropped.setUrls({QUrl::fromLocalFile(second)});
        // No real drag takes place here, so both events are made by hand. A drop is preceded by an
        // enter event, in which the window decides whether it takes the data.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton,
                              Qt::NoModifier);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QListWidget* files =
            windows.directoryWindow().findChild<QListWidget*>(QStringLiteral("fileList"));
        switch (action) {
            case Replacement::GetTagFrom:
                // Here the file dialog comes first and the question after it, so the question's
                // answer is queued from inside the first one, just before the file is accepted.
                answerModal([second, answerQuestion](QWidget* modal) {
                    auto* opening = qobject_cast<QFileDialog*>(modal);
                    if (!opening) return;
                    answerQuestion();
                    opening->selectFile(second);
                    static_cast<QDialog*>(opening)->accept();
                });
                actionOf(window, "getTagAction")->trigger();
                break;
            case Replacement::New:
                answerQuestion();
                actionOf(window, "newAction")->trigger();
                break;
            case Replacement::Drop:
                answerQuestion();
                QApplication::sendEvent(&window, &enter);
                // sendEvent delivers at once, so the question is asked and answered before this
                // line returns.
                QApplication::sendEvent(&window, &drop);
                break;
            case Replacement::DirectorySelection:
                // The selection loads once its change has been handled.
                files->setCurrentRow(1);
                // Setting the row does not block, so the answer can still be queued after it.
                // processEvents then runs the load, and with it the question.
                answerQuestion();
                QCoreApplication::processEvents();
                break;
        }
        QVERIFY2(question.contains(QStringLiteral("edited since a patch was last written")),
                 qPrintable(question));
        // Write and Discard both go on with the action and differ only in whether the patch is
        // written first.
        const bool replaced = answer != QMessageBox::Cancel;
        const TagList after = action == Replacement::New ? TagList{} : TagList{"T=b"};
        // After Cancel the edited T=x is still there. Otherwise the list is empty for New, and
        // holds b.flac's T=b for the three actions that load a file.
        QCOMPARE(window.document().entries(), replaced ? after : TagList{"T=x"});
        // New empties the list, which then differs from the one last saved.
        QCOMPARE(window.isWindowModified(), !replaced || action == Replacement::New);
        QCOMPARE(QFile::exists(patch), answer == QMessageBox::Save);
        // The patch holds the list as it was before being replaced, so it was written ahead of the
        // load. Entries end in CR LF.
        if (answer == QMessageBox::Save) QCOMPARE(testfiles::read(patch), QByteArray("T=x\r\n"));
        const bool loads = action != Replacement::New;
        // New empties the list but keeps the sound file, so the path changes only for an action
        // that loads and was not cancelled.
        QCOMPARE(QString::fromStdString(window.document().soundPath()),
                 replaced && loads ? second : first);
        // The list has moved to b.flac before the question is asked. Cancel has to move it back,
        // or it would point at a file other than the one shown.
        if (action == Replacement::DirectorySelection)
            QCOMPARE(files->currentItem()->text(),
                     replaced ? QStringLiteral("b.flac") : QStringLiteral("a.flac"));
    }

    // A list that was not read whole is written only when the user agrees, with the
    // file, the reason and the count named.
    // The questions asked before a patch is written, each in its window's box: a list
    // not read whole, rows the user changed that are no valid comment (entries read and
    // untouched are written as read, without a question), and line breaks. No writes
    // nothing; Yes goes on to the save dialog.
    void writeQuestions_data() {
        // In this table NoButton means that no question may come, a null "written" that no patch
        // may appear, and an empty "opening" or "notWritten" that the text is not checked. "holds"
        // and "lacks" are parts the question must and must not contain.
        QTest::addColumn<TagList>("entries");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("typeEmptyField");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QStringList>("holds");
        QTest::addColumn<QStringList>("lacks");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("notWritten");
        // The file is shortened inside its last entry, so of these two only T=1 can be read. That
        // is the one entry the question speaks of.
        const TagList cut{"T=1", "U=2"};
        const TagList latin{"TITLE=caf\xe9", "A=b"};
        const TagList lyrics{"LYRICS=one\ntwo", "T=Rain"};
        // %1 stands for the sound file's path, which is known only in the test itself and filled
        // in there.
        const QString notWhole = QStringLiteral("The tags of %1 were not read whole (truncated: ");
        const QStringList oneShown{QStringLiteral("only the 1 entry shown")};
        QTest::newRow("not read whole: no writes nothing")
            << cut << true << false << int(QMessageBox::No) << notWhole << oneShown << QStringList()
            << QByteArray() << QStringLiteral("Patch not written: the tags were not read whole");
        QTest::newRow("not read whole: yes writes")
            << cut << true << false << int(QMessageBox::Yes) << notWhole << oneShown
            << QStringList() << QByteArray("T=1\r\n") << QString();
        QTest::newRow("untouched Latin-1 entry: no question")
            << latin << false << false << int(QMessageBox::NoButton) << QString() << QStringList()
            << QStringList() << QByteArray("TITLE=caf\xe9\r\nA=b\r\n") << QString();
        // Emptying the second field turns A=b into =b, which is no valid comment. The question
        // names row 2, counted from one, but not row 1: its Latin-1 byte is also invalid, yet it
        // was read that way and not touched.
        QTest::newRow("an invalid row typed: asked")
            << latin << false << true << int(QMessageBox::Yes) << QString()
            << QStringList{QStringLiteral("row 2:")} << QStringList{QStringLiteral("row 1:")}
            << QByteArray("TITLE=caf\xe9\r\n=b\r\n") << QString();
        QTest::newRow("line break: no writes nothing")
            << lyrics << false << false << int(QMessageBox::No) << QString()
            << QStringList{QStringLiteral("line break")} << QStringList() << QByteArray()
            << QString();
        // The line feed inside the value is written as it is. The patch then has three lines for
        // two entries, which is what the question warns of.
        QTest::newRow("line break: yes writes")
            << lyrics << false << false << int(QMessageBox::Yes) << QString()
            << QStringList{QStringLiteral("line break")} << QStringList()
            << QByteArray("LYRICS=one\ntwo\r\nT=Rain\r\n") << QString();
    }
    void writeQuestions() {
        QFETCH(TagList, entries);
        QFETCH(bool, cut);
        QFETCH(bool, typeEmptyField);
        QFETCH(int, answer);
        QFETCH(QString, opening);
        QFETCH(QStringList, holds);
        QFETCH(QStringList, lacks);
        QFETCH(QByteArray, written);
        QFETCH(QString, notWritten);
        QTemporaryDir dir;
        const QString sound = dir.filePath(QStringLiteral("sound.flac"));
        const std::string whole = bytes::flacFile(entries, "v");
        // Taking the last two bytes away leaves the beginning readable and the tag incomplete.
        testfiles::write(sound, cut ? whole.substr(0, whole.size() - 2) : whole);
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"),
                                                  QStringLiteral("--import-tag-from"), sound})));
        QAbstractItemModel* model = gridOf(windows.mainWindow())->model();
        // Index row 1 is the second entry and column 0 its field. Going through the model counts
        // as an edit by the user, just like typing.
        if (typeEmptyField) QVERIFY(model->setData(model->index(1, 0), QString()));
        const QString target = dir.filePath(QStringLiteral("sound.tag.txt"));
        QString warning;
        if (answer != QMessageBox::NoButton) {
            answerWarningThenSaveTo(QMessageBox::StandardButton(answer), warning, target);
        } else {
            // With no question expected, the first modal window has to be the save dialog itself.
            answerModal([target](QWidget* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    files->selectFile(target);
                    static_cast<QDialog*>(files)->accept();
                }
            });
        }
        actionOf(windows.mainWindow(), "writePatchAction")->trigger();
        // Checks both directions: a question that is missing and one that should not have come.
        QCOMPARE(warning.isEmpty(), answer == QMessageBox::NoButton);
        if (!opening.isEmpty())
            QVERIFY2(warning.startsWith(opening.arg(sound)), qPrintable(warning));
        for (const QString& part : holds) QVERIFY2(warning.contains(part), qPrintable(warning));
        for (const QString& part : lacks) QVERIFY2(!warning.contains(part), qPrintable(warning));
        // Null and not empty is the test here, as a default QByteArray marks the rows in which
        // nothing may be written.
        QCOMPARE(QFile::exists(target), !written.isNull());
        if (!written.isNull()) QCOMPARE(testfiles::read(target), written);
        if (!notWritten.isEmpty()) {
            // No says why for a while, over the status text, which stays to come back.
            QCOMPARE(windows.mainWindow().statusBar()->currentMessage(), notWritten);
            const auto* text =
                windows.mainWindow().findChild<StatusLine*>(QStringLiteral("statusText"));
            QVERIFY(text->message().startsWith(QStringLiteral("Tag from ") + sound));
        }
        // Once the user has agreed and the patch is written, no passing message may cover the
        // status text.
        if (cut && !written.isNull())
            QCOMPARE(windows.mainWindow().statusBar()->currentMessage(), QString());
    }

    // With nothing to name the patch after, the dialog shows no name, not the one last
    // written to.
    void anEmptyProposedNameShowsEmpty() {
        QTemporaryDir dir;
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        QStringList shown;
        // The first round writes first.tag.txt. The second shows whether the dialog then offers
        // that name again instead of an empty one.
        for (int round = 0; round < 2; ++round) {
            answerModal([&shown, &dir](QWidget* modal) {
                auto* files = qobject_cast<QFileDialog*>(modal);
                if (!files) return;
                // This is the name Qt gives the field in its own file dialog. If a platform dialog
                // were used there would be none, and the marker text makes the comparison fail
                // with a readable reason.
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                shown << (name ? name->text() : QStringLiteral("<no name field>"));
                files->selectFile(dir.filePath(QStringLiteral("first.tag.txt")));
                static_cast<QDialog*>(files)->accept();
            });
            actionOf(windows.mainWindow(), "writePatchAction")->trigger();
        }
        QCOMPARE(shown, (QStringList{QString(), QString()}));
    }

    // The Edit menu's keys on the grid: each action is one step, named in the menu.
    void editingKeys_data() {
        // Start rows count from zero, so 1 is B=2 and 3 is the empty row after the three entries.
        // The undo text is the name of the step that Undo would take back next, or plain Undo when
        // there is none.
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<TagList>("expected");
        QTest::addColumn<QString>("undoText");
        using K = QList<QKeyCombination>;
        const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
        const auto alt = [](Qt::Key key) { return QKeyCombination(Qt::AltModifier, key); };
        QTest::newRow("Ctrl+Del deletes, named in Undo")
            << 1 << K{ctrl(Qt::Key_Delete)} << TagList{"A=1", "C=3"} << "Undo Delete Row";
        QTest::newRow("Ctrl+Z undoes it") << 1 << K{ctrl(Qt::Key_Delete), ctrl(Qt::Key_Z)}
                                          << TagList{"A=1", "B=2", "C=3"} << "Undo";
        QTest::newRow("Ctrl+Shift+Z redoes")
            << 1
            << K{ctrl(Qt::Key_Delete), ctrl(Qt::Key_Z),
                 QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)}
            << TagList{"A=1", "C=3"} << "Undo Delete Row";
        QTest::newRow("Ctrl+Y redoes")
            << 1 << K{ctrl(Qt::Key_Delete), ctrl(Qt::Key_Z), ctrl(Qt::Key_Y)}
            << TagList{"A=1", "C=3"} << "Undo Delete Row";
        QTest::newRow("Alt+Up moves the row up")
            << 2 << K{alt(Qt::Key_Up)} << TagList{"A=1", "C=3", "B=2"} << "Undo Move Row Up";
        // The selection moves along with the row: A goes from row 0 to 1 and then to 2. If it
        // stayed behind, the second key would move B back down.
        QTest::newRow("Alt+Down twice") << 0 << K{alt(Qt::Key_Down), alt(Qt::Key_Down)}
                                        << TagList{"B=2", "C=3", "A=1"} << "Undo Move Row Down";
        QTest::newRow("the empty last row never moves")
            << 3 << K{alt(Qt::Key_Up)} << TagList{"A=1", "B=2", "C=3"} << "Undo";
        QTest::newRow("Ctrl+C then Ctrl+V duplicates before the row")
            << 0 << K{ctrl(Qt::Key_C), ctrl(Qt::Key_V)} << TagList{"A=1", "A=1", "B=2", "C=3"}
            << "Undo Paste";
        // After the cut B is at row 0. Down goes to C, and pasting puts A before the current row,
        // between B and C.
        QTest::newRow("Ctrl+X cuts, Ctrl+V pastes it back elsewhere")
            << 0 << K{ctrl(Qt::Key_X), QKeyCombination(Qt::Key_Down), ctrl(Qt::Key_V)}
            << TagList{"B=2", "A=1", "C=3"} << "Undo Paste";
        QTest::newRow("Ctrl+A selects every row for Ctrl+Del")
            << 0 << K{ctrl(Qt::Key_A), ctrl(Qt::Key_Delete)} << TagList{} << "Undo Delete Rows";
        // The two selected rows move as a block past C, in one step and in their own order.
        QTest::newRow("Shift+Down selects two rows to move")
            << 0 << K{QKeyCombination(Qt::ShiftModifier, Qt::Key_Down), alt(Qt::Key_Down)}
            << TagList{"C=3", "A=1", "B=2"} << "Undo Move Row Down";
        // The new entry is an empty string without an equals sign, placed before the current row.
        QTest::newRow("Ctrl+I inserts")
            << 1 << K{ctrl(Qt::Key_I)} << TagList{"A=1", "", "B=2", "C=3"} << "Undo Insert Row";
    }
    void editingKeys() {
        QFETCH(int, startRow);
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(TagList, expected);
        QFETCH(QString, undoText);
        const QString sound = tempPath(QStringLiteral("keys.flac"));
        writeFlac(sound, {"A=1", "B=2", "C=3"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, startRow, kField));
        for (const QKeyCombination key : keys)
            QTest::keyClick(gridOf(windows.mainWindow()), key.key(), key.keyboardModifiers());
        QCOMPARE(windows.mainWindow().document().entries(), expected);
        // The menu text holds an & before its mnemonic letter, which has to go before comparing.
        QCOMPARE(actionOf(windows.mainWindow(), "undoAction")->text().remove(QLatin1Char('&')),
                 undoText);
    }

    // Ctrl+A, Ctrl+X, Ctrl+V gives the list back byte for byte, whatever its entries
    // hold; the clipboard offers the text to other programs too.
    void cutAndPasteBackKeepsTheBytes() {
        // Entries chosen to be hard to carry through text. The first two appear in the clipboard
        // check below, with their tabs and leading spaces.
        const TagList& entries = testfiles::trickyEntries();
        const QString sound = tempPath(QStringLiteral("roundtrip.flac"));
        writeFlac(sound, entries);
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kField));
        QTableView* grid = gridOf(windows.mainWindow());
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(windows.mainWindow().document().entries(), TagList{});
        // The plain text offered to other programs joins the entries with line feeds and keeps
        // their white space.
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(
            QStringLiteral("TAB=\ta\t\nSP=  lead")));
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(windows.mainWindow().document().entries(), entries);
        // The cut and the paste are two steps, but the list is again equal to the one read, and
        // that is what counts as unmodified.
        QVERIFY(!windows.mainWindow().isWindowModified());
    }

    // What another program put on the clipboard pastes as lines of text.
    void pasteFromAnotherProgram_data() {
        // The test puts the same plain text on the clipboard for both rows and then adds these
        // bytes under the given type. In the first row they replace the text by itself in UTF-8.
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain text") << "text/plain" << QByteArray("X=1\r\nY=\xc3\xa9\n");
        // The length 9 is given because the bytes contain zeros, at which a constructor taking
        // only the literal would stop. Damaged data of the program's own type must give way to the
        // plain text beside it.
        QTest::newRow("a damaged entry list beside it")
            << "application/x-velmora-entries" << QByteArray("VLEL\1\0\0\0\7", 9);
    }
    void pasteFromAnotherProgram() {
        QFETCH(QString, mimeType);
        QFETCH(QByteArray, bytes);
        const QString sound = tempPath(QStringLiteral("paste.flac"));
        writeFlac(sound, {"A=1"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kField));
        auto* data = new QMimeData;
        data->setText(QStringLiteral("X=1\r\nY=\u00e9\n"));
        data->setData(mimeType, bytes);
        // The clipboard takes ownership of the data, so it is made with new and not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_V, Qt::ControlModifier);
        // Both CR LF and a bare LF end a line, the last one adds no empty entry, and the lines go
        // in before the current row.
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{"X=1", "Y=\xc3\xa9", "A=1"}));
    }

    // Inside an open cell editor the clipboard and undo keys are the editor's own.
    void editorKeysStayInTheEditor() {
        const QString sound = tempPath(QStringLiteral("inside.flac"));
        writeFlac(sound, {"A=1", "B=2"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_F2);
        QLineEdit* editor = openEditor();
        QTest::keyClicks(editor, QStringLiteral("xy"));
        // The editor holds "1xy" at this point. Its own undo takes back the typing only, and the
        // editor has to stay open, so the window's Undo must not have taken the key.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(openEditor());
        QCOMPARE(editor->text(), QStringLiteral("1"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        // End drops the selection, so the copied "1" is added after the old one and makes "11"
        // instead of replacing it.
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor->text(), QStringLiteral("11"));
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{"A=11", "B=2"}));
        QTest::keyClick(editor, Qt::Key_Return);
        // Closed, the typing is one step.
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{"A=1", "B=2"}));
        QVERIFY(!windows.mainWindow().isWindowModified());
    }

    // Ctrl+E: the whole value in a multi-line editor; OK is one step, Cancel nothing.
    void valueEditor_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<TagList>("expected");
        // The text box works with plain line feeds, but the value read has CR LF. The added
        // "\nthree" must be stored with CR LF too, so that the value does not end up with mixed
        // line ends.
        QTest::newRow("OK applies, line breaks kept")
            << true << TagList{"L=one\r\ntwo\r\nthree", "T=1"};
        QTest::newRow("Cancel changes nothing") << false << TagList{"L=one\r\ntwo", "T=1"};
    }
    void valueEditor() {
        QFETCH(bool, accept);
        QFETCH(TagList, expected);
        const QString sound = tempPath(QStringLiteral("value.flac"));
        writeFlac(sound, {"L=one\r\ntwo", "T=1"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QString shown;
        answerModal([accept, &shown](QWidget* modal) {
            auto* text = modal->findChild<QPlainTextEdit*>(QStringLiteral("valueText"));
            if (!text) return;
            shown = text->toPlainText();
            // insertPlainText writes at the cursor, which a newly filled text box has at the
            // start.
            text->moveCursor(QTextCursor::End);
            text->insertPlainText(QStringLiteral("\nthree"));
            accept ? static_cast<QDialog*>(modal)->accept()
                   : static_cast<QDialog*>(modal)->reject();
        });
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_E, Qt::ControlModifier);
        // Shown without the carriage returns, as a text document holds line breaks in a single
        // form. This also fails if the dialog never came.
        QCOMPARE(shown, QStringLiteral("one\ntwo"));
        QCOMPARE(windows.mainWindow().document().entries(), expected);
    }

    // A picture entry made by an encoder shows as what it is, its bytes untouched; a
    // damaged one shows as text, marked with why.
    void pictureRows() {
        const QString sound = QStringLiteral(VELMORA_FIXTURES "/opus-picture.opus");
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"),
                                                  QStringLiteral("--import-tag-from"), sound})));
        QTableView* grid = gridOf(windows.mainWindow());
        const TagList& tags = windows.mainWindow().document().entries();
        // Searched for rather than indexed, so the test does not depend on where the encoder put
        // the entry.
        const auto found = std::ranges::find_if(tags, [](const std::string& entry) {
            return entry.starts_with("METADATA_BLOCK_PICTURE=");
        });
        QVERIFY(found != tags.end());
        // Entries and grid rows are in the same order, so the position in the list is also the
        // row.
        const int row = int(found - tags.begin());
        const QModelIndex value = grid->model()->index(row, kValue);
        QCOMPARE(value.data().toString(),
                 QString::fromUtf8("front cover, image/png, 4\u00d73, 96 B"));
        QVERIFY(!value.data(Qt::DecorationRole).value<QImage>().isNull());
        QVERIFY(value.data(Qt::ToolTipRole)
                    .toString()
                    .startsWith(QStringLiteral("<img src=\"data:image/png;base64,")));
        // Editing and copying must see the raw value, not the description on display, so the edit
        // text equals all that follows the first equals sign.
        QCOMPARE(value.data(Qt::EditRole).toString().toStdString(),
                 found->substr(found->find('=') + 1));
        QVERIFY(!windows.mainWindow().isWindowModified());

        const QString damaged = tempPath(QStringLiteral("damaged-picture.flac"));
        writeFlac(damaged, {"METADATA_BLOCK_PICTURE=AAAAAw==", "T=1"});
        windows.mainWindow().loadTagsFrom(damaged.toStdString());
        const QModelIndex broken = grid->model()->index(0, kValue);
        QCOMPARE(broken.data().toString(), QStringLiteral("AAAAAw=="));
        // The row header's closing mark shows that something is wrong with the entry, and its
        // tooltip gives the reason.
        QVERIFY(grid->model()->headerData(0, Qt::Vertical).toString().endsWith(u'!'));
        QVERIFY2(
            grid->model()
                ->headerData(0, Qt::Vertical, Qt::ToolTipRole)
                .toString()
                .startsWith(QStringLiteral("damaged picture: ")),
            qPrintable(grid->model()->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString()));
    }

    // Add Picture appends the file's bytes as a picture entry, one step; Save Picture As
    // writes them back byte for byte.
    void addAndSavePictureRoundTrip() {
        QTemporaryDir dir;
        const QString sound = dir.filePath(QStringLiteral("plain.flac"));
        writeFlac(sound, {"T=1"});
        // Width and height differ, so a mix-up of the two would be noticed below.
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString picture = dir.filePath(QStringLiteral("cover.png"));
        QVERIFY(image.save(picture, "PNG"));
        const QByteArray pictureBytes = testfiles::read(picture);
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        answerModal([this, picture](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            // Choosing the file is followed by a question for the kind of picture. Its answer is
            // queued before the file is accepted, as the second dialog comes up during that call.
            answerModal([](QWidget* next) {
                if (auto* type = qobject_cast<QInputDialog*>(next)) {
                    type->setTextValue(QStringLiteral("back cover"));
                    type->accept();
                }
            });
            files->selectFile(picture);
            static_cast<QDialog*>(files)->accept();
        });
        actionOf(windows.mainWindow(), "addPictureAction")->trigger();
        const TagList& tags = windows.mainWindow().document().entries();
        QCOMPARE(tags.size(), std::size_t(2));
        // 23 is the length of "METADATA_BLOCK_PICTURE=" with its equals sign; what follows is the
        // value itself.
        const PictureParse added = parsePictureValue(std::string_view(tags[1]).substr(23));
        QVERIFY2(added.ok(), qPrintable(added.error));
        // In FLAC's list of picture types the back cover is number 4, so the text chosen in the
        // dialog became that number.
        QCOMPARE(added.picture.type, 4u);
        QCOMPARE(added.picture.mimeType, QByteArray("image/png"));
        QCOMPARE(added.picture.width, 7u);
        QCOMPARE(added.picture.height, 5u);
        QCOMPARE(added.picture.data, pictureBytes);
        QCOMPARE(actionOf(windows.mainWindow(), "undoAction")->text().remove(u'&'),
                 QStringLiteral("Undo Add Picture"));
        // The user lands on the new picture's row.
        QTableView* grid = gridOf(windows.mainWindow());
        QCOMPARE(grid->currentIndex().row(), 1);
        // Moves away first, so that being on row 1 again after undo and redo comes from the redo
        // and not from where the cursor already was.
        grid->setCurrentIndex(grid->model()->index(0, kValue));
        actionOf(windows.mainWindow(), "undoAction")->trigger();
        actionOf(windows.mainWindow(), "redoAction")->trigger();
        QCOMPARE(grid->currentIndex().row(), 1);
        // Save Picture As works on the current row, so the picture's cell is made current.
        grid->setCurrentIndex(grid->model()->index(1, kValue));
        const QString saved = dir.filePath(QStringLiteral("saved.png"));
        QString proposed;
        answerModal([saved, &proposed](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            proposed = QFileInfo(files->selectedFiles().value(0)).fileName();
            files->selectFile(saved);
            static_cast<QDialog*>(files)->accept();
        });
        actionOf(windows.mainWindow(), "savePictureAction")->trigger();
        QCOMPARE(proposed, QStringLiteral("cover.png"));
        QCOMPARE(testfiles::read(saved), pictureBytes);
        // One undo removes the whole entry: saving the picture was no step in the history.
        actionOf(windows.mainWindow(), "undoAction")->trigger();
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"T=1"});
    }

    void helpAndVersionPrintWithoutAWindow_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("help") << "--help" << QByteArray("Usage: velmora [--import-tag-from FILE]");
        QTest::newRow("version") << "--version" << QByteArray("velmora " VELMORA_VERSION "\n");
    }
    void helpAndVersionPrintWithoutAWindow() {
        QFETCH(QString, argument);
        QFETCH(QByteArray, start);
        QProcess velmora;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No display at all: the program must not need one.
        environment.remove(QStringLiteral("DISPLAY"));
        // The xcb plugin cannot start without a display, so the program would fail here if it set
        // up its windows before answering the option.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        velmora.setProcessEnvironment(environment);
        velmora.start(QStringLiteral(VELMORA_BIN), {argument});
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitCode(), 0);
        QVERIFY2(velmora.readAllStandardOutput().startsWith(start), qPrintable(argument));
    }

    void helpMenu() {
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        QStringList keys;
        answerModal([&keys](QWidget* modal) {
            auto* table = modal->findChild<QTableWidget*>(QStringLiteral("shortcutsTable"));
            if (!table) return;
            // Collects each row of the table as "keys = command", so that a pairing can be checked
            // and not just the presence of both texts.
            for (int row = 0; row < table->rowCount(); ++row)
                keys << table->item(row, 0)->text() + QStringLiteral(" = ") +
                            table->item(row, 1)->text();
            static_cast<QDialog*>(modal)->reject();
        });
        actionOf(windows.mainWindow(), "shortcutsAction")->trigger();
        // Only the beginning is compared, so "F2 = " asks for the key to be listed and leaves its
        // description open.
        for (const QString& expected :
             {QStringLiteral("Ctrl+Z = Undo"), QStringLiteral("Ctrl+Q = Quit"),
              QStringLiteral("Alt+Up = Move Row Up"), QStringLiteral("Ctrl+E = Edit Value..."),
              QStringLiteral("F2 = ")}) {
            QVERIFY2(
                std::ranges::any_of(keys,
                                    [&](const QString& key) { return key.startsWith(expected); }),
                qPrintable(expected + QStringLiteral(" in ") + keys.join(QStringLiteral(" | "))));
        }
        QString about;
        answerModal([&about](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                about = box->text();
                box->accept();
            }
        });
        actionOf(windows.mainWindow(), "aboutAction")->trigger();
        // qVersion() gives the Qt library in use at run time, which can differ from the one
        // compiled against.
        QVERIFY2(about.contains(QStringLiteral("Velmora " VELMORA_VERSION)) &&
                     about.contains(QLatin1StringView(qVersion())) &&
                     about.contains(QStringLiteral("MIT")),
                 qPrintable(about));
    }

    void everyMenuItemHasAMnemonic() {
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        // Returns an empty text when all is well and otherwise a description of the trouble, which
        // becomes the failure message.
        const QString problem = menuMnemonicProblem(*windows.mainWindow().menuBar());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Each command is one action: its menu item and its keys, which also act from the
    // directory window, as the window starts.
    void commandsAtStart_data() {
        // The text is compared without its mnemonic mark. The keys are in Qt's portable form, with
        // "; " between several, and are empty for a command without any.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("New") << "newAction"
                             << "fileMenu"
                             << "New"
                             << "" << true;
        QTest::newRow("Get Tag from") << "getTagAction"
                                      << "fileMenu"
                                      << "Get Tag from"
                                      << "Ctrl+O" << true;
        QTest::newRow("Import Patch") << "importPatchAction"
                                      << "fileMenu"
                                      << "Import Patch..."
                                      << "" << true;
        QTest::newRow("Compare With") << "compareWithAction"
                                      << "fileMenu"
                                      << "Compare With..."
                                      << "" << true;
        QTest::newRow("Write patch") << "writePatchAction"
                                     << "fileMenu"
                                     << "Write patch"
                                     << "Ctrl+S" << true;
        // The action is enabled from the start, while the toolbar button for it stays disabled
        // until a file is loaded, as the row without arguments in startUp shows.
        QTest::newRow("Open Sound, before its button") << "openSoundAction"
                                                       << "fileMenu"
                                                       << "Open Sound"
                                                       << "Ctrl+Return; Ctrl+Enter" << true;
        // There is no folder to show before a file has been loaded.
        QTest::newRow("View Directory, until a load") << "viewDirectoryAction"
                                                      << "fileMenu"
                                                      << "View Directory"
                                                      << "" << false;
        QTest::newRow("Delete Row") << "deleteRowAction"
                                    << "editMenu"
                                    << "Delete Row"
                                    << "Ctrl+Del" << true;
        QTest::newRow("Insert Row") << "insertRowAction"
                                    << "editMenu"
                                    << "Insert Row"
                                    << "Ctrl+I" << true;
        QTest::newRow("Find...") << "findAction"
                                 << "editMenu"
                                 << "Find..."
                                 << "Ctrl+F" << true;
    }
    // Tab takes the focus out of a cell's editor and out of the grid; back in the grid,
    // the status line says which key goes from a field to its value.
    void tabOutOfAnEditorHintsAtRight() {
        QTemporaryDir dir;
        const QString sound = dir.filePath(QStringLiteral("song.flac"));
        writeFlac(sound, {"TITLE=Rain"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, sound, 1, kField));
        QTableView* grid = gridOf(window);
        // The name is typed out in full, so nothing offered as a completion remains to be taken or
        // refused.
        QTest::keyClicks(grid, QStringLiteral("GENRE"));
        QLineEdit* editor = openEditor();
        QVERIFY(editor);
        // No hint while the editor is open; it belongs to the grid having the focus, which is
        // checked below.
        QCOMPARE(window.statusBar()->currentMessage(), QString());
        QTest::keyClick(editor, Qt::Key_Tab);
        // Waits instead of checking at once, as the editor may close only when the change of focus
        // is handled.
        QTRY_VERIFY(!openEditor());
        // Wherever Tab took it, the focus comes back to the grid.
        if (!grid->hasFocus()) grid->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Right moves to the Value cell; Tab leaves the table."));
        // A field without a value is still stored with its equals sign.
        QCOMPARE(window.document().entries(), (TagList{"TITLE=Rain", "GENRE="}));
    }

    // The file dialogs' filters read as their names, without a list of patterns after them.
    void fileDialogFilters_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Get Tag from") << "getTagAction"
                                      << "Ogg & Flac audio files";
        QTest::newRow("Write patch") << "writePatchAction"
                                     << "patch vorbis comment (.tag.txt)";
    }
    void fileDialogFilters() {
        QFETCH(QString, action);
        QFETCH(QString, filter);
        QTemporaryDir dir;
        const QString sound = dir.filePath(QStringLiteral("song.flac"));
        writeFlac(sound, {"TITLE=Rain"});
        EditorWindows windows;
        // The file is passed without an option here, which loads it as well.
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound})));
        QString shown;
        answerModal([&shown](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            // The name of the filter box in Qt's own file dialog. It is looked up without a check,
            // so the test depends on that dialog being used.
            shown = files->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            files->reject();
        });
        actionOf(windows.mainWindow(), qPrintable(action))->trigger();
        QCOMPARE(shown, filter);
    }

    void commandsAtStart() {
        QFETCH(QString, action);
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(bool, enabled);
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        QAction* command = actionOf(windows.mainWindow(), qPrintable(action));
        QVERIFY(command);
        QVERIFY(windows.mainWindow().findChild<QMenu*>(menu)->actions().contains(command));
        QCOMPARE(command->text().remove(QLatin1Char('&')), text);
        QCOMPARE(QKeySequence::listToString(command->shortcuts(), QKeySequence::PortableText),
                 keys);
        QCOMPARE(command->isEnabled(), enabled);
        // The directory window needs the actions only for their keys, so a command without keys is
        // not added to it.
        QCOMPARE(windows.directoryWindow().actions().contains(command), !keys.isEmpty());
    }

    // A toolbar button is no command of its own: it triggers its command's action.
    void toolBarButtonsTriggerTheirCommands_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("opensDialog");
        // Two buttons lead to the same action. The last column says whether a dialog has to be
        // answered, without which click() would not return.
        QTest::newRow("blank sheet") << "getTagButton"
                                     << "getTagAction" << true;
        QTest::newRow("open folder") << "getTagFolderButton"
                                     << "getTagAction" << true;
        QTest::newRow("floppy disk") << "writePatchButton"
                                     << "writePatchAction" << true;
        QTest::newRow("loudspeaker") << "openSoundButton"
                                     << "openSoundAction" << false;
    }
    void toolBarButtonsTriggerTheirCommands() {
        QFETCH(QString, button);
        QFETCH(QString, action);
        QFETCH(bool, opensDialog);
        const QString sound = tempPath(QStringLiteral("buttons.flac"));
        writeFlac(sound, {"A=1"});
        EditorWindows windows;
        // Loaded, so that the loudspeaker is enabled.
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"),
                                                  QStringLiteral("--import-tag-from"), sound})));
        // Watches the action and not the button, so a button that did the work by itself would
        // leave the count at zero.
        QSignalSpy triggered(actionOf(windows.mainWindow(), qPrintable(action)),
                             &QAction::triggered);
        if (opensDialog)
            answerModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        windows.mainWindow().findChild<QToolButton*>(button)->click();
        QCOMPARE(triggered.count(), 1);
    }

    // With no application for the file's type (none on the offscreen platform), Open
    // Sound says so instead of doing nothing.
    void openSoundSaysWhenNothingOpensTheFile() {
        const QString sound = tempPath(QStringLiteral("no-handler.flac"));
        writeFlac(sound, {"T=1"});
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"),
                                                  QStringLiteral("--import-tag-from"), sound})));
        actionOf(windows.mainWindow(), "openSoundAction")->trigger();
        QCOMPARE(statusOf(windows.mainWindow()),
                 QStringLiteral("Cannot open ") + sound +
                     QStringLiteral(": no application is set to open this kind of file"));
        // Found as a QLabel this time, the base that supplies the tooltip, which must repeat the
        // whole message.
        QCOMPARE(windows.mainWindow().findChild<QLabel*>(QStringLiteral("statusText"))->toolTip(),
                 statusOf(windows.mainWindow()));
    }

    // A status line wider than the window gives way in the middle of its file name: the
    // name's start and end and the reason after it stay in sight; the whole is the
    // tooltip and what a screen reader reads.
    void aLongStatusLineElidesTheFileName() {
        QTemporaryDir dir;
        // A folder name of 150 letters makes the path alone wider than the window.
        const QString folder = dir.filePath(QString(150, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(folder));
        const QString sound = folder + QStringLiteral("/song.flac");
        // Only the first 60 bytes are written, so the tag is cut short and the status line gets a
        // reason after the path.
        testfiles::write(sound, bytes::flacFile({"TITLE=Rain", "ARTIST=Ana"}).substr(0, 60));
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound})));
        auto* line = windows.mainWindow().findChild<StatusLine*>(QStringLiteral("statusText"));
        const QString whole = line->message();
        QVERIFY2(whole.startsWith(QStringLiteral("Tag from ") + sound + QStringLiteral(" \u2014 ")),
                 qPrintable(whole));
        // Takes all that follows the first dash, which is the part that must stay readable.
        const QString reason = whole.section(QStringLiteral(" \u2014 "), 1);
        // text() is what the label draws and message() what it was given; they differ once the
        // line has been shortened.
        QVERIFY(line->text() != whole);
        QVERIFY2(line->text().startsWith(QStringLiteral("Tag from ")), qPrintable(line->text()));
        QVERIFY2(line->text().endsWith(reason), qPrintable(line->text()));
        // U+2026 is the single ellipsis character that stands for the part left out.
        QVERIFY(line->text().contains(QChar(0x2026)));
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <=
                line->contentsRect().width());
        QCOMPARE(line->toolTip(), whole);
        QCOMPARE(line->accessibleName(), whole);
    }

    void typingOnTheLastRowAppends() {
        const QString sound = tempPath(QStringLiteral("append.flac"));
        writeFlac(sound, {"A=1"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 1, kField));
        QTableView* grid = gridOf(windows.mainWindow());
        // One key opens the editor and already adds an entry. The name offered is GENRE, of which
        // the typed "g" keeps its case, hence "gENRE=".
        QTest::keyClick(grid, Qt::Key_G);
        // The first name that begins so follows what was typed, selected, and the list
        // holds what the cell shows.
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{"A=1", "gENRE="}));
        // The two entries and a new empty row after them.
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(2, kField).data().toString(), QString());
        QLineEdit* editor = openEditor();
        QCOMPARE(editor->selectedText(), QStringLiteral("ENRE"));
        // Sent to the window itself, so they reach whatever holds the focus, as real keys do, even
        // when that is the list of names. Each letter replaces the selected rest of the name, and
        // the offered capitals end up as the typed "genre".
        for (const char key : {'e', 'n', 'r', 'e'})
            QTest::keyClick(windows.mainWindow().windowHandle(), key);
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{"A=1", "genre="}));
        QCOMPARE(editor->text(), QStringLiteral("genre"));
        QCOMPARE(grid->model()->rowCount(), 3);
    }

    void leavingWithDownRebuildsOnlyTheEditedRow() {
        const QString sound = tempPath(QStringLiteral("down.flac"));
        // Spaces around the fields and values show which rows were put together anew: an untouched
        // entry keeps all of them.
        writeFlac(sound, {" A = 1 ", " B = 2 "});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QTableView* grid = gridOf(windows.mainWindow());
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(openEditor(), Qt::Key_X);
        // The edited entry is rebuilt from its field as stored, an equals sign and the editor's
        // text. The editor held "1" without its spaces, so adding x gives " A =1x", while the
        // other row is as read.
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{" A =1x", " B = 2 "}));
        // Down closes the editor and goes to the next row, whose entry must not be rebuilt just
        // because it became current.
        QTest::keyClick(openEditor(), Qt::Key_Down);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, kValue));
        QVERIFY(!openEditor());
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{" A =1x", " B = 2 "}));
    }

    void escapeKeepsTheText() {
        const QString sound = tempPath(QStringLiteral("escape.flac"));
        writeFlac(sound, {"T=Rain"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_S);
        QTest::keyClick(openEditor(), Qt::Key_N);
        // In an item view Escape usually closes an editor and drops its text. Here the changes are
        // already in the list, so the editor stays open and keeps them.
        QTest::keyClick(openEditor(), Qt::Key_Escape);
        QVERIFY(openEditor());
        QCOMPARE(openEditor()->text(), QStringLiteral("sn"));
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"T=sn"});
        QTest::keyClick(openEditor(), Qt::Key_Return);
        QVERIFY(!openEditor());
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"T=sn"});
    }

    void ctrlDeleteWhileEditingDeletesTheRow() {
        const QString sound = tempPath(QStringLiteral("delete.flac"));
        writeFlac(sound, {"A=1", "B=two words", "C=3"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 1, kValue));
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_F2);
        // With the caret at the start, a line edit would take Ctrl+Del as deleting the word "two".
        // The key has to delete the whole row instead.
        QTest::keyClick(openEditor(), Qt::Key_Home);
        QTest::keyClick(openEditor(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(windows.mainWindow().document().entries(), (TagList{"A=1", "C=3"}));
        QTableView* grid = gridOf(windows.mainWindow());
        // The row number stays and now holds C, the entry that moved up, with the column
        // unchanged.
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, kValue));
        QVERIFY(grid->hasFocus());
    }

    void proposedNameReachesTheSaveDialog_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("from the sound path") << QStringList{} << "save.tag.txt";
        // When both are known the id wins over the sound file's name.
        QTest::newRow("from the sound id")
            << QStringList{QStringLiteral("--sound-id"), QStringLiteral("42")} << "42.tag.txt";
    }
    void proposedNameReachesTheSaveDialog() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, proposed);
        const QString sound = tempPath(QStringLiteral("save.flac"));
        writeFlac(sound, {"TITLE=Rain", "ARTIST=Ana"});
        EditorWindows windows;
        QVERIFY(startEditor(windows,
                            commandLine(QStringList{QStringLiteral("velmora"),
                                                    QStringLiteral("--import-tag-from"), sound} +
                                        arguments)));
        const QString target = tempPath(QStringLiteral("written.tag.txt"));
        QString shownName;
        // The timer is set before the action and fires in the event loop that the dialog starts,
        // by which time the dialog is the active modal window.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shownName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(target);
            static_cast<QDialog*>(dialog)->accept();
        });
        actionOf(windows.mainWindow(), "writePatchAction")->trigger();
        QCOMPARE(shownName, proposed);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n"));
        QCOMPARE(statusOf(windows.mainWindow()), QStringLiteral("Patch written to ") + target);
    }

    void closingAsksAboutUnwrittenEdits_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        // No question may come in this row, so its answer is never used.
        QTest::newRow("unedited closes at once")
            << false << int(QMessageBox::Discard) << false << true;
        QTest::newRow("edited, discard closes")
            << true << int(QMessageBox::Discard) << true << true;
        QTest::newRow("edited, cancel stays") << true << int(QMessageBox::Cancel) << true << false;
    }
    void closingAsksAboutUnwrittenEdits() {
        QFETCH(bool, edit);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        const QString sound = tempPath(QStringLiteral("close.flac"));
        writeFlac(sound, {"T=Rain"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        if (edit) {
            QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_X);
            QTest::keyClick(openEditor(), Qt::Key_Return);
        }
        QString question;
        // Queued for unedited lists too: if a question came against expectation, its text would be
        // noted and the comparison below would fail.
        answerBox(QMessageBox::StandardButton(answer), question);
        // close() returns whether the window accepted being closed, so Cancel gives false.
        QCOMPARE(windows.mainWindow().close(), closed);
        QCOMPARE(!question.isEmpty(), asked);
        QCOMPARE(windows.mainWindow().isVisible(), !closed);
    }

    void writeFailureIsShownAndTheEditsStay_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder does not exist") << "nowhere/song.tag.txt"
                                               << "No such file or directory";
        // Opening a FIFO for writing normally waits until someone reads from it, so this target
        // must be turned down for its kind instead of being written to.
        QTest::newRow("target is a FIFO") << "fifo.tag.txt"
                                          << "not a regular file";
    }
    void writeFailureIsShownAndTheEditsStay() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        const QString sound = tempPath(QStringLiteral("failing.flac"));
        writeFlac(sound, {"T=Rain"});
        ::mkfifo(QFile::encodeName(tempPath(QStringLiteral("fifo.tag.txt"))).constData(), 0600);
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_X);
        QTest::keyClick(openEditor(), Qt::Key_Return);

        // The table holds relative names because the shared folder's path is put in front here;
        // "nowhere" is a folder that is not created.
        const QString chosen = tempPath(target);
        QString shown;
        answerModal([this, chosen, &shown](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            // The failure is reported while the save dialog's accept is being handled or after it,
            // so the answer to the box is queued beforehand.
            answerBox(QMessageBox::Ok, shown);
            files->selectFile(chosen);
            static_cast<QDialog*>(files)->accept();
        });
        actionOf(windows.mainWindow(), "writePatchAction")->trigger();
        QVERIFY2(shown.contains(chosen) && shown.contains(reason), qPrintable(shown));
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"T=x"});
        QString question;
        answerBox(QMessageBox::Cancel, question);
        // A failed write must leave the list marked as edited, which shows in closing still
        // asking. Cancel then keeps the window open.
        QVERIFY(!windows.mainWindow().close());
        QVERIFY2(!question.isEmpty(), "the unwritten edit must still count as unwritten");
    }

    // Find: every step of the find bar, from a current row, ends on a row (the cell that
    // holds the text first) and says when nothing matches; the list, its rows and its
    // history are never touched.
    void find_data() {
        // Steps are small words: "type" and a text sets the whole search text, the others are keys
        // or actions. Rows count from zero in the five entries listed in find().
        QTest::addColumn<int>("startRow");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("noMatch");
        QTest::newRow("typing finds the first row from the current one")
            << 0 << QStringList{QStringLiteral("type rain")} << 2 << int(kValue) << false;
        // Row 1 is ARTIST=Ana, and both its cells hold an a. The field is reported, being the
        // first of the two.
        QTest::newRow("the current row stays while it holds the text")
            << 1 << QStringList{QStringLiteral("type a")} << 1 << int(kField) << false;
        QTest::newRow("each keystroke narrows the search")
            << 0 << QStringList{QStringLiteral("type ra"), QStringLiteral("type rai")} << 2
            << int(kValue) << false;
        QTest::newRow("a field matches")
            << 0 << QStringList{QStringLiteral("type GENRE")} << 3 << int(kField) << false;
        QTest::newRow("Enter goes to the next match")
            << 0 << QStringList{QStringLiteral("type rain"), QStringLiteral("enter")} << 4
            << int(kValue) << false;
        // "rain" is found in rows 2 and 4. Typing stops at 2, the first F3 goes to 4 and the
        // second passes the end and comes back to 2.
        QTest::newRow("F3 goes around the end")
            << 0
            << QStringList{QStringLiteral("type rain"), QStringLiteral("next"),
                           QStringLiteral("next")}
            << 2 << int(kValue) << false;
        QTest::newRow("Shift+F3 goes back around the start")
            << 0 << QStringList{QStringLiteral("type rain"), QStringLiteral("previous")} << 4
            << int(kValue) << false;
        QTest::newRow("Shift+Enter goes back")
            << 0
            << QStringList{QStringLiteral("type rain"), QStringLiteral("enter"),
                           QStringLiteral("shift enter")}
            << 2 << int(kValue) << false;
        QTest::newRow("no match leaves the current row and says so")
            << 1 << QStringList{QStringLiteral("type Blues")} << 1 << int(kField) << true;
        // The search starts at row 0. "r" finds ARTIST in row 1 and "ra" Rainy in row 2, but "raz"
        // finds nothing, so the current cell goes back to row 0 and does not stay on the last
        // partial match.
        QTest::newRow("typed on past a partial match to none: back where the search began")
            << 0
            << QStringList{QStringLiteral("type r"), QStringLiteral("type ra"),
                           QStringLiteral("type raz")}
            << 0 << int(kField) << true;
        // Enter makes row 4 the new starting point, so the failed search returns there and not to
        // row 0.
        QTest::newRow("after Enter, no match goes back to where Enter went")
            << 0
            << QStringList{QStringLiteral("type rain"), QStringLiteral("enter"),
                           QStringLiteral("type rainz")}
            << 4 << int(kValue) << true;
        QTest::newRow("erasing the text leaves the row")
            << 0 << QStringList{QStringLiteral("type rain"), QStringLiteral("type ")} << 2
            << int(kValue) << false;
        QTest::newRow("Escape closes the bar, F3 goes on with its text")
            << 0
            << QStringList{QStringLiteral("type rain"), QStringLiteral("escape"),
                           QStringLiteral("next")}
            << 4 << int(kValue) << false;
        QTest::newRow("F3 with nothing to find opens the bar")
            << 1 << QStringList{QStringLiteral("next")} << 1 << int(kField) << false;
    }
    void find() {
        QFETCH(int, startRow);
        QFETCH(QStringList, steps);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, noMatch);
        const QString sound = tempPath(QStringLiteral("find.flac"));
        // "rain" appears in two spellings, in rows 2 and 4, so searching has to ignore case. A
        // Latin-1 byte and a line break are there to show that searching leaves such entries as
        // they are.
        const TagList tags{"TITLE=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "GENRE=Jazz\xe9",
                           "COMMENT=rain\nagain"};
        writeFlac(sound, tags);
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, sound, startRow, kField));
        auto* bar = window.findChild<QToolBar*>(QStringLiteral("findBar"));
        auto* text = window.findChild<QLineEdit*>(QStringLiteral("findText"));
        QVERIFY(!bar->isVisible());
        actionOf(window, "findAction")->trigger();
        QVERIFY(bar->isVisible());
        QVERIFY(text->hasFocus());
        for (const QString& step : steps) {
            // The text is set as a whole, so "type ra" followed by "type rai" stands for one more
            // keystroke. mid(5) skips the word and its space, which leaves an empty text for "type
            // ".
            if (step.startsWith(QStringLiteral("type ")))
                text->setText(step.mid(5));
            else if (step == QStringLiteral("enter"))
                QTest::keyClick(text, Qt::Key_Return);
            else if (step == QStringLiteral("shift enter"))
                QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
            else if (step == QStringLiteral("escape"))
                QTest::keyClick(text, Qt::Key_Escape);
            else
                actionOf(window,
                         step == QStringLiteral("next") ? "findNextAction" : "findPreviousAction")
                    ->trigger();
        }
        QTableView* grid = gridOf(window);
        QCOMPARE(grid->currentIndex().row(), row);
        QCOMPARE(grid->currentIndex().column(), column);
        // The label exists in either case and is empty as long as something matches or nothing is
        // searched for.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("noMatch"))->text(),
                 noMatch ? QStringLiteral("No match") : QString());
        if (steps.contains(QStringLiteral("escape"))) {
            QVERIFY(!bar->isVisible());
            QVERIFY(grid->hasFocus());
        }
        QCOMPARE(window.document().entries(), tags);
        QCOMPARE(grid->model()->rowCount(), int(tags.size()) + 1);
        QVERIFY(!openEditor());
        QVERIFY(!window.isWindowModified());
        // Moving through the matches must add no step to the history.
        QCOMPARE(actionOf(window, "undoAction")->isEnabled(), false);
    }

    // While the bar shows, every cell that holds the text is highlighted; none once it
    // is closed.
    void findHighlightsTheMatchingCells() {
        const QString sound = tempPath(QStringLiteral("highlight.flac"));
        writeFlac(sound, {"TITLE=Rain", "ARTIST=Ana", "RAIN=x", "A=b"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        // Starts on a row that is not looked at below, since the current cell has a colour of its
        // own.
        QVERIFY(startOn(windows, sound, 3, kField));
        QTableView* grid = gridOf(window);
        // The colour in a cell, off its text; the current cell shows as selected.
        auto colourIn = [grid](int row, int column) {
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            return grid->viewport()->grab().toImage().pixelColor(cell.right() - 3,
                                                                 cell.center().y());
        };
        // Taken before the bar opens, as the reference for a cell that is not highlighted.
        const QColor plain = colourIn(1, kField);
        actionOf(window, "findAction")->trigger();
        window.findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("rain"));
        // Row 3 holds no "rain", so the search goes past the end to row 0. Its value cell is now
        // current, which is why the highlight is checked on row 2 instead.
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, kValue));
        QVERIFY(colourIn(2, kField) != plain);
        QCOMPARE(colourIn(2, kValue), plain);
        QCOMPARE(colourIn(0, kField), plain);
        QCOMPARE(colourIn(1, kValue), plain);
        QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("findText")), Qt::Key_Escape);
        QCOMPARE(colourIn(2, kField), plain);
    }

    // Get Tag from reopens at the file chosen last, in its folder, with its name selected
    // so that typing replaces it, and leaves no list of names behind.
    void getTagFromReopensAtTheLastChosenName() {
        QTemporaryDir dir;
        writeFlac(dir.filePath(QStringLiteral("latin1.flac")), {"T=a"});
        writeFlac(dir.filePath(QStringLiteral("many.flac")), {"T=b"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        // Still used after the dialog has closed, so the test depends on the window keeping the
        // dialog instead of destroying it.
        QLineEdit* name = nullptr;
        bool listed = false;
        answerModal([&dir, &name, &listed](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            files->setDirectory(dir.path());
            name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The names that complete what is typed are up when the dialog closes.
            name->clear();
            QTest::keyClicks(name, QStringLiteral("latin1.flac"));
            // The list of names appears only after the event loop has run, so the test waits for
            // it. Had it not come up, finding it hidden afterwards would prove nothing.
            listed = QTest::qWaitFor([name] { return name->completer()->popup()->isVisible(); });
            static_cast<QDialog*>(files)->accept();
        });
        actionOf(window, "getTagAction")->trigger();
        QCOMPARE(window.document().entries(), TagList{"T=a"});
        QVERIFY(name);
        QVERIFY(listed);
        // Closing the dialog has to take the list down as well; it is a window of its own and
        // could stay on the screen.
        QVERIFY(!name->completer()->popup()->isVisible());

        QString shownName;
        QString selected;
        QString folder;
        answerModal([&shownName, &selected, &folder](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            shownName = edit->text();
            selected = edit->selectedText();
            folder = files->directory().absolutePath();
            static_cast<QDialog*>(files)->reject();
        });
        actionOf(window, "getTagAction")->trigger();
        QCOMPARE(shownName, QStringLiteral("latin1.flac"));
        QCOMPARE(selected, QStringLiteral("latin1.flac"));
        // Both sides go through QDir, so differences in how the path is written do not matter.
        QCOMPARE(folder, QDir(dir.path()).absolutePath());
    }

    // The row headers show every row's number and marks in full, after each load and
    // each edit.
    void rowHeadersFitTheirMarks_data() {
        QTest::addColumn<TagList>("first");
        QTest::addColumn<TagList>("second");
        QTest::addColumn<bool>("edit");
        // A value of 20,000 letters with a line break makes a first list quite unlike the second,
        // whose headers must then be measured afresh.
        const TagList lyrics{"TITLE=Long", "LYRICS=" + std::string(20000, 'x') + "\nend"};
        // The first and third entries are not valid UTF-8, so their headers carry a mark and need
        // more room than a number.
        const TagList latin1{"TITLE=Caf\xe9", "ARTIST=Ana", "ALBUM=\xe9t\xe9"};
        QTest::newRow("lyrics, then Latin-1 rows") << lyrics << latin1 << false;
        QTest::newRow("then an added row") << lyrics << latin1 << true;
        // Both lists have three entries. The number of rows does not change, so the header must
        // also be measured again when only the marks do.
        QTest::newRow("as many rows, then Latin-1 rows")
            << TagList{"A=1", "B=2", "C=3"} << latin1 << false;
    }
    void rowHeadersFitTheirMarks() {
        QFETCH(TagList, first);
        QFETCH(TagList, second);
        QFETCH(bool, edit);
        const QString firstSound = tempPath(QStringLiteral("lyrics.flac"));
        const QString secondSound = tempPath(QStringLiteral("latin1.flac"));
        writeFlac(firstSound, first);
        writeFlac(secondSound, second);
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, firstSound, 0, kField));
        // Replaces the list in the open window without a question, as nothing has been edited.
        QVERIFY(window.loadTagsFrom(secondSound.toStdString()));
        QTableView* grid = gridOf(window);
        if (edit)
            grid->model()->setData(grid->model()->index(int(second.size()), kField),
                                   QStringLiteral("NEW"));
        QHeaderView* header = grid->verticalHeader();
        // Runs over the empty last row as well, whose header must fit like the others.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QString label = grid->model()->headerData(row, Qt::Vertical).toString();
            QVERIFY2(header->width() >= header->fontMetrics().horizontalAdvance(label),
                     qPrintable(label));
        }
        // Makes sure that a marked header was among those measured; without marks the loop above
        // would prove little.
        QVERIFY(
            grid->model()->headerData(0, Qt::Vertical).toString().endsWith(QStringLiteral(" !")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class.
VELMORA_WIDGET_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
