/*
 * Starts the built velmora-tags program as a child process and checks its standard output,
 * standard error, exit code and the patch files it leaves. Tests that need input files write small
 * FLAC and Ogg files into a temporary folder of their own and run the program there, so the names
 * in arguments and messages stay relative. Slots ending in _data supply the rows for the slot of
 * the same name. JSON output goes first through the embedded Python script, whose own JSON summary
 * is then compared with the row. The tests lean on Linux facilities: inotify, /proc, /dev/full and
 * ldd.
 */
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "ByteBuilder.h"
#include "TestFiles.h"

namespace {
// The build must define VELMORA_TAGS_BIN as a string literal, since QStringLiteral accepts nothing
// else.
const QString kTool = QStringLiteral(VELMORA_TAGS_BIN);
// The patch expected from both rain.flac and rain.ogg: each entry is followed by CR LF, also the
// last, which makes 24 bytes. The file-size row of patchFolderCases needs this to stay above its
// limit of 8.
const QByteArray kRainPatch("TITLE=Rain\r\nARTIST=Ana\r\n");
const std::string kLongEntry = "LYRICS=" + std::string(200000, 'l');

// The files every row may name, written into the row's folder.
void writeSounds(const QDir& dir) {
    using namespace bytes;
    // Kept apart from the map so that cut.flac can stop inside it. The marker (4 bytes) and the
    // stream info block (4 + 34) end at byte 42, and 20 more bytes end the file at 62. The comment
    // block's header takes 4, the vendor 4 + 1 and the entry count 4, so entry 1 starts at byte
    // 55; only its length and 3 of its 10 bytes are left. The expected messages quote 55 and 62,
    // so a change to the vendor or the cut changes them too.
    const std::string comments = commentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    const std::map<QString, std::string> files{
        {QStringLiteral("rain.flac"), flacFile({"TITLE=Rain", "ARTIST=Ana"}, "v")},
        {QStringLiteral("rain.ogg"), oggFile(OggCodec::Vorbis, {"TITLE=Rain", "ARTIST=Ana"}, "v")},
        {QStringLiteral("cut.flac"),
         "fLaC" + flacBlock(0, flacStreamInfo()) + flacBlock(4, comments, true).substr(0, 20)},
        {QStringLiteral("bare.flac"), bareFlacFile()},
        {QStringLiteral("notes.txt"), "TITLE=Rain"},
        // A value larger than the output buffer between small entries.
        {QStringLiteral("long.flac"), flacFile({"A=1", kLongEntry, "B=2"}, "v")},
    };
    for (const auto& [name, content] : files) {
        testfiles::write(dir.filePath(name), content);
    }
}

// Takes the vendor first, so that the table below reads as vendor, then entries; bytes::flacFile
// takes them the other way round.
std::string flacWith(const std::string& vendor, const std::vector<std::string>& entries) {
    return bytes::flacFile(entries, vendor);
}

// The files the JSON rows name, beside those of writeSounds. Written by byte names, as
// one of them is not UTF-8.
void writeJsonSounds(const QDir& dir) {
    // For damaged.flac the last 2 bytes are dropped before flacBlock adds the header, so the block
    // is complete but shorter than its content claims: the entry says 10 bytes and 8 remain. In
    // cut.flac the bytes are dropped after the header is added, which makes that file truncated
    // instead of damaged.
    const std::string comments = bytes::commentBlock("v", {"TITLE=Rain"});
    const std::map<std::string, std::string> files{
        {"latin1.flac", flacWith("v", {"TITLE=Caf\xe9", "ARTIST=Ana"})},
        {"odd.flac", flacWith("v", {"JUST TEXT", "=starts with =", "EMPTY=", "A=b=c"})},
        {"empty.flac", flacWith("v", {""})},
        {"quoted.flac", flacWith("v", {"NOTE=two\nlines\r\n\"q\" \\ \t\x01 \xe2\x80\xa8"})},
        {"vendor.flac", flacWith("Caf\xe9 encoder", {"TITLE=Rain"})},
        {"caf\xe9.flac", flacWith("v", {"TITLE=Rain"})},
        // The entry's length runs past the end of a block that is all there.
        {"damaged.flac", "fLaC" + bytes::flacBlock(0, bytes::flacStreamInfo()) +
                             bytes::flacBlock(4, comments.substr(0, comments.size() - 2), true)},
        {"fake.ogg", "not an Ogg file at all"},
    };
    // The path is joined as bytes and opened with the standard library, because a lone \xe9 is not
    // valid UTF-8 and would not survive a trip through QString.
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    for (const auto& [name, content] : files) {
        std::ofstream(folder + name, std::ios::binary) << content;
    }
    // Opening this link works, as a process may open its own memory, but reading from offset 0
    // fails with EIO, number 5, because nothing is mapped there. That gives a read error without
    // special permissions or a faulty disk. /proc/self is resolved by whichever process opens the
    // link, so the program meets its own memory, not that of the test.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"),
                        dir.filePath(QStringLiteral("unreadable.ogg"))));
}

