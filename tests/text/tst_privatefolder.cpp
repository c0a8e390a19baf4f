/*
 * Exercises PrivateFolder and its locks on real files: a typical test puts something on disk,
 * makes one call, then compares the result, the exact error text and what is left behind. Data
 * tables choose the state to build, through the small enums near the top. Where a second process
 * or user is needed, LockChild and asOtherUser fork and send their findings back through pipes.
 * The umask, the alarm and the user id belong to the whole process, so a test puts them back or
 * changes them only in a child. Rows that need root, a pid namespace or a mounted disk skip
 * themselves where those can't be had.
 */
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <functional>
#include <optional>

#include "PrivateFolder.h"
#include "SmallDisk.h"
#include "TestFiles.h"

using Problem = PrivateFolder::ReadResult::Problem;
using Outcome = LockAttempt::Outcome;
using EntryType = PrivateFolder::Entry::Type;

namespace {
// Serves as both uid and gid. The expected messages below spell the number out as "uid 65534", so
// a change here must be made there too.
constexpr uid_t kOtherUser = 65534;

// The system calls take bytes, not QString. Callers use constData() on the temporary within the
// same expression, which is as long as that pointer stays valid.
QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Uses lstat, so a link reports its own mode and not its target's. The mask drops the file type
// bits. A failed lstat gives 0, which no expected mode here equals, so a missing file fails the
// comparison.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Every name in a folder, hidden ones included.
QStringList namesIn(const QString& folder) {
    // QDir::System brings in FIFOs, sockets and broken links, which QDir leaves out otherwise.
    // Sorting by name lets tests compare the whole list, so one leftover temporary file is enough
    // to fail them.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// For tests in which opening has to succeed: the error goes to the test log and the caller checks
// the optional. Tests of refusals call PrivateFolder::open themselves, as they compare the text.
std::optional<PrivateFolder> openFolder(const QString& path, bool create = false) {
    std::string error;
    std::optional<PrivateFolder> folder = PrivateFolder::open(path.toStdString(), create, error);
    if (!folder) qWarning("%s", error.c_str());
    return folder;
}

// Sets the umask for a test and puts the one before back.
class UmaskSet {
public:
    // umask() can only be read by setting it, so the old value is caught here. Restoring it in the
    // destructor matters because a failing QVERIFY returns from the test at once.
    explicit UmaskSet(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskSet() { ::umask(previous_); }
    UmaskSet(const UmaskSet&) = delete;
    UmaskSet& operator=(const UmaskSet&) = delete;

private:
    mode_t previous_;
};

// What a child process made of a lock.
enum class Report : char {
    // One byte wide, so that the holder can send it through a pipe with a single write. The first
    // three mirror LockAttempt::Outcome; the last two say that the child could not be set up as
    // asked.
    Taken = 'T',
    HeldByOther = 'H',
    Failed = 'F',
    NoPidNamespace = 'N',
    NotFirstProcess = 'P',
};

// With no default label, the compiler can warn about an Outcome that is added and not handled.
// Failed leaves the switch and shares the final return.
Report reportOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Taken:
            return Report::Taken;
        case Outcome::HeldByOther:
            return Report::HeldByOther;
        case Outcome::Failed:
            break;
    }
    return Report::Failed;
}

// A process that tries the lock name in folder and reports what came of it; with hold,
// it keeps a lock it took until it is killed. With newPidNamespace it is the first
// process of a pid namespace of its own, pid 1 there as under a sandbox, where every
// such process has the same pid.
class LockChild {
public:
    // Forks a starter, which forks the process that tries the lock, and blocks until the report is
    // in. Once the constructor returns, the attempt is over and a lock taken with hold is really
    // held.
    LockChild(const QString& folder, const std::string& name, bool newPidNamespace, bool hold) {
        int toTest[2];
        if (::pipe2(toTest, O_CLOEXEC) != 0) qFatal("no pipe");
        starter_ = ::fork();
        if (starter_ == 0) {
            ::close(toTest[0]);
            // Never returns, so the child can't go on to run the rest of the test as a second copy
            // of it.
            start(toTest[1], folder.toStdString(), name, newPidNamespace, hold);
        }
        ::close(toTest[1]);
        Record record{Report::Failed, -1};
        // This side has closed its write end, so a starter that exits before reporting makes read
        // return 0 instead of waiting forever. The record is far below the size up to which pipe
        // writes are atomic, so it arrives whole.
        if (::read(toTest[0], &record, sizeof record) != sizeof record) qFatal("no report");
        ::close(toTest[0]);
        report_ = record.report;
        // One that holds no lock is gone, or soon: its pid may be another's by then.
        if (hold && report_ == Report::Taken) holder_ = record.holder;
    }
    ~LockChild() { kill(); }
    LockChild(const LockChild&) = delete;
    LockChild& operator=(const LockChild&) = delete;

    Report report() const { return report_; }
    // Ends the holder as a crash would, and waits until it is gone.
    void kill() {
        // The order matters. The starter sits in waitpid for the holder, so the holder must die
        // first; once the starter can be reaped, the holder is gone and its descriptors are
        // closed. A signal from the outer namespace kills even a process that is pid 1 in its own.
        // Resetting both pids makes a second call, such as the destructor's, do nothing.
        if (holder_ > 0) ::kill(holder_, SIGKILL);
        if (starter_ > 0) ::waitpid(starter_, nullptr, 0);
        holder_ = starter_ = -1;
    }

private:
    struct Record {
        Report report;
        pid_t holder;  // as this process sees it
    };

