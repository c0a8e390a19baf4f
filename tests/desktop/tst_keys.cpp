// What a key does, proven as a user meets it: the real velmora on an X server with a
// window manager, key events sent to the focused window, the patch written through the
// real save dialog and compared byte for byte.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "ByteBuilder.h"
#include "DesktopSession.h"
#include "TagList.h"
#include "TestFiles.h"
#include "TrickyEntries.h"

namespace {
// A FLAC file whose comment block holds entries.
void writeFlac(const QString& path, const TagList& entries) {
    // The bytes are built in memory and written to the path in one call, so each test makes its
    // own sound file and the entries can hold bytes that no text editor would keep.
    testfiles::write(path, bytes::flacFile(entries));
}

// The patch expected for a list: the entries in order, byte for byte, each ended by CR LF.
// TITLE=Rain and TITLE= give "TITLE=Rain\r\nTITLE=\r\n", an empty entry gives a bare CR LF, and
// breaks inside a value are left as they are, not turned into CR LF.
QByteArray patchOf(const TagList& entries) {
    QByteArray patch;
    for (const std::string& entry : entries) patch += QByteArray::fromStdString(entry) + "\r\n";
    return patch;
}

// A lone E9 byte at the end is not valid UTF-8, so a value decoded and encoded again as UTF-8
// would come back changed.
const std::string kLatin1 = "ARTIST=caf\xE9";
// One break of each kind, CR LF, LF and CR, so that turning all breaks into one kind would show in
// the patch.
const std::string kLines = "LYRICS=one\r\ntwo\nthree\rfour";
// 4 bytes of name and equals sign, then 102400 letters.
const std::string kBig = "BIG=" + std::string(100 * 1024, 'a');
// The breaks are CR, CR LF and LF in this order; the row that uses it deletes the first and
// expects the other two unchanged.
const std::string kMixed = "MIX=a\rb\r\nc\nd";
// A const reference at namespace scope is valid here whether the function returns a reference or a
// temporary, whose life it would extend.
const TagList& kTricky = testfiles::trickyEntries();
// A 31-line value of 16 CR LF and 15 LF breaks, in turn; and the same with its second and
// its next-to-last line edited.
std::string lyrics(const char* second, const char* nextToLast) {
    std::string value = "LYRICS=";
    for (int line = 0; line < 31; ++line) {
        // The last operand is a std::string, so both conditionals give a std::string and the plain
        // C strings are converted to it.
        value += line == 1 ? second : line == 29 ? nextToLast : "line " + std::to_string(line);
        if (line < 30) value += line % 2 ? "\n" : "\r\n";
    }
    return value;
}
const std::string kLyrics = lyrics("line 1", "line 29");
// Opens Edit Value on the current row, and after the keys in between accepts it.
QStringList editValue(const QStringList& keys) {
    // The keys passed in must themselves end with one that closes the dialog, such as ctrl+Return,
    // alt+o or alt+c, because the last step waits for the dialog to be gone. The wait after ctrl+e
    // keeps the first key from reaching the table instead.
    return QStringList{QStringLiteral("ctrl+e"), QStringLiteral("wait:Edit Value")} + keys +
           QStringList{QStringLiteral("gone:Edit Value")};
}
// Yes to the question asked before writing entries that are not valid Vorbis comments,
// or that hold line breaks; to both.
const QStringList kYes{QStringLiteral("answer:alt+y")};
// For the one row that expects both questions. The answers are played one after the other, so
// their number must match the questions asked.
const QStringList kYesYes = kYes + kYes;
}  // namespace

// Each test makes its own temporary folder and its own session, so they share no state and can run
// in any order. The class is declared in a .cpp file, which is why the moc output is included at
// the end.
class TestKeys : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, and a slot named like another with _data added
    // supplies that one's rows.
    void keys_data();
    void keys();
    void startUp_data();
    void startUp();
    void showPicture();
    void doubleClickOpensNothing();
    void directoryListGetsTheKeysBack();
    void flacCoverShown();
};

