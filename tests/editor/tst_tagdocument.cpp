/*
 * Drives TagDocument without a window: command lines, loading, editing with undo, marks,
 * questions, titles and the patches written. Session takes the window's part by reading a file,
 * asking before an edited list is replaced, and only then handing the result over. Sound files are
 * built as bytes and written to temporary folders; initTestCase puts the ones that several tests
 * share into dir_, so it has to succeed first. Each test makes its own document, so edits do not
 * carry over from one test or row to the next.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>

#include "ByteBuilder.h"
#include "PatchWriting.h"
#include "TagDocument.h"
#include "TestFiles.h"

using Lines = std::vector<std::string>;
// Needed at global scope so that the test tables can hold these types as columns.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::string)

namespace {
// A document with what a window does with it: it shows the status messages, and asks
// the question before a load replaces an edited list, answering as told.
struct Session {
    Session() {
        // The lambda keeps a pointer to this Session, so the object must stay where it was built.
        // Each message overwrites the one before, leaving the last to be compared.
        QObject::connect(&document, &TagDocument::statusMessage,
                         [this](const QString& text) { status = text; });
    }
    // Returns false only when the question was asked and declined. A file that cannot be read
    // still returns true, because its failure is handed to take(), which reports it.
    bool load(const std::string& path,
              TagDocument::SoundIdRule rule = TagDocument::SoundIdRule::Keep) {
        // Reading alone leaves the list shown as it is; the change comes with take(). This is what
        // lets the question be asked in between.
        LoadedTags loaded = document.read(path);
        // There is a question only if the list has unwritten edits and the file read would replace
        // it.
        if (document.replaceQuestion(loaded)) {
            ++asked;
            // Leaves before take(), so a declined load sends no status message either.
            if (!answer) return false;
        }
        document.take(std::move(loaded), rule);
        return true;
    }

    TagDocument document;
    QString status;
    // Counts the questions, so that a test can also tell that none was asked.
    int asked = 0;
    bool answer = true;
};

// What a loading row finds at its path.
enum class Sound { Ogg, Flac, FlacWithoutComments, TruncatedFlac, WrongSignature, Missing, Folder };

// The bytes of a sound file of that kind (none for a missing file or a folder).
std::string soundBytes(Sound sound) {
    using namespace bytes;
    // The same two entries as in the Ogg stream and the whole FLAC file, so the loading rows can
    // share one expected list.
    const std::string comments = commentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    switch (sound) {
        case Sound::Ogg:
            return oggStream(
                7, {vorbisIdHeader(), vorbisCommentPacket("v", {"TITLE=Rain", "ARTIST=Ana"})});
        case Sound::Flac:
            return flacFile({"TITLE=Rain", "ARTIST=Ana"}, "v");
        case Sound::FlacWithoutComments:
            return bareFlacFile();
        case Sound::TruncatedFlac:
            // The block is 41 bytes long and loses its last one. The signature and stream info
            // take 4 + 38 = 42 bytes, so the file ends at byte 82. The second entry starts at 42 +
            // 4 + 5 + 4 + 14 = 69 and would need to run to 83.
            return "fLaC" + flacBlock(0, flacStreamInfo()) +
                   flacBlock(4, comments, true).substr(0, 40);
        case Sound::WrongSignature:
            // Has the length of a small file but not the fLaC signature, so an accepted extension
            // alone is not enough.
            return "RIFF....";
        case Sound::Missing:
        case Sound::Folder:
            break;
    }
    return {};
}
}  // namespace

Q_DECLARE_METATYPE(Sound)
Q_DECLARE_METATYPE(TagDocument::SoundIdRule)
Q_DECLARE_METATYPE(TagDocument::Unwritten)

class TestTagDocument : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files put here by one test are still there for the
    // next. Names must therefore not clash between tests.
    QTemporaryDir dir_;
    // A readable FLAC file in dir_, holding entries.
    QString flac(const QString& name, const std::vector<std::string>& entries) {
        const QString path = dir_.filePath(name);
        testfiles::write(path, bytes::flacFile(entries, "v"));
        return path;
    }

private slots:
    // Qt Test calls this slot by its name before all others, and runs each slot that has a _data
    // partner once for every row.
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
    void emptyPatchOfAnOggWithoutCommentsAsks();
    void listChangedOncePerChange();
    void replaceListIsOneStep();
    void lastChangedRow_data();
    void lastChangedRow();
    void windowTitle_data();
    void windowTitle();
    void unwrittenQuestion_data();
    void unwrittenQuestion();
};

void TestTagDocument::initTestCase() {
    // Without the folder none of the shared files could be written; a failure here makes Qt Test
    // skip the other slots.
    QVERIFY(dir_.isValid());
    flac(QStringLiteral("a.flac"), {"T=a"});
    flac(QStringLiteral("b.flac"), {"T=b"});
    // A name that is not UTF-8, as a file system may hold it.
    const std::string latin1Name = QFile::encodeName(dir_.path()).toStdString() + "/caf\xe9.flac";
    // Written through a byte path, since a QString could not carry the lone byte E9. The temporary
    // stream is flushed and closed at the end of the statement.
    std::ofstream(latin1Name, std::ios::binary) << bytes::flacFile({"T=c"}, "v");
}

// Arguments hold "{dir}" for the test folder's bytes.
void TestTagDocument::processCommandLine_data() {
    QTest::addColumn<Lines>("arguments");
    QTest::addColumn<std::string>("statusBytes");
    QTest::addColumn<std::string>("soundPath");
    QTest::addColumn<std::string>("soundId");
    QTest::addColumn<Lines>("tags");
    const Lines none;
    QTest::newRow("no arguments") << Lines{} << std::string() << std::string() << std::string()
                                  << none;
    // The path is used twice, as the status text and as the sound path, and both keep the bytes
    // given.
    QTest::newRow("import") << Lines{"--import-tag-from", "{dir}/a.flac"}
                            << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac")
                            << std::string() << Lines{"T=a"};
    // The sound id takes the next argument whatever it is, but that argument is then looked at
    // again. So "--import-tag-from" is both the id and an option that loads a.flac.
    QTest::newRow("a value is examined as an option too")
        << Lines{"--sound-id", "--import-tag-from", "{dir}/a.flac"}
        << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac")
        << std::string("--import-tag-from") << Lines{"T=a"};
    // Only the second file is left in the status and the list. No question stands in the way, as
    // the first list was not edited.
    QTest::newRow("import given twice loads both in order")
        << Lines{"--import-tag-from", "{dir}/a.flac", "--import-tag-from", "{dir}/b.flac"}
        << std::string("Tag from {dir}/b.flac") << std::string("{dir}/b.flac") << std::string()
        << Lines{"T=b"};
    // With nothing after it the option gets an empty value, hence the two spaces after "from". The
    // failed load adds whose tags are still shown, because a.flac was loaded before it.
    QTest::newRow("import last tries the empty path and keeps what is shown")
        << Lines{"--import-tag-from", "{dir}/a.flac", "--import-tag-from"}
        << std::string(
               "Tag from  \u2014 not an Ogg or FLAC file name; the tags shown are still "
               "those of {dir}/a.flac")
        << std::string("{dir}/a.flac") << std::string() << Lines{"T=a"};
    QTest::newRow("a file that cannot be read leaves the sound path empty")
        << Lines{"--import-tag-from", "{dir}/x.txt"}
        << std::string("Tag from {dir}/x.txt \u2014 not an Ogg or FLAC file name") << std::string()
        << std::string() << none;
    // First sets the id to 7, then the last option, which has no value after it, sets it to empty.
    QTest::newRow("sound id last empties it")
        << Lines{"--sound-id", "7", "--sound-id"} << std::string() << std::string() << std::string()
        << none;
    // The empty string is consumed as the id; it is not passed over in favour of the next
    // argument.
    QTest::newRow("an empty argument is a value of its own")
        << Lines{"--sound-id", "", "--import-tag-from", "{dir}/a.flac"}
        << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac") << std::string()
        << Lines{"T=a"};
    // Neither spelling is an option, and with four arguments the path is not a file named alone,
    // so nothing is loaded.
    QTest::newRow("options are case-sensitive")
        << Lines{"--Sound-Id", "7", "--IMPORT-TAG-FROM", "{dir}/a.flac"} << std::string()
        << std::string() << std::string() << none;
    QTest::newRow("other arguments are ignored")
        << Lines{"-x", "file", "--sound-id", "42"} << std::string() << std::string()
        << std::string("42") << none;
    // "-session" arrives as the id and "-style" is passed over, so the arguments must reach the
    // document before Qt could take any of them out.
    QTest::newRow("Qt's option names are ordinary arguments")
        << Lines{"--sound-id", "-session", "-style", "--import-tag-from", "{dir}/a.flac"}
        << std::string("Tag from {dir}/a.flac") << std::string("{dir}/a.flac")
        << std::string("-session") << Lines{"T=a"};
    // A path without an option counts only when it is the sole argument.
    QTest::newRow("a file named alone is loaded")
        << Lines{"{dir}/a.flac"} << std::string("Tag from {dir}/a.flac")
        << std::string("{dir}/a.flac") << std::string() << Lines{"T=a"};
    QTest::newRow("a file named alone that cannot be read says why")
        << Lines{"{dir}/x.txt"}
        << std::string("Tag from {dir}/x.txt \u2014 not an Ogg or FLAC file name") << std::string()
        << std::string() << none;
    // E9 on its own is not valid UTF-8. The path has to travel as bytes all the way to opening the
    // file, or c's tags would not be found.
    QTest::newRow("a file named alone keeps its bytes")
        << Lines{"{dir}/caf\xe9.flac"} << std::string("Tag from {dir}/caf\xe9.flac")
        << std::string("{dir}/caf\xe9.flac") << std::string() << Lines{"T=c"};
    QTest::newRow("an unknown option alone is ignored")
        << Lines{"-x"} << std::string() << std::string() << std::string() << none;
    QTest::newRow("an empty argument alone is ignored")
        << Lines{""} << std::string() << std::string() << std::string() << none;
    // Neither of two files is loaded; the first is not picked over the second.
    QTest::newRow("a file beside another argument is ignored")
        << Lines{"{dir}/a.flac", "{dir}/b.flac"} << std::string() << std::string() << std::string()
        << none;
    // The file is dropped but the option beside it still takes effect.
    QTest::newRow("a file beside options is ignored")
        << Lines{"{dir}/a.flac", "--sound-id", "42"} << std::string() << std::string()
        << std::string("42") << none;
    // Covers the option's path and the sound id, whose byte FF is never valid in UTF-8 and must
    // come back unchanged.
    QTest::newRow("a path that is not UTF-8 keeps its bytes")
        << Lines{"--import-tag-from", "{dir}/caf\xe9.flac", "--sound-id", "id\xff"}
        << std::string("Tag from {dir}/caf\xe9.flac") << std::string("{dir}/caf\xe9.flac")
        << std::string("id\xff") << Lines{"T=c"};
}

void TestTagDocument::processCommandLine() {
    QFETCH(Lines, arguments);
    QFETCH(std::string, statusBytes);
    QFETCH(std::string, soundPath);
    QFETCH(std::string, soundId);
    QFETCH(Lines, tags);
    const std::string folder = QFile::encodeName(dir_.path()).toStdString();
    auto inFolder = [&folder](std::string text) {
        // Every search starts from the beginning again, so the loop ends only if the folder's own
        // path does not contain "{dir}".
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
            text.replace(at, 5, folder);
        return text;
    };
    // The first element is the program's name, as in argv, and is not treated as an argument.
    Lines commandLine{"velmora"};
    for (const std::string& argument : arguments) commandLine.push_back(inFolder(argument));
    Session session;
    // A name that is no sound file, as in the x.txt rows, is reported in the status and is not a
    // failure of the command line. The failure that is returned is tested in
    // readErrorLeavesTheTagsAlone.
    QVERIFY(!session.document.processCommandLine(commandLine));
    // The status is text for display, so the expected bytes are decoded as a file name. The sound
    // path and id below are compared as raw bytes.
    QCOMPARE(session.status, QFile::decodeName(QByteArray::fromStdString(inFolder(statusBytes))));
    QCOMPARE(session.document.soundPath(), inFolder(soundPath));
    QCOMPARE(session.document.soundId(), soundId);
    QCOMPARE(session.document.entries(), tags);
}

void TestTagDocument::loadTagsFrom_data() {
    QTest::addColumn<Sound>("sound");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("statusSuffix");
    QTest::addColumn<Lines>("tags");
    QTest::addColumn<bool>("replaced");
    // The list before the load. It came from no file, so the failure texts below do not end with
    // whose tags are still shown.
    const Lines old{"OLD=1"};
    const Lines read{"TITLE=Rain", "ARTIST=Ana"};
    QTest::newRow("Ogg") << Sound::Ogg << "a.ogg"
                         << "" << read << true;
    QTest::newRow("FLAC, extension in capitals") << Sound::Flac << "a.FLAC"
                                                 << "" << read << true;
    QTest::newRow("Ogg read by content, .oga") << Sound::Ogg << "a.oga"
                                               << "" << read << true;
    // The content is a good Ogg stream, so it is the name alone that is refused.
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
    QTest::newRow("a folder keeps the old tags")
        << Sound::Folder << "d.ogg"
        << " \u2014 cannot open: is a directory" << old << false;
    // A file read to its end without comments is a result, not a failure: the old tags go and the
    // list is empty.
    QTest::newRow("no comment block empties the list")
        << Sound::FlacWithoutComments << "a.flac"
        << " \u2014 no comment block" << Lines{} << true;
    // The first entry is complete and replaces the old list; the second, one byte short, is
    // reported but not shown.
    QTest::newRow("truncated block keeps the entries completed")
        << Sound::TruncatedFlac << "a.flac"
        << " \u2014 truncated: entry 2 of 2 at byte 69 is cut off by the end of the file at byte 82"
        << Lines{"TITLE=Rain"} << true;
}

void TestTagDocument::loadTagsFrom() {
    QFETCH(Sound, sound);
    QFETCH(QString, name);
    QFETCH(QString, statusSuffix);
    QFETCH(Lines, tags);
    QFETCH(bool, replaced);
    // A folder for this row alone, since several rows use the name a.flac and one needs its file
    // to be missing.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (sound == Sound::Folder) QVERIFY(QDir(dir.path()).mkdir(name));
    if (sound != Sound::Folder && sound != Sound::Missing)
        testfiles::write(path, soundBytes(sound));
    Session session;
    // Sets the list as loaded, not as edited, which is why no question is expected at the end.
    session.document.setLoadedList({"OLD=1"});
    // The spies start after the setup, so they count only what the load itself sends.
    QSignalSpy resets(&session.document, &TagDocument::reset);
    QSignalSpy soundChanges(&session.document, &TagDocument::soundChanged);
    QVERIFY(session.load(path.toStdString()));
    QCOMPARE(session.status, QStringLiteral("Tag from ") + path + statusSuffix);
    // A failed load does not leave its path behind: the tags shown are not from that file.
    QCOMPARE(session.document.soundPath(), replaced ? path.toStdString() : std::string());
    // Sent once even if the load failed, whereas reset below is sent only if the list was
    // replaced.
    QCOMPARE(soundChanges.size(), 1);
    QCOMPARE(session.document.entries(), tags);
    QCOMPARE(resets.size(), replaced ? 1 : 0);
    // An unedited list is replaced without a question.
    QCOMPARE(session.asked, 0);
}

// A load that would replace the list asks first; declined, it changes nothing at all.
// A file the user picked clears the caller's sound id only once its tags are shown.
void TestTagDocument::replacing_data() {
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<TagDocument::SoundIdRule>("rule");
    QTest::addColumn<QString>("shownPath");
    QTest::addColumn<std::string>("soundId");
    QTest::addColumn<Lines>("tags");
    QTest::newRow("agreed") << true << "b.flac" << TagDocument::SoundIdRule::Keep << "b.flac"
                            << std::string("42") << Lines{"T=b"};
    // Differs from the row above only in the rule, which empties the id once b.flac is shown.
    QTest::newRow("agreed, picked by the user")
        << true << "b.flac" << TagDocument::SoundIdRule::ClearWhenReplaced << "b.flac"
        << std::string() << Lines{"T=b"};
    // The rule asks for the id to be cleared, but the load was declined, so the id stays with the
    // tags it belongs to.
    QTest::newRow("declined") << false << "b.flac" << TagDocument::SoundIdRule::ClearWhenReplaced
                              << "a.flac" << std::string("42") << Lines{"T=a", "EDITED=1"};
    // The answer would be no, but a missing file cannot replace anything, so nobody is asked and
    // the load still goes through to its status message.
    QTest::newRow("nothing to replace with: not asked, sound id kept")
        << false << "missing.flac" << TagDocument::SoundIdRule::ClearWhenReplaced << "a.flac"
        << std::string("42") << Lines{"T=a", "EDITED=1"};
}

void TestTagDocument::replacing() {
    QFETCH(bool, answer);
    QFETCH(QString, loaded);
    QFETCH(TagDocument::SoundIdRule, rule);
    QFETCH(QString, shownPath);
    QFETCH(std::string, soundId);
    QFETCH(Lines, tags);
    Session session;
    TagDocument& document = session.document;
    // Gives the starting state of every row: a.flac shown with the id 42.
    document.processCommandLine({"velmora", "--import-tag-from",
                                 dir_.filePath(QStringLiteral("a.flac")).toStdString(),
                                 "--sound-id", "42"});
    // Makes the list edited; without this no load would ask.
    document.appendEntry("EDITED=1", QStringLiteral("Paste"));
    const QString statusBefore = session.status;
    session.answer = answer;
    const bool taken = session.load(dir_.filePath(loaded).toStdString(), rule);
    QCOMPARE(document.soundPath(), dir_.filePath(shownPath).toStdString());
    QCOMPARE(document.soundId(), soundId);
    QCOMPARE(document.entries(), tags);
    // Only b.flac can be read, so only it raises the question, exactly once.
    QCOMPARE(session.asked, loaded == QStringLiteral("b.flac") ? 1 : 0);
    if (!taken) QCOMPARE(session.status, statusBefore);
    // The load is refused only if there was a question and the answer was no; a no prepared for
    // the missing file has no effect.
    QCOMPARE(!taken, !answer && loaded == QStringLiteral("b.flac"));
    // Kept, the edits are still there to be written.
    QCOMPARE(document.isModified(), tags.size() == 2);
}

void TestTagDocument::readErrorLeavesTheTagsAlone() {
    // /proc/self/mem is a regular file whose first page cannot be read: EIO.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.ogg"));
    // The link has an accepted extension, so the read gets past the name check and fails on the
    // content.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    Session session;
    session.document.setLoadedList({"OLD=1"});
    QSignalSpy resets(&session.document, &TagDocument::reset);
    const LoadedTags loaded = session.document.read(path.toStdString());
    QCOMPARE(loaded.outcome.status, ReadStatus::IoFailed);
    // 5 is the system's number for EIO. The test relies on Linux for both the number and the file
    // under /proc.
    QCOMPARE(loaded.outcome.detail, std::string("I/O error 5"));
    // A read error does not count as a result to show, so there is no question even before looking
    // at edits.
    QVERIFY(!loaded.replacing());
    QVERIFY(!session.document.replaceQuestion(loaded));
    QCOMPARE(session.document.entries(), Lines{"OLD=1"});
    QCOMPARE(resets.size(), 0);
    QCOMPARE(session.document.soundPath(), std::string());
    // At start-up the failure ends the program, before any later argument.
    const auto failure = session.document.processCommandLine(
        {"velmora", "--import-tag-from", path.toStdString(), "--sound-id", "7"});
    QVERIFY(failure);
    QCOMPARE(failure->text(), std::string("I/O error 5"));
    QCOMPARE(failure->path, path.toStdString());
    QCOMPARE(session.document.soundId(), std::string());
}

void TestTagDocument::proposedNameAndPatch() {
    QTemporaryDir dir;
    Session session;
    TagDocument& document = session.document;
    // With neither a file nor a sound id there is nothing to name a patch after.
    QCOMPARE(document.proposedPatchName(), std::string());
    session.load(flac(QStringLiteral("rain.flac"), {"T=1"}).toStdString());
    QCOMPARE(document.proposedPatchName(), std::string("rain.tag.txt"));
    // A file whose tags could not be read never names the patch of the tags shown.
    session.load(dir.filePath(QStringLiteral("missing/fake.flac")).toStdString());
    session.load(dir.filePath(QStringLiteral("fake.txt")).toStdString());
    QCOMPARE(document.proposedPatchName(), std::string("rain.tag.txt"));
    // A sound id takes precedence over the file name, here 42 over rain.
    document.processCommandLine({"velmora", "--sound-id", "42"});
    QCOMPARE(document.proposedPatchName(), std::string("42.tag.txt"));

    document.setLoadedList({"TITLE=Rain"});
    document.appendEntry("ARTIST=Ana", QStringLiteral("Paste"));
    WriteProblem error;
    const QString patch = dir.filePath(QStringLiteral("42.tag.txt"));
    QVERIFY(document.writePatch(patch.toStdString(), error));
    // Entries are written in list order, each ended by CR LF, the last one as well.
    QCOMPARE(testfiles::read(patch), QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n"));
    // What was written is the list saved: no longer modified, still marked against the load.
    QVERIFY(!document.isModified());
    QCOMPARE(document.rowMark(1), TagDocument::RowMark::Added);

    document.appendEntry("MORE=1", QStringLiteral("Paste"));
    // The folder does not exist, so the write fails and the edit just made must stay marked as
    // unwritten.
    QVERIFY(!document.writePatch(dir.filePath(QStringLiteral("missing/42.tag.txt")).toStdString(),
                                 error));
    QVERIFY(document.isModified());
    // The text has to name both the path tried and the system's reason, so that the user can act
    // on it.
    QVERIFY(QString::fromStdString(error.text())
                .contains(dir.filePath(QStringLiteral("missing/42.tag.txt"))));
    QVERIFY(
        QString::fromStdString(error.text()).contains(QStringLiteral("No such file or directory")));
}

void TestTagDocument::partialListWarning() {
    Session session;
    TagDocument& document = session.document;
    // Nothing has been loaded, so there is no partly read file to warn about.
    QCOMPARE(document.partialListWarning(), QString());
    const QString cut = dir_.filePath(QStringLiteral("cut.flac"));
    // One of two entries survives the cut, which gives the "1 entry" in the singular below.
    testfiles::write(cut, soundBytes(Sound::TruncatedFlac));
    session.load(cut.toStdString());
    QCOMPARE(
        document.partialListWarning(),
        QStringLiteral("The tags of ") + cut +
            QStringLiteral(" were not read whole (truncated: entry 2 of 2 at byte 69 is cut off "
                           "by the end of the file at byte 82). The patch will hold only the 1 "
                           "entry shown. Write the patch anyway?"));
    document.appendEntry("MORE=1", QStringLiteral("Paste"));
    // The number is that of the entries in the list now, one read and one pasted, and the wording
    // turns plural with it.
    QVERIFY(document.partialListWarning().contains(QStringLiteral("only the 2 entries shown")));
    // A file that cannot be read does not change what the list shown came from.
    session.load(dir_.filePath(QStringLiteral("missing.flac")).toStdString());
    QVERIFY(!document.partialListWarning().isEmpty());
    session.answer = true;
    // The pasted entry makes this load ask, and the yes lets it through. a.flac is read whole, so
    // the warning goes away.
    session.load(dir_.filePath(QStringLiteral("a.flac")).toStdString());
    QCOMPARE(document.partialListWarning(), QString());
}

// Where the user lands after a change, its undo and its redo: the first row it left
// different.
using Change = std::function<void(TagDocument&)>;
Q_DECLARE_METATYPE(Change)

void TestTagDocument::lastChangedRow_data() {
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("undone");
    // Typing goes through a cell session; the row typed in is the answer both ways.
    QTest::newRow("a value typed") << Change([](TagDocument& document) {
        document.startCellSession();
        document.setCellText(2, TagDocument::kValue, QStringLiteral("x"));
    }) << 2 << 2;
    // Deleting B and D leaves A, C, E. Row 1 is the first to differ, and after the undo it is B
    // again.
    QTest::newRow("rows deleted") << Change([](TagDocument& document) {
        document.deleteEntries({1, 3}, QStringLiteral("Delete Rows"));
    }) << 1 << 1;
    // Row 4 no longer exists once deleted, so the answer falls back to 3; the undo brings row 4
    // back and lands on it.
    QTest::newRow("the last row deleted: the row before it") << Change([](TagDocument& document) {
        document.deleteEntries({4}, QStringLiteral("Delete Row"));
    }) << 3 << 4;
    // Follows the entry that moved: D goes from row 3 to 2, and the undo takes it back to 3.
    QTest::newRow("a row moved up")
        << Change([](TagDocument& document) { document.moveEntries({3}, -1); }) << 2 << 3;
    // The new entry is row 5. After the undo that row is gone, so the last one left, 4, is given.
    QTest::newRow("an entry appended") << Change([](TagDocument& document) {
        document.appendEntry("PIC=1", QStringLiteral("Add Picture"));
    }) << 5 << 4;
    // X and Y become rows 1 and 2; the undo removes them, and B is at row 1 again.
    QTest::newRow("lines pasted") << Change([](TagDocument& document) {
        document.pasteLines(1, QStringLiteral("X=1\nY=2"));
    }) << 1 << 1;
    // Both lists have A, B and C in front and E at the end, so X in place of D at row 3 is the
    // first difference.
    QTest::newRow("a whole list: its first difference") << Change([](TagDocument& document) {
        document.replaceList({"A=1", "B=2", "C=3", "X=9", "E=5"}, QStringLiteral("Restore"));
    }) << 3 << 3;
}

void TestTagDocument::lastChangedRow() {
    QFETCH(Change, change);
    QFETCH(int, done);
    QFETCH(int, undone);
    TagDocument document;
    document.setLoadedList({"A=1", "B=2", "C=3", "D=4", "E=5"});
    // Each change must be exactly one undo step, as a single undo and redo follow.
    change(document);
    QCOMPARE(document.lastChangedRow(), done);
    document.undoStack().undo();
    QCOMPARE(document.lastChangedRow(), undone);
    // Redo must land where the change itself did.
    document.undoStack().redo();
    QCOMPARE(document.lastChangedRow(), done);
}

// A list put back whole (a journal) is one step; entries as read keep their origin, so
// only the others are marked, and Undo shows the file's list again.
// An Ogg file cut after its first page: the comment packet is not found, so the list
// shown is empty, and writing it would be a patch that removes every tag.
void TestTagDocument::emptyPatchOfAnOggWithoutCommentsAsks() {
    const QByteArray whole = testfiles::read(QStringLiteral(VELMORA_FIXTURES "/vorbis-tags.ogg"));
    // Every Ogg page starts with "OggS". Searching from byte 4 steps over the first page's own
    // mark and finds where the second begins.
    const qsizetype secondPage = whole.indexOf("OggS", 4);
    // Not found would be -1, and left() would then return the whole file, so the test would no
    // longer test a cut one.
    QVERIFY(secondPage > 0);
    const QString cut = dir_.filePath(QStringLiteral("first-page.ogg"));
    QFile file(cut);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(whole.left(secondPage)), secondPage);
    // Closing flushes the bytes, which have to be on disk before the load reads them.
    file.close();
    Session session;
    TagDocument& document = session.document;
    // The load succeeds as far as Session goes; that the file was cut shows only in the outcome
    // checked below.
    QVERIFY(session.load(cut.toStdString()));
    QCOMPARE(document.entryCount(), 0);
    QVERIFY(!document.lastOutcome().readWhole());
    const QString warning = document.partialListWarning();
    QVERIFY2(warning.startsWith(QStringLiteral("The tags of ") + cut +
                                QStringLiteral(" were not read whole")),
             qPrintable(warning));
    // The warning alone is enough to start in the asking state, even though the list was never
    // edited.
    PatchWriting writing(document);
    QCOMPARE(writing.state(), PatchWriting::State::Asking);
    QCOMPARE(writing.question().text, warning);
    // Declining ends the process without a file name being asked for or a patch written.
    writing.answer(false);
    QCOMPARE(writing.state(), PatchWriting::State::NotWritten);
}

// Who only needs to know that the list changed hears it once for each change done,
// undone or redone and for each load, however many rows the change took.
void TestTagDocument::listChangedOncePerChange() {
    TagDocument document;
    QSignalSpy changed(&document, &TagDocument::listChanged);
    document.setLoadedList({"A=1", "B=2", "C=3"});
    QCOMPARE(changed.size(), 1);
    // Returns the number of lines added. The list is now A, X, Y, B, C.
    QCOMPARE(document.pasteLines(1, QStringLiteral("X=1\nY=2")), 2);
    QCOMPARE(changed.size(), 2);
    // Takes out A, Y and C, which do not lie next to each other. However many steps that takes for
    // the rows, the signal comes once.
    document.deleteEntries({0, 2, 4}, QStringLiteral("Delete Rows"));
    QCOMPARE(changed.size(), 3);
    // Two undos, two signals: the first brings the deleted rows back, the second removes the
    // pasted ones.
    document.undoStack().undo();
    document.undoStack().undo();
    QCOMPARE(changed.size(), 5);
    // Repeats only the paste, so the list is A, X, Y, B, C when the value in row 0 is changed.
    document.undoStack().redo();
    QCOMPARE(changed.size(), 6);
    document.setCellText(0, TagDocument::kValue, QStringLiteral("2"));
    QCOMPARE(changed.size(), 7);
    // Showing the entries again in place of the texts typed changes no entry.
    document.forgetTypedTexts();
    QCOMPARE(changed.size(), 7);
}

void TestTagDocument::replaceListIsOneStep() {
    TagDocument document;
    document.setLoadedList({"A=1", "B=2", "C=3", "A=1"});
    // Drops C, adds X and puts B in front, with A=1 twice so that equal entries have to be told
    // apart. X holds a lone E9, which must come through as a byte.
    document.replaceList({"B=2", "X=\xe9", "A=1", "A=1"}, QStringLiteral("Restore"));
    QCOMPARE(document.entries(), (Lines{"B=2", "X=\xe9", "A=1", "A=1"}));
    QCOMPARE(document.rowMark(0), TagDocument::RowMark::None);
    QCOMPARE(document.rowMark(1), TagDocument::RowMark::Added);
    // B and the last A keep their order from the old list and carry no mark. The first A stood
    // before B and now follows it, so it counts as moved and not as added.
    QCOMPARE(document.rowMark(2), TagDocument::RowMark::Moved);
    QCOMPARE(document.rowMark(3), TagDocument::RowMark::None);
    // Only C is gone; the moved A is not counted as deleted.
    QCOMPARE(document.deletedCount(), 1);
    QCOMPARE(document.undoStack().count(), 1);
    QCOMPARE(document.undoStack().undoText(), QStringLiteral("Restore"));
    document.undoStack().undo();
    QCOMPARE(document.entries(), (Lines{"A=1", "B=2", "C=3", "A=1"}));
    // Undo leads back to the state as loaded, so the list counts as unmodified again.
    QVERIFY(!document.isModified());
}

// The title names the file shown and the caller's sound id; [*] is where the window puts
// its modified mark.
void TestTagDocument::windowTitle_data() {
    QTest::addColumn<Lines>("arguments");
    QTest::addColumn<QString>("title");
    // Without a file and id the title is the bare application name, and no dash is put before it.
    QTest::newRow("nothing loaded") << Lines{} << QStringLiteral("Velmora[*]");
    QTest::newRow("a file") << Lines{"--import-tag-from", "{dir}/a.flac"}
                            << QStringLiteral("a.flac[*] \u2014 Velmora");
    QTest::newRow("a file and its sound id")
        << Lines{"--import-tag-from", "{dir}/a.flac", "--sound-id", "42"}
        << QStringLiteral("a.flac (id 42)[*] \u2014 Velmora");
    // The space in front is there because the file name before it is empty.
    QTest::newRow("a sound id alone")
        << Lines{"--sound-id", "42"} << QStringLiteral(" (id 42)[*] \u2014 Velmora");
    // The byte that cannot be decoded is shown as the replacement character. Only the title
    // changes; the path keeps its bytes.
    QTest::newRow("a name that is not UTF-8, as the file system shows it")
        << Lines{"{dir}/caf\xe9.flac"} << QStringLiteral("caf\ufffd.flac[*] \u2014 Velmora");
}

void TestTagDocument::windowTitle() {
    QFETCH(Lines, arguments);
    QFETCH(QString, title);
    // The title ends in the application's name. The setter is static, so it works without an
    // application object.
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    Lines commandLine{"velmora"};
    const std::string folder = QFile::encodeName(dir_.path()).toStdString();
    for (std::string argument : arguments) {
        // Replaces one "{dir}" in an argument, which is as many as the rows above use.
        if (const auto at = argument.find("{dir}"); at != std::string::npos)
            argument.replace(at, 5, folder);
        commandLine.push_back(argument);
    }
    TagDocument document;
    QSignalSpy soundChanges(&document, &TagDocument::soundChanged);
    document.processCommandLine(commandLine);
    QCOMPARE(document.windowTitle(), title);
    // Each row with arguments sets a file or a sound id and must announce it; without arguments
    // nothing is announced.
    QCOMPARE(soundChanges.isEmpty(), arguments.empty());
}

// Before an edited list that was not written goes, the question names what is about to
// happen to it; an unedited or written list goes without one.
void TestTagDocument::unwrittenQuestion_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("written");
    QTest::addColumn<TagDocument::Unwritten>("occasion");
    QTest::addColumn<QString>("question");
    const QString edited = QStringLiteral("The tags were edited since a patch was last written. ");
    QTest::newRow("unedited") << false << false << TagDocument::Unwritten::Closed << QString();
    // Writing the patch settles the edit, so closing needs no question although the list differs
    // from the file.
    QTest::newRow("edited and written")
        << true << true << TagDocument::Unwritten::Closed << QString();
    // The first sentence is the same on each occasion and only the second names what is about to
    // happen.
    QTest::newRow("replaced") << true << false << TagDocument::Unwritten::Replaced
                              << edited + QStringLiteral("Write a patch before they are replaced?");
    QTest::newRow("emptied") << true << false << TagDocument::Unwritten::Emptied
                             << edited +
                                    QStringLiteral("Write a patch before the list is emptied?");
    QTest::newRow("closed") << true << false << TagDocument::Unwritten::Closed
                            << edited + QStringLiteral("Write a patch before closing?");
}

void TestTagDocument::unwrittenQuestion() {
    QFETCH(bool, edited);
    QFETCH(bool, written);
    QFETCH(TagDocument::Unwritten, occasion);
    QFETCH(QString, question);
    TagDocument document;
    document.setLoadedList({"T=a"});
    if (edited) document.appendEntry("U=b", QStringLiteral("Paste"));
    if (written) {
        // The patch must be written after the edit, or the edit would still count as unwritten.
        WriteProblem error;
        QVERIFY(
            document.writePatch(dir_.filePath(QStringLiteral("w.tag.txt")).toStdString(), error));
    }
    // No question is compared as an empty string, which is what the first two rows expect.
    QCOMPARE(document.unwrittenQuestion(occasion).value_or(QString()), question);
    LoadedTags loaded = document.read(dir_.filePath(QStringLiteral("b.flac")).toStdString());
    // b.flac can be read and would replace the list, so here the answer depends only on unwritten
    // edits and must agree with the question above.
    QCOMPARE(document.replaceQuestion(loaded).has_value(), !question.isEmpty());
}

// No application object is created, so what is tested here has to work without an event loop.
QTEST_APPLESS_MAIN(TestTagDocument)
#include "tst_tagdocument.moc"
