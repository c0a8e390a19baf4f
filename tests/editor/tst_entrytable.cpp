#include <QTest>
#include <array>

#include "EntryTable.h"

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

namespace {
Lines listOf(const EntryTable& table) {
    Lines list;
    for (std::size_t i = 0; i < table.size(); ++i) list.emplace_back(table[i]);
    return list;
}

Lines listOf(const EntryTable& table, const ListSnapshot& snapshot) {
    Lines list;
    for (std::size_t i = 0; i < snapshot.size(); ++i) list.emplace_back(table.entryOf(snapshot, i));
    return list;
}
}  // namespace

// The document's storage: the list as read stays where it was read, a row holds its own
// bytes only once they differ, and every change gives back the exact bytes.
class TestEntryTable : public QObject {
    Q_OBJECT

private slots:
    void changes_data() {
        QTest::addColumn<Lines>("read");
        QTest::addColumn<int>("row");
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<int>("origin");
        QTest::addColumn<bool>("ownBytes");
        const Lines read{"A=1", "B=caf\xe9", "", std::string("N=\0x", 4)};
        QTest::newRow("changed bytes are the row's own")
            << read << 0 << std::string("A=2") << 0 << true;
        QTest::newRow("bytes as read are not copied")
            << read << 0 << std::string("A=1") << 0 << false;
        QTest::newRow("another entry's bytes as read, from elsewhere")
            << read << 0 << std::string("B=caf\xe9") << 1 << false;
        QTest::newRow("an added row always has its own")
            << read << 2 << std::string("") << -1 << true;
        QTest::newRow("a NUL byte is kept") << read << 3 << std::string("N=\0y", 4) << 3 << true;
        QTest::newRow("a row set to itself, its view taken from it")
            << read << 1 << std::string() << 1 << false;
    }
    void changes() {
        QFETCH(Lines, read);
        QFETCH(int, row);
        QFETCH(std::string, entry);
        QFETCH(int, origin);
        QFETCH(bool, ownBytes);
        EntryTable table;
        table.load(read);
        const auto i = std::size_t(row);
        // An empty entry in the row stands for "what the row holds now".
        const std::string_view set =
            entry.empty() && origin >= 0 ? table[i] : std::string_view(entry);
        const std::string expected(set);
        table.set(i, set, origin);
        QCOMPARE(std::string(table[i]), expected);
        QCOMPARE(table.origin(i), origin);
        QCOMPARE(table.row(i).own != EntryTable::kAsRead, ownBytes);
        Lines after = read;
        after[i] = expected;
        QCOMPARE(listOf(table), after);
        // The list as read is untouched.
        for (std::size_t n = 0; n < read.size(); ++n)
            QCOMPARE(std::string(table.loaded(n)), read[n]);
    }

    void snapshotsGiveTheListBack() {
        EntryTable table;
        const Lines read{"A=1", "B=\xff\xfe", "C=3"};
        table.load(read);
        table.set(1, "B=changed", 1);
        table.insert(table.size(), "D=added", -1);
        const auto kept = table.snapshot();
        const Lines edited = listOf(table);
        QCOMPARE(listOf(table, *kept), edited);
        table.restore(*table.loadedSnapshot());
        QCOMPARE(listOf(table), read);
        // A snapshot keeps its own copy of the bytes it needs.
        table.set(0, "A=other", 0);
        table.restore(*kept);
        QCOMPARE(listOf(table), edited);
    }

    // A released row's bytes are given back, and its slot serves the next change.
    void releasedBytesAreReused() {
        EntryTable table;
        table.load(Lines{"A=1"});
        table.set(0, std::string(1 << 20, 'x'), 0);
        const std::uint32_t own = table.row(0).own;
        table.set(0, "A=2", 0);
        QCOMPARE(table.row(0).own, own + 1);
        table.insert(1, "B=1", -1);
        QCOMPARE(table.row(1).own, own);
    }

    // Rows come, go and move with their own bytes and origins; the list as read stays.
    void rowsComeGoAndMove() {
        EntryTable table;
        const Lines read{"A=1", "B=2", "C=3"};
        table.load(read);
        table.set(1, "B=changed", 1);
        const std::array<std::size_t, 2> at{0, 3};
        const std::array<EntryTable::NewRow, 2> made{EntryTable::NewRow{"X=new", -1},
                                                     EntryTable::NewRow{"C=3", 2}};
        table.insert(at, made);
        QCOMPARE(listOf(table), (Lines{"X=new", "A=1", "B=changed", "C=3", "C=3"}));
        QCOMPARE(table.row(3).own, EntryTable::kAsRead);
        QCOMPARE(table.origin(0), -1);
        table.move(0, 3);
        QCOMPARE(listOf(table), (Lines{"A=1", "B=changed", "C=3", "X=new", "C=3"}));
        table.move(4, 1);
        QCOMPARE(listOf(table), (Lines{"A=1", "C=3", "B=changed", "C=3", "X=new"}));
        QCOMPARE(table.origin(1), 2);
        const std::array<std::size_t, 2> gone{2, 4};
        table.erase(gone);
        QCOMPARE(listOf(table), (Lines{"A=1", "C=3", "C=3"}));
        table.erase(0);
        QCOMPARE(listOf(table), (Lines{"C=3", "C=3"}));
        for (std::size_t n = 0; n < read.size(); ++n)
            QCOMPARE(std::string(table.loaded(n)), read[n]);
    }
};

QTEST_APPLESS_MAIN(TestEntryTable)
#include "tst_entrytable.moc"
