// velmora-tags on many files: reads several at once yet prints exactly what reading them
// one by one prints, in the order named, standard error in step with standard output;
// takes names from a list, and gives each result as its name comes; shows progress only
// on a terminal. Everything goes through the real binary, names as bytes.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>

#include "ByteBuilder.h"
#include "PageCache.h"
#include "TestFiles.h"

extern char** environ;

using Names = std::vector<std::string>;
Q_DECLARE_METATYPE(Names)

namespace {
const QByteArray kRainPatch("TITLE=Rain\r\nARTIST=Ana\r\n");

struct Run {
    int exit = -1;
    QByteArray out;
    QByteArray err;
};

QByteArray readAll(const std::string& path) {
    QFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Where standard error goes: to its own file, or where standard output goes (2>&1).
enum class Errors { Apart, Joined };

// Runs velmora-tags in folder with arguments passed as bytes, standard input read from
// input, standard output and error kept (joined: both in out).
Run runTool(const std::string& folder, const Names& arguments,
            const std::string& input = "/dev/null", Errors errors = Errors::Apart) {
    QTemporaryDir capture;
    const std::string out = capture.filePath(QStringLiteral("out")).toStdString();
    const std::string err = capture.filePath(QStringLiteral("err")).toStdString();
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    if (errors == Errors::Joined)
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        ::posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv{const_cast<char*>(VELMORA_TAGS_BIN)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Run run;
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, VELMORA_TAGS_BIN, &actions, nullptr, argv.data(), environ) == 0 &&
        ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exit = WEXITSTATUS(status);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    run.out = readAll(out);
    if (errors == Errors::Apart) run.err = readAll(err);
    return run;
}

// A folder of sound files named by bytes, removed with them (Qt cannot remove a name that
// is not UTF-8).
class Folder {
public:
    Folder() : path_(QFile::encodeName(dir_.path()).toStdString()) { dir_.setAutoRemove(false); }
    ~Folder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
    }

private:
    // Beside the build, not in /tmp: there a memory file system holds every file in memory,
    // and no read would ever wait.
    QTemporaryDir dir_{QDir::currentPath() + QStringLiteral("/batch-XXXXXX")};
    std::string path_;
};

// A Skeleton page ahead of the Speex stream's first page.
std::string skeletonBeforeSpeex() {
    using namespace bytes;
    const auto skeleton = oggPages(
        9, {std::string("fishead\0", 8) + std::string(56, '\0'), "fisbone", ""}, {1, 1, 1});
    const auto speex =
        oggPages(1, {"Speex   " + std::string(72, '\0'), commentBlock("v", {"TITLE=Rain"})}, {1});
    return skeleton[0] + skeleton[1] + speex[0] + speex[1] + skeleton[2];
}

// Good, damaged, missing and oddly named files; big.flac takes far longer to read than the
// others, so that reads finish out of order.
const Names kMixed{"rain.flac",     "big.flac",  "cut.flac",     "gone.ogg",      "rain.ogg",
                   "damaged.flac",  "order.spx", "caf\xe9.flac", "bare.flac",     "notes.txt",
                   "two words.ogg", "fake.ogg",  "proc.flac",    "unreadable.ogg"};

void writeMixed(const Folder& folder) {
    using namespace bytes;
    const std::string comments = commentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    const std::string rainOgg =
        oggStream(3, {vorbisIdHeader(), vorbisCommentPacket("v", {"TITLE=Rain", "ARTIST=Ana"})});
    folder.write("rain.flac", flacFile({"TITLE=Rain", "ARTIST=Ana"}, "v"));
    folder.write("big.flac", flacFile(Names(100, "LYRICS=" + std::string(20000, 'l')), "v"));
    folder.write("cut.flac", "fLaC" + flacBlock(0, flacStreamInfo()) +
                                 flacBlock(4, comments, true).substr(0, 20));
    folder.write("rain.ogg", rainOgg);
    folder.write("damaged.flac", "fLaC" + flacBlock(0, flacStreamInfo()) +
                                     flacBlock(4, comments.substr(0, comments.size() - 2), true));
    folder.write("order.spx", skeletonBeforeSpeex());
    folder.write("caf\xe9.flac", flacFile({"TITLE=Caf\xe9"}, "v"));
    folder.write("bare.flac", bareFlacFile());
    folder.write("notes.txt", "TITLE=Rain");
    folder.write("two words.ogg", rainOgg);
    folder.write("fake.ogg", "not an Ogg file at all");
    folder.write("new\nline.flac", flacFile({"TITLE=Lines"}, "v"));
    // Files the system cannot read without waiting, or at all.
    std::filesystem::create_symlink("/proc/version", folder.file("proc.flac"));
    std::filesystem::create_symlink("/proc/self/mem", folder.file("unreadable.ogg"));
}

// The folder's sound files, each to be taken out of the page cache, so that reading them
// waits on the disk and the program's reads ahead are used.
std::vector<std::string> soundFilesIn(const Folder& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
    }
    return files;
}

