// The comment-block decoder on byte-built blocks: entries byte for byte, and every
// length checked against the bytes really there.
#include <QTest>

#include "ByteBuilder.h"
#include "CommentBlockReader.h"
#include "ReaderTesting.h"

using bytes::commentBlock;
using bytes::le32;

// Each row gives a raw block and the expected status, entries and error detail. The blocks hold a
// vendor length and string, an entry count, then a length and bytes for each entry; the lengths
// and the count are 4-byte little-endian numbers.
class TestCommentBlockReader : public QObject {
    Q_OBJECT
private slots:
    void readComments_data();
    void readComments();
};

void TestCommentBlockReader::readComments_data() {
    QTest::addColumn<std::string>("block");
    // Says that the block ends early because the file does. A length that reaches too far is then
    // expected as Truncated, with the place where the file ends, instead of Damaged.
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<TagList>("entries");
    QTest::addColumn<QString>("detail");

    const std::string rainAna = commentBlock("x", {"TITLE=Rain", "ARTIST=Ana"});
    const auto read = ReadStatus::Read;
    const auto damaged = ReadStatus::Damaged;
    const auto truncated = ReadStatus::Truncated;

    QTest::newRow("no entries") << commentBlock("vendor", {}) << false << read << TagList{} << "";
    QTest::newRow("one-byte vendor, two entries")
        << rainAna << false << read << TagList{"TITLE=Rain", "ARTIST=Ana"} << "";
    QTest::newRow("duplicates keep order") << commentBlock("", {"B=2", "A=1", "B=2"}) << false
                                           << read << TagList{"B=2", "A=1", "B=2"} << "";
    QTest::newRow("entry without =") << commentBlock("v", {"NOEQUALS", "A=1"}) << false << read
                                     << TagList{"NOEQUALS", "A=1"} << "";
    QTest::newRow("empty entry") << commentBlock("v", {"", "A=", ""}) << false << read
                                 << TagList{"", "A=", ""} << "";
    QTest::newRow("bytes that are not UTF-8")
        << commentBlock("v", {"X=\xe9t\xe9", "\xff\xfe=\x80"}) << false << read
        << TagList{"X=\xe9t\xe9", "\xff\xfe=\x80"} << "";
    // The explicit length 5 is needed: built from the literal alone, the string would stop at the
    // first NUL and hold only "A=".
    QTest::newRow("NUL bytes kept") << commentBlock("v", {std::string("A=\0b\0", 5)}) << false
                                    << read << TagList{std::string("A=\0b\0", 5)} << "";
    QTest::newRow("bytes left over after the last entry")
        << rainAna + "\x01 padding" << false << read << TagList{"TITLE=Rain", "ARTIST=Ana"} << "";

    // In this and the next rows the block fails before the entry count is read, so the caller's
    // list must stay as it was, stale entry included. Once the count has been read, the list holds
    // just the entries found before the failure.
    QTest::newRow("empty block") << std::string() << false << damaged << TagList{"STALE=1"}
                                 << "vendor string runs past the end of the block at byte 0";
    QTest::newRow("vendor length 0xFFFFFFFF")
        << le32(0xFFFFFFFF) + "vendor" + le32(0) << false << damaged << TagList{"STALE=1"}
        << "vendor string runs past the end of the block at byte 0";
    QTest::newRow("vendor length one past the end")
        << le32(7) + "vendor" << false << damaged << TagList{"STALE=1"}
        << "vendor string runs past the end of the block at byte 0";
    // The count would start at byte 5, after 4 bytes of length and 1 of vendor, but only one of
    // its four bytes is there.
    QTest::newRow("entry count missing")
        << le32(1) + "v" + "\x02" << false << damaged << TagList{"STALE=1"}
        << "entry count runs past the end of the block at byte 5";
    QTest::newRow("entry count cut off by the end of the file")
        << le32(1) + "v" << true << truncated << TagList{"STALE=1"}
        << "entry count at byte 5 is cut off by the end of the file at byte 5";
    // Entries start at byte 9 and the first takes 4 + 3 bytes, so the second is missed at byte 16,
    // whatever the count claims.
    QTest::newRow("count 0xFFFFFFFF")
        << le32(1) + "v" + le32(0xFFFFFFFF) + le32(3) + "A=1" << false << damaged << TagList{"A=1"}
        << "entry 2 of 4294967295 runs past the end of the block at byte 16";
    // 16 bytes follow the count, room for at most four length fields, so a count of 5 cannot be
    // true. The two whole entries are still expected, and the third fails at 9 + 8 + 8 = 25.
    QTest::newRow("count larger than a quarter of the bytes left")
        << le32(1) + "v" + le32(5) + le32(4) + "A=12" + le32(4) + "B=34" << false << damaged
        << TagList{"A=12", "B=34"} << "entry 3 of 5 runs past the end of the block at byte 25";
    QTest::newRow("entry length 0xFFFFFFFF")
        << le32(1) + "v" + le32(2) + le32(3) + "A=1" + le32(0xFFFFFFFF) + "B=2" << false << damaged
        << TagList{"A=1"} << "entry 2 of 2 runs past the end of the block at byte 16";
    // The second entry's bytes start at 20. Adding 0xFFFFFFF0 in 32 bits would wrap to 4, which
    // looks inside the 23-byte block, so the length has to be checked without wrapping.
    QTest::newRow("entry length that would wrap a 32-bit position")
        << le32(1) + "v" + le32(2) + le32(3) + "A=1" + le32(0xFFFFFFF0) + "B=2" << false << damaged
        << TagList{"A=1"} << "entry 2 of 2 runs past the end of the block at byte 16";
    QTest::newRow("entry length just past the end")
        << le32(1) + "v" + le32(2) + le32(3) + "A=1" + le32(4) + "B=2" << false << damaged
        << TagList{"A=1"} << "entry 2 of 2 runs past the end of the block at byte 16";
    // The second entry starts at 16; its length field and the two bytes present end at 22, where
    // the file stops.
    QTest::newRow("entry cut off by the end of the file")
        << le32(1) + "v" + le32(2) + le32(3) + "A=1" + le32(4) + "B=" << true << truncated
        << TagList{"A=1"} << "entry 2 of 2 at byte 16 is cut off by the end of the file at byte 22";
    QTest::newRow("entry length field cut in half")
        << le32(1) + "v" + le32(2) + le32(3) + "A=1" + "\x04" << true << truncated << TagList{"A=1"}
        << "entry 2 of 2 at byte 16 is cut off by the end of the file at byte 17";
}

void TestCommentBlockReader::readComments() {
    QFETCH(std::string, block);
    QFETCH(bool, cutShort);
    QFETCH(ReadStatus, status);
    QFETCH(TagList, entries);
    QFETCH(QString, detail);

    // The stale entry shows whether the reader replaced the list or left it alone.
    TagList list{"STALE=1"};
    CommentBlockReader tag;
    // The span only borrows the bytes, so block must stay alive and unchanged during the read.
    const auto span = std::span(reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
    const ReadOutcome outcome = tag.readComments(span, cutShort, list);
    QCOMPARE(outcome.status, status);
    QCOMPARE(list, entries);
    QCOMPARE(QString::fromStdString(outcome.detail), detail);
    // The count in the outcome is compared only after a whole read; for damaged or truncated
    // blocks this test says nothing about it.
    if (status == ReadStatus::Read) {
        QCOMPARE(outcome.entries, entries.size());
    }
}

QTEST_APPLESS_MAIN(TestCommentBlockReader)
#include "tst_commentblockreader.moc"
