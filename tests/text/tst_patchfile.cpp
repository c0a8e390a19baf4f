// A patch read back as the writer writes it: split only at CR LF wherever the reads fall,
// refused when it does not end in one or is no regular file, and never read past its cap.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "LineFile.h"
#include "PatchFile.h"
#include "PatchReader.h"
#include "TestFiles.h"
#include "TrickyEntries.h"

using Lines = std::vector<std::string>;
// The split and refusal tables hold these types in their columns, which need them known to Qt's
// meta type system.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(PatchProblem::Kind)

namespace {
// The bytes as a patch file, read whole; problem says why not.
Lines readBack(const std::string& bytes, PatchProblem& problem) {
    // The folder and the file vanish on return, so the result must own its strings, as a vector of
    // std::string does. The problem is copied out after a successful read too, so callers can
    // check that there was none.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.tag.txt"));
    testfiles::write(path, bytes);
    PatchFile patch;
    patch.read(QFile::encodeName(path).toStdString());
    problem = patch.problem();
    return patch.toTagList();
}

// Splits at every CR LF, the plain way, for comparing.
Lines splitAtCrLf(const std::string& bytes) {
    Lines entries;
    std::size_t start = 0;
    // Moves two bytes past each match, and what follows the last CR LF is dropped. In "A=1\r\r\n"
    // the first match is at byte 4, so the CR at byte 3 stays in the entry.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        entries.push_back(bytes.substr(start, end - start));
    return entries;
}

// Reads path in a child that runs as nobody, so that permissions bind even for root.
// The child's exit status is the errno the read failed with, 0 when it was read.
int readAsNobody(const std::string& path) {
    // A change of user cannot be undone by the process that gives up root, so the attempt is made
    // in a child and the test itself keeps its rights.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first: once setuid has given up root, setgid would no longer be
        // permitted. Status 100 reports that the switch itself failed.
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        PatchFile patch;
        // _exit ends the child at once, without running the exit handlers or flushing the output
        // buffers it inherited from the test, which would otherwise appear twice. The status keeps
        // only eight bits, enough for EACCES.
        _exit(patch.read(path) ? 0 : patch.problem().error);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status; 200 stands for that case.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}
}  // namespace