Names rotated(Names names, std::size_t by) {
    std::rotate(names.begin(), names.begin() + by, names.end());
    return names;
}

Names withArguments(Names arguments, const Names& names) {
    arguments.insert(arguments.end(), names.begin(), names.end());
    return arguments;
}
}  // namespace

class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sameAsOneByOne_data();
    void sameAsOneByOne();
    void filesFrom_data();
    void filesFrom();
    void listCases_data();
    void listCases();
    void progress_data();
    void progress();
    void bothStreamsInOrder_data();
    void bothStreamsInOrder();
    void resultsAsNamesCome_data();
    void resultsAsNamesCome();
    void damagedStreamOrder();
    void jobsOption_data();
    void jobsOption();

private:
    // What velmora-tags prints for name alone, with these arguments before it.
    const Run& alone(const Names& arguments, const std::string& name);
    // The same, standard error joined to standard output.
    const Run& aloneJoined(const Names& arguments, const std::string& name);

    Folder folder_;
    std::map<Names, Run> alone_;
    std::map<Names, Run> aloneJoined_;
};

void TestBatch::initTestCase() { writeMixed(folder_); }

const Run& TestBatch::alone(const Names& arguments, const std::string& name) {
    const Names call = withArguments(arguments, {name});
    auto found = alone_.find(call);
    if (found == alone_.end()) found = alone_.emplace(call, runTool(folder_.path(), call)).first;
    return found->second;
}

const Run& TestBatch::aloneJoined(const Names& arguments, const std::string& name) {
    const Names call = withArguments(arguments, {name});
    auto found = aloneJoined_.find(call);
    if (found == aloneJoined_.end()) {
        found =
            aloneJoined_.emplace(call, runTool(folder_.path(), call, "/dev/null", Errors::Joined))
                .first;
    }
    return found->second;
}

// The output of one run over many files, in a few orders and with 1, 2 and 64 files read
// at once, equals that of a run on each file alone put together: the patches after their
// headers (or the JSON records) on standard output, the reasons on standard error, and an
// exit status of 1 when any file was not read whole.
void TestBatch::sameAsOneByOne_data() {
    QTest::addColumn<Names>("arguments");
    QTest::addColumn<Names>("names");
    const std::vector<std::pair<const char*, Names>> orders{
        {"as listed", kMixed},
        {"reversed", Names(kMixed.rbegin(), kMixed.rend())},
        {"rotated, a name twice", withArguments(rotated(kMixed, 5), {"rain.flac"})},
    };
    for (const auto& [order, names] : orders) {
        for (const char* jobs : {"1", "2", "64"}) {
            for (const bool json : {false, true}) {
                const QByteArray row = QByteArray(order) + ", -j " + jobs + (json ? ", JSON" : "");
                Names arguments{"-j", jobs};
                if (json) arguments.push_back("--json");
                QTest::newRow(row.constData()) << arguments << names;
            }
        }
    }
}

