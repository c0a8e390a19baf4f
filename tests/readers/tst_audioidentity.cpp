// What tells one recording from another, read with the tags: files made by the real
// encoders and retagged by the real taggers keep it; other audio, or the same audio
// encoded again into a new Ogg stream, does not.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ReaderTesting.h"

namespace {
// Runs an encoder or tagger in dir; a test cannot go on without it.
void run(const QTemporaryDir& dir, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        qFatal("%s failed (is it installed?): %s", qPrintable(program),
               process.readAllStandardError().constData());
}

// A tenth of a second of 8 kHz mono 16-bit audio: silence, or a square wave.
void writeAudio(const QTemporaryDir& dir, const QString& name, bool tone) {
    std::string samples;
    for (int n = 0; n < 800; ++n) {
        const char high = tone && (n / 8) % 2 ? 0x20 : 0;
        samples += '\0';
        samples += high;
    }
    testfiles::write(dir.filePath(name), samples);
}

const QStringList kRaw{QStringLiteral("--force-raw-format"), QStringLiteral("--endian=little"),
                       QStringLiteral("--sign=signed"),      QStringLiteral("--channels=1"),
                       QStringLiteral("--bps=16"),           QStringLiteral("--sample-rate=8000")};

// Encodes raw into out with FLAC or Ogg Vorbis, tagged TITLE=first.
void encode(const QTemporaryDir& dir, const QString& raw, const QString& out) {
    if (out.endsWith(QStringLiteral(".flac"))) {
        run(dir, QStringLiteral("flac"),
            QStringList{QStringLiteral("-s"), QStringLiteral("-f")} + kRaw +
                QStringList{QStringLiteral("--tag=TITLE=first"), QStringLiteral("-o"), out, raw});
    } else {
        run(dir, QStringLiteral("oggenc"),
            {QStringLiteral("-Q"), QStringLiteral("-r"), QStringLiteral("-B"), QStringLiteral("16"),
             QStringLiteral("-C"), QStringLiteral("1"), QStringLiteral("-R"),
             QStringLiteral("8000"), QStringLiteral("-t"), QStringLiteral("first"),
             QStringLiteral("-o"), out, raw});
    }
}

// Gives file other tags with the format's own tagger.
void retag(const QTemporaryDir& dir, const QString& file) {
    if (file.endsWith(QStringLiteral(".flac"))) {
        run(dir, QStringLiteral("metaflac"),
            {QStringLiteral("--remove-all-tags"), QStringLiteral("--set-tag=TITLE=second"),
             QStringLiteral("--set-tag=REPLAYGAIN_TRACK_GAIN=-3.00 dB"), file});
    } else {
        run(dir, QStringLiteral("vorbiscomment"),
            {QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("TITLE=second"),
             QStringLiteral("-t"), QStringLiteral("REPLAYGAIN_TRACK_GAIN=-3.00 dB"), file});
    }
}

std::string identityOf(const QTemporaryDir& dir, const QString& name) {
    const std::string path = dir.filePath(name).toStdString();
    TagList entries;
    const ReadOutcome outcome = readSoundTags(soundFormatOf(path), path, entries);
    if (!outcome.readWhole()) qFatal("%s: %s", path.c_str(), outcome.describe().c_str());
    return outcome.audioIdentity;
}
}  // namespace

class TestAudioIdentity : public QObject {
    Q_OBJECT

private slots:
    void comparesRecordings_data() {
        QTest::addColumn<QString>("format");  // the file's extension
        QTest::addColumn<QString>("change");  // what becomes of the second file
        QTest::addColumn<bool>("same");
        for (const char* format : {".flac", ".ogg"}) {
            const QString extension = QString::fromLatin1(format);
            QTest::addRow("%s: retagged by its tagger", format)
                << extension << QStringLiteral("retagged") << true;
            QTest::addRow("%s: other audio", format)
                << extension << QStringLiteral("other audio") << false;
        }
        QTest::newRow(".ogg: the same audio encoded again, a new stream")
            << QStringLiteral(".ogg") << QStringLiteral("encoded again") << false;
    }
    void comparesRecordings() {
        QFETCH(QString, format);
        QFETCH(QString, change);
        QFETCH(bool, same);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeAudio(dir, QStringLiteral("silence.raw"), false);
        writeAudio(dir, QStringLiteral("tone.raw"), true);
        const QString first = QStringLiteral("first") + format;
        const QString second = QStringLiteral("second") + format;
        encode(dir, QStringLiteral("silence.raw"), first);
        if (change == QStringLiteral("retagged")) {
            QVERIFY(QFile::copy(dir.filePath(first), dir.filePath(second)));
            retag(dir, second);
            QVERIFY(testfiles::read(dir.filePath(first)) != testfiles::read(dir.filePath(second)));
        } else {
            encode(dir,
                   change == QStringLiteral("other audio") ? QStringLiteral("tone.raw")
                                                           : QStringLiteral("silence.raw"),
                   second);
        }
        const std::string identity = identityOf(dir, first);
        QVERIFY(!identity.empty());
        QCOMPARE(identityOf(dir, second) == identity, same);
    }
};

QTEST_GUILESS_MAIN(TestAudioIdentity)
#include "tst_audioidentity.moc"
