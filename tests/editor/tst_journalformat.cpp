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

Q_DECLARE_METATYPE(std::string)

namespace {
// The entries of an encoder's file with a picture, as its patch holds them.
TagList pictureEntries() {
    const QByteArray patch =
        testfiles::read(QStringLiteral(VELMORA_FIXTURES "/expected/opus-picture.opus.patch"));
    TagList entries;
    for (const QByteArray& line : patch.split('\n')) {
        if (!line.isEmpty()) entries.push_back(line.chopped(1).toStdString());
    }
    return entries;
}

JournalHeader header(std::string path, std::string id) {
    JournalHeader made;
    made.updatedMs = 1718000000123;
    made.soundPath = std::move(path);
    made.soundId = std::move(id);
    const TagList loaded{"TITLE=Rain"};
    made.loaded = identityOf(viewsOf(loaded));
    made.file = {123456, -5};
    return made;
}

std::string journal(const JournalHeader& made, const TagList& entries) {
    return encodeJournal(made, viewsOf(entries)).value();
}

std::string sha256(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toStdString();
}

std::string u32Le(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += char(value >> (8 * i) & 0xFF);
    return bytes;
}

// A small journal, so that every cut and every byte can be tried.
const std::string kSmall = journal(header("/m\xfasica/caf\xe9.flac", "id\xff"),
                                   {"TITLE=Rain", "A=caf\xe9", "", std::string("N=\0x", 4)});
}  // namespace

class TestJournalFormat : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("id");
        QTest::addColumn<TagList>("entries");
        QTest::newRow("an empty list, no sound id")
            << std::string("/s/song.flac") << std::string() << TagList{};
        QTest::newRow("one empty entry")
            << std::string("/s/song.flac") << std::string("42") << TagList{""};
        QTest::newRow("entries, path and id that are not UTF-8")
            << std::string("/m\xfasica/caf\xe9.ogg") << std::string("\xff\xfe id\t")
            << TagList{"ARTIST=caf\xe9", "B=\xc3\x28\xff", std::string("N=\0a\0", 5),
                       "MIX=a\rb\r\nc\nd"};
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
        const JournalDecode read = decodeJournal(journal(written, entries));
        QCOMPARE(read.detail, std::string());
        QVERIFY(read.ok());
        QVERIFY(read.header == written);
        QCOMPARE(read.entries, entries);
    }

    // The bytes the manual page gives, so that a journal of this version is read by the
    // next: the list is the clipboard's entry list, and a SHA-256 of the rest closes it.
    void layout() {
        const TagList entries{"A=1"};
        const JournalHeader written = header("/p", "i");
        const std::string bytes = journal(written, entries);
        const std::string list = encodeEntryList(entries).value();
        const std::string body = bytes.substr(0, bytes.size() - 32);
        std::string expected = std::string("VLJN") + u32Le(1) +
                               u32Le(std::uint32_t(written.updatedMs & 0xFFFFFFFF)) +
                               u32Le(std::uint32_t(written.updatedMs >> 32)) + u32Le(2) + "/p" +
                               u32Le(1) + "i" + u32Le(1);
        QCOMPARE(body.substr(0, expected.size()), expected);
        QCOMPARE(body.substr(body.size() - list.size() - 8),
                 u32Le(std::uint32_t(list.size())) + u32Le(0) + list);
        QCOMPARE(bytes.substr(bytes.size() - 32), sha256(body));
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
        const std::string list = encodeEntryList(entries).value();
        const ListIdentity identity = identityOf(viewsOf(entries));
        QCOMPARE(identity.entries, std::uint32_t(entries.size()));
        QCOMPARE(identity.bytes, std::uint64_t(list.size()));
        QCOMPARE(std::string(identity.sha256.begin(), identity.sha256.end()), sha256(list));
    }

    // Cut short anywhere, by a crash of an earlier version or a full disk: nothing is
    // taken from it.
    void cutAtEveryLength() {
        for (std::size_t length = 0; length < kSmall.size(); ++length) {
            const JournalDecode read = decodeJournal(kSmall.substr(0, length));
            QVERIFY2(read.problem == JournalDecode::Problem::Damaged,
                     qPrintable(QString::number(length)));
            QVERIFY(!read.detail.empty());
            QVERIFY(read.entries.empty());
            QVERIFY(read.header.soundPath.empty());
        }
        QCOMPARE(decodeJournal(kSmall + "x").problem, JournalDecode::Problem::Damaged);
    }

    // Any byte changed, in any way: nothing is taken from it.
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
            damaged[at] = char(damaged[at] ^ mask);
            const JournalDecode read = decodeJournal(damaged);
            QVERIFY2(!read.ok(), qPrintable(QString::number(at)));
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
        QTest::newRow("a newer format")
            << "VLJN" + u32Le(2) + std::string(40, '\0') << int(JournalDecode::Problem::Newer)
            << std::string("format 2");
        QTest::newRow("the checksum's bytes missing")
            << "VLJN" + u32Le(1) + std::string(31, '\0') << int(JournalDecode::Problem::Damaged)
            << std::string("cut short at byte 39");
        QTest::newRow("a checksum that matches over fields cut short")
            <<
            [] {
                const std::string body = "VLJN" + u32Le(1) + std::string(8, '\0') + u32Le(99);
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
        QCOMPARE(int(read.problem), problem);
        QCOMPARE(read.detail, detail);
        QVERIFY(read.entries.empty());
    }
};

QTEST_GUILESS_MAIN(TestJournalFormat)
#include "tst_journalformat.moc"
