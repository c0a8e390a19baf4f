// velmora-tags --compare A B on sound files and patches: the exit status, and the bytes
// of standard output and standard error.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <string>

#include "ByteBuilder.h"
#include "TestFiles.h"

namespace {
// Runs the built command-line tool as a child process and judges it only by what it leaves behind:
// status, output and messages. The table in compare_data feeds compare(), which lays out a fresh
// folder of sample files for each row and starts the tool inside it; usage_data and usage() do the
// same for command lines rejected before a file matters. Two tests without a table cover a name
// after -- and an output that refuses writes. Tests share no state but this path, which the build
// must supply as a string literal.
const QString kTool = QStringLiteral(VELMORA_TAGS_BIN);

// The files every row may name, written into the row's folder.
void writeFiles(const QDir& dir) {
    using namespace bytes;
    // Used for cut.flac alone. Its last block keeps 20 bytes: 4 of block header and 16 of
    // comments. After the marker (4) and the stream info block (38) the file ends at 62. The first
    // entry starts at 42 + 4 + 9 = 55, so only its length and "TIT" remain.
    const std::string comments = commentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    // Nine entries parted by CR LF, the third of them empty. The lone LF in NOTE is part of its
    // value. The last piece needs its length spelled out, because a plain literal would end at the
    // NUL: 8 bytes for the NUL entry with its CR LF and 11 for JUST TEXT make 19. A change to that
    // text must change the 19 too.
    const std::string odd = std::string("NOTE=one\ntwo\r\nLATIN=caf\xe9\r\n\r\nbase64:QQ==\r\n") +
                            "TAB=\tx\r\nC1=\xc2\x85\r\nTEXT=caf\xc3\xa9 \xe2\x80\xa8 \xc2\xa0\r\n" +
                            std::string("NUL=\0.\r\nJUST TEXT\r\n", 19);
    // Several files differ in one respect only, so that a row tests just that. notes.txt and
    // -dash.tag.txt hold the bytes of rain.tag.txt under other names, and cr.tag.txt has one CR
    // more on each line. The byte positions in the expected messages are counted from these
    // contents, so editing an entry shifts them.
    const std::map<QString, std::string> files{
        {QStringLiteral("rain.flac"), flacFile({"TITLE=Rain", "ARTIST=Ana"}, "v")},
        {QStringLiteral("rain.ogg"), oggFile(OggCodec::Vorbis, {"TITLE=Rain", "ARTIST=Ana"}, "v")},
        {QStringLiteral("rain.tag.txt"), "TITLE=Rain\r\nARTIST=Ana\r\n"},
        {QStringLiteral("RAIN.TAG.TXT"), "TITLE=Rain\r\nARTIST=Ana\r\n"},
        {QStringLiteral("storm.tag.txt"), "TITLE=Storm\r\nARTIST=Ana\r\nDATE=2020\r\n"},
        {QStringLiteral("swapped.tag.txt"), "ARTIST=Ana\r\nTITLE=Rain\r\n"},
        {QStringLiteral("cr.tag.txt"), "TITLE=Rain\r\r\nARTIST=Ana\r\r\n"},
        {QStringLiteral("odd.tag.txt"), odd},
        {QStringLiteral("empty.tag.txt"), ""},
        {QStringLiteral("cut.tag.txt"), "TITLE=Rain\r\nART"},
        {QStringLiteral("storm-cut.tag.txt"), "TITLE=Storm\r\nARTIST=Ana\r\nDA"},
        {QStringLiteral("rain-cut.tag.txt"), "TITLE=Rain\r\nARTIST=Ana\r\nX"},
        {QStringLiteral("lf.tag.txt"), "TITLE=Rain\nARTIST=Ana\n"},
        {QStringLiteral("-dash.tag.txt"), "TITLE=Rain\r\nARTIST=Ana\r\n"},
        {QStringLiteral("bare.flac"), bareFlacFile()},
        {QStringLiteral("cut.flac"),
         "fLaC" + flacBlock(0, flacStreamInfo()) + flacBlock(4, comments, true).substr(0, 20)},
        {QStringLiteral("notes.txt"), "TITLE=Rain\r\nARTIST=Ana\r\n"},
    };
    for (const auto& [name, content] : files) testfiles::write(dir.filePath(name), content);
    QVERIFY(dir.mkdir(QStringLiteral("folder.tag.txt")));
    // The folder and the FIFO carry patch names, so the tool's check of the name lets them through
    // and the refusal has to come from opening them.
    QCOMPARE(
        ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.tag.txt"))).constData(), 0600),
        0);
}

// Reads the literals as UTF-8 and keeps their order, which matters: A and B are told apart by
// position.
QStringList args(std::initializer_list<const char*> list) {
    QStringList arguments;
    for (const char* argument : list) arguments << QString::fromUtf8(argument);
    return arguments;
}
}  // namespace

