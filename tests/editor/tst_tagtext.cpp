#include <QTest>

#include "TagText.h"

Q_DECLARE_METATYPE(std::string)

class TestTagText : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
};

void TestTagText::decode_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << std::string("TITLE") << QStringLiteral("TITLE");
    QTest::newRow("two-byte sequence") << std::string("Caf\xc3\xa9") << QStringLiteral("Caf\u00e9");
    QTest::newRow("three-byte sequence") << std::string("\xe2\x82\xac") << QStringLiteral("\u20ac");
    QTest::newRow("four-byte sequence, a surrogate pair")
        << std::string("\xf0\x9f\x8e\xb5") << QString::fromUcs4(U"\U0001F3B5");
    QTest::newRow("byte-order mark kept") << std::string(
                                                 "\xef\xbb\xbf"
                                                 "A")
                                          << QStringLiteral("\ufeffA");
    QTest::newRow("NUL kept") << std::string("a\0b", 3)
                              << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::newRow("Latin-1 text is not erased")
        << std::string("Caf\xe9 au lait") << QStringLiteral("Caf\u00e9 au lait");
    QTest::newRow("sequence cut by the end") << std::string("a\xc3") << QStringLiteral("a\u00c3");
    QTest::newRow("overlong form") << std::string("\xc0\xaf") << QStringLiteral("\u00c0\u00af");
    QTest::newRow("encoded surrogate")
        << std::string("\xed\xa0\x80") << QStringLiteral("\u00ed\u00a0\u0080");
    QTest::newRow("empty") << std::string() << QString();
}

void TestTagText::decode() {
    QFETCH(std::string, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeTagText(bytes), text);
}

void TestTagText::encode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::string>("bytes");
    QTest::newRow("ASCII") << QStringLiteral("Rain") << std::string("Rain");
    QTest::newRow("two-byte") << QStringLiteral("\u00e9") << std::string("\xc3\xa9");
    QTest::newRow("surrogate pair, one four-byte sequence")
        << QString::fromUcs4(U"\U0001F3B5") << std::string("\xf0\x9f\x8e\xb5");
    QTest::newRow("lone high surrogate") << QString(QChar(0xd800)) << std::string("\xef\xbf\xbd");
    QTest::newRow("lone low surrogate then text")
        << QString(QChar(0xdc00)) + QStringLiteral("x") << std::string("\xef\xbf\xbdx");
    QTest::newRow("NUL kept") << QString(QStringLiteral("a") + QChar(0)) << std::string("a\0", 2);
}

void TestTagText::encode() {
    QFETCH(QString, text);
    QFETCH(std::string, bytes);
    QCOMPARE(encodeTagText(text), bytes);
}

QTEST_APPLESS_MAIN(TestTagText)
#include "tst_tagtext.moc"
