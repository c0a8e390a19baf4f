// A patch applied without a calling program, with Debian's metaflac and vorbiscomment and
// the commands the README gives, then verified with velmora-tags --compare: the commands
// apply it exactly, and --compare catches what the tools do to a patch given to them as it
// is (a CR kept at the end of every value) or to entries they cannot take.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "TagList.h"
#include "TestFiles.h"

Q_DECLARE_METATYPE(TagList)

namespace {
const QString kTool = QStringLiteral(VELMORA_TAGS_BIN);

// The README's commands, word for word.
const QString kFlacCommand = QStringLiteral(
    R"(sed 's/\r$//' 42.tag.txt | metaflac --remove-all-tags --no-utf8-convert --import-tags-from=- song.flac)");
const QString kOggCommand = QStringLiteral(
    R"(perl -e '$/ = "\r\n"; while (<>) { chomp; s/\\/\\\\/g; s/\n/\\n/g; s/\r/\\r/g; print "$_\n" }' 42.tag.txt | vorbiscomment -w -R -e song.ogg)");
const QString kCompareFlac = QStringLiteral("velmora-tags --compare song.flac 42.tag.txt");
const QString kCompareOgg = QStringLiteral("velmora-tags --compare song.ogg 42.tag.txt");
// The same tools given the patch as it is.
const QString kFlacAsIs = QStringLiteral(
    "metaflac --remove-all-tags --no-utf8-convert --import-tags-from=42.tag.txt song.flac");
const QString kOggAsIs = QStringLiteral("vorbiscomment -w -R -c 42.tag.txt song.ogg");

const TagList kPlain{"TITLE=Rain", "ARTIST=Ana",   "ALBUM=Caf\xc3\xa9 \xe2\x80\x94 Live",
                     "EMPTY=",     "EQUALS==a=b",  "PATH=C:\\music\\new",
                     "END=x\r",    "  SPACED = v "};
TagList withLineBreaks() {
    TagList entries = kPlain;
    entries.insert(entries.end(), {"LYRICS=one\ntwo\n", "MIX=a\rb\\n"});
    return entries;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run shell(const QString& folder, const QString& command) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The commands must not depend on the user's locale: in the C locale the tools
    // convert text from ASCII unless told not to.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    environment.insert(QStringLiteral("PATH"), QFileInfo(kTool).absolutePath() + QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForFinished(60000)) return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray patchOf(const TagList& entries) {
    QByteArray patch;
    for (const std::string& entry : entries) patch += QByteArray::fromStdString(entry) + "\r\n";
    return patch;
}
}  // namespace

class TestApplyPatch : public QObject {
    Q_OBJECT

    QTemporaryDir sounds_;

private slots:
    void initTestCase() {
        for (const char* tool : {"flac", "metaflac", "oggenc", "vorbiscomment", "perl", "sed"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/install-deps.sh "
                                                "test installs flac and vorbis-tools)")
                                     .arg(QString::fromLatin1(tool))));
        }
        QVERIFY(sounds_.isValid());
        // A second of silence, encoded as the encoders encode it, tagged by them.
        testfiles::write(sounds_.filePath(QStringLiteral("silence.raw")), std::string(16000, '\0'));
        const Run encoded =
            shell(sounds_.path(),
                  QStringLiteral("flac -s --force-raw-format --endian=little --sign=signed "
                                 "--channels=1 --bps=16 --sample-rate=8000 -T OLD=1 -o song.flac "
                                 "silence.raw && oggenc -Q --raw --raw-chan=1 --raw-rate=8000 "
                                 "-c OLD=1 -o song.ogg silence.raw"));
        QVERIFY2(encoded.exitCode == 0, encoded.err.constData());
    }

    void apply_data() {
        QTest::addColumn<QString>("sound");
        QTest::addColumn<TagList>("entries");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("compare");
        QTest::addColumn<int>("compared");
        // What --compare prints, each line's kind and positions.
        QTest::addColumn<QByteArrayList>("differences");

        QTest::newRow("FLAC: the README's command applies the patch exactly")
            << QStringLiteral("song.flac") << kPlain << kFlacCommand << kCompareFlac << 0
            << QByteArrayList{};
        QTest::newRow("Ogg Vorbis: the README's command, line breaks included")
            << QStringLiteral("song.ogg") << withLineBreaks() << kOggCommand << kCompareOgg << 0
            << QByteArrayList{};
        QTest::newRow("FLAC: the patch as it is leaves a CR in every value")
            << QStringLiteral("song.flac") << TagList{"TITLE=Rain", "ARTIST=Ana"} << kFlacAsIs
            << kCompareFlac << 1
            << QByteArrayList{"changed\t1\t1\tbase64:VElUTEU9UmFpbg0=\tTITLE=Rain",
                              "changed\t2\t2\tbase64:QVJUSVNUPUFuYQ0=\tARTIST=Ana"};
        QTest::newRow("Ogg Vorbis: the patch as it is leaves a CR in every value")
            << QStringLiteral("song.ogg") << TagList{"TITLE=Rain", "ARTIST=Ana"} << kOggAsIs
            << kCompareOgg << 1
            << QByteArrayList{"changed\t1\t1\tbase64:VElUTEU9UmFpbg0=\tTITLE=Rain",
                              "changed\t2\t2\tbase64:QVJUSVNUPUFuYQ0=\tARTIST=Ana"};
        // vorbiscomment passes over an entry it cannot take and still exits 0.
        QTest::newRow("Ogg Vorbis: entries without \"=\" or not UTF-8 are dropped")
            << QStringLiteral("song.ogg") << TagList{"TITLE=Rain", "", "JUNK", "A=caf\xe9"}
            << kOggCommand << kCompareOgg << 1
            << QByteArrayList{"added\t-\t2\t\t", "added\t-\t3\t\tJUNK",
                              "added\t-\t4\t\tbase64:QT1jYWbp"};
        // metaflac refuses them, and the file keeps the tags it had.
        QTest::newRow("FLAC: a value that is not UTF-8 is refused")
            << QStringLiteral("song.flac") << TagList{"TITLE=Rain", "A=caf\xe9"} << kFlacCommand
            << kCompareFlac << 1
            << QByteArrayList{"added\t-\t1\t\tTITLE=Rain", "added\t-\t2\t\tbase64:QT1jYWbp",
                              "removed\t1\t-\tOLD=1\t"};
    }
    void apply() {
        QFETCH(QString, sound);
        QFETCH(TagList, entries);
        QFETCH(QString, command);
        QFETCH(QString, compare);
        QFETCH(int, compared);
        QFETCH(QByteArrayList, differences);
        QTemporaryDir dir;
        QVERIFY(QFile::copy(sounds_.filePath(sound), dir.filePath(sound)));
        testfiles::write(dir.filePath(QStringLiteral("42.tag.txt")),
                         patchOf(entries).toStdString());
        shell(dir.path(), command);
        const Run verified = shell(dir.path(), compare);
        QCOMPARE(verified.err, QByteArray());
        QByteArrayList lines = verified.out.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        QCOMPARE(lines, differences);
        QCOMPARE(verified.exitCode, compared);
    }

    // What the README tells a user to run is what this test runs.
    void theReadmeGivesTheseCommands() {
        const QByteArray readme = testfiles::read(QStringLiteral(VELMORA_README));
        for (const QString& command : {kFlacCommand, kOggCommand, kCompareFlac, kCompareOgg})
            QVERIFY2(readme.contains(command.toUtf8()), qPrintable(command));
    }
};

QTEST_GUILESS_MAIN(TestApplyPatch)
#include "tst_applypatch.moc"
