// The window's part in the journal of unsaved changes: the question a journal left for a
// file brings when the file is loaded, Show Changes, the close that removes the journal,
// and what a second window on the same file says.
#include <QAbstractItemModel>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "JournalFolder.h"
#include "JournalFormat.h"
#include "Startup.h"
#include "WidgetTest.h"

namespace {
enum { kField = 0, kValue = 1 };
// The buttons a row presses, in order, in the question and the dialogs it opens.
enum class Answer { Restore, Discard, ShowChangesThenRestore };
}  // namespace

Q_DECLARE_METATYPE(Answer)

class TestJournalWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString folder_;
    QString sound_;
    const TagList entries_{"TITLE=Rain", "ARTIST=caf\xe9", "ALBUM=Sky"};

    static QTableView* gridOf(MainWindow& window) {
        return window.findChild<QTableView*>(QStringLiteral("tagGrid"));
    }
    static QAction* actionOf(MainWindow& window, const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name));
    }
    // Runs answer on the next modal window once it is up.
    void answerModal(std::function<void(QWidget*)> answer) {
        QTimer::singleShot(0, this, [answer] {
            if (QWidget* modal = QApplication::activeModalWidget()) answer(modal);
        });
    }
    // The summary and the change column of a Show Changes dialog, noted and closed.
    void noteChanges(QStringList& noted) {
        answerModal([&noted](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || dialog->objectName() != QStringLiteral("changesDialog")) return;
            noted << dialog->findChild<QLabel*>(QStringLiteral("changesSummary"))->text();
            const QAbstractItemModel* model =
                dialog->findChild<QTableView*>(QStringLiteral("changesTable"))->model();
            for (int row = 0; row < model->rowCount(); ++row)
                noted << model->index(row, 0).data().toString();
            dialog->reject();
        });
    }
    // Leaves a journal for the test's sound file as a window that was killed does.
    void leaveJournal(const TagList& entries) {
        const std::string path =
            JournalFolder::canonicalSoundPath(QFile::encodeName(sound_).toStdString());
        JournalHeader header;
        header.updatedMs = QDateTime::currentMSecsSinceEpoch();
        header.soundPath = path;
        header.loaded = identityOf(viewsOf(entries_));
        QVERIFY(QDir().mkpath(folder_));
        testfiles::write(JournalFolder(folder_).journalFile(path, ""),
                         encodeJournal(header, viewsOf(entries)).value());
    }
    QString journal() const {
        return JournalFolder(folder_).journalFile(
            JournalFolder::canonicalSoundPath(QFile::encodeName(sound_).toStdString()), "");
    }

private slots:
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
        const TagList edited{"TITLE=Rain", "ALBUM=Sky", "NEW=1"};
        leaveJournal(edited);
        EditorWindows windows;
        windows.mainWindow().keepJournals(folder_);
        QStringList asked;
        QStringList changes;
        std::function<void(QWidget*)> reply = [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return;
            asked << box->text();
            const char* button = answer == Answer::Discard ? "discardButton" : "restoreButton";
            if (answer == Answer::ShowChangesThenRestore && asked.size() == 1) {
                button = "showChangesButton";
                noteChanges(changes);
                QTimer::singleShot(0, this, [this, reply] { answerModal(reply); });
            }
            box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        };
        // The question comes once the window shows, after the command line.
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound_})));
        answerModal(reply);
        QTRY_VERIFY(!asked.isEmpty() && QApplication::activeModalWidget() == nullptr);
        QVERIFY2(
            asked[0].startsWith(QStringLiteral("Velmora did not close normally while editing ") +
                                sound_ + QStringLiteral(" (")),
            qPrintable(asked[0]));
        QVERIFY2(asked[0].endsWith(QStringLiteral("Restore the 2 changed entries?")),
                 qPrintable(asked[0]));
        if (answer == Answer::ShowChangesThenRestore) {
            QCOMPARE(asked.size(), 2);
            QCOMPARE(changes, (QStringList{QStringLiteral("2 changed entries: 1 added, 0 changed, "
                                                          "0 moved, 1 removed."),
                                           QString(), QStringLiteral("removed"), QString(),
                                           QStringLiteral("added")}));
        }
        QAbstractItemModel* model = gridOf(windows.mainWindow())->model();
        QCOMPARE(model->rowCount(), int(restored ? edited.size() : entries_.size()) + 1);
        QCOMPARE(windows.mainWindow().document().entries(), restored ? edited : entries_);
        QCOMPARE(windows.mainWindow().isWindowModified(), restored);
        QCOMPARE(QFile::exists(journal()), restored);
        if (restored) {
            actionOf(windows.mainWindow(), "undoAction")->trigger();
            QCOMPARE(windows.mainWindow().document().entries(), entries_);
        }
    }

    // Loading the file later, as Get Tag from, a drop and the Directory window do, asks
    // the same question.
    void leftJournalOnALaterLoad() {
        EditorWindows windows;
        windows.mainWindow().keepJournals(folder_);
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        leaveJournal({"TITLE=Snow"});
        QString asked;
        answerModal([&asked](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                asked = box->text();
                box->findChild<QPushButton*>(QStringLiteral("restoreButton"))->click();
            }
        });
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
        QVERIFY(model->setData(model->index(3, kField), QStringLiteral("MOOD")));
        QStringList changes;
        noteChanges(changes);
        actionOf(window, "showChangesAction")->trigger();
        QCOMPARE(changes, (QStringList{QStringLiteral("2 changed entries: 1 added, 1 changed, 0 "
                                                      "moved, 0 removed."),
                                       QStringLiteral("changed"), QString(), QString(),
                                       QStringLiteral("added")}));
        QCOMPARE(window.document().entries(),
                 (TagList{"TITLE=Snow", "ARTIST=caf\xe9", "ALBUM=Sky", "MOOD="}));
    }

    // A normal close removes the journal; the question before it is answered Discard.
    void aNormalCloseRemovesTheJournal() {
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        window.keepJournals(folder_);
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"), sound_})));
        QAbstractItemModel* model = gridOf(window)->model();
        QVERIFY(model->setData(model->index(0, kValue), QStringLiteral("Snow")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(journal()), 5000);
        answerModal([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::Discard)->click();
        });
        QVERIFY(window.close());
        QVERIFY(!QFile::exists(journal()));
        QTest::qWait(1500);
        QVERIFY(!QFile::exists(journal()));
    }

    // A second window on the file keeps no journal and says so on its status line.
    void aSecondWindowSaysSo() {
        EditorWindows first;
        EditorWindows second;
        first.mainWindow().keepJournals(folder_);
        second.mainWindow().keepJournals(folder_);
        QVERIFY(startEditor(first, commandLine({QStringLiteral("velmora"), sound_})));
        QVERIFY(startEditor(second, commandLine({QStringLiteral("velmora"), sound_})));
        QAbstractItemModel* model = gridOf(first.mainWindow())->model();
        QVERIFY(model->setData(model->index(0, kValue), QStringLiteral("first")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(journal()), 5000);
        model = gridOf(second.mainWindow())->model();
        QVERIFY(model->setData(model->index(0, kValue), QStringLiteral("second")));
        QTRY_VERIFY_WITH_TIMEOUT(second.mainWindow().statusBar()->currentMessage().startsWith(
                                     QStringLiteral("Another Velmora window is editing ")),
                                 5000);
        QCOMPARE(JournalFolder::read(journal()).entries[0], std::string("TITLE=first"));
    }
};

VELMORA_WIDGET_TEST_MAIN(TestJournalWindow)
#include "tst_journalwindow.moc"
