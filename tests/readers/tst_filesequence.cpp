// One list read file after file, as velmora-tags does: the readers reuse their buffers
// and the list's memory, large entries among small ones, yet every file gives exactly its
// own entries.
#include <QTest>

#include "ByteBuilder.h"
#include "ReaderTesting.h"

Q_DECLARE_METATYPE(std::vector<TagList>)

namespace {
// These two entries are ten bytes each, so whatever a larger file left behind in the list or in a
// reader's buffer would show up here as a third entry or as extra bytes.
const TagList kSmall{"TITLE=Rain", "ARTIST=Ana"};
// The large entry is 23 + 307,200 = 307,223 bytes and lies between two short ones, so the entry
// after it is also checked.
const TagList kCover{"TITLE=Cover", "METADATA_BLOCK_PICTURE=" + std::string(300 * 1024, 'c'),
                     "ARTIST=Ben"};
const TagList kValues{"A=" + std::string(90 * 1024, 'a'), "B=" + std::string(80 * 1024, 'b')};

// 17 lacing values a page, as encoders lay out header pages.
std::string ogg(const TagList& entries) {
    // A page with 17 lacing values of at most 255 holds up to 4,335 bytes, so the large entry of
    // kCover is spread over at least 71 pages and has to be put together again.
    return bytes::oggFile(OggCodec::Vorbis, entries, "v", 17);
}

std::string flac(const TagList& entries) { return bytes::flacFile(entries, "v"); }
}  // namespace

class TestFileSequence : public QObject {
    Q_OBJECT
private slots:
    void sameList_data();
    void sameList();

private:
    QTemporaryDir dir_;
};

// Column "lists" runs parallel to "files": lists[i] is what the list must hold right after
// files[i] is read, so both vectors of a row need the same length.
void TestFileSequence::sameList_data() {
    QTest::addColumn<std::vector<std::string>>("files");
    QTest::addColumn<std::vector<TagList>>("lists");

    QTest::newRow("cover, small, cover") << std::vector{ogg(kCover), flac(kSmall), flac(kCover)}
                                         << std::vector{kCover, kSmall, kCover};
    // The large entry moves from index 1 to index 0, so memory that an earlier read left at one
    // index does not match the sizes of the next file.
    QTest::newRow("small, cover in another place, small")
        << std::vector{ogg(kSmall), ogg(TagList{kCover[1], kCover[0]}), flac(kSmall)}
        << std::vector{kSmall, TagList{kCover[1], kCover[0]}, kSmall};
    QTest::newRow("two large values, then a cover")
        << std::vector{flac(kValues), ogg(kValues), ogg(kCover)}
        << std::vector{kValues, kValues, kCover};
    // A list that was just filled with three entries must come out empty, first through the Ogg
    // reader and then through the FLAC one.
    QTest::newRow("cover, then no entries")
        << std::vector{ogg(kCover), ogg({}), flac({})} << std::vector{kCover, TagList{}, TagList{}};
}

void TestFileSequence::sameList() {
    QFETCH(std::vector<std::string>, files);
    QFETCH(std::vector<TagList>, lists);

    // The list lives outside the loop and is not cleared between files; a fresh one for each file
    // would leave the reuse untested.
    TagList list;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Each Ogg page starts with "OggS", so the content itself picks the file name and the
        // reader. A name may come up twice in a row, which is fine because each file is read
        // before the next is written.
        const bool isOgg = files[i].starts_with("OggS");
        const std::string path = writeFile(
            dir_, isOgg ? QStringLiteral("song.ogg") : QStringLiteral("song.flac"), files[i]);
        const ReadOutcome outcome =
            readSoundTags(isOgg ? SoundFormat::Ogg : SoundFormat::Flac, path, list);
        QCOMPARE(outcome.status, ReadStatus::Read);
        QCOMPARE(list, lists[i]);
    }
}

QTEST_APPLESS_MAIN(TestFileSequence)
#include "tst_filesequence.moc"
