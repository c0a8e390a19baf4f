/*
 * Checks toBase64 and fromBase64 against tables of rows, each _data slot feeding the slot it is
 * named after. Encoding is also compared with Qt's own encoder. Decoding must give the bytes, or
 * else a fault with its position and no bytes.
 */
#include <QTest>

#include "Base64.h"

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Base64Fault)

class TestBase64 : public QObject {
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
};

void TestBase64::encode_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<std::string>("text");
    QTest::newRow("empty") << std::string() << std::string();
    QTest::newRow("one byte, two pads") << std::string("f") << std::string("Zg==");
    QTest::newRow("two bytes, one pad") << std::string("fo") << std::string("Zm8=");
    QTest::newRow("three bytes, no pad") << std::string("foo") << std::string("Zm9v");
    // FF FE 00 fills four letters, //4A; FB EF leaves one pad, ++8=. The length keeps the NUL in
    // the string.
    QTest::newRow("high bits and NUL")
        << std::string("\xFF\xFE\x00\xFB\xEF", 5) << std::string("//4A++8=");
}

void TestBase64::encode() {
    QFETCH(std::string, bytes);
    QFETCH(std::string, text);
    QCOMPARE(toBase64(bytes), text);
    QCOMPARE(QByteArray::fromStdString(toBase64(bytes)),
             QByteArray::fromStdString(bytes).toBase64());
}

void TestBase64::decode_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<Base64Fault>("fault");
    QTest::addColumn<qulonglong>("position");
    QTest::addColumn<std::string>("bytes");
    using enum Base64Fault;
    // Rows without a fault expect position 0. The ull suffix matches the qulonglong column, as
    // QTest requires the types to agree.
    QTest::newRow("empty") << std::string() << None << 0ull << std::string();
    QTest::newRow("two pads") << std::string("Zg==") << None << 0ull << std::string("f");
    QTest::newRow("one pad") << std::string("Zm8=") << None << 0ull << std::string("fo");
    QTest::newRow("high bits and NUL")
        << std::string("//4A++8=") << None << 0ull << std::string("\xFF\xFE\x00\xFB\xEF", 5);
    // The h stands for 33, binary 100001. Its top two bits complete the byte "f"; the lower four,
    // 0001, belong to no byte.
    QTest::newRow("bits past the last byte ignored")
        << std::string("Zh==") << None << 0ull << std::string("f");
    // Nine characters are not a multiple of four either, but the bad character is what gets
    // reported.
    QTest::newRow("a space") << std::string("Zm9v Zg==") << Character << 4ull << std::string();
    QTest::newRow("line break at the end")
        << std::string("Zm9v\n") << Character << 4ull << std::string();
    QTest::newRow("URL-safe letter") << std::string("AA-_") << Character << 2ull << std::string();
    QTest::newRow("NUL") << std::string("AA\0A", 4) << Character << 2ull << std::string();
    // The position is that of the first pad, not of the letter after it.
    QTest::newRow("padding in the middle")
        << std::string("AA==AAAA") << PaddingBeforeEnd << 2ull << std::string();
    // At most two pads may end a text, so the one at 1 comes too early.
    QTest::newRow("three pads") << std::string("A===") << PaddingBeforeEnd << 1ull << std::string();
    // Here the position is the length of the text, where the missing pads would begin.
    QTest::newRow("padding left out") << std::string("Zg") << Length << 2ull << std::string();
}

void TestBase64::decode() {
    QFETCH(std::string, text);
    QFETCH(Base64Fault, fault);
    QFETCH(qulonglong, position);
    QFETCH(std::string, bytes);
    const Base64Decode decoded = fromBase64(text);
    // The fault is compared first, since it tells how to read the position and bytes.
    QCOMPARE(decoded.fault, fault);
    QCOMPARE(decoded.position, position);
    QCOMPARE(decoded.bytes, bytes);
}

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