// Reads velmora-tags --json with Python's json module, and for each record prints the
// file's name bytes, status, reason, vendor bytes, the kind of each entry, the patch
// rebuilt from the entries, and the patch velmora-tags prints for that file alone (all
// bytes in hex), with the exit status.
constexpr const char* kJsonCheck = R"(
import base64, json, subprocess, sys
tool, names = sys.argv[1], [bytes.fromhex(name) for name in sys.argv[2:]]
run = subprocess.run([tool, '--json', *names], capture_output=True, check=False)
lines = run.stdout.split(b'\n')
assert lines.pop() == b'', 'the last record ends its line'
keys = {'file', 'file_base64', 'status', 'reason', 'vendor', 'vendor_base64', 'entries'}

def text(record, key):
    if key + '_base64' in record:
        return base64.b64decode(record[key + '_base64'], validate=True).hex()
    return None if record[key] is None else record[key].encode().hex()

def entry(e):
    if set(e) == {'raw_base64'}:
        return base64.b64decode(e['raw_base64'], validate=True)
    assert set(e) == {'name', 'value'}, e
    return (e['name'] + '=' + e['value']).encode()

records = []
for name, line in zip(names, lines, strict=True):
    record = json.loads(line)
    assert set(record) <= keys and {'file', 'status', 'reason', 'entries'} <= set(record), record
    alone = subprocess.run([tool, name], capture_output=True, check=False)
    records.append({
        'file': text(record, 'file'), 'status': record['status'], 'reason': record['reason'],
        'vendor': text(record, 'vendor'),
        'kinds': ' '.join('raw' if 'raw_base64' in e else 'name' for e in record['entries']),
        'rebuilt': b''.join(entry(e) + b'\r\n' for e in record['entries']).hex(),
        'printed': alone.stdout.hex()})
print(json.dumps({'exit': run.returncode, 'records': records}))
)";
}  // namespace

// Qt Test runs the private slots in the order of declaration, and calls a slot once for each row
// of its _data partner. The class is declared in a .cpp file, so the .moc include at the end is
// needed for its meta-object code.
class TestVelmoraTags : public QObject {
    Q_OBJECT
private slots:
    void run_data();
    void run();
    void json_data();
    void json();
    void writesPatchesToAFolder();
    void samePatchNameTwiceIsRefused();
    void patchFolderCases_data();
    void patchFolderCases();
    void endsByTheSignalWithoutATemporaryFile();
    void failedStandardOutputIsReported();
    void linksNoQt();
};

