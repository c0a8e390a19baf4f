/*
 * Checks the computed length of a comment block and the question asked when that length passes
 * what the sound file's format can take. The warning test relies on the size function: it pads a
 * single entry until the block has the wanted length, confirms that length, then compares the
 * warning text.
 */
#include <QTest>

#include "CommentSize.h"
#include "CommentSizeWarning.h"
#include "TagList.h"

Q_DECLARE_METATYPE(SoundFormat)

class TestCommentSizeWarning : public QObject {
    Q_OBJECT
private slots:
    void blockSize_data();
    void blockSize();
    void warning_data();
    void warning();
};

void TestCommentSizeWarning::blockSize_data() {
    QTest::addColumn<QByteArray>("vendor");
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<qulonglong>("size");
    QTest::newRow("nothing") << QByteArray() << QByteArrayList{} << 8ull;
    // 4 bytes of vendor length, 1 of vendor, 4 of entry count, then a 4-byte length before each
    // entry: 4 + 3 for A=b and 4 + 0 for the empty one, 20 in all.
    QTest::newRow("vendor and two entries")
        << QByteArray("v") << QByteArrayList{"A=b", ""} << qulonglong(4 + 1 + 4 + 4 + 3 + 4);
}

void TestCommentSizeWarning::blockSize() {
    QFETCH(QByteArray, vendor);
    QFETCH(QByteArrayList, entries);
    QFETCH(qulonglong, size);
    TagList tags;
    for (const QByteArray& entry : entries) tags.push_back(entry.toStdString());
    QCOMPARE(commentBlockSize(vendor.toStdString(), viewsOf(tags)), size);
}

// One entry makes the block exactly the size asked for, with the vendor "v".
void TestCommentSizeWarning::warning_data() {
    QTest::addColumn<SoundFormat>("format");
    QTest::addColumn<qulonglong>("blockSize");
    QTest::addColumn<QString>("warning");
    const qulonglong flacLimit = 16777215;
    // The warning counts 8 bytes on top of the block, so the limit leaves room for them: one byte
    // over is 67108856, reported as 67108864.
    const qulonglong oggLimit = 64 * 1024 * 1024 - 1 - 8;
    QTest::newRow("FLAC at the limit") << SoundFormat::Flac << flacLimit << QString();
    QTest::newRow("FLAC one byte over")
        << SoundFormat::Flac << flacLimit + 1
        << "The comment block would be 16777216 bytes long, more than the 16777215 bytes a FLAC "
           "metadata block can hold, so the patch cannot be put back into the sound file. "
           "Write the patch anyway?";
    QTest::newRow("Ogg takes more than FLAC") << SoundFormat::Ogg << flacLimit + 1 << QString();
    QTest::newRow("Ogg at the limit") << SoundFormat::Ogg << oggLimit << QString();
    QTest::newRow("Ogg one byte over")
        << SoundFormat::Ogg << oggLimit + 1
        << "The comment packet would be up to 67108864 bytes long, more than the 67108863 bytes "
           "(64 MiB) an Ogg comment packet is read up to, so the patch cannot be put back into "
           "the sound file. Write the patch anyway?";
    // With no known format there is no limit to pass, so even a size too large for Ogg gives no
    // warning.
    QTest::newRow("no sound file") << SoundFormat::Unknown << oggLimit + 1 << QString();
}

void TestCommentSizeWarning::warning() {
    QFETCH(SoundFormat, format);
    QFETCH(qulonglong, blockSize);
    QFETCH(QString, warning);
    const std::size_t fixed = 4 + 1 + 4 + 4;
    const TagList tags{std::string(blockSize - fixed, 'x')};
    QCOMPARE(commentBlockSize("v", viewsOf(tags)), blockSize);
    QCOMPARE(commentSizeWarning(format, "v", viewsOf(tags)), warning);
}

QTEST_APPLESS_MAIN(TestCommentSizeWarning)
#include "tst_commentsizewarning.moc"
