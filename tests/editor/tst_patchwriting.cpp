/*
 * Table-driven Qt tests for the steps between asking for a patch and having it on disk. A row
 * builds a small sound file in a temporary folder, loads it into a TagDocument, appends entries
 * and hands the document to PatchWriting. In sequence() the test plays the user, answering
 * questions and picking a file until the writing reports itself finished, then compares questions,
 * state, message, file bytes and modified flag with the row. A second table probes the question
 * about an oversized comment block, down to the exact byte.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "PatchWriting.h"
#include "TagDocument.h"
#include "TestFiles.h"

using Kind = PatchWriting::Question::Kind;
using State = PatchWriting::State;
using Lines = std::vector<std::string>;

namespace {
// The sound file a row's document was loaded from.
enum class Sound { Flac, CutFlac, Ogg };
// What the row chooses in the save dialog.
enum class Choice { NewFile, ExistingPatch, OtherFile, TheSoundFile, Cancel, MissingFolder };

// What a row asks and expects: the questions in order, the answers given to them, and
// how the write ends.
struct Expected {
    // Runs in step with rows: rows[i] holds the zero-based positions of the entries that
    // questions[i] is about. A question about no particular entry has an empty vector there, so
    // {{}} means one question without rows, while {} means no question at all.
    QList<Kind> questions;
    QList<std::vector<int>> rows;
    State state;
    QString message;  // "{file}" for the file chosen, "{sound}" for the sound file
    // Also selects the closing checks: true demands the exact patch and a cleared modified flag,
    // false demands other contents and an unchanged flag.
    bool written;     // the chosen file holds the list as a patch afterwards
};

// The vendor is a parameter because its length counts towards the comment block, whose size some
// rows must hit to the byte. Those rows also rely on both entries being 10 bytes long.
std::string soundBytes(Sound sound, const std::string& vendor = "v") {
    const Lines entries{"TITLE=Rain", "ARTIST=Ana"};
    switch (sound) {
        case Sound::Flac:
            return bytes::flacFile(entries, vendor);
        case Sound::CutFlac:
            // The cut falls inside the tags. Rows using this file expect the first added entry at
            // position 1, so one of the two entries still loads and the list counts as not read
            // whole.
            return bytes::flacFile(entries, vendor).substr(0, 70);
        case Sound::Ogg:
            return bytes::oggFile(OggCodec::Vorbis, entries, vendor);
    }
    return {};
}

QString fileName(Choice choice, Sound sound) {
    switch (choice) {
        case Choice::NewFile:
        // Cancel needs a name too: it is not handed to the writing, but the closing check reads
        // that path and must not find a patch there.
        case Choice::Cancel:
            return QStringLiteral("new.tag.txt");
        case Choice::ExistingPatch:
            return QStringLiteral("old.tag.txt");
        case Choice::OtherFile:
            return QStringLiteral("notes.txt");
        case Choice::TheSoundFile:
            // Has to equal the name sequence() gives the sound file, so that the choice points at
            // that very file.
            return sound == Sound::Ogg ? QStringLiteral("song.ogg") : QStringLiteral("song.flac");
        case Choice::MissingFolder:
            // The test does not create this folder, so opening a file in it for writing fails.
            return QStringLiteral("missing/new.tag.txt");
    }
    // Every enumerator returns above; this gives the path after the switch a value.
    return {};
}
}  // namespace

// Test columns and QFETCH keep their values in QVariant, which needs these declarations for types
// Qt does not know. The macro specialises a Qt template, so it stands outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Sound)
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Expected)

// Every Write patch as the window walks it, without a window: which questions are asked
// in which order and about which rows, what a No does, what the file chosen leads to,
// and when the list counts as saved.
class TestPatchWriting : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name: a slot ending in _data fills the table for the slot
    // without the suffix, so renaming one means renaming the other.
    void sequence_data();
    void sequence();
    void tooLargeForTheSoundFile_data();
    void tooLargeForTheSoundFile();
};

void TestPatchWriting::sequence_data() {
    // Names and types here must agree with the QFETCH calls in sequence(), and a row must stream
    // its values in this order.
    QTest::addColumn<Sound>("sound");
    QTest::addColumn<Lines>("added");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<Expected>("expected");
    const QString written = QStringLiteral("Patch written to {file}");
    const Lines none;
    const Lines invalid{"NO EQUALS SIGN"};
    // This break is CR LF, the one in the later rows a lone LF; both must raise the same question.
    const Lines lyric{"LYRICS=one\r\ntwo"};

    QTest::newRow("nothing to ask: a new file is written")
        << Sound::Flac << Lines{"GENRE=Jazz"} << QList<bool>{} << Choice::NewFile
        << Expected{{}, {}, State::Written, written, true};
    // This file and notes.txt below start with the same text, "kept", so their contents cannot
    // tell them apart. What differs is the name.
    QTest::newRow("an existing patch is replaced without a question")
        << Sound::Ogg << Lines{"GENRE=Jazz"} << QList<bool>{} << Choice::ExistingPatch
        << Expected{{}, {}, State::Written, written, true};
    QTest::newRow("another file is asked about; Yes replaces it")
        << Sound::Flac << none << QList<bool>{true} << Choice::OtherFile
        << Expected{{Kind::ReplaceFile}, {{}}, State::Written, written, true};
    QTest::newRow("another file is asked about; No keeps it")
        << Sound::Flac << none << QList<bool>{false} << Choice::OtherFile
        << Expected{{Kind::ReplaceFile},
                    {{}},
                    State::NotWritten,
                    QStringLiteral("Patch not written: {file} was kept"),
                    false};
    // Refused without a question, so there is no Yes that could override it.
    QTest::newRow("the sound file itself is refused")
        << Sound::Flac << none << QList<bool>{} << Choice::TheSoundFile
        << Expected{
               {},
               {},
               State::Refused,
               QStringLiteral("{file} is not written: its name is that of a sound file. Velmora "
                              "never writes a sound file; choose another name for the "
                              "patch."),
               false};
    QTest::newRow("the dialog cancelled writes nothing and says nothing")
        << Sound::Flac << Lines{"GENRE=Jazz"} << QList<bool>{} << Choice::Cancel
        << Expected{{}, {}, State::Cancelled, QString(), false};
    QTest::newRow("a failed write names the file and keeps the list modified")
        << Sound::Flac << Lines{"GENRE=Jazz"} << QList<bool>{} << Choice::MissingFolder
        << Expected{{},
                    {},
                    State::Failed,
                    QStringLiteral("Cannot write {file}: No such file or directory"),
                    false};
    QTest::newRow("a list not read whole is asked about first; No stops")
        << Sound::CutFlac << none << QList<bool>{false} << Choice::NewFile
        << Expected{{Kind::PartialList},
                    {{}},
                    State::NotWritten,
                    QStringLiteral("Patch not written: the tags were not read whole"),
                    false};
    QTest::newRow("a list not read whole, Yes: written")
        << Sound::CutFlac << none << QList<bool>{true} << Choice::NewFile
        << Expected{{Kind::PartialList}, {{}}, State::Written, written, true};
    // TITLE and ARTIST hold positions 0 and 1, which puts the added entry at 2.
    QTest::newRow("an added entry that is not a comment names its row; No stops")
        << Sound::Flac << invalid << QList<bool>{false} << Choice::NewFile
        << Expected{{Kind::InvalidEntries},
                    {{2}},
                    State::NotWritten,
                    QStringLiteral("Patch not written: entries are not valid Vorbis comments"),
                    false};
    QTest::newRow("entries with line breaks name their rows; No stops")
        << Sound::Flac << lyric << QList<bool>{false} << Choice::NewFile
        << Expected{{Kind::LineBreaks},
                    {{2}},
                    State::NotWritten,
                    QStringLiteral("Patch not written: entries hold line breaks"),
                    false};
    // One entry survives the cut, at position 0, so the two added ones are 1 and 2. The first
    // three questions concern the list and come before a file is chosen; the fourth depends on the
    // choice.
    QTest::newRow("every question in order, then the file's")
        << Sound::CutFlac << Lines{"NO EQUALS SIGN", "LYRICS=one\ntwo"}
        << QList<bool>{true, true, true, true} << Choice::OtherFile
        << Expected{{Kind::PartialList, Kind::InvalidEntries, Kind::LineBreaks, Kind::ReplaceFile},
                    {{}, {1}, {2}, {}},
                    State::Written,
                    written,
                    true};
    // The LYRICS entry would raise LineBreaks as well, but the No to InvalidEntries ends the walk
    // before that.
    QTest::newRow("a No to a later question stops there")
        << Sound::CutFlac << Lines{"NO EQUALS SIGN", "LYRICS=one\ntwo"} << QList<bool>{true, false}
        << Choice::NewFile
        << Expected{{Kind::PartialList, Kind::InvalidEntries},
                    {{}, {1}},
                    State::NotWritten,
                    QStringLiteral("Patch not written: entries are not valid Vorbis comments"),
                    false};
}

void TestPatchWriting::sequence() {
    QFETCH(Sound, sound);
    QFETCH(Lines, added);
    QFETCH(QList<bool>, answers);
    QFETCH(Choice, choice);
    QFETCH(Expected, expected);
    QTemporaryDir dir;
    const QString soundPath = dir.filePath(sound == Sound::Ogg ? QStringLiteral("song.ogg")
                                                               : QStringLiteral("song.flac"));
    testfiles::write(soundPath, soundBytes(sound));
    const QString chosen = dir.filePath(fileName(choice, sound));
    if (choice == Choice::ExistingPatch || choice == Choice::OtherFile)
        testfiles::write(chosen, "kept");

    TagDocument document;
    document.take(document.read(soundPath.toStdString()));
    for (const std::string& entry : added) document.appendEntry(entry, QStringLiteral("Paste"));
    // Taken after the appends and before the writing starts, so a write that does not happen can
    // be shown to leave the flag alone.
    const bool modifiedBefore = document.isModified();

    PatchWriting writing(document);
    QList<Kind> asked;
    QList<std::vector<int>> rows;
    // Ends when finished() holds, so chooseFile(), cancel() and answer() must move the state on.
    while (!writing.finished()) {
        if (writing.state() == State::ChoosingFile) {
            // The same name is expected for song.flac and song.ogg: the extension is replaced, not
            // added to.
            QCOMPARE(writing.proposedName(), std::string("song.tag.txt"));
            choice == Choice::Cancel ? writing.cancel() : writing.chooseFile(chosen);
            continue;
        }
        asked << writing.question().kind;
        rows << writing.question().rows;
        QVERIFY(!writing.question().text.isEmpty());
        // Must precede the lookup below, which would otherwise index past the end of answers.
        QVERIFY2(asked.size() <= answers.size(), "asked more than the row answers");
        // The current question is already in asked, hence the minus one: the first question takes
        // answers[0].
        writing.answer(answers[asked.size() - 1]);
    }
    QCOMPARE(asked, expected.questions);
    QCOMPARE(rows, expected.rows);
    QCOMPARE(writing.state(), expected.state);
    QString message = expected.message;
    // Messages carry the full path, which is known only now because the temporary folder gets a
    // new name on each run.
    message.replace(QStringLiteral("{file}"), chosen);
    QCOMPARE(writing.message(), message);

    // The expected patch is the document's own list, with CR LF after each entry, the last
    // included: "TITLE=Rain\r\nARTIST=Ana\r\n". Breaks inside an entry stay as they are.
    QByteArray patch;
    for (const std::string& entry : document.entries())
        patch += QByteArray::fromStdString(entry) + "\r\n";
    if (expected.written) {
        QCOMPARE(testfiles::read(chosen), patch);
        QVERIFY(!document.isModified());
    } else {
        // Depending on the row, the path holds "kept", the sound file's bytes or nothing at all.
        QVERIFY(testfiles::read(chosen) != patch);
        QCOMPARE(document.isModified(), modifiedBefore);
    }
}

// The size question comes last before the dialog, and names the block's size.
void TestPatchWriting::tooLargeForTheSoundFile_data() {
    QTest::addColumn<Sound>("sound");
    QTest::addColumn<std::string>("vendor");
    QTest::addColumn<int>("valueSize");
    QTest::addColumn<bool>("asked");
    const std::string shortVendor = "v";
    // With the one-byte vendor the block is the value plus 49 bytes, so 16,000,049 here against a
    // limit of 16,777,215.
    QTest::newRow("FLAC block just within its 24-bit length")
        << Sound::Flac << shortVendor << 16'000'000 << false;
    QTest::newRow("FLAC block over it") << Sound::Flac << shortVendor << 17'000'000 << true;
    // The 24-bit length belongs to FLAC's metadata block header; an Ogg packet is spread over
    // pages and has no such field.
    QTest::newRow("Ogg packet of the same size fits")
        << Sound::Ogg << shortVendor << 17'000'000 << false;
    // The block holds the vendor string, its entry count and every entry, each after its
    // 4-byte length: with a 32-byte vendor and the two entries loaded (10 bytes each), a
    // value of N bytes in "COMMENT=" makes a block of N + 80 bytes.
    const std::string longVendor(32, 'V');
    // 16,777,135 + 80 = 16,777,215, the largest number 24 bits hold, so nothing is asked.
    QTest::newRow("FLAC block at its 24-bit length, vendor counted")
        << Sound::Flac << longVendor << 0xFFFFFF - 80 << false;
    // A size that left out the 32 vendor bytes would come to 16,777,184 and raise no question, so
    // this row fails if the vendor is not counted.
    QTest::newRow("FLAC block one byte over it, vendor counted")
        << Sound::Flac << longVendor << 0xFFFFFF - 80 + 1 << true;
}

void TestPatchWriting::tooLargeForTheSoundFile() {
    QFETCH(Sound, sound);
    QFETCH(std::string, vendor);
    QFETCH(int, valueSize);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    const QString soundPath = dir.filePath(sound == Sound::Ogg ? QStringLiteral("song.ogg")
                                                               : QStringLiteral("song.flac"));
    testfiles::write(soundPath, soundBytes(sound, vendor));
    TagDocument document;
    document.take(document.read(soundPath.toStdString()));
    document.appendEntry("COMMENT=" + std::string(std::size_t(valueSize), 'x'),
                         QStringLiteral("Paste"));
    PatchWriting writing(document);
    // The entry is valid, has no line breaks and joins a list read whole, so no other question can
    // come first and the state right after construction settles the matter.
    QCOMPARE(writing.state() == State::Asking, asked);
    if (!asked) return;
    QCOMPARE(writing.question().kind, Kind::CommentSize);
    const std::uint64_t size = writing.question().size;
    QVERIFY(size > 16'777'215);
    // The number is expected as plain digits, without group separators.
    QVERIFY(writing.question().text.contains(QString::number(size)));
    writing.answer(false);
    QCOMPARE(writing.message(),
             QStringLiteral("Patch not written: the tags are too large for the sound file"));
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc include that follows is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPatchWriting)
#include "tst_patchwriting.moc"
