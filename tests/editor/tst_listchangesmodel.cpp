// The changes view's model on long lists: the changes alone, the next change either way,
// entries shown as the table shows them, whole where they differ with the span that
// differs, and rows a screen reader can read.
#include <QAbstractItemModelTester>
#include <QTest>

#include "ListChangesModel.h"
#include "TagTableModel.h"

// QFETCH and addColumn() pass values through QVariant, which needs these types known to the
// metatype system. The macro specialises a Qt template, so it stays outside the anonymous
// namespace.
Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(ListChangesModel::Direction)

namespace {
using Direction = ListChangesModel::Direction;
// Taken from the table's model, so the expected texts follow whatever mark the table uses.
const QString kBreak = TagTableModel::lineBreakMark();

// A list of 500 entries with changes at rows 3, 371 and 499 of the list: one changed, one
// added, one removed.
struct LongLists {
    // A comparison of the two lists has 501 rows: the 500 entries of before plus the one that only
    // after holds.
    TagList before;
    TagList after;
    LongLists() {
        for (int n = 0; n < 500; ++n)
            before.push_back("N" + std::to_string(n) + "=" + std::to_string(n));
        after = before;
        // The name stays N3 and only the value differs, so the row counts as changed and not as
        // one removed and one added.
        after[3] = "N3=three";
        // Inserting at 371 pushes N371 to index 372 and N499 to index 500. The order matters: the
        // pop_back() that follows must drop N499, which then stands at row 500 of the comparison
        // as removed, while after is back to 500 entries.
        after.insert(after.begin() + 371, "NEW=1");
        after.pop_back();
    }
};

// Reads what a view would display in one column, for the rows the model shows at that moment, so
// the result depends on setChangesOnly().
QStringList column(const ListChangesModel& model, int column) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}
}  // namespace

