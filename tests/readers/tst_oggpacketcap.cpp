// A comment packet over the reader's cap is refused, one just under it is read, and taking
// it in never asks for a block of memory larger than the cap. Its own executable: it
// counts allocations.
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <new>

#include "ByteBuilder.h"
#include "OggReader.h"
#include "ReaderTesting.h"

namespace {
std::atomic<std::size_t> largestAllocation{0};

void* countedAllocate(std::size_t size) {
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedAllocate(size); }
void* operator new[](std::size_t size) { return countedAllocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

class TestOggPacketCap : public QObject {
    Q_OBJECT
private slots:
    void packetOverTheCap();
    void packetAtTheCap_data();
    void packetAtTheCap();
};

void TestOggPacketCap::packetOverTheCap() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.ogg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written a page at a time: the test itself never holds the packet. It starts as a
    // comment packet whose one entry claims almost 4 GiB and goes on past the cap.
    const std::string start = bytes::oggCommentPacket(
        OggCodec::Vorbis, bytes::le32(0) + bytes::le32(1) + bytes::le32(0xFFFFFFF0));
    const std::string filler(255 * 255, 'x');
    const std::string body = start + filler.substr(start.size());
    file.write(QByteArray::fromStdString(bytes::oggPages(1, {bytes::vorbisIdHeader()}, {1})[0]));
    const std::size_t pages = OggReader::kMaxCommentPacket / filler.size() + 2;
    for (std::uint32_t page = 0; page < pages; ++page) {
        file.write(QByteArray::fromStdString(
            bytes::oggPacketPartPage(1, page + 1, page == 0 ? body : filler, page != 0)));
    }
    file.close();

    largestAllocation = 0;
    TagList list;
    const ReadOutcome outcome = readTagsWith<OggReader>(path.toStdString(), list);
    QCOMPARE(outcome.status, ReadStatus::Damaged);
    QCOMPARE(QString::fromStdString(outcome.detail).section(QStringLiteral(" at byte"), 0, 0),
             QStringLiteral("header packet larger than 64 MiB"));
    QVERIFY(list.empty());
    QVERIFY2(
        largestAllocation <= OggReader::kMaxCommentPacket,
        qPrintable(QStringLiteral("largest allocation %1 bytes").arg(largestAllocation.load())));
}

// The cap is the packet's string, whose last byte is its terminator: a packet one byte
// shorter than the cap is the largest read.
void TestOggPacketCap::packetAtTheCap_data() {
    QTest::addColumn<std::size_t>("packetSize");
    QTest::addColumn<bool>("read");
    QTest::newRow("one byte under the cap") << OggReader::kMaxCommentPacket - 1 << true;
    QTest::newRow("the cap itself") << OggReader::kMaxCommentPacket << false;
}

void TestOggPacketCap::packetAtTheCap() {
    QFETCH(std::size_t, packetSize);
    QFETCH(bool, read);
    // A Vorbis comment packet of one entry, made a page at a time as the test above does:
    // "\x03vorbis", the vendor "v" and the entry count, the entry "C=xxx..." after its
    // length, and the framing byte.
    const std::string head = bytes::oggCommentPacket(OggCodec::Vorbis, bytes::commentBlock("v", {}))
                                 .substr(0, 7 + 4 + 1);
    const std::size_t entrySize = packetSize - head.size() - 4 - 4 - 1;
    const std::string start = head + bytes::le32(1) + bytes::le32(std::uint32_t(entrySize)) + "C=";
    const std::size_t fillEnd = packetSize - 1;
    auto packetBytes = [&](std::size_t at, std::size_t n) {
        std::string part;
        for (std::size_t i = at; i < at + n; ++i)
            part += i < start.size() ? start[i] : i < fillEnd ? 'x' : '\x01';
        return part;
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("at-cap.ogg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(bytes::oggPages(1, {bytes::vorbisIdHeader()}, {1})[0]));
    // Whole pages of 255 segments of 255 bytes, then a last page that ends the packet.
    constexpr std::size_t kPart = 255 * 255;
    std::uint32_t sequence = 1;
    std::size_t at = 0;
    for (; packetSize - at >= kPart; at += kPart, ++sequence) {
        file.write(QByteArray::fromStdString(
            bytes::oggPacketPartPage(1, sequence, packetBytes(at, kPart), at != 0)));
    }
    const std::size_t rest = packetSize - at;
    std::vector<std::uint8_t> lacing(rest / 255, 255);
    lacing.push_back(static_cast<std::uint8_t>(rest % 255));
    file.write(QByteArray::fromStdString(
        bytes::oggPage(1, sequence, at != 0 ? 1 : 0, lacing, packetBytes(at, rest))));
    file.close();

    largestAllocation = 0;
    CommentEntries entries;
    const ReadOutcome outcome = readCommentsWith<OggReader>(path.toStdString(), entries);
    if (read) {
        QCOMPARE(outcome.status, ReadStatus::Read);
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE((*entries.begin()).size(), entrySize);
    } else {
        QCOMPARE(outcome.status, ReadStatus::Damaged);
        QCOMPARE(QString::fromStdString(outcome.detail).section(QStringLiteral(" at byte"), 0, 0),
                 QStringLiteral("header packet larger than 64 MiB"));
    }
    QVERIFY2(
        largestAllocation <= OggReader::kMaxCommentPacket,
        qPrintable(QStringLiteral("largest allocation %1 bytes").arg(largestAllocation.load())));
}

QTEST_APPLESS_MAIN(TestOggPacketCap)
#include "tst_oggpacketcap.moc"
