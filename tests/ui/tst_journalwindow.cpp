// The window's part in the journal of unsaved changes: the question a journal left for a
// file brings when the file is loaded, Show Changes, the close that removes the journal,
// and what a second window on the same file says.
#include <QAbstractItemModel>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "JournalFolder.h"
#include "JournalFormat.h"
#include "ModalAnswer.h"
#include "Startup.h"
#include "UnsavedEditsModel.h"
#include "WidgetTest.h"

namespace {
// Columns of the tag grid's model, for the index() calls below.
enum { kField = 0, kValue = 1 };
// The journal's delay here: tests wait tens of milliseconds, not seconds.
constexpr int kDelayMs = 50;
// The buttons a row presses, in order, in the question and the dialogs it opens.
enum class Answer { Restore, Discard, ShowChangesThenRestore };
}  // namespace

// QTest::addColumn and QFETCH carry the value in a QVariant, which needs this declaration. It
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

class TestJournalWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The journal folder given to the windows and used by leaveJournal() and journal(). init()
    // points it into dir_; listJournalsForCallers() moves it under its own state folder, and the
    // next init() sets it back.
    QString folder_;
    // Path of the FLAC file under test, written afresh by init() because some tests rewrite or
    // delete it.
    QString sound_;
    // What the sound file holds at the start of each test. The lone byte e9 is not valid UTF-8, so
    // comparing whole lists also shows that such bytes come through the journal unchanged.
    const TagList entries_{"TITLE=Rain", "ARTIST=caf\xe9", "ALBUM=Sky"};

    static QTableView* gridOf(MainWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("tagGrid"));
    }
    static QAction* actionOf(MainWindow& window, const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    // Arms an answer for a modal window. Where the tested call itself blocks on the dialog, as an
    // action's trigger() or close() does, this must come first, or nothing would be there to press
    // a button. The answers capture locals by reference, so those locals must outlive the dialog.
    void answerModal(std::function<void(QWidget*)> answer) {
        answerModalWindow(this, std::move(answer));
    }
    // The summary and the change column of a Show Changes dialog, noted and closed.
    void noteChanges(QStringList& noted) {
        // The list is captured by reference and filled while the dialog is open, so the caller
        // reads it after the dialog has closed.
        answerModal([&noted](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || dialog->objectName() != QStringLiteral("changesDialog")) return;
            noted << dialog->findChild<QLabel*>(QStringLiteral("changesSummary"))->text();
            const QAbstractItemModel* model =
                dialog->findChild<QTableView*>(QStringLiteral("changesTable"))->model();
            // Column 0 names the kind of change and is empty for an unchanged entry, so the noted
            // list is the summary followed by one string per row.
            for (int row = 0; row < model->rowCount(); ++row)
                noted << model->index(row, 0).data().toString();
            dialog->reject();
        });
    }
    // Leaves a journal for the test's sound file as a window that was killed does.
    void leaveJournal(const TagList& entries, const std::string& soundId = {},
                      const std::vector<ListMerge::Conflict>& conflicts = {}) {
        // The journal's file name is derived from this path and the sound id. Both must match what
        // the window works out for the file, or the window would not find the journal.
        const std::string path =
            JournalFolder::canonicalSoundPath(QFile::encodeName(sound_).toStdString());
        JournalHeader header;
        header.updatedMs = QDateTime::currentMSecsSinceEpoch();
        header.soundPath = path;
        header.soundId = soundId;
        // A failed QVERIFY returns from this helper alone; the calling test is marked as failed
        // but runs on.
        QVERIFY(QDir().mkpath(folder_));
        // The journal holds two lists: the one loaded, here always entries_, and the edited one
        // passed in. What counts as changed is the difference between them, whatever the sound
        // file holds by now.
        const auto loaded = viewsOf(entries_);
        const auto views = viewsOf(entries);
        testfiles::write(JournalFolder(folder_).journalFile(path, soundId),
                         encodeJournal(header, {loaded, views, conflicts}).value());
    }
    // Path of the journal for the sound file with an empty sound id. A test that uses an id has to
    // build the path with journalFile() itself.
    QString journal() const {
        return JournalFolder(folder_).journalFile(
            JournalFolder::canonicalSoundPath(QFile::encodeName(sound_).toStdString()), "");
    }

