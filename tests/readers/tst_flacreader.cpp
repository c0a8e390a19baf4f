// The FLAC reader on byte-built files: the block walk, ID3v2 tags in front, and how a
// load that cannot read a comment list says why; a file without a comment block is read
// as an empty list only when it really has none, and one flip away from a tagged file
// never is.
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

// Both entries are 10 bytes, 14 with the length field. With the vendor's 4 + 17 bytes and the
// 4-byte count, kComments is 4 + 17 + 4 + 14 + 14 = 53 bytes, the size many of the messages
// expected below depend on.
const TagList kRainAna{"TITLE=Rain", "ARTIST=Ana"};
// Blocks start at byte 4; after STREAMINFO (4 + 34) the comment block's own bytes start
// at 46, its first entry's length at 71 and the second's at 85.
const std::string kComments = commentBlock("reference libFLAC", kRainAna);

// Adds nothing but the signature. Marking the last block is up to the caller, and several rows
// leave that out or do it too early on purpose.
std::string flacFile(const std::string& blocks) { return "fLaC" + blocks; }
// The block takes 4 + 34 = 38 bytes, so whatever follows it in a file without an ID3 tag has its
// header at byte 42.
std::string streamInfo(bool last = false) { return flacBlock(kStreamInfo, flacStreamInfo(), last); }

// The first bytes of an audio frame: its sync code, then its header.
const std::string kAudio = std::string("\xff\xf8\x69\x08", 4) + std::string(60, 'a');
// One seek point: sample 0, at offset 0, of 4096 samples.
const std::string kSeekPoint = std::string(16, '\0') + std::string("\x10\x00", 2);

// STREAMINFO, SEEKTABLE and the comment block, marked last, before the audio: the
// headers at bytes 4, 42 and 64, the comment block's own bytes from 68 to 121.
const std::string kTagged = flacFile(streamInfo() + flacBlock(kSeekTable, kSeekPoint) +
                                     flacBlock(kComment, kComments, true)) +
                            kAudio;
// STREAMINFO, the comment block at byte 42, then PADDING, marked last.
const std::string kTaggedPadded = flacFile(streamInfo() + flacBlock(kComment, kComments) +
                                           flacBlock(kPadding, std::string(16, '\0'), true)) +
                                  kAudio;

// file with the byte at offset set to value: a header's type and last flag, a length.
std::string withByte(std::string file, std::size_t offset, std::uint8_t value) {
    // The file is taken by value, so the shared constants stay as they are. The offset must lie
    // inside the file, as the index is not checked.
    file[offset] = static_cast<char>(value);
    return file;
}

