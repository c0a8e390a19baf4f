/*
 * Checks which file, as raw bytes, a path chosen as text stands for when the proposed name may not
 * be valid UTF-8. If the chosen text still shows the proposed name, the proposed bytes must come
 * back; otherwise the text itself is encoded.
 */
#include <QTest>

#include "ChosenPatchFile.h"

class TestChosenPatchFile : public QObject {
    Q_OBJECT
private slots:
    void bytes_data();
    void bytes();
};

void TestChosenPatchFile::bytes_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("proposed");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("sound id not UTF-8, accepted as shown")
        << QString::fromUtf8("/p/id\uFFFD.tag.txt") << QByteArray("id\xff.tag.txt")
        << QByteArray("/p/id\xff.tag.txt");
    QTest::newRow("Latin-1 file name, accepted as shown")
        << QString::fromUtf8("/p/caf\uFFFD.tag.txt") << QByteArray("caf\xe9.tag.txt")
        << QByteArray("/p/caf\xe9.tag.txt");
    // The typed é is not the U+FFFD the proposed name is shown with, so the text counts as a new
    // name and becomes the UTF-8 bytes C3 A9.
    QTest::newRow("typed instead")
        << QString::fromUtf8("/p/caf\u00e9.tag.txt") << QByteArray("caf\xe9.tag.txt")
        << QByteArray("/p/caf\xc3\xa9.tag.txt");
    QTest::newRow("proposed name in the root")
        << "/a.tag.txt" << QByteArray("a.tag.txt") << QByteArray("/a.tag.txt");
    QTest::newRow("nothing proposed")
        << "/p/x.tag.txt" << QByteArray() << QByteArray("/p/x.tag.txt");
}

void TestChosenPatchFile::bytes() {
    QFETCH(QString, chosen);
    QFETCH(QByteArray, proposed);
    QFETCH(QByteArray, file);
    QCOMPARE(QByteArray::fromStdString(chosenPatchFile(chosen, proposed.toStdString())), file);
}

QTEST_APPLESS_MAIN(TestChosenPatchFile)
#include "tst_chosenpatchfile.moc"
