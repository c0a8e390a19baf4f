// One difference of two lists taken from the other list: the entry changed, put in,
// removed or moved as the other list has it, the rest kept; taken one by one, the
// differences make the list the other.
#include <QTest>
#include <random>
#include <string>
#include <vector>

#include "ListComparison.h"
#include "ListPairs.h"
#include "ListTake.h"
#include "TestFiles.h"

// Lets TagList travel through the QTest data columns.
Q_DECLARE_METATYPE(TagList)

namespace {
// The row counts the rows of the comparison, not the entries of either list; the two differ as
// soon as one list holds an entry that the other lacks. The views point into both arguments, which
// outlive the call.
TagList taken(const TagList& list, const TagList& other, std::size_t row) {
    const auto views = viewsOf(list);
    const auto others = viewsOf(other);
    return withRowTaken(views, others, compareLists(views, others), row);
}

// Takes the first difference until none is left; how many takes that was, or -1 when
// twice the entries of both lists were not enough.
int takeAll(TagList& list, const TagList& other) {
    // Computed before the first take, because list grows and shrinks as differences are taken. One
    // entry against two gives 2 * 3 + 2 = 8 takes, so a difference that keeps coming back ends the
    // loop and does not hang the test.
    const std::size_t limit = 2 * (list.size() + other.size()) + 2;
    for (std::size_t takes = 0; takes <= limit; ++takes) {
        // Views and comparison are made anew for each take: the assignment below replaces the
        // strings that the old views point at, and one take can shift the rows after it.
        const auto views = viewsOf(list);
        const auto others = viewsOf(other);
        const ListComparison comparison = compareLists(views, others);
        const auto difference = std::ranges::find_if(
            comparison.rows,
            [](const ListComparison::Row& row) { return row.kind != ListComparison::Kind::Same; });
        if (difference == comparison.rows.end()) return int(takes);
        list = withRowTaken(views, others, comparison,
                            std::size_t(difference - comparison.rows.begin()));
    }
    return -1;
}
}  // namespace

class TestListTake : public QObject {
    Q_OBJECT

private slots:
    // The row column indexes the rows of compareLists. The cases show where a row stands: a moved
    // entry at its place in the other list, a removed one between the neighbours it had in its
    // own.
    void oneRow_data() {
        QTest::addColumn<TagList>("list");
        QTest::addColumn<TagList>("other");
        QTest::addColumn<int>("row");
        QTest::addColumn<TagList>("result");
        const TagList abcd{"A=1", "B=2", "C=3", "D=4"};
        QTest::newRow("an entry that stayed: nothing changes") << abcd << abcd << 1 << abcd;
        QTest::newRow("a changed entry becomes the other's, where it is")
            << abcd << TagList{"A=1", "B=two", "C=3", "D=4"} << 1
            << TagList{"A=1", "B=two", "C=3", "D=4"};
        QTest::newRow("an entry only the other holds goes after the one before it there")
            << TagList{"A=1", "C=3"} << abcd << 1 << TagList{"A=1", "B=2", "C=3"};
        QTest::newRow("at the start when nothing comes before it")
            << TagList{"B=2"} << TagList{"A=1", "B=2"} << 0 << TagList{"A=1", "B=2"};
        // Row 0 is the change from A=1 to A=9 and is not taken. X=1 still finds its place after
        // that entry, although the list goes on holding the old A=1.
        QTest::newRow("after a changed entry before it")
            << TagList{"A=1", "B=2"} << TagList{"A=9", "X=1", "B=2"} << 1
            << TagList{"A=1", "X=1", "B=2"};
        QTest::newRow("an entry the other does not hold goes")
            << abcd << TagList{"A=1", "C=3", "D=4"} << 1 << TagList{"A=1", "C=3", "D=4"};
        // The rows run A, C, B, D as in the other list, so B=2 is row 2 although it has index 1 in
        // its own list.
        QTest::newRow("a moved entry goes where the other has it")
            << abcd << TagList{"A=1", "C=3", "B=2", "D=4"} << 2
            << TagList{"A=1", "C=3", "B=2", "D=4"};
        QTest::newRow("moved to the front")
            << TagList{"B=2", "C=3", "A=1"} << TagList{"A=1", "B=2", "C=3"} << 0
            << TagList{"A=1", "B=2", "C=3"};
        QTest::newRow("moved to the end") << abcd << TagList{"B=2", "C=3", "D=4", "A=1"} << 3
                                          << TagList{"B=2", "C=3", "D=4", "A=1"};
        // Row 0 brings A=one alone: X=9 is not put in and D=4 is not removed, though the other
        // list differs there too.
        QTest::newRow("only the row taken: the other differences stay")
            << abcd << TagList{"A=one", "B=2", "X=9", "C=3"} << 0
            << TagList{"A=one", "B=2", "C=3", "D=4"};
        // The length 6 is given because the entry holds a NUL, at which a plain C string would
        // end.
        QTest::newRow("bytes taken whole, whatever they hold")
            << TagList{"A=1"} << TagList{std::string("A=\0\xff\r\n", 6)} << 0
            << TagList{std::string("A=\0\xff\r\n", 6)};
        // The comparison has four rows, 0 to 3, so row 9 names none and the list must come back
        // unchanged.
        QTest::newRow("a row past the end: nothing changes") << abcd << abcd << 9 << abcd;
    }
    void oneRow() {
        QFETCH(TagList, list);
        QFETCH(TagList, other);
        QFETCH(int, row);
        QFETCH(TagList, result);
        QCOMPARE(taken(list, other, std::size_t(row)), result);
    }

    // Every pair of the table, and random lists of repeated entries, each way round.
    void takenOneByOneTheListBecomesTheOther_data() {
        QTest::addColumn<TagList>("list");
        QTest::addColumn<TagList>("other");
        for (const testfiles::ListPair& pair : testfiles::listPairs()) {
            QTest::addRow("%s", pair.name) << pair.before << pair.after;
            QTest::addRow("%s, the other way", pair.name) << pair.after << pair.before;
        }
        // The fixed seed gives the same lists on each run, so a failing "random n" row can be run
        // again by name.
        std::mt19937 random(20240612);
        auto randomList = [&random] {
            TagList list(std::uniform_int_distribution(0, 12)(random));
            for (std::string& entry : list) {
                const int name = std::uniform_int_distribution(0, 3)(random);
                const int value = std::uniform_int_distribution(0, 3)(random);
                // Three of the four names give entries such as B=2, the fourth gives x2 without an
                // equals sign. That makes 16 different entries, few enough for lists of up to 12
                // to repeat some.
                entry = name == 3 ? "x" + std::to_string(value)
                                  : std::string(1, char('A' + name)) + "=" + std::to_string(value);
            }
            return list;
        };
        for (int n = 0; n < 200; ++n) QTest::addRow("random %d", n) << randomList() << randomList();
    }
    void takenOneByOneTheListBecomesTheOther() {
        QFETCH(TagList, list);
        QFETCH(TagList, other);
        // Only a negative result fails here, since the number of takes is not fixed. The
        // comparison after it shows that a list without differences really equals the other.
        QVERIFY(takeAll(list, other) >= 0);
        QCOMPARE(list, other);
    }
};

QTEST_APPLESS_MAIN(TestListTake)
#include "tst_listtake.moc"