std::string fixture(const char* name) {
    QFile file(QStringLiteral(VELMORA_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read fixture %s", name);
    return file.readAll().toStdString();
}
}  // namespace

class TestFlacReader : public QObject {
    Q_OBJECT
private slots:
    void getComments_data();
    void getComments();
    void oneFlipAway_data();
    // Runs the same checks on another table. QFETCH reads the row of the test that is running, so
    // each table must have the columns file, status, entries and detail, with the same types.
    void oneFlipAway() { getComments(); }
    void withoutCommentBlock_data();
    void withoutCommentBlock() { getComments(); }
    void cannotOpen_data();
    void cannotOpen();
    void readOnlyFileIsRead();

private:
    QTemporaryDir dir_;
};

// An empty detail means that the detail is not compared, not that it must be empty.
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
    // Forty letters are not a valid picture, yet the file counts as read whole: once a comment
    // block with entries is found, the contents of the blocks before it are not held against the
    // file.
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
    // Five bytes after the last entry are accepted because the list has entries. A block whose
    // entry count is 0 with bytes after it is treated as damaged, as the cue sheet rows of
    // oneFlipAway show.
    QTest::newRow("bytes left over inside the comment block")
        << flacFile(streamInfo() + flacBlock(kComment, kComments + "spare", true)) << read
        << kRainAna << "";
    QTest::newRow("first block other than STREAMINFO is walked past")
        << flacFile(flacBlock(kPadding, std::string(8, '\0')) +
                    flacBlock(kComment, kComments, true))
        << read << kRainAna << "";
    // The walk stops at the first comment block, so X=2 must neither replace the entries nor be
    // added to them.
    QTest::newRow("first of two comment blocks wins")
        << flacFile(streamInfo() + flacBlock(kComment, kComments) +
                    flacBlock(kComment, commentBlock("", {"X=2"}), true))
        << read << kRainAna << "";
    QTest::newRow("no entries") << flacFile(streamInfo() +
                                            flacBlock(kComment, commentBlock("v", {}), true))
                                << read << TagList{} << "";

    QTest::newRow("ID3v2.3 in front")
        << bytes::id3v2Header(3, 20) + id3Body + flac << read << kRainAna << "";
    // Only version 2.4 has a footer. Here the flag must be ignored and 10 + 20 = 30 bytes skipped;
    // skipping 40 would land inside the FLAC data and miss the signature.
    QTest::newRow("ID3v2.3 with the footer flag has no footer")
        << bytes::id3v2Header(3, 20, true) + id3Body + flac << read << kRainAna << "";
    // The size in the header counts neither the header nor the footer, so the FLAC data starts at
    // 10 + 20 + 10 = 40.
    QTest::newRow("ID3v2.4 with footer in front")
        << bytes::id3v2Header(4, 20, true) + id3Body + "3DI" + std::string(7, '\0') + flac << read
        << kRainAna << "";
    // Skipping has to be repeated: the first tag ends at byte 30 and the second at 30 + 10 + 5 =
    // 45, where the signature is.
    QTest::newRow("two ID3 tags in front")
        << bytes::id3v2Header(3, 20) + id3Body + bytes::id3v2Header(4, 5) + "abcde" + flac << read
        << kRainAna << "";

    // The walk ends at byte 42 as the flag tells it to, but what follows is the comment block's
    // header and not audio. Reporting an empty list read whole would hide the two entries.
    QTest::newRow("last-block flag before the comment block")
        << flacFile(streamInfo(true) + flacBlock(kComment, kComments, true)) << ReadStatus::Damaged
        << TagList{}
        << "the metadata ends at byte 42 with neither audio nor the end of the file after it";
    QTest::newRow("no comment block: read whole, empty")
        << flacFile(streamInfo() + flacBlock(kPadding, std::string(10, '\0'), true)) << read
        << TagList{} << "";
    // The same blocks as in the row before but without the last flag, so another header is due at
    // byte 56, which is where the file ends.
    QTest::newRow("chain ends at the end of the file without a last block")
        << flacFile(streamInfo() + flacBlock(kPadding, std::string(10, '\0')))
        << ReadStatus::Truncated << TagList{}
        << "the file ends before the last metadata block at byte 56";
    // The byte named is where the next header should be, 42 + 4 + 100 = 146, and not the end of
    // the file, which is at 92.
    QTest::newRow("block before the comments runs past the end of the file")
        << flacFile(streamInfo() + bytes::flacBlock(kPicture, std::string(100, 'p')).substr(0, 50))
        << ReadStatus::Truncated << TagList{}
        << "the file ends before the last metadata block at byte 146";
    // Entry 2 has its length at bytes 85 to 88, and only 4 of its 10 bytes are left before byte
    // 93. Entry 1 is complete and is kept.
    QTest::newRow("comment block cut off by the end of the file")
        << flacFile(streamInfo() + flacBlock(kComment, kComments, true)).substr(0, 93)
        << ReadStatus::Truncated << TagList{"TITLE=Rain"}
        << "entry 2 of 2 at byte 85 is cut off by the end of the file at byte 93";
    // A length of 40 ends the block at 46 + 40 = 86, in the middle of entry 2's length field. The
    // file itself goes on, so the block is at fault, and the result is damaged rather than
    // truncated.
    QTest::newRow("comment block shorter than its entries")
        << flacFile(streamInfo() + std::string(1, kComment) + bytes::be24(40) + kComments +
                    flacBlock(kPadding, std::string(10, '\0'), true))
        << ReadStatus::Damaged << TagList{"TITLE=Rain"}
        << "entry 2 of 2 runs past the end of the block at byte 85";

    // The header promises 103 bytes and the file holds 53 of them. All the entries are there, but
    // the block is not, so they are handed over without the file counting as read whole.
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
    // The padding block takes 10,004 bytes, which puts the comment header at byte 10046, its
    // content at 10050 and the end of the file at 10103.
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
    // Type 127 is invalid in the format, so the walk stops there and the comment block behind it
    // is not used.
    QTest::newRow("invalid block type 127 before the comments")
        << flacFile(streamInfo() + flacBlock(127, "abcd") + flacBlock(kComment, kComments, true))
        << ReadStatus::Damaged << TagList{} << "invalid metadata block type 127 at byte 42";

    // A file that is not FLAC leaves the list as it was, so the stale entry is still expected.
    // Damaged and truncated files do replace the list, if only with an empty one.
    QTest::newRow("wrong signature")
        << std::string("fLaX") + flac.substr(4) << ReadStatus::WrongSignature << TagList{"STALE=1"}
        << "not a FLAC file";
    QTest::newRow("Ogg file") << std::string("OggS") + std::string(100, '\0')
                              << ReadStatus::WrongSignature << TagList{"STALE=1"}
                              << "not a FLAC file";
    QTest::newRow("empty file") << std::string() << ReadStatus::WrongSignature << TagList{"STALE=1"}
                                << "not a FLAC file";
    // The tag claims 1,000 bytes, more than the file has. The FLAC data that in fact starts at
    // byte 30 must not be searched for.
    QTest::newRow("ID3 tag reaching past the end")
        << bytes::id3v2Header(3, 1000) + id3Body + flac << ReadStatus::WrongSignature
        << TagList{"STALE=1"} << "not a FLAC file";
}

