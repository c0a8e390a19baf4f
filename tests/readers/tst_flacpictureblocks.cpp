// A FLAC file's PICTURE blocks, read beside its comments: each whole, wherever it is among
// the metadata, and a fault said with where, never more read than the metadata.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "FlacPictureBlocks.h"
#include "ReaderTesting.h"

using Problem = FlacPictureBlocks::Problem;
Q_DECLARE_METATYPE(Problem)

using namespace bytes;

class TestFlacPictureBlocks : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void reads_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<TagList>("bodies");
        QTest::addColumn<Problem>("problem");
        // The byte where the faulty block's header starts, counted from the start of the file; 0
        // when there is no problem or the file is not FLAC.
        QTest::addColumn<int>("at");
        const std::string comments = flacBlock(4, commentBlock("v", {"TITLE=Rain"}));
        const std::string info = flacBlock(0, flacStreamInfo());
        const std::string one = "a picture's body";
        const std::string two = "another picture";
        QTest::newRow("none") << "fLaC" + info + flacBlock(4, commentBlock("v", {}), true)
                              << TagList{} << Problem::None << 0;
        // The two bytes after the last block are an audio sync code. They must not be taken for
        // another block header, which would turn a good file into one that is cut off.
        QTest::newRow("one ahead of the comments")
            << "fLaC" + info + flacBlock(6, one) + flacBlock(4, commentBlock("v", {}), true) +
                   "\xff\xf8"
            << TagList{one} << Problem::None << 0;
        QTest::newRow("two, one after the comments")
            << "fLaC" + info + flacBlock(6, one) + comments + flacBlock(6, two, true)
            << TagList{one, two} << Problem::None << 0;
        // Ten bytes leave the second block its 4-byte header and 6 of its 15 body bytes. The fault
        // is placed at that block's header: 4 for the signature, 38 for STREAMINFO, then 4 + 16
        // for the first picture, so byte 62.
        QTest::newRow("the last picture cut off: the ones before it kept")
            << "fLaC" + info + flacBlock(6, one) + flacBlock(6, two, true).substr(0, 10)
            << TagList{one} << Problem::CutOff << 4 + 38 + 4 + int(one.size());
        // Two of a header's four bytes: last flag with type 6, then the first length byte. The
        // explicit length 2 keeps the NUL, which would otherwise end the string.
        QTest::newRow("a header cut off")
            << "fLaC" + info + flacBlock(6, one) + std::string("\x86\0", 2) << TagList{one}
            << Problem::CutOff << 4 + 38 + 4 + int(one.size());
        QTest::newRow("the invalid block type")
            << "fLaC" + info + flacBlock(127, one, true) << TagList{} << Problem::Damaged << 4 + 38;
        QTest::newRow("not a FLAC file")
            << std::string("OggS\0\0\0\0", 8) << TagList{} << Problem::NotFlac << 0;
    }
    void reads() {
        QFETCH(std::string, bytes);
        QFETCH(TagList, bodies);
        QFETCH(Problem, problem);
        QFETCH(int, at);
        const FlacPictureBlocks found =
            readFlacPictureBlocks(writeFile(dir_, QStringLiteral("pictures.flac"), bytes));
        // Only the bodies are compared, without their 4-byte headers, and in file order.
        TagList read;
        for (const auto& block : found.blocks) read.push_back(block.body);
        QCOMPARE(read, bodies);
        QCOMPARE(found.problem, problem);
        QCOMPARE(found.at, std::uint64_t(at));
    }

    // An encoder's file: its cover is read whole, byte for byte as metaflac exports it.
    void anEncodersCover() {
        const FlacPictureBlocks found = readFlacPictureBlocks(
            QStringLiteral(VELMORA_FIXTURES "/flac-picture-first.flac").toStdString());
        QCOMPARE(found.problem, Problem::None);
        QCOMPARE(found.blocks.size(), std::size_t(1));
        const QByteArray fixture =
            testfiles::read(QStringLiteral(VELMORA_FIXTURES "/flac-picture-first.flac"));
        const std::string& body = found.blocks[0].body;
        // A block's offset is that of its header, so its body starts 4 bytes later in the file.
        QCOMPARE(fixture.mid(qsizetype(found.blocks[0].offset) + 4, qsizetype(body.size()))
                     .toStdString(),
                 body);
    }

    // Pictures past 64 MiB in all are not read: what came before stays.
    void tooLarge() {
        // Four bodies of this size come to kMostBytes - 4, just within the limit, and the fifth
        // goes past it. At 64 MiB each body is 16,777,215 bytes, which is also the most a block's
        // 24-bit length can say.
        const std::string big(FlacPictureBlocks::kMostBytes / 4 - 1, 'p');
        std::string bytes = "fLaC" + flacBlock(0, flacStreamInfo());
        // Only the fifth block is marked last, so the walk has a reason to go on to it.
        for (int n = 0; n < 5; ++n) bytes += flacBlock(6, big, n == 4);
        const FlacPictureBlocks found =
            readFlacPictureBlocks(writeFile(dir_, QStringLiteral("big.flac"), bytes));
        QCOMPARE(found.blocks.size(), std::size_t(4));
        QCOMPARE(found.problem, Problem::TooLarge);
        // The header of the fifth picture, the first one not read: signature, STREAMINFO, then
        // four whole blocks with their headers.
        QCOMPARE(found.at, std::uint64_t(4 + 38 + 4 * (4 + big.size())));
    }
};

QTEST_GUILESS_MAIN(TestFlacPictureBlocks)
#include "tst_flacpictureblocks.moc"