    // Runs in the starter, and every path ends in _exit, which skips the exit handlers and static
    // destructors copied from the test process.
    [[noreturn]] static void start(int toTest, const std::string& folder, const std::string& name,
                                   bool newPidNamespace, bool hold) {
        // unshare(CLONE_NEWPID) does not move the caller, only the children it forks afterwards.
        // That is why there is a starter between the test and the holder. A refusal gets its own
        // report so that the test can skip instead of fail.
        if (newPidNamespace && ::unshare(CLONE_NEWPID) != 0) {
            const Record record{Report::NoPidNamespace, -1};
            (void)!::write(toTest, &record, sizeof record);
            ::_exit(0);
        }
        // A second pipe, because the holder knows the outcome but, in a new namespace, not its pid
        // as seen outside. The starter joins the two into one Record.
        int fromHolder[2];
        if (::pipe2(fromHolder, O_CLOEXEC) != 0) ::_exit(1);
        // In a new namespace the child is pid 1 to itself, while the value returned here is its
        // pid in the starter's namespace, which the test shares. This is the number that kill()
        // can use.
        const pid_t holder = ::fork();
        if (holder == 0) {
            std::string error;
            // Opens the folder itself instead of inheriting an opened one, as an unrelated process
            // would. Both optionals live until the process ends, and _exit runs no destructors, so
            // the lock is never let go through its own release code.
            std::optional<PrivateFolder> opened = PrivateFolder::open(folder, false, error);
            std::optional<LockAttempt> attempt;
            if (opened) attempt = opened->tryLock(name);
            Report report = attempt ? reportOf(attempt->outcome) : Report::Failed;
            // Overrides even Taken, as a result from a process that is not pid 1 would not test
            // what the row claims. The holding loop below is then not entered.
            if (newPidNamespace && ::getpid() != 1) report = Report::NotFirstProcess;
            (void)!::write(fromHolder[1], &report, 1);
            while (report == Report::Taken && hold) ::pause();
            ::_exit(0);
        }
        ::close(fromHolder[1]);
        // Starts as Failed, and stays so if the holder dies without writing: the starter has
        // closed its own write end, so the read meets the end of the pipe and leaves the field
        // alone.
        Record record{Report::Failed, holder};
        (void)!::read(fromHolder[0], &record.report, 1);
        (void)!::write(toTest, &record, sizeof record);
        ::waitpid(holder, nullptr, 0);
        ::_exit(0);
    }

