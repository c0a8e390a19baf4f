// Inputs that make careless readers hang or eat memory, each read in a child process
// under a time limit and a memory limit that the test sets, not the code under test.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <thread>

#include "ByteBuilder.h"
#include "ReaderTesting.h"

Q_DECLARE_METATYPE(std::string)

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
constexpr int kSecondsAllowed = 20;
// Peak resident memory allowed to the child; the sanitizers' shadow memory needs more.
constexpr long kPeakKiB = kSanitized ? 512 * 1024 : 96 * 1024;

// What one child reported. A child killed at the deadline leaves these defaults in place, so
// finished stays false.
struct ChildResult {
    bool finished = false;
    int status = -1;
    std::string detail;
    long peakKiB = 0;
};

// Reads path in a child with an address-space limit (not under the sanitizers, whose
// shadow memory needs a huge address space) and a CPU limit, and kills it when it runs
// past the wall-clock limit.
ChildResult readInChild(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (!kSanitized) {
            // Memory reserved but not touched stays out of the peak resident figure, yet it counts
            // against these 256 MiB of address space.
            const rlimit memory{256ul << 20, 256ul << 20};
            setrlimit(RLIMIT_AS, &memory);
        }
        const rlimit cpu{kSecondsAllowed, kSecondsAllowed};
        setrlimit(RLIMIT_CPU, &cpu);
        TagList list;
        // The suffix picks the reader: a test file whose name does not end in .flac is read as
        // Ogg.
        const auto format = path.ends_with(".flac") ? SoundFormat::Flac : SoundFormat::Ogg;
        const ReadOutcome outcome = readSoundTags(format, path, list);
        const std::string message =
            std::to_string(static_cast<int>(outcome.status)) + "\n" + outcome.describe();
        // The status number goes on the first line, the text after it. The parent reads nothing
        // until the child has ended, so the message has to fit in the pipe's buffer. _exit skips
        // the exit handlers and stdio buffers copied from the test process.
        if (write(fds[1], message.data(), message.size()) < 0) _exit(2);
        _exit(0);
    }
    // While the parent held a write end open, its read loop below would never see the end of the
    // data.
    close(fds[1]);
    ChildResult result;
    int status = 0;
    rusage usage{};
    // The CPU limit does not stop a child blocked in open or read, since waiting uses no CPU time;
    // this deadline does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kSecondsAllowed);
    // With WNOHANG, 0 means that the child still runs. The call that reaps it also fills status
    // and usage.
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            close(fds[0]);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    // A child ended by a signal, or by _exit(2) after a failed write, does not count as finished.
    result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKiB = usage.ru_maxrss;
    const auto newline = message.find('\n');
    if (newline != std::string::npos) {
        result.status = std::stoi(message.substr(0, newline));
        result.detail = message.substr(newline + 1);
    }
    return result;
}

// The block goes in unchecked, so its length fields may lie while the lacing and checksums of the
// pages around it are right.
std::string oggWithCommentBlock(const std::string& block) {
    using namespace bytes;
    return oggStream(9, {vorbisIdHeader(), oggCommentPacket(OggCodec::Vorbis, block)});
}
}  // namespace

// QTest runs the _data slot first, then the slot of the same name once for each row.
class TestResources : public QObject {
    Q_OBJECT
private slots:
    void endsPromptlyInBoundedMemory_data();
    void endsPromptlyInBoundedMemory();

private:
    // Holds the files that the rows name; they are removed with it, so it has to outlive the last
    // row.
    QTemporaryDir dir_;
};