void TestBatch::sameAsOneByOne() {
    QFETCH(Names, arguments);
    QFETCH(Names, names);
    const bool json = std::ranges::find(arguments, "--json") != arguments.end();
    Run expected{0, {}, {}};
    for (const std::string& name : names) {
        const Run& one = alone(json ? Names{"--json"} : Names{}, name);
        QVERIFY(one.exit == 0 || one.exit == 1);
        if (!json) expected.out += "==> " + QByteArray::fromStdString(name) + " <==\n";
        expected.out += one.out;
        expected.err += one.err;
        expected.exit = std::max(expected.exit, one.exit);
    }
    QCOMPARE(expected.exit, 1);

    QVERIFY(pagecache::evictAll(soundFilesIn(folder_), 4096));
    const Run run = runTool(folder_.path(), withArguments(arguments, names));
    QCOMPARE(run.err, expected.err);
    QVERIFY(run.out == expected.out);
    QCOMPARE(run.exit, expected.exit);
}

// Names from a list give what the same names on the command line give.
void TestBatch::filesFrom_data() {
    QTest::addColumn<std::string>("list");
    QTest::addColumn<Names>("arguments");  // "LIST" stands for the list's path
    QTest::addColumn<bool>("fromInput");   // the list comes on standard input
    QTest::addColumn<Names>("names");
    const Names lines{"--files-from", "LIST"};
    const Names nuls{"-0", "--files-from", "LIST"};
    QTest::newRow("line feeds") << std::string("rain.flac\nrain.ogg\n") << lines << false
                                << Names{"rain.flac", "rain.ogg"};
    QTest::newRow("no line feed after the last name")
        << std::string("rain.flac\ncut.flac") << lines << false << Names{"rain.flac", "cut.flac"};
    QTest::newRow("spaces, a name that is not UTF-8, a missing file")
        << std::string("two words.ogg\ncaf\xe9.flac\ngone.ogg\n") << lines << false
        << Names{"two words.ogg", "caf\xe9.flac", "gone.ogg"};
    QTest::newRow("empty lines are passed over")
        << std::string("\n\nrain.flac\n\nrain.ogg\n\n") << lines << false
        << Names{"rain.flac", "rain.ogg"};
    QTest::newRow("one name: no header")
        << std::string("rain.ogg\n") << lines << false << Names{"rain.ogg"};
    QTest::newRow("NUL bytes, a line feed inside a name")
        << std::string("new\nline.flac\0rain.ogg\0", 23) << nuls << false
        << Names{"new\nline.flac", "rain.ogg"};
    QTest::newRow("NUL bytes, spaces, not UTF-8, no NUL at the end")
        << std::string("two words.ogg\0caf\xe9.flac", 24) << Names{"--null", "--files-from", "LIST"}
        << false << Names{"two words.ogg", "caf\xe9.flac"};
    QTest::newRow("standard input")
        << std::string("rain.flac\nrain.ogg\n") << Names{"--files-from", "-"} << true
        << Names{"rain.flac", "rain.ogg"};
    QTest::newRow("command-line names first")
        << std::string("rain.flac\n") << Names{"rain.ogg", "--files-from", "LIST", "cut.flac"}
        << false << Names{"rain.ogg", "cut.flac", "rain.flac"};
    QTest::newRow("JSON") << std::string("rain.flac\norder.spx\n")
                          << Names{"--json", "--files-from", "LIST"} << false
                          << Names{"--json", "rain.flac", "order.spx"};
}

void TestBatch::filesFrom() {
    QFETCH(std::string, list);
    QFETCH(Names, arguments);
    QFETCH(bool, fromInput);
    QFETCH(Names, names);
    folder_.write("list", list);
    std::ranges::replace(arguments, std::string("LIST"), folder_.file("list"));
    const Run expected = runTool(folder_.path(), names);
    const Run run =
        runTool(folder_.path(), arguments, fromInput ? folder_.file("list") : "/dev/null");
    QCOMPARE(run.err, expected.err);
    QCOMPARE(run.out, expected.out);
    QCOMPARE(run.exit, expected.exit);
}

