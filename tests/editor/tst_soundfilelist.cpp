/*
 * Checks which names in a folder listSoundFiles returns, and in what order. Each row describes a
 * folder as a list of strings; listing() builds it in a fresh temporary directory, lists it and
 * compares the names exactly, so a wrong order fails just as a missing name does.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "SoundFileList.h"

class TestSoundFileList : public QObject {
    Q_OBJECT
private slots:
    void listing_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("listed");
        // The last extension decides, in any case: f.ogg.bak is left out although it contains
        // .ogg. Upper and lower case mix in the order too, as D.OGG follows b.flac.
        QTest::newRow("extensions in any case")
            << QStringList{QStringLiteral("a.ogg"),  QStringLiteral("b.flac"),
                           QStringLiteral("c.mp3"),  QStringLiteral("D.OGG"),
                           QStringLiteral("E.Flac"), QStringLiteral("f.ogg.bak"),
                           QStringLiteral("noext")}
            << QStringList{QStringLiteral("a.ogg"), QStringLiteral("b.flac"),
                           QStringLiteral("D.OGG"), QStringLiteral("E.Flac")};
        QTest::newRow("every extension the readers take")
            << QStringList{QStringLiteral("v.oga"), QStringLiteral("w.opus"),
                           QStringLiteral("x.spx"), QStringLiteral("y.ogg"),
                           QStringLiteral("z.flac")}
            << QStringList{QStringLiteral("v.oga"), QStringLiteral("w.opus"),
                           QStringLiteral("x.spx"), QStringLiteral("y.ogg"),
                           QStringLiteral("z.flac")};
        // Letter case is ignored and a run of digits compares as a number, so Track2 falls between
        // track1 and track10. A plain byte comparison would put Track2 before track1 and track10
        // before track2.
        QTest::newRow("file manager order")
            << QStringList{QStringLiteral("track10.ogg"), QStringLiteral("Track2.ogg"),
                           QStringLiteral("track1.ogg"), QStringLiteral("b.ogg"),
                           QStringLiteral("A.ogg")}
            << QStringList{QStringLiteral("A.ogg"), QStringLiteral("b.ogg"),
                           QStringLiteral("track1.ogg"), QStringLiteral("Track2.ogg"),
                           QStringLiteral("track10.ogg")};
        // As text "10" and "100" come before "9"; by value the order is 9, 10, 100.
        QTest::newRow("numbers by value")
            << QStringList{QStringLiteral("10.flac"), QStringLiteral("9.flac"),
                           QStringLiteral("100.flac")}
            << QStringList{QStringLiteral("9.flac"), QStringLiteral("10.flac"),
                           QStringLiteral("100.flac")};
        // The trailing slash makes listing() create a folder, so the extension matches and only
        // the kind of the entry rules it out.
        QTest::newRow("a folder named like a sound is not listed")
            << QStringList{QStringLiteral("sub.ogg/"), QStringLiteral("a.flac")}
            << QStringList{QStringLiteral("a.flac")};
        // The extension is taken from the link's own name: a.bin is not listed, while the link to
        // it is.
        QTest::newRow("a link to a file is listed")
            << QStringList{QStringLiteral("a.bin"), QStringLiteral("song.ogg -> a.bin")}
            << QStringList{QStringLiteral("song.ogg")};
        QTest::newRow("a link to a folder is not listed")
            << QStringList{QStringLiteral("sub/"), QStringLiteral("album.flac -> sub")}
            << QStringList{};
        QTest::newRow("a dangling link is not listed")
            << QStringList{QStringLiteral("gone.opus -> missing")} << QStringList{};
        QTest::newRow("hidden files are listed") << QStringList{QStringLiteral(".hidden.ogg")}
                                                 << QStringList{QStringLiteral(".hidden.ogg")};
        QTest::newRow("empty directory") << QStringList{} << QStringList{};
    }
    void listing() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        // "name/" makes a folder, "name -> target" a symbolic link, anything else a file.
        for (const QString& file : files) {
            // Only an entry holding the arrow splits in two, giving the link's name and then its
            // target.
            const QStringList link = file.split(QStringLiteral(" -> "));
            if (link.size() == 2)
                QVERIFY(QFile::link(link[1], dir.filePath(link[0])));
            else if (file.endsWith(u'/'))
                QVERIFY(QDir(dir.path()).mkdir(file.chopped(1)));
            else
                QVERIFY(QFile(dir.filePath(file)).open(QIODevice::WriteOnly));
        }
        QStringList names;
        // The folder is passed with its trailing slash; the names come back without it.
        for (const std::string& name : listSoundFiles(dir.path().toStdString() + "/"))
            names << QString::fromStdString(name);
        QCOMPARE(names, listed);
    }

    void missingDirectoryListsNothing() {
        QVERIFY(listSoundFiles("/nonexistent-velmora-dir/").empty());
    }
};

QTEST_APPLESS_MAIN(TestSoundFileList)
#include "tst_soundfilelist.moc"
