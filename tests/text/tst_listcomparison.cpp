// The changes between a list and the list it was made from, as the journal's question
// counts them, Restore merges them, Show Changes marks them and velmora-tags --compare
// prints them: the table of list pairs all of them are checked on.
#include <QTest>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ListComparison.h"
#include "ListPairs.h"
#include "TagList.h"
#include "TestFiles.h"

using Kind = ListComparison::Kind;
using Rows = std::vector<ListComparison::Row>;
Q_DECLARE_METATYPE(Rows)

namespace QTest {
// Lets QCOMPARE print the rows it finds different: kind, before, after.
template <>
inline char* toString(const Rows& rows) {
    static const char* const kinds[] = {"same", "changed", "moved", "added", "removed"};
    QByteArray text;
    for (const auto& row : rows)
        text += QByteArray(kinds[int(row.kind)]) + ' ' + QByteArray::number(row.before) + ' ' +
                QByteArray::number(row.after) + "; ";
    return qstrdup(text.constData());
}
}  // namespace QTest

namespace {
// A value as QCOMPARE would print it, for a message of one's own; the text QTest makes
// for it is given back.
template <class T>
QString shown(const T& value) {
    const std::unique_ptr<char[]> text(QTest::toString(value));
    return QString::fromLatin1(text.get());
}

// Why rows do not pair before with after, or empty: every entry of after once, in
// order; every entry of before at most once; an entry that stayed or moved has the same
// bytes, a changed one other bytes; an entry of before that is not there was removed.
QString misfit(const TagList& before, const TagList& after, const Rows& rows) {
    std::vector<int> seen(before.size(), 0);
    int next = 0;
    for (const auto& row : rows) {
        if (row.kind == Kind::Removed) {
            if (row.after != -1) return QStringLiteral("a removed row has an entry after");
        } else if (row.after != next++) {
            return QStringLiteral("entry %1 of the list is not in its place").arg(next - 1);
        }
        if (row.kind == Kind::Added) {
            if (row.before != -1) return QStringLiteral("an added row has an entry before");
            continue;
        }
        if (row.before < 0 || row.before >= int(before.size()))
            return QStringLiteral("a row pairs no entry before");
        if (++seen[std::size_t(row.before)] > 1)
            return QStringLiteral("entry %1 before is paired twice").arg(row.before);
        if (row.kind == Kind::Removed) continue;
        const bool same = before[std::size_t(row.before)] == after[std::size_t(row.after)];
        if (same != (row.kind != Kind::Changed))
            return QStringLiteral("row after %1 is marked wrongly").arg(row.after);
    }
    if (next != int(after.size())) return QStringLiteral("entries of the list are missing");
    if (std::ranges::count(seen, 0) != 0) return QStringLiteral("an entry before is unaccounted");
    return {};
}

ListComparison compared(const TagList& before, const TagList& after) {
    return compareLists(viewsOf(before), viewsOf(after));
}
}  // namespace

class TestListComparison : public QObject {
    Q_OBJECT

private slots:
    void rows_data() {
        QTest::addColumn<TagList>("before");
        QTest::addColumn<TagList>("after");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("changed");
        for (const testfiles::ListPair& pair : testfiles::listPairs())
            QTest::newRow(pair.name) << pair.before << pair.after << pair.rows << pair.changed;
    }
    void rows() {
        QFETCH(TagList, before);
        QFETCH(TagList, after);
        QFETCH(Rows, rows);
        QFETCH(int, changed);
        const ListComparison comparison = compared(before, after);
        const QString problem = misfit(before, after, comparison.rows);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(comparison.rows, rows);
        QCOMPARE(comparison.changedCount(), changed);
    }

    // Random edits of random lists, small alphabets so that entries repeat: the rows always
    // pair the two lists, and an edit (an insert, a removal, a change, a move) counts as
    // at most two changed entries, a move passing a changed entry.
    void randomEditsPairTheLists_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("alphabet");
        // Up to how many entries an edit changes, or 0 where the list is too long to
        // be searched whole and only the pairing is checked.
        QTest::addColumn<int>("changedByAnEdit");
        QTest::newRow("short lists, many repeats") << 8 << 3 << 1;
        QTest::newRow("long lists, few repeats") << 300 << 1000 << 1;
        QTest::newRow("long lists, many repeats") << 300 << 5 << 1;
        QTest::newRow("lists searched by their unique entries") << 1500 << 100000 << 0;
    }
    void randomEditsPairTheLists() {
        QFETCH(int, length);
        QFETCH(int, alphabet);
        QFETCH(int, changedByAnEdit);
        std::mt19937 random(20240611);
        auto entry = [&] {
            return "E=" + std::to_string(std::uniform_int_distribution(0, alphabet - 1)(random));
        };
        for (int round = 0; round < (length > 1000 ? 20 : 300); ++round) {
            TagList before;
            for (int n = 0; n < length; ++n) before.push_back(entry());
            TagList after = before;
            const int edits = std::uniform_int_distribution(0, 6)(random);
            for (int e = 0; e < edits; ++e) {
                const auto at = [&](std::size_t size) {
                    return std::uniform_int_distribution<std::size_t>(0, size)(random);
                };
                switch (std::uniform_int_distribution(0, 3)(random)) {
                    case 0:
                        after.insert(after.begin() + std::ptrdiff_t(at(after.size())), entry());
                        break;
                    case 1:
                        if (!after.empty())
                            after.erase(after.begin() + std::ptrdiff_t(at(after.size() - 1)));
                        break;
                    case 2:
                        if (!after.empty()) after[at(after.size() - 1)] += "x";
                        break;
                    default:
                        if (after.size() > 1) {
                            const std::size_t from = at(after.size() - 1);
                            std::string moved = after[from];
                            after.erase(after.begin() + std::ptrdiff_t(from));
                            after.insert(after.begin() + std::ptrdiff_t(at(after.size())), moved);
                        }
                }
            }
            const ListComparison comparison = compared(before, after);
            const QString problem = misfit(before, after, comparison.rows);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            if (changedByAnEdit == 0) continue;
            QVERIFY2(comparison.changedCount() <= changedByAnEdit * edits,
                     qPrintable(QStringLiteral("%1 changed after %2 edits: %3 -> %4: %5")
                                    .arg(comparison.changedCount())
                                    .arg(edits)
                                    .arg(shown(before), shown(after), shown(comparison.rows))));
            if (edits == 0) QCOMPARE(comparison.changedCount(), 0);
        }
    }

    // A list too long to search between its ends: one entry changed in the middle of
    // 300,000 distinct ones is still that one entry, found position by position.
    void aLongListIsComparedByPosition() {
        TagList before;
        for (int n = 0; n < 300000; ++n) before.push_back("N=" + std::to_string(n));
        TagList after = before;
        after[150000] = "N=changed";
        after.back() = "N=last";
        after.front() = "N=first";
        const ListComparison comparison = compared(before, after);
        QCOMPARE(comparison.rows.size(), before.size());
        QCOMPARE(comparison.count(Kind::Changed), 3);
        QCOMPARE(comparison.rows[150000], (ListComparison::Row{Kind::Changed, 150000, 150000}));
    }
};

QTEST_GUILESS_MAIN(TestListComparison)
#include "tst_listcomparison.moc"