// Each row starts on the Field cell of the first row, its file named song.flac, and ends
// by writing the patch as proposed, song.tag.txt.
void TestKeys::keys_data() {
    // The values streamed into a row must follow the order of these columns: entries, steps,
    // answers, patch. keys() then fetches them by these names.
    QTest::addColumn<TagList>("entries");
    // A step is one or more keys with spaces between them, as in "Down Down Down", or a word and a
    // colon with its argument: type: for text, wait: and gone: for a window's title, answer: for a
    // key given to a question.
    QTest::addColumn<QStringList>("steps");
    // The keys that answer each question Write patch asks before its dialog.
    QTest::addColumn<QStringList>("answers");
    // The entries expected in the written patch, which keys() turns into bytes with patchOf().
    QTest::addColumn<TagList>("patch");

    // A new entry typed on the empty last row: every key reaches the cell.
    QTest::newRow("a name typed on the last row")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Down"), QStringLiteral("type:TITLE")} << QStringList{}
        << TagList{"TITLE=Rain", "TITLE="};
    // No Return ends the typing, so ctrl+s comes while the name is still being edited, and the
    // patch must hold all ten letters all the same.
    QTest::newRow("a long name typed on the last row")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Down"), QStringLiteral("type:DISCNUMBER")} << QStringList{}
        << TagList{"TITLE=Rain", "DISCNUMBER="};
    // The first Return ends the editing of the name and leaves the cell current, so that Right
    // then moves to the Value cell instead of moving the caret.
    QTest::newRow("name, Enter, Right, value, Enter on the last row")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Down"),      QStringLiteral("type:GENRE"),
                       QStringLiteral("Return"),    QStringLiteral("Right"),
                       QStringLiteral("type:Jazz"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Rain", "GENRE=Jazz"};
    // Down from the Value cell stays in the Value column, so Left is needed before the second name
    // is typed. The second entry also needs a new empty row to have appeared below the first.
    QTest::newRow("two new entries one after the other")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Down"),      QStringLiteral("type:DATE"),
                       QStringLiteral("Return"),    QStringLiteral("Right"),
                       QStringLiteral("type:2024"), QStringLiteral("Return Down"),
                       QStringLiteral("Left"),      QStringLiteral("type:MOOD"),
                       QStringLiteral("Return"),    QStringLiteral("Right"),
                       QStringLiteral("type:calm"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Rain", "DATE=2024", "MOOD=calm"};
    // With no entries the empty last row is also the first, so no Down is needed. The result has
    // an empty name, "=Rain", and that is why a question is expected.
    QTest::newRow("a value typed on the last row")
        << TagList{}
        << QStringList{QStringLiteral("Right"), QStringLiteral("type:Rain"),
                       QStringLiteral("Return")}
        << kYes << TagList{"=Rain"};
    // Three Downs pass the three entries and reach the empty row. Only one question is expected,
    // although the list holds both line breaks and a Latin-1 byte: the Latin-1 entry was read from
    // the file and not touched.
    QTest::newRow("a new entry after Latin-1, multi-line and 100 KB entries")
        << TagList{kLatin1, kLines, kBig}
        << QStringList{QStringLiteral("Down Down Down"), QStringLiteral("type:MOOD"),
                       QStringLiteral("Return"),         QStringLiteral("Right"),
                       QStringLiteral("type:calm"),      QStringLiteral("Return")}
        << kYes << TagList{kLatin1, kLines, kBig, "MOOD=calm"};

    // Field names complete inline; the keys keep their meaning.
    QTest::newRow("Down after a whole name moves down")
        << TagList{"TITLE=Rain", "ALBUM=Sky"}
        << QStringList{QStringLiteral("type:ARTIST"), QStringLiteral("Down"),
                       QStringLiteral("type:x")}
        << QStringList{} << TagList{"ARTIST=Rain", "x=Sky"};
    // GEN is completed with RE, and Return takes the whole name; the value Rain is not touched.
    QTest::newRow("Enter keeps the suggestion")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("type:GEN"), QStringLiteral("Return")} << QStringList{}
        << TagList{"GENRE=Rain"};
    // Only the missing end comes from the suggestion: gen and RE give genRE, not GENRE.
    QTest::newRow("the typed letters stay as typed")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("type:gen"), QStringLiteral("Return")} << QStringList{}
        << TagList{"genRE=Rain"};
    // The suggested RE is selected text after the caret, so Delete removes it and leaves the typed
    // GEN.
    QTest::newRow("Delete drops the suggestion")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("type:GEN"), QStringLiteral("Delete"),
                       QStringLiteral("Return")}
        << QStringList{} << TagList{"GEN=Rain"};
    // The first Backspace takes away only the suggested RE. Had it also erased a typed letter, the
    // name would be GE.
    QTest::newRow("Backspace drops the suggestion")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("type:GEN"), QStringLiteral("BackSpace"),
                       QStringLiteral("Return")}
        << QStringList{} << TagList{"GEN=Rain"};
    // The name is typed on the second row, where Up must keep GENRE and then move; x therefore
    // replaces TITLE on the first row. An Up that went to a completion list would leave the first
    // row unchanged.
    QTest::newRow("Up after a suggestion keeps it and moves up")
        << TagList{"TITLE=Rain", "ALBUM=Sky"}
        << QStringList{QStringLiteral("Down"), QStringLiteral("type:GEN"), QStringLiteral("Up"),
                       QStringLiteral("type:x")}
        << QStringList{} << TagList{"x=Rain", "GENRE=Sky"};
    // Tab takes the suggestion as Return does, and ctrl+s is pressed straight after it.
    QTest::newRow("Tab after a suggestion keeps it")
        << TagList{"TITLE=Rain"} << QStringList{QStringLiteral("type:GEN"), QStringLiteral("Tab")}
        << QStringList{} << TagList{"GENRE=Rain"};
    // The name to suggest comes from the first row of the same list: myf is completed with IELD to
    // myfIELD, again with the typed letters kept.
    QTest::newRow("a name of the list completes")
        << TagList{"MYFIELD=1", "TITLE=Rain"}
        << QStringList{QStringLiteral("Down"), QStringLiteral("type:myf"), QStringLiteral("Return")}
        << QStringList{} << TagList{"MYFIELD=1", "myfIELD=Rain"};

    // The table's keys.
    QTest::newRow("typing replaces the text")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("type:Snow"),
                       QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Snow"};
    // Backspace on a cell that is not being edited clears the whole text, so x is left alone;
    // erasing one letter would give Raix.
    QTest::newRow("Backspace opens the editor and erases the text")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("BackSpace"),
                       QStringLiteral("type:x"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=x"};
    // The text is not selected, so y is added to Rain and gives Rainy.
    QTest::newRow("F2 keeps the text, the caret at its end")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("F2"), QStringLiteral("type:y"),
                       QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Rainy"};
    // Unlike F2, Return selects the text, so Hail replaces Rain instead of following it.
    QTest::newRow("Enter opens the editor with the text selected")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("Return"),
                       QStringLiteral("type:Hail"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Hail"};
    // Home and A give ARain, End and Z give ARainZ, then Left puts the caret before the Z and m
    // gives ARainmZ.
    QTest::newRow("Home, End and Left move within the editor")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"),  QStringLiteral("F2"),     QStringLiteral("Home"),
                       QStringLiteral("type:A"), QStringLiteral("End"),    QStringLiteral("type:Z"),
                       QStringLiteral("Left"),   QStringLiteral("type:m"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=ARainmZ"};
    // The extra Right at the end and the extra Lefts at the start must not close the editor: "!"
    // still lands after Rain and "<" before it. Had a key moved to another cell, the character
    // would have replaced that cell's text.
    QTest::newRow("Left and Right at the ends stay in the editor")
        << TagList{"TITLE=Rain", "ALBUM=Sky"}
        << QStringList{QStringLiteral("Right"),       QStringLiteral("F2"),
                       QStringLiteral("Right Right"), QStringLiteral("type:!"),
                       QStringLiteral("Home"),        QStringLiteral("Left Left"),
                       QStringLiteral("type:<"),      QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=<Rain!", "ALBUM=Sky"};
    // Escape neither closes the editor nor brings the old text back, so s is added to Snow. Had it
    // closed the editor, s would have replaced the text.
    QTest::newRow("Escape does nothing in the editor")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("type:Snow"),
                       QStringLiteral("Escape"), QStringLiteral("type:s"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Snows"};
    // F2 and x make 1x, which Down must keep; y then replaces the 2 below, as the editor there is
    // opened by typing.
    QTest::newRow("Down closes the editor and moves")
        << TagList{"A=1", "B=2"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("F2"),     QStringLiteral("type:x"),
                       QStringLiteral("Down"),  QStringLiteral("type:y"), QStringLiteral("Return")}
        << QStringList{} << TagList{"A=1x", "B=y"};
    // The same upwards: 2x is kept on the second row and y replaces the 1 on the first.
    QTest::newRow("Up closes the editor and moves")
        << TagList{"A=1", "B=2"}
        << QStringList{QStringLiteral("Down"),   QStringLiteral("Right"), QStringLiteral("F2"),
                       QStringLiteral("type:x"), QStringLiteral("Up"),    QStringLiteral("type:y"),
                       QStringLiteral("Return")}
        << QStringList{} << TagList{"A=y", "B=2x"};
    // Next is the X name of the Page Down key. The few rows fit on one page, so it goes to the
    // empty row after the last entry, and z typed in its Value cell gives "=z", an entry without a
    // name, hence the question.
    QTest::newRow("Page Down closes the editor and moves")
        << TagList{"A=1", "B=2", "C=3"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("F2"),     QStringLiteral("type:x"),
                       QStringLiteral("Next"),  QStringLiteral("type:z"), QStringLiteral("Return")}
        << kYes << TagList{"A=1x", "B=2", "C=3", "=z"};
    // There is no Return: Tab itself must keep Snow, and ctrl+s must still work with the focus
    // outside the table.
    QTest::newRow("Tab leaves the table, keeping the text")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("type:Snow"), QStringLiteral("Tab")}
        << QStringList{} << TagList{"TITLE=Snow"};
    // In a Qt line edit Ctrl+Delete erases up to the end of a word. With the caret at the start of
    // "two words" that would leave part of the value, so the missing row shows that the window's
    // own command took the key.
    QTest::newRow("Ctrl+Delete while editing deletes the row")
        << TagList{"A=1", "B=two words", "C=3"}
        << QStringList{QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("F2"),
                       QStringLiteral("Home"), QStringLiteral("ctrl+Delete")}
        << QStringList{} << TagList{"A=1", "C=3"};
    // The new row goes above the current one and is left empty. It is written as an empty line,
    // "A=1\r\n\r\nB=2\r\n", after one question.
    QTest::newRow("Ctrl+I while editing inserts a row")
        << TagList{"A=1", "B=2"}
        << QStringList{QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("F2"),
                       QStringLiteral("ctrl+i")}
        << kYes << TagList{"A=1", "", "B=2"};

    // Edit Value: accepted and left from the keyboard, and nothing changed that was not
    // edited.
    QTest::newRow("Ctrl+Enter accepts Edit Value")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right")} +
               editValue({QStringLiteral("ctrl+End"), QStringLiteral("type:x"),
                          QStringLiteral("ctrl+Return")})
        << QStringList{} << TagList{"TITLE=Rainx"};
    // The same edit as in the row before, accepted through the button's letter instead of
    // Ctrl+Enter.
    QTest::newRow("Alt+O accepts Edit Value")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right")} +
               editValue(
                   {QStringLiteral("ctrl+End"), QStringLiteral("type:x"), QStringLiteral("alt+o")})
        << QStringList{} << TagList{"TITLE=Rainx"};
    // The x typed before the cancel must not reach the list, so the patch equals the entries read.
    QTest::newRow("Alt+C cancels Edit Value")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right")} +
               editValue(
                   {QStringLiteral("ctrl+End"), QStringLiteral("type:x"), QStringLiteral("alt+c")})
        << QStringList{} << TagList{"TITLE=Rain"};
    // Return puts in a single LF, not CR LF, and does not accept the dialog. The value now holds a
    // line break, so a question comes before the save dialog.
    QTest::newRow("Enter is a line break in Edit Value")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right")} +
               editValue({QStringLiteral("ctrl+End"), QStringLiteral("Return"),
                          QStringLiteral("type:y"), QStringLiteral("ctrl+Return")})
        << kYes << TagList{"TITLE=Rain\ny"};
    // Tab moves the focus on, so x must not enter the text; shift+Tab comes back with the caret
    // still at the end, and y gives Rainy. Were Tab typed as a character, the value would hold a
    // tab and an x.
    QTest::newRow("Tab leaves Edit Value's text")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right")} +
               editValue({QStringLiteral("ctrl+End"), QStringLiteral("Tab"),
                          QStringLiteral("type:x"), QStringLiteral("shift+Tab"),
                          QStringLiteral("type:y"), QStringLiteral("ctrl+Return")})
        << QStringList{} << TagList{"TITLE=Rainy"};
    // C2 A0 is U+00A0, which Qt's toPlainText() gives back as a plain space, so a value rewritten
    // from the dialog's text without an edit would change. The literal is split before the b
    // because b is a hex digit and would be read as part of the escape.
    QTest::newRow("Edit Value without an edit keeps a no-break space")
        << TagList{"NBSP=a\xc2\xa0" "b"} << QStringList{QStringLiteral("Right")} + editValue({QStringLiteral("ctrl+Return")})
        << QStringList{} << TagList{"NBSP=a\xc2\xa0" "b"};
    // E2 80 A8 is U+2028, which Qt's toPlainText() gives back as a line feed. An unedited value
    // must not be rewritten from it, and with no line feed in the value no question is expected.
    QTest::newRow("Edit Value without an edit keeps a line separator")
        << TagList{"LS=a\xe2\x80\xa8" "b"} << QStringList{QStringLiteral("Right")} + editValue({QStringLiteral("ctrl+Return")})
        << QStringList{} << TagList{"LS=a\xe2\x80\xa8" "b"};
    // E9 begins a three-byte UTF-8 sequence, but the n after A0 cannot continue it, so the value
    // does not decode as UTF-8. Decoded and encoded again, these bytes would be lost.
    QTest::newRow("Edit Value without an edit keeps Latin-1 bytes")
        << TagList{"ARTIST=caf\xe9\xa0noir"}
        << QStringList{QStringLiteral("Right")} + editValue({QStringLiteral("ctrl+Return")})
        << QStringList{} << TagList{"ARTIST=caf\xe9\xa0noir"};
    // ctrl+Home and Right put the caret after the a, and Delete removes the CR, joining a and b.
    // The CR LF and the LF after it must keep their kinds.
    QTest::newRow("Edit Value keeps the kind of the breaks it did not delete")
        << TagList{kMixed}
        << QStringList{QStringLiteral("Right")} +
               editValue({QStringLiteral("ctrl+Home"), QStringLiteral("Right"),
                          QStringLiteral("Delete"), QStringLiteral("ctrl+Return")})
        << kYes << TagList{"MIX=ab\r\nc\nd"};
    QTest::newRow("Edit Value edited in two places keeps every other break's kind")
        << TagList{kLyrics}
        << QStringList{QStringLiteral("Right")} +
               editValue({QStringLiteral("ctrl+Home"), QStringLiteral("Down"),
                          QStringLiteral("End"), QStringLiteral("type:!"),
                          QStringLiteral("ctrl+End"), QStringLiteral("Up"), QStringLiteral("End"),
                          QStringLiteral("type:?"), QStringLiteral("ctrl+Return")})
        << kYes << TagList{lyrics("line 1!", "line 29?")};
    // F2 on the Field cell adds 2 to each name, while the values have what is easily lost: tabs at
    // both ends, a line feed at the end, a Latin-1 byte. Two questions are expected here, whereas
    // rows that leave a Latin-1 entry untouched expect none for it.
    QTest::newRow("renaming a field keeps the value's bytes")
        << TagList{"TAB=\ta\t", "TRAIL=x\n", "ARTIST=caf\xe9"}
        << QStringList{QStringLiteral("F2"),     QStringLiteral("type:2"), QStringLiteral("Return"),
                       QStringLiteral("Down"),   QStringLiteral("F2"),     QStringLiteral("type:2"),
                       QStringLiteral("Return"), QStringLiteral("Down"),   QStringLiteral("F2"),
                       QStringLiteral("type:2"), QStringLiteral("Return")}
        << kYesYes << TagList{"TAB2=\ta\t", "TRAIL2=x\n", "ARTIST2=caf\xe9"};

    // Rows through the clipboard come back byte for byte.
    QTest::newRow("cut all and paste back")
        << kTricky
        << QStringList{QStringLiteral("ctrl+a"), QStringLiteral("ctrl+x"), QStringLiteral("ctrl+v")}
        << kYes << kTricky;

    // Finding moves the current cell and changes nothing.
    QTest::newRow("Find goes to the first row holding the text")
        << TagList{"TITLE=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=rain"}
        << QStringList{QStringLiteral("ctrl+f"), QStringLiteral("type:rain"),
                       QStringLiteral("Escape"), QStringLiteral("type:x"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Snow", "ARTIST=Ana", "ALBUM=x", "COMMENT=rain"};
    // Typing rain stops at Rainy Days, as case does not matter, and Return goes on to the COMMENT
    // row. x then replaces its value, which shows that the matching Value cell is the current one.
    QTest::newRow("Enter in the find bar goes to the next match")
        << TagList{"TITLE=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=rain"}
        << QStringList{QStringLiteral("ctrl+f"), QStringLiteral("type:rain"),
                       QStringLiteral("Return"), QStringLiteral("Escape"),
                       QStringLiteral("type:x"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=x"};
    // The letters ra match Rainy Days, but raz matches nothing, so the current cell goes back to
    // the Field cell of the first row, and NAME replaces TITLE.
    QTest::newRow("a search typed on to no match goes back where it began")
        << TagList{"TITLE=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=rain"}
        << QStringList{QStringLiteral("ctrl+f"), QStringLiteral("type:raz"),
                       QStringLiteral("Escape"), QStringLiteral("type:NAME"),
                       QStringLiteral("Return")}
        << QStringList{} << TagList{"NAME=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=rain"};
    // The search goes round at both ends: typing stops at ALBUM, the first F3 goes to COMMENT, the
    // second past the end back to ALBUM, and Shift+F3 from there past the start to COMMENT.
    // Without going round, x would land in ALBUM.
    QTest::newRow("F3 and Shift+F3 after the bar is closed")
        << TagList{"TITLE=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=rain"}
        << QStringList{QStringLiteral("ctrl+f"), QStringLiteral("type:rain"),
                       QStringLiteral("Escape"), QStringLiteral("F3"),
                       QStringLiteral("F3"),     QStringLiteral("shift+F3"),
                       QStringLiteral("type:x"), QStringLiteral("Return")}
        << QStringList{} << TagList{"TITLE=Snow", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=x"};

    // Dialogs and questions take the keys as they show.
    QTest::newRow("Get Tag from twice, the second name typed over the first")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("ctrl+o"),          QStringLiteral("wait:Open"),
                       QStringLiteral("type:other.flac"), QStringLiteral("Return"),
                       QStringLiteral("wait:other.flac"), QStringLiteral("ctrl+o"),
                       QStringLiteral("wait:Open"),       QStringLiteral("type:song.flac"),
                       QStringLiteral("Return"),          QStringLiteral("wait:song.flac")}
        << QStringList{} << TagList{"TITLE=Rain"};
    // The list was edited, so typing o, which chooses other.flac, brings a question. Escape stays
    // with song.flac, and the last wait needs the Directory window to be active again without a
    // second question. ctrl+s then writes the patch of song.flac with Snow in it.
    QTest::newRow("a question from the Directory window answered with Escape, once")
        << TagList{"TITLE=Rain"}
        << QStringList{QStringLiteral("Right"),
                       QStringLiteral("type:Snow"),
                       QStringLiteral("Return"),
                       QStringLiteral("alt+f"),
                       QStringLiteral("d"),
                       QStringLiteral("wait:Directory"),
                       QStringLiteral("type:o"),
                       QStringLiteral("answer:Escape"),
                       QStringLiteral("wait:Directory")}
        << QStringList{} << TagList{"TITLE=Snow"};

    // Entries the keys do not touch keep their bytes.
    QTest::newRow("Latin-1 and multi-line entries kept while another is typed in")
        << TagList{kLatin1, "TITLE=Rain", kLines}
        << QStringList{QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("type:Snow"),
                       QStringLiteral("Return")}
        << kYes << TagList{kLatin1, "TITLE=Snow", kLines};
    // Both cells are opened and closed, the value with Return and the name with F2, and nothing is
    // typed. Closing an unchanged editor must not write its text back, as a one-line editor may
    // not keep the three kinds of breaks.
    QTest::newRow("a multi-line entry opened and closed keeps its bytes")
        << TagList{kLines}
        << QStringList{QStringLiteral("Right"), QStringLiteral("Return"), QStringLiteral("Return"),
                       QStringLiteral("Left"),  QStringLiteral("F2"),     QStringLiteral("Return")}
        << kYes << TagList{kLines};
    // The same with a byte that is not UTF-8. No question is expected, since the entry still
    // counts as untouched.
    QTest::newRow("a Latin-1 entry opened and closed keeps its bytes")
        << TagList{kLatin1}
        << QStringList{QStringLiteral("Right"), QStringLiteral("Return"), QStringLiteral("Return"),
                       QStringLiteral("Left"),  QStringLiteral("F2"),     QStringLiteral("Return")}
        << QStringList{} << TagList{kLatin1};
    // F2 puts the caret after the 102400 letters, so b becomes the last byte and the rest must
    // come through whole.
    QTest::newRow("a 100 KB value with a character added")
        << TagList{kBig, "TITLE=Rain"}
        << QStringList{QStringLiteral("Right"), QStringLiteral("F2"), QStringLiteral("type:b"),
                       QStringLiteral("Return")}
        << QStringList{} << TagList{kBig + "b", "TITLE=Rain"};
}

// Runs once for each row: writes the files, starts velmora, plays the keys, saves, and compares
// the patch. The QVERIFY and QCOMPARE macros return from the function on failure, so a later step
// never runs after a failed one.
void TestKeys::keys() {
    QFETCH(TagList, entries);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, answers);
    QFETCH(TagList, patch);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writeFlac(folder.filePath(QStringLiteral("song.flac")), entries);
    // Another sound file beside it, for the rows that open one or list the folder.
    writeFlac(folder.filePath(QStringLiteral("other.flac")), {"OTHER=1"});

    // Declared after the folder, so it is destroyed before it, and the folder is not removed while
    // the session object still exists.
    DesktopSession velmora;
    // start() and play() give back an empty string when all went well and otherwise a message,
    // which QVERIFY2 prints.
    const QString started = velmora.start(
        folder.path(), {QStringLiteral("--import-tag-from"), QStringLiteral("song.flac")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // The order matters: ctrl+s brings the questions first, and the save dialog shows only once
    // they are answered. Return then accepts the proposed name, so the patch lands beside the
    // sound file.
    const QString played =
        velmora.play(steps + QStringList{QStringLiteral("ctrl+s")} + answers +
                     QStringList{QStringLiteral("wait:Save"), QStringLiteral("Return")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    const QString written = folder.filePath(QStringLiteral("song.tag.txt"));
    // The patch is written by another process, so the file may not be there yet when the last key
    // has been sent.
    QVERIFY2(DesktopSession::waitForFile(written), "no patch was written");
    QCOMPARE(testfiles::read(written), patchOf(patch));
}

// How the window starts: a file named alone on the command line is loaded, and the
// window fits the screen (1280 × 900) at any scale.
void TestKeys::startUp_data() {
    // Only the command line and the environment differ between the rows; the file is the same, and
    // startUp() writes it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<TagList>("patch");
    // These must equal the entries startUp() writes to song.flac, so change the two together. The
    // Latin-1 byte also shows that a file loaded and saved untouched keeps its bytes.
    const TagList entries{"TITLE=Rain", "ARTIST=caf\xe9"};
    QTest::newRow("velmora FILE") << QStringList{QStringLiteral("song.flac")} << QStringList{}
                                  << entries;
    // QT_SCALE_FACTOR multiplies Qt's sizes, so the window has only 640 × 450 of Qt's units to fit
    // in.
    QTest::newRow("at twice the scale")
        << QStringList{QStringLiteral("--import-tag-from"), QStringLiteral("song.flac")}
        << QStringList{QStringLiteral("QT_SCALE_FACTOR=2")} << entries;
    // At this scale about 426 × 300 units are left, which a window of fixed or large minimum size
    // would exceed.
    QTest::newRow("at three times the scale")
        << QStringList{QStringLiteral("--import-tag-from"), QStringLiteral("song.flac")}
        << QStringList{QStringLiteral("QT_SCALE_FACTOR=3")} << entries;
}

void TestKeys::startUp() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(TagList, patch);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writeFlac(folder.filePath(QStringLiteral("song.flac")), {"TITLE=Rain", "ARTIST=caf\xe9"});

    DesktopSession velmora;
    const QString started = velmora.start(folder.path(), arguments, environment);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // The title begins with the file's name once it is loaded, which is checked before any key is
    // sent.
    QVERIFY2(DesktopSession::activeTitle().startsWith(QStringLiteral("song.flac")),
             qPrintable(DesktopSession::activeTitle()));
    const QRect window = DesktopSession::activeGeometry();
    // contains() needs the whole window inside the screen, so a window of fitting size but partly
    // outside fails too. The message shows its position and size.
    QVERIFY2(QRect(0, 0, 1280, 900).contains(window), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(window.x())
                                                                     .arg(window.y())
                                                                     .arg(window.width())
                                                                     .arg(window.height())));
    // No answer stands between ctrl+s and the save dialog: an untouched Latin-1 entry is expected
    // to raise no question.
    const QString played = velmora.play(
        {QStringLiteral("ctrl+s"), QStringLiteral("wait:Save"), QStringLiteral("Return")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    const QString written = folder.filePath(QStringLiteral("song.tag.txt"));
    QVERIFY2(DesktopSession::waitForFile(written), "no patch was written");
    QCOMPARE(testfiles::read(written), patchOf(patch));
}

// Edit > Show Picture on a picture found by its field, from an encoder's file: the dialog
// opens from the menu's keys and closes with Escape, and the list stays as read.
void TestKeys::showPicture() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString sound = folder.filePath(QStringLiteral("cover.opus"));
    // The test works on a copy because the patch is written beside the sound file, which would
    // otherwise be the fixtures folder.
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_FIXTURES "/opus-picture.opus"), sound));

    DesktopSession velmora;
    const QString started = velmora.start(folder.path(), {QStringLiteral("cover.opus")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // The find bar is used to make the picture's row current, as Show Picture works on that row;
    // closing the bar leaves it so. Waiting until the Picture window is gone keeps ctrl+s from
    // going to the dialog.
    const QString played = velmora.play(
        {QStringLiteral("ctrl+f"), QStringLiteral("type:METADATA_BLOCK"), QStringLiteral("Escape"),
         QStringLiteral("alt+e"), QStringLiteral("s"), QStringLiteral("wait:Picture"),
         QStringLiteral("Escape"), QStringLiteral("gone:Picture"), QStringLiteral("ctrl+s"),
         QStringLiteral("wait:Save"), QStringLiteral("Return")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    const QString written = folder.filePath(QStringLiteral("cover.tag.txt"));
    QVERIFY2(DesktopSession::waitForFile(written), "no patch was written");
    QCOMPARE(testfiles::read(written),
             testfiles::read(QStringLiteral(VELMORA_FIXTURES "/expected/opus-picture.opus.patch")));
}

// A double click on a cell only makes it current: F2 then opens its editor with the caret
// after the text, so the one entry changed is the clicked one with "Z" added. Had the
// double click opened the editor with the text selected, "Z" would replace it.
void TestKeys::doubleClickOpensNothing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TagList entries;
    // Forty rows, FIELD0 to FIELD39, so that the list reaches down to the clicked point. All
    // values are alike, and only the field name tells which row was hit.
    for (int n = 0; n < 40; ++n) entries.push_back("FIELD" + std::to_string(n) + "=value");
    writeFlac(folder.filePath(QStringLiteral("song.flac")), entries);

    DesktopSession velmora;
    const QString started = velmora.start(folder.path(), {QStringLiteral("song.flac")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // The click must land on a Value cell: on a Field cell the Z would come before the equals sign
    // and the comparison below would fail.
    const QString played =
        velmora.play({QStringLiteral("doubleclick:0.7,0.5"), QStringLiteral("F2"),
                      QStringLiteral("type:Z"), QStringLiteral("Return"), QStringLiteral("ctrl+s"),
                      QStringLiteral("wait:Save"), QStringLiteral("Return")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    const QString written = folder.filePath(QStringLiteral("song.tag.txt"));
    QVERIFY2(DesktopSession::waitForFile(written), "no patch was written");
    // Splitting at LF leaves the CR at the end of each line and one empty piece after the last LF,
    // so 40 entries give 41 pieces.
    const QList<QByteArray> lines = testfiles::read(written).split('\n');
    QCOMPARE(lines.size(), qsizetype(entries.size()) + 1);
    int changed = 0;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        // The CR is added because the split took only the LF away.
        const QByteArray was = QByteArray::fromStdString(entries[n]) + '\r';
        if (lines[qsizetype(n)] == was) continue;
        ++changed;
        QCOMPARE(lines[qsizetype(n)], QByteArray::fromStdString(entries[n]) + "Z\r");
    }
    // Which row was hit does not matter, only that it was exactly one; 0 would mean that the Z
    // reached no entry.
    QCOMPARE(changed, 1);
}

// In the Directory window, a file chosen while the list is edited asks to write a patch
// first; once it is written through the save dialog, the keys go to the list again: Up
// chooses the file before, and Ctrl+S writes that file's patch.
void TestKeys::directoryListGetsTheKeysBack() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The names sort as other, song, third, so song.flac, opened first, has a neighbour on both
    // sides: Down chooses third.flac and Up comes back.
    writeFlac(folder.filePath(QStringLiteral("other.flac")), {"OTHER=1"});
    writeFlac(folder.filePath(QStringLiteral("song.flac")), {"TITLE=Rain"});
    writeFlac(folder.filePath(QStringLiteral("third.flac")), {"THIRD=3"});

    DesktopSession velmora;
    const QString started = velmora.start(folder.path(), {QStringLiteral("song.flac")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const QString song = folder.filePath(QStringLiteral("song.tag.txt"));
    // Snow makes the list edited, so Down brings the question, alt+w chooses to write the patch,
    // and Return accepts the name. The last wait is for the Directory window, which must be active
    // again before the next keys are sent.
    QString played = velmora.play(
        {QStringLiteral("Right"), QStringLiteral("type:Snow"), QStringLiteral("Return"),
         QStringLiteral("alt+f"), QStringLiteral("d"), QStringLiteral("wait:Directory"),
         QStringLiteral("Down"), QStringLiteral("answer:alt+w"), QStringLiteral("wait:Save"),
         QStringLiteral("Return"), QStringLiteral("wait:Directory")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    QVERIFY2(DesktopSession::waitForFile(song), "no patch was written");
    QCOMPARE(testfiles::read(song), QByteArray("TITLE=Snow\r\n"));
    // Without this the second wait for the same path would be met at once by the first patch, and
    // saving again would meet a file that already exists.
    QVERIFY(QFile::remove(song));
    // No wait for the Directory window and no click come first: Up works only if the list has the
    // focus again by itself.
    played = velmora.play({QStringLiteral("Up"), QStringLiteral("ctrl+s"),
                           QStringLiteral("wait:Save"), QStringLiteral("Return")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    QVERIFY2(DesktopSession::waitForFile(song), "Up did not choose song.flac in the list");
    // The value is Rain again: writing a patch does not change the sound file, and choosing
    // song.flac again reads it afresh without the earlier edit.
    QCOMPARE(testfiles::read(song), QByteArray("TITLE=Rain\r\n"));
    // Had Up not reached the list, ctrl+s would have written the patch of third.flac, still the
    // chosen file.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("third.tag.txt"))));
}

// A FLAC file's cover in a PICTURE block of its own, as metaflac puts it there: Show
// Picture of the file's pictures opens it from its key, and the patch holds the comments
// alone, the picture staying the file's.
void TestKeys::flacCoverShown() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString sound = folder.filePath(QStringLiteral("cover.flac"));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_FIXTURES "/flac-tags.flac"), sound));
    // QFile::copy takes over the permissions, so a copy of a read-only fixture could not be
    // changed by metaflac.
    QVERIFY(QFile::setPermissions(sound, QFile::ReadOwner | QFile::WriteOwner));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString cover = folder.filePath(QStringLiteral("cover.png"));
    QVERIFY(image.save(cover, "PNG"));
    QProcess metaflac;
    // The fields between the bars are type, MIME type, description, dimensions and file. Type 3 is
    // the front cover, and the empty fields let metaflac read the MIME type and the dimensions
    // from the PNG itself.
    metaflac.start(QStringLiteral("metaflac"),
                   {QStringLiteral("--import-picture-from=3||Front||") + cover, sound});
    // waitForFinished() is false if metaflac could not be started or took over 30 seconds, and the
    // exit code is read only after it has ended. The test therefore fails, and is not skipped,
    // where metaflac is not installed.
    QVERIFY(metaflac.waitForFinished(30000) && metaflac.exitCode() == 0);

    DesktopSession velmora;
    const QString started = velmora.start(folder.path(), {QStringLiteral("cover.flac")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // alt+i alone opens the picture; unlike in showPicture(), no row is made current first, since
    // this picture is not an entry of the list.
    const QString played = velmora.play({QStringLiteral("alt+i"), QStringLiteral("wait:Picture"),
                                         QStringLiteral("Escape"), QStringLiteral("gone:Picture"),
                                         QStringLiteral("ctrl+s"), QStringLiteral("wait:Save"),
                                         QStringLiteral("Return")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    const QString written = folder.filePath(QStringLiteral("cover.tag.txt"));
    QVERIFY2(DesktopSession::waitForFile(written), "no patch was written");
    // The expected patch is the one kept for flac-tags.flac, the fixture copied above, so the
    // added picture must leave no trace in it.
    QCOMPARE(testfiles::read(written),
             testfiles::read(QStringLiteral(VELMORA_FIXTURES "/expected/flac-tags.flac.patch")));
}

// The test process needs no display connection through Qt, as the windows belong to the velmora
// process it starts; QImage works without a GUI application object.
QTEST_GUILESS_MAIN(TestKeys)
#include "tst_keys.moc"
