// One flipped bit in the first byte of a metadata block header (its last flag and type),
// anywhere up to the comment block of a real encoder's FLAC file: the file is read whole
// with its own list, or not read whole. Never an empty list read whole, whose patch would
// drop the entries still in the file.
#include <QTest>

#include "FlacReader.h"
#include "ReaderTesting.h"

namespace {
QByteArray readFixture(const QString& name) {
    QFile file(QStringLiteral(VELMORA_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read fixture %s", qPrintable(name));
    return file.readAll();
}

// The offsets of the block headers of file, up to the comment block's (the last one given),
// walked as the format lays them out; none when there is no comment block.
std::vector<std::size_t> headersUpToComments(const std::string& file) {
    std::vector<std::size_t> headers;
    for (std::size_t offset = 4; offset + 4 <= file.size();) {
        headers.push_back(offset);
        const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(file[at]); };
        if ((byte(offset) & 0x7F) == 4) return headers;
        if ((byte(offset) & 0x80) != 0) break;
        offset += 4 + (std::size_t{byte(offset + 1)} << 16 | std::size_t{byte(offset + 2)} << 8 |
                       byte(offset + 3));
    }
    return {};
}
}  // namespace

class TestFlacFlips : public QObject {
    Q_OBJECT
private slots:
    void everyFlip_data();
    void everyFlip();
    void untaggedStaysUntagged();

private:
    QTemporaryDir dir_;
};

void TestFlacFlips::everyFlip_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"flac-tags.flac", "flac-picture-first.flac", "flac-many-blocks.flac",
                             "flac-cuesheet-first.flac"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestFlacFlips::everyFlip() {
    QFETCH(QString, name);
    const std::string original = readFixture(name).toStdString();
    const Load whole = loadWith<FlacReader>(writeFile(dir_, name, original));
    QCOMPARE(whole.outcome.status, ReadStatus::Read);
    QVERIFY(!whole.list.empty());

    const std::vector<std::size_t> headers = headersUpToComments(original);
    QVERIFY(!headers.empty());
    for (const std::size_t header : headers) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string flipped = original;
            flipped[header] = static_cast<char>(flipped[header] ^ (1 << bit));
            const Load load = loadWith<FlacReader>(writeFile(dir_, name, flipped));
            const QByteArray where = "bit " + QByteArray::number(bit) + " of the header at byte " +
                                     QByteArray::number(qulonglong(header)) + ": " +
                                     load.outcome.describe().c_str();
            if (load.outcome.readWhole()) QVERIFY2(load.list == whole.list, where.constData());
        }
    }
}

// The same walk on a file metaflac took the comment block out of reads it as an empty
// list, read whole.
void TestFlacFlips::untaggedStaysUntagged() {
    const QString name = QStringLiteral("flac-no-comments.flac");
    const Load load = loadWith<FlacReader>(writeFile(dir_, name, readFixture(name).toStdString()));
    QCOMPARE(load.outcome.status, ReadStatus::Read);
    QCOMPARE(load.list, TagList{});
    QVERIFY(!load.outcome.vendor);
}

QTEST_APPLESS_MAIN(TestFlacFlips)
#include "tst_flacflips.moc"
