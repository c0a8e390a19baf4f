// The user's edits put onto a list another program changed meanwhile, as Restore does after
// a crash: nothing either side did is reverted, and where both touched one entry the
// file's version stands and the user's is kept beside it.
#include <QTest>
#include <random>
#include <string>
#include <vector>

#include "ListMerge.h"
#include "TestFiles.h"

using List = std::vector<std::string>;
using Conflict = ListMerge::Conflict;
using Conflicts = std::vector<Conflict>;
// The table columns carry these vectors as Qt meta types, which addColumn and QFETCH look up by
// type; both aliases must be declared before the first column uses them.
Q_DECLARE_METATYPE(List)
Q_DECLARE_METATYPE(Conflicts)

namespace QTest {
// QCOMPARE calls this to print both sides when the conflicts differ. It has to be a specialisation
// inside namespace QTest and stand before the first comparison of Conflicts, or the failure
// message would not show the values.
template <>
inline char* toString(const Conflicts& conflicts) {
    QByteArray text;
    auto side = [](const std::optional<std::string>& entry) {
        // Space and = stay readable and other special bytes become %XX, so an entry that is not
        // UTF-8 still prints: "TITLE=Rain (mine)" shows as "TITLE=Rain %28mine%29". A side without
        // an entry prints none without quotes, which keeps it apart from an empty entry, printed
        // as "".
        return entry ? "\"" + QByteArray::fromStdString(*entry).toPercentEncoding(" =") + "\""
                     : QByteArray("none");
    };
    for (const Conflict& conflict : conflicts)
        text += "{file " + side(conflict.file) + ", mine " + side(conflict.mine) + ", at " +
                QByteArray::number(qulonglong(conflict.at)) + "} ";
    // QTest frees the returned text with delete[], so it must be a copy from qstrdup and not a
    // pointer into the local QByteArray.
    return qstrdup(text.constData());
}
}  // namespace QTest

namespace {
// The views point into the strings of the list passed in, so that list must outlive them.
std::vector<std::string_view> views(const List& list) { return {list.begin(), list.end()}; }

// Argument order matters: the common ancestor first, then the user's list, then the file's. The
// three view vectors are temporaries that live until mergeLists has returned, while the strings
// behind them belong to the caller.
ListMerge merged(const List& base, const List& mine, const List& theirs) {
    return mergeLists(views(base), views(mine), views(theirs));
}

// Builds an expected conflict. std::nullopt stands for the side that removed the entry, and at is
// an index into the merged list, not into any of the three inputs.
Conflict conflict(std::optional<std::string> file, std::optional<std::string> mine,
                  std::size_t at) {
    return {std::move(file), std::move(mine), at};
}
}  // namespace

