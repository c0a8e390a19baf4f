/*
 * Drives ListEngine without any view: a list is loaded, ListChange objects are applied forward or
 * backward, and the resulting bytes, row events, marks and modified state are checked. The helpers
 * build changes the way an editor would, while Rows stands in for a table model and counts rows
 * from the events alone. A change carries the state before and after it, so it fits only the list
 * it was made for; changes are therefore undone in reverse order and redone in the original one.
 * Fixed cases cover each kind of change, and seeded random sequences mix them.
 */
#include <QTest>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ListEngine.h"

// QFETCH reads these types back out of a QVariant, which needs them declared as metatypes, at
// global scope.
Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(ListChange)

namespace {
using Direction = ListChange::Direction;

// Hears the rows as a table model does, keeping its own count of the table's rows (the
// entries and the empty last row), and writes down what it heard.
class Rows final : public ListEngine::RowEvents {
public:
    // The starting count must include the empty last row: an engine with one entry is followed
    // from 2.
    explicit Rows(int shown) : shown_(shown) {}

    void aboutToInsert(int first, int last) override {
        // The range is inclusive, so rows 3 to 4 make 2. The count itself changes only in
        // inserted() or removed(), once the engine has done the work, so an announcement without
        // its completion shows up as a wrong count.
        pending_ = last - first + 1;
        log << QStringLiteral("insert %1-%2").arg(first).arg(last);
    }
    void inserted() override { shown_ += pending_; }
    void aboutToRemove(int first, int last) override {
        pending_ = last - first + 1;
        log << QStringLiteral("remove %1-%2").arg(first).arg(last);
    }
    void removed() override { shown_ -= pending_; }
    // The destination is the row before which the moved one lands, counted before the move, as in
    // Qt's beginMoveRows(): row 0 going to row 1 is heard as "move 0 to 2". A move leaves the row
    // count alone.
    void aboutToMove(int from, int destination) override {
        log << QStringLiteral("move %1 to %2").arg(from).arg(destination);
    }
    void moved() override {}
    void aboutToReset() override { log << QStringLiteral("reset"); }
    // A reset does not say how many rows follow, so counting stops. Tests accept -1 in place of a
    // matching count.
    void reset() override { shown_ = -1; }
    void changed(int row) override { log << QStringLiteral("row %1").arg(row); }

    // The rows a view would show, or -1 after a reset, when it asks the engine again.
    int shown() const { return shown_; }
    QStringList log;

private:
    int shown_;
    int pending_ = 0;
};

// Copies the entries out, so a list taken now can be compared after the engine has moved on.
TagList listOf(const ListEngine& engine) {
    TagList list;
    for (std::size_t i = 0; i < engine.table().size(); ++i) list.emplace_back(engine.table()[i]);
    return list;
}

// A list built from entries, each one added since the load.
std::shared_ptr<const ListSnapshot> snapshotOf(const TagList& entries) {
    // In each row the first number is -1, meaning it stems from no loaded entry, and the second is
    // the index of its text in own.
    auto made = std::make_shared<ListSnapshot>();
    for (const std::string& entry : entries) {
        // The size is read before the push, so it is the index the entry is about to get. Swapping
        // the two lines would make each row point one past its text.
        made->rows.push_back({-1, static_cast<std::uint32_t>(made->own.size())});
        made->own.push_back(entry);
    }
    return made;
}

template <typename... Steps>
ListChange changeOf(Steps... steps) {
    // The fold over the comma operator runs from left to right, so the steps are stored in the
    // order of the arguments. Order matters because a later step's row numbers count the effect of
    // the earlier ones.
    ListChange change;
    (change.steps.emplace_back(std::move(steps)), ...);
    return change;
}

// A keystroke by the edit rule, as the document sends it; none when it changes nothing.
std::optional<ListChange> keystroke(ListEngine& engine, int row, int column, const QString& text) {
    // Only builds the step; the caller applies it. Both comparisons are needed, because a step can
    // leave the entry's bytes alone and still change the cells kept beside them.
    ListChange::RowStep step = engine.cellStep(row, column, text);
    if (step.before == step.after && step.cellsBefore == step.cellsAfter) return std::nullopt;
    // Set for typing alone; the steps that applied_data() builds by hand leave it as it is.
    step.inPlace = true;
    return changeOf(std::move(step));
}

// Changes the engine in the order given and remembers them, as the undo stack does.
class History {
public:
    // Holds the engine by reference, so the engine must outlive the history.
    explicit History(ListEngine& engine) : engine_(engine) {}

