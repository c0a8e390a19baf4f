// velmora-tags' reads in order: each file is handed back in the order added, read as a
// read of it alone reads it; while files are read from the disk, those after the one read
// come into memory without the caller asking; a library in memory costs no thread.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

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

// Reads ahead that fail: on the threads every read throws, as one that runs out of memory
// would; the caller's reads are whole. The caller's read of a file waits, a while at
// most, until a thread has failed on the file after it, so that each file but the first
// has been read ahead, and failed, by the time the caller reaches it.
namespace failingAhead {
std::thread::id caller;
std::vector<std::string> names;
std::mutex mutex;
std::condition_variable changed;
std::set<std::string> failed;

FirstBytes ask(const std::string&, std::size_t) { return FirstBytes::CannotTell; }

void read(FileRead& read) {
    if (CachedReadsOnly::active()) throw WouldWait(WouldWait::Why::CannotTell);
    if (std::this_thread::get_id() != caller) {
        {
            const std::lock_guard lock(mutex);
            failed.insert(read.file);
        }
        changed.notify_all();
        throw std::runtime_error("no memory for the read");
    }
    const auto at = std::ranges::find(names, read.file);
    if (at != names.end() && at + 1 != names.end()) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return failed.contains(*(at + 1)); });
    }
    readFile(read);
}
}  // namespace failingAhead

// The reads a thread made whole, each of a file it brought in: from memory, once the
// system had brought its bytes in, or waiting for them. Recorded as they end, so that a
// check of them does not depend on the system keeping the bytes in memory afterwards, as
// a check of its memory would: a busy machine may take them out again at any time.
namespace broughtIn {
std::thread::id caller;
std::mutex mutex;
std::set<std::string> files;

void start() {
    caller = std::this_thread::get_id();
    const std::lock_guard lock(mutex);
    files.clear();
}

void read(FileRead& read) {
    readFile(read);
    if (std::this_thread::get_id() == caller) return;
    const std::lock_guard lock(mutex);
    files.insert(read.file);
}

bool contains(const std::string& file) {
    const std::lock_guard lock(mutex);
    return files.contains(file);
}
}  // namespace broughtIn

// A file brought in by a thread on a busy machine: the reads wait on a disk shared with
// everything else running.
constexpr int kBringInTimeout = 30000;

std::size_t threadCount() {
    const auto tasks = std::filesystem::directory_iterator("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

constexpr std::size_t kFirst = 4 * 1024;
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
    void aReadAheadThatFailedIsReadAgain();
    void bringsInTheFilesLeftAtTheEnd();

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
// bytes and, once those have come, the comments past a picture: each is read whole on the
// thread. None after them is read, or in memory.
void TestOrderedReads::bringsInTheFilesAhead() {
    QFETCH(std::size_t, jobs);
    if (!canTell_) QSKIP("the test folder's file system cannot tell what it holds in memory");
    std::vector<std::string> names;
    for (const std::string& name : names_) {
        if (std::filesystem::exists(name)) names.push_back(name);
    }
    broughtIn::start();
    QVERIFY(pagecache::evictAll(names, kFirst));
    OrderedReads reads(jobs, broughtIn::read);
    for (std::size_t i = 0; i < jobs; ++i) reads.add(names[i]);
    QCOMPARE(reads.front().outcome.status, ReadStatus::Read);
    for (std::size_t i = 1; i < jobs; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(broughtIn::contains(names[i]), kBringInTimeout);
    QVERIFY(!broughtIn::contains(names[jobs]));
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

// A read ahead that failed is not handed back as a read: the caller reads the file
// itself, and gets what a read of it alone gives.
void TestOrderedReads::aReadAheadThatFailedIsReadAgain() {
    failingAhead::caller = std::this_thread::get_id();
    failingAhead::names = names_;
    OrderedReads reads(8, failingAhead::read, failingAhead::ask);
    readAllInOrder(reads);
    if (QTest::currentTestFailed()) return;
    const std::lock_guard lock(failingAhead::mutex);
    QVERIFY(failingAhead::failed.contains(names_[1]));
}

// The files left at the end of a list, fewer than a thread waits for before it wakes, are
// brought in all the same, once the caller reaches a window no longer full.
void TestOrderedReads::bringsInTheFilesLeftAtTheEnd() {
    if (!canTell_) QSKIP("the test folder's file system cannot tell what it holds in memory");
    constexpr std::size_t kJobs = 8;  // a thread wakes for 4 new files
    std::vector<std::string> names;
    for (const std::string& name : names_) {
        if (std::filesystem::exists(name)) names.push_back(name);
    }
    names.resize(kJobs + 2);
    broughtIn::start();
    QVERIFY(pagecache::evictAll(names, kFirst));
    OrderedReads reads(kJobs, broughtIn::read);
    std::size_t added = 0;
    while (!reads.full()) reads.add(names[added++]);
    QCOMPARE(reads.front().outcome.status, ReadStatus::Read);
    // Once the files ahead are in, the thread has nothing left to do, and waits.
    for (std::size_t i = 1; i < kJobs; ++i)
        QTRY_VERIFY_WITH_TIMEOUT(broughtIn::contains(names[i]), kBringInTimeout);
    // The last two files join the window one at a time, as the first ones leave it: too
    // few to wake a thread.
    for (std::size_t read = 0; read < 3; ++read) {
        if (read > 0) QCOMPARE(reads.front().outcome.status, ReadStatus::Read);
        reads.pop();
        if (added < names.size()) reads.add(names[added++]);
    }
    QCOMPARE(reads.front().outcome.status, ReadStatus::Read);
    for (std::size_t i = kJobs; i < names.size(); ++i)
        QTRY_VERIFY_WITH_TIMEOUT(broughtIn::contains(names[i]), kBringInTimeout);
}

QTEST_GUILESS_MAIN(TestOrderedReads)
#include "tst_orderedreads.moc"
