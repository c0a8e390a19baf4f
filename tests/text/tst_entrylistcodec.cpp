/*
 * Checks encodeEntryList and decodeEntryList against each other and against fixed bytes. Qt Test
 * runs a private slot once per table row when a twin ending in _data fills a table for it. Good
 * lists must come back equal, one known list is pinned to its exact bytes, and damaged or
 * shortened bytes must be refused with no entries. The damaged rows are put together by the two
 * helpers at the top and not by the encoder, so a mistake that encoder and decoder share cannot
 * hide there.
 */
#include <QTest>

#include "EntryListCodec.h"

using Entries = std::vector<std::string>;
// Table columns travel as QVariant, so these types must be declared to Qt before addColumn and
// QFETCH can use them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Entries)

namespace {
std::string u32Le(std::uint32_t value) {
    // Lowest byte first: 10 becomes 0A 00 00 00. The braces build the string from four chars, so
    // zero bytes stay in it.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
            static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
}

// The header of a list of count entries.
std::string header(std::uint32_t count) { return "VLEL" + u32Le(1) + u32Le(count); }
}  // namespace

class TestEntryListCodec : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data() {
        QTest::addColumn<Entries>("entries");
        QTest::newRow("no entries") << Entries{};
        QTest::newRow("one empty entry") << Entries{""};
        QTest::newRow("empty entries between others") << Entries{"", "A=1", "", ""};
        // The lengths are spelled out because a plain literal would end at its first NUL.
        QTest::newRow("NUL") << Entries{std::string("N=\0a\0", 5), std::string(1, '\0')};
        QTest::newRow("Latin-1 and invalid UTF-8") << Entries{"A=caf\xe9", "B=\xc3\x28\xff"};
        QTest::newRow("line breaks of every kind, final ones too")
            << Entries{"MIX=a\rb\r\nc\nd", "TRAIL=x\n", "\r\n", "CR=\r"};
        QTest::newRow("white space kept") << Entries{" NAME = v ", "TAB=\ta\t"};
        QTest::newRow("a 1 MB entry") << Entries{"P=" + std::string(1 << 20, 'Q'), "Z=9"};
    }
    void roundTrip() {
        QFETCH(Entries, entries);
        const auto bytes = encodeEntryList(entries);
        // A failed QVERIFY leaves the test here, before the empty result would be dereferenced.
        QVERIFY(bytes);
        const EntryListDecode decoded = decodeEntryList(*bytes);
        QCOMPARE(decoded.error, std::string());
        QVERIFY(decoded.entries == entries);
    }

    // The crash journal reads what an earlier run wrote: the bytes stay as they are.
    void layout() {
        // 12 header bytes, 4 + 3 for A=1 and 4 for the empty entry make 23.
        QCOMPARE(*encodeEntryList({"A=1", ""}),
                 std::string("VLEL\1\0\0\0\2\0\0\0\3\0\0\0A=1\0\0\0\0", 23));
    }

    void damaged_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("error");
        QTest::newRow("nothing") << std::string() << std::string("not an entry list");
        QTest::newRow("plain text")
            << std::string("TITLE=Rain\n") << std::string("not an entry list");
        QTest::newRow("the header cut short")
            << std::string("VLEL\1\0", 6) << std::string("cut short in the header at byte 6");
        QTest::newRow("the count cut short") << "VLEL" + u32Le(1) + std::string("\1", 1)
                                             << std::string("cut short in the header at byte 9");
        QTest::newRow("another format")
            << "VLEL" + u32Le(2) + u32Le(0) << std::string("unknown format 2");
        QTest::newRow("a huge count")
            << header(0xFFFFFFFF)
            << std::string("a count of 4294967295 runs past the end at byte 12");
        // Three entries need at least three 4-byte lengths, 12 bytes, but only 8 follow the
        // 12-byte header.
        QTest::newRow("a count past the lengths there are")
            << header(3) + u32Le(0) + u32Le(0)
            << std::string("a count of 3 runs past the end at byte 20");
        QTest::newRow("a length past the end")
            << header(1) + u32Le(10) + "abc"
            << std::string("entry 1 at byte 12 holds 10 bytes, past the end at byte 19");
        QTest::newRow("a huge length")
            << header(1) + u32Le(0xFFFFFFFF)
            << std::string("entry 1 at byte 12 holds 4294967295 bytes, past the end at byte 16");
        // Entry 1 takes bytes 12 to 16, so the second length starts at 17 and has only three of
        // its four bytes.
        QTest::newRow("a later length cut short")
            << header(2) + u32Le(1) + "x" + std::string(3, '\0')
            << std::string("entry 2's length is cut short at byte 17");
        QTest::newRow("bytes after the last entry")
            << header(1) + u32Le(1) + "x" + "y"
            << std::string("the list ends at byte 17, but 18 bytes are there");
    }
    void damaged() {
        QFETCH(std::string, bytes);
        QFETCH(std::string, error);
        const EntryListDecode decoded = decodeEntryList(bytes);
        QCOMPARE(decoded.error, error);
        QVERIFY(decoded.entries.empty());
    }

    // Cut anywhere, a list is refused rather than read as a shorter one.
    void everyCutIsRefused_data() {
        QTest::addColumn<Entries>("entries");
        QTest::newRow("no entries") << Entries{};
        QTest::newRow("empty entries") << Entries{"", ""};
        QTest::newRow("entries with NUL and line breaks")
            << Entries{"A=1", std::string("N=\0", 3), "L=a\r\nb\n", ""};
    }
    void everyCutIsRefused() {
        QFETCH(Entries, entries);
        const std::string bytes = *encodeEntryList(entries);
        // Goes from no bytes to one short of the whole list. Two empty entries cut at byte 16
        // leave a complete first entry, and only the count of 2 shows that one is gone.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const EntryListDecode decoded =
                decodeEntryList(std::string_view(bytes).substr(0, size));
            QVERIFY2(!decoded.ok(), qPrintable(QString::number(size)));
            QVERIFY(decoded.entries.empty());
        }
    }
};

QTEST_APPLESS_MAIN(TestEntryListCodec)
#include "tst_entrylistcodec.moc"