    ListEngine::Applied apply(ListChange change) {
        // Created anew for each change, because its count must start from the list as it stands
        // just before.
        Rows rows(engine_.entryCount() + 1);
        const ListEngine::Applied applied = engine_.apply(change, Direction::Forward, rows);
        // Moved into the history only after apply() has read it.
        done_.push_back(std::move(change));
        return applied;
    }
    void undoAll() {
        // Newest first: each change's row numbers and old contents fit only the list that change
        // was made for. done_ keeps its entries, so undoAll() is meant to be called once.
        for (auto change = done_.rbegin(); change != done_.rend(); ++change) {
            Rows rows(engine_.entryCount() + 1);
            engine_.apply(*change, Direction::Backward, rows);
        }
    }

private:
    ListEngine& engine_;
    std::vector<ListChange> done_;
};

// Random entries of every kind the list keeps byte for byte.
class RandomEntries {
public:
    // Shares the caller's generator instead of copying it, so entries, rows and kinds of change
    // all come from one sequence fixed by the seed.
    explicit RandomEntries(std::mt19937& random) : random_(random) {}

    // Gives 0 to n - 1. n must be at least 1, since the distribution requires its lower bound not
    // to exceed its upper one; callers check for an empty list first.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string entry() {
        static const std::vector<std::string> names{"TITLE", "ARTIST", " A ", "", "caf\xe9"};
        // The length 8 is given because a string built from a plain literal would end at the NUL.
        // The set also has the same word in Latin-1 and in UTF-8, so an engine that recoded
        // entries it was not asked to change would be caught.
        static const std::vector<std::string> values{
            "Rain",          " spaced ", "caf\xe9", "caf\xc3\xa9", std::string("nul\0byte", 8),
            "line\r\nbreak", ""};
        // One entry in eight has no "=" at all, which is a different case from an empty name or an
        // empty value.
        if (below(8) == 0) return "LONELY";
        return names[std::size_t(below(int(names.size())))] + '=' +
               values[std::size_t(below(int(values.size())))];
    }
    TagList list(int most) {
        TagList made;
        for (int n = below(most + 1); n > 0; --n) made.push_back(entry());
        return made;
    }
    // Picks one of four edits: a letter added, the last character dropped, the cell cleared, or
    // the whole text replaced by a single non-ASCII character. On an empty cell left(-1) returns
    // the whole string, so it stays empty.
    QString text(const QString& shown) {
        switch (below(4)) {
            case 0:
                return shown + QChar(u'a' + below(3));
            case 1:
                return shown.left(shown.size() - 1);
            case 2:
                return QString();
            default:
                return QString::fromLatin1("\xe9");
        }
    }

private:
    std::mt19937& random_;
};