void TestResources::endsPromptlyInBoundedMemory_data() {
    using namespace bytes;
    QTest::addColumn<std::string>("path");
    QTest::addColumn<ReadStatus>("status");
    // QTest stores a string literal streamed into a row as a QString, hence this column's type.
    QTest::addColumn<QString>("describe");

    // A plain blocking open of a FIFO for reading waits until a writer comes, and here none does.
    const std::string fifo = dir_.filePath(QStringLiteral("fifo.ogg")).toStdString();
    QVERIFY(mkfifo(fifo.c_str(), 0600) == 0);
    QTest::newRow("FIFO with no writer")
        << fifo << ReadStatus::CannotOpen << "cannot open: not a regular file";

    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.flac")));
    QTest::newRow("directory") << dir_.filePath(QStringLiteral("folder.flac")).toStdString()
                               << ReadStatus::CannotOpen << "cannot open: is a directory";

    // /dev/zero has no end, so reading it until end of file would not stop.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir_.filePath(QStringLiteral("zero.ogg"))));
    QTest::newRow("symlink to /dev/zero")
        << dir_.filePath(QStringLiteral("zero.ogg")).toStdString() << ReadStatus::CannotOpen
        << "cannot open: not a regular file";

    // Each block is a bare 4-byte header and none is marked last: 4 + 2,000,000 * 4 = 8,000,004,
    // the byte where the file ends.
    std::string emptyBlocks = "fLaC";
    for (int i = 0; i < 2'000'000; ++i) emptyBlocks += flacBlock(1, "");
    QTest::newRow("two million empty FLAC blocks")
        << writeFile(dir_, QStringLiteral("blocks.flac"), emptyBlocks) << ReadStatus::Truncated
        << "truncated: the file ends before the last metadata block at byte 8000004";

    // 0x84 is the last flag with type 4, and the length is 0xFFFFFF. The vendor length sits at
    // bytes 8 to 11, and nothing follows it.
    QTest::newRow("FLAC comment block claiming 16 MiB")
        << writeFile(dir_, QStringLiteral("claim.flac"),
                     "fLaC" + std::string("\x84\xff\xff\xff", 4) + le32(0xFFFFFFFF))
        << ReadStatus::Truncated
        << "truncated: vendor string at byte 8 is cut off by the end of the file at byte 12";

    // In 32 bits, 4 + 0xFFFFFFFF wraps to 3, which would seem to lie inside this 5-byte block.
    QTest::newRow("Ogg vendor length of 4 GiB")
        << writeFile(dir_, QStringLiteral("vendor.ogg"),
                     oggWithCommentBlock(le32(0xFFFFFFFF) + "v"))
        << ReadStatus::Damaged
        << "damaged: vendor string runs past the end of the block at byte 0 of the comment block";

    // Entry 1 is whole: vendor 4 + 1, count 4, length 4 and text 3 make 16, where entry 2 should
    // start.
    QTest::newRow("Ogg entry count of 4 G")
        << writeFile(dir_, QStringLiteral("count.ogg"),
                     oggWithCommentBlock(le32(1) + "v" + le32(0xFFFFFFFF) + le32(3) + "A=1"))
        << ReadStatus::Damaged
        << "damaged: entry 2 of 4294967295 runs past the end of the block at byte 16 of the "
           "comment block";

    QTest::newRow("Ogg entry length of 4 GiB")
        << writeFile(dir_, QStringLiteral("entry.ogg"),
                     oggWithCommentBlock(le32(1) + "v" + le32(1) + le32(0xFFFFFFFF) + "A=1"))
        << ReadStatus::Damaged
        << "damaged: entry 1 of 1 runs past the end of the block at byte 9 of the comment block";
}

void TestResources::endsPromptlyInBoundedMemory() {
    QFETCH(std::string, path);
    QFETCH(ReadStatus, status);
    QFETCH(QString, describe);
    const ChildResult result = readInChild(path);
    // Comes first because the other results mean nothing for a child that was stopped.
    QVERIFY2(result.finished, "the read did not end within the limits");
    QCOMPARE(QString::fromStdString(result.detail), describe);
    QCOMPARE(result.status, static_cast<int>(status));
    QVERIFY2(result.peakKiB < kPeakKiB,
             qPrintable(QStringLiteral("peak memory %1 KiB").arg(result.peakKiB)));
}

QTEST_APPLESS_MAIN(TestResources)
#include "tst_resources.moc"
