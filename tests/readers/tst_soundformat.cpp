/*
 * Checks which sound format a path is given from its extension alone; no file is opened, so the
 * paths need not exist. Each row of the data function supplies a path and the expected format to
 * the test function of the same name.
 */
#include <QTest>
#include <string>

#include "ReadSoundTags.h"

Q_DECLARE_METATYPE(SoundFormat)
Q_DECLARE_METATYPE(std::string)

class TestSoundFormat : public QObject {
    Q_OBJECT
private slots:
    void soundFormatOf_data() {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<SoundFormat>("format");
        QTest::newRow("ogg") << std::string("/music/a.ogg") << SoundFormat::Ogg;
        QTest::newRow("upper case") << std::string("A.OGG") << SoundFormat::Ogg;
        QTest::newRow("mixed case flac") << std::string("b.Flac") << SoundFormat::Flac;
        QTest::newRow("oga") << std::string("c.oga") << SoundFormat::Ogg;
        QTest::newRow("opus") << std::string("d.OPUS") << SoundFormat::Ogg;
        QTest::newRow("speex") << std::string("e.spx") << SoundFormat::Ogg;
        QTest::newRow("only the last extension counts")
            << std::string("f.ogg.bak") << SoundFormat::Unknown;
        QTest::newRow("no extension") << std::string("noext") << SoundFormat::Unknown;
        // The text after the last dot is "ogg/name", so a dot counts only within the last part of
        // the path.
        QTest::newRow("a dot in a folder name")
            << std::string("g.ogg/name") << SoundFormat::Unknown;
        QTest::newRow("bytes outside ASCII stay as they are")
            << std::string("\xC3\x89t\xC3\xA9.FLAC") << SoundFormat::Flac;
        QTest::newRow("non-ASCII is not folded")
            << std::string("h.\xC3\x93GG") << SoundFormat::Unknown;
        QTest::newRow("empty path") << std::string() << SoundFormat::Unknown;
    }
    void soundFormatOf() {
        QFETCH(std::string, path);
        QFETCH(SoundFormat, format);
        // The leading :: is needed because this method has the same name and would hide the free
        // function under test.
        QCOMPARE(::soundFormatOf(path), format);
    }
};

QTEST_APPLESS_MAIN(TestSoundFormat)
#include "tst_soundformat.moc"