// Qt Test runs each private slot as a test and pairs it by name with the slot ending in _data, so
// the two must be renamed together.
class TestCompare : public QObject {
    Q_OBJECT

private slots:
    // Column names and types must match the QFETCH lines in compare(), which look them up at run
    // time. Status 0 means equal lists, 1 a difference, 2 a list that could not be read.
    void compare_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");

        QTest::newRow("a sound file and its patch: equal")
            << args({"--compare", "rain.flac", "rain.tag.txt"}) << 0 << QByteArray()
            << QByteArray();
        QTest::newRow("Ogg and FLAC files of one list")
            << args({"--compare", "rain.ogg", "rain.flac"}) << 0 << QByteArray() << QByteArray();
        QTest::newRow("a patch named in capitals")
            << args({"--compare", "RAIN.TAG.TXT", "rain.ogg"}) << 0 << QByteArray() << QByteArray();
        QTest::newRow("a file without comment block and an empty patch: both empty")
            << args({"--compare", "bare.flac", "empty.tag.txt"}) << 0 << QByteArray()
            << QByteArray();
        // Fields are parted by tabs: kind, position in A, position in B, entry of A, entry of B.
        // Positions count from 1, and a side without the entry gets "-" and an empty field.
        // ARTIST=Ana is second in both lists and so gives no line.
        QTest::newRow("changed and added")
            << args({"--compare", "rain.flac", "storm.tag.txt"}) << 1
            << QByteArray("changed\t1\t1\tTITLE=Rain\tTITLE=Storm\nadded\t-\t3\t\tDATE=2020\n")
            << QByteArray();
        // The missing side is now B, so the removed line ends in a tab before its newline;
        // trimming trailing blanks from the expected text would break the row.
        QTest::newRow("the other way: removed")
            << args({"--compare", "storm.tag.txt", "rain.ogg"}) << 1
            << QByteArray("changed\t1\t1\tTITLE=Storm\tTITLE=Rain\nremoved\t3\t-\tDATE=2020\t\n")
            << QByteArray();
        // Swapping two entries counts as one move: ARTIST=Ana is taken as having stayed, and
        // TITLE=Rain alone is reported, from 1 to 2.
        QTest::newRow("moved") << args({"--compare", "rain.flac", "swapped.tag.txt"}) << 1
                               << QByteArray("moved\t1\t2\tTITLE=Rain\tTITLE=Rain\n")
                               << QByteArray();
        // What metaflac and vorbiscomment make of a patch given to them as it is.
        QTest::newRow("a CR kept at the end of every value")
            << args({"--compare", "rain.tag.txt", "cr.tag.txt"}) << 1
            << QByteArray(
                   "changed\t1\t1\tTITLE=Rain\tbase64:VElUTEU9UmFpbg0=\n"
                   "changed\t2\t2\tARTIST=Ana\tbase64:QVJUSVNUPUFuYQ0=\n")
            << QByteArray();
        // Encoding keeps one difference to a line and the tabs unambiguous. Entry 1 holds a line
        // feed, 2 is not UTF-8, and 5, 6 and 8 hold control characters. Entry 4 is printable but
        // begins with "base64:", so it is encoded as well and cannot pass for an encoded one.
        // Entry 3 is empty, and only its position shows that it exists. The line separator and
        // no-break space in entry 7 count as printable.
        QTest::newRow("entries as text only when printable UTF-8")
            << args({"--compare", "empty.tag.txt", "odd.tag.txt"}) << 1
            << QByteArray(
                   "added\t-\t1\t\tbase64:Tk9URT1vbmUKdHdv\n"
                   "added\t-\t2\t\tbase64:TEFUSU49Y2Fm6Q==\n"
                   "added\t-\t3\t\t\n"
                   "added\t-\t4\t\tbase64:YmFzZTY0OlFRPT0=\n"
                   "added\t-\t5\t\tbase64:VEFCPQl4\n"
                   "added\t-\t6\t\tbase64:QzE9woU=\n"
                   "added\t-\t7\t\tTEXT=caf\xc3\xa9 \xe2\x80\xa8 \xc2\xa0\n"
                   "added\t-\t8\t\tbase64:TlVMPQAu\n"
                   "added\t-\t9\t\tJUST TEXT\n")
            << QByteArray();
        QTest::newRow("-q: nothing printed, the status says it")
            << args({"-q", "--compare", "rain.flac", "storm.tag.txt"}) << 1 << QByteArray()
            << QByteArray();
        QTest::newRow("--quiet on equal lists")
            << args({"--compare", "--quiet", "rain.flac", "rain.tag.txt"}) << 0 << QByteArray()
            << QByteArray();
        // One object to a line, with null for both the position and the entry of a side that lacks
        // it. The bytes are compared, not the parsed JSON, so key order and the absence of spaces
        // are fixed here too.
        QTest::newRow("--json: the JSON report's entries")
            << args({"--compare", "--json", "rain.flac", "storm.tag.txt"}) << 1
            << QByteArray(
                   "{\"kind\":\"changed\",\"position_a\":1,\"position_b\":1,\"a\":{\"name\":"
                   "\"TITLE\",\"value\":\"Rain\"},\"b\":{\"name\":\"TITLE\",\"value\":\"Storm\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":3,\"a\":null,\"b\":{"
                   "\"name\":\"DATE\",\"value\":\"2020\"}}\n")
            << QByteArray();
        // An entry is split at its first "=", so base64:QQ== becomes the name base64:QQ and the
        // value "=". Raw form is left for entries that are not UTF-8 (2) or have no "=" (3 and 9);
        // control characters do not cause it, unlike in the tabbed report. The added entries come
        // first, then the removed ones.
        QTest::newRow("--json: raw entries in base64, text escaped")
            << args({"--json", "--compare", "swapped.tag.txt", "odd.tag.txt"}) << 1
            << QByteArray(
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":1,\"a\":null,\"b\":{"
                   "\"name\":\"NOTE\",\"value\":\"one\\ntwo\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":2,\"a\":null,\"b\":{"
                   "\"raw_base64\":\"TEFUSU49Y2Fm6Q==\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":3,\"a\":null,\"b\":{"
                   "\"raw_base64\":\"\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":4,\"a\":null,\"b\":{"
                   "\"name\":\"base64:QQ\",\"value\":\"=\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":5,\"a\":null,\"b\":{"
                   "\"name\":\"TAB\",\"value\":\"\\tx\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":6,\"a\":null,\"b\":{"
                   "\"name\":\"C1\",\"value\":\"\xc2\x85\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":7,\"a\":null,\"b\":{"
                   "\"name\":\"TEXT\",\"value\":\"caf\xc3\xa9 \xe2\x80\xa8 \xc2\xa0\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":8,\"a\":null,\"b\":{"
                   "\"name\":\"NUL\",\"value\":\"\\u0000.\"}}\n"
                   "{\"kind\":\"added\",\"position_a\":null,\"position_b\":9,\"a\":null,\"b\":{"
                   "\"raw_base64\":\"SlVTVCBURVhU\"}}\n"
                   "{\"kind\":\"removed\",\"position_a\":1,\"position_b\":null,\"a\":{\"name\":"
                   "\"ARTIST\",\"value\":\"Ana\"},\"b\":null}\n"
                   "{\"kind\":\"removed\",\"position_a\":2,\"position_b\":null,\"a\":{\"name\":"
                   "\"TITLE\",\"value\":\"Rain\"},\"b\":null}\n")
            << QByteArray();
        QTest::newRow("a name after -- may start with a dash")
            << args({"--compare", "--", "-dash.tag.txt", "rain.flac"}) << 0 << QByteArray()
            << QByteArray();

