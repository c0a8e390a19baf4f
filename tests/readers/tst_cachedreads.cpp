// Reads that never wait on a disk: what the system holds is read, what it does not is
// asked for and comes in on its own, and nothing that is not a file is waited for.
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "CachedReadsOnly.h"
#include "PageCache.h"
#include "ReadSoundTags.h"
#include "ReaderTesting.h"

Q_DECLARE_METATYPE(FirstBytes)
Q_DECLARE_METATYPE(SoundFormat)

namespace {
constexpr std::size_t kFirst = 8 * 1024;

// How a file is left before it is asked for.
enum class Left { InMemory, OutOfMemory, Missing, Fifo, MemoryFileSystem };
}  // namespace
Q_DECLARE_METATYPE(Left)

class TestCachedReads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstBytes_data();
    void firstBytes();
    void readFromMemory_data();
    void readFromMemory();

private:
    std::string place(Left left, const QString& name, const std::string& bytes) const;

    // Beside the build, not in /tmp: a memory file system there cannot tell what it holds.
    QTemporaryDir dir_{QDir::currentPath() + QStringLiteral("/cachedreads-XXXXXX")};
    // On a file system that keeps every file in memory, where there is one.
    QTemporaryDir memory_{QStringLiteral("/dev/shm/velmora-XXXXXX")};
};

void TestCachedReads::initTestCase() {
    QVERIFY(dir_.isValid());
    const std::string probe = writeFile(dir_, QStringLiteral("probe"), "x");
    if (askForFirstBytes(probe, 1) == FirstBytes::CannotTell)
        QSKIP("the test folder's file system cannot tell what it holds in memory");
}

std::string TestCachedReads::place(Left left, const QString& name, const std::string& bytes) const {
    const std::string path = dir_.filePath(name).toStdString();
    switch (left) {
        case Left::InMemory:
            writeFile(dir_, name, bytes);
            break;
        case Left::OutOfMemory:
            writeFile(dir_, name, bytes);
            // Whether it went is checked by the test, right before its read.
            (void)pagecache::evictAll(std::vector{path}, kFirst);
            break;
        case Left::Missing:
            break;
        case Left::Fifo:
            ::mkfifo(path.c_str(), 0600);
            break;
        case Left::MemoryFileSystem:
            return writeFile(memory_, name, bytes);
    }
    return path;
}

void TestCachedReads::firstBytes_data() {
    QTest::addColumn<Left>("left");
    QTest::addColumn<FirstBytes>("answer");
    QTest::newRow("in memory") << Left::InMemory << FirstBytes::Held;
    QTest::newRow("out of memory") << Left::OutOfMemory << FirstBytes::Fetching;
    QTest::newRow("missing") << Left::Missing << FirstBytes::Unreadable;
    // A FIFO with no writer: neither waited for nor read.
    QTest::newRow("FIFO") << Left::Fifo << FirstBytes::Unreadable;
    // tmpfs cannot tell what it holds, as it holds everything.
    QTest::newRow("memory file system") << Left::MemoryFileSystem << FirstBytes::Held;
}

// Asked for, the first bytes of a file out of memory come in with no read waiting for
// them.
void TestCachedReads::firstBytes() {
    QFETCH(Left, left);
    QFETCH(FirstBytes, answer);
    if (left == Left::MemoryFileSystem && !memory_.isValid()) QSKIP("no /dev/shm here");
    const std::string path =
        place(left, QString::fromLatin1(QTest::currentDataTag()), std::string(64 * 1024, 'b'));
    QCOMPARE(askForFirstBytes(path, kFirst), answer);
    if (answer == FirstBytes::Fetching) QTRY_VERIFY(pagecache::holds(path, 0, kFirst));
}

void TestCachedReads::readFromMemory_data() {
    using namespace bytes;
    QTest::addColumn<Left>("left");
    QTest::addColumn<SoundFormat>("format");
    QTest::addColumn<std::string>("bytes");
    const std::vector<std::tuple<const char*, SoundFormat, std::string>> files{
        {"FLAC", SoundFormat::Flac, flacFile({"TITLE=Rain", "ARTIST=Ana"})},
        // The comments lie past a picture of 300 KB: the first bytes say where, and only
        // when they have come can the comments be asked for.
        {"FLAC, picture first", SoundFormat::Flac,
         "fLaC" + flacBlock(0, flacStreamInfo()) + flacBlock(6, std::string(300'000, 'p')) +
             flacBlock(4, commentBlock("v", {"TITLE=Rain"}), true)},
        {"Ogg Vorbis, comment over pages", SoundFormat::Ogg,
         oggStream(
             1,
             oggHeaderPackets(OggCodec::Vorbis,
                              vorbisCommentPacket("v", {"LYRICS=" + std::string(200'000, 'l')})),
             17)},
    };
    for (const auto& [name, format, bytes] : files) {
        QTest::addRow("%s, out of memory", name) << Left::OutOfMemory << format << bytes;
        QTest::addRow("%s, memory file system", name) << Left::MemoryFileSystem << format << bytes;
    }
}

// A file out of memory read from memory alone raises WouldWait, its bytes on their way,
// each time until they have all come; one on a memory file system never does. Then it
// reads as a read that may wait reads it.
void TestCachedReads::readFromMemory() {
    QFETCH(Left, left);
    QFETCH(SoundFormat, format);
    QFETCH(std::string, bytes);
    if (left == Left::MemoryFileSystem && !memory_.isValid()) QSKIP("no /dev/shm here");
    const std::string path = place(left, QStringLiteral("sound"), bytes);
    // A busy machine may be slow to let go of a file just written.
    if (left == Left::OutOfMemory)
        QVERIFY2(pagecache::evictAll(std::vector{path}, kFirst),
                 "the file's first bytes could not be taken out of memory");
    CommentEntries entries;
    ReadOutcome outcome;
    int waits = 0;
    const QDeadlineTimer patience(10'000);
    for (bool read = false; !read && !patience.hasExpired();) {
        try {
            const CachedReadsOnly inMemory;
            outcome = readSoundComments(format, path, entries);
            read = true;
        } catch (const WouldWait& wait) {
            QCOMPARE(wait.why, WouldWait::Why::Fetching);
            ++waits;
            QTest::qWait(5);
        }
    }
    QCOMPARE(waits > 0, left == Left::OutOfMemory);
    QVERIFY(!patience.hasExpired());
    CommentEntries waited;
    const ReadOutcome expected = readSoundComments(format, path, waited);
    QCOMPARE(outcome.status, expected.status);
    QCOMPARE(entries.toTagList(), waited.toTagList());
    QCOMPARE(outcome.status, ReadStatus::Read);
}

QTEST_GUILESS_MAIN(TestCachedReads)
#include "tst_cachedreads.moc"