class TestListChangesModel : public QObject {
    Q_OBJECT

private slots:
    void shownText_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("whole");
        QTest::newRow("plain") << QByteArray("TITLE=Rain") << QStringLiteral("TITLE=Rain")
                               << QStringLiteral("TITLE=Rain");
        QTest::newRow("blanks at the ends of name and value marked as the table marks them")
            << QByteArray(" NAME =\tv  ") << QStringLiteral("\u00b7NAME\u00b7=\u2192v\u00b7\u00b7")
            << QStringLiteral("\u00b7NAME\u00b7=\u2192v\u00b7\u00b7");
        // CR LF counts as one break and a lone LF or CR as one each, so this entry gets four
        // marks, the last one at its very end.
        QTest::newRow("line breaks inside and at the end")
            << QByteArray("L=a\r\nb\nc\rd\n")
            << QStringLiteral("L=a") + kBreak + QStringLiteral("b") + kBreak + QStringLiteral("c") +
                   kBreak + QStringLiteral("d") + kBreak
            << QStringLiteral("L=a") + kBreak + QStringLiteral("b") + kBreak + QStringLiteral("c") +
                   kBreak + QStringLiteral("d") + kBreak;
        QTest::newRow("Latin-1 decoded as the table decodes it")
            << QByteArray("A=caf\xe9") << QStringLiteral("A=caf\u00e9")
            << QStringLiteral("A=caf\u00e9");
        QTest::newRow("without \"=\": all name")
            << QByteArray(" junk") << QStringLiteral("\u00b7junk") << QStringLiteral("\u00b7junk");
        QTest::newRow("empty") << QByteArray() << QString() << QString();
        // The value must be longer than kShownCharacters to be cut. Its two blanks lie beyond the
        // cut, so the short text ends in the ellipsis without blank marks, while the whole text
        // shows both. The limit counts the value alone: "V=" comes on top of it.
        const QByteArray longValue = "V=" + QByteArray(400, 'v') + "  ";
        QTest::newRow("a long value cut, its end not marked")
            << longValue
            << QStringLiteral("V=") +
                   QString(ListChangesModel::kShownCharacters, QLatin1Char('v')) + QChar(0x2026)
            << QStringLiteral("V=") + QString(400, QLatin1Char('v')) +
                   QStringLiteral("\u00b7\u00b7");
        // U+1F600 is two UTF-16 units: a cut never falls between them.
        const QByteArray emoji = "E=" + QByteArray(ListChangesModel::kShownCharacters - 1, 'e') +
                                 "\xf0\x9f\x98\x80" + "x";
        // The value is kShownCharacters - 1 letters, then a surrogate pair, then "x". A cut at
        // exactly kShownCharacters would keep only the first half of the pair, so the text stops
        // one unit earlier and is one character shorter than the limit.
        QTest::newRow("a cut keeps a character of two units whole")
            << emoji
            << QStringLiteral("E=") +
                   QString(ListChangesModel::kShownCharacters - 1, QLatin1Char('e')) + QChar(0x2026)
            << QStringLiteral("E=") +
                   QString(ListChangesModel::kShownCharacters - 1, QLatin1Char('e')) +
                   QString::fromUtf8("\xf0\x9f\x98\x80") + QStringLiteral("x");
    }
    void shownText() {
        QFETCH(QByteArray, entry);
        QFETCH(QString, shown);
        QFETCH(QString, whole);
        // The same bytes go through both functions: they differ only for entries whose value is
        // too long for the short form.
        QCOMPARE(shownEntryText(entry.toStdString()), shown);
        QCOMPARE(wholeEntryText(entry.toStdString()), whole);
    }

    void changesOnly() {
        const LongLists lists;
        ListChangesModel model(lists.before, lists.after, QStringLiteral("Before"),
                               QStringLiteral("Now"));
        // Watches the model's signals and indexes for as long as it lives, so each
        // setChangesOnly() and setLists() below is also checked for consistent row changes.
        // Declared after the model, it is destroyed before it.
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 501);
        model.setChangesOnly(true);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(column(model, ListChangesModel::kChange),
                 (QStringList{QStringLiteral("changed"), QStringLiteral("added"),
                              QStringLiteral("removed")}));
        // Rows keep the numbers of the list's entries.
        QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("372"));
        // Shown row 1 is comparison row 371, whose header reads 372 because headers count from
        // one.
        QCOMPARE(model.comparisonRow(1), std::size_t(371));
        QCOMPARE(model.rowOf(371), 1);
        // Comparison row 372 is unchanged and hidden here, so rowOf() gives the next row shown
        // after it: row 2, the removal at comparison row 500.
        QCOMPARE(model.rowOf(372), 2);
        model.setChangesOnly(false);
        QCOMPARE(model.rowCount(), 501);
        // With every row shown, a comparison row and its shown row are the same number.
        QCOMPARE(model.rowOf(372), 372);
        // A comparison made again keeps showing the changes alone.
        model.setChangesOnly(true);
        // Comparing a list with itself leaves nothing to show. The filter set before must survive
        // the new lists, or 500 unchanged rows would appear.
        model.setLists(lists.before, lists.before);
        QCOMPARE(model.rowCount(), 0);
        // No row is left to stand in for the one asked for, so the answer is -1 and not 0.
        QCOMPARE(model.rowOf(0), -1);
    }

    void nextChange_data() {
        QTest::addColumn<bool>("changesOnly");
        QTest::addColumn<int>("from");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<int>("to");
        // A start of -1 stands for no current row. With all rows shown the changes are at 3, 371
        // and 500, and a search starts beyond the current row, so going forward from 3 gives 371
        // and not 3 again.
        QTest::newRow("from nothing: the first") << false << -1 << Direction::Forward << 3;
        QTest::newRow("from nothing, back: the last") << false << -1 << Direction::Backward << 500;
        QTest::newRow("from the top, row 371 in one key")
            << false << 3 << Direction::Forward << 371;
        QTest::newRow("from between changes") << false << 100 << Direction::Forward << 371;
        QTest::newRow("back from between") << false << 100 << Direction::Backward << 3;
        QTest::newRow("past the last: around to the first")
            << false << 500 << Direction::Forward << 3;
        QTest::newRow("before the first: around to the last")
            << false << 3 << Direction::Backward << 500;
        // The numbers from here on are shown rows. The filter leaves three rows, each of them a
        // change, so forward from 2 wraps to 0 and back from 0 wraps to 2.
        QTest::newRow("changes only: the next row") << true << 0 << Direction::Forward << 1;
        QTest::newRow("changes only: around the end") << true << 2 << Direction::Forward << 0;
        QTest::newRow("changes only: back around") << true << 0 << Direction::Backward << 2;
    }
    void nextChange() {
        QFETCH(bool, changesOnly);
        QFETCH(int, from);
        QFETCH(Direction, direction);
        QFETCH(int, to);
        const LongLists lists;
        ListChangesModel model(lists.before, lists.after, QStringLiteral("Before"),
                               QStringLiteral("Now"));
        // Has to come before nextChange(), since both its argument and its result are rows as
        // currently shown.
        model.setChangesOnly(changesOnly);
        QCOMPARE(model.nextChange(from, direction), to);
    }

    void noChangeToGoTo() {
        const TagList list{"A=1", "B=2"};
        ListChangesModel model(list, list, QStringLiteral("Before"), QStringLiteral("Now"));
        // With no change in the list the wrap-around must end with -1, from a real row as well as
        // from no row.
        QCOMPARE(model.nextChange(0, Direction::Forward), -1);
        QCOMPARE(model.nextChange(-1, Direction::Backward), -1);
    }

    void difference_data() {
        QTest::addColumn<TagList>("before");
        QTest::addColumn<TagList>("after");
        QTest::addColumn<QString>("beforeText");
        QTest::addColumn<QString>("afterText");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("beforeEnd");
        QTest::addColumn<int>("afterEnd");
        // "COMMENT=" is 8 characters and the rest 44, so the year starts at 52. 2011 and 2013
        // share their first three digits, which puts the differing one at 55 and the end of the
        // span, which is exclusive, at 56.
        const std::string remaster = "COMMENT=Digital remaster from the original tapes of ";
        QTest::newRow("a year changed deep in a value")
            << TagList{remaster + "2011, with the bonus tracks"}
            << TagList{remaster + "2013, with the bonus tracks"}
            << QString::fromStdString(remaster + "2011, with the bonus tracks")
            << QString::fromStdString(remaster + "2013, with the bonus tracks") << 55 << 56 << 56;
        // "A=a" is common at the front and "b" at the back. Nothing of the old text lies between,
        // so its span is empty, 3 to 3, while the new text has "x" at 3 to 4.
        QTest::newRow("text put in")
            << TagList{"A=ab"} << TagList{"A=axb"} << QStringLiteral("A=ab")
            << QStringLiteral("A=axb") << 3 << 3 << 4;
        QTest::newRow("an added entry: all of it")
            << TagList{} << TagList{"A=1"} << QString() << QStringLiteral("A=1") << 0 << 0 << 3;
        QTest::newRow("a removed entry: all of it")
            << TagList{"A=1"} << TagList{} << QStringLiteral("A=1") << QString() << 0 << 3 << 0;
        // Offsets count the text with its marks: the trailing blank is one marked character at 3,
        // so the old span is 3 to 4 and the new one is empty.
        QTest::newRow("blanks that differ, as marked")
            << TagList{"A=x "} << TagList{"A=x"} << QStringLiteral("A=x\u00b7")
            << QStringLiteral("A=x") << 3 << 4 << 3;
        // Two characters of two units each, the same first unit: the span starts at the
        // first of them, not half-way.
        QTest::newRow("a character of two units stays whole")
            << TagList{"E=\xf0\x9f\x98\x80"} << TagList{"E=\xf0\x9f\x98\x81"}
            << QString::fromUtf8("E=\xf0\x9f\x98\x80") << QString::fromUtf8("E=\xf0\x9f\x98\x81")
            << 2 << 4 << 4;
        // The name and "=" take 7 characters, so the old text is 1048583 long and only the "!"
        // after it differs. It is plain ASCII, so the size in bytes equals the length in UTF-16
        // units.
        const std::string big = "LYRICS=" + std::string(1 << 20, 'l');
        QTest::newRow("a 1 MiB value shown whole")
            << TagList{big} << TagList{big + "!"} << QString::fromStdString(big)
            << QString::fromStdString(big + "!") << int(big.size()) << int(big.size())
            << int(big.size()) + 1;
    }
    void difference() {
        QFETCH(TagList, before);
        QFETCH(TagList, after);
        QFETCH(QString, beforeText);
        QFETCH(QString, afterText);
        QFETCH(int, start);
        QFETCH(int, beforeEnd);
        QFETCH(int, afterEnd);
        ListChangesModel model(before, after, QStringLiteral("Before"), QStringLiteral("Now"));
        // Leaves just the one differing entry, so row 0 is the row to ask about in each case.
        model.setChangesOnly(true);
        QCOMPARE(model.rowCount(), 1);
        const ListChangesModel::Difference difference = model.difference(0);
        QCOMPARE(difference.before, beforeText);
        QCOMPARE(difference.after, afterText);
        QCOMPARE(difference.start, start);
        QCOMPARE(difference.beforeEnd, beforeEnd);
        QCOMPARE(difference.afterEnd, afterEnd);
    }

    // Every cell of a row tells a screen reader the change and both entries.
    void accessibleRows() {
        ListChangesModel model(TagList{"TITLE=Rain", "DATE=2020", "A=1"},
                               TagList{"TITLE=Storm", "A=1", "NOTE=x\ny"},
                               QStringLiteral("song.flac"), QStringLiteral("42.tag.txt"));
        QStringList sentences;
        for (int row = 0; row < model.rowCount(); ++row) {
            // Column 0 is the reference and the others are compared with it, so a reader hears the
            // same sentence in whichever cell the focus is.
            for (int column = 1; column < model.columnCount(); ++column)
                QCOMPARE(model.index(row, column).data(Qt::AccessibleTextRole),
                         model.index(row, 0).data(Qt::AccessibleTextRole));
            sentences << model.index(row, 0).data(Qt::AccessibleTextRole).toString();
        }
        // An entry missing on one side is read as "none", and the break in NOTE is spoken with the
        // table's mark instead of a raw line feed.
        QCOMPARE(
            sentences,
            (QStringList{QStringLiteral("changed; song.flac: TITLE=Rain; 42.tag.txt: TITLE=Storm"),
                         QStringLiteral("removed; song.flac: DATE=2020; 42.tag.txt: none"),
                         QStringLiteral("unchanged; song.flac: A=1; 42.tag.txt: A=1"),
                         QStringLiteral("added; song.flac: none; 42.tag.txt: NOTE=x") + kBreak +
                             QStringLiteral("y")}));
        // Each row's number too, a removed entry's included.
        QStringList numbers;
        // Numbers count entries of the second list. DATE has no place there, so it uses none up
        // and A=1, the third row, is entry 2.
        for (int row = 0; row < model.rowCount(); ++row)
            numbers << model.headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString();
        QCOMPARE(numbers, (QStringList{QStringLiteral("Entry 1 in 42.tag.txt"),
                                       QStringLiteral("Not in 42.tag.txt"),
                                       QStringLiteral("Entry 2 in 42.tag.txt"),
                                       QStringLiteral("Entry 3 in 42.tag.txt")}));
    }
};

// Runs with a core application but no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestListChangesModel)
#include "tst_listchangesmodel.moc"