// Each file is a tagged one with one byte changed: a header's type, its last flag, or its
// length off by one. Each is read whole with the right list, or not read whole.
void TestFlacReader::oneFlipAway_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<TagList>("entries");
    QTest::addColumn<QString>("detail");

    const auto damaged = ReadStatus::Damaged;
    const auto truncated = ReadStatus::Truncated;
    const TagList none;
    // The signature takes 4 bytes, STREAMINFO 38 and SEEKTABLE 4 + 18 = 22, which makes 64. The
    // block's length is in bytes 65 to 67.
    constexpr std::size_t kCommentHeader = 64;
    QTest::newRow("unchanged") << kTagged << ReadStatus::Read << kRainAna << "";

    // The comment block marked as each other type.
    const auto marked = [&](std::uint8_t type) {
        // 0x80 keeps the last flag set, so only the type differs from kTagged.
        return withByte(kTagged, kCommentHeader, static_cast<std::uint8_t>(0x80 | type));
    };
    QTest::newRow("comment block marked STREAMINFO")
        << marked(kStreamInfo) << damaged << none
        << "the block at byte 64 is marked STREAMINFO but is not the first block";
    QTest::newRow("comment block marked PADDING")
        << marked(kPadding) << damaged << none
        << "the block at byte 64 is marked PADDING but holds a comment block";
    QTest::newRow("comment block marked APPLICATION")
        << marked(kApplication) << damaged << none
        << "the block at byte 64 is marked APPLICATION but holds a comment block";
    // The size alone gives it away: 53 is two seek points of 18 bytes and 17 bytes more.
    QTest::newRow("comment block marked SEEKTABLE")
        << marked(kSeekTable) << damaged << none
        << "the block at byte 64 is marked SEEKTABLE but is 53 bytes, not a multiple of 18";
    QTest::newRow("comment block marked CUESHEET")
        << marked(5) << damaged << none
        << "the block at byte 64 is marked CUESHEET but is 53 bytes, shorter than a cue sheet";
    QTest::newRow("comment block marked PICTURE")
        << marked(kPicture) << damaged << none
        << "the block at byte 64 is marked PICTURE but its 53 bytes are not a picture";
    // A reserved type is no fault in itself, as a later table has a block of type 7 that is
    // accepted. What counts here is that the content reads as a comment list.
    QTest::newRow("comment block marked reserved 12")
        << marked(12) << damaged << none
        << "the block at byte 64 is of the reserved type 12 but holds a comment block";
    QTest::newRow("comment block marked reserved 126")
        << marked(126) << damaged << none
        << "the block at byte 64 is of the reserved type 126 but holds a comment block";
    QTest::newRow("comment block marked invalid 127")
        << marked(127) << damaged << none << "invalid metadata block type 127 at byte 64";
    // The reader has what it needs once the comment block is read, so it does not matter that
    // audio follows where another header is now announced.
    QTest::newRow("comment block not marked last")
        << withByte(kTagged, kCommentHeader, kComment) << ReadStatus::Read << kRainAna << "";
    // Here the mislabelled block is not the last one. The walk goes on over good padding to the
    // audio, and the block must still be reported.
    QTest::newRow("comment block marked CUESHEET, PADDING after it")
        << withByte(kTaggedPadded, 42, 5) << damaged << none
        << "the block at byte 42 is marked CUESHEET but is 53 bytes, shorter than a cue sheet";

    // The last flag on each block before the comment block.
    const QString endsAt = QStringLiteral(
        "the metadata ends at byte %1 with neither audio nor the end of the file "
        "after it");
    // The metadata then ends at byte 42, where the SEEKTABLE header is, and that is no audio sync
    // code.
    QTest::newRow("STREAMINFO marked last")
        << withByte(kTagged, 4, 0x80 | kStreamInfo) << damaged << none << endsAt.arg(42);
    QTest::newRow("SEEKTABLE marked last")
        << withByte(kTagged, 42, 0x80 | kSeekTable) << damaged << none << endsAt.arg(64);

    // A length off by one sends the walk into another block's bytes.
    QTest::newRow("STREAMINFO one byte short")
        << withByte(kTagged, 7, 33) << truncated << none
        << "the file ends before the last metadata block at byte 196653";
    // The next header is looked for at byte 43. Its length comes from bytes 44 to 46, 00 12 00,
    // which is 4,608, and 43 + 4 + 4,608 = 4,655.
    QTest::newRow("STREAMINFO one byte long")
        << withByte(kTagged, 7, 35) << truncated << none
        << "the file ends before the last metadata block at byte 4655";
    // The walk reads a header at byte 63, the last one of the seek point. The comment header's 84
    // 00 00 becomes the length 8,650,752, and 63 + 4 more gives 8,650,819.
    QTest::newRow("SEEKTABLE one byte short")
        << withByte(kTagged, 45, 17) << truncated << none
        << "the file ends before the last metadata block at byte 8650819";
    // The header is read at byte 65 with the length 00 35 11, the last of these being the low byte
    // of the vendor length. That is 13,585, and 65 + 4 + 13,585 = 13,654.
    QTest::newRow("SEEKTABLE one byte long")
        << withByte(kTagged, 45, 19) << truncated << none
        << "the file ends before the last metadata block at byte 13654";
    // The block now ends at byte 120, while entry 2, with its length at 107 and its text from 111,
    // needs to reach 121. Entry 1 is unharmed.
    QTest::newRow("comment block one byte short")
        << withByte(kTagged, 67, 52) << damaged << TagList{"TITLE=Rain"}
        << "entry 2 of 2 runs past the end of the block at byte 107";
    // The block takes in the first byte of the audio, which is left over after the last entry and
    // so does no harm.
    QTest::newRow("comment block one byte long")
        << withByte(kTagged, 67, 54) << ReadStatus::Read << kRainAna << "";

    // A cue sheet with no catalogue number reads as an empty comment block, its tracks
    // left over.
    QTest::newRow("cue sheet before the comments marked VORBIS_COMMENT")
        << flacFile(streamInfo() + flacBlock(kComment, bytes::flacCueSheet({1, 0})) +
                    flacBlock(kComment, kComments, true)) +
               kAudio
        << damaged << none
        << "the block at byte 42 is marked VORBIS_COMMENT but has no entries, and 472 bytes "
           "after its entry count";
    // Counterpart of the row above: with a count of 0 and nothing after it, the block really is
    // empty. It is also the first comment block, so the entries in the second one are not looked
    // at.
    QTest::newRow("an empty comment block, nothing after its entry count")
        << flacFile(streamInfo() + flacBlock(kComment, commentBlock("", {})) +
                    flacBlock(kComment, kComments, true)) +
               kAudio
        << ReadStatus::Read << none << "";

    // The same in files flac and metaflac wrote, their comment block at byte 64.
    const std::string encoded = fixture("flac-tags.flac");
    QTest::newRow("flac-tags.flac, comment block marked CUESHEET")
        << withByte(encoded, 64, 0x85) << damaged << none
        << "the block at byte 64 is marked CUESHEET but is 118 bytes, shorter than a cue sheet";
    QTest::newRow("flac-tags.flac, SEEKTABLE marked last")
        << withByte(encoded, 42, 0x83) << damaged << none << endsAt.arg(64);
    QTest::newRow("flac-cuesheet-first.flac, CUESHEET marked VORBIS_COMMENT")
        << withByte(fixture("flac-cuesheet-first.flac"), 64, kComment) << damaged << none
        << "the block at byte 64 is marked VORBIS_COMMENT but has no entries, and 472 bytes "
           "after its entry count";
}