void TestVelmoraTags::run_data() {
    // Both streams are compared whole, so the exact wording of messages and the header lines are
    // part of what the rows fix. Exit code 1 means that at least one file failed, even when others
    // were printed.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("one FLAC file")
        << QStringList{QStringLiteral("rain.flac")} << 0 << kRainPatch << QByteArray();
    QTest::newRow("one Ogg file") << QStringList{QStringLiteral("rain.ogg")} << 0 << kRainPatch
                                  << QByteArray();
    // A header line appears only when more than one file is named; the single-file rows above
    // expect the bare patch.
    QTest::newRow("several files get headers")
        << QStringList{QStringLiteral("rain.flac"), QStringLiteral("rain.ogg")} << 0
        << "==> rain.flac <==\n" + kRainPatch + "==> rain.ogg <==\n" + kRainPatch << QByteArray();
    // If a value too large for the buffer were written directly without flushing what is already
    // held, it would come out ahead of A=1 or of the first file's patch. The entries and files on
    // both sides of it expose such a swap.
    QTest::newRow("a long value keeps its place")
        << QStringList{QStringLiteral("rain.flac"), QStringLiteral("long.flac"),
                       QStringLiteral("rain.ogg")}
        << 0
        << "==> rain.flac <==\n" + kRainPatch + "==> long.flac <==\nA=1\r\n" +
               QByteArray::fromStdString(kLongEntry) + "\r\nB=2\r\n==> rain.ogg <==\n" + kRainPatch
        << QByteArray();
    // The header of a file that fails is still printed, with nothing under it, and the run goes on
    // to the next file. The reason goes to standard error only.
    QTest::newRow("a missing file among good ones")
        << QStringList{QStringLiteral("gone.ogg"), QStringLiteral("rain.flac")} << 1
        << "==> gone.ogg <==\n==> rain.flac <==\n" + kRainPatch
        << QByteArray("velmora-tags: gone.ogg: cannot open: No such file or directory\n");
    // Nothing may reach standard output from a file that turns out to be cut off, so a partial
    // patch cannot be taken for a whole one.
    QTest::newRow("truncated file prints no patch")
        << QStringList{QStringLiteral("cut.flac")} << 1 << QByteArray()
        << QByteArray(
               "velmora-tags: cut.flac: truncated: entry 1 of 2 at byte 55 is cut off by the end "
               "of the file at byte 62\n");
    QTest::newRow("no comment block: an empty list")
        << QStringList{QStringLiteral("bare.flac")} << 0 << QByteArray() << QByteArray();
    QTest::newRow("not a sound file name")
        << QStringList{QStringLiteral("notes.txt")} << 1 << QByteArray()
        << QByteArray("velmora-tags: notes.txt: not an Ogg or FLAC file name\n");
    QTest::newRow("a folder is not read")
        << QStringList{QStringLiteral(".")} << 1 << QByteArray()
        << QByteArray("velmora-tags: .: not an Ogg or FLAC file name\n");
    // The error shows that -x.flac was taken as a file name: it could not be opened. Without the
    // -- a leading dash makes an unknown option, as the -v row of TestUsage expects, with exit
    // code 2.
    QTest::newRow("a file after -- may start with a dash")
        << QStringList{QStringLiteral("--"), QStringLiteral("-x.flac")} << 1 << QByteArray()
        << QByteArray("velmora-tags: -x.flac: cannot open: No such file or directory\n");
}

void TestVelmoraTags::run() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    writeSounds(QDir(dir.path()));
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(kTool, arguments);
    QVERIFY(tool.waitForFinished());
    // A failed QCOMPARE returns from the test at once, so the first mismatch is the only one
    // reported. Checking standard error first brings the program's own message into the report.
    QCOMPARE(tool.readAllStandardError(), err);
    QCOMPARE(tool.readAllStandardOutput(), out);
    QCOMPARE(tool.exitCode(), exitCode);
}

