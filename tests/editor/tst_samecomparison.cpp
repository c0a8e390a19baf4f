// Every place that compares two lists gives the same answer on the table of list pairs:
// the changes view, the row marks of a list put in whole, and velmora-tags --compare.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ListChangesModel.h"
#include "ListPairs.h"
#include "TagDocument.h"
#include "TestFiles.h"

// Stands at global scope, outside the unnamed namespace below, because the macro specializes a Qt
// template.
Q_DECLARE_METATYPE(TagList)
using Rows = std::vector<ListComparison::Row>;
Q_DECLARE_METATYPE(Rows)

namespace {
using Kind = ListComparison::Kind;

// Rows count from 0 in the comparison and from 1 in what the user reads: before = 2 gives "moved
// from row 3".
QString changeText(const ListComparison::Row& row) {
    switch (row.kind) {
        case Kind::Same:
            return {};
        case Kind::Changed:
            return QStringLiteral("changed");
        case Kind::Moved:
            return QStringLiteral("moved from row %1").arg(row.before + 1);
        case Kind::Added:
            return QStringLiteral("added");
        case Kind::Removed:
            return QStringLiteral("removed");
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

QString shown(const TagList& list, int at) {
    // A negative position means the row does not occur in that list; the test comes first because
    // the cast would turn it into a huge index.
    return at < 0 ? QString() : shownEntryText(list[std::size_t(at)]);
}

TagDocument::RowMark markOf(Kind kind) {
    switch (kind) {
        case Kind::Changed:
            return TagDocument::RowMark::Changed;
        case Kind::Added:
            return TagDocument::RowMark::Added;
        case Kind::Moved:
            return TagDocument::RowMark::Moved;
        // Same and Removed end up here. A removed entry has no row in the new list, so only Same
        // is looked up in the marks test.
        default:
            return TagDocument::RowMark::None;
    }
}

// kind, position in A and in B, as --compare prints them.
QByteArray lineStart(const ListComparison::Row& row) {
    // A row with before = 2 and after = -1 and the kind Removed gives "removed", "3" and "-",
    // parted by tabs.
    auto position = [](int at) { return at < 0 ? QByteArray("-") : QByteArray::number(at + 1); };
    // Only the first word is kept, because the tool prints the old position in a column of its
    // own: "moved from row 3" becomes "moved".
    return changeText(row).split(QLatin1Char(' ')).first().toUtf8() + '\t' + position(row.before) +
           '\t' + position(row.after);
}

void writePatch(const QString& path, const TagList& entries) {
    std::string bytes;
    // Every entry ends in CR LF, the last one included.
    for (const std::string& entry : entries) bytes += entry + "\r\n";
    testfiles::write(path, bytes);
}
}  // namespace

// Runs one table of list pairs through three users of the comparison. The three _data slots all
// fill their table from pairs_data, so a pair added to testfiles::listPairs is checked in every
// one of them, and expected rows are written down once.
class TestSameComparison : public QObject {
    Q_OBJECT

    static void pairs_data() {
        QTest::addColumn<TagList>("before");
        QTest::addColumn<TagList>("after");
        QTest::addColumn<Rows>("rows");
        for (const testfiles::ListPair& pair : testfiles::listPairs())
            QTest::newRow(pair.name) << pair.before << pair.after << pair.rows;
    }

private slots:

    void changesView_data() { pairs_data(); }
    void changesView() {
        QFETCH(TagList, before);
        QFETCH(TagList, after);
        QFETCH(Rows, rows);
        ListChangesModel model(before, after, QStringLiteral("A"), QStringLiteral("B"));
        // Checked before the loop, which indexes rows by the model's own count.
        QCOMPARE(model.rowCount(), int(rows.size()));
        for (int r = 0; r < model.rowCount(); ++r) {
            const ListComparison::Row& row = rows[std::size_t(r)];
            QCOMPARE(model.index(r, ListChangesModel::kChange).data().toString(), changeText(row));
            QCOMPARE(model.index(r, ListChangesModel::kBefore).data().toString(),
                     shown(before, row.before));
            QCOMPARE(model.index(r, ListChangesModel::kAfter).data().toString(),
                     shown(after, row.after));
            // The row header is the position in the new list, so a removed row has a blank one.
            QCOMPARE(model.headerData(r, Qt::Vertical, Qt::DisplayRole).toString(),
                     row.after < 0 ? QString() : QString::number(row.after + 1));
        }
    }

    // The list as loaded is before; after is put in whole, as Import Patch and Take All
    // put a list in.
    void marksOfAListPutInWhole_data() { pairs_data(); }
    void marksOfAListPutInWhole() {
        QFETCH(TagList, before);
        QFETCH(TagList, after);
        QFETCH(Rows, rows);
        TagDocument document;
        // The loaded list is the baseline that the marks, the deleted count and isModified are
        // measured against below.
        document.setLoadedList(before);
        document.replaceList(after, QStringLiteral("Import Patch"));
        QCOMPARE(document.entries(), after);
        int removed = 0;
        for (const ListComparison::Row& row : rows) {
            // Removed entries have no row to carry a mark, so they are counted here and compared
            // with deletedCount instead.
            if (row.kind == Kind::Removed) ++removed;
            if (row.after >= 0) QCOMPARE(document.rowMark(row.after), markOf(row.kind));
        }
        QCOMPARE(document.deletedCount(), removed);
        QCOMPARE(document.isModified(), before != after);
        // One undo must bring the loaded list back, so the whole replacement has to be a single
        // step.
        document.undoStack().undo();
        QCOMPARE(document.entries(), before);
        QCOMPARE(document.deletedCount(), 0);
    }

    void commandLine_data() { pairs_data(); }
    void commandLine() {
        QFETCH(TagList, before);
        QFETCH(TagList, after);
        QFETCH(Rows, rows);
        QTemporaryDir dir;
        writePatch(dir.filePath(QStringLiteral("a.tag.txt")), before);
        writePatch(dir.filePath(QStringLiteral("b.tag.txt")), after);
        QProcess tool;
        // Lets the two patches be named by bare file name in the arguments.
        tool.setWorkingDirectory(dir.path());
        // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
        tool.start(QStringLiteral(VELMORA_TAGS_BIN),
                   {QStringLiteral("--compare"), QStringLiteral("a.tag.txt"),
                    QStringLiteral("b.tag.txt")});
        QVERIFY(tool.waitForFinished());
        // Any warning or error text fails the row before the output is looked at.
        QCOMPARE(tool.readAllStandardError(), QByteArray());
        QByteArrayList printed;
        for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
            // Only kind and the two positions are compared; further columns are cut off. The empty
            // piece after the final newline is skipped.
            if (!line.isEmpty()) printed << line.split('\t').mid(0, 3).join('\t');
        }
        QByteArrayList expected;
        for (const ListComparison::Row& row : rows) {
            // Unchanged rows are not expected in the output, so two equal lists print nothing.
            if (row.kind != Kind::Same) expected << lineStart(row);
        }
        QCOMPARE(printed, expected);
        // The exit code tells the result as well: 0 for equal lists, 1 as soon as one line is
        // printed.
        QCOMPARE(tool.exitCode(), expected.isEmpty() ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestSameComparison)
#include "tst_samecomparison.moc"
