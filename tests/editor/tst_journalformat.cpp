// The journal's bytes: what one run writes, the next reads back exactly, and a journal
// damaged in any way gives nothing but the reason.
#include <QCryptographicHash>
#include <QTest>
#include <string>
#include <vector>

#include "EntryListCodec.h"
#include "JournalFormat.h"
#include "TagList.h"
#include "TestFiles.h"

// Test data columns carry their values through Qt's meta-type system. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::string)

namespace {
// The entries of an encoder's file with a picture, as its patch holds them.
TagList pictureEntries() {
    const QByteArray patch =
        testfiles::read(QStringLiteral(VELMORA_FIXTURES "/expected/opus-picture.opus.patch"));
    TagList entries;
    // Each line carries one byte more than its entry, which chopped(1) drops. A newline at the end
    // of the patch leaves an empty last piece; it is passed over, as there is no byte to chop from
    // it and it would add an entry the file does not have.
    for (const QByteArray& line : patch.split('\n')) {
        if (!line.isEmpty()) entries.push_back(line.chopped(1).toStdString());
    }
    return entries;
}

// The values are chosen to be easy to lose: a modification time below zero, which must keep its
// sign through an unsigned field, and an audio identity of 10 bytes that counts both the NUL
// inside it and the literal's closing one.
JournalHeader header(std::string path, std::string id) {
    JournalHeader made;
    made.updatedMs = 1718000000123;
    made.soundPath = std::move(path);
    made.soundId = std::move(id);
    made.file = {123456, -5};
    made.audioIdentity = std::string("FLAC\x01\0md5", 10);
    return made;
}

using Conflicts = std::vector<ListMerge::Conflict>;

// The parameters name the entries first, but encodeJournal takes the loaded list before them;
// swapping the two would still compile. The views are held in locals so that they last through the
// call.
std::string journal(const JournalHeader& made, const TagList& entries,
                    const TagList& loaded = {"TITLE=Rain"}, const Conflicts& conflicts = {}) {
    const auto loadedViews = viewsOf(loaded);
    const auto entryViews = viewsOf(entries);
    return encodeJournal(made, {loadedViews, entryViews, conflicts}).value();
}

// Gives the 32 raw bytes, not hex, as the journal stores them. The view is made with a length, so
// NULs in the input are hashed too.
std::string sha256(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toStdString();
}

// Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00. The shift binds
// tighter than the mask, so each turn takes one byte.
std::string u32Le(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += char(value >> (8 * i) & 0xFF);
    return bytes;
}

// The low half goes first, which keeps all eight bytes in little-endian order.
std::string u64Le(std::uint64_t value) {
    return u32Le(std::uint32_t(value & 0xFFFFFFFF)) + u32Le(std::uint32_t(value >> 32));
}

// A 32-bit length, then the bytes with no terminator: "/p" becomes 02 00 00 00 2F 70.
std::string sized(const std::string& bytes) { return u32Le(std::uint32_t(bytes.size())) + bytes; }

// A journal as version 1 of the format wrote it, byte by byte as its manual gave it.
std::string formatOneJournal(const JournalHeader& made, const TagList& loaded,
                             const TagList& entries) {
    // Format 1 keeps only this identity of the loaded list, not the list itself, and has no place
    // for an audio identity or conflicts.
    const ListIdentity identity = identityOf(viewsOf(loaded));
    const std::string list = encodeEntryList(entries).value();
    const std::string body =
        "VLJN" + u32Le(1) + u64Le(std::uint64_t(made.updatedMs)) + sized(made.soundPath) +
        sized(made.soundId) + u32Le(identity.entries) + u64Le(identity.bytes) +
        std::string(identity.sha256.begin(), identity.sha256.end()) + u64Le(made.file.size) +
        u64Le(std::uint64_t(made.file.modifiedMs)) + u64Le(list.size()) + list;
    // The checksum covers all that stands before it, the "VLJN" and the format number included.
    return body + sha256(body);
}

// A small journal, so that every cut and every byte can be tried.
const std::string kSmall = journal(header("/m\xfasica/caf\xe9.flac", "id\xff"),
                                   {"TITLE=Rain", "A=caf\xe9", "", std::string("N=\0x", 4)},
                                   {"TITLE=Rain"}, {{"A=1", "A=2", 1}, {std::nullopt, "B=1", 2}});
}  // namespace