    pid_t starter_ = -1;
    pid_t holder_ = -1;
    Report report_ = Report::Failed;
};

// The error text a child process running as another user gets from body.
std::string asOtherUser(const std::function<std::string()>& body) {
    // Works only when called as root. The body runs in a forked copy, so whatever it changes in
    // captured variables is lost; just the returned text crosses the pipe.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) qFatal("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The group goes first, because after setuid has given up root the process may no longer
        // change it. If either fails, the child exits without text and the caller gets an empty
        // string, which matches no expected error.
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(1);
        const std::string text = body();
        (void)!::write(pipe[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[512];
    // Reads up to the end of the pipe before waiting for the child. The other way round, a text
    // larger than the pipe's buffer would leave the child stuck in write and this process stuck in
    // waitpid.
    ssize_t got = 0;
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
    ::close(pipe[0]);
    ::waitpid(child, nullptr, 0);
    return text;
}

// What openRefuses finds at the path, or along it, when it opens the folder.
enum class FolderCase { LinkAtPath, LinkWithFinalSlash, File, OtherOwner, Missing, FileAlongPath };
// What readRefuses puts at the name it reads. Missing and NotAName put nothing there.
enum class FileCase {
    LinkToFile,
    LinkToDevZero,
    Fifo,
    Socket,
    Device,
    Folder,
    OtherOwner,
    OverMaxSize,
    Missing,
    NotAName,
};
// What is at the name before replace() writes it.
enum class Before { Nothing, File, LinkToFile };
// The ways a lock object can give up its lock: by call, by destruction, or by having another lock
// assigned over it.
enum class LetGo { Release, Destroy, MoveOver };
enum class LockCase { LinkToFile, Fifo, Folder, OtherOwner, NotAName };
}  // namespace

// Lets these enums travel through QTest::addColumn and QFETCH, which store values as QVariant. The
// macro specializes a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(FolderCase)
Q_DECLARE_METATYPE(FileCase)
Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(LetGo)
Q_DECLARE_METATYPE(LockCase)
Q_DECLARE_METATYPE(Problem)

class TestPrivateFolder : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test, except that a slot named like a test plus _data
    // runs before it and fills its table. Renaming one of a pair without the other cuts the test
    // off from its rows.
    void madeFoldersAndFilesAreTheOwnersAlone_data();
    void madeFoldersAndFilesAreTheOwnersAlone();
    void openRefuses_data();
    void openRefuses();
    void linksHigherUpThePathAreFollowed();
    void entriesAreDescribedWithoutFollowingLinks();
    void anUnreadableFolderIsAnErrorNotAnEmptyList();
    void readsAWholeFile_data();
    void readsAWholeFile();
    void readRefuses_data();
    void readRefuses();
    void replaceWritesTheWholeFile_data();
    void replaceWritesTheWholeFile();
    void failedReplaceLeavesNoTemporary_data();
    void failedReplaceLeavesNoTemporary();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void removeAndRename();
    void secondLockIsRefusedUntilTheFirstGoes_data();
    void secondLockIsRefusedUntilTheFirstGoes();
    void lockOfAKilledHolderIsFree_data();
    void lockOfAKilledHolderIsFree();
    void lockFileNoOneHoldsIsFree_data();
    void lockFileNoOneHoldsIsFree();
    void lockRefuses_data();
    void lockRefuses();
    void lockWhoseFileWentIsNoLongerHeld_data();
    void lockWhoseFileWentIsNoLongerHeld();
};

void TestPrivateFolder::madeFoldersAndFilesAreTheOwnersAlone_data() {
    QTest::addColumn<mode_t>("umask");
    QTest::newRow("umask 000") << mode_t(0);
    QTest::newRow("umask 022") << mode_t(022);
    // Under this mask a file created with 0600 comes out as 0400 and a folder created with 0700 as
    // 0500. The test still expects 0600 and 0700, so asking for the right mode at creation is not
    // enough to pass.
    QTest::newRow("umask 277: no writing even for the owner") << mode_t(0277);
}

void TestPrivateFolder::madeFoldersAndFilesAreTheOwnersAlone() {
    QFETCH(mode_t, umask);
    QTemporaryDir dir;
    // Made before the mask is set, as a folder that already exists. Its 0755 is checked further
    // down, so the test expects to start under a umask such as 022 that leaves those bits alone.
    QVERIFY(::mkdir(encoded(dir.filePath(QStringLiteral("state"))).constData(), 0755) == 0);
    // Declared after dir, so the old umask is back before the temporary folder is removed.
    const UmaskSet masked(umask);
    const QString journals = dir.filePath(QStringLiteral("state/velmora/journals"));
    std::optional<PrivateFolder> folder = openFolder(journals, true);
    QVERIFY(folder);
    std::string error;
    QVERIFY2(folder->replace("a.journal", "J", error), error.c_str());
    // Has to stay in a variable: letting go of a lock removes its file, and the mode of a.lock is
    // read at the end.
    const LockAttempt lock = folder->tryLock("a.lock");
    QCOMPARE(lock.outcome, Outcome::Taken);

    // The existing parent keeps its mode, while each level that open() had to make is for the
    // owner alone, the one in between included.
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("state"))), mode_t(0755));
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("state/velmora"))), mode_t(0700));
    QCOMPARE(modeOf(journals), mode_t(0700));
    QCOMPARE(modeOf(journals + QStringLiteral("/a.journal")), mode_t(0600));
    QCOMPARE(modeOf(journals + QStringLiteral("/a.lock")), mode_t(0600));
}

void TestPrivateFolder::openRefuses_data() {
    QTest::addColumn<FolderCase>("folderCase");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    // Begins with the path relative to the temporary folder, so that dir.filePath(reason) builds
    // the complete expected message.
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link at the folder's own path")
        << FolderCase::LinkAtPath << QStringLiteral("journals") << true
        << QStringLiteral("journals: a symbolic link, not followed");
    // With a final slash the system would resolve the link and see the folder behind it. The link
    // must still be noticed, and the message names the path without the slash.
    QTest::newRow("a link named with a final slash")
        << FolderCase::LinkWithFinalSlash << QStringLiteral("journals/") << true
        << QStringLiteral("journals: a symbolic link, not followed");
    QTest::newRow("a file") << FolderCase::File << QStringLiteral("journals") << true
                            << QStringLiteral("journals: a regular file, not a folder");
    QTest::newRow("a folder of another user")
        << FolderCase::OtherOwner << QStringLiteral("journals") << true
        << QStringLiteral("journals: owned by another user (uid 65534)");
    QTest::newRow("missing, not to be made")
        << FolderCase::Missing << QStringLiteral("journals") << false
        << QStringLiteral("journals: No such file or directory");
    // Here "state" is a file, so the folder can't be made below it. The error names the full path
    // asked for, not the part that is in the way.
    QTest::newRow("a file where a folder is to be made")
        << FolderCase::FileAlongPath << QStringLiteral("state/journals") << true
        << QStringLiteral("state/journals: Not a directory");
}