// One change of a random kind, as the document would make it of the list as it stands;
// none when the kind drawn has nothing to change.
std::optional<ListChange> randomChange(ListEngine& engine, RandomEntries& random) {
    const int count = engine.entryCount();
    // Taken when a replacement is made, to serve as the state that undoing it must bring back.
    const auto rowsSnapshot = [&engine] { return engine.table().snapshot(); };
    // Nine equally likely draws, two of which are keystrokes.
    switch (random.below(9)) {
        case 0:
        case 1: {
            // count + 1 takes in the empty last row, so some keystrokes append an entry.
            const int row = random.below(count + 1);
            const int column = random.below(2);
            const auto cells = engine.cellTexts(row);
            return keystroke(engine, row, column,
                             random.text(column == 0 ? cells.first : cells.second));
        }
        case 2:
            // Without this guard below(0) would ask for a range with no values.
            if (count == 0) return std::nullopt;
            return changeOf(ListChange::insert(random.below(count), ListRow{}));
        case 3: {
            ListChange change;
            // Goes from the bottom up, so removing a row does not shift the rows of the steps
            // after it. With rows 1 and 3 picked, 3 goes first and 1 is still 1. The contents are
            // read from the list before any step is applied.
            for (int row = count - 1; row >= 0; --row) {
                if (random.below(3) == 0)
                    change.steps.push_back(ListChange::remove(row, engine.listRow(row)));
            }
            if (change.steps.empty()) return std::nullopt;
            return change;
        }
        case 4: {
            // from goes up to count - 2, so from + 1 is still an entry; with fewer than two
            // entries there is no such pair.
            if (count < 2) return std::nullopt;
            const int from = random.below(count - 1);
            const bool down = random.below(2) == 0;
            return down ? changeOf(ListChange::MoveStep{from, from + 1})
                        : changeOf(ListChange::MoveStep{from + 1, from});
        }
        case 5: {
            ListChange change;
            // Can equal count, which pastes after the last entry. at++ gives each entry the row
            // below the previous one, as in 3, 4, 5, so the paste forms one block in order.
            int at = random.below(count + 1);
            for (std::string& entry : random.list(4))
                change.steps.push_back(ListChange::insert(at++, ListRow{std::move(entry), -1}));
            if (change.steps.empty()) return std::nullopt;
            return change;
        }
        case 6:
            // The new rows have no link to loaded entries, even where their text happens to match
            // one.
            return changeOf(ListChange::ReplaceAllStep{rowsSnapshot(), snapshotOf(random.list(6))});
        case 7:
            return changeOf(
                ListChange::ReplaceAllStep{rowsSnapshot(), std::make_shared<ListSnapshot>()});
        default:
            // Goes back to the list as loaded, a replacement whose rows come from the engine's own
            // snapshot.
            return changeOf(
                ListChange::ReplaceAllStep{rowsSnapshot(), engine.table().loadedSnapshot()});
    }
}
}  // namespace

