// The FLAC reader on byte-built files: the block walk, ID3v2 tags in front, and how a
// load that cannot read a comment list says why.
#include <sys/stat.h>

#include <QTest>

#include "ByteBuilder.h"
#include "FlacReader.h"
#include "ReaderTesting.h"

using bytes::commentBlock;
using bytes::flacBlock;
using bytes::flacStreamInfo;

namespace {
// FLAC block types.
constexpr std::uint8_t kStreamInfo = 0, kPadding = 1, kApplication = 2, kSeekTable = 3,
                       kComment = 4, kPicture = 6;

const TagList kRainAna{"TITLE=Rain", "ARTIST=Ana"};
// Blocks start at byte 4; after STREAMINFO (4 + 34) the comment block's own bytes start
// at 46, its first entry's length at 71 and the second's at 85.
const std::string kComments = commentBlock("reference libFLAC", kRainAna);

std::string flacFile(const std::string& blocks) { return "fLaC" + blocks; }
std::string streamInfo(bool last = false) { return flacBlock(kStreamInfo, flacStreamInfo(), last); }
}  // namespace

class TestFlacReader : public QObject {
    Q_OBJECT
private slots:
    void getComments_data();
    void getComments();
    void cannotOpen_data();
    void cannotOpen();
    void readOnlyFileIsRead();

private:
    QTemporaryDir dir_;
};

void TestFlacReader::getComments_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<TagList>("entries");
    QTest::addColumn<QString>("detail");

    const auto read = ReadStatus::Read;
    const std::string id3Body(20, 'i');
    const std::string picture(100 * 1024, 'P');
    const std::string flac = flacFile(streamInfo() + flacBlock(kComment, kComments, true));

    QTest::newRow("comment as second block") << flac << read << kRainAna << "";
    QTest::newRow("comment as fourth block")
        << flacFile(streamInfo() + flacBlock(kSeekTable, std::string(18, 's')) +
                    flacBlock(kPadding, std::string(8, '\0')) +
                    flacBlock(kComment, kComments, true))
        << read << kRainAna << "";
    QTest::newRow("comment as sixth block")
        << flacFile(
               streamInfo() + flacBlock(kSeekTable, std::string(18, 's')) +
               flacBlock(kPadding, std::string(8, '\0')) + flacBlock(kApplication, "abcd1234") +
               flacBlock(kPicture, std::string(40, 'p')) + flacBlock(kComment, kComments, true))
        << read << kRainAna << "";
    QTest::newRow("100 KB picture before the comments")
        << flacFile(streamInfo() + flacBlock(kPicture, picture) + flacBlock(kComment, kComments) +
                    flacBlock(kPadding, std::string(100, '\0'), true))
        << read << kRainAna << "";
    QTest::newRow("comment block followed by audio frames")
        << flac + std::string("\xff\xf8\x69\x08", 4) + std::string(3000, 'a') << read << kRainAna
        << "";
    QTest::newRow("bytes left over inside the comment block")
        << flacFile(streamInfo() + flacBlock(kComment, kComments + "spare", true)) << read
        << kRainAna << "";
    QTest::newRow("first block other than STREAMINFO is walked past")
        << flacFile(flacBlock(kPadding, std::string(8, '\0')) +
                    flacBlock(kComment, kComments, true))
        << read << kRainAna << "";
    QTest::newRow("first of two comment blocks wins")
        << flacFile(streamInfo() + flacBlock(kComment, kComments) +
                    flacBlock(kComment, commentBlock("", {"X=2"}), true))
        << read << kRainAna << "";
    QTest::newRow("no entries") << flacFile(streamInfo() +
                                            flacBlock(kComment, commentBlock("v", {}), true))
                                << read << TagList{} << "";

    QTest::newRow("ID3v2.3 in front")
        << bytes::id3v2Header(3, 20) + id3Body + flac << read << kRainAna << "";
    QTest::newRow("ID3v2.3 with the footer flag has no footer")
        << bytes::id3v2Header(3, 20, true) + id3Body + flac << read << kRainAna << "";
    QTest::newRow("ID3v2.4 with footer in front")
        << bytes::id3v2Header(4, 20, true) + id3Body + "3DI" + std::string(7, '\0') + flac << read
        << kRainAna << "";
    QTest::newRow("two ID3 tags in front")
        << bytes::id3v2Header(3, 20) + id3Body + bytes::id3v2Header(4, 5) + "abcde" + flac << read
        << kRainAna << "";

    QTest::newRow("last-block flag before the comment block")
        << flacFile(streamInfo(true) + flacBlock(kComment, kComments, true)) << read << TagList{}
        << "";
    QTest::newRow("no comment block: read whole, empty")
        << flacFile(streamInfo() + flacBlock(kPadding, std::string(10, '\0'), true)) << read
        << TagList{} << "";
    QTest::newRow("chain ends at the end of the file without a last block")
        << flacFile(streamInfo() + flacBlock(kPadding, std::string(10, '\0')))
        << ReadStatus::Truncated << TagList{}
        << "the file ends before the last metadata block at byte 56";
    QTest::newRow("block before the comments runs past the end of the file")
        << flacFile(streamInfo() + bytes::flacBlock(kPicture, std::string(100, 'p')).substr(0, 50))
        << ReadStatus::Truncated << TagList{}
        << "the file ends before the last metadata block at byte 146";
    QTest::newRow("comment block cut off by the end of the file")
        << flacFile(streamInfo() + flacBlock(kComment, kComments, true)).substr(0, 93)
        << ReadStatus::Truncated << TagList{"TITLE=Rain"}
        << "entry 2 of 2 at byte 85 is cut off by the end of the file at byte 93";
    QTest::newRow("comment block shorter than its entries")
        << flacFile(streamInfo() + std::string(1, kComment) + bytes::be24(40) + kComments +
                    flacBlock(kPadding, std::string(10, '\0'), true))
        << ReadStatus::Damaged << TagList{"TITLE=Rain"}
        << "entry 2 of 2 runs past the end of the block at byte 85";

    QTest::newRow("comment block longer than the file, its entries all there")
        << flacFile(streamInfo() + std::string(1, '\x84') +
                    bytes::be24(std::uint32_t(kComments.size() + 50)) + kComments)
        << ReadStatus::Truncated << kRainAna
        << "the comment block is cut off by the end of the file at byte 99";
    QTest::newRow("last block runs past the end of the file")
        << flacFile(streamInfo() + flacBlock(kPadding, std::string(100, '\0'), true).substr(0, 50))
        << ReadStatus::Truncated << TagList{}
        << "the last metadata block is cut off by the end of the file at byte 92";
    // Past the first read, where the file's size is asked of the system.
    const std::string padding = flacBlock(kPadding, std::string(10000, '\0'));
    QTest::newRow("comment block longer than a file past the first read")
        << flacFile(streamInfo() + padding + std::string(1, '\x84') +
                    bytes::be24(std::uint32_t(kComments.size() + 50)) + kComments)
        << ReadStatus::Truncated << kRainAna
        << "the comment block is cut off by the end of the file at byte 10103";
    QTest::newRow("last block runs past the end of a file past the first read")
        << flacFile(streamInfo() + padding +
                    flacBlock(kPadding, std::string(100, '\0'), true).substr(0, 50))
        << ReadStatus::Truncated << TagList{}
        << "the last metadata block is cut off by the end of the file at byte 10096";
    QTest::newRow("invalid block type 127 before the comments")
        << flacFile(streamInfo() + flacBlock(127, "abcd") + flacBlock(kComment, kComments, true))
        << ReadStatus::Damaged << TagList{} << "invalid metadata block type 127 at byte 42";

    QTest::newRow("wrong signature")
        << std::string("fLaX") + flac.substr(4) << ReadStatus::WrongSignature << TagList{"STALE=1"}
        << "not a FLAC file";
    QTest::newRow("Ogg file") << std::string("OggS") + std::string(100, '\0')
                              << ReadStatus::WrongSignature << TagList{"STALE=1"}
                              << "not a FLAC file";
    QTest::newRow("empty file") << std::string() << ReadStatus::WrongSignature << TagList{"STALE=1"}
                                << "not a FLAC file";
    QTest::newRow("ID3 tag reaching past the end")
        << bytes::id3v2Header(3, 1000) + id3Body + flac << ReadStatus::WrongSignature
        << TagList{"STALE=1"} << "not a FLAC file";
}

