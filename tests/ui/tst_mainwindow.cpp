#include <sys/stat.h>

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "ErrorBoxes.h"
#include "IoError.h"
#include "Startup.h"
#include "WidgetTest.h"

Q_DECLARE_METATYPE(TagList)

namespace {
enum { kField = 0, kValue = 1 };

// What the main window looked like when it was first shown.
class FirstShow : public QObject {
public:
    explicit FirstShow(MainWindow& window) : window_(window) { window.installEventFilter(this); }

    bool shown = false;
    bool openSoundEnabled = false;
    QString status;
    TagList tags;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            openSoundEnabled =
                window_.findChild<QToolButton*>(QStringLiteral("openSoundButton"))->isEnabled();
            status = window_.findChild<QLabel*>(QStringLiteral("statusText"))->text();
            tags = window_.editor().tags();
        }
        return false;
    }

private:
    MainWindow& window_;
};
}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString tempPath(const QString& name) const { return dir_.filePath(name); }

    static QTableView* gridOf(MainWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("tagGrid"));
    }
    static QAction* actionOf(MainWindow& window, const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    static QLineEdit* openEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    static QString statusOf(MainWindow& window) {
        return window.findChild<QLabel*>(QStringLiteral("statusText"))->text();
    }

    // Starts the editor on a sound file holding tags, with the grid focused on cell
    // (row, column).
    static bool startOn(EditorWindows& windows, const QString& sound, int row, int column) {
        if (!startEditor(windows, commandLine({"velmora", "--import-tag-from", sound})))
            return false;
        MainWindow& window = windows.mainWindow();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        QTableView* grid = gridOf(window);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        return grid->hasFocus();
    }

    // Runs answer on the next modal window once it is up.
    void answerModal(std::function<void(QWidget*)> answer) {
        QTimer::singleShot(0, this, [answer] {
            if (QWidget* modal = QApplication::activeModalWidget()) answer(modal);
        });
    }
    // Answers the next message box with button, noting its text.
    void answerBox(QMessageBox::StandardButton button, QString& text) {
        answerModal([button, &text](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            text = box->text();
            box->button(button)->click();
        });
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void startUp_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("status");
        QTest::addColumn<TagList>("tags");
        QTest::addColumn<QString>("proposedName");
        QTest::addColumn<bool>("openSoundEnabled");
        const QString song = tempPath(QStringLiteral("song.flac"));
        const TagList tags{"TITLE=Rain", "ARTIST=Ana"};
        QTest::newRow("import and sound id")
            << QStringList{"--import-tag-from", song, "--sound-id", "42"} << "Tag from " + song
            << tags << "42.tag.txt" << true;
        QTest::newRow("sound id takes the option as its value")
            << QStringList{"--sound-id", "--import-tag-from", song} << "Tag from " + song << tags
            << "--import-tag-from.tag.txt" << true;
        QTest::newRow("import only") << QStringList{"--import-tag-from", song} << "Tag from " + song
                                     << tags << "song.tag.txt" << true;
        QTest::newRow("no arguments")
            << QStringList{} << QString() << TagList{} << QString() << false;
    }
    void startUp() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, status);
        QFETCH(TagList, tags);
        QFETCH(QString, proposedName);
        QFETCH(bool, openSoundEnabled);
        writeFlac(tempPath(QStringLiteral("song.flac")), {"TITLE=Rain", "ARTIST=Ana"});
        EditorWindows windows;
        FirstShow firstShow(windows.mainWindow());
        QVERIFY(!windows.directoryWindow().isVisible());
        QVERIFY(startEditor(windows, commandLine(QStringList{"velmora"} + arguments)));
        // The command line was applied before the window was first shown.
        QVERIFY(firstShow.shown);
        QCOMPARE(firstShow.status, status);
        QCOMPARE(firstShow.openSoundEnabled, openSoundEnabled);
        QCOMPARE(firstShow.tags, tags);
        QCOMPARE(QString::fromStdString(windows.mainWindow().editor().proposedPatchName()),
                 proposedName);
        QVERIFY(!windows.directoryWindow().isVisible());
        QCOMPARE(actionOf(windows.mainWindow(), "viewDirectoryAction")->isEnabled(), !tags.empty());

        QTableView* grid = gridOf(windows.mainWindow());
        QCOMPARE(grid->model()->rowCount(), static_cast<int>(tags.size()) + 1);
        QCOMPARE(grid->model()->headerData(kField, Qt::Horizontal).toString(), "Field");
        QCOMPARE(grid->columnWidth(kField), 200);
        QCOMPARE(grid->columnWidth(kValue), 300);
        QCOMPARE(grid->rowHeight(0), 24);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, kField));
        QCOMPARE(windows.mainWindow().windowTitle(), "Velmora");
    }

    // A read that fails after the file was opened, at start-up: the window is never
    // shown and start-up fails.
    void fatalStartUpError() {
        const QString broken = tempPath(QStringLiteral("unreadable.ogg"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        EditorWindows windows;
        FirstShow firstShow(windows.mainWindow());
        QVERIFY(!startEditor(windows, commandLine({"velmora", "--import-tag-from", broken})));
        QVERIFY(!firstShow.shown);
        QVERIFY(!windows.mainWindow().isVisible());
    }

    void fatalStartUpErrorExitStatus() {
        const QString broken = tempPath(QStringLiteral("unreadable-too.ogg"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        QProcess velmora;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        velmora.setProcessEnvironment(environment);
        velmora.start(QStringLiteral(VELMORA_BIN), {"--import-tag-from", broken});
        QVERIFY(velmora.waitForFinished(30000));
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(velmora.readAllStandardError());
        QVERIFY2(error.contains(broken + ": I/O error 5"), qPrintable(error));
    }

    void readErrorWhileRunningIsShownAndSurvived() {
        const QString sound = tempPath(QStringLiteral("running.flac"));
        writeFlac(sound, {"T=Rain"});
        const QString broken = tempPath(QStringLiteral("unreadable-later.ogg"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({"velmora", "--import-tag-from", sound})));
        QString caption;
        QString text;
        answerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        windows.mainWindow().loadTagsFrom(broken.toStdString());
        QCOMPARE(caption, "Velmora");
        QCOMPARE(text, "I/O error 5.");
        QCOMPARE(windows.mainWindow().editor().tags(), TagList{"T=Rain"});
        QVERIFY(windows.mainWindow().isVisible());
    }

    void errorText_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("dot appended") << 5 << "File access denied.";
        QTest::newRow("digit sorts after the dot") << 1 << "I/O error 1.";
    }
    void errorText() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(::errorText(IoError(code, "x.ogg")), text);
    }

    // How an editor opens: typing replaces the text, F2 keeps it with the caret at
    // the end, Enter selects it. Every change reaches the list at once.
    void openingTheEditor_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::string>("entry");
        QTest::newRow("typing replaces") << int(Qt::Key_S) << "now" << std::string("T=snow");
        QTest::newRow("F2 keeps, caret at the end")
            << int(Qt::Key_F2) << "s" << std::string("T=Rains");
        QTest::newRow("Enter selects") << int(Qt::Key_Return) << "Hail" << std::string("T=Hail");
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
        QCOMPARE(windows.mainWindow().editor().tags(), (TagList{entry, "U=Sun"}));
    }

    void typingOnTheLastRowAppends() {
        const QString sound = tempPath(QStringLiteral("append.flac"));
        writeFlac(sound, {"A=1"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 1, kField));
        QTableView* grid = gridOf(windows.mainWindow());
        QTest::keyClick(grid, Qt::Key_G);
        QCOMPARE(windows.mainWindow().editor().tags(), (TagList{"A=1", "g="}));
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(2, kField).data().toString(), QString());
        QTest::keyClicks(openEditor(), "enre");
        QCOMPARE(windows.mainWindow().editor().tags(), (TagList{"A=1", "genre="}));
        QCOMPARE(openEditor()->text(), "genre");
        QCOMPARE(grid->model()->rowCount(), 3);
    }

    void leavingWithDownRebuildsOnlyTheEditedRow() {
        const QString sound = tempPath(QStringLiteral("down.flac"));
        writeFlac(sound, {" A = 1 ", " B = 2 "});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QTableView* grid = gridOf(windows.mainWindow());
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(openEditor(), Qt::Key_X);
        QCOMPARE(windows.mainWindow().editor().tags(), (TagList{"A=1x", " B = 2 "}));
        QTest::keyClick(openEditor(), Qt::Key_Down);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, kValue));
        QVERIFY(!openEditor());
        QCOMPARE(windows.mainWindow().editor().tags(), (TagList{"A=1x", " B = 2 "}));
    }

    void escapeKeepsTheText() {
        const QString sound = tempPath(QStringLiteral("escape.flac"));
        writeFlac(sound, {"T=Rain"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 0, kValue));
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_S);
        QTest::keyClick(openEditor(), Qt::Key_N);
        QTest::keyClick(openEditor(), Qt::Key_Escape);
        QVERIFY(openEditor());
        QCOMPARE(openEditor()->text(), "sn");
        QCOMPARE(windows.mainWindow().editor().tags(), TagList{"T=sn"});
        QTest::keyClick(openEditor(), Qt::Key_Return);
        QVERIFY(!openEditor());
        QCOMPARE(windows.mainWindow().editor().tags(), TagList{"T=sn"});
    }

    void ctrlDeleteWhileEditingDeletesTheRow() {
        const QString sound = tempPath(QStringLiteral("delete.flac"));
        writeFlac(sound, {"A=1", "B=two words", "C=3"});
        EditorWindows windows;
        QVERIFY(startOn(windows, sound, 1, kValue));
        QTest::keyClick(gridOf(windows.mainWindow()), Qt::Key_F2);
        QTest::keyClick(openEditor(), Qt::Key_Home);
        QTest::keyClick(openEditor(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(windows.mainWindow().editor().tags(), (TagList{"A=1", "C=3"}));
        QTableView* grid = gridOf(windows.mainWindow());
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, kValue));
        QVERIFY(grid->hasFocus());
    }

    void proposedNameReachesTheSaveDialog_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("from the sound path") << QStringList{} << "save.tag.txt";
        QTest::newRow("from the sound id") << QStringList{"--sound-id", "42"} << "42.tag.txt";
    }
    void proposedNameReachesTheSaveDialog() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, proposed);
        const QString sound = tempPath(QStringLiteral("save.flac"));
        writeFlac(sound, {"TITLE=Rain", "ARTIST=Ana"});
        EditorWindows windows;
        QVERIFY(startEditor(
            windows, commandLine(QStringList{"velmora", "--import-tag-from", sound} + arguments)));
        const QString target = tempPath(QStringLiteral("written.tag.txt"));
        QString shownName;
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
        QCOMPARE(statusOf(windows.mainWindow()), "Patch written to " + target);
    }

    void closingAsksAboutUnwrittenEdits_data() {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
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
        answerBox(QMessageBox::StandardButton(answer), question);
        QCOMPARE(windows.mainWindow().close(), closed);
        QCOMPARE(!question.isEmpty(), asked);
        QCOMPARE(windows.mainWindow().isVisible(), !closed);
    }

    void writeFailureIsShownAndTheEditsStay_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder does not exist") << "nowhere/song.tag.txt"
                                               << "No such file or directory";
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

        const QString chosen = tempPath(target);
        QString shown;
        answerModal([this, chosen, &shown](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            answerBox(QMessageBox::Ok, shown);
            files->selectFile(chosen);
            static_cast<QDialog*>(files)->accept();
        });
        actionOf(windows.mainWindow(), "writePatchAction")->trigger();
        QVERIFY2(shown.contains(chosen) && shown.contains(reason), qPrintable(shown));
        QCOMPARE(windows.mainWindow().editor().tags(), TagList{"T=x"});
        QString question;
        answerBox(QMessageBox::Cancel, question);
        QVERIFY(!windows.mainWindow().close());
        QVERIFY2(!question.isEmpty(), "the unwritten edit must still count as unwritten");
    }

    void lineBreaksAreConfirmedBeforeWriting_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("no writes nothing") << int(QMessageBox::No) << false;
        QTest::newRow("yes writes") << int(QMessageBox::Yes) << true;
    }
    void lineBreaksAreConfirmedBeforeWriting() {
        QFETCH(int, answer);
        QFETCH(bool, written);
        const QString sound = tempPath(QStringLiteral("lyrics.flac"));
        writeFlac(sound, {"LYRICS=one\ntwo", "T=Rain"});
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({"velmora", "--import-tag-from", sound})));
        const QString target = tempPath(QStringLiteral("lyrics-%1.tag.txt").arg(answer));
        QString warning;
        answerModal([this, answer, &warning, target](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            warning = box->text();
            answerModal([target](QWidget* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    files->selectFile(target);
                    static_cast<QDialog*>(files)->accept();
                }
            });
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        actionOf(windows.mainWindow(), "writePatchAction")->trigger();
        QVERIFY(warning.contains("line break"));
        QCOMPARE(QFile::exists(target), written);
        if (written) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("LYRICS=one\ntwo\r\nT=Rain\r\n"));
        }
    }
};

VELMORA_WIDGET_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
