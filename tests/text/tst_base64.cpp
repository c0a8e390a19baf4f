#include <QTest>

#include "Base64.h"

Q_DECLARE_METATYPE(std::string)

class TestBase64 : public QObject {
    Q_OBJECT
private slots:
    void encode_data();
    void encode();
};

void TestBase64::encode_data() {
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<std::string>("text");
    QTest::newRow("empty") << std::string() << std::string();
    QTest::newRow("one byte, two pads") << std::string("f") << std::string("Zg==");
    QTest::newRow("two bytes, one pad") << std::string("fo") << std::string("Zm8=");
    QTest::newRow("three bytes, no pad") << std::string("foo") << std::string("Zm9v");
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

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
