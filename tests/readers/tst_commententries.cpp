// The entries handed over where they lie in the bytes read: the same entries, byte for
// byte, as the expected patches and as the list of strings, whole, partial or empty.
#include <QTest>
#include <algorithm>
#include <iterator>

#include "ByteBuilder.h"
#include "CommentEntries.h"
#include "ReaderTesting.h"

Q_DECLARE_METATYPE(SoundFormat)

namespace {
const QString kFixtures = QStringLiteral(VELMORA_FIXTURES);

// Strings made from the views as they are visited, not through toTagList.
TagList visited(const CommentEntries& entries) {
    TagList list;
    for (const std::string_view entry : entries) list.emplace_back(entry);
    return list;
}

TagList patchEntries(const QByteArray& patch) {
    TagList entries;
    qsizetype from = 0;
    for (qsizetype end; (end = patch.indexOf("\r\n", from)) >= 0; from = end + 2)
        entries.push_back(patch.mid(from, end - from).toStdString());
    return entries;
}

// Entries whose bytes a careless walk would get wrong: empty, no "=", a NUL, a byte that
// is not UTF-8, lengths whose bytes are 0x80 and more, one larger than a read window.
const TagList kOdd{"",
                   "NO EQUALS SIGN",
                   std::string("A=b\0c", 5),
                   "TITLE=Caf\xe9",
                   "LYRICS=" + std::string(300, 'l'),
                   "PICTURE=" + std::string(200 * 1024, 'p'),
                   "END=1"};

// Ten entries of 1,000 bytes each with its length field. With at most 17 lacing values
// a page, a page holds 4,335 bytes of the packet; the packet's first 16 bytes are the
// header type, "vorbis", the vendor "v" and the count, so its first two pages hold
// entries 1 to 8 whole (16 + 8 * 1,000 = 8,016 <= 8,670) and the ninth in part.
const TagList kTen = [] {
    TagList list;
    for (char c = 'a'; c < 'a' + 10; ++c) list.push_back("E=" + std::string(994, c));
    return list;
}();

std::string oggVorbis(const std::string& commentPacket) {
    return bytes::oggStream(1, bytes::oggHeaderPackets(OggCodec::Vorbis, commentPacket), 17);
}

// The file up to the end of its nth page.
std::string pagesOf(const std::string& file, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) {
        const auto segments = static_cast<unsigned char>(file[end + 26]);
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s)
            body += static_cast<unsigned char>(file[end + 27 + s]);
        end += 27 + segments + body;
    }
    return file.substr(0, end);
}

TagList firstOf(const TagList& list, std::size_t n) { return {list.begin(), list.begin() + n}; }
}  // namespace

class TestCommentEntries : public QObject {
    Q_OBJECT
private slots:
    void fixtures_data();
    void fixtures();
    void byteBuilt_data();
    void byteBuilt();
    void leftAsItWas_data();
    void leftAsItWas();
    void visitsAgainAndSwaps();

private:
    QTemporaryDir dir_;
};

void TestCommentEntries::fixtures_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"flac-tags.flac", "flac-picture-first.flac", "flac-many-blocks.flac",
          "flac-no-comments.flac", "vorbis-tags.ogg", "vorbis-long.ogg", "opus-long.opus",
          "opus-picture.opus", "speex-long.spx", "flac-long.oga"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestCommentEntries::fixtures() {
    QFETCH(QString, name);
    const std::string path = (kFixtures + QLatin1Char('/') + name).toStdString();
    const SoundFormat format = soundFormatOf(path);

    CommentEntries entries;
    const ReadOutcome outcome = readSoundComments(format, path, entries);
    QCOMPARE(outcome.status, ReadStatus::Read);
    QCOMPARE(outcome.entries, entries.size());
    const TagList expected = patchEntries(testfiles::read(kFixtures + QStringLiteral("/expected/") +
                                                          name + QStringLiteral(".patch")));
    QCOMPARE(visited(entries), expected);

    TagList list{"STALE=1"};
    const ReadOutcome listOutcome = readSoundTags(format, path, list);
    QCOMPARE(listOutcome.status, outcome.status);
    QCOMPARE(listOutcome.vendor, outcome.vendor);
    QCOMPARE(list, visited(entries));
    QCOMPARE(entries.toTagList(), list);
}