class TestJournalFormat : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("id");
        QTest::addColumn<TagList>("entries");
        // This row and the next must not come back alike: no entries at all, and one entry of no
        // bytes.
        QTest::newRow("an empty list, no sound id")
            << std::string("/s/song.flac") << std::string() << TagList{};
        QTest::newRow("one empty entry")
            << std::string("/s/song.flac") << std::string("42") << TagList{""};
        // In the second entry C3 opens a two-byte UTF-8 sequence that 28 does not continue. Any
        // conversion to text on the way would change such bytes, and the NULs and line breaks
        // would cut or split an entry that was not stored by length.
        QTest::newRow("entries, path and id that are not UTF-8")
            << std::string("/m\xfasica/caf\xe9.ogg") << std::string("\xff\xfe id\t")
            << TagList{"ARTIST=caf\xe9", "B=\xc3\x28\xff", std::string("N=\0a\0", 5),
                       "MIX=a\rb\r\nc\nd"};
        // The short entry after the 1048576 letters shows that reading goes on at the right byte
        // after a long value.
        QTest::newRow("a 1 MB value") << std::string("/s/song.flac") << std::string("7")
                                      << TagList{"BIG=" + std::string(1 << 20, 'a'), "Z=9"};
        QTest::newRow("an encoder's picture entry")
            << std::string("/s/cover.opus") << std::string() << pictureEntries();
    }
    void roundTrip() {
        QFETCH(std::string, path);
        QFETCH(std::string, id);
        QFETCH(TagList, entries);
        const JournalHeader written = header(path, id);
        const TagList loaded{"TITLE=Rain", "ARTIST=caf\xe9"};
        // Covers both sides present, each side missing in turn, and both present but empty: an
        // empty string must not come back as a missing side. The numbers 0, 3, 7, 1 are unsorted
        // and run past the end of the shorter lists, so they must be returned as written, in the
        // same order.
        const Conflicts conflicts{{"TITLE=Storm", "TITLE=Rain!", 0},
                                  {std::nullopt, "ARTIST=Ana", 3},
                                  {"ALBUM=\xff", std::nullopt, 7},
                                  {"", "", 1}};
        const JournalDecode read = decodeJournal(journal(written, entries, loaded, conflicts));
        // Compared before ok(), so that a failing row prints the decoder's reason.
        QCOMPARE(read.detail, std::string());
        QVERIFY(read.ok());
        QCOMPARE(read.format, kJournalFormat);
        QVERIFY(read.header == written);
        QCOMPARE(read.entries, entries);
        QVERIFY(read.loaded);
        QCOMPARE(*read.loaded, loaded);
        QVERIFY(read.conflicts == conflicts);
    }

    // A journal an earlier version wrote is read: the list as it stands, and only the
    // identity of the list as loaded.
    void formatOneIsRead() {
        JournalHeader written = header("/s/caf\xe9.flac", "42");
        // Format 1 cannot carry it, so the header read back has it empty; left set, the comparison
        // of headers below would fail.
        written.audioIdentity.clear();
        const TagList loaded{"TITLE=Rain"};
        const TagList entries{"TITLE=Rain!", "B=\xff"};
        const JournalDecode read = decodeJournal(formatOneJournal(written, loaded, entries));
        QCOMPARE(read.detail, std::string());
        QCOMPARE(read.format, std::uint32_t(1));
        QVERIFY(read.header == written);
        QCOMPARE(read.entries, entries);
        // Without the loaded list itself, the identity is all there is to compare with.
        QVERIFY(!read.loaded);
        QVERIFY(read.loadedIdentity == identityOf(viewsOf(loaded)));
        QVERIFY(read.conflicts.empty());
    }

    // The bytes the manual page gives, so that a journal of this version is read by the
    // next: the lists are the clipboard's entry lists, and a SHA-256 of the rest closes it.
    void layout() {
        const TagList loaded{"A=0"};
        const TagList entries{"A=1"};
        const JournalHeader written = header("/p", "i");
        const std::string bytes = journal(written, entries, loaded, {{"A=0", "A=1", 0}});
        // A list's length takes 64 bits here, while the strings that go through sized() take 32.
        const auto list = [](const TagList& of) {
            const std::string encoded = encodeEntryList(of).value();
            return u64Le(encoded.size()) + encoded;
        };
        // Built by hand rather than with encodeJournal, so a change to the order or width of a
        // field fails here even if encoder and decoder still agree with each other. After the
        // conflict count of 1, the byte 03 goes with a conflict that has both sides; its number
        // follows in 64 bits, then the two sides.
        const std::string expected = "VLJN" + u32Le(2) + u64Le(std::uint64_t(written.updatedMs)) +
                                     sized("/p") + sized("i") + u64Le(written.file.size) +
                                     u64Le(std::uint64_t(written.file.modifiedMs)) +
                                     sized(written.audioIdentity) + list(loaded) + list(entries) +
                                     u32Le(1) + "\x03" + u64Le(0) + sized("A=0") + sized("A=1");
        QCOMPARE(bytes, expected + sha256(expected));
    }

    // What identifies the list loaded: its entry count, and the length and SHA-256 of its
    // entry list; two lists of the same bytes cut differently are told apart.
    void identity_data() {
        QTest::addColumn<TagList>("entries");
        QTest::newRow("none") << TagList{};
        QTest::newRow("one") << TagList{"ab"};
        QTest::newRow("the same bytes as two") << TagList{"a", "b"};
        QTest::newRow("not UTF-8") << TagList{"A=caf\xe9", ""};
    }
    void identity() {
        QFETCH(TagList, entries);
        // The hash is taken over the encoded list, not over the entries' bytes joined together, so
        // where one entry ends and the next begins counts too.
        const std::string list = encodeEntryList(entries).value();
        const ListIdentity identity = identityOf(viewsOf(entries));
        QCOMPARE(identity.entries, std::uint32_t(entries.size()));
        QCOMPARE(identity.bytes, std::uint64_t(list.size()));
        QCOMPARE(std::string(identity.sha256.begin(), identity.sha256.end()), sha256(list));
    }

    // Cut short anywhere, by a crash of an earlier version or a full disk: nothing is
    // taken from it.
    void cutAtEveryLength() {
        // Stops one byte short of the full size, since the whole journal is valid. Length 0 is
        // tried as well.
        for (std::size_t length = 0; length < kSmall.size(); ++length) {
            const JournalDecode read = decodeJournal(kSmall.substr(0, length));
            QVERIFY2(read.problem == JournalDecode::Problem::Damaged,
                     qPrintable(QString::number(length)));
            QVERIFY(!read.detail.empty());
            QVERIFY(read.entries.empty());
            QVERIFY(read.header.soundPath.empty());
        }
        // One byte too many is damage too, even though the whole journal stands before it.
        QCOMPARE(decodeJournal(kSmall + "x").problem, JournalDecode::Problem::Damaged);
    }

    // Any byte changed, in any way: nothing is taken from it, and a changed format
    // number is damage, not a journal of a newer version.
    void flippedBytes_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("lowest bit") << 0x01;
        QTest::newRow("highest bit") << 0x80;
        QTest::newRow("every bit") << 0xFF;
    }
    void flippedBytes() {
        QFETCH(int, mask);
        for (std::size_t at = 0; at < kSmall.size(); ++at) {
            std::string damaged = kSmall;
            // No mask is zero, so the byte always changes. At byte 4 the lowest-bit mask turns
            // format 2 into 3; that must still be damage, so the checksum has to be judged before
            // the format number is believed.
            damaged[at] = char(damaged[at] ^ mask);
            const JournalDecode read = decodeJournal(damaged);
            QVERIFY2(read.problem == JournalDecode::Problem::Damaged,
                     qPrintable(QString::number(at)));
            QVERIFY(read.entries.empty());
            QVERIFY(read.header.soundPath.empty());
        }
    }

    void refused_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<int>("problem");
        QTest::addColumn<std::string>("detail");
        QTest::newRow("empty") << std::string() << int(JournalDecode::Problem::Damaged)
                               << std::string("not a journal");
        QTest::newRow("an entry list, not a journal")
            << encodeEntryList({"A=1"}).value() << int(JournalDecode::Problem::Damaged)
            << std::string("not a journal");
        // With a matching checksum, the unknown number is believed and reported as Newer; the 40
        // zero bytes are not taken for fields.
        QTest::newRow("a newer format") <<
            [] {
                const std::string body = "VLJN" + u32Le(3) + std::string(40, '\0');
                return body + sha256(body);
            }() << int(JournalDecode::Problem::Newer)
                                        << std::string("format 3");
        QTest::newRow("format 0") <<
            [] {
                const std::string body = "VLJN" + u32Le(0);
                return body + sha256(body);
            }() << int(JournalDecode::Problem::Damaged)
                                  << std::string("format 0");
        // The same body without its checksum: the last 32 of its 48 bytes are zeros where the hash
        // should be. The message counts the whole input, 4 + 4 + 40.
        QTest::newRow("a newer format's number, the checksum not matching")
            << "VLJN" + u32Le(3) + std::string(40, '\0') << int(JournalDecode::Problem::Damaged)
            << std::string("its checksum does not match its 48 bytes: damaged or cut short");
        QTest::newRow("more conflicts than bytes for them")
            <<
            [] {
                // Every field up to the conflict count is well formed and the checksum is right,
                // so only the count can be refused: it claims a million conflicts and the body
                // ends right after it.
                const std::string empty = encodeEntryList(TagList{}).value();
                const std::string body = "VLJN" + u32Le(2) + u64Le(0) + sized("") + sized("") +
                                         u64Le(0) + u64Le(0) + sized("") + u64Le(empty.size()) +
                                         empty + u64Le(empty.size()) + empty + u32Le(1000000);
                return body + sha256(body);
            }()
            << int(JournalDecode::Problem::Damaged)
            << std::string("a field runs past the end at byte 88");
        // 4 + 4 + 31 is 39 bytes, one less than the magic, the format number and a 32-byte
        // checksum need.
        QTest::newRow("the checksum's bytes missing")
            << "VLJN" + u32Le(2) + std::string(31, '\0') << int(JournalDecode::Problem::Damaged)
            << std::string("cut short at byte 39");
        QTest::newRow("a checksum that matches over fields cut short")
            <<
            [] {
                // The path's length claims 99 bytes and none follow. The error names byte 16,
                // where that length starts after 4 + 4 + 8 bytes, not byte 20 where the fields
                // end.
                const std::string body = "VLJN" + u32Le(2) + std::string(8, '\0') + u32Le(99);
                return body + sha256(body);
            }()
            << int(JournalDecode::Problem::Damaged)
            << std::string("a field runs past the end at byte 16");
    }
    void refused() {
        QFETCH(std::string, bytes);
        QFETCH(int, problem);
        QFETCH(std::string, detail);
        const JournalDecode read = decodeJournal(bytes);
        // The problem is held as an int in the table, so the enum needs no registration as a
        // column type.
        QCOMPARE(int(read.problem), problem);
        QCOMPARE(read.detail, detail);
        // Holds for a newer format as well as for damage: no refused journal hands over entries.
        QVERIFY(read.entries.empty());
    }
};

QTEST_GUILESS_MAIN(TestJournalFormat)
#include "tst_journalformat.moc"