// The list's engine alone: each kind of change applied and undone, what it says it did,
// the rows it tells of, and the marks.
class TestListEngine : public QObject {
    Q_OBJECT

private:
    // Applies a random sequence of changes drawn from seed, undoes it and redoes it.
    static void checkRandomChanges(unsigned seed) {
        const std::string seedText = "seed " + std::to_string(seed);
        // Points into seedText, which therefore has to live as long as the checks below.
        const char* where = seedText.c_str();
        std::mt19937 random(seed);
        RandomEntries entries(random);
        const TagList read = entries.list(12);
        ListEngine engine;
        engine.load(read);
        std::vector<ListChange> done;
        // 300 draws, not 300 changes: a draw that finds nothing to change is skipped.
        for (int n = 0; n < 300; ++n) {
            std::optional<ListChange> change = randomChange(engine, entries);
            if (!change) continue;
            // Read before apply(), since the reported flip is checked against the state on both
            // sides of the change.
            const bool wasModified = engine.isModified();
            Rows rows(engine.entryCount() + 1);
            const ListEngine::Applied applied = engine.apply(*change, Direction::Forward, rows);
            // The count worked out from events must match the entries plus the empty last row, or
            // a view following them would show rows that do not exist.
            QVERIFY2(rows.shown() == -1 || rows.shown() == engine.entryCount() + 1, where);
            QVERIFY2(applied.modifiedFlipped == (engine.isModified() != wasModified), where);
            // -1 passes as no row. For an emptied list the limit is 1, so row 0, the empty last
            // row, is still allowed.
            QVERIFY2(applied.changedRow < std::max(engine.entryCount(), 1), where);
            done.push_back(std::move(*change));
        }
        // Kept before the undo, as the list that the redo further down must arrive at.
        const TagList edited = listOf(engine);
        for (auto change = done.rbegin(); change != done.rend(); ++change) {
            Rows rows(engine.entryCount() + 1);
            engine.apply(*change, Direction::Backward, rows);
            QVERIFY2(rows.shown() == -1 || rows.shown() == engine.entryCount() + 1, where);
        }
        // Compares bytes, so an entry that came back as the same text in another encoding would
        // fail.
        QVERIFY2(listOf(engine) == read, where);
        QVERIFY2(!engine.isModified(), where);
        QVERIFY2(engine.deletedCount() == 0, where);
        for (int row = 0; row < engine.entryCount(); ++row)
            QVERIFY2(engine.rowMark(row) == ListEngine::RowMark::None, where);
        // The same objects that were just undone are applied forward again, so going backward must
        // not have used them up.
        for (const ListChange& change : done) {
            Rows rows(engine.entryCount() + 1);
            engine.apply(change, Direction::Forward, rows);
        }
        QVERIFY2(listOf(engine) == edited, where);
    }

private slots:
    void applied_data() {
        QTest::addColumn<TagList>("read");
        QTest::addColumn<ListChange>("change");
        QTest::addColumn<TagList>("after");
        QTest::addColumn<QStringList>("told");
        // The range of rows whose marks or headers may look different afterwards. lastMark takes
        // in the empty last row, so it equals the number of entries after the change: 3 for three
        // entries.
        QTest::addColumn<int>("firstMark");
        QTest::addColumn<int>("lastMark");
        QTest::addColumn<bool>("flipped");
        QTest::addColumn<int>("changedRow");
        const TagList read{"A=1", "B=2", "C=3"};
        // The 1 in both rows ties them to loaded entry 1, so this is an edit of that entry and not
        // a new one.
        ListChange::RowStep set;
        set.row = 1;
        set.before = ListRow{"B=2", 1};
        set.after = ListRow{"B=x", 1};
        // The first mark of the list makes every row's header change.
        QTest::newRow("a row set") << read << changeOf(set) << TagList{"A=1", "B=x", "C=3"}
                                   << QStringList{QStringLiteral("row 1")} << 0 << 3 << true << 1;
        QTest::newRow("a row inserted")
            << read << changeOf(ListChange::insert(1, ListRow{"N=new", -1}))
            << TagList{"A=1", "N=new", "B=2", "C=3"} << QStringList{QStringLiteral("insert 1-1")}
            << 0 << 4 << true << 1;
        // The second step's row, 4, already counts the first insert. Steps that adjoin are told as
        // a single range, 3-4, and changedRow is the top of the block.
        QTest::newRow("a paste, one block")
            << read
            << changeOf(ListChange::insert(3, ListRow{"X=1", -1}),
                        ListChange::insert(4, ListRow{"Y=2", -1}))
            << TagList{"A=1", "B=2", "C=3", "X=1", "Y=2"}
            << QStringList{QStringLiteral("insert 3-4")} << 0 << 5 << true << 3;
        // The lower row goes first, so row 0 still means A=1 in the second step. Rows 0 and 2 do
        // not adjoin and cannot be told as one range, hence the reset.
        QTest::newRow("rows removed apart: a reset")
            << read
            << changeOf(ListChange::remove(2, ListRow{"C=3", 2}),
                        ListChange::remove(0, ListRow{"A=1", 0}))
            << TagList{"B=2"} << QStringList{QStringLiteral("reset")} << 0 << 1 << true << 0;
        QTest::newRow("a row moved down")
            << read << changeOf(ListChange::MoveStep{0, 1}) << TagList{"B=2", "A=1", "C=3"}
            << QStringList{QStringLiteral("move 0 to 2")} << 0 << 3 << true << 1;
        // A=1 stands at row 0 in both lists, so changedRow is 1, the first row that differs.
        QTest::newRow("the whole list replaced")
            << read
            << changeOf(ListChange::ReplaceAllStep{snapshotOf(read), snapshotOf({"A=1", "Z=9"})})
            << TagList{"A=1", "Z=9"} << QStringList{QStringLiteral("reset")} << 0 << 2 << true << 1;
        // A reset is told even though nothing differs, changedRow is -1, and the marks cover only
        // row 0, the empty last row.
        QTest::newRow("the same list again: no row changed, nothing flips")
            << TagList{}
            << changeOf(ListChange::ReplaceAllStep{std::make_shared<ListSnapshot>(),
                                                   std::make_shared<ListSnapshot>()})
            << TagList{} << QStringList{QStringLiteral("reset")} << 0 << 0 << false << -1;
    }
    void applied() {
        QFETCH(TagList, read);
        QFETCH(ListChange, change);
        QFETCH(TagList, after);
        QFETCH(QStringList, told);
        QFETCH(int, firstMark);
        QFETCH(int, lastMark);
        QFETCH(bool, flipped);
        QFETCH(int, changedRow);
        ListEngine engine;
        engine.load(read);
        Rows rows(engine.entryCount() + 1);
        const ListEngine::Applied applied = engine.apply(change, Direction::Forward, rows);
        QCOMPARE(listOf(engine), after);
        QCOMPARE(rows.log, told);
        QVERIFY(rows.shown() == -1 || rows.shown() == engine.entryCount() + 1);
        QCOMPARE(applied.firstMark, firstMark);
        QCOMPARE(applied.lastMark, lastMark);
        QCOMPARE(applied.modifiedFlipped, flipped);
        QCOMPARE(applied.changedRow, changedRow);
        // One change must work both ways. The events of the undo land in the same log, which has
        // been compared by now.
        engine.apply(change, Direction::Backward, rows);
        QCOMPARE(listOf(engine), read);
        QVERIFY(!engine.isModified());
    }