void TestPrivateFolder::openRefuses() {
    QFETCH(FolderCase, folderCase);
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    // A witness behind the link: the end of the test checks that the refused open neither changed
    // this file nor added another beside it.
    testfiles::write(real + QStringLiteral("/old.journal"), "OLD");
    const QString journals = dir.filePath(QStringLiteral("journals"));
    switch (folderCase) {
        case FolderCase::LinkAtPath:
        case FolderCase::LinkWithFinalSlash:
            QVERIFY(QFile::link(real, journals));
            break;
        case FolderCase::File:
            testfiles::write(journals, "");
            break;
        case FolderCase::OtherOwner:
            if (::geteuid() != 0) QSKIP("only root can give a folder to another user");
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("journals")));
            QVERIFY(::chown(encoded(journals).constData(), kOtherUser, kOtherUser) == 0);
            break;
        case FolderCase::FileAlongPath:
            testfiles::write(dir.filePath(QStringLiteral("state")), "");
            break;
        case FolderCase::Missing:
            break;
    }
    std::string error;
    // create comes from the row. It is true in all rows but the missing folder, so most refusals
    // are shown to hold even when open() is allowed to make things.
    QVERIFY(!PrivateFolder::open(dir.filePath(name).toStdString(), create, error));
    QCOMPARE(QString::fromStdString(error), dir.filePath(reason));
    QCOMPARE(namesIn(real), QStringList{QStringLiteral("old.journal")});
    QCOMPARE(testfiles::read(real + QStringLiteral("/old.journal")), QByteArray("OLD"));
}

// The counterpart of the link rows in openRefuses: only a link at the folder's own path is
// refused, while one in a parent is followed, even with folders still to be made below it.
void TestPrivateFolder::linksHigherUpThePathAreFollowed() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
    QVERIFY(
        QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("state"))));
    std::optional<PrivateFolder> folder =
        openFolder(dir.filePath(QStringLiteral("state/velmora/journals")), true);
    QVERIFY(folder);
    // path() gives back the path as it was asked for, not the one with the link resolved.
    QCOMPARE(folder->path(), dir.filePath(QStringLiteral("state/velmora/journals")).toStdString());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("real/velmora/journals"))).isDir());
}

void TestPrivateFolder::entriesAreDescribedWithoutFollowingLinks() {
    QTemporaryDir dir;
    QTemporaryDir outside;
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    const QString file = dir.filePath(QStringLiteral("b.journal"));
    testfiles::write(file, "12345");
    // The first entry is the access time, the second the modification time. 1700000000 s and
    // 123456789 ns make 1700000000123 ms, the rest of the nanoseconds being cut off.
    const timespec times[2] = {{1700000000, 0}, {1700000000, 123456789}};
    // Must follow the write, which sets the modification time itself.
    QVERIFY(::utimensat(AT_FDCWD, encoded(file).constData(), times, 0) == 0);
    // Much larger than any path the link could hold. A link's own size is the length of its
    // target's path, so a size below 1000 shows that the link was not followed.
    testfiles::write(outside.filePath(QStringLiteral("big")), std::string(1000, 'x'));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("big")),
                        dir.filePath(QStringLiteral("a.link"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("c.folder")));
    QVERIFY(::mkfifo(encoded(dir.filePath(QStringLiteral("d.fifo"))).constData(), 0600) == 0);

    std::string error;
    const std::optional<std::vector<PrivateFolder::Entry>> entries = folder->entries(error);
    QVERIFY2(entries, error.c_str());
    // The names start with a to d so that sorting by name fixes which entry is at which index.
    QCOMPARE(entries->size(), std::size_t(4));
    const PrivateFolder::Entry& link = (*entries)[0];
    const PrivateFolder::Entry& journal = (*entries)[1];
    QCOMPARE(link.name, std::string("a.link"));
    QCOMPARE(link.type, EntryType::Link);
    QVERIFY(link.size < 1000);
    QCOMPARE(journal.name, std::string("b.journal"));
    QCOMPARE(journal.type, EntryType::Regular);
    QCOMPARE(journal.size, std::uint64_t(5));
    QCOMPARE(journal.modifiedMs, std::int64_t(1700000000123));
    QCOMPARE(journal.owner, ::geteuid());
    QCOMPARE((*entries)[2].type, EntryType::Folder);
    QCOMPARE((*entries)[3].type, EntryType::Other);
}

// An empty list would look like a folder without journals, so a failed listing has to come back as
// an error.
void TestPrivateFolder::anUnreadableFolderIsAnErrorNotAnEmptyList() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journals"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("journals")));
    testfiles::write(path + QStringLiteral("/a.journal"), "J");
    if (::geteuid() == 0) {
        // Run as root, the child needs to own the folder to open it, and to pass through the
        // temporary folder above, which QTemporaryDir makes for its owner alone.
        QVERIFY(::chown(encoded(path).constData(), kOtherUser, kOtherUser) == 0);
        QVERIFY(::chmod(encoded(dir.path()).constData(), 0755) == 0);
    }
    // Its owner may go in and write, not read what it holds; root may read anything, so
    // root's test runs it as another user.
    const std::function<std::string()> list = [&] {
        std::string failure;
        std::optional<PrivateFolder> folder =
            PrivateFolder::open(path.toStdString(), false, failure);
        if (!folder) return failure;
        // Taken away only after the open, so that the listing is what fails. 0300 leaves write and
        // search but no read.
        if (::chmod(encoded(path).constData(), 0300) != 0) return std::string("no chmod");
        if (folder->entries(failure)) return std::string("listed");
        return failure;
    };
    // Nothing is compared until the mode is back to 0700. A failing QCOMPARE returns at once and
    // would leave a folder that an ordinary user can't list, and so can't clean up.
    const std::string error = ::geteuid() == 0 ? asOtherUser(list) : list();
    ::chmod(encoded(path).constData(), 0700);
    QCOMPARE(QString::fromStdString(error),
             path + QStringLiteral(": cannot be listed: Permission denied"));
}

