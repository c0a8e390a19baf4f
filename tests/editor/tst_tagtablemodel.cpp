#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "TagTableModel.h"

namespace {
enum { kField = 0, kValue = 1 };
enum class RowCommand { Insert, Delete, New };
// What the user does to one cell of a row.
enum class CellAction { OpenAndCloseField, OpenAndCloseValue, TypeAndEraseBack, TypeAChange };

struct Edit {
    int row;
    int column;
    QString text;
};
}  // namespace

Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(QList<Edit>)
Q_DECLARE_METATYPE(RowCommand)
Q_DECLARE_METATYPE(CellAction)
Q_DECLARE_METATYPE(std::string)

class TestTagTableModel : public QObject {
    Q_OBJECT

private:
    // A model over tags, watched by the model tester from before its first rebuild.
    struct Table {
        explicit Table(TagList initial) : tags(std::move(initial)), model(tags), tester(&model) {
            model.refresh();
        }
        TagList tags;
        TagTableModel model;
        QAbstractItemModelTester tester;
    };

    static QString shownText(const TagTableModel& model, int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    }

private slots:
    void header() {
        Table table({});
        QCOMPARE(table.model.headerData(kField, Qt::Horizontal, Qt::DisplayRole).toString(),
                 "Field");
        QCOMPARE(table.model.headerData(kValue, Qt::Horizontal, Qt::DisplayRole).toString(),
                 "Value");
        QCOMPARE(table.model.columnCount(), 2);
    }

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
        Table table({"FIRST=1", entry});
        QCOMPARE(table.model.rowCount(), 3);
        QCOMPARE(shownText(table.model, 1, kField), field);
        QCOMPARE(shownText(table.model, 1, kValue), value);
        QCOMPARE(table.model.data(table.model.index(1, kField), Qt::EditRole).toString(), field);
        QCOMPARE(table.model.data(table.model.index(1, kValue), Qt::EditRole).toString(), value);
        QCOMPARE(shownText(table.model, 2, kField), QString());
        QCOMPARE(shownText(table.model, 2, kValue), QString());
    }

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

    void lineBreak() {
        Table table({"LYRICS=one\r\ntwo\nthree"});
        const QString mark = TagTableModel::lineBreakMark();
        QCOMPARE(shownText(table.model, 0, kValue), "one" + mark + "two" + mark + "three");
        QCOMPARE(table.model.data(table.model.index(0, kValue), Qt::EditRole).toString(),
                 "one\r\ntwo\nthree");
        QCOMPARE(table.tags[0], "LYRICS=one\r\ntwo\nthree");
    }

    void longValueIsElidedAndKept() {
        std::string picture = "METADATA_BLOCK_PICTURE=";
        picture.append(3 * 1024 * 1024, 'Q');
        picture.append("\xc3\xa9");
        Table table({picture, "TITLE=Rain"});
        const QString shown = shownText(table.model, 0, kValue);
        QVERIFY(shown.size() <= TagTableModel::kShownBytes + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(shownText(table.model, 0, kField), "METADATA_BLOCK_PICTURE");
        table.model.setData(table.model.index(1, kValue), "Snow");
        QCOMPARE(table.tags[0], picture);
        QCOMPARE(table.tags[1], "TITLE=Snow");
    }

    void elisionKeepsUtf8Sequences() {
        std::string value(TagTableModel::kShownBytes - 1, 'a');
        value += "\xc3\xa9tail";
        Table table({"X=" + value});
        const QString shown = shownText(table.model, 0, kValue);
        QCOMPARE(shown, QString(TagTableModel::kShownBytes - 1, QLatin1Char('a')) + QChar(0x2026));
    }

    // Each edit goes through setData as the grid's editor sends it, on every change of
    // its text and on every close; the list after all edits must match.
    void editRule_data() {
        QTest::addColumn<TagList>("tags");
        QTest::addColumn<QList<Edit>>("edits");
        QTest::addColumn<TagList>("expected");
        QTest::addColumn<bool>("modified");
        QTest::newRow("value edit rebuilds from both cells")
            << TagList{"TITLE=Rain", "ARTIST=Ana"} << QList<Edit>{{0, kValue, "Snow"}}
            << TagList{"TITLE=Snow", "ARTIST=Ana"} << true;
        QTest::newRow("field edit") << TagList{"TITLE=Rain"} << QList<Edit>{{0, kField, "NAME"}}
                                    << TagList{"NAME=Rain"} << true;
        QTest::newRow("untrimmed") << TagList{"TITLE=Rain"} << QList<Edit>{{0, kValue, "  Snow "}}
                                   << TagList{"TITLE=  Snow "} << true;
        QTest::newRow("a spaced entry keeps its bytes when its cell comes back unchanged")
            << TagList{" A = b "} << QList<Edit>{{0, kValue, "b"}} << TagList{" A = b "} << false;
        QTest::newRow("trimmed cells rewrite a spaced entry once a text changes")
            << TagList{" A = b "} << QList<Edit>{{0, kValue, "c"}} << TagList{"A=c"} << true;
        QTest::newRow("entry without equals keeps its bytes on close")
            << TagList{"LONELY"} << QList<Edit>{{0, kField, "LONELY"}} << TagList{"LONELY"}
            << false;
        QTest::newRow("entry without equals gains one once its text changes")
            << TagList{"LONELY"} << QList<Edit>{{0, kField, "LONE"}} << TagList{"LONE="} << true;
        QTest::newRow("empty entry typed into")
            << TagList{""} << QList<Edit>{{0, kValue, "Rain"}} << TagList{"=Rain"} << true;
        QTest::newRow("Latin-1 entry keeps its bytes on close")
            << TagList{"T=Caf\xe9"} << QList<Edit>{{0, kValue, QString::fromLatin1("Caf\xe9")}}
            << TagList{"T=Caf\xe9"} << false;
        QTest::newRow("Latin-1 entry becomes UTF-8 once its text changes")
            << TagList{"T=Caf\xe9"} << QList<Edit>{{0, kValue, QString::fromLatin1("Caf\xe9!")}}
            << TagList{"T=Caf\xc3\xa9!"} << true;
        QTest::newRow("first character on the last row appends")
            << TagList{"A=1"} << QList<Edit>{{1, kField, "G"}} << TagList{"A=1", "G="} << true;
        QTest::newRow("further characters rebuild the same entry")
            << TagList{} << QList<Edit>{{0, kField, "G"}, {0, kField, "GE"}, {0, kField, "GENRE"}}
            << TagList{"GENRE="} << true;
        QTest::newRow("close without typing on the last row appends nothing")
            << TagList{} << QList<Edit>{{0, kField, ""}} << TagList{} << false;
        QTest::newRow("typing on the last row and erasing it again appends nothing")
            << TagList{"A=1"} << QList<Edit>{{1, kValue, "x"}, {1, kValue, ""}} << TagList{"A=1"}
            << false;
        QTest::newRow("a row typed in and brought back keeps its bytes")
            << TagList{"A= 1", "B=2"} << QList<Edit>{{0, kValue, "12"}, {0, kValue, "1"}}
            << TagList{"A= 1", "B=2"} << false;
        QTest::newRow("bringing one row back leaves another row's change")
            << TagList{"A=1", "B=2"}
            << QList<Edit>{{0, kValue, "x"}, {1, kValue, "y"}, {0, kValue, "1"}}
            << TagList{"A=1", "B=y"} << true;
        QTest::newRow("changing a row to another entry's saved bytes is still a change")
            << TagList{"A=1", "A=2"} << QList<Edit>{{0, kValue, "2"}} << TagList{"A=2", "A=2"}
            << true;
        QTest::newRow("field holding '=' is kept as typed for the next edit")
            << TagList{"X=1"} << QList<Edit>{{0, kField, "A=B"}, {0, kValue, "2"}}
            << TagList{"A=B=2"} << true;
        QTest::newRow("typed spaces stay for the other cell's edit")
            << TagList{"X=1"} << QList<Edit>{{0, kValue, " 1 "}, {0, kField, "Y"}}
            << TagList{"Y= 1 "} << true;
        QTest::newRow("line break kept until the row is edited")
            << TagList{"L=a\nb", "T=1"} << QList<Edit>{{1, kValue, "2"}} << TagList{"L=a\nb", "T=2"}
            << true;
        QTest::newRow("surrogate pair encodes as one sequence")
            << TagList{"X=1"} << QList<Edit>{{0, kValue, QString::fromUtf8("\xf0\x9f\x8e\xb5")}}
            << TagList{"X=\xf0\x9f\x8e\xb5"} << true;
    }
    void editRule() {
        QFETCH(TagList, tags);
        QFETCH(QList<Edit>, edits);
        QFETCH(TagList, expected);
        QFETCH(bool, modified);
        Table table(tags);
        for (const Edit& edit : edits) {
            QVERIFY(table.model.setData(table.model.index(edit.row, edit.column), edit.text));
            QCOMPARE(
                table.model.data(table.model.index(edit.row, edit.column), Qt::EditRole).toString(),
                edit.text);
        }
        QCOMPARE(table.tags, expected);
        QCOMPARE(table.model.rowCount(), static_cast<int>(expected.size()) + 1);
        QCOMPARE(shownText(table.model, table.model.rowCount() - 1, kField), QString());
        QCOMPARE(table.model.isModified(), modified);
    }

    // Only a change of a cell's text changes an entry: every kind of entry, every way of
    // leaving a cell as it was.
    void untouchedEntryKeepsItsBytes_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<CellAction>("action");
        const std::string mixed =
            "DESCRIPTION=" + std::string(600, 'a') + "\xc3\xa9 then Latin-1 caf\xe9";
        const std::vector<std::pair<const char*, std::string>> entries{
            {"plain", "TITLE=Rain"},
            {"no equals", "LONELY"},
            {"spaces around name and value", "  ARTIST =  Ana  "},
            {"Latin-1", "ARTIST=Caf\xe9"},
            {"valid UTF-8 for 512 bytes, then not", mixed},
            {"40,000-character value", "COMMENT=" + std::string(40000, 'c')},
            {"300 KB value", "METADATA_BLOCK_PICTURE=" + std::string(300 * 1024, 'Q')},
            {"empty entry", ""},
        };
        const std::vector<std::pair<const char*, CellAction>> actions{
            {"open and close the field", CellAction::OpenAndCloseField},
            {"open and close the value", CellAction::OpenAndCloseValue},
            {"type and erase back", CellAction::TypeAndEraseBack},
        };
        for (const auto& [entryName, entry] : entries) {
            for (const auto& [actionName, action] : actions)
                QTest::addRow("%s, %s", entryName, actionName) << entry << action;
        }
    }
    void untouchedEntryKeepsItsBytes() {
        QFETCH(std::string, entry);
        QFETCH(CellAction, action);
        Table table({"FIRST=1", entry, "LAST=2"});
        const int column = action == CellAction::OpenAndCloseField ? kField : kValue;
        const QModelIndex cell = table.model.index(1, column);
        const QString text = cell.data(Qt::EditRole).toString();
        if (action == CellAction::TypeAndEraseBack) {
            QVERIFY(table.model.setData(cell, text + "x"));
            QVERIFY(table.model.isModified());
        }
        QVERIFY(table.model.setData(cell, text));
        QCOMPARE(table.tags, (TagList{"FIRST=1", entry, "LAST=2"}));
        QVERIFY(!table.model.isModified());
        QCOMPARE(table.model.rowCount(), 4);
    }

    // A cell and its editor show one decoding of the whole entry; only the cell may be
    // shortened.
    void cellAndEditorAgree_data() {
        QTest::addColumn<std::string>("entry");
        QTest::newRow("valid UTF-8 for 512 bytes, then not")
            << "D=" + std::string(600, 'a') + "\xc3\xa9 caf\xe9";
        QTest::newRow("invalid name, valid value") << std::string("N\xe9=\xc3\xa9t\xc3\xa9");
        QTest::newRow("long UTF-8") << "D=" + std::string(3000, 'b') + "\xc3\xa9";
        QTest::newRow("Latin-1 byte at 511") << "D=" + std::string(509, 'c') + "\xe9xyz";
    }
    void cellAndEditorAgree() {
        QFETCH(std::string, entry);
        Table table({entry});
        for (const int column : {kField, kValue}) {
            const QModelIndex cell = table.model.index(0, column);
            QString shown = cell.data(Qt::DisplayRole).toString();
            const QString edited = cell.data(Qt::EditRole).toString();
            if (shown.endsWith(QChar(0x2026))) shown.chop(1);
            QVERIFY2(edited.startsWith(shown), qPrintable(shown.left(40)));
        }
    }

    void modifiedChangedIsSignalled() {
        Table table({"A=1"});
        QSignalSpy modified(&table.model, &TagTableModel::modifiedChanged);
        const QModelIndex value = table.model.index(0, kValue);
        table.model.setData(value, "2");
        table.model.setData(value, "3");
        table.model.setData(value, "1");
        QCOMPARE(modified.size(), 2);
        QCOMPARE(modified[0][0].toBool(), true);
        QCOMPARE(modified[1][0].toBool(), false);
        table.model.deleteEntries({0}, "Delete Row");
        table.model.setUnmodified();
        QCOMPARE(modified.size(), 4);
        QVERIFY(!table.model.isModified());
    }

    void editSignalsOnlyTheEditedRow() {
        Table table({"A=1", "B=2", "C=3"});
        QSignalSpy changed(&table.model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&table.model, &QAbstractItemModel::modelReset);
        table.model.setData(table.model.index(1, kValue), "x");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);
        QCOMPARE(reset.size(), 0);
    }

    void appendInsertsOnlyTheNewEmptyRow() {
        Table table({"A=1"});
        QSignalSpy inserted(&table.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&table.model, &QAbstractItemModel::modelReset);
        table.model.setData(table.model.index(1, kValue), "x");
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted[0][1].toInt(), 2);
        QCOMPARE(reset.size(), 0);
    }

    void rowCommands_data() {
        QTest::addColumn<TagList>("tags");
        QTest::addColumn<RowCommand>("command");
        QTest::addColumn<int>("row");
        QTest::addColumn<TagList>("expected");
        QTest::addColumn<bool>("modified");
        const TagList two{"A=1", "B=2"};
        QTest::newRow("insert before the current entry")
            << two << RowCommand::Insert << 1 << TagList{"A=1", "", "B=2"} << true;
        QTest::newRow("insert on the last row does nothing")
            << two << RowCommand::Insert << 2 << two << false;
        QTest::newRow("delete the current entry")
            << two << RowCommand::Delete << 0 << TagList{"B=2"} << true;
        QTest::newRow("delete the only entry")
            << TagList{"A=1"} << RowCommand::Delete << 0 << TagList{} << true;
        QTest::newRow("delete on the last row does nothing")
            << two << RowCommand::Delete << 2 << two << false;
        QTest::newRow("delete out of range does nothing")
            << two << RowCommand::Delete << -1 << two << false;
        QTest::newRow("new empties the list") << two << RowCommand::New << 0 << TagList{} << true;
    }
    void rowCommands() {
        QFETCH(TagList, tags);
        QFETCH(RowCommand, command);
        QFETCH(int, row);
        QFETCH(TagList, expected);
        QFETCH(bool, modified);
        Table table(tags);
        switch (command) {
            case RowCommand::Insert:
                table.model.insertEmptyEntry(row);
                break;
            case RowCommand::Delete:
                table.model.deleteEntries({row}, "Delete Row");
                break;
            case RowCommand::New:
                table.model.clearEntries();
                break;
        }
        QCOMPARE(table.tags, expected);
        QCOMPARE(table.model.rowCount(), static_cast<int>(expected.size()) + 1);
        QCOMPARE(table.model.isModified(), modified);
        for (int r = 0; r < table.model.rowCount() - 1; ++r)
            QCOMPARE(table.model.data(table.model.index(r, kValue), Qt::EditRole).toString(),
                     QString::fromStdString(expected[static_cast<std::size_t>(r)]).section('=', 1));
    }

    void refreshForgetsEditorText() {
        Table table({"X=1"});
        table.model.setData(table.model.index(0, kValue), " 2 ");
        QVERIFY(table.model.isModified());
        table.model.refresh();
        QVERIFY(table.model.isModified());
        table.model.setUnmodified();
        QVERIFY(!table.model.isModified());
        QCOMPARE(shownText(table.model, 0, kValue), "2");
        QCOMPARE(table.tags, TagList{"X= 2 "});
    }

    void invalidIndex() {
        Table table({"A=1"});
        QVERIFY(!table.model.setData(QModelIndex(), "x"));
        QVERIFY(!table.model.setData(table.model.index(0, kValue), "x", Qt::DisplayRole));
        QCOMPARE(table.tags, TagList{"A=1"});
    }
};

QTEST_GUILESS_MAIN(TestTagTableModel)
#include "tst_tagtablemodel.moc"
