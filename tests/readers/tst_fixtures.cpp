// The real encoders' files: the readers' entries equal what metaflac and vorbiscomment
// print for the same file, and the committed expected patch; velmora-tags prints that
// patch byte for byte.
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "ReaderTesting.h"

namespace {
const QString kFixtures = QStringLiteral(VELMORA_FIXTURES);

// The tool that gives a second opinion on a fixture. None leaves the expected patch as the only
// comparison.
enum class Lister { None, Metaflac, Vorbiscomment };

// Splits a patch (entries each ended by CR LF) back into entries.
TagList patchEntries(const QByteArray& patch) {
    // For "A=1\r\nB=2\r\n" the first CR LF is at 3, which gives "A=1" and moves from to 5; the
    // second is at 8, which gives "B=2" and moves from to 10, the size of the patch. An empty
    // patch gives no entries.
    TagList entries;
    qsizetype from = 0;
    for (qsizetype end; (end = patch.indexOf("\r\n", from)) >= 0; from = end + 2) {
        entries.push_back(patch.mid(from, end - from).toStdString());
    }
    // Bytes after the last CR LF would otherwise be dropped without a word, and a damaged expected
    // file could pass as a shorter list.
    if (from != patch.size()) qFatal("patch does not end with CR LF");
    return entries;
}

// Undoes vorbiscomment -e: "\n", "\r", "\0" and "\\" stand for a line feed, a carriage
// return, a NUL and a backslash.
std::string unescape(const QByteArray& line) {
    std::string out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash that ends the line has nothing to pair with, so it is kept as it is.
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        // Taking the second character here keeps pairs apart: two backslashes and an "n" become
        // one backslash and an "n", not a backslash and a line feed. A character with no special
        // meaning stands for itself.
        const char next = line[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == '0' ? '\0' : next;
    }
    return out;
}

// Returns what the program wrote to standard output. Any failure ends the whole test program, so
// callers need not check for one.
QByteArray run(const QString& program, const QStringList& arguments, int expectedExit = 0) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, hence the question
    // in the message. The limit is 30 seconds. The exit status is checked as well because an exit
    // code means nothing after a crash.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != expectedExit) {
        qFatal("%s failed (is it installed?): %s", qPrintable(program),
               process.readAllStandardError().constData());
    }
    return process.readAllStandardOutput();
}

// Returns whole entries, not just their names, in the order the tool prints them; Lister::None
// gives an empty list.
TagList listedNames(Lister lister, const QString& path) {
    TagList entries;
    if (lister == Lister::Metaflac) {
        // metaflac writes each entry as it is, then a line feed.
        const QByteArray out =
            run(QStringLiteral("metaflac"),
                {QStringLiteral("--no-utf8-convert"), QStringLiteral("--export-tags-to=-"), path});
        // Splitting "a\nb\n" gives "a", "b" and an empty piece after the last line feed. Keeping
        // as many pieces as there are line feeds drops that piece, and gives no entries for empty
        // output.
        for (const QByteArray& line : out.split('\n').mid(0, out.count('\n')))
            entries.push_back(line.toStdString());
    } else if (lister == Lister::Vorbiscomment) {
        // With -e a line feed inside an entry is printed as an escape, so one line is one entry
        // and unescape can restore it.
        const QByteArray out =
            run(QStringLiteral("vorbiscomment"),
                {QStringLiteral("-l"), QStringLiteral("-R"), QStringLiteral("-e"), path});
        for (const QByteArray& line : out.split('\n').mid(0, out.count('\n')))
            entries.push_back(unescape(line));
    }
    return entries;
}

}  // namespace

Q_DECLARE_METATYPE(Lister)

class TestFixtures : public QObject {
    Q_OBJECT
private slots:
    void fixture_data();
    void readers();
    // Qt Test finds a test's rows by the test's name plus "_data", so sharing one table takes a
    // forwarding slot for each test.
    void readers_data() { fixture_data(); }
    void velmoraTags();
    void velmoraTags_data() { fixture_data(); }
};

void TestFixtures::fixture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Lister>("lister");
    QTest::addColumn<ReadStatus>("status");

    const auto read = ReadStatus::Read;
    QTest::newRow("FLAC with tags") << "flac-tags.flac" << Lister::Metaflac << read;
    QTest::newRow("FLAC, picture first") << "flac-picture-first.flac" << Lister::Metaflac << read;
    QTest::newRow("FLAC, six blocks first") << "flac-many-blocks.flac" << Lister::Metaflac << read;
    QTest::newRow("FLAC, cue sheet first")
        << "flac-cuesheet-first.flac" << Lister::Metaflac << read;
    QTest::newRow("FLAC without comments") << "flac-no-comments.flac" << Lister::Metaflac << read;
    QTest::newRow("Ogg Vorbis") << "vorbis-tags.ogg" << Lister::Vorbiscomment << read;
    QTest::newRow("Ogg Vorbis over pages") << "vorbis-long.ogg" << Lister::Vorbiscomment << read;
    QTest::newRow("Opus over pages") << "opus-long.opus" << Lister::None << read;
    QTest::newRow("Speex over pages") << "speex-long.spx" << Lister::None << read;
    QTest::newRow("Ogg FLAC over pages") << "flac-long.oga" << Lister::None << read;
}

void TestFixtures::readers() {
    QFETCH(QString, name);
    QFETCH(Lister, lister);
    QFETCH(ReadStatus, status);

    const QString path = kFixtures + QStringLiteral("/") + name;
    // The entry already in the list must be gone after the read; a reader that only appended would
    // fail the comparison.
    TagList list{"STALE=1"};
    const auto format = soundFormatOf(name.toStdString());
    const ReadOutcome outcome = readSoundTags(format, path.toStdString(), list);
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.entries, list.size());

    const TagList expected = patchEntries(testfiles::read(kFixtures + QStringLiteral("/expected/") +
                                                          name + QStringLiteral(".patch")));
    QCOMPARE(list, expected);
    if (lister != Lister::None) QCOMPARE(list, listedNames(lister, path));
}

void TestFixtures::velmoraTags() {
    QFETCH(QString, name);
    QFETCH(ReadStatus, status);

    // The tool is expected to exit with 0 for a file read whole and with 1 otherwise; run stops
    // the test program on any other code.
    const QByteArray patch =
        run(QStringLiteral(VELMORA_TAGS_BIN), {kFixtures + QStringLiteral("/") + name},
            status == ReadStatus::Read ? 0 : 1);
    const QByteArray expected =
        testfiles::read(kFixtures + QStringLiteral("/expected/") + name + QStringLiteral(".patch"));
    // Comparing the sizes first puts two numbers in the failure message, while the QVERIFY after
    // it would only report that the patches differ.
    QCOMPARE(patch.size(), expected.size());
    QVERIFY(patch == expected);
}

QTEST_APPLESS_MAIN(TestFixtures)
#include "tst_fixtures.moc"