class TestPatchFile : public QObject {
    Q_OBJECT

private slots:
    // The problem column holds the whole message, empty when the read succeeds. In the rows with a
    // problem the expected list is empty, even where complete entries came before the cut.
    void split_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Lines>("entries");
        QTest::addColumn<QByteArray>("problem");
        QTest::newRow("empty: an empty list") << QByteArray() << Lines{} << QByteArray();
        QTest::newRow("two entries") << QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n")
                                     << Lines{"TITLE=Rain", "ARTIST=Ana"} << QByteArray();
        // Two CR LF in a row make two empty entries: each one ends an entry, it does not separate
        // two.
        QTest::newRow("empty entries") << QByteArray("\r\n\r\n") << Lines{"", ""} << QByteArray();
        QTest::newRow("a lone CR and a lone LF stay inside their entry")
            << QByteArray("L=a\rb\nc\r\nM=\n\r\n") << Lines{"L=a\rb\nc", "M=\n"} << QByteArray();
        QTest::newRow("a CR before the CR LF is the entry's")
            << QByteArray("A=1\r\r\n") << Lines{"A=1\r"} << QByteArray();
        // Both lengths are given because of the NUL: 7 bytes in the file, 5 in the entry once CR
        // LF is taken off.
        QTest::newRow("any byte, NUL included")
            << QByteArray("A=\0\xff\xe9\r\n", 7) << Lines{std::string("A=\0\xff\xe9", 5)}
            << QByteArray();
        // "TITLE=Rain" has 10 bytes and its CR LF 2, so the open entry begins at byte 12. Entries
        // are counted from 1, bytes from 0.
        QTest::newRow("cut in the middle of an entry")
            << QByteArray("TITLE=Rain\r\nART") << Lines{}
            << QByteArray("truncated: entry 2 at byte 12 does not end in CR LF");
        QTest::newRow("cut between CR and LF")
            << QByteArray("A=1\r") << Lines{}
            << QByteArray("truncated: entry 1 at byte 0 does not end in CR LF");
        // With no CR LF anywhere the whole file is one open entry, so the message points at entry
        // 1, byte 0.
        QTest::newRow("lines ended by LF alone are no patch")
            << QByteArray("A=1\nB=2\n") << Lines{}
            << QByteArray("truncated: entry 1 at byte 0 does not end in CR LF");
    }
    void split() {
        QFETCH(QByteArray, bytes);
        QFETCH(Lines, entries);
        QFETCH(QByteArray, problem);
        PatchProblem found;
        QCOMPARE(readBack(bytes.toStdString(), found), entries);
        QCOMPARE(QByteArray::fromStdString(found.text()), problem);
    }

    // The file is read a buffer at a time: a CR LF, a lone CR or an entry may straddle
    // two reads, and an entry may be longer than the buffer.
    void acrossReads_data() {
        QTest::addColumn<QByteArray>("bytes");
        // One byte short of 64 KiB: the CR that follows is the last byte of the first 64 KiB and
        // the LF the first byte of the next. The second row puts a lone CR at that same edge.
        const QByteArray buffer(64 * 1024 - 1, 'a');
        QTest::newRow("CR LF split between two reads") << buffer + "\r\nB=2\r\n";
        QTest::newRow("a lone CR at the end of a read") << buffer + "\rx\r\n";
        // 200 KiB are 204,800 bytes, more than three blocks of 65,536, so the entry has to be put
        // together from several reads.
        QTest::newRow("an entry three reads long")
            << QByteArray("A=1\r\n") + QByteArray(200 * 1024, 'b') + "\r\nC=3\r\n";
        QByteArray many;
        // Lengths from 0 to 36 shift the line ends so that they meet the block edges at varying
        // places. Where n is divisible by 35, both the stray CR and the stray LF are added and
        // form a CR LF of their own, so an empty entry follows: 572 times, making 20,572 entries.
        for (int n = 0; n < 20000; ++n)
            many += "E" + QByteArray::number(n) + "=" + QByteArray(n % 37, 'v') +
                    (n % 5 == 0 ? "\r" : "") + (n % 7 == 0 ? "\n" : "") + "\r\n";
        QTest::newRow("20,000 entries over many reads") << many;
        QTest::newRow("cut short after many reads") << many + "TAIL";
    }
    void acrossReads() {
        QFETCH(QByteArray, bytes);
        PatchProblem found;
        const Lines entries = readBack(bytes.toStdString(), found);
        // The expected outcome comes from the bytes themselves: a file ending in CR LF must match
        // the plain split, any other must be refused.
        if (bytes.endsWith("\r\n")) {
            QCOMPARE(found.kind, PatchProblem::Kind::None);
            QCOMPARE(entries, splitAtCrLf(bytes.toStdString()));
        } else {
            QCOMPARE(found.kind, PatchProblem::Kind::LastLineOpen);
            // The open entry starts right after the last CR LF, and its number is one more than
            // the complete entries before it. For the row ending in TAIL that is entry 20,573.
            QCOMPARE(found.at, std::uint64_t(bytes.lastIndexOf("\r\n") + 2));
            QCOMPARE(found.entry, std::uint64_t(splitAtCrLf(bytes.toStdString()).size() + 1));
            QVERIFY(entries.empty());
        }
    }

    // Entry by entry: those before a problem come first, then the reading stops.
    void readsEntryByEntry() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.tag.txt"));
        testfiles::write(path, "A=1\r\n\r\nB=2");
        PatchReader reader;
        QVERIFY(reader.open(QFile::encodeName(path).toStdString()));
        // 5 bytes for A=1 with its CR LF, 2 for the empty entry and 3 for B=2 without an end make
        // 10; the open entry starts at byte 7.
        QCOMPARE(reader.size(), std::uint64_t(10));
        std::string_view entry;
        QVERIFY(reader.next(entry));
        QCOMPARE(entry, std::string_view("A=1"));
        QVERIFY(reader.next(entry));
        // An empty view is a valid entry here. Only the return value tells whether an entry was
        // read.
        QCOMPARE(entry, std::string_view());
        QVERIFY(!reader.next(entry));
        QCOMPARE(reader.problem().text(),
                 std::string("truncated: entry 3 at byte 7 does not end in CR LF"));
        // Once a problem has stopped the reading, a further call must fail as well.
        QVERIFY(!reader.next(entry));
    }

    // Every list the writer writes comes back as it was, but for entries that hold CR LF.
    void readsWhatTheWriterWrites() {
        // An entry that holds CR LF would come back as two, because the format has no way to mark
        // one as content; such entries are left out of the comparison.
        Lines entries;
        for (const std::string& entry : testfiles::trickyEntries()) {
            if (entry.find("\r\n") == std::string::npos) entries.push_back(entry);
        }
        // 3 << 20 is 3 MiB in one entry, far more than a 64 KiB block.
        entries.push_back("BIG=" + std::string(3 << 20, 'b'));
        QTemporaryDir dir;
        const std::string path =
            QFile::encodeName(dir.filePath(QStringLiteral("a.tag.txt"))).toStdString();
        WriteProblem error;
        QVERIFY2(saveLinesToFile(path, entries, error), error.text().c_str());
        PatchFile patch;
        QVERIFY2(patch.read(path), patch.problem().text().c_str());
        QCOMPARE(patch.toTagList(), entries);
        // A second read replaces the first.
        testfiles::write(QString::fromStdString(path), "N=1\r\n");
        QVERIFY(patch.read(path));
        QCOMPARE(patch.toTagList(), Lines{"N=1"});
    }

    // The names are relative to the test's folder, except those in /dev and /proc, which are
    // absolute. Each row fixes both the kind of problem and its exact text.
    void refuses_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<PatchProblem::Kind>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("missing") << QStringLiteral("gone.tag.txt") << PatchProblem::Kind::CannotOpen
                                 << QByteArray("cannot open: No such file or directory");
        QTest::newRow("a folder") << QStringLiteral("folder.tag.txt")
                                  << PatchProblem::Kind::IsDirectory
                                  << QByteArray("cannot open: is a directory");
        // Opening a FIFO for reading normally blocks until something opens it for writing, so a
        // read that did not avoid this would hang the test here.
        QTest::newRow("a FIFO, without waiting for a writer")
            << QStringLiteral("fifo.tag.txt") << PatchProblem::Kind::NotRegularFile
            << QByteArray("cannot open: not a regular file");
        QTest::newRow("a device") << QStringLiteral("/dev/null")
                                  << PatchProblem::Kind::NotRegularFile
                                  << QByteArray("cannot open: not a regular file");
        QTest::newRow("larger than the cap, by its size")
            << QStringLiteral("huge.tag.txt") << PatchProblem::Kind::TooLarge
            << QByteArray("larger than 64 MiB, more than a sound file's comments make");
        // A regular file whose read fails part way.
        QTest::newRow("a read that fails")
            << QStringLiteral("/proc/self/mem") << PatchProblem::Kind::CannotRead
            << QByteArray("cannot read: Input/output error");
        // A regular file whose size says nothing of what it holds is read to its end.
        QTest::newRow("read to its end, whatever its size says")
            << QStringLiteral("/proc/self/status") << PatchProblem::Kind::LastLineOpen
            << QByteArray("truncated: entry 1 at byte 0 does not end in CR LF");
    }
    void refuses() {
        QFETCH(QString, name);
        QFETCH(PatchProblem::Kind, kind);
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        // Folder, FIFO and oversized file are made for each row, whichever the row uses, so that
        // the table needs to hold only a name.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.tag.txt")));
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo.tag.txt")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QFile huge(dir.filePath(QStringLiteral("huge.tag.txt")));
        // One byte over the cap is the smallest size it must refuse. resize sets the length
        // without the test writing 64 MiB.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(PatchReader::kMaxSize + 1));
        huge.close();
        PatchFile patch;
        // QDir::filePath returns an absolute name unchanged, so /dev/null and the /proc files pass
        // through while the other names land in the temporary folder.
        QVERIFY(!patch.read(QFile::encodeName(QDir(dir.path()).filePath(name)).toStdString()));
        QCOMPARE(patch.problem().kind, kind);
        QCOMPARE(QByteArray::fromStdString(patch.problem().text()), text);
        QVERIFY(patch.entries().empty());
    }

    // The file before the NUL exists and is a valid patch. A name handed on as a C string would be
    // cut there and the wrong file read with success, which is what this test would catch.
    void refusesANameHoldingNul() {
        QTemporaryDir dir;
        const std::string path = QFile::encodeName(dir.path()).toStdString() + "/a.tag.txt";
        testfiles::write(QString::fromStdString(path), "A=1\r\n");
        PatchFile patch;
        QVERIFY(!patch.read(path + std::string(1, '\0') + "x"));
        QCOMPARE(patch.problem().text(), std::string("cannot open: the name holds a NUL byte"));
    }

    void refusesAPatchTheUserMayNotRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("private.tag.txt"));
        testfiles::write(path, "A=1\r\n");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        // Others may pass through the folder but not list it. Without ExeOther the folder itself
        // would give EACCES, and the test would pass without reaching the permissions of the file.
        QVERIFY(QFile::setPermissions(
            dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther));
        QCOMPARE(readAsNobody(QFile::encodeName(path).toStdString()), EACCES);
    }

    // Only the last part of the path counts, and case does not matter: a.tag.txt/song.ogg is no
    // patch though a folder in it has the ending.
    void patchNames_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("patch");
        QTest::newRow("NAME.tag.txt") << QStringLiteral("42.tag.txt") << true;
        QTest::newRow("in a folder") << QStringLiteral("a/b/song.tag.txt") << true;
        QTest::newRow("in any case") << QStringLiteral("SONG.TAG.TXT") << true;
        QTest::newRow("the extension alone") << QStringLiteral(".tag.txt") << true;
        QTest::newRow("a text file") << QStringLiteral("song.txt") << false;
        QTest::newRow("a sound file") << QStringLiteral("song.flac") << false;
        QTest::newRow("a folder of that name") << QStringLiteral("a.tag.txt/song.ogg") << false;
    }
    void patchNames() {
        QFETCH(QString, path);
        QFETCH(bool, patch);
        QCOMPARE(isPatchFileName(path.toStdString()), patch);
    }
};

// Runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestPatchFile)
#include "tst_patchfile.moc"
