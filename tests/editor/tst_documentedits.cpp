/*
 * Drives a TagDocument as a table of entries would and compares entry bytes, modified state, row
 * marks and undo position after each scenario. Table loads a list and hands whole cell texts to
 * the document, while Act and perform turn rows of test data into document calls. Typed text
 * belongs to the current cell session until startCellSession opens another, and that decides how
 * keystrokes group into undo steps. Several tests then undo everything and expect the loaded bytes
 * again.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "DocumentTesting.h"
#include "EntryListCodec.h"
#include "TagDocument.h"

namespace {
// Column numbers as the document takes them: the name before the first '=' and the value after it.
enum { kField = 0, kValue = 1 };
enum class RowCommand { Insert, Delete, New };
// What the user does to one cell of a row.
enum class CellAction { OpenAndCloseField, OpenAndCloseValue, TypeAndEraseBack, TypeAChange };
// The ways an edit reaches an entry, each of which must leave what was not edited as it was.
enum class EditPath {
    RenameField,
    TypeInValue,
    EditValueUnchanged,
    // In the three paths that erase back, the row's index changes between typing and erasing, so
    // the document has to find the bytes to restore by entry and not by position.
    EraseBackAfterInsert,
    EraseBackAfterMove,
    EraseBackAfterDelete
};

// A document holding tags, edited as the table's cells edit it.
struct Table {
    // The list goes in as loaded, not as an edit, so it is what the modified state, the marks,
    // undoing and reverting are measured against.
    explicit Table(TagList initial) { document.setLoadedList(std::move(initial)); }

    // One keystroke in a cell's editor.
    void type(int row, int column, const QString& text) { document.setCellText(row, column, text); }
    // The whole text of a cell, as its editor gets it.
    QString cellText(int row, int column) const {
        // Also asked for row entryCount(), the empty last row, which has cells but no entry behind
        // it.
        const auto cells = document.cellTexts(row);
        return column == kField ? cells.first : cells.second;
    }
    // The rows of the table: the entries and the empty last row.
    int rowCount() const { return document.entryCount() + 1; }

    TagDocument document;
};

// One user action on the table, for the history table.
struct Act {
    // Each kind reads only some of the fields: Type takes row, column and text; Insert takes row;
    // Delete and the two moves take rows; Paste and SetValue take row and text; the others take
    // none.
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
    // Not explicit, so that a braced list in the test data converts to an Act. Fields before the
    // one needed must be filled in: {A::Delete, 0, 0, {}, {2}} passes two zeros and an empty text
    // only to reach rows.
    Act(Kind kind, int row = 0, int column = 0, QString text = {}, std::vector<int> rows = {})
        : kind(kind), row(row), column(column), text(std::move(text)), rows(std::move(rows)) {}
    Kind kind;
    int row;
    int column;
    QString text;
    // Positions at the moment the act is performed, so a row moved down step by step is named 0,
    // then 1, then 2.
    std::vector<int> rows;
};

// The change marks of every entry row: ' ' none, '+' added, '*' changed, 'm' moved.
QString marksOf(const TagDocument& document) {
    // One character per entry, in row order, so the length is also the entry count. A deleted
    // entry has no row left to mark and shows only in deletedCount().
    QString marks;
    for (int row = 0; row < document.entryCount(); ++row) {
        const auto mark = document.rowMark(row);
        marks += mark == TagDocument::RowMark::Added     ? QLatin1Char('+')
                 : mark == TagDocument::RowMark::Changed ? QLatin1Char('*')
                 : mark == TagDocument::RowMark::Moved   ? QLatin1Char('m')
                                                         : QLatin1Char(' ');
    }
    return marks;
}

// Performs one act and nothing more. In particular Type does not start a session, so Type acts in
// a row on one cell build one undo step unless a NewSession stands between them.
void perform(Table& table, const Act& act) {
    TagDocument& document = table.document;
    switch (act.kind) {
        case Act::Type:
            table.type(act.row, act.column, act.text);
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

}  // namespace

// QTest's data columns store their values as QVariant, which needs these types declared. The macro
// has to stand at global scope, so the declarations follow the unnamed namespace that holds the
// types.
Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(QList<Edit>)
Q_DECLARE_METATYPE(std::vector<Act>)
Q_DECLARE_METATYPE(RowCommand)
Q_DECLARE_METATYPE(CellAction)
Q_DECLARE_METATYPE(EditPath)
Q_DECLARE_METATYPE(std::string)

// The document's edit rule and history: what each keystroke and each row command does to
// the entries, their marks and the undo stack, every entry not edited keeping its bytes.
class TestDocumentEdits : public QObject {
    Q_OBJECT

private slots:
    // Each edit goes through setData as the grid's editor sends it, on every change of
    // its text and on every close; the list after all edits must match.
    void editRule_data() {
        // Each edit carries the whole text of the cell after a keystroke, not the character typed,
        // and the edits run in order within one session.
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
        // The cell shows the value trimmed, as "b". Getting "b" back means nothing was edited, so
        // the spaces must not be lost by rebuilding the entry from its cells.
        QTest::newRow("a spaced entry keeps its bytes when its cell comes back unchanged")
            << TagList{" A = b "} << QList<Edit>{{0, kValue, QStringLiteral("b")}}
            << TagList{" A = b "} << false;
        // Only the value half is replaced. The name half is taken from the entry's bytes, so " A "
        // keeps both spaces before the '=', while the spaces around the old value go with it.
        QTest::newRow("a changed value leaves the spaced name untouched")
            << TagList{" A = b "} << QList<Edit>{{0, kValue, QStringLiteral("c")}}
            << TagList{" A =c"} << true;
        QTest::newRow("entry without equals keeps its bytes on close")
            << TagList{"LONELY"} << QList<Edit>{{0, kField, QStringLiteral("LONELY")}}
            << TagList{"LONELY"} << false;
        // Both halves are joined with '=' as soon as one of them changes, here LONE with an empty
        // value. The row above shows that closing the cell unchanged must not do this.
        QTest::newRow("entry without equals gains one once its text changes")
            << TagList{"LONELY"} << QList<Edit>{{0, kField, QStringLiteral("LONE")}}
            << TagList{"LONE="} << true;
        QTest::newRow("empty entry typed into")
            << TagList{""} << QList<Edit>{{0, kValue, QStringLiteral("Rain")}} << TagList{"=Rain"}
            << true;
        // The single byte E9 is shown as é. The same text coming back is no edit, so the byte
        // stays as it is.
        QTest::newRow("Latin-1 entry keeps its bytes on close")
            << TagList{"T=Caf\xe9"} << QList<Edit>{{0, kValue, QString::fromLatin1("Caf\xe9")}}
            << TagList{"T=Caf\xe9"} << false;
        // Changed text is encoded as UTF-8 as a whole, so the é that was one byte, E9, becomes C3
        // A9 along with the added '!'.
        QTest::newRow("Latin-1 entry becomes UTF-8 once its text changes")
            << TagList{"T=Caf\xe9"} << QList<Edit>{{0, kValue, QString::fromLatin1("Caf\xe9!")}}
            << TagList{"T=Caf\xc3\xa9!"} << true;
        // Row 1 is the empty last row of a list with one entry. Typing there creates the entry G=,
        // and a new empty row follows it.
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
        // The x creates the entry =x. Erasing it has to take the entry away again, or merely
        // trying the last row would leave an empty entry and a modified document.
        QTest::newRow("typing on the last row and erasing it again appends nothing")
            << TagList{"A=1"}
            << QList<Edit>{{1, kValue, QStringLiteral("x")}, {1, kValue, QString()}}
            << TagList{"A=1"} << false;
        // The cell shows "1" for the bytes "A= 1". Typing 12 gives A=12, and going back to 1 must
        // give the stored bytes with their space, not A=1.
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
        // A row is compared with its own saved bytes. Looking for the new bytes anywhere in the
        // saved list would find A=2 and wrongly call the list unmodified.
        QTest::newRow("changing a row to another entry's saved bytes is still a change")
            << TagList{"A=1", "A=2"} << QList<Edit>{{0, kValue, QStringLiteral("2")}}
            << TagList{"A=2", "A=2"} << true;
        // After the first edit the entry is A=B=1, which read afresh would split into A and B=1.
        // The cells keep the split as typed, so the value edit replaces only the 1 and gives A=B=2
        // instead of A=2.
        QTest::newRow("field holding '=' is kept as typed for the next edit")
            << TagList{"X=1"}
            << QList<Edit>{{0, kField, QStringLiteral("A=B")}, {0, kValue, QStringLiteral("2")}}
            << TagList{"A=B=2"} << true;
        // Spaces read from a file are trimmed in the cell, but typed ones are part of the text.
        // The rename must therefore carry " 1 " over and not "1".
        QTest::newRow("typed spaces stay for the other cell's edit")
            << TagList{"X=1"}
            << QList<Edit>{{0, kValue, QStringLiteral(" 1 ")}, {0, kField, QStringLiteral("Y")}}
            << TagList{"Y= 1 "} << true;
        QTest::newRow("line break kept until the row is edited")
            << TagList{"L=a\nb", "T=1"} << QList<Edit>{{1, kValue, QStringLiteral("2")}}
            << TagList{"L=a\nb", "T=2"} << true;
        // The character takes two UTF-16 units in a QString. Encoding each unit alone would give
        // invalid UTF-8 in place of one four-byte sequence.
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
            table.type(edit.row, edit.column, edit.text);
            // Checked after every keystroke: the cell must give back just what was typed, outer
            // spaces and '=' included, or the text would change under the user while typing.
            QCOMPARE(table.cellText(edit.row, edit.column), edit.text);
        }
        QCOMPARE(table.document.entries(), expected);
        // However entries came or went, there is one empty row after them; typing there is what
        // adds an entry.
        QCOMPARE(table.rowCount(), static_cast<int>(expected.size()) + 1);
        QCOMPARE(table.cellText(table.rowCount() - 1, kField), QString());
        QCOMPARE(table.document.isModified(), modified);
    }

    // Only a change of a cell's text changes an entry: every kind of entry, every way of
    // leaving a cell as it was.
    void untouchedEntryKeepsItsBytes_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<CellAction>("action");
        // The 12 bytes of the name part and 600 letters put the first byte that is not UTF-8
        // beyond byte 612. A check that looked only at the first 512 bytes would take the entry
        // for UTF-8 and damage the last é.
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
        // Every entry is combined with every action listed, 8 times 3, which gives 24 rows.
        for (const auto& [entryName, entry] : entries) {
            for (const auto& [actionName, action] : actions)
                QTest::addRow("%s, %s", entryName, actionName) << entry << action;
        }
    }

    void untouchedEntryKeepsItsBytes() {
        QFETCH(std::string, entry);
        QFETCH(CellAction, action);
        // The plain entries on both sides show whether an edit reached a neighbour or shifted the
        // rows.
        Table table({"FIRST=1", entry, "LAST=2"});
        const int column = action == CellAction::OpenAndCloseField ? kField : kValue;
        const QString text = table.cellText(1, column);
        // The modified state in between is checked so that the final comparison proves a change
        // was taken back, and not that the typing had no effect.
        if (action == CellAction::TypeAndEraseBack) {
            table.type(1, column, text + u'x');
            QVERIFY(table.document.isModified());
        }
        // For the two open-and-close actions this is the only call: the editor hands back the text
        // it was given when it closes.
        table.type(1, column, text);
        QCOMPARE(table.document.entries(), (TagList{"FIRST=1", entry, "LAST=2"}));
        QVERIFY(!table.document.isModified());
        QCOMPARE(table.rowCount(), 4);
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
        // The expected bytes follow from trimming being for show only. Renaming "TAB=\ta\t" keeps
        // the value's tabs, but typing in the value starts from the shown "a" and gives "TAB=az".
        // A leading NUL is left out of the shown text in the same way. The entries with a NUL pass
        // their length, 9 and 10 bytes, because a plain literal would end at the NUL.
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
        // With the ten entries above this makes 60 rows.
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
                // Only renaming and typing change the entry. The other four paths end with the
                // text they began with, so they expect the original bytes.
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
        TagDocument& document = table.document;
        // Follows the entry under test, whose position changes when rows are inserted, moved or
        // deleted around it.
        int row = 1;
        // Both texts are read before any edit, as they are what the cells must be brought back to.
        const QString field = table.cellText(row, kField);
        const QString value = table.cellText(row, kValue);
        switch (path) {
            case EditPath::RenameField:
                table.type(row, kField, field + u'2');
                break;
            case EditPath::TypeInValue:
                table.type(row, kValue, value + u'z');
                break;
            case EditPath::EditValueUnchanged:
                // The value editor sets its whole text at once, outside any cell typing. Text
                // equal to what was shown must still count as no edit.
                document.setEntryValue(row, value);
                break;
            case EditPath::EraseBackAfterInsert:
            case EditPath::EraseBackAfterMove:
            case EditPath::EraseBackAfterDelete:
                table.type(row, kValue, value + u'x');
                // Ends the typing session, so the x becomes a step of its own. The later erasing
                // cannot lean on what the session remembered and has to recover the entry's bytes
                // as loaded.
                document.startCellSession();
                if (path == EditPath::EraseBackAfterInsert) document.insertEmptyEntry(0);
                if (path == EditPath::EraseBackAfterMove) document.moveEntries({row}, -1);
                if (path == EditPath::EraseBackAfterDelete) document.deleteEntries({0}, {});
                // The entry was at row 1. An empty row inserted at 0 pushes it to 2; moving it up,
                // or deleting row 0, brings it to 0.
                row = path == EditPath::EraseBackAfterInsert ? 2 : 0;
                // The erasing is a new visit to the cell, now at another row number.
                document.startCellSession();
                table.type(row, kValue, value);
                // Its bytes as read again: not changed. (Moved above its neighbour, it is
                // the neighbour that is out of order, as Show Changes counts a swap.)
                QCOMPARE(document.rowMark(row), TagDocument::RowMark::None);
                break;
        }
        QCOMPARE(table.document.entries()[static_cast<std::size_t>(row)], expected);
        // Undo gives the list as read back, byte for byte.
        while (document.undoStack().canUndo()) document.undoStack().undo();
        // This holds for the edited paths too: a Latin-1 value that typing had turned into UTF-8
        // must return as its single byte, which only works if the steps keep bytes and not cell
        // texts.
        QCOMPARE(table.document.entries(), (TagList{"FIRST=1", entry, "LAST=2"}));
    }

    // The signal tells of a switch between modified and unmodified, not of each edit. Typing 2
    // gives true, typing 3 gives nothing, and typing 1 again gives false, so three keystrokes make
    // two signals.
    void modifiedChangedIsSignalled() {
        Table table({"A=1"});
        // Attached after the list is loaded, so that the counts below cover the edits alone.
        QSignalSpy modified(&table.document, &TagDocument::modifiedChanged);
        table.type(0, kValue, QStringLiteral("2"));
        table.type(0, kValue, QStringLiteral("3"));
        table.type(0, kValue, QStringLiteral("1"));
        QCOMPARE(modified.size(), 2);
        QCOMPARE(modified[0][0].toBool(), true);
        QCOMPARE(modified[1][0].toBool(), false);
        table.document.deleteEntries({0}, QStringLiteral("Delete Row"));
        // Deleting the entry signals true and writing signals false, which brings the count to 4.
        // The entry is still gone: the list just written is now the one that counts as unmodified.
        writePatch(table.document);
        QCOMPARE(modified.size(), 4);
        QVERIFY(!table.document.isModified());
    }

    // Each user action is one step of the history; undoing every step gives back the
    // loaded bytes, row by row, and redoing them the edited list again.
    void history_data() {
        // The columns marks, deleted and steps describe the document after all acts. deleted
        // counts loaded entries that are no longer in the list, and steps is the undo stack's
        // index, so a step already undone does not count.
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
        // The second keystroke brings back the text the session began with. The entry regains its
        // spaces and the step is dropped from the stack, so undo has nothing empty to walk
        // through.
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
        // Rows may come in any order and all refer to the list before the deletion. Row 4 is the
        // empty last row and is passed over, so rows 0 and 2 go and B=2 and D=4 stay.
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
        // A=1 goes from row 0 to 3 in three calls, each its own step. The other three are still in
        // their loaded order among themselves, so they stay unmarked although every one of them
        // has a new position.
        QTest::newRow("a row moved to the end: it alone is marked")
            << abcd
            << std::vector<Act>{{A::MoveDown, 0, 0, {}, {0}},
                                {A::MoveDown, 0, 0, {}, {1}},
                                {A::MoveDown, 0, 0, {}, {2}}}
            << TagList{"B=2", "C=3", "D=4", "A=1"} << true << "   m" << 0 << 3;
        // The entry is both moved and changed, and the mark for changed wins.
        QTest::newRow("a moved row edited is changed")
            << abcd
            << std::vector<Act>{{A::MoveDown, 0, 0, {}, {0}},
                                {A::NewSession},
                                {A::Type, 1, kValue, QStringLiteral("one")}}
            << TagList{"B=2", "A=one", "C=3", "D=4"} << true << " *  " << 0 << 2;
        // Row 0 has nowhere to go, and row 1 could only move by trading places with another
        // selected row. Both stay, and a move that moves nothing must not leave a step.
        QTest::newRow("a row at the top does not move, nor the one held behind it")
            << abcd << std::vector<Act>{{A::MoveUp, 0, 0, {}, {0, 1}}} << abcd << false << "    "
            << 0 << 0;
        // Row 3 is the last entry and row 4 the empty row, which is no place for an entry to pass.
        QTest::newRow("the last entry does not move down onto the empty row")
            << abcd << std::vector<Act>{{A::MoveDown, 0, 0, {}, {3, 4}}} << abcd << false << "    "
            << 0 << 0;
        // A=1 trades places with B=2 and C=3 with D=4. That is the same list as from moving rows 1
        // and 3 up, and so the same marks.
        QTest::newRow("selected rows move down")
            << abcd << std::vector<Act>{{A::MoveDown, 0, 0, {}, {0, 2}}}
            << TagList{"B=2", "A=1", "D=4", "C=3"} << true << " m m" << 0 << 1;
        // CR LF, LF and a lone CR each end a line, and the blank line gives no entry. That leaves
        // four entries put in front of row 0, all taken back by one undo.
        QTest::newRow("pasted lines go before the row, one step")
            << TagList{"A=1"}
            << std::vector<Act>{{A::Paste, 0, 0, QStringLiteral("X=1\r\nY=2\n\nZ\rW=4")}}
            << TagList{"X=1", "Y=2", "Z", "W=4", "A=1"} << true << "++++ " << 0 << 1;
        QTest::newRow("pasted on the last row, lines are appended")
            << TagList{"A=1"} << std::vector<Act>{{A::Paste, 1, 0, QStringLiteral("B=\u00e9")}}
            << TagList{"A=1", "B=\xc3\xa9"} << true << " +" << 0 << 1;
        // With no entries left there are no marks either. Only the deleted count of 4 tells what
        // happened.
        QTest::newRow("new empties the list in one step")
            << abcd << std::vector<Act>{{A::New}} << TagList{} << true << "" << 4 << 1;
        // Line ends are part of a value here and stay as given, where pasting the same text as
        // lines would cut it into entries.
        QTest::newRow("the value editor's text is one step, line breaks kept")
            << TagList{"L=a", "T=1"}
            << std::vector<Act>{{A::SetValue, 0, 0, QStringLiteral("one\r\ntwo\rthree")}}
            << TagList{"L=one\r\ntwo\rthree", "T=1"} << true << "* " << 0 << 1;
        // Reverting adds a step and does not clear the history: the list is unmodified with the
        // index at 3, and undoing can still bring the edits back.
        QTest::newRow("revert to file is one step back to the loaded list")
            << abcd
            << std::vector<Act>{{A::Type, 0, kValue, QStringLiteral("x")},
                                {A::Delete, 0, 0, {}, {2}},
                                {A::Revert}}
            << abcd << false << "    " << 0 << 3;
        // Unlike a single session that ends where it began, the first session was closed, so both
        // steps stay even though the list ends unmodified.
        QTest::newRow("changed back by hand, the marks go")
            << TagList{"A=1"}
            << std::vector<Act>{{A::Type, 0, kValue, QStringLiteral("2")},
                                {A::NewSession},
                                {A::Type, 0, kValue, QStringLiteral("1")}}
            << TagList{"A=1"} << false << " " << 0 << 2;
        // Undo takes back the inserted row, leaving the deletion as the one step in force. The
        // undone step stays above it on the stack, which matters for the redo loop in history().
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
        for (const Act& act : acts) perform(table, act);
        QCOMPARE(table.document.entries(), expected);
        QCOMPARE(table.document.isModified(), modified);
        QCOMPARE(marksOf(table.document), marks);
        QCOMPARE(table.document.deletedCount(), deleted);
        QCOMPARE(table.document.undoStack().index(), steps);

        QUndoStack& history = table.document.undoStack();
        // Kept because undoing moves the index. Redoing has to stop here and not at the end of the
        // stack: in the row that ends with Undo, one more redo would bring back the inserted
        // entry.
        const int done = history.index();
        while (history.canUndo()) history.undo();
        // Compares bytes, so an entry that was deleted, rewritten or moved must return in its old
        // encoding and its old place.
        QCOMPARE(table.document.entries(), start);
        QVERIFY(!table.document.isModified());
        // One blank per loaded entry: undoing must clear the marks as well as the edits.
        QCOMPARE(marksOf(table.document), QString(int(start.size()), QLatin1Char(' ')));
        QCOMPARE(table.document.deletedCount(), 0);
        while (history.index() < done) history.redo();
        QCOMPARE(table.document.entries(), expected);
        // Marks are checked again after redoing, since they have to follow from the list and not
        // from the way it was reached.
        QCOMPARE(marksOf(table.document), marks);
    }

    void aLoadStartsANewHistory() {
        Table table({"A=1"});
        table.type(0, kValue, QStringLiteral("2"));
        QVERIFY(table.document.undoStack().canUndo());
        // Loading replaces what every earlier step refers to. A step kept from the old list would,
        // when undone, put its old entry into the new one.
        table.document.setLoadedList({"B=1"});
        QVERIFY(!table.document.undoStack().canUndo());
        QVERIFY(!table.document.isModified());
        QCOMPARE(table.document.undoStack().undoText(), QString());
    }

    void pasteLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TagList>("added");
        QTest::newRow("CR LF") << "A=1\r\nB=2\r\n" << TagList{"A=1", "B=2"};
        QTest::newRow("LF") << "A=1\nB=2" << TagList{"A=1", "B=2"};
        QTest::newRow("CR") << "A=1\rB=2" << TagList{"A=1", "B=2"};
        // Leading, inner and trailing blank lines all vanish, whichever line end they use, so an
        // empty entry cannot come from pasted text.
        QTest::newRow("empty lines give nothing") << "\n\r\nA=1\n\n\nB=2\n\n"
                                                  << TagList{"A=1", "B=2"};
        QTest::newRow("a line without equals stays without") << "JUST TEXT" << TagList{"JUST TEXT"};
        QTest::newRow("spaces are kept") << " A = 1 " << TagList{" A = 1 "};
        QTest::newRow("only line ends") << "\r\n\n\r" << TagList{};
        // A long line has to arrive whole, as a single entry.
        QTest::newRow("a 300 KB line")
            << QStringLiteral("P=") + QString(300 * 1024, QLatin1Char('Q'))
            << TagList{"P=" + std::string(300 * 1024, 'Q')};
    }

    void pasteLines() {
        QFETCH(QString, text);
        QFETCH(TagList, added);
        Table table({"Z=9"});
        // The return value is the number of entries added, which is 0 for text made up of line
        // ends.
        QCOMPARE(table.document.pasteLines(0, text), int(added.size()));
        TagList expected = added;
        // The lines go in before row 0, so the entry that was there must come last and unchanged.
        expected.push_back("Z=9");
        QCOMPARE(table.document.entries(), expected);
        // However many lines are pasted, they are one step. Pasting nothing leaves no step to
        // undo.
        QCOMPARE(table.document.undoStack().index(), added.empty() ? 0 : 1);
    }

    // Rows cut or copied and pasted come back byte for byte, through the clipboard's
    // exact form: cut all and pasted back, or pasted into another list.
    void rowsRoundTripThroughTheClipboard_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<bool>("cutAll");
        // Some literals are split before the "b" because a hex escape takes every hex digit that
        // follows, so \xa0b would be read as one escape. The entry with NULs passes its length,
        // 10, as its last byte is a NUL as well.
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
        // Either all three rows, or only the entry under test.
        const std::vector<int> rows = cutAll ? std::vector<int>{0, 1, 2} : std::vector<int>{1};
        // The encoded form keeps the borders between entries. "LYRICS=one\n\nthree\n" comes back
        // as one entry, where pasting it as lines would give LYRICS=one and three.
        const EntryListDecode clipboard =
            decodeEntryList(*encodeEntryList(table.document.entriesOf(rows)));
        QVERIFY(clipboard.ok());
        // Cutting is deleting after the entries were encoded. Pasting them back makes the list
        // equal to the loaded one, so it is unmodified, yet the cut and the paste remain two
        // steps.
        if (cutAll) {
            table.document.deleteEntries(rows, QStringLiteral("Cut"));
            QCOMPARE(table.document.pasteEntries(0, clipboard.entries), 3);
            QCOMPARE(table.document.entries(), start);
            QVERIFY(!table.document.isModified());
            QCOMPARE(table.document.undoStack().index(), 2);
            return;
        }
        Table other({"OTHER=1"});
        // Row 1 is the empty last row of the other list, so the entry is appended there.
        QCOMPARE(other.document.pasteEntries(1, clipboard.entries), 1);
        QCOMPARE(other.document.entries(), (TagList{"OTHER=1", entry}));
        // Whatever its bytes, a pasted entry has no counterpart in this list as loaded, so it is
        // marked as added.
        QCOMPARE(marksOf(other.document), QStringLiteral(" +"));
        other.document.undoStack().undo();
        QCOMPARE(other.document.entries(), TagList{"OTHER=1"});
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
        // Row 2 is the empty last row, which already is an empty place to type in. The command
        // changes nothing and leaves the list unmodified.
        QTest::newRow("insert on the last row does nothing")
            << two << RowCommand::Insert << 2 << two << false;
        QTest::newRow("delete the current entry")
            << two << RowCommand::Delete << 0 << TagList{"B=2"} << true;
        QTest::newRow("delete the only entry")
            << TagList{"A=1"} << RowCommand::Delete << 0 << TagList{} << true;
        QTest::newRow("delete on the last row does nothing")
            << two << RowCommand::Delete << 2 << two << false;
        // A row of -1 has to be ignored rather than used as an index.
        QTest::newRow("delete out of range does nothing")
            << two << RowCommand::Delete << -1 << two << false;
        // The row is not used for this command.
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
        // The empty last row must outlive every command, even one that leaves no entries.
        QCOMPARE(table.rowCount(), static_cast<int>(expected.size()) + 1);
        QCOMPARE(table.document.isModified(), modified);
        // The value is everything after the first '=', and empty for an inserted entry. The
        // entries used here have no outer spaces, so the shown text equals the bytes.
        for (int r = 0; r < table.rowCount() - 1; ++r)
            QCOMPARE(
                table.cellText(r, kValue),
                QString::fromStdString(expected[static_cast<std::size_t>(r)]).section(u'=', 1));
    }

    // Write patch asks only about rows the user added or changed: a row as read is
    // written back exactly as it was.
    void editedRowProblems_data() {
        // The two edits are independent of each other. The rows named are positions in a list of
        // three loaded entries, so an appended entry is row 3.
        QTest::addColumn<int>("changedRow");       // its value becomes "y", or -1
        QTest::addColumn<QByteArray>("appended");  // an entry added, or none
        QTest::addColumn<QList<int>>("named");
        QTest::newRow("rows as read are not named") << -1 << QByteArray() << QList<int>{};
        // Row 1 becomes =y, which still has no name, and is now the user's own. Row 0 holds a
        // Latin-1 byte but is as it was read, so it is not named.
        QTest::newRow("a changed row is named, not the one read")
            << 1 << QByteArray() << QList<int>{1};
        QTest::newRow("a valid change is not named") << 2 << QByteArray() << QList<int>{};
        QTest::newRow("an added row is named") << -1 << QByteArray("NO EQUALS") << QList<int>{3};
        // Four base64 characters make only three bytes, far fewer than the fixed fields of a
        // picture block need, so the entry has a good name and a bad value.
        QTest::newRow("an added damaged picture is named")
            << -1 << QByteArray("METADATA_BLOCK_PICTURE=AAAA") << QList<int>{3};
    }

    void editedRowProblems() {
        QFETCH(int, changedRow);
        QFETCH(QByteArray, appended);
        QFETCH(QList<int>, named);
        // Row 0 is not UTF-8 and row 1 has no name, so a check of all rows would name them even
        // with nothing edited. Row 2 is in order.
        Table table({"TITLE=caf\xe9", "=x", "A=b"});
        if (changedRow >= 0) table.document.setEntryValue(changedRow, QStringLiteral("y"));
        if (!appended.isEmpty())
            table.document.appendEntry(appended.toStdString(), QStringLiteral("Add"));
        QList<int> rows;
        for (const RowProblem& problem : table.document.editedRowProblems()) {
            // A row named without a reason would leave the user with nothing to act on.
            QVERIFY(!problem.problem.isEmpty());
            rows << problem.row;
        }
        QCOMPARE(rows, named);
    }
};

QTEST_GUILESS_MAIN(TestDocumentEdits)
#include "tst_documentedits.moc"