// Two kinds of check complete each other here: a table of small cases whose merge is spelled out
// by hand, and random lists for which only general rules can be tested.
class TestListMerge : public QObject {
    Q_OBJECT

private slots:
    // Each row streams base, mine, theirs, the merged list and the conflicts, in the order of the
    // addColumn calls. QTest matches values to columns by position, so a new column has to be
    // added at the same place in each row.
    void merges_data() {
        QTest::addColumn<List>("base");
        QTest::addColumn<List>("mine");
        QTest::addColumn<List>("theirs");
        QTest::addColumn<List>("merged");
        QTest::addColumn<Conflicts>("conflicts");

        const List base{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024"};
        // Theirs equals base here, so the user's removals, change and addition must come through
        // exactly, order included, and nothing can conflict.
        QTest::newRow("the file unchanged: the user's list")
            << base << List{"DATE=2024", "TITLE=Rain!", "NEW=1"} << base
            << List{"DATE=2024", "TITLE=Rain!", "NEW=1"} << Conflicts{};
        QTest::newRow("nothing edited: the file's list")
            << base << base << List{"ARTIST=Ana", "TITLE=Storm", "REPLAYGAIN_TRACK_GAIN=-3 dB"}
            << List{"ARTIST=Ana", "TITLE=Storm", "REPLAYGAIN_TRACK_GAIN=-3 dB"} << Conflicts{};
        QTest::newRow("each changed another entry")
            << base << List{"TITLE=Rain", "ARTIST=Ana Lu", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Storm", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Storm", "ARTIST=Ana Lu", "ALBUM=Sky", "DATE=2024"} << Conflicts{};
        // COMMENT=mine follows TITLE=Rain in the user's list and so lands at index 1 of the merge;
        // REPLAYGAIN=1 keeps its place at the end of the file's list.
        QTest::newRow("each added: the user's after its neighbour, the file's kept")
            << base << List{"TITLE=Rain", "COMMENT=mine", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024", "REPLAYGAIN=1"}
            << List{"TITLE=Rain", "COMMENT=mine", "ARTIST=Ana",
                    "ALBUM=Sky",  "DATE=2024",    "REPLAYGAIN=1"}
            << Conflicts{};
        // Both additions follow DATE=2024, so their neighbour alone does not settle the order: the
        // user's entry comes first, the file's after it.
        QTest::newRow("both appended")
            << base << List{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024", "MINE=1"}
            << List{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024", "THEIRS=1"}
            << List{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024", "MINE=1", "THEIRS=1"}
            << Conflicts{};
        QTest::newRow("each removed another entry")
            << base << List{"TITLE=Rain", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"} << List{"TITLE=Rain", "ALBUM=Sky"}
            << Conflicts{};
        QTest::newRow("both removed the same entry")
            << base << List{"TITLE=Rain", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ALBUM=Sky", "DATE=2024"} << Conflicts{};
        // The same edit on both sides counts as agreement, so the entry appears once and no
        // conflict is reported.
        QTest::newRow("both changed one entry alike")
            << base << List{"TITLE=Storm", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Storm", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Storm", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024"} << Conflicts{};
        // Only TITLE conflicts, at index 0 of the merged list, where the file's version stands.
        // The user's DATE=2025 is taken without a conflict because the file left that entry alone.
        QTest::newRow("both changed one entry: the file's stands, the user's beside it")
            << base << List{"TITLE=Rain (mine)", "ARTIST=Ana", "ALBUM=Sky", "DATE=2025"}
            << List{"TITLE=Rain (theirs)", "ARTIST=Ana", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain (theirs)", "ARTIST=Ana", "ALBUM=Sky", "DATE=2025"}
            << Conflicts{conflict("TITLE=Rain (theirs)", "TITLE=Rain (mine)", 0)};
        // The merged list has no ARTIST entry to point at, so at gives the place where it would
        // have stood: 1, between TITLE at 0 and ALBUM, which has moved up to 1.
        QTest::newRow("the user changed what the file removed")
            << base << List{"TITLE=Rain", "ARTIST=Ana Lu", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ALBUM=Sky", "DATE=2024"}
            << Conflicts{conflict(std::nullopt, "ARTIST=Ana Lu", 1)};
        // The mirror case: the file's changed entry stays in the list at index 1, and the empty
        // mine side records that the user had removed it.
        QTest::newRow("the user removed what the file changed")
            << base << List{"TITLE=Rain", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ARTIST=Bo", "ALBUM=Sky", "DATE=2024"}
            << List{"TITLE=Rain", "ARTIST=Bo", "ALBUM=Sky", "DATE=2024"}
            << Conflicts{conflict("ARTIST=Bo", std::nullopt, 1)};
        // Place and content are merged as separate edits. The user's move puts DATE in front, the
        // file's change makes it 2025, and since neither touched what the other did there is no
        // conflict.
        QTest::newRow("the user moved an entry the file changed")
            << base << List{"DATE=2024", "TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"}
            << List{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2025"}
            << List{"DATE=2025", "TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"} << Conflicts{};
        QTest::newRow("the file moved an entry the user changed")
            << base << List{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2025"}
            << List{"DATE=2024", "TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"}
            << List{"DATE=2025", "TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"} << Conflicts{};
        // The user's GENRE=Folk follows ARTIST=Ana, which the file has at index 1, so it goes to
        // index 2 of the file's order and not to its old index among the user's entries.
        QTest::newRow("the file reordered, the user added: after its neighbour")
            << base << List{"TITLE=Rain", "ARTIST=Ana", "GENRE=Folk", "ALBUM=Sky", "DATE=2024"}
            << List{"ALBUM=Sky", "ARTIST=Ana", "DATE=2024", "TITLE=Rain"}
            << List{"ALBUM=Sky", "ARTIST=Ana", "GENRE=Folk", "DATE=2024", "TITLE=Rain"}
            << Conflicts{};
        // Moves on both sides raise no conflict; the user's order decides. X=1 follows DATE=2024
        // in the file's list and therefore goes with it to the front.
        QTest::newRow("both moved: the user's order, the file's addition after its neighbour")
            << base << List{"DATE=2024", "TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"}
            << List{"TITLE=Rain", "ALBUM=Sky", "ARTIST=Ana", "DATE=2024", "X=1"}
            << List{"DATE=2024", "X=1", "TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"} << Conflicts{};
        QTest::newRow("a value added at the start by the user")
            << List{"A=1"} << List{"Z=0", "A=1"} << List{"A=2"} << List{"Z=0", "A=2"}
            << Conflicts{};
        // Equal entries cannot be told apart by their text, so this expects them to be paired by
        // position: the second becomes B from the user, the third C from the file.
        QTest::newRow("duplicates: the second of three changed by the user, the third by the file")
            << List{"ARTIST=A", "ARTIST=A", "ARTIST=A"} << List{"ARTIST=A", "ARTIST=B", "ARTIST=A"}
            << List{"ARTIST=A", "ARTIST=A", "ARTIST=C"} << List{"ARTIST=A", "ARTIST=B", "ARTIST=C"}
            << Conflicts{};
        // Removing one of three equal entries on both sides is the same edit made twice, so two
        // remain and not one.
        QTest::newRow("duplicates: one removed by each")
            << List{"X=1", "X=1", "X=1"} << List{"X=1", "X=1"} << List{"X=1", "X=1"}
            << List{"X=1", "X=1"} << Conflicts{};
        QTest::newRow("bytes that are not UTF-8, compared as bytes")
            << List{"A=caf\xe9", "B=\xff"} << List{"A=caf\xe9!", "B=\xff"}
            << List{"A=caf\xe9", "B=\xfe"} << List{"A=caf\xe9!", "B=\xfe"} << Conflicts{};
        // The file changed only the case of the name, the user only the value. Both count as
        // changes to one entry, so this is a conflict and not one entry removed and another added.
        QTest::newRow("field names in another case are one field")
            << List{"Title=Rain"} << List{"Title=Rain!"} << List{"TITLE=Rain"} << List{"TITLE=Rain"}
            << Conflicts{conflict("TITLE=Rain", "Title=Rain!", 0)};
        // The neighbour of C=3 is gone from the file, yet the addition must survive. The user left
        // A and B as they were, so their removal is no conflict.
        QTest::newRow("everything removed by the file, the user added one")
            << List{"A=1", "B=2"} << List{"A=1", "B=2", "C=3"} << List{} << List{"C=3"}
            << Conflicts{};
        QTest::newRow("empty lists") << List{} << List{} << List{} << List{} << Conflicts{};
    }
    void merges() {
        QFETCH(List, base);
        QFETCH(List, mine);
        QFETCH(List, theirs);
        QFETCH(List, merged);
        QFETCH(Conflicts, conflicts);
        // The leading :: is needed because QFETCH has declared a local variable named merged,
        // which hides the helper function.
        const ListMerge merge = ::merged(base, mine, theirs);
        QCOMPARE(merge.entries, merged);
        QCOMPARE(merge.conflicts, conflicts);
    }

    // Random edits on each side of random lists: where one side did nothing, the merge is
    // the other side's list exactly; every conflict's file version is where it says.
    void oneSideUnchangedGivesTheOther() {
        // A fixed seed makes a failing round come back on the next run.
        std::mt19937 random(20261218);
        // Gives a number from 0 to n - 1, so n must be at least 1; callers that count places in a
        // list add 1 to its size for that reason.
        auto pick = [&](int n) { return std::uniform_int_distribution(0, n - 1)(random); };
        // Works on its own copy and makes zero to four edits, so base stays as it was for the
        // other side and for the comparison.
        auto edited = [&](List list) {
            for (int edits = pick(5); edits > 0; --edits) {
                // May equal the list's size: an insertion then appends, while the other edits skip
                // the round because no entry stands there. This also covers the empty list.
                const auto at = std::size_t(pick(int(list.size()) + 1));
                switch (pick(4)) {
                    case 0:
                        list.insert(list.begin() + std::ptrdiff_t(at),
                                    "N" + std::to_string(pick(4)) + "=x");
                        break;
                    case 1:
                        if (at < list.size()) list.erase(list.begin() + std::ptrdiff_t(at));
                        break;
                    case 2:
                        if (at < list.size()) list[at] += "y";
                        break;
                    default:
                        // The entry is copied before the erase destroys it. The new place is then
                        // picked in the shortened list, whose size plus one includes the end; a
                        // list of one entry becomes empty and pick(1) gives 0.
                        if (at < list.size()) {
                            const std::string moved = list[at];
                            list.erase(list.begin() + std::ptrdiff_t(at));
                            list.insert(list.begin() + std::ptrdiff_t(pick(int(list.size()) + 1)),
                                        moved);
                        }
                }
            }
            return list;
        };
        for (int round = 0; round < 2000; ++round) {
            List base;
            // Four names and three values make only 12 different entries, so lists of up to 11
            // often hold duplicates.
            for (int n = pick(12); n > 0; --n)
                base.push_back("N" + std::to_string(pick(4)) + "=" + std::to_string(pick(3)));
            const List mine = edited(base);
            const List theirs = edited(base);
            QCOMPARE(merged(base, mine, base).entries, mine);
            QCOMPARE(merged(base, base, theirs).entries, theirs);
            const ListMerge merge = merged(base, mine, theirs);
            for (const Conflict& conflict : merge.conflicts) {
                // The bound admits the place one past the last entry, where an entry that the file
                // removed from the end would have stood.
                QVERIFY(conflict.at <= merge.entries.size());
                if (conflict.file) QCOMPARE(merge.entries[conflict.at], *conflict.file);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestListMerge)
#include "tst_listmerge.moc"
