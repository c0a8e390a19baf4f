/*
 * Tests TagEditor against a fake window and small sound files built in temporary folders. Two
 * table-driven tests feed command lines and sound files to the editor, then compare the status
 * text, sound path, sound id and tags it ends with. The other tests follow one editor through a
 * sequence of loads: replacing an edited list, a failing read, naming and writing a patch, and the
 * warning about a list that was cut short. A folder shared by the test object holds files prepared
 * before the first test, and several tests depend on them, while cases that need odd paths use a
 * folder of their own.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "ByteBuilder.h"
#include "IoError.h"
#include "TagEditor.h"
#include "TestFiles.h"

using Lines = std::vector<std::string>;
// Qt Test stores column values in QVariant, so a type used with addColumn and QFETCH has to be
// declared as a metatype first.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::string)

namespace {
// Records what loading asks of the window.
class FakeView : public LoadView {
public:
    // Keeps just the latest text, so after two loads a test sees the message of the second one.
    void setStatusText(const QString& text) override { status = text; }
    // Counts calls instead of setting a flag, so a test can tell one call from several.
    void enableOpenSound() override { ++enables; }
    void refreshTable() override { ++refreshes; }
    // Answers at once with whatever the test put in replaceAnswer. The counter shows whether the
    // question was put at all, which the answer alone cannot tell.
    bool confirmReplace() override {
        ++asked;
        return replaceAnswer;
    }

    QString status;
    int enables = 0;
    int refreshes = 0;
    int asked = 0;
    // Agreeing is the default, so tests that are not about the question can load over an existing
    // list.
    bool replaceAnswer = true;
};

// What a loading row finds at its path.
enum class Sound { Ogg, Flac, FlacWithoutComments, TruncatedFlac, WrongSignature, Missing, Folder };

// The bytes of a sound file of that kind (none for a missing file or a folder).
std::string soundBytes(Sound sound) {
    using namespace bytes;
    // Built before the switch because a case label may not jump past an initialised variable in
    // the same scope. The truncated case is its one user.
    const std::string comments = commentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    switch (sound) {
        case Sound::Ogg:
            return oggStream(
                7, {vorbisIdHeader(), vorbisCommentPacket("v", {"TITLE=Rain", "ARTIST=Ana"})});
        case Sound::Flac:
            return flacFile({"TITLE=Rain", "ARTIST=Ana"}, "v");
        case Sound::FlacWithoutComments:
            return bareFlacFile();
        // The signature (4 bytes) and the STREAMINFO block (4 + 34) end at byte 42, and 40 more
        // bytes give 82. In the comment block, header 4, vendor length 4, "v" 1, count 4, entry
        // length 4 and "TITLE=Rain" 10 put entry 2 at byte 69. That entry needs 4 + 10 bytes, up
        // to 83, so it lacks exactly one. Changing the vendor, the entries or the 40 changes the
        // numbers in the expected messages below.
        case Sound::TruncatedFlac:
            return "fLaC" + flacBlock(0, flacStreamInfo()) +
                   flacBlock(4, comments, true).substr(0, 40);
        case Sound::WrongSignature:
            return "RIFF....";
        case Sound::Missing:
        case Sound::Folder:
            break;
    }
    return {};
}
}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope and before the first use as a column type.
Q_DECLARE_METATYPE(Sound)
Q_DECLARE_METATYPE(TagEditor::SoundId)

class TestTagEditor : public QObject {
    Q_OBJECT

private:
    // Shared by all tests of this object and removed with it. Files written here stay for later
    // tests, so a new test should not reuse the names a.flac or b.flac with other contents.
    QTemporaryDir dir_;
    // A readable FLAC file in dir_, holding entries.
    QString flac(const QString& name, const std::vector<std::string>& entries) {
        const QString path = dir_.filePath(name);
        testfiles::write(path, bytes::flacFile(entries, "v"));
        return path;
    }

private slots:
    // Qt Test runs this slot before the tests, and a slot ending in _data fills the table for the
    // test of the same name.
    void initTestCase();
    void processCommandLine_data();
    void processCommandLine();
    void loadTagsFrom_data();
    void loadTagsFrom();
    void replacing_data();
    void replacing();
    void readErrorLeavesTheTagsAlone();
    void proposedNameAndPatch();
    void partialListWarning();
};

void TestTagEditor::initTestCase() {
    QVERIFY(dir_.isValid());
    // Each file carries a different single tag, so the tags shown tell which file was loaded last.
    flac("a.flac", {"T=a"});
    flac("b.flac", {"T=b"});
    // A name that is not UTF-8, as a file system may hold it.
    const std::string latin1Name = QFile::encodeName(dir_.path()).toStdString() + "/caf\xe9.flac";
    // Written through a byte path because flac() takes a QString, and a lone 0xE9 byte is not
    // valid UTF-8 to convert from. The temporary stream closes at the end of the statement, so the
    // bytes are on disk before a test reads them.
    std::ofstream(latin1Name, std::ios::binary) << bytes::flacFile({"T=c"}, "v");
}

// Arguments hold "{dir}" for the test folder's bytes.
void TestTagEditor::processCommandLine_data() {
    QTest::addColumn<Lines>("arguments");
    QTest::addColumn<std::string>("statusBytes");
    QTest::addColumn<std::string>("soundPath");
    QTest::addColumn<std::string>("soundId");
    QTest::addColumn<Lines>("tags");
    const Lines none;
    QTest::newRow("no arguments") << Lines{} << std::string() << std::string() << std::string()
                                  << none;
    QTest::newRow("import") << Lines{"--import-tag-from", "{dir}/a.flac"}
                            << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac")
                            << std::string() << Lines{"T=a"};
    // The parser does not skip a value once it is used: "--import-tag-from" becomes the sound id
    // and is then also read as an option that takes the path after it.
    QTest::newRow("a value is examined as an option too")
        << Lines{"--sound-id", "--import-tag-from", "{dir}/a.flac"}
        << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac")
        << std::string("--import-tag-from") << Lines{"T=a"};
    QTest::newRow("import given twice loads both in order")
        << Lines{"--import-tag-from", "{dir}/a.flac", "--import-tag-from", "{dir}/b.flac"}
        << std::string("Tag from {dir}/b.flac") << std::string("{dir}/b.flac") << std::string()
        << Lines{"T=b"};
    // With no argument after it, the option loads an empty path, which leaves two spaces after
    // "from". The part naming a.flac appears because an earlier load succeeded; the next row fails
    // without one and has no such part.
    QTest::newRow("import last tries the empty path and keeps what is shown")
        << Lines{"--import-tag-from", "{dir}/a.flac", "--import-tag-from"}
        << std::string(
               "Tag from  \u2014 not an Ogg or FLAC file name; the tags shown are still "
               "those of {dir}/a.flac")
        << std::string("{dir}/a.flac") << std::string() << Lines{"T=a"};
    // No x.txt is ever created, yet the message is about the name, so the extension is judged
    // before the file is opened.
    QTest::newRow("a file that cannot be read leaves the sound path empty")
        << Lines{"--import-tag-from", "{dir}/x.txt"}
        << std::string("Tag from {dir}/x.txt \u2014 not an Ogg or FLAC file name") << std::string()
        << std::string() << none;
    // The later option wins even without a value: the id goes from "7" to empty.
    QTest::newRow("sound id last empties it")
        << Lines{"--sound-id", "7", "--sound-id"} << std::string() << std::string() << std::string()
        << none;
    // If the empty argument were dropped, the sound id would become "--import-tag-from" instead of
    // staying empty.
    QTest::newRow("an empty argument is a value of its own")
        << Lines{"--sound-id", "", "--import-tag-from", "{dir}/a.flac"}
        << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac") << std::string()
        << Lines{"T=a"};
    QTest::newRow("options are case-sensitive")
        << Lines{"--Sound-Id", "7", "--IMPORT-TAG-FROM", "{dir}/a.flac"} << std::string()
        << std::string() << std::string() << none;
    QTest::newRow("other arguments are ignored")
        << Lines{"-x", "file", "--sound-id", "42"} << std::string() << std::string()
        << std::string("42") << none;
    // Qt's application classes recognise -session and -style themselves. Here the first is simply
    // the sound id's value, the second is passed over, and the import after them still loads.
    QTest::newRow("Qt's option names are ordinary arguments")
        << Lines{"--sound-id", "-session", "-style", "--import-tag-from", "{dir}/a.flac"}
        << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac")
        << std::string("-session") << Lines{"T=a"};
    QTest::newRow("a file named alone is loaded")
        << Lines{"{dir}/a.flac"} << std::string("Tag from {dir}/a.flac")
        << std::string("{dir}/a.flac") << std::string() << Lines{"T=a"};
    QTest::newRow("a file named alone that cannot be read says why")
        << Lines{"{dir}/x.txt"}
        << std::string("Tag from {dir}/x.txt \u2014 not an Ogg or FLAC file name") << std::string()
        << std::string() << none;
    QTest::newRow("a file named alone keeps its bytes")
        << Lines{"{dir}/caf\xe9.flac"} << std::string("Tag from {dir}/caf\xe9.flac")
        << std::string("{dir}/caf\xe9.flac") << std::string() << Lines{"T=c"};
    // The empty status shows that no load was attempted, unlike the unreadable lone file above,
    // which gets a message.
    QTest::newRow("an unknown option alone is ignored")
        << Lines{"-x"} << std::string() << std::string() << std::string() << none;
    QTest::newRow("an empty argument alone is ignored")
        << Lines{""} << std::string() << std::string() << std::string() << none;
    // A bare file name counts when it is the sole argument; with two of them neither is loaded.
    QTest::newRow("a file beside another argument is ignored")
        << Lines{"{dir}/a.flac", "{dir}/b.flac"} << std::string() << std::string() << std::string()
        << none;
    QTest::newRow("a file beside options is ignored")
        << Lines{"{dir}/a.flac", "--sound-id", "42"} << std::string() << std::string()
        << std::string("42") << none;
    // The dot also ends the \xe9 escape. A hex digit straight after it would be taken into the
    // escape and change the byte.
    QTest::newRow("a path that is not UTF-8 keeps its bytes")
        << Lines{"--import-tag-from", "{dir}/caf\xe9.flac", "--sound-id", "id\xff"}
        << std::string("Tag from {dir}/caf\xe9.flac") << std::string("{dir}/caf\xe9.flac")
        << std::string("id\xff") << Lines{"T=c"};
}

void TestTagEditor::processCommandLine() {
    QFETCH(Lines, arguments);
    QFETCH(std::string, statusBytes);
    QFETCH(std::string, soundPath);
    QFETCH(std::string, soundId);
    QFETCH(Lines, tags);
    const std::string folder = QFile::encodeName(dir_.path()).toStdString();
    auto inFolder = [&folder](std::string text) {
        // Searches from the start after each replacement, so it ends because the folder's path
        // does not itself contain "{dir}". The 5 is the length of that marker.
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, folder);
        return text;
    };
    // The first element stands for the program name, as in argv, so the row without arguments
    // still passes a list of one.
    Lines commandLine{"velmora"};
    for (const std::string& argument : arguments) commandLine.push_back(inFolder(argument));
    FakeView view;
    TagEditor editor(view);
    editor.processCommandLine(commandLine);
    // The status is text for display, so the expected bytes are decoded as a file name first. The
    // path and id below are compared as raw bytes, which would reveal a lossy conversion.
    QCOMPARE(view.status, QFile::decodeName(QByteArray::fromStdString(inFolder(statusBytes))));
    QCOMPARE(editor.soundPath(), inFolder(soundPath));
    QCOMPARE(editor.soundId(), soundId);
    QCOMPARE(editor.tags(), tags);
}

void TestTagEditor::loadTagsFrom_data() {
    QTest::addColumn<Sound>("sound");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("statusSuffix");
    QTest::addColumn<Lines>("tags");
    // Drives the checks on the result, the sound path, the refresh count and the question count,
    // so a row states the outcome once.
    QTest::addColumn<bool>("replaced");
    const Lines old{"OLD=1"};
    const Lines read{"TITLE=Rain", "ARTIST=Ana"};
    QTest::newRow("Ogg") << Sound::Ogg << "a.ogg"
                         << "" << read << true;
    QTest::newRow("FLAC, extension in capitals") << Sound::Flac << "a.FLAC"
                                                 << "" << read << true;
    QTest::newRow("Ogg read by content, .oga") << Sound::Ogg << "a.oga"
                                               << "" << read << true;
    // The contents are a valid Ogg stream, so the name alone causes the refusal: the last
    // extension decides, and ".ogg" in the middle does not help.
    QTest::newRow("other extension reads nothing")
        << Sound::Ogg << "a.ogg.bak"
        << " \u2014 not an Ogg or FLAC file name" << old << false;
    QTest::newRow("no extension reads nothing")
        << Sound::Ogg << "noext"
        << " \u2014 not an Ogg or FLAC file name" << old << false;
    QTest::newRow("missing file keeps the old tags")
        << Sound::Missing << "gone.ogg"
        << " \u2014 cannot open: No such file or directory" << old << false;
    QTest::newRow("wrong signature keeps the old tags")
        << Sound::WrongSignature << "a.flac"
        << " \u2014 not a FLAC file" << old << false;
    // The name ends in .ogg so that it passes the extension check and the load gets as far as
    // opening it.
    QTest::newRow("a folder keeps the old tags")
        << Sound::Folder << "d.ogg"
        << " \u2014 cannot open: is a directory" << old << false;
    // A readable file without comments counts as a successful load of zero tags, so the old entry
    // goes and the list is refreshed, although the status carries a remark.
    QTest::newRow("no comment block empties the list")
        << Sound::FlacWithoutComments << "a.flac"
        << " \u2014 no comment block" << Lines{} << true;
    // A cut file still replaces the list, with the entries that were complete before the cut.
    QTest::newRow("truncated block keeps the entries completed")
        << Sound::TruncatedFlac << "a.flac"
        << " \u2014 truncated: entry 2 of 2 at byte 69 is cut off by the end of the file at byte 82"
        << Lines{"TITLE=Rain"} << true;
}

void TestTagEditor::loadTagsFrom() {
    QFETCH(Sound, sound);
    QFETCH(QString, name);
    QFETCH(QString, statusSuffix);
    QFETCH(Lines, tags);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (sound == Sound::Folder) QVERIFY(QDir(dir.path()).mkdir(name));
    // Both excluded kinds have no bytes, and writing them would create an empty file where the row
    // needs nothing, or aim at the folder's own path.
    if (sound != Sound::Folder && sound != Sound::Missing)
        testfiles::write(path, soundBytes(sound));
    FakeView view;
    TagEditor editor(view);
    // Set directly rather than loaded, so there are tags to lose but no sound path. That is why
    // the failure messages here do not end with the file the shown tags came from.
    editor.tags() = {"OLD=1"};
    const auto result = editor.loadTagsFrom(path.toStdString());
    QCOMPARE(result, replaced ? TagEditor::LoadResult::Replaced : TagEditor::LoadResult::Kept);
    QCOMPARE(view.status, "Tag from " + path + statusSuffix);
    QCOMPARE(editor.soundPath(), replaced ? path.toStdString() : std::string());
    // Expected once for failed loads too: enabling the open sound does not depend on whether tags
    // were read.
    QCOMPARE(view.enables, 1);
    QCOMPARE(editor.tags(), tags);
    QCOMPARE(view.refreshes, replaced ? 1 : 0);
    // The user is asked only when there is something to replace the list with, so a file that
    // cannot be read raises no question.
    QCOMPARE(view.asked, replaced ? 1 : 0);
}

// A load that would replace the list asks first; declined, it changes nothing at all.
// A file the user picked clears the caller's sound id only once its tags are shown.
void TestTagEditor::replacing_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<TagEditor::SoundId>("rule");
    QTest::addColumn<QString>("shownPath");
    QTest::addColumn<std::string>("soundId");
    QTest::addColumn<Lines>("tags");
    QTest::newRow("agreed") << true << "b.flac" << TagEditor::SoundId::Keep << "b.flac"
                            << std::string("42") << Lines{"T=b"};
    QTest::newRow("agreed, picked by the user")
        << true << "b.flac" << TagEditor::SoundId::ClearWhenReplaced << "b.flac" << std::string()
        << Lines{"T=b"};
    QTest::newRow("declined") << false << "b.flac" << TagEditor::SoundId::ClearWhenReplaced
                              << "a.flac" << std::string("42") << Lines{"T=a", "EDITED=1"};
    // The answer is set to false to prove it is not consulted: the load fails first, and both the
    // edited list and the id "42" survive.
    QTest::newRow("nothing to replace with: not asked, sound id kept")
        << false << "missing.flac" << TagEditor::SoundId::ClearWhenReplaced << "a.flac"
        << std::string("42") << Lines{"T=a", "EDITED=1"};
}

void TestTagEditor::replacing() {
    QFETCH(bool, answer);
    QFETCH(QString, loaded);
    QFETCH(TagEditor::SoundId, rule);
    QFETCH(QString, shownPath);
    QFETCH(std::string, soundId);
    QFETCH(Lines, tags);
    FakeView view;
    TagEditor editor(view);
    editor.processCommandLine({"velmora", "--import-tag-from",
                               dir_.filePath("a.flac").toStdString(), "--sound-id", "42"});
    // An edit made after loading, so a declined load has to keep the list as edited, not as read
    // from a.flac.
    editor.tags().push_back("EDITED=1");
    const QString statusBefore = view.status;
    // Set after the first load, which must go through under the default answer for the row to
    // start from a.flac.
    view.replaceAnswer = answer;
    const auto result = editor.loadTagsFrom(dir_.filePath(loaded).toStdString(), rule);
    QCOMPARE(editor.soundPath(), dir_.filePath(shownPath).toStdString());
    QCOMPARE(editor.soundId(), soundId);
    QCOMPARE(editor.tags(), tags);
    if (result == TagEditor::LoadResult::Cancelled) QCOMPARE(view.status, statusBefore);
    // Cancelled is expected exactly when the answer is no and the file is readable. With
    // missing.flac the answer is also no, but nothing was asked, so the result must be something
    // else.
    QCOMPARE(result == TagEditor::LoadResult::Cancelled, !answer && loaded == "b.flac");
}

void TestTagEditor::readErrorLeavesTheTagsAlone() {
    // /proc/self/mem is a regular file whose first page cannot be read: EIO.
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.ogg");
    // The link's .ogg name gets it past the extension check, so the failure comes from reading. It
    // needs Linux's /proc.
    QVERIFY(QFile::link("/proc/self/mem", path));
    FakeView view;
    TagEditor editor(view);
    editor.tags() = {"OLD=1"};
    // A failing read is thrown, unlike a missing file or a wrong signature, which are reported in
    // the status text and the result.
    try {
        editor.loadTagsFrom(path.toStdString());
        QFAIL("a failing read must raise the I/O error");
    } catch (const IoError& error) {
        QCOMPARE(QString(error.what()), "I/O error 5");
        QCOMPARE(error.path(), path.toStdString());
    }
    // The exception must leave the editor as it was: old tags, no refresh and no sound path.
    QCOMPARE(editor.tags(), Lines{"OLD=1"});
    QCOMPARE(view.refreshes, 0);
    QCOMPARE(editor.soundPath(), std::string());
}

void TestTagEditor::proposedNameAndPatch() {
    QTemporaryDir dir;
    FakeView view;
    TagEditor editor(view);
    // Without a sound id or a loaded file there is nothing to build a name from.
    QCOMPARE(editor.proposedPatchName(), std::string());
    editor.loadTagsFrom(flac("rain.flac", {"T=1"}).toStdString());
    // The sound file's folder and extension are dropped before ".tag.txt" is added.
    QCOMPARE(editor.proposedPatchName(), std::string("rain.tag.txt"));
    // A file whose tags could not be read never names the patch of the tags shown.
    editor.loadTagsFrom(dir.filePath("missing/fake.flac").toStdString());
    editor.loadTagsFrom(dir.filePath("fake.txt").toStdString());
    QCOMPARE(editor.proposedPatchName(), std::string("rain.tag.txt"));
    // The sound id takes precedence over the file name: rain.flac is still the loaded file, yet
    // the proposal becomes 42.tag.txt.
    editor.processCommandLine({"velmora", "--sound-id", "42"});
    QCOMPARE(editor.proposedPatchName(), std::string("42.tag.txt"));

    editor.tags() = {"TITLE=Rain", "ARTIST=Ana"};
    std::string error;
    const QString patch = dir.filePath("42.tag.txt");
    QVERIFY(editor.writePatch(patch.toStdString(), error));
    // Entries are written in list order and each ends in CR LF, the last one included. The
    // comparison is on bytes, so a change of line ending fails here.
    QCOMPARE(testfiles::read(patch), QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n"));

    // The parent folder does not exist, so the patch cannot be created. The error text has to name
    // both the path and the system's reason.
    QVERIFY(!editor.writePatch(dir.filePath("missing/42.tag.txt").toStdString(), error));
    QVERIFY(QString::fromStdString(error).contains(dir.filePath("missing/42.tag.txt")));
    QVERIFY(QString::fromStdString(error).contains("No such file or directory"));
}

void TestTagEditor::partialListWarning() {
    FakeView view;
    TagEditor editor(view);
    // An empty string means there is nothing to warn about, which is also the state before any
    // load.
    QCOMPARE(editor.partialListWarning(), QString());
    const QString cut = dir_.filePath("cut.flac");
    testfiles::write(cut, soundBytes(Sound::TruncatedFlac));
    editor.loadTagsFrom(cut.toStdString());
    QCOMPARE(
        editor.partialListWarning(),
        "The tags of " + cut +
            " were not read whole (truncated: entry 2 of 2 at byte 69 is cut off by the end of "
            "the file at byte 82). The patch will hold only the 1 entry shown. Write the patch "
            "anyway?");
    // The count comes from the list as it stands now, not from what was read: one entry recovered
    // plus one added by hand gives 2, with the plural wording.
    editor.tags().push_back("MORE=1");
    QVERIFY(editor.partialListWarning().contains("only the 2 entries shown"));
    // A file that cannot be read does not change what the list shown came from.
    editor.loadTagsFrom(dir_.filePath("missing.flac").toStdString());
    QVERIFY(!editor.partialListWarning().isEmpty());
    // Reading a whole file replaces the cut list and so ends the warning.
    editor.loadTagsFrom(dir_.filePath("a.flac").toStdString());
    QCOMPARE(editor.partialListWarning(), QString());
}

// Creates no application object; the editor reaches the window through LoadView, which the fake
// implements. The moc include has to follow because the Q_OBJECT class is defined in this source
// file, not in a header.
QTEST_APPLESS_MAIN(TestTagEditor)
#include "tst_tageditor.moc"
