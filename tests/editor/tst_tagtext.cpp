/*
 * Checks the conversion between tag bytes and QString text: decoding, encoding and the choice of
 * encoding. Bytes count as UTF-8 when they are valid as a whole and otherwise as Latin-1, where
 * each byte is one character, so text in either encoding stays readable. Fixed rows cover the
 * borders of valid UTF-8, and a last test compares the choice with Qt's own decoder over random
 * byte strings.
 */
#include <QStringDecoder>
#include <QTest>
#include <array>
#include <random>

#include "TagText.h"

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TagEncoding)

class TestTagText : public QObject {
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void encodingOf_data();
    void encodingOf();
    void encodingAgreesWithQtDecoder();
};

void TestTagText::decode_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << std::string("TITLE") << QStringLiteral("TITLE");
    QTest::newRow("two-byte sequence") << std::string("Caf\xc3\xa9") << QStringLiteral("Caf\u00e9");
    QTest::newRow("three-byte sequence") << std::string("\xe2\x82\xac") << QStringLiteral("\u20ac");
    QTest::newRow("four-byte sequence, a surrogate pair")
        << std::string("\xf0\x9f\x8e\xb5") << QString::fromUcs4(U"\U0001F3B5");
    // The literal is split because a hex escape takes in every hex digit that follows, and "A" is
    // one.
    QTest::newRow("byte-order mark kept") << std::string(
                                                 "\xef\xbb\xbf"
                                                 "A")
                                          << QStringLiteral("\ufeffA");
    // The explicit length 3 keeps the bytes from the NUL on.
    QTest::newRow("NUL kept") << std::string("a\0b", 3)
                              << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::newRow("Latin-1 text is not erased")
        << std::string("Caf\xe9 au lait") << QStringLiteral("Caf\u00e9 au lait");
    // One unfinished sequence makes the entire text Latin-1, so c3 shows as U+00C3 and not as a
    // replacement character.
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
    // A lone surrogate has no UTF-8 form, so U+FFFD, the bytes ef bf bd, is written; text after
    // it, as in the next row, is kept.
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

void TestTagText::encodingOf_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<TagEncoding>("encoding");
    QTest::newRow("ASCII") << std::string("A=b") << TagEncoding::Utf8;
    QTest::newRow("empty") << std::string() << TagEncoding::Utf8;
    QTest::newRow("four-byte sequence") << std::string("\xf0\x9f\x8e\xb5") << TagEncoding::Utf8;
    QTest::newRow("noncharacter is still UTF-8")
        << std::string("\xef\xbf\xbe") << TagEncoding::Utf8;
    QTest::newRow("Latin-1") << std::string("Caf\xe9") << TagEncoding::Latin1;
    QTest::newRow("overlong three-byte") << std::string("\xe0\x80\xaf") << TagEncoding::Latin1;
    QTest::newRow("encoded surrogate") << std::string("\xed\xa0\x80") << TagEncoding::Latin1;
    // These bytes would give 0x110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << std::string("\xf4\x90\x80\x80") << TagEncoding::Latin1;
    QTest::newRow("F5 lead") << std::string("\xf5\x80\x80\x80") << TagEncoding::Latin1;
    QTest::newRow("cut by the end") << std::string("a\xe2\x82") << TagEncoding::Latin1;
    // The invalid byte comes after 602 valid ones, so a check of the first part alone would choose
    // wrongly.
    QTest::newRow("valid for 600 bytes, then not")
        << std::string(600, 'a') + "\xc3\xa9\xe9" << TagEncoding::Latin1;
}

void TestTagText::encodingOf() {
    QFETCH(std::string, bytes);
    QFETCH(TagEncoding, encoding);
    QCOMPARE(tagEncodingOf(bytes), encoding);
}

// Whatever the bytes, the encoding chosen is UTF-8 exactly when Qt decodes them as UTF-8
// without error, so the choice never hides an error or a valid text.
void TestTagText::encodingAgreesWithQtDecoder() {
    // The fixed seed repeats the same 20000 strings in each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    // Bytes at or near the borders of the UTF-8 byte ranges. About half of the bytes are drawn
    // from here, as evenly random ones would rarely form nearly valid sequences.
    const std::array<unsigned char, 12> interesting{0x00, 0x41, 0x7f, 0x80, 0xbf, 0xc2,
                                                    0xdf, 0xe0, 0xed, 0xef, 0xf0, 0xf4};
    for (int round = 0; round < 20000; ++round) {
        // Lengths 0 to 5 include the empty string and one byte more than the longest UTF-8
        // sequence.
        std::string bytes(random() % 6, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random() % 2 ? interesting[random() % interesting.size()]
                                               : random() % 256);
        }
        // Stateless makes a sequence cut by the end an error; otherwise the decoder would hold it
        // back and wait for more input.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // decode() does its work when its result is converted to a QString, so the text is stored
        // before hasError() is asked.
        const QString decoded = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        const TagEncoding expected = utf8.hasError() ? TagEncoding::Latin1 : TagEncoding::Utf8;
        QVERIFY2(tagEncodingOf(bytes) == expected,
                 QByteArray::fromStdString(bytes).toHex().constData());
    }
}

QTEST_APPLESS_MAIN(TestTagText)
#include "tst_tagtext.moc"
