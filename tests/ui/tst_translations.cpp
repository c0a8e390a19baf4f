// The window in the desktop's language: German from the built-in catalogue, English,
// the source, everywhere else.
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include "LineBreakWarning.h"
#include "MainWindow.h"
#include "Startup.h"
#include "StatusLine.h"
#include "TagList.h"
#include "Translations.h"
#include "WidgetTest.h"

// Runs the editor under different locales and checks that its menus, grid header, status line,
// plurals, mnemonics and key names come out in the right language. Tests that open a window
// install the translations before startEditor, so the window is built with its texts already in
// that language. Rows without a catalogue expect the English source texts. The language outlives a
// test, so cleanup goes back to the C locale after each row.
class TestTranslations : public QObject {
    Q_OBJECT

    static QString menuTitle(MainWindow& window, const char* name) {
        // Looks the menu up by object name, which stays the same in every language, while the
        // title is what changes. The name must exist in the window, since findChild returns null
        // otherwise and the result is used at once.
        return window.findChild<QMenu*>(QString::fromLatin1(name))->title();
    }
    static QString actionText(MainWindow& window, const char* name) {
        return window.findChild<QAction*>(QString::fromLatin1(name))->text();
    }

private slots:
    void cleanup() { installTranslations(QLocale::c()); }

    void windowTexts_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("quit");
        QTest::addColumn<QString>("fieldHeader");
        QTest::addColumn<QString>("statusPrefix");
        QTest::addColumn<QString>("cancelButton");
        // The order File, Edit, Help must match the order in which windowTexts collects the
        // titles.
        const QStringList english{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                  QStringLiteral("&Help")};
        const QStringList german{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"),
                                 QStringLiteral("&Hilfe")};
        QTest::newRow("German, Germany")
            << QLocale(QLocale::German, QLocale::Germany) << true << german << "&Beenden"
            << "Feld"
            << "Tags aus "
            << "Abbrechen";
        // The catalogue is chosen by language, not by country: Austria expects the same texts as
        // Germany.
        QTest::newRow("German, Austria")
            << QLocale(QLocale::German, QLocale::Austria) << true << german << "&Beenden"
            << "Feld"
            << "Tags aus "
            << "Abbrechen";
        QTest::newRow("English, United States")
            << QLocale(QLocale::English, QLocale::UnitedStates) << false << english << "&Quit"
            << "Field"
            << "Tag from "
            << "Cancel";
        QTest::newRow("C") << QLocale::c() << false << english << "&Quit"
                           << "Field"
                           << "Tag from "
                           << "Cancel";
        // With no catalogue for the locale, installTranslations returns false and the English
        // source texts remain.
        QTest::newRow("French, no catalogue")
            << QLocale(QLocale::French, QLocale::France) << false << english << "&Quit"
            << "Field"
            << "Tag from "
            << "Cancel";
    }
    void windowTexts() {
        QFETCH(QLocale, locale);
        QFETCH(bool, translated);
        QFETCH(QStringList, menus);
        QFETCH(QString, quit);
        QFETCH(QString, fieldHeader);
        QFETCH(QString, statusPrefix);
        QFETCH(QString, cancelButton);
        QCOMPARE(installTranslations(locale), translated);

        // The fixture path is joined to the file name by the compiler, so VELMORA_FIXTURES must be
        // defined as a string literal.
        const QString sound = QStringLiteral(VELMORA_FIXTURES "/vorbis-tags.ogg");
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora"),
                                                  QStringLiteral("--import-tag-from"), sound})));
        MainWindow& window = windows.mainWindow();
        QCOMPARE((QStringList{menuTitle(window, "fileMenu"), menuTitle(window, "editMenu"),
                              menuTitle(window, "helpMenu")}),
                 menus);
        QCOMPARE(actionText(window, "quitAction"), quit);
        const auto* grid = window.findChild<QTableView*>(QStringLiteral("tagGrid"));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), fieldHeader);
        // The import puts the file's path into the status line, so the whole message is compared,
        // not just its translated prefix.
        QCOMPARE(window.findChild<StatusLine*>(QStringLiteral("statusText"))->message(),
                 statusPrefix + sound);
        // Qt's own catalogue comes with ours, so a standard button matches the window.
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        // The button has its text as soon as the box is built, so nothing needs to be shown. A
        // style may add a mnemonic ampersand, which is removed before comparing.
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 cancelButton);
    }

    void countsTakeTheirPluralForm_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("start");
        const QLocale german(QLocale::German, QLocale::Germany);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("German, one") << german << 1 << "1 Eintrag enthält einen Zeilenumbruch (A).";
        QTest::newRow("German, two")
            << german << 2 << "2 Einträge enthalten einen Zeilenumbruch (A, B).";
        QTest::newRow("English, one") << english << 1 << "1 entry holds a line break (A).";
        QTest::newRow("English, two") << english << 2 << "2 entries hold a line break (A, B).";
    }
    void countsTakeTheirPluralForm() {
        QFETCH(QLocale, locale);
        QFETCH(int, count);
        QFETCH(QString, start);
        installTranslations(locale);
        TagList tags{"A=one\ntwo", "B=three\rfour"};
        // Cuts the two tags down to the row's count: 1 leaves only A, 2 keeps both. A holds a line
        // feed and B a lone carriage return, so the count of two also shows that either one counts
        // as a line break.
        tags.resize(static_cast<std::size_t>(count));
        // Only the start is compared, which leaves the rest of the warning free to change.
        QVERIFY2(lineBreakWarning(viewsOf(tags)).startsWith(start),
                 qPrintable(lineBreakWarning(viewsOf(tags))));
    }

    void everyMenuItemHasAMnemonic_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void everyMenuItemHasAMnemonic() {
        QFETCH(QLocale, locale);
        installTranslations(locale);
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        // The mnemonics are part of the translated texts, as in "&Datei", so each language can
        // break them on its own. The helper returns a description of the problem, or an empty
        // string when there is none.
        const QString problem = menuMnemonicProblem(*windows.mainWindow().menuBar());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // Keys as the language names them: Return and Enter are one key, named once.
    void keyNames_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("openSound");  // Open Sound's keys in the shortcuts list
        // Return and Enter have the same German name, so the two shortcuts collapse into one
        // entry. In English they stay two, joined by a comma.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringLiteral("Strg+Eingabe");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringLiteral("Ctrl+Return, Ctrl+Enter");
    }
    void keyNames() {
        QFETCH(QLocale, locale);
        QFETCH(QString, openSound);
        installTranslations(locale);
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({QStringLiteral("velmora")})));
        QStringList listed;
        // Queued before the action is triggered, because trigger() does not return until the modal
        // dialog is closed. The timer fires in the dialog's own event loop, reads the table and
        // closes it.
        QTimer::singleShot(0, [&listed] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            auto* table = modal->findChild<QTableWidget*>(QStringLiteral("shortcutsTable"));
            // A missing table skips the loop but still reaches reject(), so the dialog closes and
            // the test fails on an empty list instead of hanging.
            for (int row = 0; table && row < table->rowCount(); ++row)
                listed << table->item(row, 0)->text();
            static_cast<QDialog*>(modal)->reject();
        });
        windows.mainWindow().findChild<QAction*>(QStringLiteral("shortcutsAction"))->trigger();
        // The expected keys must be the full text of one row, not part of a longer one. If no
        // dialog came up, the list is empty and this fails.
        QVERIFY2(listed.contains(openSound), qPrintable(listed.join(QStringLiteral(" | "))));
        // Runs while the editor window still exists, whereas cleanup comes after it has been
        // destroyed at the end of this function.
        installTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

VELMORA_WIDGET_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