void TestPrivateFolder::readsAWholeFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint64>("maxSize");
    // A limit of 0 still allows a file of 0 bytes.
    QTest::newRow("empty") << QByteArray() << quint64(0);
    // The length is given because the text starts with a NUL, at which a plain C string would end.
    QTest::newRow("any byte, NUL included") << QByteArray("\0\xff\r\n", 4) << quint64(100);
    // The limit itself is allowed; the row with 11 bytes in readRefuses covers the other side of
    // it.
    QTest::newRow("exactly the largest size") << QByteArray(10, 'x') << quint64(10);
    QTest::newRow("larger than one read") << QByteArray(300000, 'y') << quint64(400000);
}

void TestPrivateFolder::readsAWholeFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(quint64, maxSize);
    QTemporaryDir dir;
    testfiles::write(dir.filePath(QStringLiteral("a.journal")), bytes.toStdString());
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    const PrivateFolder::ReadResult read = folder->read("a.journal", maxSize);
    QVERIFY2(read.ok(), read.message.c_str());
    QCOMPARE(read.problem, Problem::None);
    QCOMPARE(QByteArray::fromStdString(read.bytes), bytes);
    QCOMPARE(read.message, std::string());
}

void TestPrivateFolder::readRefuses_data() {
    QTest::addColumn<FileCase>("fileCase");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link to a regular file")
        << FileCase::LinkToFile << Problem::NotRegularFile
        << QStringLiteral("a symbolic link, not a regular file");
    QTest::newRow("a link to /dev/zero") << FileCase::LinkToDevZero << Problem::NotRegularFile
                                         << QStringLiteral("a symbolic link, not a regular file");
    QTest::newRow("a FIFO no one writes") << FileCase::Fifo << Problem::NotRegularFile
                                          << QStringLiteral("a FIFO, not a regular file");
    QTest::newRow("a socket") << FileCase::Socket << Problem::NotRegularFile
                              << QStringLiteral("a socket, not a regular file");
    QTest::newRow("a device") << FileCase::Device << Problem::NotRegularFile
                              << QStringLiteral("a device, not a regular file");
    QTest::newRow("a folder") << FileCase::Folder << Problem::NotRegularFile
                              << QStringLiteral("a folder, not a regular file");
    QTest::newRow("a file of another user") << FileCase::OtherOwner << Problem::NotOwned
                                            << QStringLiteral("owned by another user (uid 65534)");
    QTest::newRow("a byte over the largest size")
        << FileCase::OverMaxSize << Problem::TooLarge << QStringLiteral("11 bytes, more than 10");
    QTest::newRow("missing") << FileCase::Missing << Problem::Missing
                             << QStringLiteral("No such file or directory");
    // The test puts nothing at that path, so a plain lookup would report it as missing. Failed
    // with this message shows that the name itself was turned down.
    QTest::newRow("a name that leaves the folder")
        << FileCase::NotAName << Problem::Failed
        << QStringLiteral("not the name of a file in the folder");
}

void TestPrivateFolder::readRefuses() {
    QFETCH(FileCase, fileCase);
    QFETCH(Problem, problem);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QTemporaryDir outside;
    // The joined path is not tidied up, so the expected message contains "/../a.journal" just as
    // the name was passed.
    const std::string name = fileCase == FileCase::NotAName ? "../a.journal" : "a.journal";
    const QString path = dir.filePath(QString::fromStdString(name));
    testfiles::write(outside.filePath(QStringLiteral("a.journal")), "OUTSIDE");
    switch (fileCase) {
        case FileCase::LinkToFile:
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("a.journal")), path));
            break;
        case FileCase::LinkToDevZero:
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
        case FileCase::Fifo:
            QVERIFY(::mkfifo(encoded(path).constData(), 0600) == 0);
            break;
        case FileCase::Socket: {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The address was zeroed and one byte is left out of the copy, so the path always ends
            // in NUL. bind() creates the socket file, which stays on disk after the descriptor is
            // closed.
            std::strncpy(address.sun_path, encoded(path).constData(), sizeof address.sun_path - 1);
            QVERIFY(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                    0);
            ::close(socket);
            break;
        }
        case FileCase::Device:
            if (::mknod(encoded(path).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
                QSKIP("no device can be made here (not root, or a nodev file system)");
            break;
        case FileCase::Folder:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.journal")));
            break;
        case FileCase::OtherOwner:
            if (::geteuid() != 0) QSKIP("only root can give a file to another user");
            testfiles::write(path, "J");
            QVERIFY(::chown(encoded(path).constData(), kOtherUser, kOtherUser) == 0);
            break;
        case FileCase::OverMaxSize:
            // One byte more than the limit of 10 passed to read() below.
            testfiles::write(path, std::string(11, 'x'));
            break;
        case FileCase::Missing:
        case FileCase::NotAName:
            break;
    }
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    // A read that waited on the FIFO would end the test here, not hang it.
    ::alarm(10);
    // The alarm's default action ends the whole process, so it is cancelled right after the call
    // and can't go off in a later test.
    const PrivateFolder::ReadResult read = folder->read(name, 10);
    ::alarm(0);
    QCOMPARE(read.problem, problem);
    QCOMPARE(QString::fromStdString(read.message), path + QStringLiteral(": ") + reason);
    // A refused read hands out no bytes, not even the part of a too large file that would have
    // fitted.
    QCOMPARE(read.bytes, std::string());
    QCOMPARE(testfiles::read(outside.filePath(QStringLiteral("a.journal"))), QByteArray("OUTSIDE"));
}

