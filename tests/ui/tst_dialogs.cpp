// The dialogs the main window opens: Edit Value's keys, Show Picture, the Keyboard
// Shortcuts window and the close question. What the keys do on a real desktop is proven
// by the desktop suite; these check the logic behind them.
#include <QAbstractButton>
#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "PictureBlock.h"
#include "PictureDialog.h"
#include "Startup.h"
#include "StatusLine.h"
#include "Translations.h"
#include "ValueEditorDialog.h"
#include "WidgetTest.h"

// Lets QTest::addColumn and QFETCH carry a TagList as a test column. It stands outside the unnamed
// namespace because the macro specialises a template of Qt's own namespace.
Q_DECLARE_METATYPE(TagList)

namespace {
using Answer = std::function<void(QWidget*)>;

// Looks the action up by its object name rather than its text, so a lookup gives the same action
// whatever language is installed. The callers use the result at once, so the name must match the
// one set on the action.
QAction* actionOf(MainWindow& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

QString statusOf(MainWindow& window) {
    return window.findChild<StatusLine*>(QStringLiteral("statusText"))->message();
}

QString labelText(QWidget* dialog, const char* name) {
    return dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Encodes a plain one-colour picture in memory. The buffer writes straight into png, so the bytes
// are complete as soon as save returns.
QByteArray pngOfSize(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    // A QImage made from a size alone has uninitialised pixels; filling it gives the picture
    // defined content.
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
}  // namespace

// A test that goes through an action starts the editor with startOn, queues its answers with
// answerInTurn and only then triggers the action, because the dialog holds the test until it is
// closed. The answers store what they see in the test's local variables, and the comparisons
// follow once trigger has returned. The value-keeping, Shift+Enter and picture size tests build
// their dialog directly and never show it.
class TestDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Starts the editor on a sound file holding entries, the current cell (row, Value).
    static bool startOn(EditorWindows& windows, const QString& sound, int row) {
        if (!startEditor(windows, commandLine({QStringLiteral("velmora"),
                                               QStringLiteral("--import-tag-from"), sound})))
            return false;
        MainWindow& window = windows.mainWindow();
        window.activateWindow();
        // Focus and key events depend on the window being active, so the grid is given the focus
        // only after this wait.
        if (!QTest::qWaitForWindowActive(&window)) return false;
        auto* grid = window.findChild<QTableView*>(QStringLiteral("tagGrid"));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(row, 1));
        return true;
    }

    // Answers the modal windows that come up one after another, each with the next of
    // answers; an answer may open the next window itself.
    void answerInTurn(QList<Answer> answers) {
        // Ends the recursion: the call made while the last answer is being handled finds an empty
        // list and queues nothing.
        if (answers.isEmpty()) return;
        // The zero timer fires in the next event loop that runs, which is the one of the dialog
        // opened after this call. The lambda owns its copy of the list and is mutable because
        // takeFirst shortens that copy.
        QTimer::singleShot(0, this, [this, answers]() mutable {
            QWidget* modal = QApplication::activeModalWidget();
            // Without a modal window the chain stops here and the remaining answers are dropped;
            // the test then fails on results that were never filled in.
            if (!modal) return;
            const Answer answer = answers.takeFirst();
            // The next answer is queued before this one runs. An answer that opens another dialog
            // does not return until that dialog closes, so queueing afterwards would leave the
            // inner dialog waiting for an answer.
            answerInTurn(answers);
            answer(modal);
        });
    }

    static Answer acceptFile(const QString& path) {
        return [path](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            QVERIFY(files);
            files->selectFile(path);
            // QFileDialog declares accept as protected, while QDialog has it public. The call
            // through the base class still reaches the file dialog's own version, since accept is
            // virtual.
            static_cast<QDialog*>(files)->accept();
        };
    }

    // Accepts an input dialog without touching its field, so the value the program filled in is
    // the one that is used.
    static Answer acceptAsOffered() {
        return [](QWidget* modal) {
            QVERIFY(qobject_cast<QInputDialog*>(modal));
            static_cast<QDialog*>(modal)->accept();
        };
    }

    // The lambda keeps only the pointer to the name and runs later from a timer, so the name must
    // outlive the call; the callers pass string literals.
    static Answer click(const char* buttonName) {
        return [buttonName](QWidget* modal) {
            auto* button = modal->findChild<QPushButton*>(QString::fromLatin1(buttonName));
            QVERIFY2(button, buttonName);
            button->click();
        };
    }

    // The fixture's picture entry and its row.
    static std::pair<int, std::string> pictureRow(MainWindow& window) {
        const TagList& tags = window.document().entries();
        for (std::size_t row = 0; row < tags.size(); ++row) {
            // The first match wins. The entry is returned as a copy, which lets a test compare it
            // with the document after edits and an undo.
            if (tags[row].starts_with("METADATA_BLOCK_PICTURE=")) return {int(row), tags[row]};
        }
        // Row -1 means that no entry has the prefix; callers check for row >= 0 before they use
        // either value.
        return {-1, {}};
    }

private slots:
    // Qt Test runs none of the test functions when this check fails, so the tests can write into
    // dir_ without checking it again. The folder is shared by them, which is why they use
    // different file names.
    void initTestCase() { QVERIFY(dir_.isValid()); }
    // Runs after each data row too. Without it the German row of keyboardShortcuts would leave its
    // translations in place for later tests that compare English text.
    void cleanup() { installTranslations(QLocale::c()); }

    // Ctrl+Enter and the buttons' mnemonics close Edit Value; Enter is a line break, Tab
    // leaves the text, a pasted tab stays. The main window's Ctrl+Enter (Open Sound) does
    // not act while it is open.
    void valueEditorKeys_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<TagList>("expected");
        // Each row types x first, and it lands before the 1 already there: "1" becomes "x1". An
        // accepted row thus gives L=x1, and a cancelled one keeps L=1.
        const TagList typed{"L=x1"};
        const TagList unchanged{"L=1"};
        const QKeyCombination x(Qt::Key_X);
        QTest::newRow("Ctrl+Return accepts")
            << QKeySequence(x, Qt::CTRL | Qt::Key_Return) << true << typed;
        QTest::newRow("Ctrl+Enter accepts")
            << QKeySequence(x, Qt::CTRL | Qt::Key_Enter) << true << typed;
        QTest::newRow("Ctrl+keypad Enter accepts")
            << QKeySequence(
                   x, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))
            << true << typed;
        QTest::newRow("Alt+O accepts, typing nothing")
            << QKeySequence(x, Qt::ALT | Qt::Key_O) << true << typed;
        QTest::newRow("Alt+C cancels") << QKeySequence(x, Qt::ALT | Qt::Key_C) << true << unchanged;
        // The plain Return only adds the break, so a closing Ctrl+Return follows to bring the text
        // into the document: x, a line feed, then the old 1.
        QTest::newRow("Enter starts a new line")
            << QKeySequence(x, QKeyCombination(Qt::Key_Return), Qt::CTRL | Qt::Key_Return) << true
            << TagList{"L=x\n1"};
        // The dialog stays open here and the test itself rejects it, so the document keeps L=1
        // although the editor shows x1.
        QTest::newRow("Tab leaves the text")
            << QKeySequence(x, QKeyCombination(Qt::Key_Tab)) << false << unchanged;
        QTest::newRow("Shift+Tab leaves the text")
            << QKeySequence(x, Qt::SHIFT | Qt::Key_Backtab) << false << unchanged;
        // The clipboard holds a single tab, set by the test before the dialog opens, so Ctrl+V
        // inserts it after the x.
        QTest::newRow("a pasted tab stays")
            << QKeySequence(x, Qt::CTRL | Qt::Key_V, Qt::CTRL | Qt::Key_Return) << true
            << TagList{"L=x\t1"};
    }
    void valueEditorKeys() {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, closes);
        QFETCH(TagList, expected);
        const QString sound = dir_.filePath(QStringLiteral("value.flac"));
        writeFlac(sound, {"L=1"});
        QGuiApplication::clipboard()->setText(QStringLiteral("\t"));
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, sound, 0));
        // Compared again at the end: an Open Sound set off by the same Ctrl+Enter in the main
        // window could show itself in a changed status text.
        const QString status = statusOf(window);
        // The starting values are those that fail a row whose dialog should stay open, so such a
        // row cannot pass when the answer never reaches its checks.
        bool stayedOpen = false;
        bool textFocused = true;
        QString text;
        answerInTurn({[&](QWidget* modal) {
            auto* editor = modal->findChild<QPlainTextEdit*>(QStringLiteral("valueText"));
            QVERIFY(editor);
            // Keys reach a window once it is active; the offscreen platform leaves the
            // main window active until asked otherwise.
            modal->activateWindow();
            QVERIFY(QTest::qWaitFor([modal] { return QApplication::activeWindow() == modal; }));
            QTest::keySequence(editor, keys);
            // A mnemonic clicks its button as an animated click, a moment later.
            stayedOpen =
                !QTest::qWaitFor([modal] { return !modal->isVisible(); }, closes ? 5000 : 0);
            // Focus and text are read before the reject below, while the dialog is still open.
            textFocused = modal->focusWidget() == editor;
            text = editor->toPlainText();
            // A dialog that is still open has to be closed here, because trigger does not return
            // before that.
            if (stayedOpen) static_cast<QDialog*>(modal)->reject();
        }});
        actionOf(window, "editValueAction")->trigger();
        QCOMPARE(!stayedOpen, closes);
        if (!closes) {
            // The x typed first must be the only change: the Tab moved the focus and put nothing
            // into the text.
            QVERIFY(!textFocused);
            QCOMPARE(text, QStringLiteral("x1"));
        }
        QCOMPARE(window.document().entries(), expected);
        QCOMPARE(statusOf(window), status);
    }

    // Edit Value gives back what the user did not edit exactly, characters its editor shows
    // as a space or a line break included; only the edited span changes.
    void valueEditorKeepsWhatIsNotEdited_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("deleteAt");   // the editor position of a character deleted, or -1
        QTest::addColumn<QString>("typed");  // typed at the end
        QTest::addColumn<QString>("expected");
        // QPlainTextEdit's plain text gives U+00A0 as a space and U+2028, U+2029, U+FDD0 and
        // U+FDD1 as line feeds, and it does not tell \r, \r\n and \n apart. Each value here would
        // come back altered if the dialog simply returned that text.
        const QStringList kept{
            QStringLiteral("a\u00A0b"),      QStringLiteral("a\u2028b"),
            QStringLiteral("a\u2029b"),      QStringLiteral("\uFDD0a\uFDD1"),
            QStringLiteral("a\rb\r\nc\nd"),  QStringLiteral("caf\u00E9\u00A0noir"),
            QStringLiteral("\ta\u00A0\r\n"), QStringLiteral("\u2029\u2029\r\r\n\n")};
        for (const QString& value : kept) {
            // Percent-encoding keeps the row names plain ASCII and distinct: a, U+00A0, b becomes
            // a%C2%A0b. The name goes in as an argument of the format, so its own percent signs
            // are not read as format marks.
            const QByteArray name = value.toUtf8().toPercentEncoding();
            QTest::addRow("%s, OK", name.constData()) << value << -1 << "" << value;
            QTest::addRow("%s, typed at the end", name.constData())
                << value << -1 << "z" << value + u'z';
        }
        // Position 1 is the lone \r between a and b. Deleting it joins the two letters, while the
        // later \r\n and \n must keep their own kinds.
        QTest::newRow("first break deleted") << "a\rb\r\nc\nd" << 1 << ""
                                             << "ab\r\nc\nd";
        QTest::newRow("U+2029 deleted, U+2028 kept") << "a\u2029b\u2028c" << 1 << ""
                                                     << "ab\u2028c";
    }
    void valueEditorKeepsWhatIsNotEdited() {
        QFETCH(QString, value);
        QFETCH(int, deleteAt);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        ValueEditorDialog dialog(QStringLiteral("NAME"), value);
        auto* editor = dialog.findChild<QPlainTextEdit*>(QStringLiteral("valueText"));
        // textCursor returns a copy. Edits made through it still change the editor's document, so
        // it need not be set back.
        QTextCursor cursor = editor->textCursor();
        if (deleteAt >= 0) {
            cursor.setPosition(deleteAt);
            cursor.deleteChar();
        }
        // Also runs for the rows that type nothing; inserting an empty string leaves the text as
        // it is.
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(typed);
        QCOMPARE(dialog.value(), expected);
    }

    // Shift+Enter is a line break of the value's kind, as Enter is, not a U+2028.
    void valueEditorShiftEnter() {
        ValueEditorDialog dialog(QStringLiteral("NAME"), QStringLiteral("a\r\nb"));
        auto* editor = dialog.findChild<QPlainTextEdit*>(QStringLiteral("valueText"));
        // The key press acts at the editor's own cursor, so that one is moved rather than a copy
        // from textCursor.
        editor->moveCursor(QTextCursor::End);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(dialog.value(), QStringLiteral("a\r\nb\r\n"));
    }

    // Show Picture shows what the block holds; on a row without a picture it says why,
    // as Save Picture As does.
    void showPicture() {
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        // The picture's row is known only once the file is loaded, so the editor starts on row 0
        // and the test then moves to the row it finds.
        QVERIFY(startOn(windows, QStringLiteral(VELMORA_FIXTURES "/opus-picture.opus"), 0));
        const auto [row, entry] = pictureRow(window);
        QVERIFY(row >= 0);
        auto* grid = window.findChild<QTableView*>(QStringLiteral("tagGrid"));
        grid->setCurrentIndex(grid->model()->index(row, 1));
        QStringList shown;
        QSize pictureSize;
        answerInTurn({[&](QWidget* modal) {
            for (const char* name :
                 {"pictureType", "pictureMimeType", "pictureDimensions", "pictureDataSize"})
                shown << labelText(modal, name);
            // The device-independent size divides out the screen's scale: a pixmap of 8 by 6
            // pixels at a ratio of 2 still counts as 4 by 3.
            pictureSize = modal->findChild<QLabel*>(QStringLiteral("picture"))
                              ->pixmap()
                              .deviceIndependentSize()
                              .toSize();
            static_cast<QDialog*>(modal)->reject();
        }});
        actionOf(window, "showPictureAction")->trigger();
        QCOMPARE(shown, (QStringList{QStringLiteral("front cover"), QStringLiteral("image/png"),
                                     QStringLiteral("4 \u00d7 3 pixels"),
                                     QStringLiteral("96 B (96 bytes)")}));
        QCOMPARE(pictureSize, QSize(4, 3));

        // A row without a picture: Show Picture and Save Picture As are not offered.
        grid->setCurrentIndex(grid->model()->index(row == 0 ? 1 : 0, 1));
        QVERIFY(!actionOf(window, "showPictureAction")->isEnabled());
        QVERIFY(!actionOf(window, "savePictureAction")->isEnabled());
        // Going back shows that the two actions follow the current row in both directions and do
        // not stay disabled.
        grid->setCurrentIndex(grid->model()->index(row, 1));
        QVERIFY(actionOf(window, "showPictureAction")->isEnabled());
        QVERIFY(actionOf(window, "savePictureAction")->isEnabled());
    }

    // A picture's row whose picture is damaged: Show Picture says why, in words of a
    // picture, not of base64 alone.
    void showPictureOfADamagedPicture() {
        QTemporaryDir dir;
        const QString sound = dir.filePath(QStringLiteral("damaged.flac"));
        // The text after the equals sign has spaces and is no encoded picture, but the entry
        // carries the picture's name.
        writeFlac(sound, {"TITLE=Rain", "METADATA_BLOCK_PICTURE=not a picture"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, sound, 1));
        // The action goes by the entry's name and not by whether its value can be decoded;
        // otherwise the message could not be reached.
        QVERIFY(actionOf(window, "showPictureAction")->isEnabled());
        QString why;
        answerInTurn({[&why](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            why = box->text();
            box->accept();
        }});
        actionOf(window, "showPictureAction")->trigger();
        // Only the beginning is fixed by this test; the reason after the colon is printed when the
        // check fails.
        QVERIFY2(why.startsWith(QStringLiteral("The picture in the current row is damaged: ")),
                 qPrintable(why));
    }

    // Replace keeps the picture type and the description as they were, is one step, and
    // Save As writes the picture shown.
    void replaceAndSaveFromShowPicture() {
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, QStringLiteral(VELMORA_FIXTURES "/opus-picture.opus"), 0));
        const auto [row, entry] = pictureRow(window);
        QVERIFY(row >= 0);
        // 23 is the length of "METADATA_BLOCK_PICTURE=", 22 characters and the equals sign, so the
        // parser gets the value alone. pictureRow has already checked that prefix.
        const PictureParse before = parsePictureValue(std::string_view(entry).substr(23));
        QVERIFY(before.ok());
        auto* grid = window.findChild<QTableView*>(QStringLiteral("tagGrid"));
        grid->setCurrentIndex(grid->model()->index(row, 1));
        const QString png = dir_.filePath(QStringLiteral("replacement.png"));
        // 7 by 5 differs from the fixture's 4 by 3, so the dimensions read later show that the
        // open dialog was refreshed.
        testfiles::write(png, pngOfSize(QSize(7, 5)).toStdString());
        const QString saved = dir_.filePath(QStringLiteral("saved.png"));
        QString dimensionsAfter;
        // The answers follow the windows in the order they come up: Replace opens a file dialog,
        // then two input dialogs, and control returns to Show Picture. There Save As opens another
        // file dialog, and the last answer reads the new dimensions and closes Show Picture. A
        // dialog added to or dropped from this path shifts every answer after it.
        answerInTurn({click("replacePictureButton"), acceptFile(png), acceptAsOffered(),
                      acceptAsOffered(), click("savePictureButton"), acceptFile(saved),
                      [&dimensionsAfter](QWidget* modal) {
                          dimensionsAfter = labelText(modal, "pictureDimensions");
                          static_cast<QDialog*>(modal)->reject();
                      }});
        actionOf(window, "showPictureAction")->trigger();

        // A copy, because the undo further down changes the document's entries while the parse
        // reads a view of this text.
        const std::string replaced = window.document().entries()[std::size_t(row)];
        const PictureParse after = parsePictureValue(std::string_view(replaced).substr(23));
        QVERIFY2(after.ok(), qPrintable(after.error));
        QCOMPARE(after.picture.type, before.picture.type);
        QCOMPARE(after.picture.description, before.picture.description);
        // Equal bytes, not just equal pixels: the chosen file goes into the block without being
        // encoded again.
        QCOMPARE(after.picture.data, testfiles::read(png));
        QCOMPARE(dimensionsAfter, QStringLiteral("7 \u00d7 5 pixels"));
        QCOMPARE(testfiles::read(saved), testfiles::read(png));
        // A single undo has to bring back the whole original entry, which shows that data, type
        // and description were replaced in one step.
        actionOf(window, "undoAction")->trigger();
        QCOMPARE(window.document().entries()[std::size_t(row)], entry);
    }

    // A picture shows at its own size, or smaller to fit half the screen, never larger;
    // one Qt cannot read says so.
    void pictureSize_data() {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<QSize>("shown");  // in device-independent pixels
        // The limit depends on the screen, so the rows are computed from it. With 1920 by 1080
        // available, half is 960 by 540: a picture of 3840 by 12 is shown at 960 by 3, and one of
        // 10 by 2700 at 2 by 540.
        const QSize half = QGuiApplication::primaryScreen()->availableGeometry().size() / 2;
        QTest::newRow("small: its own size") << QSize(40, 30) << QSize(40, 30);
        QTest::newRow("wide: fits the width")
            << QSize(half.width() * 4, 12) << QSize(half.width(), 3);
        QTest::newRow("tall: fits the height")
            << QSize(10, half.height() * 5) << QSize(2, half.height());
        // A default QSize is invalid, which tells the test to use bytes that are no image. The
        // label then has a null pixmap, whose size is 0 by 0.
        QTest::newRow("not a picture") << QSize() << QSize(0, 0);
    }
    void pictureSize() {
        QFETCH(QSize, own);
        QFETCH(QSize, shown);
        PictureBlock picture;
        picture.data = own.isValid() ? pngOfSize(own) : QByteArray("not a picture");
        const PictureDialog dialog(picture);
        const auto* label = dialog.findChild<QLabel*>(QStringLiteral("picture"));
        QCOMPARE(label->pixmap().deviceIndependentSize().toSize(), shown);
        if (!own.isValid())
            QCOMPARE(label->text(), QStringLiteral("This picture cannot be shown."));
        else
            QCOMPARE(label->pixmap().devicePixelRatio(),
                     QGuiApplication::primaryScreen()->devicePixelRatio());
    }

    // Every row shows whole, in English and German, and Undo and Redo are named as the
    // commands they are, not the step they would take.
    void keyboardShortcuts_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void keyboardShortcuts() {
        QFETCH(QLocale, locale);
        // Installed before the windows are made, so their texts are in the row's language from the
        // start.
        installTranslations(locale);
        const QString sound = dir_.filePath(QStringLiteral("keys.flac"));
        writeFlac(sound, {"T=1"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, sound, 0));
        // Both hold a step's name now.
        actionOf(window, "insertRowAction")->trigger();
        // Two inserts and one undo leave one step to undo and one to redo, so neither action falls
        // back to its bare name for lack of a step.
        actionOf(window, "insertRowAction")->trigger();
        actionOf(window, "undoAction")->trigger();
        QStringList rows;
        QStringList cutColumns;
        QSize dialogSize;
        answerInTurn({[&](QWidget* modal) {
            auto* table = modal->findChild<QTableWidget*>(QStringLiteral("shortcutsTable"));
            QVERIFY(table);
            for (int row = 0; row < table->rowCount(); ++row)
                rows << table->item(row, 0)->text() + QStringLiteral(" = ") +
                            table->item(row, 1)->text();
            for (int column = 0; column < table->columnCount(); ++column) {
                // QTableView makes sizeHintForColumn protected; through QAbstractItemView the same
                // virtual method is public.
                const QAbstractItemView* view = table;
                // A column shows whole when it is at least as wide as both its widest cell and its
                // header.
                const int whole = std::max(view->sizeHintForColumn(column),
                                           table->horizontalHeader()->sectionSizeHint(column));
                if (table->columnWidth(column) < whole)
                    cutColumns << table->horizontalHeaderItem(column)->text();
            }
            dialogSize = modal->size();
            static_cast<QDialog*>(modal)->reject();
        }});
        actionOf(window, "shortcutsAction")->trigger();
        QVERIFY2(cutColumns.isEmpty(), qPrintable(cutColumns.join(QStringLiteral(", "))));
        const QSize available = window.screen()->availableGeometry().size();
        QVERIFY(dialogSize.width() <= available.width() &&
                dialogSize.height() <= available.height());
        // The German row checks only the widths and the dialog's size; the texts are compared in
        // English.
        if (locale.language() == QLocale::English) {
            for (const QString& expected :
                 {QStringLiteral("Ctrl+Z = Undo"), QStringLiteral("Ctrl+Shift+Z, Ctrl+Y = Redo"),
                  QStringLiteral("Ctrl+Enter (Edit Value) = Accept the edited value")})
                QVERIFY2(rows.contains(expected), qPrintable(expected + QStringLiteral(" in ") +
                                                             rows.join(QStringLiteral(" | "))));
        }
    }

    // The close question's buttons read as the menu does, Write patch the default.
    void closeQuestionButtons() {
        const QString sound = dir_.filePath(QStringLiteral("close.flac"));
        writeFlac(sound, {"T=1"});
        EditorWindows windows;
        MainWindow& window = windows.mainWindow();
        QVERIFY(startOn(windows, sound, 0));
        // The inserted row makes the document differ from its file, so that closing has something
        // to ask about.
        actionOf(window, "insertRowAction")->trigger();
        QStringList buttons;
        QString defaultButton;
        answerInTurn({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            // The buttons are fetched by their standard role, so the list has this order whatever
            // order the platform lays them out in.
            for (const auto button : {QMessageBox::Save, QMessageBox::Discard, QMessageBox::Cancel})
                buttons << box->button(button)->text();
            defaultButton = box->defaultButton()->text();
            box->button(QMessageBox::Cancel)->click();
        }});
        // close returns false because Cancel makes the window refuse to close. The call returns
        // only after the question has been answered.
        QVERIFY(!window.close());
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Write patch"), QStringLiteral("&Discard"),
                                       QStringLiteral("&Cancel")}));
        QCOMPARE(defaultButton, QStringLiteral("&Write patch"));
    }
};

// The include after this line brings in moc's output, which is needed because a class with
// Q_OBJECT is defined in a source file.
VELMORA_WIDGET_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