// One record a line, in input order; Python's json module reads each, and the entries
// give back the exact patch the plain output prints.
void TestVelmoraTags::json_data() {
    // The lists in a row run in parallel: element i of names, statuses, reasons, vendors and kinds
    // describes the same file, and json() indexes them all together. A kind is "raw" for an entry
    // given as base64 and "name" for one given as a name and a value, joined by spaces in file
    // order.
    QTest::addColumn<QByteArrayList>("names");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("reasons");  // an empty one stands for null
    QTest::addColumn<QByteArrayList>("vendors");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<int>("exitCode");
    // A null byte array, not merely an empty one. json() compares isNull() as well, so none says
    // that the vendor must be null in the JSON, which an empty vendor string would not satisfy.
    const QByteArray none;
    QTest::newRow("read FLAC") << QByteArrayList{"rain.flac"} << QStringList{QStringLiteral("read")}
                               << QStringList{QString()} << QByteArrayList{"v"}
                               << QStringList{QStringLiteral("name name")} << 0;
    QTest::newRow("read Ogg") << QByteArrayList{"rain.ogg"} << QStringList{QStringLiteral("read")}
                              << QStringList{QString()} << QByteArrayList{"v"}
                              << QStringList{QStringLiteral("name name")} << 0;
    // One entry that is not UTF-8 must not affect its neighbours: TITLE=Caf\xe9 becomes raw base64
    // while ARTIST=Ana keeps its name and value.
    QTest::newRow("Latin-1 entry kept whole")
        << QByteArrayList{"latin1.flac"} << QStringList{QStringLiteral("read")}
        << QStringList{QString()} << QByteArrayList{"v"} << QStringList{QStringLiteral("raw name")}
        << 0;
    // Only "JUST TEXT", which has no = sign, has to be raw. The other three have one, so they are
    // split even when the name or the value is empty, and name + "=" + value must give back the
    // same bytes: "EMPTY" and "" rebuild "EMPTY=".
    QTest::newRow("no =, empty name, empty value, = in the value")
        << QByteArrayList{"odd.flac"} << QStringList{QStringLiteral("read")}
        << QStringList{QString()} << QByteArrayList{"v"}
        << QStringList{QStringLiteral("raw name name name")} << 0;
    QTest::newRow("empty entry") << QByteArrayList{"empty.flac"}
                                 << QStringList{QStringLiteral("read")} << QStringList{QString()}
                                 << QByteArrayList{"v"} << QStringList{QStringLiteral("raw")} << 0;
    // The script splits the output at each newline byte and wants exactly one line for each file,
    // so a line break inside the value has to be escaped. Python's json module also refuses
    // unescaped control characters in strings, which covers the tab and \x01.
    QTest::newRow("line breaks, quotes, controls, U+2028")
        << QByteArrayList{"quoted.flac"} << QStringList{QStringLiteral("read")}
        << QStringList{QString()} << QByteArrayList{"v"} << QStringList{QStringLiteral("name")}
        << 0;
    QTest::newRow("vendor not UTF-8")
        << QByteArrayList{"vendor.flac"} << QStringList{QStringLiteral("read")}
        << QStringList{QString()} << QByteArrayList{"Caf\xe9 encoder"}
        << QStringList{QStringLiteral("name")} << 0;
    QTest::newRow("file name not UTF-8")
        << QByteArrayList{"caf\xe9.flac"} << QStringList{QStringLiteral("read")}
        << QStringList{QString()} << QByteArrayList{"v"} << QStringList{QStringLiteral("name")}
        << 0;
    // A file that fails partway gives no entries and a null vendor, although its vendor can be
    // read in full before the cut. The empty kinds string stands for an empty entry list.
    QTest::newRow("truncated") << QByteArrayList{"cut.flac"}
                               << QStringList{QStringLiteral("truncated")}
                               << QStringList{QStringLiteral(
                                      "truncated: entry 1 of 2 at byte 55 is cut off by the end of "
                                      "the file at byte 62")}
                               << QByteArrayList{none} << QStringList{QString()} << 1;
    QTest::newRow("damaged")
        << QByteArrayList{"damaged.flac"} << QStringList{QStringLiteral("damaged")}
        << QStringList{QStringLiteral(
               "damaged: entry 1 of 1 runs past the end of the block at byte 55")}
        << QByteArrayList{none} << QStringList{QString()} << 1;
    // Having no comment block is not an error: the status is "read" and the exit code 0, and only
    // the null vendor tells this file from one with an empty list.
    QTest::newRow("no comment block: read, no vendor")
        << QByteArrayList{"bare.flac"} << QStringList{QStringLiteral("read")}
        << QStringList{QString()} << QByteArrayList{none} << QStringList{QString()} << 0;
    QTest::newRow("cannot open") << QByteArrayList{"gone.ogg"}
                                 << QStringList{QStringLiteral("cannot-open")}
                                 << QStringList{QStringLiteral(
                                        "cannot open: No such file or directory")}
                                 << QByteArrayList{none} << QStringList{QString()} << 1;
    QTest::newRow("read fails") << QByteArrayList{"unreadable.ogg"}
                                << QStringList{QStringLiteral("cannot-open")}
                                << QStringList{QStringLiteral("cannot open: I/O error 5")}
                                << QByteArrayList{none} << QStringList{QString()} << 1;
    QTest::newRow("not an Ogg file")
        << QByteArrayList{"fake.ogg"} << QStringList{QStringLiteral("not-ogg-or-flac")}
        << QStringList{QStringLiteral("not an Ogg file")} << QByteArrayList{none}
        << QStringList{QString()} << 1;
    QTest::newRow("not a sound file name")
        << QByteArrayList{"notes.txt"} << QStringList{QStringLiteral("not-ogg-or-flac")}
        << QStringList{QStringLiteral("not an Ogg or FLAC file name")} << QByteArrayList{none}
        << QStringList{QString()} << 1;
    // The failing file stands in the middle, so the row shows that it keeps its place in the
    // output, that the file after it is still read, and that one failure is enough for exit code
    // 1.
    QTest::newRow("several files in input order")
        << QByteArrayList{"rain.ogg", "gone.ogg", "latin1.flac"}
        << QStringList{QStringLiteral("read"), QStringLiteral("cannot-open"),
                       QStringLiteral("read")}
        << QStringList{QString(), QStringLiteral("cannot open: No such file or directory"),
                       QString()}
        << QByteArrayList{"v", none, "v"}
        << QStringList{QStringLiteral("name name"), QString(), QStringLiteral("raw name")} << 1;
}