void TestCommentEntries::byteBuilt_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<SoundFormat>("format");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<TagList>("expected");

    using namespace bytes;
    const auto flac = SoundFormat::Flac;
    const auto ogg = SoundFormat::Ogg;
    const std::string oddFlac = flacFile(kOdd, "v");
    const std::string oddBlock = commentBlock("v", kOdd);
    // The comment block starts after "fLaC", the STREAMINFO block and its own header.
    const std::size_t blockStart = 4 + 4 + 34 + 4;
    const std::size_t thirdEntryEnd = 4 + 1 + 4 + (4 + 0) + (4 + 14) + (4 + 5);

    QTest::newRow("FLAC, empty list") << flacFile({}, "v") << flac << ReadStatus::Read << TagList{};
    QTest::newRow("FLAC without a comment block")
        << bareFlacFile() << flac << ReadStatus::Read << TagList{};
    QTest::newRow("FLAC, odd entries") << oddFlac << flac << ReadStatus::Read << kOdd;
    QTest::newRow("FLAC cut inside entry 4") << oddFlac.substr(0, blockStart + thirdEntryEnd + 6)
                                             << flac << ReadStatus::Truncated << firstOf(kOdd, 3);
    QTest::newRow("FLAC cut inside the vendor string")
        << oddFlac.substr(0, blockStart + 3) << flac << ReadStatus::Truncated << TagList{};
    // A count of 9 with seven entries in a block that is all there.
    QTest::newRow("FLAC, entry count past the end of the block")
        << "fLaC" + flacBlock(0, flacStreamInfo()) +
               flacBlock(4, oddBlock.substr(0, 5) + le32(9) + oddBlock.substr(9), true)
        << flac << ReadStatus::Damaged << kOdd;
    QTest::newRow("FLAC, entry 2's length past the end of the block")
        << "fLaC" + flacBlock(0, flacStreamInfo()) +
               flacBlock(4,
                         commentBlock("v", {}).substr(0, 5) + le32(2) + le32(3) + "A=1" +
                             le32(1000) + "B=2",
                         true)
        << flac << ReadStatus::Damaged << TagList{"A=1"};

    QTest::newRow("Ogg Vorbis, empty list")
        << oggVorbis(vorbisCommentPacket("v", {})) << ogg << ReadStatus::Read << TagList{};
    QTest::newRow("Ogg Vorbis, odd entries over pages")
        << oggVorbis(vorbisCommentPacket("v", kOdd)) << ogg << ReadStatus::Read << kOdd;
    QTest::newRow("Ogg Vorbis cut after the second comment page")
        << pagesOf(oggVorbis(vorbisCommentPacket("v", kTen)), 3) << ogg << ReadStatus::Truncated
        << firstOf(kTen, 8);
    QTest::newRow("Ogg Vorbis cut inside the third comment page")
        << pagesOf(oggVorbis(vorbisCommentPacket("v", kTen)), 4).substr(0, 8900) << ogg
        << ReadStatus::Truncated << firstOf(kTen, 8);
    std::string withoutFraming = vorbisCommentPacket("v", kTen);
    withoutFraming.pop_back();
    QTest::newRow("Ogg Vorbis without its framing bit")
        << oggVorbis(withoutFraming) << ogg << ReadStatus::Damaged << kTen;
    const std::string countPastTheEnd = oggCommentPacket(
        OggCodec::Opus, commentBlock("v", {}).substr(0, 5) + le32(3) + le32(3) + "A=1");
    QTest::newRow("Opus, entry count past the end of the packet")
        << oggStream(1, oggHeaderPackets(OggCodec::Opus, countPastTheEnd)) << ogg
        << ReadStatus::Damaged << TagList{"A=1"};
}

