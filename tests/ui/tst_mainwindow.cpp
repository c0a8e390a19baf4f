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
    explicit FirstShow(Tfmain& window) : window_(window) { window.installEventFilter(this); }

    bool shown = false;
    bool openSoundEnabled = false;
    QString status;
    TagList tags;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            openSoundEnabled =
                window_.findChild<QToolButton*>(QStringLiteral("ToolButton5"))->isEnabled();
            status = window_.findChild<QLabel*>(QStringLiteral("StatusText"))->text();
            tags = window_.Editor().Tags();
        }
        return false;
    }

private:
    Tfmain& window_;
};
}  // namespace

class TstMainWindow : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    static QTableView* Grid(Tfmain& window) {
        return window.findChild<QTableView*>(QStringLiteral("StringGrid1"));
    }
    static QAction* Action(Tfmain& window, const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    static QLineEdit* OpenEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    static QString Status(Tfmain& window) {
        return window.findChild<QLabel*>(QStringLiteral("StatusText"))->text();
    }

    // Starts the editor on a sound file holding tags, with the grid focused on cell
    // (row, column).
    static bool StartOn(EditorWindows& windows, const QString& sound, int row, int column) {
        if (!StartEditor(windows,
                         {QStringLiteral("velmora"), QStringLiteral("--import-tag-from"), sound}))
            return false;
        Tfmain& window = windows.Main();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window)) return false;
        QTableView* grid = Grid(window);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, column));
        return grid->hasFocus();
    }

    // Runs answer on the next modal window once it is up.
    void AnswerModal(std::function<void(QWidget*)> answer) {
        QTimer::singleShot(0, this, [answer] {
            if (QWidget* modal = QApplication::activeModalWidget()) answer(modal);
        });
    }
    // Answers the next message box with button, noting its text.
    void AnswerBox(QMessageBox::StandardButton button, QString& text) {
        AnswerModal([button, &text](QWidget* modal) {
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
        const QString song = Path(QStringLiteral("song.flac"));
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
        WriteFlac(Path(QStringLiteral("song.flac")), {"TITLE=Rain", "ARTIST=Ana"});
        EditorWindows windows;
        FirstShow firstShow(windows.Main());
        QVERIFY(!windows.Directory().isVisible());
        QVERIFY(StartEditor(windows, QStringList{"velmora"} + arguments));
        // The command line was applied before the window was first shown.
        QVERIFY(firstShow.shown);
        QCOMPARE(firstShow.status, status);
        QCOMPARE(firstShow.openSoundEnabled, openSoundEnabled);
        QCOMPARE(firstShow.tags, tags);
        QCOMPARE(QString::fromStdString(windows.Main().Editor().ProposedPatchName()), proposedName);
        QVERIFY(!windows.Directory().isVisible());
        QCOMPARE(Action(windows.Main(), "ViewDirectory1")->isEnabled(), !tags.empty());

        QTableView* grid = Grid(windows.Main());
        QCOMPARE(grid->model()->rowCount(), static_cast<int>(tags.size()) + 1);
        QCOMPARE(grid->model()->headerData(kField, Qt::Horizontal).toString(), "Field");
        QCOMPARE(grid->columnWidth(kField), 200);
        QCOMPARE(grid->columnWidth(kValue), 300);
        QCOMPARE(grid->rowHeight(0), 24);
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, kField));
        QCOMPARE(windows.Main().windowTitle(), "Velmora");
    }

    // A read that fails after the file was opened, at start-up: the window is never
    // shown and start-up fails.
    void fatalStartUpError() {
        const QString broken = Path(QStringLiteral("unreadable.ogg"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        EditorWindows windows;
        FirstShow firstShow(windows.Main());
        QVERIFY(!StartEditor(windows, {"velmora", "--import-tag-from", broken}));
        QVERIFY(!firstShow.shown);
        QVERIFY(!windows.Main().isVisible());
    }

    void fatalStartUpErrorExitStatus() {
        const QString broken = Path(QStringLiteral("unreadable-too.ogg"));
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
        const QString sound = Path(QStringLiteral("running.flac"));
        WriteFlac(sound, {"T=Rain"});
        const QString broken = Path(QStringLiteral("unreadable-later.ogg"));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
        EditorWindows windows;
        QVERIFY(StartEditor(windows, {"velmora", "--import-tag-from", sound}));
        QString caption;
        QString text;
        AnswerModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            caption = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        windows.Main().LoadTagsFrom(broken.toStdString());
        QCOMPARE(caption, "Velmora");
        QCOMPARE(text, "I/O error 5.");
        QCOMPARE(windows.Main().Editor().Tags(), TagList{"T=Rain"});
        QVERIFY(windows.Main().isVisible());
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
        QCOMPARE(ErrorText(EInOutError(code, "x.ogg")), text);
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
        const QString sound = Path(QStringLiteral("open.flac"));
        WriteFlac(sound, {"T=Rain", "U=Sun"});
        EditorWindows windows;
        QVERIFY(StartOn(windows, sound, 0, kValue));
        QTest::keyClick(Grid(windows.Main()), Qt::Key(key), Qt::NoModifier);
        QVERIFY(OpenEditor());
        QTest::keyClicks(OpenEditor(), typed);
        QCOMPARE(windows.Main().Editor().Tags(), (TagList{entry, "U=Sun"}));
    }

    void typingOnTheLastRowAppends() {
        const QString sound = Path(QStringLiteral("append.flac"));
        WriteFlac(sound, {"A=1"});
        EditorWindows windows;
        QVERIFY(StartOn(windows, sound, 1, kField));
        QTableView* grid = Grid(windows.Main());
        QTest::keyClick(grid, Qt::Key_G);
        QCOMPARE(windows.Main().Editor().Tags(), (TagList{"A=1", "g="}));
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(2, kField).data().toString(), QString());
        QTest::keyClicks(OpenEditor(), "enre");
        QCOMPARE(windows.Main().Editor().Tags(), (TagList{"A=1", "genre="}));
        QCOMPARE(OpenEditor()->text(), "genre");
        QCOMPARE(grid->model()->rowCount(), 3);
    }

    void leavingWithDownRebuildsOnlyTheEditedRow() {
        const QString sound = Path(QStringLiteral("down.flac"));
        WriteFlac(sound, {" A = 1 ", " B = 2 "});
        EditorWindows windows;
        QVERIFY(StartOn(windows, sound, 0, kValue));
        QTableView* grid = Grid(windows.Main());
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(OpenEditor(), Qt::Key_X);
        QCOMPARE(windows.Main().Editor().Tags(), (TagList{"A=1x", " B = 2 "}));
        QTest::keyClick(OpenEditor(), Qt::Key_Down);
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, kValue));
        QVERIFY(!OpenEditor());
        QCOMPARE(windows.Main().Editor().Tags(), (TagList{"A=1x", " B = 2 "}));
    }

    void escapeKeepsTheText() {
        const QString sound = Path(QStringLiteral("escape.flac"));
        WriteFlac(sound, {"T=Rain"});
        EditorWindows windows;
        QVERIFY(StartOn(windows, sound, 0, kValue));
        QTest::keyClick(Grid(windows.Main()), Qt::Key_S);
        QTest::keyClick(OpenEditor(), Qt::Key_N);
        QTest::keyClick(OpenEditor(), Qt::Key_Escape);
        QVERIFY(OpenEditor());
        QCOMPARE(OpenEditor()->text(), "sn");
        QCOMPARE(windows.Main().Editor().Tags(), TagList{"T=sn"});
        QTest::keyClick(OpenEditor(), Qt::Key_Return);
        QVERIFY(!OpenEditor());
        QCOMPARE(windows.Main().Editor().Tags(), TagList{"T=sn"});
    }

    void ctrlDeleteWhileEditingDeletesTheRow() {
        const QString sound = Path(QStringLiteral("delete.flac"));
        WriteFlac(sound, {"A=1", "B=two words", "C=3"});
        EditorWindows windows;
        QVERIFY(StartOn(windows, sound, 1, kValue));
        QTest::keyClick(Grid(windows.Main()), Qt::Key_F2);
        QTest::keyClick(OpenEditor(), Qt::Key_Home);
        QTest::keyClick(OpenEditor(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(windows.Main().Editor().Tags(), (TagList{"A=1", "C=3"}));
        QTableView* grid = Grid(windows.Main());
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
        const QString sound = Path(QStringLiteral("save.flac"));
        WriteFlac(sound, {"TITLE=Rain", "ARTIST=Ana"});
        EditorWindows windows;
        QVERIFY(
            StartEditor(windows, QStringList{"velmora", "--import-tag-from", sound} + arguments));
        const QString target = Path(QStringLiteral("written.tag.txt"));
        QString shownName;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shownName = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            dialog->selectFile(target);
            static_cast<QDialog*>(dialog)->accept();
        });
        Action(windows.Main(), "Writepatch1")->trigger();
        QCOMPARE(shownName, proposed);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n"));
        QCOMPARE(Status(windows.Main()), "Patch written to " + target);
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
        const QString sound = Path(QStringLiteral("close.flac"));
        WriteFlac(sound, {"T=Rain"});
        EditorWindows windows;
        QVERIFY(StartOn(windows, sound, 0, kValue));
        if (edit) {
            QTest::keyClick(Grid(windows.Main()), Qt::Key_X);
            QTest::keyClick(OpenEditor(), Qt::Key_Return);
        }
        QString question;
        AnswerBox(QMessageBox::StandardButton(answer), question);
        QCOMPARE(windows.Main().close(), closed);
        QCOMPARE(!question.isEmpty(), asked);
        QCOMPARE(windows.Main().isVisible(), !closed);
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
        const QString sound = Path(QStringLiteral("failing.flac"));
        WriteFlac(sound, {"T=Rain"});
        ::mkfifo(QFile::encodeName(Path(QStringLiteral("fifo.tag.txt"))).constData(), 0600);
        EditorWindows windows;
        QVERIFY(StartOn(windows, sound, 0, kValue));
        QTest::keyClick(Grid(windows.Main()), Qt::Key_X);
        QTest::keyClick(OpenEditor(), Qt::Key_Return);

        const QString chosen = Path(target);
        QString shown;
        AnswerModal([this, chosen, &shown](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            AnswerBox(QMessageBox::Ok, shown);
            files->selectFile(chosen);
            static_cast<QDialog*>(files)->accept();
        });
        Action(windows.Main(), "Writepatch1")->trigger();
        QVERIFY2(shown.contains(chosen) && shown.contains(reason), qPrintable(shown));
        QCOMPARE(windows.Main().Editor().Tags(), TagList{"T=x"});
        QString question;
        AnswerBox(QMessageBox::Cancel, question);
        QVERIFY(!windows.Main().close());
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
        const QString sound = Path(QStringLiteral("lyrics.flac"));
        WriteFlac(sound, {"LYRICS=one\ntwo", "T=Rain"});
        EditorWindows windows;
        QVERIFY(StartEditor(windows, {"velmora", "--import-tag-from", sound}));
        const QString target = Path(QStringLiteral("lyrics-%1.tag.txt").arg(answer));
        QString warning;
        AnswerModal([this, answer, &warning, target](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            warning = box->text();
            AnswerModal([target](QWidget* dialog) {
                if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                    files->selectFile(target);
                    static_cast<QDialog*>(files)->accept();
                }
            });
            box->button(QMessageBox::StandardButton(answer))->click();
        });
        Action(windows.Main(), "Writepatch1")->trigger();
        QVERIFY(warning.contains("line break"));
        QCOMPARE(QFile::exists(target), written);
        if (written) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("LYRICS=one\ntwo\r\nT=Rain\r\n"));
        }
    }
};

VELMORA_WIDGET_TEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