    // A keystroke on the empty last row appends an entry, told as the empty row after it
    // coming, so that the editor stays in its row; erased back, it goes the same way.
    void typingOnTheLastRow() {
        ListEngine engine;
        engine.load(TagList{"A=1"});
        // One entry and the empty last row.
        Rows rows(2);
        // Row 1 is past the only entry, so this types into the empty last row.
        auto typed = keystroke(engine, 1, ListEngine::kField, QStringLiteral("G"));
        QVERIFY(typed);
        engine.apply(*typed, Direction::Forward, rows);
        // A name typed without a value is stored with its "=".
        QCOMPARE(listOf(engine), (TagList{"A=1", "G="}));
        // The new row is told at 2, below the one being typed in, and row 1 is only reported as
        // changed. An insert at 1 would push the open editor down a row.
        QCOMPARE(rows.log, (QStringList{QStringLiteral("insert 2-2"), QStringLiteral("row 1")}));
        QCOMPARE(rows.shown(), 3);
        // Clearing the name leaves nothing in the row, so the entry goes and the old empty row
        // takes its place.
        auto erased = keystroke(engine, 1, ListEngine::kField, QString());
        QVERIFY(erased);
        engine.apply(*erased, Direction::Forward, rows);
        QCOMPARE(listOf(engine), TagList{"A=1"});
        QCOMPARE(rows.shown(), 2);
        QVERIFY(!engine.isModified());
        // Nothing typed may stay behind for the row, or the next entry started there would begin
        // with old cells.
        QCOMPARE(engine.typedCells(1), nullptr);
    }

    // What a row held before its first edit goes with it wherever changes of other rows
    // take it, so that erasing back gives its bytes back: a Latin-1 entry typed in and
    // brought back is Latin-1 again, not the same text in UTF-8.
    void aRowEditGoesWithItsRow_data() {
        QTest::addColumn<ListChange>("change");
        // The row at which the edited entry, first at row 1, stands after the change.
        QTest::addColumn<int>("rowAfter");
        const ListRow added{"N=new", -1};
        QTest::newRow("a row inserted at its place") << changeOf(ListChange::insert(1, added)) << 2;
        QTest::newRow("a row inserted before it") << changeOf(ListChange::insert(0, added)) << 2;
        QTest::newRow("a row inserted after it") << changeOf(ListChange::insert(2, added)) << 1;
        // Each insert lands at or above the edited row and pushes it down by one, from 1 to 3.
        QTest::newRow("two rows pasted at its place")
            << changeOf(ListChange::insert(1, added), ListChange::insert(2, added)) << 3;
        QTest::newRow("the row before it removed")
            << changeOf(ListChange::remove(0, ListRow{"A=1", 0})) << 0;
        QTest::newRow("the row after it removed")
            << changeOf(ListChange::remove(2, ListRow{"C=3", 2})) << 1;
        QTest::newRow("the rows around it removed")
            << changeOf(ListChange::remove(2, ListRow{"C=3", 2}),
                        ListChange::remove(0, ListRow{"A=1", 0}))
            << 0;
        QTest::newRow("moved up") << changeOf(ListChange::MoveStep{1, 0}) << 0;
        QTest::newRow("moved down") << changeOf(ListChange::MoveStep{1, 2}) << 2;
        // The edited row is not named in the step, but it gives way upward from 1 to 0, and what
        // is remembered of it must follow.
        QTest::newRow("the row above moved over it") << changeOf(ListChange::MoveStep{0, 1}) << 0;
    }
    void aRowEditGoesWithItsRow() {
        QFETCH(ListChange, change);
        QFETCH(int, rowAfter);
        ListEngine engine;
        engine.load(TagList{"A=1", "B=caf\xe9", "C=3"});
        History history(engine);
        const QString text = QString::fromLatin1("caf\xe9");
        // The first edit adds a "!", so the engine has to remember the bytes from before it. The
        // optional is read without a check, which holds only because this text differs from the
        // loaded one.
        history.apply(*keystroke(engine, 1, ListEngine::kValue, text + u'!'));
        history.apply(change);
        history.apply(*keystroke(engine, rowAfter, ListEngine::kValue, text));
        // Typed text alone would give \xc3\xa9 for the last letter. The single byte \xe9 shows
        // that the remembered entry was put back.
        QCOMPARE(std::string(engine.table()[std::size_t(rowAfter)]), std::string("B=caf\xe9"));
        // Not compared with None, because in some cases the row has moved and may be marked for
        // that.
        QVERIFY(engine.rowMark(rowAfter) != ListEngine::RowMark::Changed);
    }