void TestFlacReader::getComments() {
    QFETCH(std::string, file);
    QFETCH(ReadStatus, status);
    QFETCH(TagList, entries);
    QFETCH(QString, detail);

    const Load load = loadWith<FlacReader>(writeFile(dir_, QStringLiteral("song.flac"), file));
    QCOMPARE(load.outcome.status, status);
    QCOMPARE(load.list, entries);
    if (status != ReadStatus::WrongSignature && status != ReadStatus::CannotOpen) {
        QCOMPARE(load.outcome.entries, entries.size());
    }
    if (!detail.isEmpty()) QCOMPARE(QString::fromStdString(load.outcome.detail), detail);
}

void TestFlacReader::cannotOpen_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    QVERIFY(dir_.isValid());
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.flac")));
    // A FIFO with no writer: a reader that waited for one would hang here.
    const QString fifo = dir_.filePath(QStringLiteral("pipe.flac"));
    QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    QTest::newRow("missing file") << dir_.filePath(QStringLiteral("missing.flac"))
                                  << "No such file or directory";
    QTest::newRow("directory") << dir_.filePath(QStringLiteral("folder.flac")) << "is a directory";
    QTest::newRow("FIFO without a writer") << fifo << "not a regular file";
    QTest::newRow("device") << "/dev/null"
                            << "not a regular file";
}

void TestFlacReader::cannotOpen() {
    QFETCH(QString, path);
    QFETCH(QString, reason);

    for (const SoundFormat format : {SoundFormat::Flac, SoundFormat::Ogg}) {
        TagList list{"STALE=1"};
        const ReadOutcome outcome = readSoundTags(format, path.toStdString(), list);
        QCOMPARE(outcome.status, ReadStatus::CannotOpen);
        QCOMPARE(QString::fromStdString(outcome.detail), reason);
        QCOMPARE(QString::fromStdString(outcome.describe()),
                 QStringLiteral("cannot open: ") + reason);
        QCOMPARE(list, TagList{"STALE=1"});
    }
}

void TestFlacReader::readOnlyFileIsRead() {
    const std::string path =
        writeFile(dir_, QStringLiteral("readonly.flac"),
                  flacFile(streamInfo() + flacBlock(kComment, kComments, true)));
    QVERIFY(
        QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::ReadGroup));
    const Load load = loadWith<FlacReader>(path);
    QCOMPARE(load.outcome.status, ReadStatus::Read);
    QCOMPARE(load.list, kRainAna);
}

QTEST_APPLESS_MAIN(TestFlacReader)
#include "tst_flacreader.moc"
