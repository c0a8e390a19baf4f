/*
 * Checks how a TagDocument's entries appear through TagTableModel, as trimmed cells, row headers,
 * tooltips and screen reader texts, and how edits on the model reach the document's bytes. Tests
 * build a Table, change it through the model or directly on its document, then compare what the
 * roles return with the entries. The document holds the list and its undo stack; the model shows
 * one row per entry plus an empty row for a new one. QAbstractItemModelTester observes each Table
 * from before loading, so inconsistent signals or counts fail the test that caused them.
 */
#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "DocumentTesting.h"
#include "TagDocument.h"
#include "TagTableModel.h"

namespace {
enum { kField = 0, kValue = 1 };
// Names the change that rowHeaderText() makes to its list before it reads a header, so that a data
// row can choose one.
enum class RowMarking { ChangeFirst, PasteFirst, Append, AppendInvalid, MoveLastFirst };

}  // namespace

// Needed to pass these types through Qt Test's data columns; RowMarking must be defined first.
Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(QList<Edit>)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(RowMarking)
Q_DECLARE_METATYPE(std::string)

class TestTagTableModel : public QObject {
    Q_OBJECT

private:
    // A model over a document holding tags, watched by the model tester from before the
    // list is loaded.
    struct Table {
        explicit Table(TagList initial) : model(document), tester(&model) {
            document.setLoadedList(std::move(initial));
        }
        // The order of these members matters: model takes document and tester takes model, so each
        // must be built before the next and destroyed after it.
        TagDocument document;
        TagTableModel model;
        QAbstractItemModelTester tester;
    };