void TestCommentEntries::byteBuilt() {
    QFETCH(std::string, file);
    QFETCH(SoundFormat, format);
    QFETCH(ReadStatus, status);
    QFETCH(TagList, expected);
    const std::string path = writeFile(
        dir_,
        format == SoundFormat::Ogg ? QStringLiteral("built.ogg") : QStringLiteral("built.flac"),
        file);

    // A list that holds entries already, which a read must replace.
    CommentEntries entries;
    QCOMPARE(
        readSoundComments(SoundFormat::Ogg,
                          (kFixtures + QStringLiteral("/vorbis-tags.ogg")).toStdString(), entries)
            .status,
        ReadStatus::Read);
    QVERIFY(!entries.empty());

    const ReadOutcome outcome = readSoundComments(format, path, entries);
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.entries, entries.size());
    QCOMPARE(visited(entries), expected);

    TagList list{"STALE=1"};
    const ReadOutcome listOutcome = readSoundTags(format, path, list);
    QCOMPARE(listOutcome.status, outcome.status);
    QCOMPARE(listOutcome.detail, outcome.detail);
    QCOMPARE(list, visited(entries));
}

// A file that is not read at all leaves the entries of the file read before.
void TestCommentEntries::leftAsItWas_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::string>("content");  // none: the file is not written
    QTest::addColumn<std::string>("tail");     // bytes after the name
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("gone.flac") << std::string() << std::string()
                             << ReadStatus::CannotOpen
                             << QStringLiteral("cannot open: No such file or directory");
    QTest::newRow("not a FLAC file")
        << QStringLiteral("fake.flac") << std::string("OggS and more") << std::string()
        << ReadStatus::WrongSignature << QStringLiteral("not a FLAC file");
    QTest::newRow("not an Ogg file")
        << QStringLiteral("fake.ogg") << std::string("fLaC and more") << std::string()
        << ReadStatus::WrongSignature << QStringLiteral("not an Ogg file");
    QTest::newRow("not a sound file name")
        << QStringLiteral("notes.txt") << std::string("TITLE=Rain") << std::string()
        << ReadStatus::WrongSignature << QStringLiteral("not an Ogg or FLAC file name");
    // The system would take the name to its NUL, and open rain.flac.
    QTest::newRow("a name holding a NUL byte")
        << QStringLiteral("rain.flac") << std::string() << std::string("\0.flac", 6)
        << ReadStatus::CannotOpen << QStringLiteral("cannot open: the name holds a NUL byte");
}

void TestCommentEntries::leftAsItWas() {
    QFETCH(QString, name);
    QFETCH(std::string, content);
    QFETCH(std::string, tail);
    QFETCH(ReadStatus, status);
    QFETCH(QString, reason);
    const TagList before{"TITLE=Rain", "ARTIST=Ana"};
    CommentEntries entries;
    readSoundComments(SoundFormat::Flac,
                      writeFile(dir_, QStringLiteral("rain.flac"), bytes::flacFile(before, "v")),
                      entries);

    const std::string path =
        (content.empty() ? dir_.filePath(name).toStdString() : writeFile(dir_, name, content)) +
        tail;
    const ReadOutcome outcome = readSoundComments(soundFormatOf(path), path, entries);
    QCOMPARE(QString::fromStdString(outcome.describe()), reason);
    QCOMPARE(outcome.status, status);
    QCOMPARE(visited(entries), before);
}

// The entries can be walked again from any point, and change hands whole.
void TestCommentEntries::visitsAgainAndSwaps() {
    const TagList rain{"TITLE=Rain", "ARTIST=Ana"};
    CommentEntries odd;
    CommentEntries two;
    readSoundComments(SoundFormat::Flac,
                      writeFile(dir_, QStringLiteral("odd.flac"), bytes::flacFile(kOdd, "v")), odd);
    readSoundComments(SoundFormat::Flac,
                      writeFile(dir_, QStringLiteral("two.flac"), bytes::flacFile(rain, "v")), two);

    auto second = std::next(odd.begin());
    const auto kept = second;
    QCOMPARE(*second++, std::string_view(kOdd[1]));
    QCOMPARE(*second, std::string_view(kOdd[2]));
    QCOMPARE(*kept, std::string_view(kOdd[1]));
    QCOMPARE(std::size_t(std::distance(odd.begin(), odd.end())), kOdd.size());
    QVERIFY(std::ranges::equal(odd, kOdd));

    odd.swap(two);
    QCOMPARE(visited(odd), rain);
    QCOMPARE(visited(two), kOdd);

    two.clear();
    QVERIFY(two.empty());
    QCOMPARE(two.size(), std::size_t{0});
    QVERIFY(two.begin() == two.end());
    QCOMPARE(visited(two), TagList{});
}

QTEST_APPLESS_MAIN(TestCommentEntries)
#include "tst_commententries.moc"
