/*
 * Checks that the thumbnail made from a picture entry is sharp at the screen's pixel ratio. Each
 * row encodes a square PNG in memory, wraps it in a base64 picture block and asks PictureCell::of
 * for a side of 20. The thumbnail must then hold 20 times the ratio in pixels and still measure 20
 * by 20 in layout units.
 */
#include <QBuffer>
#include <QImage>
#include <QTest>
#include <cstdint>
#include <string>

#include "PictureCell.h"

namespace {
QByteArray be32(std::uint32_t value) {
    QByteArray out(4, '\0');
    // Highest byte first: the shifts run 24, 16, 8, 0, so 600 becomes 00 00 02 58.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (24 - 8 * i) & 0xFF);
    return out;
}

// A METADATA_BLOCK_PICTURE entry holding a square PNG of side pixels.
std::string pictureEntry(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QByteArray mime = "image/png";
    const auto sideBytes = be32(static_cast<std::uint32_t>(side));
    // Each part of variable length follows its own byte count; the zero after the MIME type is an
    // empty description, so no bytes follow it.
    const QByteArray block = be32(3) + be32(static_cast<std::uint32_t>(mime.size())) + mime +
                             be32(0) + sideBytes + sideBytes + be32(24) + be32(0) +
                             be32(static_cast<std::uint32_t>(png.size())) + png;
    return "METADATA_BLOCK_PICTURE=" + block.toBase64().toStdString();
}
}  // namespace

class TestPictureCell : public QObject {
    Q_OBJECT
private slots:
    void thumbnailAtTheScreensPixelRatio_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("pixels");
        QTest::newRow("ratio 1") << 600 << 1.0 << 20;
        QTest::newRow("ratio 2") << 600 << 2.0 << 40;
        QTest::newRow("ratio 1.5") << 600 << 1.5 << 30;
        // 8 pixels are fewer than the 40 wanted, so this row passes only if small pictures are
        // scaled up.
        QTest::newRow("a picture smaller than the thumbnail") << 8 << 2.0 << 40;
    }
    void thumbnailAtTheScreensPixelRatio() {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        QFETCH(int, pixels);
        const auto cell = PictureCell::of(pictureEntry(side), 20, ratio);
        QVERIFY(cell.has_value());
        QCOMPARE(cell->thumbnail.size(), QSize(pixels, pixels));
        QCOMPARE(cell->thumbnail.devicePixelRatio(), ratio);
        QCOMPARE(cell->thumbnail.deviceIndependentSize(), QSizeF(20, 20));
    }
};

QTEST_GUILESS_MAIN(TestPictureCell)
#include "tst_picturecell.moc"