// Lists that cannot be read, or hold nothing to read.
void TestBatch::listCases_data() {
    QTest::addColumn<std::string>("list");  // written to "list" unless empty and named
    QTest::addColumn<Names>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("no list file")
        << std::string() << Names{"--files-from", "gone.txt"} << 2 << QByteArray()
        << QByteArray("velmora-tags: cannot read the list gone.txt: No such file or directory\n");
    QTest::newRow("a folder as the list")
        << std::string() << Names{"--files-from", "."} << 2 << QByteArray()
        << QByteArray("velmora-tags: cannot read the list .: Is a directory\n");
    QTest::newRow("an empty list: nothing to do")
        << std::string() << Names{"--files-from", "list"} << 0 << QByteArray() << QByteArray();
    QTest::newRow("a list of empty lines") << std::string("\n\n\n") << Names{"--files-from", "list"}
                                           << 0 << QByteArray() << QByteArray();
    // The system would open "rain" up to the NUL byte.
    QTest::newRow("a name holding a NUL byte in a list of lines")
        << std::string("rain\0.flac\nrain.ogg\n", 20) << Names{"--files-from", "list"} << 1
        << QByteArray("==> rain\0.flac <==\n==> rain.ogg <==\n", 36) + kRainPatch
        << QByteArray("velmora-tags: rain\0.flac: cannot open: the name holds a NUL byte\n", 65);
    QTest::newRow("a name longer than 64 KiB, after one read")
        << "rain.ogg\n" + std::string(70000, 'n') << Names{"--files-from", "list"} << 2
        << kRainPatch
        << QByteArray("velmora-tags: cannot read the list list: a name longer than 65536 bytes\n");
}

void TestBatch::listCases() {
    QFETCH(std::string, list);
    QFETCH(Names, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    folder_.write("list", list);
    const Run run = runTool(folder_.path(), arguments);
    QCOMPARE(run.err, err);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exit, exitCode);
}

// The progress line goes to standard error only with --progress and only when it is a
// terminal; standard output is the same either way.
void TestBatch::progress_data() {
    QTest::addColumn<Names>("arguments");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QByteArray>("lastLine");  // empty: no progress at all
    const Names three{"rain.flac", "rain.ogg", "two words.ogg"};
    QTest::newRow("--progress on a terminal") << withArguments({"--progress"}, three) << true
                                              << QByteArray("velmora-tags: 3 of 3 files, ");
    QTest::newRow("--progress on a terminal, names from standard input")
        << Names{"--progress", "--files-from", "-"} << true
        << QByteArray("velmora-tags: 3 of 3 files, ");
    QTest::newRow("a terminal without --progress") << three << true << QByteArray();
    QTest::newRow("--progress, not a terminal")
        << withArguments({"--progress"}, three) << false << QByteArray();
}