void TestPrivateFolder::replaceWritesTheWholeFile_data() {
    QTest::addColumn<Before>("before");
    QTest::newRow("a new file") << Before::Nothing;
    QTest::newRow("over a file") << Before::File;
    QTest::newRow("over a link, which is replaced itself") << Before::LinkToFile;
}

void TestPrivateFolder::replaceWritesTheWholeFile() {
    QFETCH(Before, before);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString path = dir.filePath(QStringLiteral("a.journal"));
    const QString target = outside.filePath(QStringLiteral("target"));
    testfiles::write(target, "TARGET");
    // Longer than the 4 new bytes, so that a write in place without truncation would leave a
    // visible tail.
    if (before == Before::File) testfiles::write(path, std::string(5000, 'o'));
    if (before == Before::LinkToFile) QVERIFY(QFile::link(target, path));
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    std::string error;
    // The explicit length makes the NUL part of the content: 4 bytes are expected back, not 3.
    QVERIFY2(folder->replace("a.journal", std::string_view("NEW\0", 4), error), error.c_str());
    QCOMPARE(testfiles::read(path), QByteArray("NEW\0", 4));
    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(modeOf(path), mode_t(0600));
    // A single name means that no temporary file was left beside the result.
    QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("a.journal")});
    // Writing through the link would have changed this file in the other folder.
    QCOMPARE(testfiles::read(target), QByteArray("TARGET"));
}

void TestPrivateFolder::failedReplaceLeavesNoTemporary_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder at the name")
        << QStringLiteral("a.journal") << QStringLiteral("cannot be written: Is a directory");
    // a.journal is a real folder here, so the path could be written to. It is the check of the
    // name that has to stop it.
    QTest::newRow("a name in another folder")
        << QStringLiteral("a.journal/b") << QStringLiteral("not the name of a file in the folder");
}

void TestPrivateFolder::failedReplaceLeavesNoTemporary() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a.journal/inside")));
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    std::string error;
    QVERIFY(!folder->replace(name.toStdString(), "NEW", error));
    QCOMPARE(QString::fromStdString(error), dir.filePath(name) + QStringLiteral(": ") + reason);
    // Both levels are listed, since a temporary file could be left next to the target or inside
    // the folder of that name.
    QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("a.journal")});
    QCOMPARE(namesIn(dir.filePath(QStringLiteral("a.journal"))),
             QStringList{QStringLiteral("inside")});
}

void TestPrivateFolder::fullDiskKeepsTheOldFile_data() {
    QTest::addColumn<int>("size");
    // Writers that buffer 16 KiB find out about a full disk only at the end, if ever.
    QTest::newRow("less than 16 KiB") << 10000;
    QTest::newRow("more than the disk holds") << 100000;
}

void TestPrivateFolder::fullDiskKeepsTheOldFile() {
    QFETCH(int, size);
    // Declared first, so it outlives the folder that is opened on it.
    const SmallDisk disk;
    if (!disk.mounted()) QSKIP(qPrintable(disk.reason()));
    const QString path = disk.path() + QStringLiteral("/a.journal");
    std::string old(5000, '\0');
    // The low byte of i * 7, giving 0, 7, 14 and so on, with 37 * 7 = 259 wrapping to 3.
    // Neighbouring bytes differ, so old content that was shifted, cut or partly overwritten shows
    // up.
    for (std::size_t i = 0; i < old.size(); ++i) old[i] = char(i * 7);
    testfiles::write(path, old);
    // Comes after the old file is written and before the replace, so the space runs out for the
    // new content only.
    QVERIFY(disk.fill());
    std::optional<PrivateFolder> folder = openFolder(disk.path());
    QVERIFY(folder);
    std::string error;
    QVERIFY(!folder->replace("a.journal", std::string(std::size_t(size), 'n'), error));
    QCOMPARE(QString::fromStdString(error),
             path + QStringLiteral(": cannot be written: No space left on device"));
    QCOMPARE(testfiles::read(path), QByteArray::fromStdString(old));
    // The filler is what fill() leaves behind. The extra parentheses keep the comma in the braces
    // from splitting the macro's arguments.
    QCOMPARE(namesIn(disk.path()),
             (QStringList{QStringLiteral("a.journal"), QStringLiteral("filler")}));
}