void TestVelmoraTags::json() {
    QFETCH(QByteArrayList, names);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, reasons);
    QFETCH(QByteArrayList, vendors);
    QFETCH(QStringList, kinds);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // Qt cannot remove a file whose name is not UTF-8; the standard library can.
    dir.setAutoRemove(false);
    // Declared after dir, so it is destroyed first, and it also runs when a failed check leaves
    // the test early. remove_all deletes the link unreadable.ogg itself and does not follow it
    // into /proc.
    const struct RemoveByBytes {
        std::filesystem::path path;
        ~RemoveByBytes() { std::filesystem::remove_all(path); }
    } removal{QFile::encodeName(dir.path()).toStdString()};
    writeSounds(QDir(dir.path()));
    writeJsonSounds(QDir(dir.path()));
    QStringList arguments{QStringLiteral("-c"), QLatin1String(kJsonCheck), kTool};
    // The names travel as hex because process arguments are QStrings, which cannot carry the byte
    // \xe9 of one file name unchanged. The script turns them back into bytes before it starts the
    // program.
    for (const QByteArray& name : names) arguments << QString::fromLatin1(name.toHex());
    QProcess python;
    python.setWorkingDirectory(dir.path());
    // Python runs in the temporary folder and the program inherits that folder, so the relative
    // names resolve. The script's zip(..., strict=True) needs Python 3.10 or newer.
    python.start(QStringLiteral("python3"), arguments);
    QVERIFY(python.waitForFinished());
    // A failed assert, a line that is not valid JSON or a wrong number of records ends the script
    // with a nonzero code, and its traceback becomes the failure message. The exit code of
    // velmora-tags itself comes back separately, in the "exit" field.
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QCOMPARE(result[u"exit"].toInt(), exitCode);
    const QJsonArray records = result[u"records"].toArray();
    QCOMPARE(records.size(), names.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QJsonObject record = records[i].toObject();
        // Turns a hex field of the script's summary back into bytes, with JSON null as a null byte
        // array. Hex lets file names and vendors that are not UTF-8 pass through the summary.
        const auto bytesOf = [&](QStringView key) {
            return record[key].isNull() ? QByteArray()
                                        : QByteArray::fromHex(record[key].toString().toLatin1());
        };
        QCOMPARE(bytesOf(u"file"), names[i]);
        QCOMPARE(record[u"status"].toString(), statuses[i]);
        QCOMPARE(record[u"reason"].isNull() ? QString() : record[u"reason"].toString(), reasons[i]);
        QCOMPARE(bytesOf(u"vendor"), vendors[i]);
        // QByteArray treats null and empty as equal, so the comparison above would accept an empty
        // vendor where null is expected; this line tells them apart.
        QCOMPARE(record[u"vendor"].isNull(), vendors[i].isNull());
        QCOMPARE(record[u"kinds"].toString(), kinds[i]);
        // Rebuilt comes from the JSON entries, printed from a second run with this file alone,
        // which therefore has no header line. For a file that cannot be read both are empty.
        QCOMPARE(bytesOf(u"rebuilt"), bytesOf(u"printed"));
    }
}