void TestBatch::progress() {
    QFETCH(Names, arguments);
    QFETCH(bool, terminal);
    QFETCH(QByteArray, lastLine);
    folder_.write("three", "rain.flac\nrain.ogg\ntwo words.ogg\n");
    // Python gives the program a terminal as standard error and reads what it shows.
    const char* script = R"(
import os, pty, subprocess, sys
tool, terminal, args = sys.argv[1], sys.argv[2] == '1', sys.argv[3:]
primary, secondary = pty.openpty() if terminal else os.pipe()
with open('three', 'rb') as names:
    run = subprocess.Popen([tool, *args], stdin=names, stdout=subprocess.PIPE, stderr=secondary)
os.close(secondary)
shown = b''
while True:
    try:
        piece = os.read(primary, 4096)
    except OSError:
        break
    if not piece:
        break
    shown += piece
out = run.stdout.read()
sys.stdout.write('%d %s %s' % (run.wait(), out.hex(), shown.hex()))
)";
    QStringList pythonArguments{QStringLiteral("-c"), QString::fromUtf8(script),
                                QStringLiteral(VELMORA_TAGS_BIN),
                                terminal ? QStringLiteral("1") : QStringLiteral("0")};
    for (const std::string& argument : arguments)
        pythonArguments << QString::fromStdString(argument);
    QProcess python;
    python.setWorkingDirectory(QFile::decodeName(QByteArray::fromStdString(folder_.path())));
    python.start(QStringLiteral("python3"), pythonArguments);
    QVERIFY(python.waitForFinished());
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QList<QByteArray> parts = python.readAllStandardOutput().split(' ');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0], QByteArray("0"));
    QCOMPARE(QByteArray::fromHex(parts[1]), "==> rain.flac <==\n" + kRainPatch +
                                                "==> rain.ogg <==\n" + kRainPatch +
                                                "==> two words.ogg <==\n" + kRainPatch);
    // A terminal turns each line feed into CR LF; the line is redrawn after a CR.
    const QByteArray shown = QByteArray::fromHex(parts[2]).replace("\r\n", "\n");
    if (lastLine.isEmpty()) {
        QCOMPARE(shown, QByteArray());
        return;
    }
    QVERIFY2(shown.endsWith(" files/s\x1b[K\n"), shown.constData());
    const QByteArray last = shown.mid(shown.lastIndexOf('\r') + 1);
    QVERIFY2(last.startsWith(lastLine), shown.constData());
}

// With standard error joined to standard output (2>&1), each file's reason comes after
// what the files before it printed, and after its own header: the run is the runs on each
// file alone put together.
void TestBatch::bothStreamsInOrder_data() {
    QTest::addColumn<Names>("arguments");
    for (const char* jobs : {"1", "64"}) {
        QTest::addRow("patches, -j %s", jobs) << Names{"-j", jobs};
        QTest::addRow("JSON, -j %s", jobs) << Names{"-j", jobs, "--json"};
    }
}

void TestBatch::bothStreamsInOrder() {
    QFETCH(Names, arguments);
    const bool json = std::ranges::find(arguments, "--json") != arguments.end();
    QByteArray expected;
    for (const std::string& name : kMixed) {
        if (!json) expected += "==> " + QByteArray::fromStdString(name) + " <==\n";
        expected += aloneJoined(json ? Names{"--json"} : Names{}, name).out;
    }
    QVERIFY(pagecache::evictAll(soundFilesIn(folder_), 4096));
    const Run run =
        runTool(folder_.path(), withArguments(arguments, kMixed), "/dev/null", Errors::Joined);
    QCOMPARE(run.out, expected);
    QCOMPARE(run.exit, 1);
}

// Names fed one by one, as a pipeline gives them: each file's result comes out before the
// next name is given, not when the list ends. Patches wait for a second name, which says
// whether they get headers.
void TestBatch::resultsAsNamesCome_data() {
    QTest::addColumn<Names>("arguments");
    QTest::addColumn<int>("firstResultAfter");  // names given when the first result is due
    QTest::newRow("JSON") << Names{"--json"} << 1;
    QTest::newRow("patches") << Names{} << 2;
    QTest::newRow("JSON, -j 1") << Names{"--json", "-j", "1"} << 1;
}

