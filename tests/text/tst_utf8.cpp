/*
 * Checks isValidUtf8 and toValidUtf8 against the same rows of bytes. Valid text must come back
 * unchanged, and whatever toValidUtf8 returns must itself pass isValidUtf8.
 */
#include <QTest>

#include "Utf8.h"

Q_DECLARE_METATYPE(std::string)

class TestUtf8 : public QObject {
    Q_OBJECT
private slots:
    void forms_data();
    void forms();
};

void TestUtf8::forms_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<std::string>("shown");
    // U+FFFD, the replacement character, in UTF-8. The rows expect one for each byte that is not
    // part of a valid sequence.
    const std::string bad = "\xEF\xBF\xBD";
    QTest::newRow("empty") << std::string() << true << std::string();
    QTest::newRow("ASCII") << std::string("TITLE=Rain") << true << std::string("TITLE=Rain");
    QTest::newRow("two, three and four bytes")
        << std::string("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5") << true
        << std::string("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5");
    QTest::newRow("Latin-1 byte") << std::string("caf\xE9") << false << "caf" + bad;
    // E2 announces three bytes and only two are there: two replacements, not one for the whole
    // fragment.
    QTest::newRow("lead byte cut off at the end")
        << std::string("a\xE2\x82") << false << "a" + bad + bad;
    QTest::newRow("stray continuation byte") << std::string("\x80x") << false << bad + "x";
    // Would decode to 0x2F, "/", which has to be written as one byte.
    QTest::newRow("overlong slash") << std::string("\xC0\xAF") << false << bad + bad;
    QTest::newRow("overlong three-byte form")
        << std::string("\xE0\x80\xAF") << false << bad + bad + bad;
    // Would decode to U+D800, which UTF-8 does not allow.
    QTest::newRow("surrogate") << std::string("\xED\xA0\x80") << false << bad + bad + bad;
    // Would decode to U+110000, one past the largest code point.
    QTest::newRow("past U+10FFFF")
        << std::string("\xF4\x90\x80\x80") << false << bad + bad + bad + bad;
    QTest::newRow("largest code point")
        << std::string("\xF4\x8F\xBF\xBF") << true << std::string("\xF4\x8F\xBF\xBF");
    QTest::newRow("NUL byte") << std::string("a\0b", 3) << true << std::string("a\0b", 3);
}

void TestUtf8::forms() {
    QFETCH(std::string, text);
    QFETCH(bool, valid);
    QFETCH(std::string, shown);
    QCOMPARE(isValidUtf8(text), valid);
    QCOMPARE(toValidUtf8(text), shown);
    QVERIFY(isValidUtf8(toValidUtf8(text)));
}

QTEST_APPLESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
