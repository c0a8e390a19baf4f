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
        QTest::newRow("extensions in any case")
            << QStringList{"a.ogg", "b.flac", "c.mp3", "D.OGG", "E.Flac", "f.ogg.bak", "noext"}
            << QStringList{"a.ogg", "b.flac", "D.OGG", "E.Flac"};
        QTest::newRow("every extension the readers take")
            << QStringList{"v.oga", "w.opus", "x.spx", "y.ogg", "z.flac"}
            << QStringList{"v.oga", "w.opus", "x.spx", "y.ogg", "z.flac"};
        QTest::newRow("file manager order")
            << QStringList{"track10.ogg", "Track2.ogg", "track1.ogg", "b.ogg", "A.ogg"}
            << QStringList{"A.ogg", "b.ogg", "track1.ogg", "Track2.ogg", "track10.ogg"};
        QTest::newRow("numbers by value") << QStringList{"10.flac", "9.flac", "100.flac"}
                                          << QStringList{"9.flac", "10.flac", "100.flac"};
        QTest::newRow("a folder named like a sound is not listed")
            << QStringList{"sub.ogg/", "a.flac"} << QStringList{"a.flac"};
        QTest::newRow("a link to a file is listed")
            << QStringList{"a.bin", "song.ogg -> a.bin"} << QStringList{"song.ogg"};
        QTest::newRow("a link to a folder is not listed")
            << QStringList{"sub/", "album.flac -> sub"} << QStringList{};
        QTest::newRow("a dangling link is not listed")
            << QStringList{"gone.opus -> missing"} << QStringList{};
        QTest::newRow("hidden files are listed")
            << QStringList{".hidden.ogg"} << QStringList{".hidden.ogg"};
        QTest::newRow("empty directory") << QStringList{} << QStringList{};
    }
    void listing() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        // "name/" makes a folder, "name -> target" a symbolic link, anything else a file.
        for (const QString& file : files) {
            const QStringList link = file.split(" -> ");
            if (link.size() == 2)
                QVERIFY(QFile::link(link[1], dir.filePath(link[0])));
            else if (file.endsWith('/'))
                QVERIFY(QDir(dir.path()).mkdir(file.chopped(1)));
            else
                QVERIFY(QFile(dir.filePath(file)).open(QIODevice::WriteOnly));
        }
        QStringList names;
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