void TestVelmoraTags::writesPatchesToAFolder() {
    QTemporaryDir dir;
    writeSounds(QDir(dir.path()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("patches")));
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    // A good file and a truncated one in the same run: the good one still gets its patch, the
    // other leaves no file, and the exit code is 1. With --patch-dir nothing goes to standard
    // output. The patch name replaces the sound file's extension with .tag.txt.
    tool.start(kTool, {QStringLiteral("--patch-dir"), QStringLiteral("patches"),
                       QStringLiteral("rain.ogg"), QStringLiteral("cut.flac")});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(dir.filePath(QStringLiteral("patches"))).entryList(QDir::Files),
             QStringList{QStringLiteral("rain.tag.txt")});
    QFile patch(dir.filePath(QStringLiteral("patches/rain.tag.txt")));
    QVERIFY(patch.open(QIODevice::ReadOnly));
    QCOMPARE(patch.readAll(), kRainPatch);

    // The folder has to exist already; a missing one is reported for the file being written, not
    // created.
    tool.start(kTool, {QStringLiteral("--patch-dir"), QStringLiteral("nowhere"),
                       QStringLiteral("rain.ogg")});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(tool.readAllStandardError(),
             QByteArray("velmora-tags: rain.ogg: Cannot write nowhere/rain.tag.txt: No such file "
                        "or directory\n"));
}

void TestVelmoraTags::samePatchNameTwiceIsRefused() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")) &&
            QDir(dir.path()).mkpath(QStringLiteral("b")) &&
            QDir(dir.path()).mkpath(QStringLiteral("patches")));
    writeSounds(QDir(dir.filePath(QStringLiteral("a"))));
    writeSounds(QDir(dir.filePath(QStringLiteral("b"))));
    // Both rain.flac files would otherwise hold the same entries, and the last check could not
    // tell whose patch was kept. With B=2 in the second file, finding kRainPatch proves that the
    // first patch was not overwritten.
    testfiles::write(dir.filePath(QStringLiteral("b/rain.flac")), bytes::flacFile({"B=2"}, "v"));
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(kTool, {QStringLiteral("--patch-dir"), QStringLiteral("patches"),
                       QStringLiteral("a/rain.flac"), QStringLiteral("b/rain.flac")});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.readAllStandardError(),
             QByteArray("velmora-tags: b/rain.flac: patch name rain.tag.txt already written for "
                        "a/rain.flac\n"));
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(testfiles::read(dir.filePath(QStringLiteral("patches/rain.tag.txt"))), kRainPatch);
}

// What --patch-dir does where writing is refused or fails, and with an empty list.
void TestVelmoraTags::patchFolderCases_data() {
    // A plain string literal streamed into a row is stored as a QString, which is why the file and
    // err columns have that type.
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("linkToSound");  // patches/NAME.tag.txt links to rain.flac
    QTest::addColumn<int>("sizeLimit");     // RLIMIT_FSIZE, or 0 for none
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");  // %1: rain.flac's whole path
    QTest::addColumn<QStringList>("written");
    // The input is rain.ogg while the link points at rain.flac, so the refusal must come from what
    // the existing name leads to, not from a comparison with the input. The link itself stays in
    // the folder.
    QTest::newRow("a link named rain.tag.txt to a sound file")
        << "rain.ogg" << true << 0 << 1
        << "velmora-tags: rain.ogg: Cannot write patches/rain.tag.txt: its name is that of a "
           "sound file (%1), and sound files are never written\n"
        << QStringList{QStringLiteral("rain.tag.txt")};
    // The patch has 24 bytes and the limit is 8, so writing fails partway with EFBIG, after a file
    // has been started. The empty list says that no part of it may remain.
    QTest::newRow("file-size limit: reported, no temporary file")
        << "rain.flac" << false << 8 << 1
        << "velmora-tags: rain.flac: Cannot write patches/rain.tag.txt: File too large\n"
        << QStringList{};
    QTest::newRow("no comment block: an empty patch")
        << "bare.flac" << false << 0 << 0 << "" << QStringList{QStringLiteral("bare.tag.txt")};
}

