// File > Compare With... and File > Import Patch... in the window: the other list beside
// the list in the changes view, its entries taken one step at a time and undone, a patch
// put in as one step, and a list that cannot be read changing nothing and saying why.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <functional>

#include "ModalAnswer.h"
#include "Startup.h"
#include "WidgetTest.h"

Q_DECLARE_METATYPE(TagList)

namespace {
// Against kOther this makes one change of each of three kinds: TITLE is changed, DATE is added and
// ALBUM is removed, while ARTIST is equal. The compare tests count on exactly these three.
const TagList kSong{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"};
const TagList kOther{"TITLE=Storm", "ARTIST=Ana", "DATE=2020"};

using Mark = TagDocument::RowMark;

// Looks up by object name, not by menu text, so the names passed in must match those set on the
// window's actions.
QAction* actionOf(MainWindow& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// Waits until the dialog is the active window, which its keys need.
bool activate(QDialog& dialog) {
    // qWaitFor keeps events running while it waits and returns false on its time limit. Callers
    // must then close the dialog themselves before they fail.
    dialog.activateWindow();
    return QTest::qWaitFor([&dialog] { return QApplication::activeWindow() == &dialog; });
}

// What the changes view shows: the current row's change, or "-" for none.
QString currentChange(QDialog& dialog) {
    const auto* table = dialog.findChild<QTableView*>(QStringLiteral("changesTable"));
    const QModelIndex current = table->currentIndex();
    // Column 0 holds the kind of change. It is empty for an unchanged row, which the tests tell
    // apart from "-", no current row at all.
    return current.isValid() ? table->model()->index(current.row(), 0).data().toString()
                             : QStringLiteral("-");
}
}  // namespace

// Each test drives the real window through its actions. Triggering an action that opens a dialog
// does not return until that dialog is closed, so the answers are queued beforehand with
// chooseThen or answerModal and run inside the dialog's own event loop. They only record what they
// see in local variables, which the test compares once trigger() has returned. An answer that
// never runs leaves those variables empty, and the comparison fails.
class TestCompareWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The song opened by start(), written anew by init().
    QString song_;

    void answerModal(std::function<void(QWidget*)> answer) {
        answerModalWindow(this, std::move(answer));
    }
    // Picks file in the next file dialog, then runs then on the window that comes after it.
    void chooseThen(const QString& file, std::function<void(QWidget*)> then,
                    QString* dialogTitle = nullptr) {
        // Captures by value, because chooseThen has returned by the time this runs. Only
        // dialogTitle stays a pointer, so its target must live until the action returns.
        answerModal([this, file, then, dialogTitle](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return;
            if (dialogTitle) *dialogTitle = files->windowTitle();
            // Queued only now: a timer started together with the first one could fire while the
            // file dialog is still up and meet the wrong window.
            if (then) answerModal(then);
            files->selectFile(file);
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version still runs.
            static_cast<QDialog*>(files)->accept();
        });
    }
    // Starts the editor as a command line would. The sound id 42 is what the tests later find in
    // the proposed patch name, 42.tag.txt.
    bool start(EditorWindows& windows) {
        return startEditor(
            windows, commandLine({QStringLiteral("velmora"), QStringLiteral("--import-tag-from"),
                                  song_, QStringLiteral("--sound-id"), QStringLiteral("42")}));
    }

private slots:
    // Qt Test calls this before each test function and each data row. The directory is shared by
    // the whole run, so both files are written again here, in case a test before put longer lists
    // in them.
    void init() {
        QVERIFY(dir_.isValid());
        song_ = dir_.filePath(QStringLiteral("song.flac"));
        writeFlac(song_, kSong);
        writeFlac(dir_.filePath(QStringLiteral("other.flac")), kOther);
    }

    // The other file's list beside the list; F8 and Shift+F8 go from change to change, Take
    // takes the current one, Ctrl+Z undoes it, Take All takes the rest; the sound file, its
    // id and the proposed patch name stay.
    void compareWithATake() {
        EditorWindows windows;
        QVERIFY(start(windows));
        MainWindow& window = windows.mainWindow();
        QString fileDialogTitle;
        QStringList seen;
        TagList afterTake;
        TagList afterUndo;
        // The lambda captures by reference, which holds because it runs during trigger() below,
        // while these locals are still alive.
        chooseThen(
            dir_.filePath(QStringLiteral("other.flac")),
            [&](QWidget* modal) {
                auto* dialog = qobject_cast<QDialog*>(modal);
                // Any other window, such as an error message, is left alone; seen then stays empty
                // and the comparison below fails.
                if (!dialog || dialog->objectName() != QStringLiteral("changesDialog")) return;
                const bool active = activate(*dialog);
                // A failing QVERIFY returns from this lambda only and would leave the dialog open,
                // so it is closed first.
                if (!active) dialog->reject();
                QVERIFY(active);
                seen << dialog->windowTitle()
                     << dialog->findChild<QLabel*>(QStringLiteral("changesSummary"))->text()
                     << currentChange(*dialog);
                // Three changes need three presses to get past the last one. The added DATE comes
                // before the removed ALBUM in the view.
                QTest::keyClick(dialog, Qt::Key_F8);
                seen << currentChange(*dialog);
                QTest::keyClick(dialog, Qt::Key_F8);
                seen << currentChange(*dialog);
                QTest::keyClick(dialog, Qt::Key_F8);
                seen << currentChange(*dialog);
                QTest::keyClick(dialog, Qt::Key_F8, Qt::ShiftModifier);
                seen << currentChange(*dialog);
                QTest::keyClick(dialog, Qt::Key_F8, Qt::ShiftModifier);
                seen << currentChange(*dialog);
                // Back to the changed title, taken.
                QTest::keyClick(dialog, Qt::Key_F8, Qt::ShiftModifier);
                seen << currentChange(*dialog);
                dialog->findChild<QPushButton*>(QStringLiteral("takeButton"))->click();
                // Read while the dialog is still open, which proves that Take changes the document
                // at once and not when the view closes.
                afterTake = window.document().entries();
                seen << currentChange(*dialog)
                     << dialog->findChild<QLabel*>(QStringLiteral("changesSummary"))->text();
                // The key goes to the dialog, not to the main window, so undo has to work from
                // inside the view.
                QTest::keyClick(dialog, Qt::Key_Z, Qt::ControlModifier);
                afterUndo = window.document().entries();
                seen << currentChange(*dialog);
                // The undo brought the title's change back, so Take All has all three changes to
                // take.
                dialog->findChild<QPushButton*>(QStringLiteral("takeAllButton"))->click();
                seen << dialog->findChild<QLabel*>(QStringLiteral("changesSummary"))->text();
                // Rejecting the dialog only closes it: the document keeps what was taken, as the
                // check against kOther below shows.
                dialog->reject();
            },
            &fileDialogTitle);
        actionOf(window, "compareWithAction")->trigger();
        QCOMPARE(fileDialogTitle, QStringLiteral("Compare With"));
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("Compare song.flac with other.flac"),
                              QStringLiteral("3 changed entries: 1 added, 1 changed, 0 moved, 1 "
                                             "removed."),
                              // The view opens at the first change.
                              QStringLiteral("changed"), QStringLiteral("added"),
                              QStringLiteral("removed"),
                              // Around the end, and back around the start.
                              QStringLiteral("changed"), QStringLiteral("removed"),
                              QStringLiteral("added"), QStringLiteral("changed"),
                              // The row taken stays current.
                              QString(),
                              QStringLiteral("2 changed entries: 1 added, 0 changed, "
                                             "0 moved, 1 removed."),
                              QStringLiteral("changed"), QStringLiteral("No entry changed.")}));
        // Only the title has moved over: ALBUM is still there and DATE is not.
        QCOMPARE(afterTake, (TagList{"TITLE=Storm", "ARTIST=Ana", "ALBUM=Sky"}));
        QCOMPARE(afterUndo, kSong);
        const TagDocument& document = window.document();
        QCOMPARE(document.entries(), kOther);
        // Each entry marked as it is against the list as loaded.
        QCOMPARE(document.rowMark(0), Mark::Changed);
        QCOMPARE(document.rowMark(1), Mark::None);
        // DATE stands where ALBUM stood but counts as added, not changed, and ALBUM is the one
        // deletion.
        QCOMPARE(document.rowMark(2), Mark::Added);
        QCOMPARE(document.deletedCount(), 1);
        QCOMPARE(QFile::encodeName(QString::fromStdString(document.soundPath())),
                 QFile::encodeName(song_));
        QCOMPARE(document.soundId(), std::string("42"));
        QCOMPARE(document.proposedPatchName(), std::string("42.tag.txt"));
        QCOMPARE(actionOf(window, "undoAction")->text(), QStringLiteral("&Undo Take All"));
        // A single undo brings all three entries back, so Take All is one step.
        actionOf(window, "undoAction")->trigger();
        QCOMPARE(document.entries(), kSong);
    }

    // Changes only, and the pane showing the current row's entries whole with the span
    // that differs marked, named for a screen reader.
    void changesOnlyAndTheWholeEntries() {
        // 52 characters long, so in "2011" against "2013" the only differing digit is character
        // 56, counted from 1.
        const std::string remaster = "COMMENT=Digital remaster from the original tapes of ";
        TagList mine;
        for (int n = 0; n < 500; ++n) mine.push_back("N" + std::to_string(n) + "=x");
        // Copied before either insertion, so the two lists differ in row 371 alone, out of 501.
        TagList theirs = mine;
        mine.insert(mine.begin() + 371, remaster + "2011");
        theirs.insert(theirs.begin() + 371, remaster + "2013");
        writeFlac(song_, mine);
        writeFlac(dir_.filePath(QStringLiteral("other.flac")), theirs);
        EditorWindows windows;
        QVERIFY(start(windows));
        QStringList seen;
        chooseThen(dir_.filePath(QStringLiteral("other.flac")), [&seen](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || dialog->objectName() != QStringLiteral("changesDialog")) return;
            auto* table = dialog->findChild<QTableView*>(QStringLiteral("changesTable"));
            // Row 371 being current right after opening shows that the view finds the first change
            // far down the list.
            seen << QString::number(table->currentIndex().row())
                 << QString::number(table->model()->rowCount());
            auto* before = dialog->findChild<QPlainTextEdit*>(QStringLiteral("beforeEntry"));
            auto* after = dialog->findChild<QPlainTextEdit*>(QStringLiteral("afterEntry"));
            const QList<QTextEdit::ExtraSelection> marks = after->extraSelections();
            // Exactly one marked span is expected; with none or several an empty string is
            // recorded and the comparison fails.
            seen << before->toPlainText() << after->toPlainText()
                 << (marks.size() == 1 ? marks.first().cursor.selectedText() : QString())
                 << after->accessibleName() << after->accessibleDescription();
            dialog->findChild<QCheckBox*>(QStringLiteral("changesOnlyBox"))->click();
            // With the equal rows hidden, the change is row 0 of 1, yet its header still says 372,
            // its place in the full list counted from 1.
            seen << QString::number(table->model()->rowCount())
                 << QString::number(table->currentIndex().row())
                 << table->model()->headerData(0, Qt::Vertical).toString();
            dialog->reject();
        });
        actionOf(windows.mainWindow(), "compareWithAction")->trigger();
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("371"), QStringLiteral("501"),
                              QString::fromStdString(remaster + "2011"),
                              QString::fromStdString(remaster + "2013"), QStringLiteral("3"),
                              QStringLiteral("other.flac"),
                              QStringLiteral("Differs from character 56 to 56"),
                              QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("372")}));
    }

    // A value of a megabyte is shown whole, in paragraphs the pane can lay out at once,
    // the character that differs marked where it is.
    void aLongValueShownWhole() {
        std::string words;
        // 200000 times five characters makes 1,000,000.
        for (int n = 0; n < 200000; ++n) words += "word ";
        std::string changed = words;
        // Words start at multiples of 5, so index 500001 is the "o" of a word and "word" becomes
        // "wWrd". A capital W occurs nowhere else, so the marked text identifies the spot.
        changed[500001] = 'W';
        writeFlac(song_, {"LYRICS=" + words});
        writeFlac(dir_.filePath(QStringLiteral("other.flac")), {"LYRICS=" + changed});
        EditorWindows windows;
        QVERIFY(start(windows));
        QString shown;
        QString marked;
        int paragraphs = 0;
        chooseThen(dir_.filePath(QStringLiteral("other.flac")), [&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog || dialog->objectName() != QStringLiteral("changesDialog")) return;
            auto* after = dialog->findChild<QPlainTextEdit*>(QStringLiteral("afterEntry"));
            shown = after->toPlainText();
            // Counted in the document, since each paragraph is one text block.
            paragraphs = after->document()->blockCount();
            const QList<QTextEdit::ExtraSelection> marks = after->extraSelections();
            if (marks.size() == 1) marked = marks.first().cursor.selectedText();
            dialog->reject();
        });
        actionOf(windows.mainWindow(), "compareWithAction")->trigger();
        // The space at the end is marked, as the table marks it.
        QString whole = QString::fromStdString("LYRICS=" + changed);
        // The pane shows the final space as a middle dot, so the expected text gets one too.
        whole.back() = QChar(0x00b7);
        // The value has no line feed of its own, so this removes only the breaks between the
        // pane's paragraphs.
        QCOMPARE(shown.remove(QLatin1Char('\n')), whole);
        QCOMPARE(marked, QStringLiteral("W"));
        // More than 200 paragraphs for 1,000,007 characters means about 5000 or fewer in each on
        // average.
        QVERIFY2(paragraphs > 200, qPrintable(QString::number(paragraphs)));
    }

    // A list that cannot be read whole is not compared, and nothing changes.
    void compareWithAnUnreadableList_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // "TITLE=Rain" and its CR LF take 12 bytes, so the second entry starts at byte 12.
        QTest::newRow("a patch cut short")
            << QStringLiteral("cut.tag.txt") << QByteArray("TITLE=Rain\r\nART")
            << QStringLiteral("truncated: entry 2 at byte 12 does not end in CR LF");
        // Only the four signature bytes, with no metadata block after them.
        QTest::newRow("a damaged sound file")
            << QStringLiteral("cut.flac") << QByteArray("fLaC")
            << QStringLiteral("truncated: the file ends before the last metadata block at byte 4");
        // The content would be a good patch; the name alone decides how a file is read.
        QTest::newRow("neither by its name")
            << QStringLiteral("notes.txt") << QByteArray("TITLE=Rain\r\n")
            << QStringLiteral("not an Ogg, FLAC or patch (.tag.txt) file name");
    }
    void compareWithAnUnreadableList() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = dir_.filePath(name);
        testfiles::write(path, bytes.toStdString());
        EditorWindows windows;
        QVERIFY(start(windows));
        QString told;
        // If no message box comes up, told stays empty and the check of the message fails.
        chooseThen(path, [&told](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                told = box->text();
                box->accept();
            }
        });
        actionOf(windows.mainWindow(), "compareWithAction")->trigger();
        QCOMPARE(told, QStringLiteral("Cannot compare with %1: %2").arg(path, reason));
        QCOMPARE(windows.mainWindow().document().entries(), kSong);
        // A disabled undo shows that the failed compare left no step behind.
        QVERIFY(!actionOf(windows.mainWindow(), "undoAction")->isEnabled());
    }

    // A patch written earlier put in as one step: entries paired with those loaded keep
    // their origin, so that only what differs is marked.
    void importPatch() {
        const QString patch = dir_.filePath(QStringLiteral("earlier.tag.txt"));
        // Only CR LF ends an entry, so the bare line feed in NOTE belongs to its value and the
        // patch holds three entries, not four.
        testfiles::write(patch, "TITLE=Rain\r\nARTIST=Anna\r\nNOTE=a\nb\r\n");
        EditorWindows windows;
        QVERIFY(start(windows));
        MainWindow& window = windows.mainWindow();
        QString fileDialogTitle;
        // No answer follows the file dialog, since a good import reports in the status bar instead
        // of a window.
        chooseThen(patch, nullptr, &fileDialogTitle);
        actionOf(window, "importPatchAction")->trigger();
        QCOMPARE(fileDialogTitle, QStringLiteral("Import Patch"));
        const TagDocument& document = window.document();
        QCOMPARE(document.entries(), (TagList{"TITLE=Rain", "ARTIST=Anna", "NOTE=a\nb"}));
        QCOMPARE(document.rowMark(0), Mark::None);
        // ARTIST is paired with the loaded "Ana" and so counts as changed, not as one entry
        // deleted and another added. ALBUM has no partner and is the one deletion.
        QCOMPARE(document.rowMark(1), Mark::Changed);
        QCOMPARE(document.rowMark(2), Mark::Added);
        QCOMPARE(document.deletedCount(), 1);
        QVERIFY(document.isModified());
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("statusText"))->text(),
                 QStringLiteral("3 entries imported from %1").arg(patch));
        QCOMPARE(document.soundId(), std::string("42"));
        QCOMPARE(document.proposedPatchName(), std::string("42.tag.txt"));
        QCOMPARE(actionOf(window, "undoAction")->text(), QStringLiteral("&Undo Import Patch"));
        actionOf(window, "undoAction")->trigger();
        QCOMPARE(document.entries(), kSong);
        // Undoing the import also clears the modified state, not just the entries.
        QVERIFY(!document.isModified());
    }

    void importAnUnreadablePatch_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short")
            << QStringLiteral("cut.tag.txt")
            << QStringLiteral("truncated: entry 2 at byte 12 does not end in CR LF");
        // Without any CR LF in the file, the first entry runs from byte 0 to the end and is never
        // closed.
        QTest::newRow("of LF lines")
            << QStringLiteral("lf.tag.txt")
            << QStringLiteral("truncated: entry 1 at byte 0 does not end in CR LF");
    }
    void importAnUnreadablePatch() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // Both files are written for each row; the name column picks the one to import.
        testfiles::write(dir_.filePath(QStringLiteral("cut.tag.txt")), "TITLE=Rain\r\nART");
        testfiles::write(dir_.filePath(QStringLiteral("lf.tag.txt")), "TITLE=Rain\nA=1\n");
        EditorWindows windows;
        QVERIFY(start(windows));
        QString told;
        chooseThen(dir_.filePath(name), [&told](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                told = box->text();
                box->accept();
            }
        });
        actionOf(windows.mainWindow(), "importPatchAction")->trigger();
        QCOMPARE(told, QStringLiteral("Cannot import %1: %2").arg(dir_.filePath(name), reason));
        QCOMPARE(windows.mainWindow().document().entries(), kSong);
        QVERIFY(!actionOf(windows.mainWindow(), "undoAction")->isEnabled());
    }

    // Show Changes goes from change to change with the same keys, and has nothing to take.
    void showChangesHasTheKeys() {
        EditorWindows windows;
        QVERIFY(start(windows));
        MainWindow& window = windows.mainWindow();
        const QString patch = dir_.filePath(QStringLiteral("other.tag.txt"));
        // The same entries as kOther, so the view has the same three changes as in the compare
        // test.
        testfiles::write(patch, "TITLE=Storm\r\nARTIST=Ana\r\nDATE=2020\r\n");
        chooseThen(patch, nullptr);
        actionOf(window, "importPatchAction")->trigger();
        QStringList seen;
        // Queued only after the import has returned, or it could have met the import's file
        // dialog.
        answerModal([&seen](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog) return;
            const bool active = activate(*dialog);
            if (!active) dialog->reject();
            QVERIFY(active);
            seen << dialog->windowTitle() << currentChange(*dialog);
            QTest::keyClick(dialog, Qt::Key_F8);
            seen << currentChange(*dialog);
            // Counts the buttons, so the test asks for Take to be absent, not just disabled.
            seen << QString::number(
                dialog->findChildren<QPushButton*>(QStringLiteral("takeButton")).size());
            dialog->reject();
        });
        actionOf(window, "showChangesAction")->trigger();
        QCOMPARE(seen, (QStringList{QStringLiteral("Changes"), QStringLiteral("changed"),
                                    QStringLiteral("added"), QStringLiteral("0")}));
    }
};

// One QApplication serves the whole run, while each test builds its own EditorWindows, which ends
// with the test.
VELMORA_WIDGET_TEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