private slots:
    // Runs before each test row, so no journal or changed sound file carries over. The journal
    // folder is removed and not made again: leaveJournal() creates it when a test needs one.
    void init() {
        QVERIFY(dir_.isValid());
        folder_ = dir_.filePath(QStringLiteral("journals"));
        QDir(folder_).removeRecursively();
        sound_ = dir_.filePath(QStringLiteral("song.flac"));
        writeFlac(sound_, entries_);
    }

    // A journal left for the file shown at start is asked about once the window shows;
    // Show Changes shows its list beside the file's and asks again.
    void leftJournalAtStart_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("restored");
        QTest::newRow("Restore") << Answer::Restore << true;
        QTest::newRow("Discard") << Answer::Discard << false;
        QTest::newRow("Show Changes, then Restore") << Answer::ShowChangesThenRestore << true;
    }
    void leftJournalAtStart() {
        QFETCH(Answer, answer);
        QFETCH(bool, restored);
        // Against entries_ this drops ARTIST and adds NEW, which makes the 2 changed entries the
        // question must name.
        const TagList edited{"TITLE=Rain", "ALBUM=Sky", "NEW=1"};
        leaveJournal(edited);
        EditorWindows windows;
        // The folder is named before startEditor() loads the file, since loading is when a journal
        // left for it is looked up.
        windows.mainWindow().keepJournals(folder_, kDelayMs);
        QStringList asked;
        QStringList changes;
        // Held in a std::function so that the same answer can be armed again for the second
        // question. It captures the test's locals by reference.
        std::function<void(QWidget*)> reply = [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            asked << box->text();
            const char* button = answer == Answer::Discard ? "discardButton" : "restoreButton";
            // The size tells the first question from the second: with one text noted it presses
            // Show Changes, with two it falls through to Restore.
            if (answer == Answer::ShowChangesThenRestore && asked.size() == 1) {
                button = "showChangesButton";
                // Armed before the click below, because the click leads to the dialog that this
                // answer reads and closes.
                noteChanges(changes);
                // The zero timer arms the reply from the event loop, after the answer
                // noteChanges() has just armed, so that it meets the question when it is asked
                // again.
                QTimer::singleShot(0, this, [this, reply] { answerModal(reply); });
            }
            box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        };
        // The question comes once the window shows, after the command line.
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound_})));
        // Arming after startEditor() is in time here, because the question comes from the event
        // loop, which does not run again until the wait below.
        answerModal(reply);
        // The text is noted before the button is clicked, so a noted text alone does not mean the
        // answer has been dealt with. Waiting until no modal window is left keeps the checks from
        // running halfway through a Restore.
        QTRY_VERIFY(!asked.isEmpty() && QApplication::activeModalWidget() == nullptr);
        // Just the start and the end of the text are compared; what follows the opening
        // parenthesis is left open.
        QVERIFY2(
            asked[0].startsWith(QStringLiteral("Velmora did not close normally while editing ") +
                                sound_ + QStringLiteral(" (")),
            qPrintable(asked[0]));
        QVERIFY2(asked[0].endsWith(QStringLiteral("Restore the 2 changed entries?")),
                 qPrintable(asked[0]));
        if (answer == Answer::ShowChangesThenRestore) {
            QCOMPARE(asked.size(), 2);
            // After the summary come the rows in order: TITLE unchanged, ARTIST removed, ALBUM
            // unchanged, NEW added.
            QCOMPARE(changes, (QStringList{QStringLiteral("2 changed entries: 1 added, 0 changed, "
                                                          "0 moved, 1 removed."),
                                           QString(), QStringLiteral("removed"), QString(),
                                           QStringLiteral("added")}));
        }
        QAbstractItemModel* model = gridOf(windows.mainWindow())->model();
        // The grid has one empty row below the entries, hence the 1. Both lists have three
        // entries, so this is 4 either way, and the next comparison tells them apart.
        QCOMPARE(model->rowCount(), int(restored ? edited.size() : entries_.size()) + 1);
        QCOMPARE(windows.mainWindow().document().entries(), restored ? edited : entries_);
        QCOMPARE(windows.mainWindow().isWindowModified(), restored);
        // Restored edits are still unsaved, so their journal stays; Discard deletes it.
        QCOMPARE(QFile::exists(journal()), restored);
        if (restored) {
            // The user lands on the first entry Restore changed, and Undo's row after it.
            QCOMPARE(gridOf(windows.mainWindow())->currentIndex().row(), 1);
            // Moves the current row away from 1, so that finding it at 1 after Undo shows that
            // Undo moved it there.
            gridOf(windows.mainWindow())->setCurrentIndex(model->index(0, kField));
            actionOf(windows.mainWindow(), "undoAction")->trigger();
            // One Undo brings back the whole loaded list, so Restore has to be a single step
            // however many entries it changes.
            QCOMPARE(windows.mainWindow().document().entries(), entries_);
            QCOMPARE(gridOf(windows.mainWindow())->currentIndex().row(), 1);
        }
    }

    // Loading the file later, as Get Tag from, a drop and the Directory window do, asks
    // the same question.
    void leftJournalOnALaterLoad() {
        EditorWindows windows;
        windows.mainWindow().keepJournals(folder_, kDelayMs);
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        // Left after the window has started without a file, so the load below is the first chance
        // to find it. It has one changed entry and two removed ones, which makes the 3 in the
        // question.
        leaveJournal({"TITLE=Snow"});
        QString asked;
        answerModal([&asked](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = box->text();
                box->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
            }
        });
        // The call returns after the question has been answered, which is why the text and the
        // entries can be checked straight away without a wait.
        QVERIFY(windows.mainWindow().loadTagsFrom(QFile::encodeName(sound_).toStdString()));
        QVERIFY2(asked.endsWith(QStringLiteral("Restore the 3 changed entries?")),
                 qPrintable(asked));
        QCOMPARE(windows.mainWindow().document().entries(), TagList{"TITLE=Snow"});
    }

    // File > Show Changes: the list as it stands beside the list as loaded.
    void showChangesFromTheFileMenu() {
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound_})));
        MainWindow& window = windows.mainWindow();
        QAbstractItemModel* model = gridOf(window)->model();
        QVERIFY(model->setData(model->index(0, kValue), QStringLiteral("Snow")));
        // Row 3 is the empty row below the three entries. Naming a field there adds an entry with
        // an empty value, seen below as "MOOD=".
        QVERIFY(model->setData(model->index(3, kField), QStringLiteral("MOOD")));
        QStringList changes;
        noteChanges(changes);
        actionOf(window, "showChangesAction")->trigger();
        QCOMPARE(changes, (QStringList{QStringLiteral("2 changed entries: 1 added, 1 changed, 0 "
                                                      "moved, 0 removed."),
                                       QStringLiteral("changed"), QString(), QString(),
                                       QStringLiteral("added")}));
        // Looking at the changes must leave the list as it was edited.
        QCOMPARE(window.document().entries(),
                 (TagList{"TITLE=Snow", "ARTIST=caf\xe9", "ALBUM=Sky", "MOOD="}));
    }

    // A normal close removes the journal; the question before it is answered Discard.
    void aNormalCloseRemovesTheJournal() {
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        window.keepJournals(folder_, kDelayMs);
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound_})));
        QAbstractItemModel* model = gridOf(window)->model();
        QVERIFY(model->setData(model->index(0, kValue), QStringLiteral("Snow")));
        // The journal is written after a delay, not by setData() itself. The test waits for it so
        // that the close has a file to remove.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(journal()), 5000);
        answerModal([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::Discard)->click();
        });
        // close() blocks on the question about unsaved edits and returns true once Discard has let
        // the window go.
        QVERIFY(window.close());
        QVERIFY(!QFile::exists(journal()));
        // Waits 150 ms, three times the delay, so that a write still pending at the close would
        // have had time to bring the file back.
        QTest::qWait(3 * kDelayMs);
        QVERIFY(!QFile::exists(journal()));
    }

    // A second window on the file keeps no journal and says so on its status line, for as
    // long as it lasts.
    void aSecondWindowSaysSo() {
        EditorWindows first;
        EditorWindows second;
        first.mainWindow().keepJournals(folder_, kDelayMs);
        second.mainWindow().keepJournals(folder_, kDelayMs);
        // The order decides which window keeps the journal: the first to load the file has it, and
        // the second must find it taken.
        QVERIFY(startEditor(first, commandLine({QStringLiteral("velmora"), sound_})));
        QVERIFY(startEditor(second, commandLine({QStringLiteral("velmora"), sound_})));
        QAbstractItemModel* model = gridOf(first.mainWindow())->model();
        QVERIFY(model->setData(model->index(0, kValue), QStringLiteral("first")));
        // The first window's journal must be on disk before the second window is edited, so that
        // the last check can tell whether it was overwritten.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(journal()), 5000);
        model = gridOf(second.mainWindow())->model();
        QVERIFY(model->setData(model->index(0, kValue), QStringLiteral("second")));
        auto* sign = second.mainWindow().findChild<QLabel*>(QStringLiteral("unprotectedText"));
        QTRY_VERIFY_WITH_TIMEOUT(sign->isVisible(), 5000);
        QCOMPARE(sign->text(), QStringLiteral("Edits not protected"));
        QVERIFY2(sign->toolTip().contains(QStringLiteral("another Velmora window is editing ")),
                 qPrintable(sign->toolTip()));
        // Further delays pass, so a sign that fades like a passing status message, or a late write
        // by the second window, would show up in the checks below.
        QTest::qWait(3 * kDelayMs);
        QVERIFY(sign->isVisible());
        QCOMPARE(JournalFolder::read(journal()).entries[0], std::string("TITLE=first"));
    }

    // Text typed in Edit Value is in the journal before OK; Cancel takes it out again.
    void editValueTextIsJournaled() {
        EditorWindows windows;
        windows.mainWindow().keepJournals(folder_, kDelayMs);
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound_})));
        // Edit Value works on the current cell, here the value of ALBUM in row 2.
        gridOf(windows.mainWindow())
            ->setCurrentIndex(gridOf(windows.mainWindow())->model()->index(2, kValue));
        TagList journaled;
        answerModal([&](QWidget* modal) {
            auto* text = modal->findChild<QPlainTextEdit*>(QStringLiteral("valueText"));
            if (!text) return;
            text->moveCursor(QTextCursor::End);
            text->insertPlainText(QStringLiteral("\nline two"));
            // What the journal holds is compared once the dialog is gone.
            (void)QTest::qWaitFor(
                [&] {
                    journaled = JournalFolder::read(journal()).entries;
                    // The size is tested first, since the list may have no third entry to look at
                    // until the journal has been written.
                    return journaled.size() == 3 && journaled[2] == "ALBUM=Sky\nline two";
                },
                5000);
            static_cast<QDialog*>(modal)->reject();
        });
        actionOf(windows.mainWindow(), "editValueAction")->trigger();
        QCOMPARE(journaled, (TagList{"TITLE=Rain", "ARTIST=caf\xe9", "ALBUM=Sky\nline two"}));
        QCOMPARE(windows.mainWindow().document().entries(), entries_);
        // Cancel leaves the list equal to the file, so there is nothing left to protect and the
        // journal goes, again after a delay.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(journal()), 5000);
    }

    // After a Restore that left a conflict, Show Changes lists it, and Take Mine takes the
    // user's version as one step that Undo takes back.
    void takeMineFromShowChanges() {
        // The user changed the title, another program changed it too.
        leaveJournal({"TITLE=Rain (live)", "ARTIST=caf\xe9", "ALBUM=Sky"});
        // Rewritten after the journal was left, which gives three versions of the title: "Rain" as
        // loaded, "Rain (live)" in the journal and "Rain (remaster)" in the file. Both sides
        // differ from the loaded one, and that is the conflict.
        writeFlac(sound_, {"TITLE=Rain (remaster)", "ARTIST=caf\xe9", "ALBUM=Sky"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        window.keepJournals(folder_, kDelayMs);
        QString asked;
        // The question comes once the window shows, after the command line.
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound_})));
        answerModal([&asked](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = box->text();
                box->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
            }
        });
        QTRY_VERIFY(!asked.isEmpty() && QApplication::activeModalWidget() == nullptr);
        QVERIFY2(asked.contains(QStringLiteral("1 entry was changed both here and in the file")),
                 qPrintable(asked));
        // Restore keeps the file's version where the two sides conflict and leaves the user's for
        // Show Changes to offer.
        QCOMPARE(window.document().entries()[0], std::string("TITLE=Rain (remaster)"));
        QStringList conflicts;
        answerModal([&conflicts](QWidget* modal) {
            auto* table = modal->findChild<QTableView*>(QStringLiteral("conflictsTable"));
            if (!table) return;
            const QAbstractItemModel* model = table->model();
            // Each conflict is noted as the file's entry, then the user's. The rows are read
            // before the button is pressed, because taking a version removes its row.
            for (int row = 0; row < model->rowCount(); ++row)
                conflicts << model->index(row, 0).data().toString() + QStringLiteral(" | ") +
                                 model->index(row, 1).data().toString();
            modal->findChild<QPushButton*>(QStringLiteral("takeAllMineButton"))->click();
            // Counted after the click, so the "0" expected below means that no conflict is left in
            // the table.
            conflicts << QString::number(model->rowCount());
            static_cast<QDialog*>(modal)->reject();
        });
        actionOf(window, "showChangesAction")->trigger();
        QCOMPARE(conflicts,
                 (QStringList{QStringLiteral("TITLE=Rain (remaster) | TITLE=Rain (live)"),
                              QStringLiteral("0")}));
        QCOMPARE(window.document().entries()[0], std::string("TITLE=Rain (live)"));
        actionOf(window, "undoAction")->trigger();
        QCOMPARE(window.document().entries()[0], std::string("TITLE=Rain (remaster)"));
    }

    // File > Unsaved Edits lists a journal whose file was deleted, and restores it into
    // the window with its sound id, ready to be written as the caller's patch.
    void unsavedEditsOfADeletedFile() {
        leaveJournal({"TITLE=Rain!", "ARTIST=caf\xe9", "ALBUM=Sky"}, "42");
        // Worked out while the file still exists, as leaveJournal() did, so that both name the
        // same path after the file is deleted.
        const std::string path =
            JournalFolder::canonicalSoundPath(QFile::encodeName(sound_).toStdString());
        QVERIFY(QFile::remove(sound_));
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        window.keepJournals(folder_, kDelayMs);
        // Started without a file, so the journal can be reached through Unsaved Edits alone and no
        // question comes up by itself.
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        QStringList listed;
        answerModal([&listed](QWidget* modal) {
            auto* table = modal->findChild<QTableView*>(QStringLiteral("unsavedEditsTable"));
            if (!table) return;
            const QAbstractItemModel* model = table->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                QStringList cells;
                // The columns are picked by their constants and joined, so one journal gives one
                // string such as "42 | 1 | the file is no longer there".
                for (const int column : {UnsavedEditsModel::kSoundId, UnsavedEditsModel::kChanged,
                                         UnsavedEditsModel::kState})
                    cells << model->index(row, column).data().toString();
                listed << cells.join(QStringLiteral(" | "));
            }
            modal->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
        });
        actionOf(window, "unsavedEditsAction")->trigger();
        QCOMPARE(listed, QStringList{QStringLiteral("42 | 1 | the file is no longer there")});
        QCOMPARE(window.document().soundPath(), path);
        QCOMPARE(window.document().soundId(), std::string("42"));
        QCOMPARE(window.document().entries(),
                 (TagList{"TITLE=Rain!", "ARTIST=caf\xe9", "ALBUM=Sky"}));
        QVERIFY(window.document().isModified());
        // The proposed name is built from the sound id, which shows that the id came back along
        // with the entries.
        QCOMPARE(window.document().proposedPatchName(), std::string("42.tag.txt"));
        // The window keeps that journal from now on.
        QTRY_VERIFY_WITH_TIMEOUT(
            !JournalFolder::read(JournalFolder(folder_).journalFile(path, "42")).entries.empty(),
            5000);
    }

    // velmora --list-journals, through the real program and without a display: the lines,
    // the NUL-separated records with -0 in either order, and a folder that cannot be read.
    void listJournalsForCallers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("state");  // what the state folder is
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        // @ stands for the sound file's path.
        const QByteArray path("@");
        // The sound id itself holds a tab, so the line has two: 4, tab, 2, tab, path. The id is
        // printed as it is, without escaping.
        QTest::newRow("lines") << QStringList{QStringLiteral("--list-journals")}
                               << QStringLiteral("journal") << 0 << "4\t2\t" + path + "\n";
        // With -0 the id and the path each end in a NUL and no newline follows. The length 4 is
        // given because QByteArray would otherwise stop at the first NUL: it covers 4, tab, 2 and
        // the NUL.
        QTest::newRow("-0 after") << QStringList{QStringLiteral("--list-journals"),
                                                 QStringLiteral("-0")}
                                  << QStringLiteral("journal") << 0
                                  << QByteArray("4\t2\0", 4) + path + QByteArray(1, '\0');
        QTest::newRow("-0 before")
            << QStringList{QStringLiteral("-0"), QStringLiteral("--list-journals")}
            << QStringLiteral("journal") << 0
            << QByteArray("4\t2\0", 4) + path + QByteArray(1, '\0');
        // A folder that does not exist counts as having no journals: empty output and exit code 0,
        // unlike one that cannot be read.
        QTest::newRow("no state folder") << QStringList{QStringLiteral("--list-journals")}
                                         << QStringLiteral("none") << 0 << QByteArray();
        QTest::newRow("a state folder that cannot be read")
            << QStringList{QStringLiteral("--list-journals")} << QStringLiteral("file") << 1
            << QByteArray();
    }
    void listJournalsForCallers() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, state);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // The program looks for this folder below XDG_STATE_HOME, which is set to home further
        // down. The two must agree, or a journal left here would not be listed.
        folder_ = home.filePath(QStringLiteral("velmora/journals"));
        if (state == QStringLiteral("journal")) leaveJournal({"TITLE=Rain!"}, "4\t2");
        // A plain file where the folder should be makes reading it as a folder fail without
        // relying on permissions, which would not stop a test run as root.
        if (state == QStringLiteral("file")) {
            QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("velmora"))));
            testfiles::write(folder_, "not a folder");
        }
        QProcess velmora;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With no display and the xcb platform forced, creating the GUI application would end the
        // program, so the list has to be printed before that point.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home.path());
        velmora.setProcessEnvironment(environment);
        // The path goes in here because the table is built before init() sets sound_ for its rows.
        // An expected output without an @ stays as it is.
        output.replace("@", QFile::encodeName(QFileInfo(sound_).canonicalFilePath()));
        velmora.start(QStringLiteral(VELMORA_BIN), arguments);
        QVERIFY(velmora.waitForFinished(30000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), exitCode);
        QCOMPARE(velmora.readAllStandardOutput(), output);
        // Standard error must hold a message exactly when the program fails, so callers get no
        // stray text on success.
        QCOMPARE(velmora.readAllStandardError().isEmpty(), exitCode == 0);
    }
};

VELMORA_WIDGET_TEST_MAIN(TestJournalWindow)
#include "tst_journalwindow.moc"
