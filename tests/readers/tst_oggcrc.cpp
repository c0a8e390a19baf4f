// The fast page checksums against the plain bytewise one, on random bytes of many
// lengths, starting at many alignments, carried on from a running value or from zero.
#include <QTest>
#include <cstdint>
#include <random>
#include <vector>

#include "OggCrc.h"

class TestOggCrc : public QObject {
    Q_OBJECT
private slots:
    void sameAsBytewise_data();
    void sameAsBytewise();
};

void TestOggCrc::sameAsBytewise_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<quint32>("start");

    // Around the 16-byte slices, the 64- and 256-byte folding steps and a full page.
    for (const int length :
         {0,   1,   3,   15,  16,  17,  31,  63,  64,  65,   79,   127,  128,   129,
          191, 255, 256, 257, 319, 320, 511, 512, 575, 1000, 4096, 4103, 65307, 262151}) {
        for (const int alignment : {0, 1, 7, 13}) {
            for (const quint32 start : {0u, 0xDEADBEEFu}) {
                QTest::addRow("%d bytes at +%d from %08x", length, alignment, start)
                    << length << alignment << start;
            }
        }
    }
}

void TestOggCrc::sameAsBytewise() {
    QFETCH(int, length);
    QFETCH(int, alignment);
    QFETCH(quint32, start);

    std::mt19937 random(static_cast<std::uint32_t>(length * 31 + alignment));
    std::vector<std::uint8_t> buffer(std::size_t(length + alignment));
    for (auto& byte : buffer) byte = static_cast<std::uint8_t>(random());
    const std::span<const std::uint8_t> bytes = std::span(buffer).subspan(std::size_t(alignment));

    const std::uint32_t expected = oggCrcBytewise(start, bytes);
    QCOMPARE(oggCrcSliced(start, bytes), expected);
    if (hasCarrylessMultiply()) QCOMPARE(oggCrcFolded(start, bytes), expected);
    if (hasWideCarrylessMultiply()) QCOMPARE(oggCrcFoldedWide(start, bytes), expected);
}

QTEST_APPLESS_MAIN(TestOggCrc)
#include "tst_oggcrc.moc"
