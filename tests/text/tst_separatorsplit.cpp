/*
 * Pins the exact results of four free functions on std::string: splitBySeparator, trim, splitPair
 * and splitEntry. Qt Test runs the slot with the suffix _data first, then calls its partner once
 * per row, where QFETCH reads the columns by name and type. The rows centre on edges: empty input,
 * separators at either end, NUL bytes and bytes above 0x7f. No state passes between tests, so
 * their order does not matter.
 */
#include <QTest>

#include "SeparatorSplit.h"

using Pieces = std::vector<std::string>;
// Test columns are stored through Qt's meta-type system, so both types are declared to it at
// global scope before their first use.
Q_DECLARE_METATYPE(Pieces)
Q_DECLARE_METATYPE(std::string)

class TestSeparatorSplit : public QObject {
    Q_OBJECT
private slots:
    void splitBySeparator_data();
    void splitBySeparator();
    void splitByOldPiecesReplaced();
    void trim_data();
    void trim();
    void splitPair_data();
    void splitPair();
    void splitEntry_data();
    void splitEntry();
};

void TestSeparatorSplit::splitBySeparator_data() {
    QTest::addColumn<std::string>("separator");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<Pieces>("pieces");
    QTest::newRow("three pieces") << std::string("=") << std::string("a=b=c")
                                  << Pieces{"a", "b", "c"};
    // One separator makes two pieces even when nothing follows it.
    QTest::newRow("trailing separator") << std::string("=") << std::string("a=") << Pieces{"a", ""};
    QTest::newRow("leading separator") << std::string("=") << std::string("=b") << Pieces{"", "b"};
    QTest::newRow("only separators") << std::string("=") << std::string("==") << Pieces{"", "", ""};
    QTest::newRow("no separator") << std::string("=") << std::string("abc") << Pieces{"abc"};
    // The exception to "one piece more than separators": empty text gives no piece, not one empty
    // piece.
    QTest::newRow("empty text") << std::string("=") << std::string() << Pieces{};
    QTest::newRow("empty separator") << std::string() << std::string("a=b") << Pieces{};
    QTest::newRow("text shorter than separator")
        << std::string("==") << std::string("a") << Pieces{"a"};
    // A match uses up its bytes: "aa" is found at 0, the search goes on at 2, and "a" is left
    // over.
    QTest::newRow("long separator, no overlap")
        << std::string("aa") << std::string("aaa") << Pieces{"", "a"};
    // The length 4 is needed, since without it std::string would stop at the NUL.
    QTest::newRow("NUL bytes are ordinary")
        << std::string("=") << std::string("a\0=b", 4) << Pieces{std::string("a\0", 2), "b"};
}

void TestSeparatorSplit::splitBySeparator() {
    QFETCH(std::string, separator);
    QFETCH(std::string, text);
    QFETCH(Pieces, pieces);
    // The function fills got. The "::" in the call is needed because the slot of the same name
    // hides the free function inside the class.
    Pieces got;
    ::splitBySeparator(separator, text, got);
    QCOMPARE(got, pieces);
}

void TestSeparatorSplit::splitByOldPiecesReplaced() {
    // Starts filled, so that an early return on empty text that forgets to clear the result is
    // caught.
    Pieces got{"old"};
    ::splitBySeparator("=", "", got);
    QVERIFY(got.empty());
}

void TestSeparatorSplit::trim_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("trimmed");
    QTest::newRow("spaces") << std::string("  Rain ") << std::string("Rain");
    // 0x01 and 0x1f go too, though isspace would not count them as blank.
    QTest::newRow("control characters") << std::string("\t\r\n\x01Rain\x1f") << std::string("Rain");
    QTest::newRow("inner spaces stay") << std::string(" a b ") << std::string("a b");
    // Where char is signed these bytes are negative, so a plain "<= ' '" would wrongly trim them.
    QTest::newRow("high bytes stay") << std::string("\xa0x\xff") << std::string("\xa0x\xff");
    QTest::newRow("all blank") << std::string(" \t ") << std::string();
    QTest::newRow("NUL is blank") << std::string("\0x\0", 3) << std::string("x");
}

void TestSeparatorSplit::trim() {
    QFETCH(std::string, text);
    QFETCH(std::string, trimmed);
    QCOMPARE(::trim(text), trimmed);
}

void TestSeparatorSplit::splitPair_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("value");
    QTest::newRow("plain") << std::string("TITLE=Rain") << std::string("TITLE")
                           << std::string("Rain");
    QTest::newRow("spaces around the separator")
        << std::string("ARTIST = Ana") << std::string("ARTIST") << std::string("Ana");
    // Only the first separator splits.
    QTest::newRow("value keeps later separators")
        << std::string("URL=a=b") << std::string("URL") << std::string("a=b");
    QTest::newRow("value keeps a trailing separator")
        << std::string("X=a=") << std::string("X") << std::string("a=");
    // Without a separator the whole trimmed text becomes the name.
    QTest::newRow("no separator") << std::string(" Rain ") << std::string("Rain") << std::string();
    QTest::newRow("no name") << std::string("=Rain") << std::string() << std::string("Rain");
    QTest::newRow("empty") << std::string() << std::string() << std::string();
    QTest::newRow("line break inside stays")
        << std::string("L=a\r\nb\n") << std::string("L") << std::string("a\r\nb");
}

void TestSeparatorSplit::splitPair() {
    QFETCH(std::string, text);
    QFETCH(std::string, name);
    QFETCH(std::string, value);
    const auto [gotName, gotValue] = ::splitPair("=", text);
    QCOMPARE(gotName, name);
    QCOMPARE(gotValue, value);
}

void TestSeparatorSplit::splitEntry_data() {
    QTest::addColumn<std::string>("entry");
    QTest::addColumn<bool>("split");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("value");
    QTest::newRow("plain") << std::string("TITLE=Rain") << true << std::string("TITLE")
                           << std::string("Rain");
    // Unlike splitPair, the halves keep their blanks.
    QTest::newRow("halves untrimmed")
        << std::string(" A = b ") << true << std::string(" A ") << std::string(" b ");
    QTest::newRow("value keeps later \"=\"")
        << std::string("URL=a=b=") << true << std::string("URL") << std::string("a=b=");
    // Halves that are both empty still count as split, unlike the "empty" row below.
    QTest::newRow("empty halves") << std::string("=") << true << std::string() << std::string();
    QTest::newRow("NUL and line breaks are ordinary")
        << std::string("N\0\n=\r\n", 6) << true << std::string("N\0\n", 3) << std::string("\r\n");
    QTest::newRow("no \"=\"") << std::string("TITLE") << false << std::string() << std::string();
    QTest::newRow("empty") << std::string() << false << std::string() << std::string();
}

void TestSeparatorSplit::splitEntry() {
    QFETCH(std::string, entry);
    QFETCH(bool, split);
    QFETCH(std::string, name);
    QFETCH(std::string, value);
    const std::optional<EntryHalves> halves = ::splitEntry(entry);
    QCOMPARE(halves.has_value(), split);
    // Rows without "=" end here, so their name and value columns are only fillers.
    if (!halves) return;
    QCOMPARE(std::string(halves->name), name);
    QCOMPARE(std::string(halves->value), value);
}

QTEST_APPLESS_MAIN(TestSeparatorSplit)
#include "tst_separatorsplit.moc"
