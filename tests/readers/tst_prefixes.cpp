// A file cut anywhere gives either its whole comment list or a clean "truncated"
// outcome holding only entries completed before the cut: never a crash, never an
// entry that is not in the file.
#include <unistd.h>

#include <QTest>

#include "ByteBuilder.h"
#include "FlacReader.h"
#include "OggReader.h"
#include "ReaderTesting.h"

namespace {
const TagList kEntries{"TITLE=Rain", "ARTIST=Ana", "", "LYRICS=" + std::string(600, 'l'), "END=1"};

std::string byteBuiltFlac() {
    return bytes::id3v2Header(4, 20, true) + std::string(30, 'i') + "fLaC" +
           bytes::flacBlock(0, bytes::flacStreamInfo()) +
           bytes::flacBlock(6, std::string(3000, 'P')) +
           bytes::flacBlock(4, bytes::commentBlock("v", kEntries)) +
           bytes::flacBlock(1, std::string(20, '\0'), true) + std::string(100, 'a');
}

std::string byteBuiltOgg() {
    return bytes::join(bytes::oggPages(
        1,
        bytes::oggHeaderPackets(OggCodec::Vorbis, bytes::vorbisCommentPacket("vendor", kEntries)),
        {1, 1, 0, 1, 1}));
}

QByteArray readFixture(const QString& name) {
    QFile file(QStringLiteral(VELMORA_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read fixture %s", qPrintable(name));
    return file.readAll();
}

bool isPrefix(const TagList& part, const TagList& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}
}  // namespace

class TestPrefixes : public QObject {
    Q_OBJECT
private slots:
    void everyPrefix_data();
    void everyPrefix();

private:
    QTemporaryDir dir_;
};

void TestPrefixes::everyPrefix_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<SoundFormat>("format");
    QTest::addColumn<std::size_t>("signatureEnd");  // shorter prefixes are not the format at all
    QTest::addColumn<std::size_t>("step");          // 1 for every prefix

    const auto fixture = [](const char* name) {
        return readFixture(QLatin1String(name)).toStdString();
    };
    QTest::newRow("byte-built FLAC")
        << byteBuiltFlac() << SoundFormat::Flac << std::size_t{44} << std::size_t{1};
    QTest::newRow("byte-built Ogg")
        << byteBuiltOgg() << SoundFormat::Ogg << std::size_t{4} << std::size_t{1};
    QTest::newRow("flac-tags.flac")
        << fixture("flac-tags.flac") << SoundFormat::Flac << std::size_t{4} << std::size_t{1};
    QTest::newRow("flac-picture-first.flac")
        << fixture("flac-picture-first.flac") << SoundFormat::Flac << std::size_t{4}
        << std::size_t{1};
    // No comment block: cut inside its audio, it is still read whole, as an empty list.
    QTest::newRow("flac-no-comments.flac") << fixture("flac-no-comments.flac") << SoundFormat::Flac
                                           << std::size_t{4} << std::size_t{1};
    QTest::newRow("vorbis-tags.ogg")
        << fixture("vorbis-tags.ogg") << SoundFormat::Ogg << std::size_t{4} << std::size_t{1};
    // The long fixtures are cut at a prime stride, which still lands in every part.
    for (const char* name :
         {"vorbis-long.ogg", "opus-long.opus", "speex-long.spx", "flac-long.oga"}) {
        QTest::newRow(name) << fixture(name) << SoundFormat::Ogg << std::size_t{4}
                            << std::size_t{61};
    }
}

Q_DECLARE_METATYPE(SoundFormat)

void TestPrefixes::everyPrefix() {
    QFETCH(std::string, file);
    QFETCH(SoundFormat, format);
    QFETCH(std::size_t, signatureEnd);
    QFETCH(std::size_t, step);

    const std::string path = writeFile(dir_, QStringLiteral("cut"), file);
    TagList whole;
    const ReadOutcome full = readSoundTags(format, path, whole);
    QCOMPARE(full.status, ReadStatus::Read);
    QCOMPARE(whole.empty(), std::string(QTest::currentDataTag()) == "flac-no-comments.flac");

    // Shrinking one file costs far less than writing each prefix afresh.
    for (std::size_t size = file.size() - 1; size + 1 > 0;
         size = size >= step ? size - step : std::size_t(-1)) {
        QCOMPARE(::truncate(path.c_str(), off_t(size)), 0);
        TagList list;
        const ReadOutcome outcome = readSoundTags(format, path, list);
        const QByteArray where =
            "cut at " + QByteArray::number(qulonglong(size)) + ": " + outcome.describe().c_str();
        if (size < signatureEnd) {
            QVERIFY2(outcome.status == ReadStatus::WrongSignature, where.constData());
            continue;
        }
        if (outcome.status == ReadStatus::Read) {
            QVERIFY2(list == whole, where.constData());
        } else {
            QVERIFY2(outcome.status == ReadStatus::Truncated, where.constData());
            QVERIFY2(isPrefix(list, whole), where.constData());
            QVERIFY2(outcome.entries == list.size(), where.constData());
        }
    }
}

QTEST_APPLESS_MAIN(TestPrefixes)
#include "tst_prefixes.moc"