void TestPrivateFolder::removeAndRename() {
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("target"));
    testfiles::write(target, "TARGET");
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("a.link"))));
    testfiles::write(dir.filePath(QStringLiteral("b.journal")), "B");
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    std::string error;
    QVERIFY2(folder->remove("a.link", error), error.c_str());
    QCOMPARE(testfiles::read(target), QByteArray("TARGET"));
    // Removing a name that isn't there counts as success, since the result is what was asked for.
    QVERIFY2(folder->remove("gone.journal", error), error.c_str());
    QVERIFY2(folder->rename("b.journal", "b.journal.unreadable", error), error.c_str());
    QCOMPARE(namesIn(dir.path()), QStringList{QStringLiteral("b.journal.unreadable")});
    // The rename before has moved the file away, so the same source is now missing. Unlike
    // remove(), this is an error, and the message gives both names.
    QVERIFY(!folder->rename("b.journal", "c.journal", error));
    QCOMPARE(QString::fromStdString(error),
             dir.filePath(QStringLiteral(
                 "b.journal: cannot be renamed to c.journal: No such file or directory")));
    QVERIFY(!folder->remove("..", error));
    QCOMPARE(QString::fromStdString(error),
             dir.filePath(QStringLiteral("..: not the name of a file in the folder")));
}

void TestPrivateFolder::secondLockIsRefusedUntilTheFirstGoes_data() {
    QTest::addColumn<LetGo>("letGo");
    QTest::newRow("released") << LetGo::Release;
    QTest::newRow("destroyed") << LetGo::Destroy;
    QTest::newRow("another moved over it") << LetGo::MoveOver;
}

void TestPrivateFolder::secondLockIsRefusedUntilTheFirstGoes() {
    QFETCH(LetGo, letGo);
    QTemporaryDir dir;
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    LockAttempt first = folder->tryLock("a.lock");
    QCOMPARE(first.outcome, Outcome::Taken);
    QVERIFY(first.lock->isHeldIn(*folder));
    // The same process asks again and is still refused. A lock that belonged to the process, like
    // a classic fcntl record lock, would be granted a second time.
    const LockAttempt second = folder->tryLock("a.lock");
    QCOMPARE(second.outcome, Outcome::HeldByOther);
    QVERIFY(!second.lock);
    // A lock held elsewhere is an ordinary outcome, not a failure, so it comes without a lock and
    // without a message.
    QCOMPARE(second.error, std::string());

    // A lock on another name in the same folder is independent of the first. It also supplies the
    // lock that MoveOver assigns.
    LockAttempt other = folder->tryLock("b.lock");
    QCOMPARE(other.outcome, Outcome::Taken);
    switch (letGo) {
        case LetGo::Release:
            first.lock->release();
            QVERIFY(!first.lock->isHeldIn(*folder));
            break;
        case LetGo::Destroy:
            first.lock.reset();
            break;
        // The assignment has to let go of a.lock before taking over b.lock; otherwise the checks
        // below find its file still there.
        case LetGo::MoveOver:
            *first.lock = std::move(*other.lock);
            break;
    }
    // Removed while still held, so that no one locks a file already gone.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.lock"))));
    const LockAttempt third = folder->tryLock("a.lock");
    QCOMPARE(third.outcome, Outcome::Taken);
    QVERIFY(third.lock->isHeldIn(*folder));
}

void TestPrivateFolder::lockOfAKilledHolderIsFree_data() {
    QTest::addColumn<bool>("holderInNewPidNamespace");
    QTest::addColumn<bool>("takerInNewPidNamespace");
    QTest::newRow("holder beside this process") << false << false;
    QTest::newRow("holder in a pid namespace of its own") << true << false;
    // A taker that went by a pid noted in the file would compare 1 with 1 and take the holder for
    // itself, or for a process still alive.
    QTest::newRow("holder and taker each pid 1 of a pid namespace") << true << true;
}

void TestPrivateFolder::lockOfAKilledHolderIsFree() {
    QFETCH(bool, holderInNewPidNamespace);
    QFETCH(bool, takerInNewPidNamespace);
    QTemporaryDir dir;
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    // Tries the lock without keeping it, so it can be called twice: the temporary LockChild or
    // LockAttempt is destroyed before the result is returned.
    const auto take = [&] {
        if (takerInNewPidNamespace) return LockChild(dir.path(), "a.lock", true, false).report();
        return reportOf(folder->tryLock("a.lock").outcome);
    };

    LockChild holder(dir.path(), "a.lock", holderInNewPidNamespace, true);
    if (holder.report() == Report::NoPidNamespace)
        QSKIP("no pid namespace can be made here (unshare refused)");
    QCOMPARE(holder.report(), Report::Taken);
    // Checked while the holder lives. Without this, the success after the kill would prove nothing
    // about the lock ever having been in force.
    QCOMPARE(take(), Report::HeldByOther);
    holder.kill();
    // The file is still there, as the holder left it.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("a.lock"))));
    // The file survived the kill, so the lock depends on a living holder and not on the file being
    // there.
    QCOMPARE(take(), Report::Taken);
}

void TestPrivateFolder::lockFileNoOneHoldsIsFree_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<mode_t>("mode");
    QTest::newRow("empty") << QByteArray() << mode_t(0600);
    // The 10 bytes are 0xff, NUL, the 7 letters and the newline.
    QTest::newRow("garbage") << QByteArray("\xff\0garbage\n", 10) << mode_t(0600);
    QTest::newRow("a lock of an earlier version, of a pid on another host")
        << QByteArray("2\nvelmora\nhostname\n") << mode_t(0644);
    // The content must not decide: not even the pid of a running process, this one, makes the lock
    // count as held.
    QTest::newRow("the pid of this process") << QByteArray::number(::getpid()) + "\nvelmora\n"
                                             << mode_t(0600);
}