void TestVelmoraTags::patchFolderCases() {
    QFETCH(QString, file);
    QFETCH(bool, linkToSound);
    QFETCH(int, sizeLimit);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    writeSounds(QDir(dir.path()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("patches")));
    // The bytes are taken before the run and compared at the end, to show that nothing was written
    // through the link.
    const QString sound = dir.filePath(QStringLiteral("rain.flac"));
    const QByteArray soundBytes = testfiles::read(sound);
    if (linkToSound)
        QVERIFY(QFile::link(sound, dir.filePath(QStringLiteral("patches/rain.tag.txt"))));
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    if (sizeLimit > 0) {
        // Runs in the child between fork and exec, so the limit does not touch the test process.
        // Only async-signal-safe calls belong here, hence _exit and not exit. No row expects 99,
        // so a failed setrlimit fails the test.
        tool.setChildProcessModifier([sizeLimit] {
            const rlimit limit{rlim_t(sizeLimit), rlim_t(sizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(99);
        });
    }
    tool.start(kTool, {QStringLiteral("--patch-dir"), QStringLiteral("patches"), file});
    QVERIFY(tool.waitForFinished());
    // Going over RLIMIT_FSIZE also raises SIGXFSZ, whose default action kills the process. A
    // normal exit shows that the program got past the signal and could report the error itself.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    // The message names the link's target with all links resolved, so the expected text needs the
    // canonical path; the temporary folder may itself be reached through a link. Standard error is
    // a pipe, to which the file-size limit does not apply.
    QCOMPARE(QString::fromLocal8Bit(tool.readAllStandardError()),
             QString(err).replace(QStringLiteral("%1"), QFileInfo(sound).canonicalFilePath()));
    QCOMPARE(tool.exitCode(), exitCode);
    // Hidden and System are included so that a leftover temporary file, whose name starts with a
    // dot, or a dangling link would show up in the list.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("patches")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             written);
    QCOMPARE(testfiles::read(sound), soundBytes);
    if (written == QStringList{QStringLiteral("bare.tag.txt")})
        QCOMPARE(testfiles::read(dir.filePath(QStringLiteral("patches/bare.tag.txt"))),
                 QByteArray());
}

// SIGTERM while a patch is being written: the program removes its temporary file and
// ends by the signal. The patches are large, and the program is stopped as soon as a
// temporary file appears, so the signal arrives while one is held.
void TestVelmoraTags::endsByTheSignalWithoutATemporaryFile() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("patches")));
    // 15 entries of 1,000,007 bytes, each with a 4-byte length, make a comment block of about 15.0
    // million bytes. A FLAC block's length field has 24 bits and ends at 16,777,215, so there is
    // room for only one more such entry.
    std::vector<std::string> entries(15, "LYRICS=" + std::string(1'000'000, 'l'));
    testfiles::write(dir.filePath(QStringLiteral("big.flac")), flacWith("v", entries));
    QStringList arguments{QStringLiteral("--patch-dir"), QStringLiteral("patches")};
    // Eight links give eight different patch names, which the program would otherwise refuse as
    // duplicates, and eight chances to catch a temporary file, while the large file is stored
    // once.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("big%1.flac").arg(i);
        QVERIFY(QFile::link(QStringLiteral("big.flac"), dir.filePath(name)));
        arguments << name;
    }
    const QByteArray patches = QFile::encodeName(dir.filePath(QStringLiteral("patches")));
    const int events = ::inotify_init1(IN_CLOEXEC);
    QVERIFY(events >= 0);
    // The watch must exist before the program starts, or the first file it creates could be
    // missed.
    QVERIFY(::inotify_add_watch(events, patches.constData(), IN_CREATE) >= 0);

    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(kTool, arguments);
    QVERIFY(tool.waitForStarted());
    // Read only after the start has succeeded: processId() is 0 for a process that is not running,
    // and kill() with 0 signals the caller's whole process group, the test included.
    const pid_t pid = pid_t(tool.processId());
    bool caught = false;
    pollfd watch{events, POLLIN, 0};
    // The loop ends when a temporary file is held or when 20 seconds pass without an event; in the
    // second case the check of caught below fails the test.
    while (!caught && ::poll(&watch, 1, 20000) == 1) {
        alignas(inotify_event) char buffer[4096];
        const ssize_t size = ::read(events, buffer, sizeof buffer);
        // The events are read only to empty the queue, so that poll waits for a new one. Their
        // content is not used, because the folder listing below tells what is there now.
        QVERIFY(size > 0);
        ::kill(pid, SIGSTOP);
        // The program is stopped while the folder is listed, so it cannot rename or remove the
        // file between the look and the signal. If the file is already gone, it is let go on and
        // the next event is awaited.
        const QStringList held =
            QDir(dir.filePath(QStringLiteral("patches")))
                .entryList({QStringLiteral(".velmora-*")}, QDir::Files | QDir::Hidden);
        caught = !held.isEmpty();
        // SIGTERM stays pending while the process is stopped and takes effect at SIGCONT. Sent the
        // other way round, the program could finish the patch in between, and no temporary file
        // would be held.
        if (caught) ::kill(pid, SIGTERM);
        ::kill(pid, SIGCONT);
    }
    ::close(events);
    QVERIFY(caught);
    QVERIFY(tool.waitForFinished());
    // QProcess reports death by a signal as CrashExit, with the signal's number as exit code. A
    // program that cleaned up and then called exit() would fail here: a shell or another parent
    // must be able to see that SIGTERM ended it.
    QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
    QCOMPARE(tool.exitCode(), SIGTERM);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("patches")))
                 .entryList({QStringLiteral(".velmora-*")}, QDir::Files | QDir::Hidden),
             QStringList{});
}

