#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "EntryListCodec.h"
#include "TagDocument.h"
#include "TagTableModel.h"

namespace {
enum { kField = 0, kValue = 1 };
enum class RowCommand { Insert, Delete, New };
// What the user does to one cell of a row.
enum class CellAction { OpenAndCloseField, OpenAndCloseValue, TypeAndEraseBack, TypeAChange };
// The ways an edit reaches an entry, each of which must leave what was not edited as it was.
enum class EditPath {
    RenameField,
    TypeInValue,
    EditValueUnchanged,
    EraseBackAfterInsert,
    EraseBackAfterMove,
    EraseBackAfterDelete
};

// One user action on the table, for the history table.
struct Act {
    enum Kind {
        Type,
        NewSession,
        Insert,
        Delete,
        MoveUp,
        MoveDown,
        Paste,
        New,
        SetValue,
        Revert,
        Undo
    };
    Act(Kind kind, int row = 0, int column = 0, QString text = {}, std::vector<int> rows = {})
        : kind(kind), row(row), column(column), text(std::move(text)), rows(std::move(rows)) {}
    Kind kind;
    int row;
    int column;
    QString text;
    std::vector<int> rows;
};

// The change marks of every entry row: ' ' none, '+' added, '*' changed, 'm' moved.
QString marksOf(const TagTableModel& model) {
    const TagDocument& document = model.document();
    QString marks;
    for (int row = 0; row + 1 < model.rowCount(); ++row) {
        const auto mark = document.rowMark(row);
        marks += mark == TagDocument::RowMark::Added     ? QLatin1Char('+')
                 : mark == TagDocument::RowMark::Changed ? QLatin1Char('*')
                 : mark == TagDocument::RowMark::Moved   ? QLatin1Char('m')
                                                         : QLatin1Char(' ');
    }
    return marks;
}

void perform(TagTableModel& model, const Act& act) {
    TagDocument& document = model.document();
    switch (act.kind) {
        case Act::Type:
            model.setData(model.index(act.row, act.column), act.text);
            break;
        case Act::NewSession:
            document.startCellSession();
            break;
        case Act::Insert:
            document.insertEmptyEntry(act.row);
            break;
        case Act::Delete:
            document.deleteEntries(act.rows, QStringLiteral("Delete Row"));
            break;
        case Act::MoveUp:
            document.moveEntries(act.rows, -1);
            break;
        case Act::MoveDown:
            document.moveEntries(act.rows, +1);
            break;
        case Act::Paste:
            document.pasteLines(act.row, act.text);
            break;
        case Act::New:
            document.clearEntries();
            break;
        case Act::SetValue:
            document.setEntryValue(act.row, act.text);
            break;
        case Act::Revert:
            document.revertToLoaded();
            break;
        case Act::Undo:
            document.undoStack().undo();
            break;
    }
}

// Writes the list as a patch, so that it is the list last saved.
void writePatch(TagDocument& document) {
    QTemporaryDir dir;
    WriteProblem error;
    QVERIFY(
        document.writePatch(dir.filePath(QStringLiteral("written.tag.txt")).toStdString(), error));
}

struct Edit {
    int row;
    int column;
    QString text;
};
}  // namespace

Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(QList<Edit>)
Q_DECLARE_METATYPE(std::vector<Act>)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(RowCommand)
Q_DECLARE_METATYPE(CellAction)
Q_DECLARE_METATYPE(EditPath)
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
        TagDocument document;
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
                 QStringLiteral("Field"));
        QCOMPARE(table.model.headerData(kValue, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Value"));
        QCOMPARE(table.model.headerData(kField, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Field"));
        QCOMPARE(table.model.headerData(kValue, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Value"));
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
        QCOMPARE(
            shownText(table.model, 0, kValue),
            QStringLiteral("one") + mark + QStringLiteral("two") + mark + QStringLiteral("three"));
        QCOMPARE(table.model.data(table.model.index(0, kValue), Qt::EditRole).toString(),
                 QStringLiteral("one\r\ntwo\nthree"));
        QCOMPARE(table.document.entries()[0], "LYRICS=one\r\ntwo\nthree");
    }

    void longValueIsElidedAndKept() {
        std::string picture = "METADATA_BLOCK_PICTURE=";
        picture.append(3 * 1024 * 1024, 'Q');
        picture.append("\xc3\xa9");
        Table table({picture, "TITLE=Rain"});
        const QString shown = shownText(table.model, 0, kValue);
        QVERIFY(shown.size() <= TagTableModel::kShownBytes + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(shownText(table.model, 0, kField), QStringLiteral("METADATA_BLOCK_PICTURE"));
        table.model.setData(table.model.index(1, kValue), QStringLiteral("Snow"));
        QCOMPARE(table.document.entries()[0], picture);
        QCOMPARE(table.document.entries()[1], "TITLE=Snow");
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
            << TagList{"TITLE=Rain", "ARTIST=Ana"}
            << QList<Edit>{{0, kValue, QStringLiteral("Snow")}}
            << TagList{"TITLE=Snow", "ARTIST=Ana"} << true;
        QTest::newRow("field edit")
            << TagList{"TITLE=Rain"} << QList<Edit>{{0, kField, QStringLiteral("NAME")}}
            << TagList{"NAME=Rain"} << true;
        QTest::newRow("untrimmed")
            << TagList{"TITLE=Rain"} << QList<Edit>{{0, kValue, QStringLiteral("  Snow ")}}
            << TagList{"TITLE=  Snow "} << true;
        QTest::newRow("a spaced entry keeps its bytes when its cell comes back unchanged")
            << TagList{" A = b "} << QList<Edit>{{0, kValue, QStringLiteral("b")}}
            << TagList{" A = b "} << false;
        QTest::newRow("a changed value leaves the spaced name untouched")
            << TagList{" A = b "} << QList<Edit>{{0, kValue, QStringLiteral("c")}}
            << TagList{" A =c"} << true;
        QTest::newRow("entry without equals keeps its bytes on close")
            << TagList{"LONELY"} << QList<Edit>{{0, kField, QStringLiteral("LONELY")}}
            << TagList{"LONELY"} << false;
        QTest::newRow("entry without equals gains one once its text changes")
            << TagList{"LONELY"} << QList<Edit>{{0, kField, QStringLiteral("LONE")}}
            << TagList{"LONE="} << true;
        QTest::newRow("empty entry typed into")
            << TagList{""} << QList<Edit>{{0, kValue, QStringLiteral("Rain")}} << TagList{"=Rain"}
            << true;
        QTest::newRow("Latin-1 entry keeps its bytes on close")
            << TagList{"T=Caf\xe9"} << QList<Edit>{{0, kValue, QString::fromLatin1("Caf\xe9")}}
            << TagList{"T=Caf\xe9"} << false;
        QTest::newRow("Latin-1 entry becomes UTF-8 once its text changes")
            << TagList{"T=Caf\xe9"} << QList<Edit>{{0, kValue, QString::fromLatin1("Caf\xe9!")}}
            << TagList{"T=Caf\xc3\xa9!"} << true;
        QTest::newRow("first character on the last row appends")
            << TagList{"A=1"} << QList<Edit>{{1, kField, QStringLiteral("G")}}
            << TagList{"A=1", "G="} << true;
        QTest::newRow("further characters rebuild the same entry")
            << TagList{}
            << QList<Edit>{{0, kField, QStringLiteral("G")},
                           {0, kField, QStringLiteral("GE")},
                           {0, kField, QStringLiteral("GENRE")}}
            << TagList{"GENRE="} << true;
        QTest::newRow("close without typing on the last row appends nothing")
            << TagList{} << QList<Edit>{{0, kField, QString()}} << TagList{} << false;
        QTest::newRow("typing on the last row and erasing it again appends nothing")
            << TagList{"A=1"}
            << QList<Edit>{{1, kValue, QStringLiteral("x")}, {1, kValue, QString()}}
            << TagList{"A=1"} << false;
        QTest::newRow("a row typed in and brought back keeps its bytes")
            << TagList{"A= 1", "B=2"}
            << QList<Edit>{{0, kValue, QStringLiteral("12")}, {0, kValue, QStringLiteral("1")}}
            << TagList{"A= 1", "B=2"} << false;
        QTest::newRow("bringing one row back leaves another row's change")
            << TagList{"A=1", "B=2"}
            << QList<Edit>{{0, kValue, QStringLiteral("x")},
                           {1, kValue, QStringLiteral("y")},
                           {0, kValue, QStringLiteral("1")}}
            << TagList{"A=1", "B=y"} << true;
        QTest::newRow("changing a row to another entry's saved bytes is still a change")
            << TagList{"A=1", "A=2"} << QList<Edit>{{0, kValue, QStringLiteral("2")}}
            << TagList{"A=2", "A=2"} << true;
        QTest::newRow("field holding '=' is kept as typed for the next edit")
            << TagList{"X=1"}
            << QList<Edit>{{0, kField, QStringLiteral("A=B")}, {0, kValue, QStringLiteral("2")}}
            << TagList{"A=B=2"} << true;
        QTest::newRow("typed spaces stay for the other cell's edit")
            << TagList{"X=1"}
            << QList<Edit>{{0, kValue, QStringLiteral(" 1 ")}, {0, kField, QStringLiteral("Y")}}
            << TagList{"Y= 1 "} << true;
        QTest::newRow("line break kept until the row is edited")
            << TagList{"L=a\nb", "T=1"} << QList<Edit>{{1, kValue, QStringLiteral("2")}}
            << TagList{"L=a\nb", "T=2"} << true;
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
        QCOMPARE(table.document.entries(), expected);
        QCOMPARE(table.model.rowCount(), static_cast<int>(expected.size()) + 1);
        QCOMPARE(shownText(table.model, table.model.rowCount() - 1, kField), QString());
        QCOMPARE(table.document.isModified(), modified);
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
            QVERIFY(table.model.setData(cell, text + u'x'));
            QVERIFY(table.document.isModified());
        }
        QVERIFY(table.model.setData(cell, text));
        QCOMPARE(table.document.entries(), (TagList{"FIRST=1", entry, "LAST=2"}));
        QVERIFY(!table.document.isModified());
        QCOMPARE(table.model.rowCount(), 4);
    }

    // The half of an entry the user did not edit keeps its bytes, whichever way the other
    // half is edited; a row brought back keeps its bytes after rows came and went.
    void untouchedHalfKeepsItsBytes_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<EditPath>("path");
        QTest::addColumn<std::string>("expected");
        struct Tricky {
            const char* name;
            std::string entry;
            std::string renamed;  // "2" typed after the field's text
            std::string typed;    // "z" typed after the value's text
        };
        const std::vector<Tricky> entries{
            {"tabs", "TAB=\ta\t", "TAB2=\ta\t", "TAB=az"},
            {"spaces", "SP=  lead and trail  ", "SP2=  lead and trail  ", "SP=lead and trailz"},
            {"final line break", "TRAIL=x\n", "TRAIL2=x\n", "TRAIL=xz"},
            {"Latin-1", "ARTIST=caf\xe9", "ARTIST2=caf\xe9", "ARTIST=caf\xc3\xa9z"},
            {"spaced name", " NAME = v ", "NAME2= v ", " NAME =vz"},
            {"leading NUL", std::string("NUL=\0lead", 9), std::string("NUL2=\0lead", 10),
             "NUL=leadz"},
            {"no-break space",
             "NBSP=a\xc2\xa0"
             "b",
             "NBSP2=a\xc2\xa0"
             "b",
             "NBSP=a\xc2\xa0"
             "bz"},
            {"line separator",
             "LS=a\xe2\x80\xa8"
             "b",
             "LS2=a\xe2\x80\xa8"
             "b",
             "LS=a\xe2\x80\xa8"
             "bz"},
            {"mixed line breaks", "MIX=a\rb\r\nc\nd", "MIX2=a\rb\r\nc\nd", "MIX=a\rb\r\nc\ndz"},
            {"no equals", "LONELY", "LONELY2=", "LONELY=z"},
        };
        const std::vector<std::pair<const char*, EditPath>> paths{
            {"rename the field", EditPath::RenameField},
            {"type in the value", EditPath::TypeInValue},
            {"Edit Value without an edit", EditPath::EditValueUnchanged},
            {"erase back after a row is inserted", EditPath::EraseBackAfterInsert},
            {"erase back after the row moves", EditPath::EraseBackAfterMove},
            {"erase back after a row is deleted", EditPath::EraseBackAfterDelete},
        };
        for (const Tricky& tricky : entries) {
            for (const auto& [pathName, path] : paths) {
                const std::string expected = path == EditPath::RenameField   ? tricky.renamed
                                             : path == EditPath::TypeInValue ? tricky.typed
                                                                             : tricky.entry;
                QTest::addRow("%s, %s", tricky.name, pathName) << tricky.entry << path << expected;
            }
        }
    }
    void untouchedHalfKeepsItsBytes() {
        QFETCH(std::string, entry);
        QFETCH(EditPath, path);
        QFETCH(std::string, expected);
        Table table({"FIRST=1", entry, "LAST=2"});
        TagTableModel& model = table.model;
        TagDocument& document = table.document;
        int row = 1;
        const QString field = model.index(row, kField).data(Qt::EditRole).toString();
        const QString value = model.index(row, kValue).data(Qt::EditRole).toString();
        switch (path) {
            case EditPath::RenameField:
                QVERIFY(model.setData(model.index(row, kField), field + u'2'));
                break;
            case EditPath::TypeInValue:
                QVERIFY(model.setData(model.index(row, kValue), value + u'z'));
                break;
            case EditPath::EditValueUnchanged:
                document.setEntryValue(row, value);
                break;
            case EditPath::EraseBackAfterInsert:
            case EditPath::EraseBackAfterMove:
            case EditPath::EraseBackAfterDelete:
                QVERIFY(model.setData(model.index(row, kValue), value + u'x'));
                document.startCellSession();
                if (path == EditPath::EraseBackAfterInsert) document.insertEmptyEntry(0);
                if (path == EditPath::EraseBackAfterMove) document.moveEntries({row}, -1);
                if (path == EditPath::EraseBackAfterDelete) document.deleteEntries({0}, {});
                row = path == EditPath::EraseBackAfterInsert ? 2 : 0;
                document.startCellSession();
                QVERIFY(model.setData(model.index(row, kValue), value));
                // Its bytes as read again: not changed. (Moved above its neighbour, it is
                // the neighbour that is out of order, as Show Changes counts a swap.)
                QCOMPARE(document.rowMark(row), TagDocument::RowMark::None);
                break;
        }
        QCOMPARE(table.document.entries()[static_cast<std::size_t>(row)], expected);
        // Undo gives the list as read back, byte for byte.
        while (document.undoStack().canUndo()) document.undoStack().undo();
        QCOMPARE(table.document.entries(), (TagList{"FIRST=1", entry, "LAST=2"}));
    }

    // The blank bytes a cell's trimming hides are given as marks for each end and said in
    // the tooltip, from the entry's bytes; a typed text, shown untrimmed, has none.
    void hiddenEnds_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<QString>("said");
        const QString lineBreak = TagTableModel::lineBreakMark();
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
        QTest::newRow("leading NUL") << std::string("NUL=\0lead", 9) << int(kValue) << "\u2400"
                                     << ""
                                     << "Begins with a control character";
        QTest::newRow("Latin-1") << std::string("A=caf\xe9\xa0 ") << int(kValue) << ""
                                 << "\u00B7"
                                 << "Ends with a space";
        QTest::newRow("blanks only") << std::string("A=   ") << int(kValue) << "\u00B7\u00B7\u00B7"
                                     << ""
                                     << "Begins with 3 spaces";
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
        QSignalSpy modified(&table.document, &TagDocument::modifiedChanged);
        const QModelIndex value = table.model.index(0, kValue);
        table.model.setData(value, QStringLiteral("2"));
        table.model.setData(value, QStringLiteral("3"));
        table.model.setData(value, QStringLiteral("1"));
        QCOMPARE(modified.size(), 2);
        QCOMPARE(modified[0][0].toBool(), true);
        QCOMPARE(modified[1][0].toBool(), false);
        table.document.deleteEntries({0}, QStringLiteral("Delete Row"));
        writePatch(table.document);
        QCOMPARE(modified.size(), 4);
        QVERIFY(!table.document.isModified());
    }

    // Each user action is one step of the history; undoing every step gives back the
    // loaded bytes, row by row, and redoing them the edited list again.
    void history_data() {
        QTest::addColumn<TagList>("start");
        QTest::addColumn<std::vector<Act>>("acts");
        QTest::addColumn<TagList>("expected");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QString>("marks");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<int>("steps");
        using A = Act;
        const TagList abcd{"A=1", "B=2", "C=3", "D=4"};
        QTest::newRow("the keystrokes of one session are one step")
            << TagList{"T=x"}
            << std::vector<Act>{{A::Type, 0, kValue, QStringLiteral("R")},
                                {A::Type, 0, kValue, QStringLiteral("Ra")},
                                {A::Type, 0, kValue, QStringLiteral("Rain")}}
            << TagList{"T=Rain"} << true << "*" << 0 << 1;
        QTest::newRow("two sessions are two steps")
            << TagList{"T=x"}
            << std::vector<Act>{{A::Type, 0, kValue, QStringLiteral("R")},
                                {A::NewSession},
                                {A::Type, 0, kValue, QStringLiteral("Ri")}}
            << TagList{"T=Ri"} << true << "*" << 0 << 2;
        QTest::newRow("a session that ends where it began leaves no step")
            << TagList{" T = x "}
            << std::vector<Act>{{A::Type, 0, kValue, QStringLiteral("xy")},
                                {A::Type, 0, kValue, QStringLiteral("x")}}
            << TagList{" T = x "} << false << " " << 0 << 0;
        QTest::newRow("typing on the last row adds an entry")
            << TagList{"A=1"}
            << std::vector<Act>{{A::Type, 1, kField, QStringLiteral("G")},
                                {A::Type, 1, kField, QStringLiteral("GE")}}
            << TagList{"A=1", "GE="} << true << " +" << 0 << 1;
        QTest::newRow("a deleted Latin-1 entry comes back as Latin-1")
            << TagList{"A=Caf\xe9", "B=2"} << std::vector<Act>{{A::Delete, 0, 0, {}, {0}}}
            << TagList{"B=2"} << true << " " << 1 << 1;
        QTest::newRow("every selected row is deleted")
            << abcd << std::vector<Act>{{A::Delete, 0, 0, {}, {2, 0, 4}}} << TagList{"B=2", "D=4"}
            << true << "  " << 2 << 1;
        QTest::newRow("insert row")
            << abcd << std::vector<Act>{{A::Insert, 1}} << TagList{"A=1", "", "B=2", "C=3", "D=4"}
            << true << " +   " << 0 << 1;
        // Of two swapped entries one is out of the order as loaded, as Show Changes says.
        QTest::newRow("selected rows move up, each one place")
            << abcd << std::vector<Act>{{A::MoveUp, 0, 0, {}, {1, 3}}}
            << TagList{"B=2", "A=1", "D=4", "C=3"} << true << " m m" << 0 << 1;
        QTest::newRow("a row moved to the end: it alone is marked")
            << abcd
            << std::vector<Act>{{A::MoveDown, 0, 0, {}, {0}},
                                {A::MoveDown, 0, 0, {}, {1}},
                                {A::MoveDown, 0, 0, {}, {2}}}
            << TagList{"B=2", "C=3", "D=4", "A=1"} << true << "   m" << 0 << 3;
        QTest::newRow("a moved row edited is changed")
            << abcd
            << std::vector<Act>{{A::MoveDown, 0, 0, {}, {0}},
                                {A::NewSession},
                                {A::Type, 1, kValue, QStringLiteral("one")}}
            << TagList{"B=2", "A=one", "C=3", "D=4"} << true << " *  " << 0 << 2;
        QTest::newRow("a row at the top does not move, nor the one held behind it")
            << abcd << std::vector<Act>{{A::MoveUp, 0, 0, {}, {0, 1}}} << abcd << false << "    "
            << 0 << 0;
        QTest::newRow("the last entry does not move down onto the empty row")
            << abcd << std::vector<Act>{{A::MoveDown, 0, 0, {}, {3, 4}}} << abcd << false << "    "
            << 0 << 0;
        QTest::newRow("selected rows move down")
            << abcd << std::vector<Act>{{A::MoveDown, 0, 0, {}, {0, 2}}}
            << TagList{"B=2", "A=1", "D=4", "C=3"} << true << " m m" << 0 << 1;
        QTest::newRow("pasted lines go before the row, one step")
            << TagList{"A=1"}
            << std::vector<Act>{{A::Paste, 0, 0, QStringLiteral("X=1\r\nY=2\n\nZ\rW=4")}}
            << TagList{"X=1", "Y=2", "Z", "W=4", "A=1"} << true << "++++ " << 0 << 1;
        QTest::newRow("pasted on the last row, lines are appended")
            << TagList{"A=1"} << std::vector<Act>{{A::Paste, 1, 0, QStringLiteral("B=\u00e9")}}
            << TagList{"A=1", "B=\xc3\xa9"} << true << " +" << 0 << 1;
        QTest::newRow("new empties the list in one step")
            << abcd << std::vector<Act>{{A::New}} << TagList{} << true << "" << 4 << 1;
        QTest::newRow("the value editor's text is one step, line breaks kept")
            << TagList{"L=a", "T=1"}
            << std::vector<Act>{{A::SetValue, 0, 0, QStringLiteral("one\r\ntwo\rthree")}}
            << TagList{"L=one\r\ntwo\rthree", "T=1"} << true << "* " << 0 << 1;
        QTest::newRow("revert to file is one step back to the loaded list")
            << abcd
            << std::vector<Act>{{A::Type, 0, kValue, QStringLiteral("x")},
                                {A::Delete, 0, 0, {}, {2}},
                                {A::Revert}}
            << abcd << false << "    " << 0 << 3;
        QTest::newRow("changed back by hand, the marks go")
            << TagList{"A=1"}
            << std::vector<Act>{{A::Type, 0, kValue, QStringLiteral("2")},
                                {A::NewSession},
                                {A::Type, 0, kValue, QStringLiteral("1")}}
            << TagList{"A=1"} << false << " " << 0 << 2;
        QTest::newRow("undo takes back the last step only")
            << abcd << std::vector<Act>{{A::Delete, 0, 0, {}, {0}}, {A::Insert, 0}, {A::Undo}}
            << TagList{"B=2", "C=3", "D=4"} << true << "   " << 1 << 1;
    }
    void history() {
        QFETCH(TagList, start);
        QFETCH(std::vector<Act>, acts);
        QFETCH(TagList, expected);
        QFETCH(bool, modified);
        QFETCH(QString, marks);
        QFETCH(int, deleted);
        QFETCH(int, steps);
        Table table(start);
        for (const Act& act : acts) perform(table.model, act);
        QCOMPARE(table.document.entries(), expected);
        QCOMPARE(table.document.isModified(), modified);
        QCOMPARE(marksOf(table.model), marks);
        QCOMPARE(table.document.deletedCount(), deleted);
        QCOMPARE(table.document.undoStack().index(), steps);

        QUndoStack& history = table.document.undoStack();
        const int done = history.index();
        while (history.canUndo()) history.undo();
        QCOMPARE(table.document.entries(), start);
        QVERIFY(!table.document.isModified());
        QCOMPARE(marksOf(table.model), QString(int(start.size()), QLatin1Char(' ')));
        QCOMPARE(table.document.deletedCount(), 0);
        while (history.index() < done) history.redo();
        QCOMPARE(table.document.entries(), expected);
        QCOMPARE(marksOf(table.model), marks);
    }

    // Modified means "differs from what was last saved", whichever way the list got there.
    void modifiedFollowsTheSavedList() {
        Table table({"A=1"});
        table.model.setData(table.model.index(0, kValue), QStringLiteral("2"));
        writePatch(table.document);
        QVERIFY(!table.document.isModified());
        table.document.undoStack().undo();
        QVERIFY(table.document.isModified());
        table.document.undoStack().redo();
        QVERIFY(!table.document.isModified());
        QCOMPARE(table.document.rowMark(0), TagDocument::RowMark::Changed);
        QCOMPARE(table.model.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
                 QStringLiteral("Changed; as read: A=1"));
    }

    void aLoadStartsANewHistory() {
        Table table({"A=1"});
        table.model.setData(table.model.index(0, kValue), QStringLiteral("2"));
        QVERIFY(table.document.undoStack().canUndo());
        table.document.setLoadedList({"B=1"});
        QVERIFY(!table.document.undoStack().canUndo());
        QVERIFY(!table.document.isModified());
        QCOMPARE(table.document.undoStack().undoText(), QString());
    }

    // Copy gives one line per entry as the table shows it; paste takes any line end.
    void clipboardRows_data() {
        QTest::addColumn<TagList>("entries");
        QTest::addColumn<std::vector<int>>("rows");
        QTest::addColumn<QString>("copied");
        QTest::newRow("selected rows in order, LF between")
            << TagList{"A=1", "B=2", "C=3"} << std::vector<int>{2, 0} << "A=1\nC=3";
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

    void pasteLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TagList>("added");
        QTest::newRow("CR LF") << "A=1\r\nB=2\r\n" << TagList{"A=1", "B=2"};
        QTest::newRow("LF") << "A=1\nB=2" << TagList{"A=1", "B=2"};
        QTest::newRow("CR") << "A=1\rB=2" << TagList{"A=1", "B=2"};
        QTest::newRow("empty lines give nothing") << "\n\r\nA=1\n\n\nB=2\n\n"
                                                  << TagList{"A=1", "B=2"};
        QTest::newRow("a line without equals stays without") << "JUST TEXT" << TagList{"JUST TEXT"};
        QTest::newRow("spaces are kept") << " A = 1 " << TagList{" A = 1 "};
        QTest::newRow("only line ends") << "\r\n\n\r" << TagList{};
        QTest::newRow("a 300 KB line")
            << QStringLiteral("P=") + QString(300 * 1024, QLatin1Char('Q'))
            << TagList{"P=" + std::string(300 * 1024, 'Q')};
    }
    void pasteLines() {
        QFETCH(QString, text);
        QFETCH(TagList, added);
        Table table({"Z=9"});
        QCOMPARE(table.document.pasteLines(0, text), int(added.size()));
        TagList expected = added;
        expected.push_back("Z=9");
        QCOMPARE(table.document.entries(), expected);
        QCOMPARE(table.document.undoStack().index(), added.empty() ? 0 : 1);
    }

    // Rows cut or copied and pasted come back byte for byte, through the clipboard's
    // exact form: cut all and pasted back, or pasted into another list.
    void rowsRoundTripThroughTheClipboard_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<bool>("cutAll");
        const std::vector<std::pair<const char*, std::string>> entries{
            {"tabs", "TAB=\ta\t"},
            {"spaces", "SP=  lead and trail  "},
            {"final line break", "TRAIL=x\n"},
            {"Latin-1", "ARTIST=caf\xe9"},
            {"invalid UTF-8", "BAD=\xc3\x28"},
            {"spaced name", " NAME = v "},
            {"NUL", std::string("NUL=\0lead\0", 10)},
            {"no-break space",
             "NBSP=a\xc2\xa0"
             "b"},
            {"line separator",
             "LS=a\xe2\x80\xa8"
             "b"},
            {"mixed line breaks", "MIX=a\rb\r\nc\nd"},
            {"several lines, one empty", "LYRICS=one\n\nthree\n"},
            {"empty entry", ""},
        };
        for (const auto& [name, entry] : entries) {
            QTest::addRow("%s, cut all and paste back", name) << entry << true;
            QTest::addRow("%s, copy to another list and paste", name) << entry << false;
        }
    }
    void rowsRoundTripThroughTheClipboard() {
        QFETCH(std::string, entry);
        QFETCH(bool, cutAll);
        const TagList start{"FIRST=1", entry, "LAST=2"};
        Table table(start);
        const std::vector<int> rows = cutAll ? std::vector<int>{0, 1, 2} : std::vector<int>{1};
        const EntryListDecode clipboard =
            decodeEntryList(*encodeEntryList(table.document.entriesOf(rows)));
        QVERIFY(clipboard.ok());
        if (cutAll) {
            table.document.deleteEntries(rows, QStringLiteral("Cut"));
            QCOMPARE(table.document.pasteEntries(0, clipboard.entries), 3);
            QCOMPARE(table.document.entries(), start);
            QVERIFY(!table.document.isModified());
            QCOMPARE(table.document.undoStack().index(), 2);
            return;
        }
        Table other({"OTHER=1"});
        QCOMPARE(other.document.pasteEntries(1, clipboard.entries), 1);
        QCOMPARE(other.document.entries(), (TagList{"OTHER=1", entry}));
        QCOMPARE(marksOf(other.model), QStringLiteral(" +"));
        other.document.undoStack().undo();
        QCOMPARE(other.document.entries(), TagList{"OTHER=1"});
    }

    void editSignalsOnlyTheEditedRow() {
        Table table({"A=1", "B=2", "C=3"});
        QSignalSpy changed(&table.model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&table.model, &QAbstractItemModel::modelReset);
        table.model.setData(table.model.index(1, kValue), QStringLiteral("x"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);
        QCOMPARE(reset.size(), 0);
    }

    void appendInsertsOnlyTheNewEmptyRow() {
        Table table({"A=1"});
        QSignalSpy inserted(&table.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&table.model, &QAbstractItemModel::modelReset);
        table.model.setData(table.model.index(1, kValue), QStringLiteral("x"));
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
                table.document.insertEmptyEntry(row);
                break;
            case RowCommand::Delete:
                table.document.deleteEntries({row}, QStringLiteral("Delete Row"));
                break;
            case RowCommand::New:
                table.document.clearEntries();
                break;
        }
        QCOMPARE(table.document.entries(), expected);
        QCOMPARE(table.model.rowCount(), static_cast<int>(expected.size()) + 1);
        QCOMPARE(table.document.isModified(), modified);
        for (int r = 0; r < table.model.rowCount() - 1; ++r)
            QCOMPARE(
                table.model.data(table.model.index(r, kValue), Qt::EditRole).toString(),
                QString::fromStdString(expected[static_cast<std::size_t>(r)]).section(u'=', 1));
    }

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
        QTest::newRow("added without a name")
            << TagList{} << QList<Edit>{{0, kValue, QStringLiteral("x")}} << 0 << "(no name)"
            << "(no name): x"
            << "the name is empty"
            << "Row 1, added, the name is empty";
        QTest::newRow("new entry row")
            << TagList{"TITLE=Rain"} << QList<Edit>{} << 1 << "New entry, field"
            << "New entry, value" << QString() << "Row 2, for a new entry";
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
        QTEST(model.index(row, kField).data(Qt::AccessibleDescriptionRole).toString(), "why");
        QTEST(model.index(row, kValue).data(Qt::AccessibleDescriptionRole).toString(), "why");
        QTEST(model.headerData(row, Qt::Vertical, Qt::AccessibleTextRole).toString(), "header");
    }

    void invalidIndex() {
        Table table({"A=1"});
        QVERIFY(!table.model.setData(QModelIndex(), QStringLiteral("x")));
        QVERIFY(!table.model.setData(table.model.index(0, kValue), QStringLiteral("x"),
                                     Qt::DisplayRole));
        QCOMPARE(table.document.entries(), TagList{"A=1"});
    }

    // Write patch asks only about rows the user added or changed: a row as read is
    // written back exactly as it was.
    void editedRowProblems_data() {
        QTest::addColumn<int>("changedRow");       // its value becomes "y", or -1
        QTest::addColumn<QByteArray>("appended");  // an entry added, or none
        QTest::addColumn<QList<int>>("named");
        QTest::newRow("rows as read are not named") << -1 << QByteArray() << QList<int>{};
        QTest::newRow("a changed row is named, not the one read")
            << 1 << QByteArray() << QList<int>{1};
        QTest::newRow("a valid change is not named") << 2 << QByteArray() << QList<int>{};
        QTest::newRow("an added row is named") << -1 << QByteArray("NO EQUALS") << QList<int>{3};
        QTest::newRow("an added damaged picture is named")
            << -1 << QByteArray("METADATA_BLOCK_PICTURE=AAAA") << QList<int>{3};
    }

    void editedRowProblems() {
        QFETCH(int, changedRow);
        QFETCH(QByteArray, appended);
        QFETCH(QList<int>, named);
        Table table({"TITLE=caf\xe9", "=x", "A=b"});
        if (changedRow >= 0) table.document.setEntryValue(changedRow, QStringLiteral("y"));
        if (!appended.isEmpty())
            table.document.appendEntry(appended.toStdString(), QStringLiteral("Add"));
        QList<int> rows;
        for (const RowProblem& problem : table.document.editedRowProblems()) {
            QVERIFY(!problem.problem.isEmpty());
            rows << problem.row;
        }
        QCOMPARE(rows, named);
    }
};

QTEST_GUILESS_MAIN(TestTagTableModel)
#include "tst_tagtablemodel.moc"
