/*
 * Tests the saving of lines and bytes to a file: the bytes that arrive, what is kept of an
 * existing file, and that a refused save leaves the target as it was. Saves that need a size limit
 * or another user run in a forked child, which reports back through its exit code. To check the
 * order of syncs and renames, the program defines fsync, fdatasync and renameat itself, notes the
 * calls while a flag is set, and passes them on to the C library. A full disk is tried on a small
 * mounted one, and that test is skipped where it cannot be mounted.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "LineFile.h"
#include "SmallDisk.h"
#include "TestFiles.h"

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

namespace {
// What stands at the path before the save. failureLeavesTheTargetAlone builds it and later checks
// that it is still there.
enum class Target {
    File,
    FileInReadOnlyFolder,
    Directory,
    Fifo,
    MissingFolder,
    ReadOnlyFile,
    OtherUsersFileInStickyFolder,
};
// FileSize limits the child's files to 8 bytes. Unprivileged gives up root, for whom permission
// bits would not stop a write; a test not run as root keeps its user.
enum class Restriction { None, FileSize, Unprivileged };

// Runs the save in a child process under the given restriction, so that a file-size
// limit or a change of user does not touch the test itself. Returns the child's
// result: 0 saved, 1 refused, anything else a crash.
int saveInChild(const std::string& path, const Lines& lines, Restriction restriction,
                const std::string& reason = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (restriction == Restriction::FileSize) {
            // By default, writing past the limit kills the process with SIGXFSZ. Ignored, the
            // signal gives way to a failed write with an error code, which the writer has to
            // handle.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{8, 8};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        }
        // The group has to go first: once setuid has given up root, the process may no longer
        // change its group. Codes 3 and 4 tell a failed setup from a refused save.
        if (restriction == Restriction::Unprivileged && getuid() == 0 &&
            (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(4);
        WriteProblem error;
        const bool saved = saveLinesToFile(path, lines, error);
        // A refusal counts as 1 only if its message names the path and the reason, otherwise the
        // code is 5. An empty reason is found in any text, so then the path alone decides.
        const bool named = error.text().find(path) != std::string::npos &&
                           error.text().find(reason) != std::string::npos;
        // _exit leaves without the exit handlers and buffered output copied from the parent, which
        // would otherwise run or appear twice.
        _exit(saved ? 0 : (named ? 1 : 5));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal maps to 100 and up, clear of the exit codes above: a child killed by signal 11
    // gives 111.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The syncs and renames the writer asks the system for, in order, while recording: each
// sync with the file it synced, each rename with the name it gave. The calls below stand
// in for the C library's, and pass each call on to it.
struct SystemCall {
    enum class Kind { Sync, Rename };
    Kind kind;
    ino_t file = 0;      // Sync: the file synced
    std::string target;  // Rename: the new name, in its folder
};
// Set only around the one save under test, so that files written while preparing a test leave no
// entries.
bool recording = false;
std::vector<SystemCall> calls;

// Finds the definition that comes after this program's own in the search order. Calling fsync by
// name inside the replacement would call the replacement again, without end. Function is a
// function type such as int(int).
template <class Function>
Function* next(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// Notes the inode, since the file still has another name when it is synced and an inode survives a
// rename. Syncs of folders are left out by the check for a regular file. The entry is made before
// the real call, whatever that returns.
void recordSync(int fd) {
    struct stat st {};
    if (recording && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        calls.push_back({SystemCall::Kind::Sync, st.st_ino, {}});
}
}  // namespace

// C linkage gives the function the plain name that callers are linked against, so their calls
// arrive here first.
extern "C" int fsync(int fd) {
    recordSync(fd);
    return next<int(int)>("fsync")(fd);
}

extern "C" int fdatasync(int fd) {
    recordSync(fd);
    return next<int(int)>("fdatasync")(fd);
}

// The name is stored as it was passed, relative to newFolder. Only renames made through renameat
// are seen.
extern "C" int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName) {
    if (recording) calls.push_back({SystemCall::Kind::Rename, 0, newName});
    return next<int(int, const char*, int, const char*)>("renameat")(oldFolder, oldName, newFolder,
                                                                     newName);
}

// The macro has to stand at global scope, so the two enums are declared to Qt here and not beside
// their definitions.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Restriction)

class TestLineFile : public QObject {
    Q_OBJECT
private slots:
    void writesLines_data();
    void writesLines();
    void replacesAnExistingFileKeepingItsMode();
    void writesThroughASymlink();
    void failureLeavesTheTargetAlone_data();
    void failureLeavesTheTargetAlone();
    void writableFileInAReadOnlyFolderIsRewrittenInPlace();
    void bytesAreOnDiskBeforeTheRename_data();
    void bytesAreOnDiskBeforeTheRename();
    void fullDiskKeepsTheOldPatch_data();
    void fullDiskKeepsTheOldPatch();
    void soundFilesAreNeverWritten_data();
    void soundFilesAreNeverWritten();
};

void TestLineFile::writesLines_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QByteArray>("bytes");
    // No lines and one empty line must differ in the file: zero bytes against a lone line end.
    QTest::newRow("empty list, empty file") << Lines{} << QByteArray();
    QTest::newRow("one empty entry") << Lines{""} << QByteArray("\r\n");
    QTest::newRow("two entries") << Lines{"TITLE=Rain", "ARTIST=Ana"}
                                 << QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n");
    // The entry's own final CR stays in front of the added line end, which gives CR CR LF.
    QTest::newRow("line breaks inside are written unchanged")
        << Lines{"L=a\nb\r"} << QByteArray("L=a\nb\r\r\n");
    // Five bytes of entry and two of line end; the explicit lengths keep the NUL from ending
    // either literal.
    QTest::newRow("any byte, NUL included")
        << Lines{std::string("A=\0\xff\xe9", 5)} << QByteArray("A=\0\xff\xe9\r\n", 7);
    // The bytes go out a buffer at a time: lines and line ends across its edges, and lines
    // longer than it between short ones.
    const Lines many(20000, "N=123456789");
    // A line with its end takes 13 bytes, 260,000 in all. As 13 shares no factor with a power of
    // two, the edges of a buffer of such a size fall at differing places in a line.
    QTest::newRow("lines across the buffer's edges")
        << many << QByteArray("N=123456789\r\n").repeated(20000);
    const std::string longLine = "V=" + std::string(200 * 1024, 'v');
    QTest::newRow("lines longer than the buffer between short ones")
        << Lines{"A=1", longLine, longLine, "B=2"}
        << "A=1\r\n" + QByteArray::fromStdString(longLine) + "\r\n" +
               QByteArray::fromStdString(longLine) + "\r\nB=2\r\n";
}

void TestLineFile::writesLines() {
    QFETCH(Lines, lines);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rain.tag.txt"));
    WriteProblem error;
    QVERIFY(saveLinesToFile(path.toStdString(), lines, error));
    QCOMPARE(testfiles::read(path), bytes);
    // The views point into lines, which outlives them. joinLines must give in memory the same
    // bytes that the save puts in the file.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    QCOMPARE(joinLines(views), bytes.toStdString());
    // Handed over one at a time, as velmora-tags gives the entries it read.
    const LineSource source = [&](const std::function<void(std::string_view)>& line) {
        for (const std::string& text : lines) line(text);
    };
    QVERIFY(saveLinesToFile(path.toStdString(), source, error));
    QCOMPARE(testfiles::read(path), bytes);
    // Hidden files are listed too, so a temporary file left behind under a dot name would show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("rain.tag.txt")});
}

void TestLineFile::replacesAnExistingFileKeepingItsMode() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.tag.txt"));
    testfiles::write(path, "OLD=a much longer old content\r\n");
    // Set explicitly because the mode of a newly made file depends on the umask.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    WriteProblem error;
    QVERIFY(saveLinesToFile(path.toStdString(), {"N=1"}, error));
    QCOMPARE(testfiles::read(path), QByteArray("N=1\r\n"));
    struct stat st {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    QCOMPARE(st.st_mode & 0777, 0640u);
}

void TestLineFile::writesThroughASymlink() {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.tag.txt"));
    const QString link = dir.filePath(QStringLiteral("link.tag.txt"));
    testfiles::write(real, "OLD=1\r\n");
    QVERIFY(QFile::link(real, link));
    WriteProblem error;
    QVERIFY(saveLinesToFile(link.toStdString(), {"N=2"}, error));
    // A rename onto the link's own name would have put a regular file in its place and left the
    // real file with its old bytes.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(testfiles::read(real), QByteArray("N=2\r\n"));
}

void TestLineFile::failureLeavesTheTargetAlone_data() {
    QTest::addColumn<Target>("target");
    QTest::addColumn<Restriction>("restriction");
    QTest::newRow("disk full: file-size limit") << Target::File << Restriction::FileSize;
    QTest::newRow("folder not writable")
        << Target::FileInReadOnlyFolder << Restriction::Unprivileged;
    QTest::newRow("target is a directory") << Target::Directory << Restriction::None;
    QTest::newRow("target is a FIFO") << Target::Fifo << Restriction::None;
    QTest::newRow("folder does not exist") << Target::MissingFolder << Restriction::None;
    QTest::newRow("write-protected file in a writable folder")
        << Target::ReadOnlyFile << Restriction::Unprivileged;
    // The user may write the file, but the sticky bit keeps another user's file from being
    // replaced: the rename is refused.
    QTest::newRow("another user's writable file in a sticky folder")
        << Target::OtherUsersFileInStickyFolder << Restriction::Unprivileged;
}

void TestLineFile::failureLeavesTheTargetAlone() {
    QFETCH(Target, target);
    QFETCH(Restriction, restriction);
    // The file belongs to the user running the test. Without root the child could not change its
    // user and would be the owner, whom the sticky bit does not hold back.
    if (target == Target::OtherUsersFileInStickyFolder && ::getuid() != 0)
        QSKIP("only root can write as another user");
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("song.tag.txt"));
    const QByteArray original("OLD=1\r\n");
    const bool existingFile = target == Target::File || target == Target::FileInReadOnlyFolder ||
                              target == Target::ReadOnlyFile ||
                              target == Target::OtherUsersFileInStickyFolder;
    if (existingFile) testfiles::write(path, original.toStdString());
    // Mode 0666 lets the child write the file, while 01777 lets it add files to the folder but not
    // replace those of others.
    if (target == Target::OtherUsersFileInStickyFolder) {
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 01777) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    }
    // The open folder makes the file's own 0444 the only obstacle. A rename would get past it,
    // because replacing a name takes write permission on the folder and not on the file.
    if (target == Target::ReadOnlyFile) {
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    }
    // Without write permission no file can be created or renamed in the folder, but it can still
    // be searched, so the path stays reachable.
    if (target == Target::FileInReadOnlyFolder)
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    if (target == Target::Directory)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("song.tag.txt")));
    // Nothing reads from this FIFO, so a save that simply opened it for writing would wait
    // forever.
    if (target == Target::Fifo) QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    if (target == Target::MissingFolder)
        path = dir.filePath(QStringLiteral("nowhere/song.tag.txt"));

    const Lines lines{"TITLE=a value much longer than the file-size limit allows"};
    const bool denied =
        target == Target::ReadOnlyFile || target == Target::OtherUsersFileInStickyFolder;
    // An empty reason makes the child check only that the message names the path.
    const std::string reason = denied ? "File access denied" : "";
    QCOMPARE(saveInChild(path.toStdString(), lines, restriction, reason), 1);

    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // The folder has its write permission back by now, which QTemporaryDir needs to delete its
    // contents.
    const QFileInfo info(path);
    if (existingFile) QCOMPARE(testfiles::read(path), original);
    if (target == Target::Directory) QVERIFY(info.isDir());
    if (target == Target::Fifo) QVERIFY(!info.isFile() && info.exists());
    if (target == Target::MissingFolder) QVERIFY(!info.exists());
    // QDir::System is needed to list the FIFO. With hidden entries included as well, the list
    // shows any temporary file that a refused save left.
    const QStringList left =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(left, target == Target::MissingFolder ? QStringList{}
                                                   : QStringList{QStringLiteral("song.tag.txt")});
}

// No temporary file can be made beside it, but the user may write the file itself.
void TestLineFile::writableFileInAReadOnlyFolderIsRewrittenInPlace() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.tag.txt"));
    testfiles::write(path, "OLD=a much longer old content\r\n");
    // The child is neither owner nor group when the test runs as root, so the file must be
    // writable by everyone.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0555) == 0);
    QCOMPARE(saveInChild(path.toStdString(), {"N=1"}, Restriction::Unprivileged), 0);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // The old content was longer, so a rewrite that did not shorten the file would leave its tail
    // here.
    QCOMPARE(testfiles::read(path), QByteArray("N=1\r\n"));
    QCOMPARE(QFileInfo(path).permissions() & QFileDevice::WriteOther, QFileDevice::WriteOther);
}

void TestLineFile::bytesAreOnDiskBeforeTheRename_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("lines");  // a patch's lines, or a picture's bytes
    QTest::newRow("new patch") << false << true;
    QTest::newRow("patch replaced") << true << true;
    QTest::newRow("bytes replaced") << true << false;
}

// A crash right after the rename must find the new bytes under the name, not an empty
// file: the file renamed was synced before.
void TestLineFile::bytesAreOnDiskBeforeTheRename() {
    QFETCH(bool, existing);
    QFETCH(bool, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("song.tag.txt"));
    if (existing) testfiles::write(path, "OLD=1\r\n");
    WriteProblem error;
    calls.clear();
    recording = true;
    const bool saved = lines ? saveLinesToFile(path.toStdString(), {"N=1"}, error)
                             : saveBytesToFile(path.toStdString(), "N=1\r\n", error);
    recording = false;
    QVERIFY2(saved, error.text().c_str());
    struct stat written {};
    // Looked up after the save: a rename keeps the inode, so this is the number the file had under
    // its temporary name.
    QVERIFY(::stat(QFile::encodeName(path).constData(), &written) == 0);
    const auto rename = std::ranges::find(calls, SystemCall::Kind::Rename, &SystemCall::kind);
    QVERIFY(rename != calls.end());
    QCOMPARE(rename->target, std::string("song.tag.txt"));
    // The search ends before the first rename, so a later sync, or one of another file, does not
    // count.
    QVERIFY2(std::any_of(calls.begin(), rename,
                         [&](const SystemCall& call) {
                             return call.kind == SystemCall::Kind::Sync &&
                                    call.file == written.st_ino;
                         }),
             "the file renamed was not synced before its rename");
}

void TestLineFile::fullDiskKeepsTheOldPatch_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("lines");  // a patch's lines, or a picture's bytes
    // Writers that buffer 16 KiB find out about a full disk only at the end, if ever.
    QTest::newRow("less than 16 KiB") << 10000 << true;
    QTest::newRow("more than the disk holds") << 100000 << true;
    QTest::newRow("bytes, less than 16 KiB") << 10000 << false;
}

void TestLineFile::fullDiskKeepsTheOldPatch() {
    QFETCH(int, size);
    QFETCH(bool, lines);
    const SmallDisk disk;
    if (!disk.mounted()) QSKIP(qPrintable(disk.reason()));
    const QString path = disk.path() + QStringLiteral("/song.tag.txt");
    // 5008 bytes, written while there is still room. Only then is the rest of the disk filled.
    const std::string old = "TITLE=" + std::string(5000, 'o') + "\r\n";
    testfiles::write(path, old);
    QVERIFY(disk.fill());
    WriteProblem error;
    const std::string written = "TITLE=" + std::string(std::size_t(size), 'n');
    QVERIFY(lines ? !saveLinesToFile(path.toStdString(), {written}, error)
                  : !saveBytesToFile(path.toStdString(), written, error));
    // The whole message is compared: it has to carry the system's reason for the failure and not
    // just say that the save failed.
    QCOMPARE(QString::fromStdString(error.text()),
             QStringLiteral("Cannot write %1: No space left on device").arg(path));
    QCOMPARE(testfiles::read(path), QByteArray::fromStdString(old));
    // The filler is what used up the space. Nothing else may stand beside the old patch, so the
    // unfinished new file must be gone.
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("filler"), QStringLiteral("song.tag.txt")}));
}

void TestLineFile::soundFilesAreNeverWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("soundName");  // the sound file name links to, or name itself
    QTest::addColumn<QString>("reason");
    QTest::newRow("a sound file's name") << "song.flac"
                                         << "song.flac"
                                         << "Cannot write %1: its name is that of a sound file";
    // The extension gives nothing away here, so the refusal has to come from the bytes in the
    // file.
    QTest::newRow("a FLAC file of another name") << "song.bak"
                                                 << "song.bak"
                                                 << "Cannot write %1: it is a FLAC sound file";
    // The link's own name would be accepted. The file it leads to decides, and the message names
    // that file as %2.
    QTest::newRow("a link named x.tag.txt to a sound file")
        << "x.tag.txt"
        << "song.bak"
        << "Cannot write %1: it is a FLAC sound file (%2)";
}

void TestLineFile::soundFilesAreNeverWritten() {
    QFETCH(QString, name);
    QFETCH(QString, soundName);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const QString sound = dir.filePath(soundName);
    // The marker that FLAC streams begin with and four more bytes. The length of 8 keeps the NULs
    // in the string.
    const std::string flac("fLaC\0\0\0\x22", 8);
    testfiles::write(sound, flac);
    if (sound != path) QVERIFY(QFile::link(sound, path));
    WriteProblem error;
    QVERIFY(!saveLinesToFile(path.toStdString(), {"TITLE=Rain"}, error));
    QCOMPARE(QString::fromStdString(error.text()),
             reason.arg(path, sound) + QStringLiteral(", and sound files are never written"));
    QCOMPARE(testfiles::read(sound), QByteArray::fromStdString(flac));
}

// Runs the tests without creating a Qt application object. The .moc file is included below because
// the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_APPLESS_MAIN(TestLineFile)
#include "tst_linefile.moc"
