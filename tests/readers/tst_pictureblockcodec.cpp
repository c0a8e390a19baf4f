// The picture block codec on byte-built blocks: where reading stops for each part cut
// short or too long, found the same from the block's numbers alone, and a whole block
// built back byte for byte.
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <string>

#include "PictureBlockCodec.h"

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(PictureBlockFault)

namespace {
// Most significant byte first, as the block stores its numbers: 258 gives 0, 0, 1, 2. shift is
// signed because the loop ends when it drops below zero.
std::string be32(std::uint32_t value) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
    return out;
}

std::string sized(const std::string& text) {
    return be32(static_cast<std::uint32_t>(text.size())) + text;
}

// Type 3, "image/png", "Cover", 2×1, 24 bits, no palette, then data.
std::string blockWith(const std::string& data) {
    return be32(3) + sized("image/png") + sized("Cover") + be32(2) + be32(1) + be32(24) + be32(0) +
           sized(data);
}

const std::string kWhole = blockWith("PNG");
// Where the parts of kWhole start.
constexpr std::size_t kMime = 8;
// Each offset is the one before plus the part between: the 9 bytes of "image/png" lead to 17, a
// 4-byte length and the 5 of "Cover" to 26, and four 4-byte numbers to 42. A change to the texts
// in blockWith has to be made here too.
constexpr std::size_t kDescriptionLength = kMime + 9;
constexpr std::size_t kWidth = kDescriptionLength + 4 + 5;
constexpr std::size_t kDataLength = kWidth + 16;
}  // namespace

class TestPictureBlockCodec : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void whole();
};

// Each row is cut so that the named part is the first one incomplete, either partway through it
// or, as for the height, right before it. The block is 49 bytes when whole.
void TestPictureBlockCodec::decode_data() {
    QTest::addColumn<std::string>("block");
    QTest::addColumn<PictureBlockFault>("fault");
    QTest::addColumn<qulonglong>("bytesAfterData");
    using enum PictureBlockFault;
    QTest::newRow("whole") << kWhole << None << 0ull;
    QTest::newRow("empty") << std::string() << Type << 0ull;
    QTest::newRow("type cut") << kWhole.substr(0, 3) << Type << 0ull;
    QTest::newRow("MIME length cut") << kWhole.substr(0, 6) << MimeTypeLength << 0ull;
    QTest::newRow("MIME type cut") << kWhole.substr(0, kMime + 8) << MimeType << 0ull;
    // The largest length a field can hold. Added to the offset 8 in 32 bits it would wrap round to
    // 7 and seem to fit, so the check has to hold without overflow.
    QTest::newRow("MIME length 4 GiB")
        << be32(3) + be32(0xFFFFFFFF) + kWhole.substr(kMime) << MimeType << 0ull;
    QTest::newRow("description length cut")
        << kWhole.substr(0, kDescriptionLength + 2) << DescriptionLength << 0ull;
    QTest::newRow("description cut") << kWhole.substr(0, kWidth - 1) << Description << 0ull;
    QTest::newRow("width cut") << kWhole.substr(0, kWidth + 1) << Width << 0ull;
    QTest::newRow("height cut") << kWhole.substr(0, kWidth + 4) << Height << 0ull;
    QTest::newRow("colour depth cut") << kWhole.substr(0, kWidth + 8) << ColourDepth << 0ull;
    QTest::newRow("number of colours cut")
        << kWhole.substr(0, kWidth + 12) << IndexedColours << 0ull;
    QTest::newRow("data length cut") << kWhole.substr(0, kDataLength + 3) << DataLength << 0ull;
    QTest::newRow("data cut") << kWhole.substr(0, kWhole.size() - 1) << Data << 0ull;
    QTest::newRow("data length 4 GiB")
        << kWhole.substr(0, kDataLength) + be32(0xFFFFFFFF) + "PNG" << Data << 0ull;
    QTest::newRow("one byte after the data") << kWhole + '\0' << BytesAfterData << 1ull;
    // The data is still three bytes, so a length of two leaves one over. Too short a length shows
    // only as bytes after the data.
    QTest::newRow("data length one too few")
        << kWhole.substr(0, kDataLength) + be32(2) + "PNG" << BytesAfterData << 1ull;
    QTest::newRow("a block after the block")
        << kWhole + kWhole << BytesAfterData << qulonglong(kWhole.size());
}

void TestPictureBlockCodec::decode() {
    QFETCH(std::string, block);
    QFETCH(PictureBlockFault, fault);
    QFETCH(qulonglong, bytesAfterData);
    const PictureBlockDecode decoded = decodePictureBlock(block);
    QCOMPARE(decoded.fault, fault);
    QCOMPARE(decoded.bytesAfterData, bytesAfterData);
    // A block that fails must give the default view, with none of the parts that were read before
    // the fault.
    if (!decoded.ok()) QVERIFY(decoded.picture == PictureBlockView{});
    // The same fault from the numbers alone, none of them read twice and no other byte read.
    std::vector<int> reads(block.size());
    // Stands in for a source that can fetch single numbers. It reads four bytes without a bounds
    // check, so pictureBlockFault must ask only for numbers that lie wholly inside the block.
    // reads counts the calls by starting offset.
    const auto numberAt = [&](std::size_t offset) {
        ++reads[offset];
        // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended where
        // char is signed, which would set all the higher bits.
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(block[offset])) << 24 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(block[offset + 1])) << 16 |
               static_cast<std::uint32_t>(static_cast<std::uint8_t>(block[offset + 2])) << 8 |
               static_cast<std::uint8_t>(block[offset + 3]);
    };
    QCOMPARE(pictureBlockFault(block.size(), numberAt), fault);
    QVERIFY(std::ranges::all_of(reads, [](int count) { return count <= 1; }));
}

// The parts are views into the block, kept as stored, and build the same bytes again.
void TestPictureBlockCodec::whole() {
    // The length is given because the data has a zero byte inside, at which a plain literal would
    // stop. The data must pass through by length, not as text.
    const std::string block = blockWith(std::string("\x89PNG\0\r\n", 7));
    const PictureBlockDecode decoded = decodePictureBlock(block);
    QVERIFY(decoded.ok());
    const PictureBlockView& picture = decoded.picture;
    QCOMPARE(picture.type, 3u);
    QCOMPARE(picture.mimeType, std::string_view("image/png"));
    QCOMPARE(picture.description, std::string_view("Cover"));
    QCOMPARE(picture.width, 2u);
    QCOMPARE(picture.height, 1u);
    QCOMPARE(picture.colourDepth, 24u);
    QCOMPARE(picture.indexedColours, 0u);
    QCOMPARE(picture.data, std::string_view("\x89PNG\0\r\n", 7));
    // Equal contents would also pass for a copy. Comparing addresses shows that the view points at
    // the block's own last seven bytes, so it is valid only as long as block is.
    QVERIFY(picture.data.data() == block.data() + block.size() - 7);
    QCOMPARE(encodePictureBlock(picture), block);
}

QTEST_APPLESS_MAIN(TestPictureBlockCodec)
#include "tst_pictureblockcodec.moc"