    // An invalid QVariant converts to an empty string, so a cell without data and a cell with
    // empty text look the same here.
    static QString shownText(const TagTableModel& model, int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }

private slots:
    void header() {
        Table table({});
        QCOMPARE(table.model.headerData(kField, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Field"));
        QCOMPARE(table.model.headerData(kValue, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Value"));
        QCOMPARE(table.model.headerData(kField, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Field"));
        QCOMPARE(table.model.headerData(kValue, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Value"));
        QCOMPARE(table.model.columnCount(), 2);
    }

    // An entry is split at its first "=", and both parts lose their outer blanks: "ARTIST = Ana"
    // gives "ARTIST" and "Ana". Without "=" the entire entry is the field, so "  LONELY " gives
    // "LONELY" and an empty value.
    void cells_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << std::string("TITLE=Rain") << "TITLE"
                               << "Rain";
        QTest::newRow("spaces trimmed") << std::string("ARTIST = Ana") << "ARTIST"
                                        << "Ana";
        QTest::newRow("first equals splits") << std::string("URL=a=b") << "URL"
                                             << "a=b";
        QTest::newRow("no equals") << std::string("  LONELY ") << "LONELY"
                                   << "";
        QTest::newRow("empty") << std::string() << ""
                               << "";
        QTest::newRow("utf-8") << std::string("TITLE=Caf\xc3\xa9") << "TITLE"
                               << QString::fromUtf8("Caf\xc3\xa9");
        QTest::newRow("latin-1 shows, not empty")
            << std::string("TITLE=Caf\xe9 noir") << "TITLE" << QString::fromLatin1("Caf\xe9 noir");
        QTest::newRow("four-byte utf-8")
            << std::string("X=\xf0\x9f\x8e\xb5") << "X" << QString::fromUtf8("\xf0\x9f\x8e\xb5");
    }
    void cells() {
        QFETCH(std::string, entry);
        QFETCH(QString, field);
        QFETCH(QString, value);
        // With an entry in front, the tested one is row 1 and the empty row is row 2: two entries,
        // three rows. Display and edit texts agree here because these values are short and of one
        // line.
        Table table({"FIRST=1", entry});
        QCOMPARE(table.model.rowCount(), 3);
        QCOMPARE(shownText(table.model, 1, kField), field);
        QCOMPARE(shownText(table.model, 1, kValue), value);
        QCOMPARE(table.model.data(table.model.index(1, kField), Qt::EditRole).toString(), field);
        QCOMPARE(table.model.data(table.model.index(1, kValue), Qt::EditRole).toString(), value);
        QCOMPARE(shownText(table.model, 2, kField), QString());
        QCOMPARE(shownText(table.model, 2, kValue), QString());
    }

    // Entries are counted as they stand: {"A=1", "", "A=1"} gives 4 rows, since neither the
    // duplicate nor the empty entry is dropped.
    void rowCountIsEntriesPlusEmptyRow_data() {
        QTest::addColumn<TagList>("tags");
        QTest::newRow("empty list") << TagList{};
        QTest::newRow("one entry") << TagList{"A=1"};
        QTest::newRow("duplicates and empties") << TagList{"A=1", "", "A=1"};
    }
    void rowCountIsEntriesPlusEmptyRow() {
        QFETCH(TagList, tags);
        Table table(tags);
        QCOMPARE(table.model.rowCount(), static_cast<int>(tags.size()) + 1);
    }

    // CR LF and a lone LF each become one mark in the cell. The mark exists only in the display
    // text: the edit text and the entry still hold the line ends as read.
    void lineBreak() {
        Table table({"LYRICS=one\r\ntwo\nthree"});
        const QString mark = TagTableModel::lineBreakMark();
        QCOMPARE(
            shownText(table.model, 0, kValue),
            QStringLiteral("one") + mark + QStringLiteral("two") + mark + QStringLiteral("three"));
        QCOMPARE(table.model.data(table.model.index(0, kValue), Qt::EditRole).toString(),
                 QStringLiteral("one\r\ntwo\nthree"));
        QCOMPARE(table.document.entries()[0], "LYRICS=one\r\ntwo\nthree");
    }

    // Shortening is for display only. The 3 MiB value shows as a prefix and an ellipsis, and after
    // an edit of the other row the entry still compares equal in full, down to the two-byte
    // character at its end.
    void longValueIsElidedAndKept() {
        std::string picture = "METADATA_BLOCK_PICTURE=";
        picture.append(3 * 1024 * 1024, 'Q');
        picture.append("\xc3\xa9");
        Table table({picture, "TITLE=Rain"});
        const QString shown = shownText(table.model, 0, kValue);
        // Compares UTF-16 units with a byte limit: decoding yields at most one unit per byte, so
        // the limit bounds the text too. The extra 1 is the ellipsis.
        QVERIFY(shown.size() <= TagTableModel::kShownBytes + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(shownText(table.model, 0, kField), QStringLiteral("METADATA_BLOCK_PICTURE"));
        table.model.setData(table.model.index(1, kValue), QStringLiteral("Snow"));
        QCOMPARE(table.document.entries()[0], picture);
        QCOMPARE(table.document.entries()[1], "TITLE=Snow");
    }

    void elisionKeepsUtf8Sequences() {
        // The two-byte character starts at the last byte inside the limit, so a plain cut would
        // split it. The cut moves back before it, leaving kShownBytes - 1 letters and the
        // ellipsis.
        std::string value(TagTableModel::kShownBytes - 1, 'a');
        value += "\xc3\xa9tail";
        Table table({"X=" + value});
        const QString shown = shownText(table.model, 0, kValue);
        QCOMPARE(shown, QString(TagTableModel::kShownBytes - 1, QLatin1Char('a')) + QChar(0x2026));
    }

    // The blank bytes a cell's trimming hides are given as marks for each end and said in
    // the tooltip, from the entry's bytes; a typed text, shown untrimmed, has none.
    void hiddenEnds_data() {
        // A middle dot marks a space, an arrow a tab, the line break mark a line end and U+2400 a
        // control character such as NUL. The tooltip sentence names each run of one kind with its
        // count, in the order of the bytes.
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<QString>("said");
        const QString lineBreak = TagTableModel::lineBreakMark();
        // The casts matter: Qt Test checks the type of each streamed value, and the unnamed enum
        // would not match the int column.
        QTest::newRow("none") << std::string("TITLE=Rain") << int(kValue) << ""
                              << ""
                              << "";
        QTest::newRow("final line break") << std::string("TRAIL=x\n") << int(kValue) << ""
                                          << lineBreak << "Ends with a line break";
        QTest::newRow("tabs") << std::string("TAB=\ta\t") << int(kValue) << "\u2192"
                              << "\u2192"
                              << "Begins with a tab; ends with a tab";
        QTest::newRow("spaces") << std::string("SP=  lead and trail  ") << int(kValue)
                                << "\u00B7\u00B7"
                                << "\u00B7\u00B7"
                                << "Begins with 2 spaces; ends with 2 spaces";
        QTest::newRow("field") << std::string(" NAME = v ") << int(kField) << "\u00B7"
                               << "\u00B7"
                               << "Begins with a space; ends with a space";
        QTest::newRow("CR LF is one line break")
            << std::string("A=x\r\n\r\n") << int(kValue) << "" << lineBreak + lineBreak
            << "Ends with 2 line breaks";
        QTest::newRow("kinds in order")
            << std::string("A= \tx \n") << int(kValue) << "\u00B7\u2192"
            << QStringLiteral("\u00B7") + lineBreak
            << "Begins with a space, a tab; ends with a space, a line break";
        // The length 9 is given because the string would otherwise end at the NUL: 4 bytes of
        // "NUL=", the NUL and 4 of "lead".
        QTest::newRow("leading NUL") << std::string("NUL=\0lead", 9) << int(kValue) << "\u2400"
                                     << ""
                                     << "Begins with a control character";
        // The byte a0, a no-break space in Latin-1, does not count as a blank and stops the run,
        // so only the final space is marked.
        QTest::newRow("Latin-1") << std::string("A=caf\xe9\xa0 ") << int(kValue) << ""
                                 << "\u00B7"
                                 << "Ends with a space";
        // With nothing between the ends, the blanks could belong to either; they count as leading
        // and are not reported twice.
        QTest::newRow("blanks only") << std::string("A=   ") << int(kValue) << "\u00B7\u00B7\u00B7"
                                     << ""
                                     << "Begins with 3 spaces";
        // Of 20 spaces 8 are marked and an ellipsis stands for the rest; the tooltip says "and
        // more" in place of the total.
        QTest::newRow("a long run: the first 8")
            << "A=" + std::string(20, ' ') + "x" << int(kValue)
            << QString(8, QChar(0xB7)) + QStringLiteral("\u2026") << ""
            << "Begins with 8 spaces and more";
        QTest::newRow("300 KB ending in a line break")
            << "A=" + std::string(300 * 1024, 'a') + "\n"
            << int(kValue) << "" << lineBreak << "Ends with a line break";
    }
    void hiddenEnds() {
        QFETCH(std::string, entry);
        QFETCH(int, column);
        QFETCH(QString, leading);
        QFETCH(QString, trailing);
        QFETCH(QString, said);
        Table table({entry});
        const QModelIndex cell = table.model.index(0, column);
        QCOMPARE(cell.data(TagTableModel::LeadingMarksRole).toString(), leading);
        QCOMPARE(cell.data(TagTableModel::TrailingMarksRole).toString(), trailing);
        // The tooltip can hold several lines, so the sentence must equal one entire line; when
        // none is expected, no line may begin with either phrase.
        const QStringList tips = cell.data(Qt::ToolTipRole).toString().split(u'\n');
        if (said.isEmpty())
            QVERIFY(
                tips.filter(QRegularExpression(QStringLiteral("^(Begins|Ends) with"))).isEmpty());
        else
            QVERIFY2(tips.contains(said), qPrintable(tips.join(u'|').left(200)));
        QVERIFY(table.model.setData(cell, cell.data(Qt::EditRole).toString() + u'z'));
        QCOMPARE(cell.data(TagTableModel::LeadingMarksRole).toString(), QString());
        QCOMPARE(cell.data(TagTableModel::TrailingMarksRole).toString(), QString());
    }

    // A cell and its editor show one decoding of the whole entry; only the cell may be
    // shortened.
    void cellAndEditorAgree_data() {
        // The hard cases look like UTF-8 at the start or in one half. Decoding a prefix alone, or
        // field and value apart, would give the cell one reading and the editor another.
        QTest::addColumn<std::string>("entry");
        QTest::newRow("valid UTF-8 for 512 bytes, then not")
            << "D=" + std::string(600, 'a') + "\xc3\xa9 caf\xe9";
        QTest::newRow("invalid name, valid value") << std::string("N\xe9=\xc3\xa9t\xc3\xa9");
        QTest::newRow("long UTF-8") << "D=" + std::string(3000, 'b') + "\xc3\xa9";
        // The 2 bytes of "D=" and 509 letters put the byte e9 at offset 511, counting from 0.
        QTest::newRow("Latin-1 byte at 511") << "D=" + std::string(509, 'c') + "\xe9xyz";
    }
    void cellAndEditorAgree() {
        QFETCH(std::string, entry);
        Table table({entry});
        for (const int column : {kField, kValue}) {
            const QModelIndex cell = table.model.index(0, column);
            QString shown = cell.data(Qt::DisplayRole).toString();
            const QString edited = cell.data(Qt::EditRole).toString();
            // Without its ellipsis a shortened cell has to be a prefix of the editor's text; a
            // cell shown in full passes the same check.
            if (shown.endsWith(QChar(0x2026))) shown.chop(1);
            QVERIFY2(edited.startsWith(shown), qPrintable(shown.left(40)));
        }
    }

    // Modified means "differs from what was last saved", whichever way the list got there.
    void modifiedFollowsTheSavedList() {
        Table table({"A=1"});
        table.model.setData(table.model.index(0, kValue), QStringLiteral("2"));
        writePatch(table.document);
        QVERIFY(!table.document.isModified());
        // Undo returns to A=1, which is what was read but not what was saved, so it counts as
        // modified; redo restores the saved list.
        table.document.undoStack().undo();
        QVERIFY(table.document.isModified());
        table.document.undoStack().redo();
        QVERIFY(!table.document.isModified());
        // Row marks have a different reference: they compare with the list as read, so row 0 stays
        // Changed after the save.
        QCOMPARE(table.document.rowMark(0), TagDocument::RowMark::Changed);
        QCOMPARE(table.model.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
                 QStringLiteral("Changed; as read: A=1"));
    }

    // Copy gives one line per entry as the table shows it; paste takes any line end.
    void clipboardRows_data() {
        QTest::addColumn<TagList>("entries");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<QString>("copied");
        // The rows are given as {2, 0}, yet the lines follow the order of the table.
        QTest::newRow("selected rows in order, LF between")
            << TagList{"A=1", "B=2", "C=3"} << std::vector<int>{2, 0} << "A=1\nC=3";
        // Row 1 is the empty row; it adds neither text nor a trailing line break.
        QTest::newRow("the empty last row is not an entry")
            << TagList{"A=1"} << std::vector<int>{0, 1} << "A=1";
        QTest::newRow("an entry holding a line break is copied as it is")
            << TagList{"L=a\r\nb"} << std::vector<int>{0} << "L=a\r\nb";
        QTest::newRow("Latin-1 shows as the table shows it")
            << TagList{"A=Caf\xe9"} << std::vector<int>{0} << "A=Caf\u00e9";
        QTest::newRow("no equals") << TagList{"LONELY"} << std::vector<int>{0} << "LONELY";
    }
    void clipboardRows() {
        QFETCH(TagList, entries);
        QFETCH(std::vector<int>, rows);
        QFETCH(QString, copied);
        Table table(entries);
        QCOMPARE(table.model.copyText(rows), copied);
    }

    void editSignalsOnlyTheEditedRow() {
        Table table({"A=1", "B=2", "C=3"});
        QSignalSpy changed(&table.model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&table.model, &QAbstractItemModel::modelReset);
        table.model.setData(table.model.index(1, kValue), QStringLiteral("x"));
        QCOMPARE(changed.size(), 1);
        // The arguments are the top left and bottom right index; both on row 1 means that the
        // neighbours are not announced as changed. A reset would make views drop their selection
        // and open editors.
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);
        QCOMPARE(reset.size(), 0);
    }

    void appendInsertsOnlyTheNewEmptyRow() {
        Table table({"A=1"});
        QSignalSpy inserted(&table.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&table.model, &QAbstractItemModel::modelReset);
        // Row 1 is the empty row, so typing there turns it into an entry in place.
        table.model.setData(table.model.index(1, kValue), QStringLiteral("x"));
        QCOMPARE(inserted.size(), 1);
        // Argument 1 is the first inserted row: the new empty row comes in at 2, below the edited
        // one, whose row number stays the same.
        QCOMPARE(inserted[0][1].toInt(), 2);
        QCOMPARE(reset.size(), 0);
    }

    // A typed text is shown as typed until forgetTypedTexts() drops it; then the cell shows the
    // trimmed "2" again. The entry keeps its bytes "X= 2 ", so dropping the text neither undoes
    // the edit nor clears the modified state; the write does the latter.
    void refreshForgetsEditorText() {
        Table table({"X=1"});
        table.model.setData(table.model.index(0, kValue), QStringLiteral(" 2 "));
        QVERIFY(table.document.isModified());
        table.document.forgetTypedTexts();
        QVERIFY(table.document.isModified());
        writePatch(table.document);
        QVERIFY(!table.document.isModified());
        QCOMPARE(shownText(table.model, 0, kValue), QStringLiteral("2"));
        QCOMPARE(table.document.entries(), TagList{"X= 2 "});
    }

    // What a screen reader reads of a row: each cell alone, a Value cell with its field,
    // the row header with its marks spelt out.
    void accessibleTexts_data() {
        QTest::addColumn<TagList>("tags");
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The accessible description expected of both cells in the row, empty when there is
        // nothing to explain.
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("header");
        QTest::newRow("plain") << TagList{"TITLE=Rain", "ARTIST=Ana"} << QList<Edit>{} << 1
                               << "ARTIST"
                               << "ARTIST: Ana" << QString() << "Row 2";
        QTest::newRow("empty value") << TagList{"TITLE="} << QList<Edit>{} << 0 << "TITLE"
                                     << "TITLE, no value" << QString() << "Row 1";
        QTest::newRow("latin-1") << TagList{"COMMENT=Caf\xe9"} << QList<Edit>{} << 0 << "COMMENT"
                                 << QString::fromLatin1("COMMENT: Caf\xe9")
                                 << "not valid UTF-8; shown as Latin-1"
                                 << "Row 1, not valid UTF-8; shown as Latin-1";
        QTest::newRow("changed") << TagList{"TITLE=Rain"}
                                 << QList<Edit>{{0, kValue, QStringLiteral("Snow")}} << 0 << "TITLE"
                                 << "TITLE: Snow" << QString() << "Row 1, changed";
        // Typing a value into the empty row of an empty list adds an entry without a field, so
        // "(no name)" is read in its place and the reason is given in the cells and the header.
        QTest::newRow("added without a name")
            << TagList{} << QList<Edit>{{0, kValue, QStringLiteral("x")}} << 0 << "(no name)"
            << "(no name): x"
            << "the name is empty"
            << "Row 1, added, the name is empty";
        QTest::newRow("new entry row")
            << TagList{"TITLE=Rain"} << QList<Edit>{} << 1 << "New entry, field"
            << "New entry, value" << QString() << "Row 2, for a new entry";
    }

    // Each mark has its own sign in the row header's text: added " +", changed " *",
    // moved " \u2195", and a row that is no valid comment " !" after it.
    void rowHeaderText_data() {
        QTest::addColumn<RowMarking>("marking");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("header");
        QTest::newRow("as read") << RowMarking::ChangeFirst << 1 << QStringLiteral("2");
        QTest::newRow("changed") << RowMarking::ChangeFirst << 0 << QStringLiteral("1 *");
        QTest::newRow("added") << RowMarking::PasteFirst << 0 << QStringLiteral("1 +");
        // Three entries are loaded, so the appended one is row 3 and row 4 is the empty row, which
        // has no header text.
        QTest::newRow("added after the rest") << RowMarking::Append << 3 << QStringLiteral("4 +");
        QTest::newRow("moved") << RowMarking::MoveLastFirst << 0 << QStringLiteral("1 \u2195");
        // The entry added here has no "=", which makes it no valid comment; both signs are shown,
        // the one for the change first.
        QTest::newRow("added, no valid comment")
            << RowMarking::AppendInvalid << 3 << QStringLiteral("4 + !");
        QTest::newRow("the empty last row") << RowMarking::Append << 4 << QString();
    }
    void rowHeaderText() {
        QFETCH(RowMarking, marking);
        QFETCH(int, row);
        Table table({"A=1", "B=2", "C=3"});
        TagDocument& document = table.document;
        switch (marking) {
            case RowMarking::ChangeFirst:
                document.setEntryValue(0, QStringLiteral("x"));
                break;
            case RowMarking::PasteFirst:
                document.pasteLines(0, QStringLiteral("N=1"));
                break;
            case RowMarking::Append:
                document.appendEntry("D=4", QStringLiteral("Add"));
                break;
            case RowMarking::AppendInvalid:
                document.appendEntry("NO EQUALS", QStringLiteral("Add"));
                break;
            case RowMarking::MoveLastFirst:
                // Each call moves one row up: C=3 goes from row 2 to 1, then from 1 to 0.
                document.moveEntries({2}, -1);
                document.moveEntries({1}, -1);
                break;
        }
        // QTEST compares with the named column of the current data row, so "header" needs no
        // QFETCH.
        QTEST(table.model.headerData(row, Qt::Vertical, Qt::DisplayRole).toString(), "header");
    }

    // A moved entry's row header says so, in its text, its tooltip and to a screen reader.
    void movedRowHeader() {
        Table table({"A=1", "B=2", "C=3"});
        table.document.moveEntries({2}, -1);
        table.document.moveEntries({1}, -1);
        QCOMPARE(table.document.entries(), (TagList{"C=3", "A=1", "B=2"}));
        const TagTableModel& model = table.model;
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("1 \u2195"));
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Row 1, moved"));
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
                 QStringLiteral("Moved from row 3 as read"));
        // A=1 went from row 0 to row 1 only because C=3 passed it, so it is not marked as moved.
        QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("2"));
    }
    void accessibleTexts() {
        QFETCH(TagList, tags);
        QFETCH(QList<Edit>, edits);
        QFETCH(int, row);
        Table table(tags);
        for (const Edit& edit : edits)
            table.model.setData(table.model.index(edit.row, edit.column), edit.text);
        const TagTableModel& model = table.model;
        QTEST(model.index(row, kField).data(Qt::AccessibleTextRole).toString(), "field");
        QTEST(model.index(row, kValue).data(Qt::AccessibleTextRole).toString(), "value");
        // Both cells carry the reason, so it can be read from whichever one is current.
        QTEST(model.index(row, kField).data(Qt::AccessibleDescriptionRole).toString(), "why");
        QTEST(model.index(row, kValue).data(Qt::AccessibleDescriptionRole).toString(), "why");
        QTEST(model.headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString(), "header");
    }

    // setData() refuses an invalid index, and also a valid one with the display role; both calls
    // return false and leave the list as it was.
    void invalidIndex() {
        Table table({"A=1"});
        QVERIFY(!table.model.setData(QModelIndex(), QStringLiteral("x")));
        QVERIFY(!table.model.setData(table.model.index(0, kValue), QStringLiteral("x"),
                                     Qt::DisplayRole));
        QCOMPARE(table.document.entries(), TagList{"A=1"});
    }
};

QTEST_GUILESS_MAIN(TestTagTableModel)
#include "tst_tagtablemodel.moc"
