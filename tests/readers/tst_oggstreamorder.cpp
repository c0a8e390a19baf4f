// Which stream of an Ogg file is read, and when the order of its first pages is damage:
// every stream's first page comes before any other page, so a page of another stream
// ahead of the codec's first page is damage, said with where it is, while a file whose
// first link holds no known codec has no comment block. Past 1,024 streams begun first,
// the file is not read.
#include <QTest>

#include "ByteBuilder.h"
#include "OggReader.h"
#include "ReaderTesting.h"

using bytes::commentBlock;
using bytes::join;
using bytes::oggCommentPacket;
using bytes::oggHeaderPackets;
using bytes::oggPages;
using bytes::oggSkeletonHead;

namespace {
const TagList kEntries{"TITLE=Rain", "ARTIST=Ana", "LYRICS=" + std::string(700, 'l')};

// A Skeleton stream: its first page, a page with a bone, and a last page.
const std::vector<std::string> kSkeleton =
    oggPages(9, {oggSkeletonHead(), "fisbone" + std::string(45, '\0'), ""}, {1, 1, 1});
// A Speex stream: its header, then its comment packet.
const std::vector<std::string> kSpeex =
    oggPages(1,
             oggHeaderPackets(OggCodec::Speex,
                              oggCommentPacket(OggCodec::Speex, commentBlock("v", kEntries))),
             {1});

// A Skeleton stream whose second packet is size bytes long, on as many pages as it takes.
std::vector<std::string> skeletonWithBone(std::size_t size) {
    return oggPages(9, {oggSkeletonHead(), std::string(size, 'b')}, {1});
}

// The first pages of count streams of no known codec.
std::string unknownFirstPages(int count) {
    std::string pages;
    for (int serial = 100; serial < 100 + count; ++serial) pages += oggPages(serial, {"x"}, {1})[0];
    return pages;
}

std::string endingStream(std::vector<std::string> pages) {
    pages.back()[5] = static_cast<char>(pages.back()[5] | 0x04);
    pages.back() = bytes::resealed(pages.back());
    return join(pages);
}

QString at(std::size_t offset) { return QStringLiteral(" at byte %1").arg(offset); }
}  // namespace

class TestOggStreamOrder : public QObject {
    Q_OBJECT
private slots:
    void firstPages_data();
    void firstPages();

private:
    QTemporaryDir dir_;
};

void TestOggStreamOrder::firstPages_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<TagList>("entries");
    QTest::addColumn<QString>("reason");

    const QString noCodec =
        QStringLiteral("no comment block: no Vorbis, Opus, FLAC or Speex stream");
    const std::size_t skeletonFirst = kSkeleton[0].size();
    const std::size_t speexFirst = skeletonFirst + kSkeleton[1].size();

    QTest::newRow("Skeleton in place, its other pages after the codec's first")
        << kSkeleton[0] + kSpeex[0] + kSkeleton[1] + kSpeex[1] + kSkeleton[2] << ReadStatus::Read
        << kEntries << QStringLiteral("read 3 entries");
    QTest::newRow("a Skeleton page before the Speex stream's first page")
        << kSkeleton[0] + kSkeleton[1] + kSpeex[0] + kSpeex[1] + kSkeleton[2] << ReadStatus::Damaged
        << kEntries
        << QStringLiteral("damaged: a page of another stream") + at(skeletonFirst) +
               QStringLiteral(" comes before the Speex stream's first page") + at(speexFirst);
    QTest::newRow("a stream's page before any first page")
        << kSkeleton[1] + kSpeex[0] + kSpeex[1] << ReadStatus::Damaged << kEntries
        << QStringLiteral("damaged: a page of another stream") + at(0) +
               QStringLiteral(" comes before the Speex stream's first page") +
               at(kSkeleton[1].size());
    QTest::newRow("a Skeleton stream alone")
        << join(kSkeleton) << ReadStatus::NoCommentBlock << TagList{} << noCodec;
    QTest::newRow("a first link of another codec, ended, then a Speex link")
        << endingStream(kSkeleton) + join(kSpeex) << ReadStatus::NoCommentBlock << TagList{}
        << noCodec;
    QTest::newRow("the file ends while a codec's first page is looked for")
        << kSkeleton[0] + kSkeleton[1] + kSpeex[0].substr(0, 20) << ReadStatus::NoCommentBlock
        << TagList{} << noCodec;

    // The codec's first page is looked for in the 256 KiB after the first page out of
    // place, which here is the Skeleton's second page, at the end of its first.
    const auto near = skeletonWithBone(200 * 1024);
    QTest::newRow("the codec's first page within 256 KiB of a page out of place")
        << join(near) + join(kSpeex) << ReadStatus::Damaged << kEntries
        << QStringLiteral("damaged: a page of another stream") + at(near[0].size()) +
               QStringLiteral(" comes before the Speex stream's first page") +
               at(join(near).size());
    // A link begins a few streams; more than 1,024 ahead of the codec's are not tracked
    // one by one to the file's end, and the file is not read: whether a codec's stream
    // follows is not known.
    QTest::newRow("1,024 streams begun before the codec's")
        << unknownFirstPages(1024) + join(kSpeex) << ReadStatus::Read << kEntries
        << QStringLiteral("read 3 entries");
    const std::size_t firstPage = unknownFirstPages(1).size();
    QTest::newRow("1,025 streams begun before the codec's")
        << unknownFirstPages(1025) + join(kSpeex) << ReadStatus::Damaged << TagList{}
        << QStringLiteral(
               "damaged: more than 1024 streams begin before a Vorbis, Opus, FLAC or "
               "Speex stream; stream 1025 begins") +
               at(1024 * firstPage);
    QTest::newRow("the codec's first page beyond 256 KiB of a page out of place")
        << join(skeletonWithBone(300 * 1024)) + join(kSpeex) << ReadStatus::NoCommentBlock
        << TagList{} << noCodec;
}

void TestOggStreamOrder::firstPages() {
    QFETCH(std::string, file);
    QFETCH(ReadStatus, status);
    QFETCH(TagList, entries);
    QFETCH(QString, reason);

    const Load load = loadWith<OggReader>(writeFile(dir_, QStringLiteral("order.spx"), file));
    QCOMPARE(QString::fromStdString(load.outcome.describe()), reason);
    QCOMPARE(load.outcome.status, status);
    QCOMPARE(load.list, entries);
    QCOMPARE(load.outcome.entries, entries.size());
}

QTEST_APPLESS_MAIN(TestOggStreamOrder)
#include "tst_oggstreamorder.moc"