void TestPrivateFolder::lockFileNoOneHoldsIsFree() {
    QFETCH(QByteArray, content);
    QFETCH(mode_t, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.lock"));
    testfiles::write(path, content.toStdString());
    // Sets the mode exactly, whatever the umask made of it when the file was written.
    QVERIFY(::chmod(encoded(path).constData(), mode) == 0);
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    const LockAttempt lock = folder->tryLock("a.lock");
    QCOMPARE(lock.outcome, Outcome::Taken);
    // An existing lock file is tightened as well: the row with 0644 must end up as 0600.
    QCOMPARE(modeOf(path), mode_t(0600));
}

void TestPrivateFolder::lockRefuses_data() {
    QTest::addColumn<LockCase>("lockCase");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a link to a file")
        << LockCase::LinkToFile << QStringLiteral("a symbolic link, not a regular file");
    QTest::newRow("a FIFO") << LockCase::Fifo << QStringLiteral("a FIFO, not a regular file");
    QTest::newRow("a folder") << LockCase::Folder << QStringLiteral("a folder, not a regular file");
    QTest::newRow("a file of another user")
        << LockCase::OtherOwner << QStringLiteral("owned by another user (uid 65534)");
    QTest::newRow("a name in another folder")
        << LockCase::NotAName << QStringLiteral("not the name of a file in the folder");
}

void TestPrivateFolder::lockRefuses() {
    QFETCH(LockCase, lockCase);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QTemporaryDir outside;
    const std::string name = lockCase == LockCase::NotAName ? "sub/a.lock" : "a.lock";
    const QString path = dir.filePath(QString::fromStdString(name));
    const QString target = outside.filePath(QStringLiteral("target"));
    testfiles::write(target, "TARGET");
    switch (lockCase) {
        case LockCase::LinkToFile:
            QVERIFY(QFile::link(target, path));
            break;
        case LockCase::Fifo:
            QVERIFY(::mkfifo(encoded(path).constData(), 0600) == 0);
            break;
        case LockCase::Folder:
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("a.lock")));
            break;
        case LockCase::OtherOwner:
            if (::geteuid() != 0) QSKIP("only root can give a file to another user");
            testfiles::write(path, "");
            QVERIFY(::chown(encoded(path).constData(), kOtherUser, kOtherUser) == 0);
            break;
        case LockCase::NotAName:
            // The subfolder exists, so a lock file could be made in it. The last check of the test
            // makes sure that none was.
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            break;
    }
    std::optional<PrivateFolder> folder = openFolder(dir.path());
    QVERIFY(folder);
    ::alarm(10);
    // Opening a FIFO can block until the other end is opened, so this call too runs under an
    // alarm, which turns a hang into an ended test.
    const LockAttempt lock = folder->tryLock(name);
    ::alarm(0);
    // Failed, not HeldByOther: waiting for another holder would not help here, so the caller gets
    // a reason.
    QCOMPARE(lock.outcome, Outcome::Failed);
    QVERIFY(!lock.lock);
    QCOMPARE(QString::fromStdString(lock.error), path + QStringLiteral(": ") + reason);
    QCOMPARE(testfiles::read(target), QByteArray("TARGET"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("sub/a.lock"))));
}

void TestPrivateFolder::lockWhoseFileWentIsNoLongerHeld_data() {
    QTest::addColumn<bool>("folderMadeAgain");
    QTest::newRow("the folder removed and made again") << true;
    QTest::newRow("the lock file removed") << false;
}

// A lock is tied to the file it was taken on. Once that file is gone, another process can lock a
// new one under the same name, so the old lock must stop counting as held.
void TestPrivateFolder::lockWhoseFileWentIsNoLongerHeld() {
    QFETCH(bool, folderMadeAgain);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("journals"));
    std::optional<PrivateFolder> folder = openFolder(path, true);
    QVERIFY(folder);
    LockAttempt first = folder->tryLock("a.lock");
    QCOMPARE(first.outcome, Outcome::Taken);

    if (folderMadeAgain)
        QVERIFY(QDir(path).removeRecursively());
    else
        QVERIFY(QFile::remove(path + QStringLiteral("/a.lock")));
    // Makes the folder again if it was removed, and otherwise just opens the one that is still
    // there.
    std::optional<PrivateFolder> again = openFolder(path, true);
    QVERIFY(again);
    QVERIFY(!first.lock->isHeldIn(*again));
    // The object opened earlier must give the same answer, though in the first row its folder has
    // been removed from the disk.
    QVERIFY(!first.lock->isHeldIn(*folder));
    // Taken while the first lock object still exists, so that two objects now refer to the same
    // name but to different files.
    const LockAttempt second = again->tryLock("a.lock");
    QCOMPARE(second.outcome, Outcome::Taken);
    // Letting go of the first leaves the file of the second alone.
    first.lock.reset();
    // Had the first lock removed its file by name alone, the second's file would be gone and its
    // lock void.
    QVERIFY(second.lock->isHeldIn(*again));
    QCOMPARE(namesIn(path), QStringList{QStringLiteral("a.lock")});
}

// Makes a main() that runs the tests without a QApplication. The .moc file has to be included
// after it because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_APPLESS_MAIN(TestPrivateFolder)
#include "tst_privatefolder.moc"