void TestBatch::resultsAsNamesCome() {
    QFETCH(Names, arguments);
    QFETCH(int, firstResultAfter);
    const bool json = !arguments.empty() && arguments[0] == "--json";
    const Names names{"rain.flac", "cut.flac", "rain.ogg", "order.spx"};
    QProcess tool;
    tool.setWorkingDirectory(QFile::decodeName(QByteArray::fromStdString(folder_.path())));
    QStringList toolArguments{QStringLiteral("--files-from"), QStringLiteral("-")};
    for (const std::string& argument : arguments) toolArguments << QString::fromStdString(argument);
    tool.start(QStringLiteral(VELMORA_TAGS_BIN), toolArguments);
    QVERIFY(tool.waitForStarted());

    QByteArray expected;
    QByteArray shown;
    std::size_t due = 0;  // the first name whose result is not yet expected
    for (std::size_t given = 0; given < names.size(); ++given) {
        tool.write(QByteArray::fromStdString(names[given]) + '\n');
        QVERIFY(tool.waitForBytesWritten());
        if (int(given) + 1 < firstResultAfter) continue;
        for (; due <= given; ++due) {
            if (!json) expected += "==> " + QByteArray::fromStdString(names[due]) + " <==\n";
            expected += alone(json ? Names{"--json"} : Names{}, names[due]).out;
        }
        // The list stays open: the results can only come because they were sent.
        const QDeadlineTimer patience(10'000);
        while (shown.size() < expected.size() && !patience.hasExpired()) {
            tool.waitForReadyRead(100);
            shown += tool.readAllStandardOutput();
        }
        QCOMPARE(shown, expected);
    }
    tool.closeWriteChannel();
    QVERIFY(tool.waitForFinished());
    QCOMPARE(shown + tool.readAllStandardOutput(), expected);
    QCOMPARE(tool.exitCode(), 1);
}

// A page of another stream ahead of the codec's first page is damage, in the JSON record
// as on standard error, with where it is.
void TestBatch::damagedStreamOrder() {
    const QByteArray reason(
        "damaged: a page of another stream at byte 92 comes before the Speex stream's first "
        "page at byte 127");
    const Run plain = runTool(folder_.path(), {"order.spx"});
    QCOMPARE(plain.err, "velmora-tags: order.spx: " + reason + "\n");
    QCOMPARE(plain.exit, 1);
    const Run json = runTool(folder_.path(), {"--json", "order.spx"});
    const QJsonObject record = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(record[QLatin1String("status")].toString(), QStringLiteral("damaged"));
    QCOMPARE(record[QLatin1String("reason")].toString(), QString::fromUtf8(reason));
    QCOMPARE(json.exit, 1);
}

void TestBatch::jobsOption_data() {
    QTest::addColumn<Names>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("firstLine");
    const QByteArray patch = "==> rain.flac <==";
    const QByteArray wrong = "velmora-tags: -j needs a number of files from 1 to 1024";
    QTest::newRow("-j N") << Names{"-j", "3", "rain.flac", "rain.ogg"} << 0 << patch;
    QTest::newRow("-jN") << Names{"-j3", "rain.flac", "rain.ogg"} << 0 << patch;
    QTest::newRow("--jobs N") << Names{"--jobs", "3", "rain.flac", "rain.ogg"} << 0 << patch;
    QTest::newRow("-j 1024") << Names{"-j", "1024", "rain.flac", "rain.ogg"} << 0 << patch;
    QTest::newRow("-j 0") << Names{"-j", "0", "rain.flac"} << 2 << wrong;
    QTest::newRow("-j 1025") << Names{"-j", "1025", "rain.flac"} << 2 << wrong;
    QTest::newRow("-j -1") << Names{"-j", "-1", "rain.flac"} << 2 << wrong;
    QTest::newRow("-j x") << Names{"-jx", "rain.flac"} << 2 << wrong;
    QTest::newRow("-j last") << Names{"rain.flac", "-j"} << 2 << wrong;
    QTest::newRow("--files-from last")
        << Names{"rain.flac", "--files-from"} << 2
        << QByteArray("velmora-tags: --files-from needs a list file, or - for standard input");
}

void TestBatch::jobsOption() {
    QFETCH(Names, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, firstLine);
    const Run run = runTool(folder_.path(), arguments);
    QCOMPARE(run.exit, exitCode);
    const QByteArray text = exitCode == 0 ? run.out : run.err;
    QCOMPARE(text.left(text.indexOf('\n')), firstLine);
}

QTEST_APPLESS_MAIN(TestBatch)
#include "tst_batch.moc"