// Files with no comment block: read whole as an empty list when their blocks are what
// their types say and audio or the end of the file follows them, damaged otherwise.
void TestFlacReader::withoutCommentBlock_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<TagList>("entries");
    QTest::addColumn<QString>("detail");

    const auto read = ReadStatus::Read;
    const auto damaged = ReadStatus::Damaged;
    const TagList none;
    const std::string padding = flacBlock(kPadding, std::string(16, '\0'), true);
    std::string noSamples = flacStreamInfo();
    // Bytes 13 to 33 hold the low bits of the sample size, the 36-bit total of samples and the MD5
    // sum, all set to zero here. Replacing 21 bytes by 21 keeps the block at 34 bytes.
    noSamples.replace(13, 21, std::string(21, '\0'));

    QTest::newRow("no comment block")
        << flacFile(streamInfo() + flacBlock(kSeekTable, kSeekPoint) + padding) + kAudio << read
        << none << "";
    QTest::newRow("only STREAMINFO and PADDING")
        << flacFile(streamInfo() + padding) + kAudio << read << none << "";
    // The metadata ends exactly where the file does, which is accepted just as audio after it is.
    QTest::newRow("STREAMINFO with total samples 0 and no frames")
        << flacFile(flacBlock(kStreamInfo, noSamples, true)) << read << none << "";
    QTest::newRow("STREAMINFO alone, then audio")
        << flacFile(streamInfo(true)) + kAudio << read << none << "";
    // A single 0xFF as the very last byte may be the start of a sync code and is accepted. With a
    // different second byte it is not, as the row with 0xFF and 0x00 shows.
    QTest::newRow("cut after the first byte of the audio")
        << flacFile(streamInfo(true)) + kAudio.substr(0, 1) << read << none << "";
    // The lowest bit of the second sync byte tells fixed block sizes (0xF8) from variable ones
    // (0xF9), so both values have to count as audio.
    QTest::newRow("sync code of a variable block size")
        << flacFile(streamInfo(true)) + "\xff\xf9" + kAudio.substr(2) << read << none << "";
    // Guards against checks that are too strict. The 36 bytes of 0xFF are two placeholder seek
    // points, and type 7 is reserved but does not hold a comment list.
    QTest::newRow("every other type, each as it should be")
        << flacFile(streamInfo() + flacBlock(kApplication, "abcdsome data") +
                    flacBlock(5, bytes::flacCueSheet({1, 2, 0})) +
                    flacBlock(kPicture, bytes::flacPicture("image/png", "PNG")) +
                    flacBlock(kSeekTable, std::string(36, '\xff')) + flacBlock(7, "abcd") +
                    flacBlock(kPadding, std::string(8, '\0')) + padding) +
               kAudio
        << read << none << "";

    QTest::newRow("STREAMINFO of 33 bytes")
        << flacFile(flacBlock(kStreamInfo, flacStreamInfo().substr(1), true)) << damaged << none
        << "the block at byte 4 is marked STREAMINFO but is 33 bytes, not 34";
    QTest::newRow("a second STREAMINFO")
        << flacFile(streamInfo() + streamInfo(true)) + kAudio << damaged << none
        << "the block at byte 42 is marked STREAMINFO but is not the first block";
    // Without tracks a cue sheet is 396 bytes, long enough to pass the length check, so only its
    // track count can give it away.
    std::string noTracks = bytes::flacCueSheet({});
    QTest::newRow("cue sheet without tracks")
        << flacFile(streamInfo() + flacBlock(5, noTracks, true)) + kAudio << damaged << none
        << "the block at byte 42 is marked CUESHEET but lists no tracks";
    std::string moreTracks = bytes::flacCueSheet({1});
    // Byte 395 is the track count, the last byte before the tracks. One track with one index point
    // takes 36 + 12 = 48 bytes, so the 444 bytes have room for one track and not for two.
    moreTracks[395] = 2;
    QTest::newRow("cue sheet counting a track it does not hold")
        << flacFile(streamInfo() + flacBlock(5, moreTracks, true)) + kAudio << damaged << none
        << "the block at byte 42 is marked CUESHEET but its track count, 2, does not fit its 444 "
           "bytes";
    QTest::newRow("cue sheet with a byte after its tracks")
        << flacFile(streamInfo() + flacBlock(5, bytes::flacCueSheet({1}) + "x", true)) + kAudio
        << damaged << none
        << "the block at byte 42 is marked CUESHEET but its track count, 1, does not fit its 445 "
           "bytes";
    QTest::newRow("picture with a byte after its data")
        << flacFile(streamInfo() +
                    flacBlock(kPicture, bytes::flacPicture("image/png", "PNG") + "x", true)) +
               kAudio
        << damaged << none
        << "the block at byte 42 is marked PICTURE but its 50 bytes are not a picture";
    // Leaving out the first 4 of 49 bytes shifts each field of the picture, so its lengths no
    // longer add up to the block's size. The padding puts the block beyond the bytes read first,
    // so the check must fetch what it needs.
    QTest::newRow("picture ahead of the data past the first read")
        << flacFile(streamInfo() + flacBlock(kPadding, std::string(10000, '\0')) +
                    flacBlock(kPicture, bytes::flacPicture("image/png", "PNG").substr(4), true)) +
               kAudio
        << damaged << none
        << "the block at byte 10046 is marked PICTURE but its 45 bytes are not a picture";
    QTest::newRow("something else after the metadata")
        << flacFile(streamInfo() + padding) + "RIFF" << damaged << none
        << "the metadata ends at byte 62 with neither audio nor the end of the file after it";
    QTest::newRow("a lone 0xFF byte and more after the metadata")
        << flacFile(streamInfo() + padding) + std::string("\xff\x00", 2) << damaged << none
        << "the metadata ends at byte 62 with neither audio nor the end of the file after it";
    // Both the SEEKTABLE and the CUESHEET are too short for their types. The message must name the
    // one that comes first in the file.
    QTest::newRow("the first block unlike its type is named")
        << flacFile(streamInfo() + flacBlock(kSeekTable, "x") + flacBlock(5, "y") + padding) +
               kAudio
        << damaged << none
        << "the block at byte 42 is marked SEEKTABLE but is 1 bytes, not a multiple of 18";
    QTest::newRow("padding holding a comment block before the last block")
        << flacFile(streamInfo() + flacBlock(kPadding, kComments) + padding) + kAudio << damaged
        << none << "the block at byte 42 is marked PADDING but holds a comment block";
    // The seek table is wrong as well, but a file that ends early is reported as truncated before
    // that is held against it. The file ends at 42 + 5 + 50 = 97.
    QTest::newRow("the end of the file cuts the last block: truncated, not damaged")
        << flacFile(streamInfo() + flacBlock(kSeekTable, "x") +
                    flacBlock(kPadding, std::string(100, '\0'), true).substr(0, 50))
        << ReadStatus::Truncated << none
        << "the last metadata block is cut off by the end of the file at byte 97";
}

