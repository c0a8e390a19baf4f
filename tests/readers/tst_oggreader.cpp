// The Ogg reader on byte-built streams: choosing the stream, reassembling the comment
// packet over pages, and reporting damage with the entries that still decode.
#include <QTest>

#include "ByteBuilder.h"
#include "OggReader.h"
#include "ReaderTesting.h"

using bytes::commentBlock;
using bytes::join;
using bytes::oggCommentPacket;
using bytes::oggHeaderPackets;
using bytes::oggPages;

namespace {
// Long enough that its comment packet takes three full segments and a short one.
const TagList kEntries{"TITLE=Rain", "ARTIST=Ana", "LYRICS=" + std::string(700, 'l')};
// By the offsets the rows expect, this packet is 30 bytes long. On a page of its own it follows 27
// header bytes and one lacing value, so the second page starts at byte 27 + 1 + 30 = 58, the
// number several details below name.
const std::string kVorbisId = bytes::vorbisIdHeader();
// The entry offsets in the details count from the start of the comment block, after the packet's 7
// leading bytes: 4 + 6 for the vendor and 4 for the count put the first entry at 14, then 4 + 10
// each puts the second at 28 and the third at 42.
const std::string kVorbisComment = bytes::vorbisCommentPacket("vendor", kEntries);
// A Vorbis comment packet whose block ends after an empty vendor and a count of nine.
const std::string kCountPastTheEnd =
    oggCommentPacket(OggCodec::Vorbis, bytes::le32(0) + bytes::le32(9));

const std::string kFlacHead = bytes::oggIdHeader(OggCodec::Flac);
// Works on a copy, so kFlacHead stays whole for the other rows. In the Ogg FLAC mapping header,
// byte 5 is the major version and bytes 9 to 12 are "fLaC", hence the offsets 5 and 12 used below.
std::string flacHeadWith(std::size_t at, char byte) {
    std::string head = kFlacHead;
    head[at] = byte;
    return head;
}
// The closing padding block carries the last-block flag, so a comment packet given here is never
// the last metadata block.
std::string flacInOgg(const std::string& head, const std::string& commentPacket) {
    return join(oggPages(1, {head, commentPacket, bytes::flacBlock(1, std::string(10, '\0'), true)},
                         {1, 1, 1}));
}

// The sum of the first count pages is also the offset at which page number count begins, which is
// how rows work out the byte a detail must name. count may not exceed pages.size(), as the index
// is unchecked.
std::size_t sizeOf(const std::vector<std::string>& pages, std::size_t count) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i) size += pages[i].size();
    return size;
}

// A Vorbis comment packet of exactly size bytes, so that its lacing ends 255, 0.
std::string commentPacketOfSize(std::size_t size, const TagList& entries) {
    // The vendor's length field has a fixed width, so each vendor byte grows the packet by exactly
    // one. For "A=1" and "B=2" the bare packet is 7 + 4 + 4 + 7 + 7 + 1 = 30 bytes, so size 510
    // takes a vendor of 480. size must be at least bare, or the unsigned subtraction wraps.
    const std::size_t bare = bytes::vorbisCommentPacket("", entries).size();
    return bytes::vorbisCommentPacket(std::string(size - bare, 'v'), entries);
}
}  // namespace

class TestOggReader : public QObject {
    Q_OBJECT
private slots:
    void getComments_data();
    void getComments();

private:
    QTemporaryDir dir_;
};