    void marks() {
        ListEngine engine;
        engine.load(TagList{"A=1", "B=2", "C=3", "D=4"});
        History history(engine);
        // The list goes from A B C D to B A C D, then C becomes x, D at row 3 is removed, and N
        // goes on top. Each row number counts the changes before it.
        history.apply(changeOf(ListChange::MoveStep{0, 1}));
        history.apply(*keystroke(engine, 2, ListEngine::kValue, QStringLiteral("x")));
        history.apply(changeOf(ListChange::remove(3, engine.listRow(3))));
        history.apply(changeOf(ListChange::insert(0, ListRow{"N=new", -1})));
        QCOMPARE(listOf(engine), (TagList{"N=new", "B=2", "A=1", "C=x"}));
        // Of two entries that traded places, the later one is out of order.
        QCOMPARE(engine.rowMark(0), ListEngine::RowMark::Added);
        QCOMPARE(engine.rowMark(1), ListEngine::RowMark::None);
        QCOMPARE(engine.rowMark(2), ListEngine::RowMark::Moved);
        QCOMPARE(engine.rowMark(3), ListEngine::RowMark::Changed);
        // Row 4 is the empty last row, which takes no mark.
        QCOMPARE(engine.rowMark(4), ListEngine::RowMark::None);
        QCOMPARE(engine.deletedCount(), 1);
        history.undoAll();
        for (int row = 0; row < engine.entryCount(); ++row)
            QCOMPARE(engine.rowMark(row), ListEngine::RowMark::None);
        QCOMPARE(engine.deletedCount(), 0);
    }

    void modifiedFollowsTheListSaved() {
        ListEngine engine;
        engine.load(TagList{"A=1"});
        History history(engine);
        QVERIFY(history.apply(*keystroke(engine, 0, ListEngine::kValue, QStringLiteral("2")))
                    .modifiedFlipped);
        // From here on modified is measured against A=2, while the marks still compare with A=1 as
        // loaded.
        engine.markSaved();
        QVERIFY(!engine.isModified());
        // Still marked against the list as loaded.
        QCOMPARE(engine.rowMark(0), ListEngine::RowMark::Changed);
        // Typing the loaded value again takes the list away from the saved one, so it is modified
        // although its row has no mark: the two states have separate baselines.
        QVERIFY(history.apply(*keystroke(engine, 0, ListEngine::kValue, QStringLiteral("1")))
                    .modifiedFlipped);
        QVERIFY(engine.isModified());
        QCOMPARE(engine.rowMark(0), ListEngine::RowMark::None);
    }

    // Random sequences of every kind of change: undone, they give the bytes loaded back
    // exactly; redone, the same list again; and the rows told always add up.
    void randomChanges_data() {
        QTest::addColumn<unsigned>("seed");
        // The seeds are fixed, so a failing sequence can be run again by its row name. The
        // standard leaves the distribution's algorithm open, so another standard library may draw
        // a different sequence from the same seed.
        for (const unsigned seed : {1u, 7u, 42u, 2026u, 90210u, 123456789u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomChanges() {
        QFETCH(unsigned, seed);
        // A change that throws says its seed too.
        try {
            // A failed QVERIFY2 returns only from checkRandomChanges(), not from this slot, so
            // nothing that relies on its success should follow the call.
            checkRandomChanges(seed);
        } catch (const std::exception& error) {
            QFAIL(qPrintable(
                QStringLiteral("seed %1: %2").arg(seed).arg(QString::fromUtf8(error.what()))));
        }
    }
};

// Runs without an application object, so the tests here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestListEngine)
#include "tst_listengine.moc"
