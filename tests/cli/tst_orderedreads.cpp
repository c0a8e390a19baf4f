// velmora-tags' reads in order: each file is handed back in the order added, read as a
// read of it alone reads it; while files are read from the disk, those after the one read
// come into memory without the caller asking; a library in memory costs no thread.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "ByteBuilder.h"
#include "CachedReadsOnly.h"
#include "OrderedReads.h"
#include "PageCache.h"
#include "ReaderTesting.h"

namespace {
void readFile(FileRead& read) {
    read.outcome = readSoundComments(soundFormatOf(read.file), read.file, read.entries);
}

// A network file system, as the reads see it: it cannot tell what it holds, and each
// read waits on the network. Each read waits until kAtOnce reads are under way, or a
// while: reads made one after the other take that while each, and count one at a time.
namespace network {
constexpr int kAtOnce = 3;
std::mutex mutex;
std::condition_variable changed;
int underWay = 0;
int most = 0;

FirstBytes ask(const std::string&, std::size_t) { return FirstBytes::CannotTell; }

void read(FileRead& read) {
    if (CachedReadsOnly::active()) throw WouldWait(WouldWait::Why::CannotTell);
    {
        std::unique_lock lock(mutex);
        most = std::max(most, ++underWay);
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(2), [] { return most >= kAtOnce; });
        --underWay;
    }
    readFile(read);
}
}  // namespace network

std::size_t threadCount() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

constexpr std::size_t kFirst = 4 * 1024;
// The comment block at the end of each file, and some bytes more.
constexpr std::size_t kComments = 64;
}  // namespace

class TestOrderedReads : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void inOrder_data();
    void inOrder();
    void bringsInTheFilesAhead_data();
    void bringsInTheFilesAhead();
    void readsAheadWhereNothingCanBeAskedFor();

private:
    // Reads all the files through reads, adding each while there is room, and checks that
    // each read comes back in order and equal to a read of the file alone.
    void readAllInOrder(OrderedReads& reads);

    // Files 0 to 11 with a comment each, the odd ones with a picture ahead of it, and a
    // missing one.
    std::vector<std::string> names_;
    // Beside the build, not in /tmp: a memory file system there cannot tell what it holds.
    QTemporaryDir dir_{QDir::currentPath() + QStringLiteral("/orderedreads-XXXXXX")};
    bool canTell_ = true;
};

void TestOrderedReads::initTestCase() {
    using namespace bytes;
    QVERIFY(dir_.isValid());
    for (int i = 0; i < 12; ++i) {
        const std::string comments = commentBlock("v", {"TRACK=" + std::to_string(i)});
        const std::string picture = i % 2 ? flacBlock(6, std::string(100'000, 'p')) : "";
        const QString name = QStringLiteral("%1.flac").arg(i);
        names_.push_back(writeFile(
            dir_, name,
            "fLaC" + flacBlock(0, flacStreamInfo()) + picture + flacBlock(4, comments, true)));
    }
    names_.insert(names_.begin() + 5, dir_.filePath(QStringLiteral("gone.flac")).toStdString());
    canTell_ = askForFirstBytes(names_[0], 1) != FirstBytes::CannotTell;
}

void TestOrderedReads::readAllInOrder(OrderedReads& reads) {
    std::size_t added = 0;
    for (std::size_t read = 0; read < names_.size(); ++read) {
        while (added < names_.size() && !reads.full()) reads.add(names_[added++]);
        const FileRead& got = reads.front();
        CommentEntries expected;
        const ReadOutcome outcome =
            readSoundComments(soundFormatOf(names_[read]), names_[read], expected);
        QCOMPARE(got.file, names_[read]);
        QCOMPARE(got.outcome.status, outcome.status);
        QCOMPARE(got.entries.toTagList(), expected.toTagList());
        reads.pop();
    }
    QVERIFY(reads.empty());
}

void TestOrderedReads::inOrder_data() {
    QTest::addColumn<std::size_t>("jobs");
    QTest::addColumn<bool>("inMemory");
    for (const std::size_t jobs : {1, 2, 3, 8, 64}) {
        for (const bool inMemory : {true, false}) {
            const QByteArray row =
                "-j " + QByteArray::number(jobs) + (inMemory ? ", in memory" : ", out of memory");
            QTest::newRow(row.constData()) << jobs << inMemory;
        }
    }
}

void TestOrderedReads::inOrder() {
    QFETCH(std::size_t, jobs);
    QFETCH(bool, inMemory);
    if (!canTell_) QSKIP("the test folder's file system cannot tell what it holds in memory");
    for (const std::string& name : names_) {
        CommentEntries entries;
        readSoundComments(soundFormatOf(name), name, entries);  // into memory
    }
    if (!inMemory) QVERIFY(pagecache::evictAll(names_, kFirst));
    const std::size_t threads = threadCount();
    OrderedReads reads(jobs, readFile);
    readAllInOrder(reads);
    if (QTest::currentTestFailed()) return;
    // One thread more only to bring files in from the disk, and only with files to bring.
    const std::size_t more = inMemory || jobs == 1 ? 0 : 1;
    QCOMPARE(threadCount(), threads + more);
}

void TestOrderedReads::bringsInTheFilesAhead_data() {
    QTest::addColumn<std::size_t>("jobs");
    QTest::newRow("-j 2") << std::size_t(2);
    QTest::newRow("-j 4") << std::size_t(4);
    QTest::newRow("-j 8") << std::size_t(8);
}

// Reading the first file from the disk starts bringing in the jobs - 1 after it, first
// bytes and, once those have come, the comments past a picture; none after them.
void TestOrderedReads::bringsInTheFilesAhead() {
    QFETCH(std::size_t, jobs);
    if (!canTell_) QSKIP("the test folder's file system cannot tell what it holds in memory");
    std::vector<std::string> names;
    for (const std::string& name : names_) {
        if (std::filesystem::exists(name)) names.push_back(name);
    }
    QVERIFY(pagecache::evictAll(names, kFirst));
    OrderedReads reads(jobs, readFile);
    for (std::size_t i = 0; i < jobs; ++i) reads.add(names[i]);
    QCOMPARE(reads.front().outcome.status, ReadStatus::Read);
    for (std::size_t i = 1; i < jobs; ++i) {
        const auto size = static_cast<std::size_t>(std::filesystem::file_size(names[i]));
        QTRY_VERIFY(pagecache::holds(names[i], 0, kFirst));
        QTRY_VERIFY(pagecache::holds(names[i], size - kComments, kComments));
    }
    QVERIFY(!pagecache::holds(names[jobs], 0, kFirst));
}

// On a file system that cannot tell what it holds, threads read the files ahead whole,
// several at once, and each read is handed back in order.
void TestOrderedReads::readsAheadWhereNothingCanBeAskedFor() {
    OrderedReads reads(8, network::read, network::ask);
    readAllInOrder(reads);
    if (QTest::currentTestFailed()) return;
    QVERIFY(network::most >= network::kAtOnce);
}

QTEST_GUILESS_MAIN(TestOrderedReads)
#include "tst_orderedreads.moc"