// Each row gives a whole file and what reading it must yield. detail is only the end of the
// outcome's description, and an empty one leaves the description unchecked.
void TestOggReader::getComments_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<TagList>("entries");
    QTest::addColumn<QString>("detail");

    const auto read = ReadStatus::Read;
    const auto damaged = ReadStatus::Damaged;
    // Shared by many rows as the undamaged base. Rows that need damage change a copy, and use this
    // one to work out offsets.
    const auto spread = oggPages(1, {kVorbisId, kVorbisComment}, {1, 1, 1, 1, 1});

    QTest::newRow("single page") << join(oggPages(1, {kVorbisId, kVorbisComment}, {1})) << read
                                 << kEntries << "";
    QTest::newRow("packet over pages with a short last page")
        << join(spread) << read << kEntries << "";
    QTest::newRow("encoder layout with two segments a page")
        << bytes::oggStream(1, bytes::oggHeaderPackets(OggCodec::Vorbis, kVorbisComment), 2) << read
        << kEntries << "";
    // A page without segments adds nothing to a packet and does not end it, but it still uses up a
    // sequence number, so none of these may be taken for a gap or for the packet's end.
    QTest::newRow("zero-segment pages before and among the comment pages")
        << join(oggPages(1, {kVorbisId, kVorbisComment}, {1, 0, 1, 0, 0, 1, 1, 0, 1})) << read
        << kEntries << "";
    QTest::newRow("1,000 zero-segment pages before the comment page")
        << join(oggPages(1, {kVorbisId, kVorbisComment},
                         [] {
                             std::vector<std::size_t> layout{1};
                             layout.insert(layout.end(), 1000, 0);
                             layout.insert(layout.end(), {1, 1, 1, 1});
                             return layout;
                         }()))
        << read << kEntries << "";
    // 510 is 2 × 255, so the lacing is 255, 255, 0. The second page takes both full segments, and
    // the 0 that ends the packet comes first on the third page: the reader has to go on to that
    // page although it adds no comment bytes.
    QTest::newRow("packet ending on a 255 boundary")
        << join(oggPages(1,
                         {kVorbisId, commentPacketOfSize(510, {"A=1", "B=2"}), "\x05vorbis setup"},
                         {1, 2}))
        << read << TagList{"A=1", "B=2"} << "";

    const auto skeleton = oggPages(9, {bytes::oggSkeletonHead(), "fisbone", ""}, {1, 1, 1});
    const auto vorbis = oggPages(1, {kVorbisId, kVorbisComment}, {1, 2});
    QTest::newRow("skeleton stream first")
        << skeleton[0] + vorbis[0] + skeleton[1] + vorbis[1] + skeleton[2] + vorbis[2] << read
        << kEntries << "";
    // Its own comment packet holds an entry that no row expects, so a page taken from the wrong
    // serial number would show in the list.
    const auto other =
        oggPages(2, {kVorbisId, bytes::vorbisCommentPacket("o", {"OTHER=1"}), "x"}, {1, 1, 1});
    QTest::newRow("another stream's pages between the comment pages")
        << spread[0] + other[0] + spread[1] + other[1] + spread[2] + other[2] + spread[3] +
               spread[4]
        << read << kEntries << "";
    QTest::newRow("chained file gives the first link")
        << join(oggPages(1, {kVorbisId, kVorbisComment}, {1})) + join(other) << read << kEntries
        << "";

    // Opus leaves room after the comment block, which the reader passes over.
    const std::string opusComment = oggCommentPacket(
        OggCodec::Opus, commentBlock("libopus", kEntries) + std::string(300, '\0'));
    QTest::newRow("Opus over pages")
        << join(oggPages(1, oggHeaderPackets(OggCodec::Opus, opusComment), {1, 1, 1})) << read
        << kEntries << "";
    const std::string speexComment =
        oggCommentPacket(OggCodec::Speex, commentBlock("Encoded with Speex", kEntries));
    QTest::newRow("Speex over pages")
        << join(oggPages(1, oggHeaderPackets(OggCodec::Speex, speexComment), {1, 1, 1})) << read
        << kEntries << "";
    QTest::newRow("FLAC in Ogg over pages")
        << join(oggPages(1,
                         {kFlacHead, bytes::flacBlock(4, commentBlock("libFLAC", kEntries)),
                          bytes::flacBlock(1, std::string(10, '\0'), true)},
                         {1, 1, 1}))
        << read << kEntries << "";
    // The comments are in the third packet, so the reader must pass over a block of another type,
    // not just look at the second packet. This comment block also carries the last-block flag and
    // must still be read.
    QTest::newRow("FLAC in Ogg with a seek table before the comments")
        << join(oggPages(1,
                         {kFlacHead, bytes::flacBlock(3, std::string(18, 's')),
                          bytes::flacBlock(4, commentBlock("libFLAC", kEntries), true)},
                         {1}))
        << read << kEntries << "";
    QTest::newRow("FLAC in Ogg without a comment block")
        << join(oggPages(1, {kFlacHead, bytes::flacBlock(1, std::string(10, '\0'), true)}, {1}))
        << ReadStatus::NoCommentBlock << TagList{}
        << "no VORBIS_COMMENT metadata block before the last one";

    auto badCrc = spread;
    // Bytes 22 to 25 of a page header store its checksum. Changing the stored value leaves the
    // body alone, so every entry is still expected whole, next to the damaged status.
    badCrc[2][22] ^= 1;
    QTest::newRow("checksum mismatch")
        << join(badCrc) << damaged << kEntries
        << QStringLiteral("page checksum mismatch at byte ") + QString::number(sizeOf(spread, 2));
    // The page taken out has no segments, so only its sequence number goes missing and the entries
    // stay complete. gapAt is measured before the erase but still holds: the two pages ahead of it
    // are kept, and the next page moves up to that offset.
    auto gap = oggPages(1, {kVorbisId, kVorbisComment}, {1, 1, 0, 1, 1});
    const std::size_t gapAt = sizeOf(gap, 2);
    gap.erase(gap.begin() + 2);
    QTest::newRow("sequence gap") << join(gap) << damaged << kEntries
                                  << QStringLiteral("page sequence gap at byte ") +
                                         QString::number(gapAt);
    // Pages whose lacing values are all 255 are read straight into the packet.
    const TagList longEntries{"A=1", "LYRICS=" + std::string(180000, 'l'), "B=2"};
    const auto fullPages = oggPages(
        1, {kVorbisId, bytes::vorbisCommentPacket("vendor", longEntries), "\x05vorbis setup"},
        {1, 255, 255, 255});
    QTest::newRow("long packet over full pages") << join(fullPages) << read << longEntries << "";
    // One byte of the second full page's body flipped: after its header (282 bytes) the
    // page goes on 65,025 bytes into the packet, whose lyrics entry starts at byte 32.
    auto badFullPage = fullPages;
    badFullPage[2][5000] ^= 1;
    TagList flipped = longEntries;
    // Byte 5000 of the page is 4,718 into its body, so 69,743 into the packet and 69,711 into the
    // lyrics entry. The same bit is flipped in both places, so the damaged letter is expected in
    // the list as it stands in the file.
    flipped[1][65025 + (5000 - 282) - 32] ^= 1;
    QTest::newRow("checksum mismatch in a full page's body")
        << join(badFullPage) << damaged << flipped
        << QStringLiteral("page checksum mismatch at byte ") +
               QString::number(sizeOf(fullPages, 2));
    // The vendor takes 10 bytes, the count 4 and "A=1" 7, so the second entry starts at byte 21.
    // Only the first entry was complete before the cut, and the lyrics read so far must not be
    // listed.
    QTest::newRow("file ends inside a full page of the comment packet")
        << join(fullPages).substr(0, sizeOf(fullPages, 2) + 5000) << ReadStatus::Truncated
        << TagList{"A=1"}
        << QStringLiteral(
               "entry 2 of 3 at byte 21 of the comment block is cut off by the end of "
               "the file at byte ") +
               QString::number(sizeOf(fullPages, 2) + 5000);
    auto badCapture = spread;
    badCapture[1][3] = 'T';
    QTest::newRow("bad capture pattern")
        << join(badCapture) << damaged << TagList{} << "no Ogg page capture pattern at byte 58";
    auto badVersion = spread;
    badVersion[1][4] = 1;
    QTest::newRow("unknown page version")
        << join(badVersion) << damaged << TagList{} << "unknown Ogg page version at byte 58";
    std::string noFraming = kVorbisComment;
    noFraming.back() = '\0';
    QTest::newRow("framing bit clear") << join(oggPages(1, {kVorbisId, noFraming}, {1})) << damaged
                                       << kEntries << "the comment header's framing bit is missing";
    QTest::newRow("framing byte missing")
        << join(oggPages(1, {kVorbisId, kVorbisComment.substr(0, kVorbisComment.size() - 1)}, {1}))
        << damaged << kEntries << "the comment header's framing bit is missing";
    // The vendor length and the count fill all 8 bytes of the block, so the first of the nine
    // entries would start just where the block ends.
    QTest::newRow("entry count past the end of the packet")
        << join(oggPages(1, {kVorbisId, kCountPastTheEnd}, {1})) << damaged << TagList{}
        << "entry 1 of 9 runs past the end of the block at byte 8 of the comment block";

    const std::string setup = "\x05vorbis setup" + std::string(400, 's');
    const auto withSetup = oggPages(1, {kVorbisId, kVorbisComment, setup}, {1});
    // The cut takes 100 of the setup packet's 413 bytes, so all the comment bytes are in the file.
    // The list is still expected empty, because the page that holds them is not whole.
    QTest::newRow("file ends inside the page that ends the comment packet")
        << join(withSetup).substr(0, join(withSetup).size() - 100) << ReadStatus::Truncated
        << TagList{} << "page cut off at byte 58";
    auto endOfStream = spread;
    // Byte 5 holds the header flags, and 0x04 marks the last page of a stream. The checksum covers
    // the flags, so the page is resealed to leave the early end as the only damage.
    endOfStream[2][5] |= 0x04;
    endOfStream[2] = bytes::resealed(endOfStream[2]);
    QTest::newRow("end-of-stream page before the comment packet is complete")
        << join(endOfStream) << damaged << TagList{}
        << QStringLiteral("the stream ends before its comment packet at byte ") +
               QString::number(sizeOf(spread, 2));
    auto damagedOpus =
        oggPages(2,
                 oggHeaderPackets(OggCodec::Opus,
                                  oggCommentPacket(OggCodec::Opus, commentBlock("o", {"OPUS=1"}))),
                 {1});
    damagedOpus[0][30] = 'X';  // "OpXsHead", its checksum left as it was
    const auto vorbisOnly = oggPages(1, {kVorbisId, kVorbisComment}, {1});
    // With its magic spoiled, stream 2 is no longer known as Opus, so the comments come from the
    // Vorbis stream. The bad checksum must still be reported, though it lies in a stream that is
    // not read.
    QTest::newRow("first page of an unrecognised stream with a bad checksum")
        << damagedOpus[0] + vorbisOnly[0] + damagedOpus[1] + vorbisOnly[1] << damaged << kEntries
        << "page checksum mismatch at byte 0";
    const std::string flacComments = commentBlock("libFLAC", kEntries);
    // The block header claims 10 bytes more than follow it in the packet. Both numbers in the
    // detail leave out the 4-byte block header.
    QTest::newRow("FLAC in Ogg comment block longer than its packet")
        << flacInOgg(kFlacHead, std::string(1, '\4') +
                                    bytes::be24(std::uint32_t(flacComments.size() + 10)) +
                                    flacComments)
        << damaged << TagList{}
        << QStringLiteral("metadata block of %1 bytes in a packet of %2")
               .arg(flacComments.size() + 10)
               .arg(flacComments.size());
    QTest::newRow("FLAC in Ogg mapping version 2")
        << flacInOgg(flacHeadWith(5, '\2'), bytes::flacBlock(4, flacComments)) << damaged
        << TagList{} << "broken Ogg FLAC mapping header at byte 0";
    QTest::newRow("FLAC in Ogg mapping without fLaC")
        << flacInOgg(flacHeadWith(12, 'X'), bytes::flacBlock(4, flacComments)) << damaged
        << TagList{} << "broken Ogg FLAC mapping header at byte 0";
    // Without the damage this would be NoCommentBlock, as in the row for a second packet that is
    // not a comment header. A changed byte may be why the packet is not recognised, so the damage
    // decides the status.
    QTest::newRow("checksum mismatch, then a packet that is no comment header") << [] {
        auto pages = oggPages(1, {kVorbisId, "\x05vorbis setup"}, {1});
        pages[1][30] ^= 1;
        return join(pages);
    }() << damaged << TagList{} << "page checksum mismatch at byte 58";
    // Both faults are present, and the one met first in the file is the one reported. The layout's
    // 0 gives the empty page whose removal makes the gap.
    auto gapThenBadCount = oggPages(1, {kVorbisId, kCountPastTheEnd}, {1, 0});
    gapThenBadCount.erase(gapThenBadCount.begin() + 1);
    QTest::newRow("sequence gap, then an entry count past the end of the packet")
        << join(gapThenBadCount) << damaged << TagList{} << "page sequence gap at byte 58";

    const auto endless = oggPages(1, {kVorbisId, kVorbisComment}, {1, 1, 1});
    // Two full segments of the comment packet, 510 bytes, are in the file. That covers the first
    // two entries but only part of the third, which begins at byte 42 of the block.
    QTest::newRow("255 lacing run that never ends")
        << endless[0] + endless[1] + endless[2] << ReadStatus::Truncated
        << TagList{"TITLE=Rain", "ARTIST=Ana"}
        << QStringLiteral(
               "entry 3 of 3 at byte 42 of the comment block is cut off by the end of "
               "the file at byte ") +
               QString::number(sizeOf(endless, 3));
    // 30 bytes hold the page header, its lacing value and two bytes of the packet. The capture
    // pattern is there, so this is a truncated Ogg file and not a wrong signature.
    QTest::newRow("first page cut before its codec is named")
        << spread[0].substr(0, 30) << ReadStatus::Truncated << TagList{}
        << "page cut off at byte 0";
    QTest::newRow("second packet is not a comment header")
        << join(oggPages(1, {kVorbisId, "\x05vorbis setup"}, {1})) << ReadStatus::NoCommentBlock
        << TagList{} << "no comment block: the second packet is not a Vorbis comment header";
    QTest::newRow("no known codec") << join(skeleton) << ReadStatus::NoCommentBlock << TagList{}
                                    << "no comment block: no Vorbis, Opus, FLAC or Speex stream";
    // No STALE entry is in the file: a wrong signature must leave the caller's list as it was
    // before the read.
    QTest::newRow("wrong signature")
        << "OggT" + join(spread).substr(4) << ReadStatus::WrongSignature << TagList{"STALE=1"}
        << "not an Ogg file";
    QTest::newRow("empty file") << std::string() << ReadStatus::WrongSignature << TagList{"STALE=1"}
                                << "not an Ogg file";
}

void TestOggReader::getComments() {
    QFETCH(std::string, file);
    QFETCH(ReadStatus, status);
    QFETCH(TagList, entries);
    QFETCH(QString, detail);

    const Load load = loadWith<OggReader>(writeFile(dir_, QStringLiteral("song.ogg"), file));
    QCOMPARE(load.outcome.status, status);
    QCOMPARE(load.list, entries);
    // After a wrong signature the list still holds its earlier content, so its size says nothing
    // about how many entries were read.
    if (status != ReadStatus::WrongSignature) QCOMPARE(load.outcome.entries, entries.size());
    if (!detail.isEmpty()) {
        const QString described = QString::fromStdString(load.outcome.describe());
        // Only the end is compared, so rows need not repeat the words that describe() puts before
        // the reason. The full text is printed on failure.
        QVERIFY2(described.endsWith(detail), qPrintable(described));
    }
}

QTEST_APPLESS_MAIN(TestOggReader)
#include "tst_oggreader.moc"
