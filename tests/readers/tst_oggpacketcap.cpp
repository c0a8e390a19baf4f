// A comment packet over the reader's cap is refused, and taking it in never asks for a
// block of memory larger than the cap. Its own executable: it counts allocations.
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

QTEST_APPLESS_MAIN(TestOggPacketCap)
#include "tst_oggpacketcap.moc"
