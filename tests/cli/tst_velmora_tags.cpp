#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "TestFiles.h"

namespace {
const QByteArray kRainPatch("TITLE=Rain\r\nARTIST=Ana\r\n");

// The files every row may name, written into the row's folder.
void writeSounds(const QDir& dir) {
    using namespace bytes;
    const std::string comments = commentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    const std::map<QString, std::string> files{
        {"rain.flac", "fLaC" + flacBlock(0, flacStreamInfo()) + flacBlock(4, comments, true)},
        {"rain.ogg",
         oggStream(3, {vorbisIdHeader(), vorbisCommentPacket("v", {"TITLE=Rain", "ARTIST=Ana"})})},
        {"cut.flac",
         "fLaC" + flacBlock(0, flacStreamInfo()) + flacBlock(4, comments, true).substr(0, 20)},
        {"bare.flac", "fLaC" + flacBlock(0, flacStreamInfo(), true)},
        {"notes.txt", "TITLE=Rain"},
    };
    for (const auto& [name, content] : files) {
        testfiles::write(dir.filePath(name), content);
    }
}
}  // namespace

class TestVelmoraTags : public QObject {
    Q_OBJECT
private slots:
    void run_data();
    void run();
    void writesPatchesToAFolder();
    void samePatchNameTwiceIsRefused();
    void failedStandardOutputIsReported();
    void linksNoQt();
};

void TestVelmoraTags::run_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("one FLAC file") << QStringList{"rain.flac"} << 0 << kRainPatch << QByteArray();
    QTest::newRow("one Ogg file") << QStringList{"rain.ogg"} << 0 << kRainPatch << QByteArray();
    QTest::newRow("several files get headers")
        << QStringList{"rain.flac", "rain.ogg"} << 0
        << "==> rain.flac <==\n" + kRainPatch + "==> rain.ogg <==\n" + kRainPatch << QByteArray();
    QTest::newRow("a missing file among good ones")
        << QStringList{"gone.ogg", "rain.flac"} << 1
        << "==> gone.ogg <==\n==> rain.flac <==\n" + kRainPatch
        << QByteArray("velmora-tags: gone.ogg: cannot open: No such file or directory\n");
    QTest::newRow("truncated file prints no patch")
        << QStringList{"cut.flac"} << 1 << QByteArray()
        << QByteArray(
               "velmora-tags: cut.flac: truncated: entry 1 of 2 is cut off by the end of the file "
               "at byte 55\n");
    QTest::newRow("no comment block") << QStringList{"bare.flac"} << 1 << QByteArray()
                                      << QByteArray("velmora-tags: bare.flac: no comment block\n");
    QTest::newRow("not a sound file name")
        << QStringList{"notes.txt"} << 1 << QByteArray()
        << QByteArray("velmora-tags: notes.txt: not an Ogg or FLAC file name\n");
    QTest::newRow("a folder is not read")
        << QStringList{"."} << 1 << QByteArray()
        << QByteArray("velmora-tags: .: not an Ogg or FLAC file name\n");
    QTest::newRow("a file after -- may start with a dash")
        << QStringList{"--", "-x.flac"} << 1 << QByteArray()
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
    tool.start(VELMORA_TAGS_BIN, arguments);
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.readAllStandardError(), err);
    QCOMPARE(tool.readAllStandardOutput(), out);
    QCOMPARE(tool.exitCode(), exitCode);
}

void TestVelmoraTags::writesPatchesToAFolder() {
    QTemporaryDir dir;
    writeSounds(QDir(dir.path()));
    QVERIFY(QDir(dir.path()).mkdir("patches"));
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(VELMORA_TAGS_BIN, {"--patch-dir", "patches", "rain.ogg", "cut.flac"});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(dir.filePath("patches")).entryList(QDir::Files), QStringList{"rain.tag.txt"});
    QFile patch(dir.filePath("patches/rain.tag.txt"));
    QVERIFY(patch.open(QIODevice::ReadOnly));
    QCOMPARE(patch.readAll(), kRainPatch);

    tool.start(VELMORA_TAGS_BIN, {"--patch-dir", "nowhere", "rain.ogg"});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(tool.readAllStandardError(),
             QByteArray("velmora-tags: rain.ogg: Cannot write nowhere/rain.tag.txt: No such file "
                        "or directory\n"));
}

void TestVelmoraTags::samePatchNameTwiceIsRefused() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("a") && QDir(dir.path()).mkpath("b") &&
            QDir(dir.path()).mkpath("patches"));
    writeSounds(QDir(dir.filePath("a")));
    writeSounds(QDir(dir.filePath("b")));
    testfiles::write(dir.filePath("b/rain.flac"),
                     "fLaC" + bytes::flacBlock(0, bytes::flacStreamInfo()) +
                         bytes::flacBlock(4, bytes::commentBlock("v", {"B=2"}), true));
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(VELMORA_TAGS_BIN, {"--patch-dir", "patches", "a/rain.flac", "b/rain.flac"});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.readAllStandardError(),
             QByteArray("velmora-tags: b/rain.flac: patch name rain.tag.txt already written for "
                        "a/rain.flac\n"));
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(testfiles::read(dir.filePath("patches/rain.tag.txt")), kRainPatch);
}

// Output that never arrived is a failure, whether the patch is small (lost at the end)
// or large (lost on the way).
void TestVelmoraTags::failedStandardOutputIsReported() {
    QTemporaryDir dir;
    writeSounds(QDir(dir.path()));
    testfiles::write(
        dir.filePath("long.flac"),
        "fLaC" + bytes::flacBlock(0, bytes::flacStreamInfo()) +
            bytes::flacBlock(4, bytes::commentBlock("v", {"C=" + std::string(300000, 'c')}), true));
    for (const QString file : {"rain.flac", "long.flac"}) {
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.setStandardOutputFile("/dev/full");
        tool.start(VELMORA_TAGS_BIN, {file});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 1);
        QCOMPARE(tool.readAllStandardError(),
                 QByteArray("velmora-tags: standard output: No space left on device\n"));
    }
}

void TestVelmoraTags::linksNoQt() {
    QProcess ldd;
    ldd.start("ldd", {VELMORA_TAGS_BIN});
    QVERIFY(ldd.waitForFinished());
    const QByteArray libraries = ldd.readAllStandardOutput();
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
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::newRow("help") << QStringList{"--help"} << 0
                          << QByteArray("Usage: velmora-tags [--patch-dir DIR] FILE...");
    QTest::newRow("no file") << QStringList{} << 2 << QByteArray("velmora-tags: no file named");
    QTest::newRow("folder missing") << QStringList{"--patch-dir"} << 2
                                    << QByteArray("velmora-tags: --patch-dir needs a folder");
    QTest::newRow("empty folder name, not the root")
        << QStringList{"--patch-dir", "", "a.ogg"} << 2
        << QByteArray("velmora-tags: --patch-dir needs a folder");
    QTest::newRow("unknown option")
        << QStringList{"-v", "a.ogg"} << 2 << QByteArray("velmora-tags: unknown option -v");
}

void TestUsage::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, firstLine);
    QProcess tool;
    tool.start(VELMORA_TAGS_BIN, arguments);
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), exitCode);
    const QByteArray text =
        exitCode == 0 ? tool.readAllStandardOutput() : tool.readAllStandardError();
    QCOMPARE(text.left(text.indexOf('\n')), firstLine);
}

int main(int argc, char** argv) {
    TestVelmoraTags run;
    TestUsage usage;
    return QTest::qExec(&run, argc, argv) | QTest::qExec(&usage, argc, argv);
}
#include "tst_velmora_tags.moc"