        // Lists not read whole: each reason, status 2, and nothing compared.
        QTest::newRow("a missing sound file")
            << args({"--compare", "gone.flac", "rain.tag.txt"}) << 2 << QByteArray()
            << QByteArray("velmora-tags: gone.flac: cannot open: No such file or directory\n");
        QTest::newRow("a missing patch")
            << args({"--compare", "rain.flac", "gone.tag.txt"}) << 2 << QByteArray()
            << QByteArray("velmora-tags: gone.tag.txt: cannot open: No such file or directory\n");
        // A failure on A does not stop the reading of B. In the patch, TITLE=Rain and its CR LF
        // take 12 bytes, so the unfinished "ART" starts at byte 12.
        QTest::newRow("both: each reason")
            << args({"--compare", "cut.flac", "cut.tag.txt"}) << 2 << QByteArray()
            << QByteArray(
                   "velmora-tags: cut.flac: truncated: entry 1 of 2 at byte 55 is cut off by the "
                   "end of the file at byte 62\n"
                   "velmora-tags: cut.tag.txt: truncated: entry 2 at byte 12 does not end in CR "
                   "LF\n");
        // Without a single CR LF the whole file is one unfinished entry, hence entry 1 at byte 0.
        QTest::newRow("a patch of LF lines")
            << args({"--compare", "lf.tag.txt", "rain.flac"}) << 2 << QByteArray()
            << QByteArray(
                   "velmora-tags: lf.tag.txt: truncated: entry 1 at byte 0 does not end in CR "
                   "LF\n");
        // Quiet silences the differences on standard output, not the messages on standard error.
        QTest::newRow("-q: the reason still said")
            << args({"--compare", "-q", "rain.flac", "cut.tag.txt"}) << 2 << QByteArray()
            << QByteArray(
                   "velmora-tags: cut.tag.txt: truncated: entry 2 at byte 12 does not end in CR "
                   "LF\n");
        // The first entries, Rain and Storm, already differ, yet the answer is 2 and not 1:
        // stopping at the first difference would miss the cut at byte 13 + 12 = 25.
        QTest::newRow("-q: a patch that differs at once is still read to its end")
            << args({"--compare", "-q", "rain.flac", "storm-cut.tag.txt"}) << 2 << QByteArray()
            << QByteArray(
                   "velmora-tags: storm-cut.tag.txt: truncated: entry 3 at byte 25 does not end "
                   "in CR LF\n");
        // The entries before the cut match, so a tool that dropped the unfinished "X" at byte 24
        // would wrongly answer 0.
        QTest::newRow("equal up to where the patch is cut short")
            << args({"--compare", "rain.tag.txt", "rain-cut.tag.txt"}) << 2 << QByteArray()
            << QByteArray(
                   "velmora-tags: rain-cut.tag.txt: truncated: entry 3 at byte 24 does not end "
                   "in CR LF\n");
        QTest::newRow("a folder")
            << args({"--compare", "folder.tag.txt", "rain.flac"}) << 2 << QByteArray()
            << QByteArray("velmora-tags: folder.tag.txt: cannot open: is a directory\n");
        // Nothing opens the FIFO for writing, so an ordinary blocking open would hang until
        // waitForFinished gives up and the row fails.
        QTest::newRow("a FIFO, without waiting for a writer")
            << args({"--compare", "rain.flac", "fifo.tag.txt"}) << 2 << QByteArray()
            << QByteArray("velmora-tags: fifo.tag.txt: cannot open: not a regular file\n");
        // The bytes are those of a valid patch; the name alone decides, and .txt without .tag is
        // not enough.
        QTest::newRow("neither a sound file nor a patch by its name")
            << args({"--compare", "notes.txt", "rain.flac"}) << 2 << QByteArray()
            << QByteArray(
                   "velmora-tags: notes.txt: not an Ogg, FLAC or patch (.tag.txt) file name\n");
    }
    void compare() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        // Declared before the process, so it is destroyed after it: the folder is not removed
        // while the tool may still be running in it.
        QTemporaryDir dir;
        writeFiles(QDir(dir.path()));
        QProcess tool;
        // Lets the rows use bare names, which the messages repeat as given; a full path would put
        // the random folder name into the expected bytes.
        tool.setWorkingDirectory(dir.path());
        tool.start(kTool, arguments);
        QVERIFY(tool.waitForFinished());
        // Checked first because an unexpected message usually explains a wrong output or status as
        // well.
        QCOMPARE(tool.readAllStandardError(), err);
        QCOMPARE(tool.readAllStandardOutput(), out);
        // Must precede the exit code, which means nothing after a crash.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), exitCode);
    }

    // The files named here are never created, so these rows also show that the arguments are
    // judged before anything is opened.
    void usage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("one file") << args({"--compare", "rain.flac"})
                                  << QByteArray("velmora-tags: --compare needs two files, A and B");
        QTest::newRow("three files")
            << args({"--compare", "a.flac", "b.flac", "c.flac"})
            << QByteArray("velmora-tags: --compare needs two files, A and B");
        QTest::newRow("an option of the reads")
            << args({"--compare", "a.flac", "b.flac", "--patch-dir", "p"})
            << QByteArray("velmora-tags: --patch-dir cannot be used with --compare");
        // The option stands before --compare and the message still names both, so the whole line
        // has to be looked at before -v is turned down.
        QTest::newRow("an unknown option")
            << args({"-v", "--compare", "a.flac", "b.flac"})
            << QByteArray("velmora-tags: -v cannot be used with --compare");
    }
    void usage() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, firstLine);
        QProcess tool;
        tool.start(kTool, arguments);
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 2);
        QCOMPARE(tool.readAllStandardOutput(), QByteArray());
        const QByteArray text = tool.readAllStandardError();
        // Without a newline, indexOf gives -1 and left returns an empty array, which matches no
        // row, so a message lacking its line end fails.
        QCOMPARE(text.left(text.indexOf('\n')), firstLine);
        QVERIFY(text.contains("Usage: velmora-tags --compare [-q | --json] A B\n"));
    }

    // A "--compare" after -- is a file's name, read as the reads read it.
    void compareAfterDashDashIsAName() {
        QProcess tool;
        tool.start(kTool, args({"--", "--compare"}));
        QVERIFY(tool.waitForFinished());
        // In a comparison an unusable name gives 2, as with notes.txt; the 1 here, and a message
        // that does not mention patches, show that the reads handled it.
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(tool.readAllStandardError(),
                 QByteArray("velmora-tags: --compare: not an Ogg or FLAC file name\n"));
    }

    // Standard output that cannot take the differences is a trouble, not a difference.
    void failedStandardOutputIsReported() {
        // A Linux device on which every write fails as if the disk were full.
        if (!QFile::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
        QTemporaryDir dir;
        writeFiles(QDir(dir.path()));
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        // Has to be set before start, which is when the child's output is connected.
        tool.setStandardOutputFile(QStringLiteral("/dev/full"));
        // The lists must differ: equal ones print nothing, and no write would fail.
        tool.start(kTool, args({"--compare", "rain.flac", "storm.tag.txt"}));
        QVERIFY(tool.waitForFinished());
        // Without the failed write this pair gives 1, as in the "changed and added" row.
        QCOMPARE(tool.exitCode(), 2);
        QCOMPARE(tool.readAllStandardError(),
                 QByteArray("velmora-tags: standard output: No space left on device\n"));
    }
};

QTEST_GUILESS_MAIN(TestCompare)
#include "tst_compare.moc"