// Output that never arrived is a failure, whether the patch is small (lost at the end)
// or large (lost on the way).
void TestVelmoraTags::failedStandardOutputIsReported() {
    QTemporaryDir dir;
    writeSounds(QDir(dir.path()));
    testfiles::write(dir.filePath(QStringLiteral("long.flac")),
                     bytes::flacFile({"C=" + std::string(300000, 'c')}, "v"));
    // Every write to /dev/full fails with ENOSPC. The 24-byte patch stays in the buffer until the
    // final flush, while the value of 300,000 bytes fails during output, so both places must check
    // for errors and lead to the same single message.
    for (const QString& file : {QStringLiteral("rain.flac"), QStringLiteral("long.flac")}) {
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.setStandardOutputFile(QStringLiteral("/dev/full"));
        tool.start(kTool, {file});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(tool.readAllStandardError(),
                 QByteArray("velmora-tags: standard output: No space left on device\n"));
    }
}

void TestVelmoraTags::linksNoQt() {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {kTool});
    QVERIFY(ldd.waitForFinished());
    const QByteArray libraries = ldd.readAllStandardOutput();
    // Guards the next check: if ldd printed nothing, the absence of Qt would prove nothing.
    QVERIFY(libraries.contains("libc.so"));
    QVERIFY2(!libraries.contains("Qt"), libraries.constData());
}

class TestUsage : public QObject {
    Q_OBJECT
private slots:
    void usage_data();
    void usage();
};

void TestUsage::usage_data() {
    // Exit code 2 marks a wrong command line, apart from 1 for files that fail. The a.ogg named in
    // these rows is not created: the arguments must be rejected before any file is opened.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QByteArray("Usage: velmora-tags [--patch-dir DIR] FILE...");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QByteArray("velmora-tags " VELMORA_VERSION);
    QTest::newRow("JSON or patches, not both")
        << QStringList{QStringLiteral("--json"), QStringLiteral("--patch-dir"), QStringLiteral("p"),
                       QStringLiteral("a.ogg")}
        << 2 << QByteArray("velmora-tags: --json and --patch-dir cannot be used together");
    QTest::newRow("no file") << QStringList{} << 2 << QByteArray("velmora-tags: no file named");
    QTest::newRow("folder missing") << QStringList{QStringLiteral("--patch-dir")} << 2
                                    << QByteArray("velmora-tags: --patch-dir needs a folder");
    // An empty folder name joined with "/" and the patch name would give /a.tag.txt, a file in the
    // root folder, so it is treated like a missing one.
    QTest::newRow("empty folder name, not the root")
        << QStringList{QStringLiteral("--patch-dir"), QString(), QStringLiteral("a.ogg")} << 2
        << QByteArray("velmora-tags: --patch-dir needs a folder");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("-v"), QStringLiteral("a.ogg")}
                                    << 2 << QByteArray("velmora-tags: unknown option -v");
}

void TestUsage::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, firstLine);
    QProcess tool;
    tool.start(kTool, arguments);
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), exitCode);
    // Help and version are what the user asked for and go to standard output; complaints go to
    // standard error. Looking at just one stream also checks that the text was sent to the right
    // one.
    const QByteArray text =
        exitCode == 0 ? tool.readAllStandardOutput() : tool.readAllStandardError();
    QCOMPARE(text.left(text.indexOf('\n')), firstLine);
}

int main(int argc, char** argv) {
    TestVelmoraTags run;
    TestUsage usage;
    // qExec returns the number of failures, so the combined value is 0 only if both classes pass.
    // The single | evaluates both sides, where || would skip the second class after a failure in
    // the first.
    return QTest::qExec(&run, argc, argv) | QTest::qExec(&usage, argc, argv);
}
#include "tst_velmora_tags.moc"