void TestFlacReader::getComments() {
    QFETCH(std::string, file);
    QFETCH(ReadStatus, status);
    QFETCH(TagList, entries);
    QFETCH(QString, detail);

    const Load load = loadWith<FlacReader>(writeFile(dir_, QStringLiteral("song.flac"), file));
    QCOMPARE(load.outcome.status, status);
    QCOMPARE(load.list, entries);
    // With these two statuses the list still holds the entry from before the read, so its size
    // says nothing about the entries read.
    if (status != ReadStatus::WrongSignature && status != ReadStatus::CannotOpen) {
        QCOMPARE(load.outcome.entries, entries.size());
    }
    if (!detail.isEmpty()) QCOMPARE(QString::fromStdString(load.outcome.detail), detail);
}

void TestFlacReader::cannotOpen_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    // The rows need real files in this directory, so without it there is nothing to test.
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

    // The name ends in .flac or has no sound suffix at all, but the format is passed in, so both
    // readers must refuse the path with the same words.
    for (const SoundFormat format : {SoundFormat::Flac, SoundFormat::Ogg}) {
        TagList list{"STALE=1"};
        const ReadOutcome outcome = readSoundTags(format, path.toStdString(), list);
        QCOMPARE(outcome.status, ReadStatus::CannotOpen);
        QCOMPARE(QString::fromStdString(outcome.detail), reason);
        QCOMPARE(QString::fromStdString(outcome.describe()),
                 QStringLiteral("cannot open: ") + reason);
        // A file that could not be opened must leave the caller's list untouched.
        QCOMPARE(list, TagList{"STALE=1"});
    }
}

void TestFlacReader::readOnlyFileIsRead() {
    const std::string path =
        writeFile(dir_, QStringLiteral("readonly.flac"),
                  flacFile(streamInfo() + flacBlock(kComment, kComments, true)));
    // Write permission is taken away, so a reader that asked to open the file for writing as well
    // would be refused by the system under an ordinary account.
    QVERIFY(
        QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::ReadGroup));
    const Load load = loadWith<FlacReader>(path);
    QCOMPARE(load.outcome.status, ReadStatus::Read);
    QCOMPARE(load.list, kRainAna);
}

QTEST_APPLESS_MAIN(TestFlacReader)
#include "tst_flacreader.moc"
