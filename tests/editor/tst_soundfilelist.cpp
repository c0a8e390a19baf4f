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
        QTest::newRow("exact-case extensions only")
            << QStringList{"a.ogg", "b.flac", "c.mp3", "D.OGG", "e.Flac", "f.ogg.bak", "noext"}
            << QStringList{"a.ogg", "b.flac"};
        QTest::newRow("every extension the readers take")
            << QStringList{"v.oga", "w.opus", "x.spx", "y.ogg", "z.flac"}
            << QStringList{"v.oga", "w.opus", "x.spx", "y.ogg", "z.flac"};
        QTest::newRow("file manager order")
            << QStringList{"track10.ogg", "Track2.ogg", "track1.ogg", "b.ogg", "A.ogg"}
            << QStringList{"A.ogg", "b.ogg", "track1.ogg", "Track2.ogg", "track10.ogg"};
        QTest::newRow("numbers by value") << QStringList{"10.flac", "9.flac", "100.flac"}
                                          << QStringList{"9.flac", "10.flac", "100.flac"};
        QTest::newRow("a directory named like a sound is listed")
            << QStringList{"sub.ogg/", "a.flac"} << QStringList{"a.flac", "sub.ogg"};
        QTest::newRow("hidden files are listed")
            << QStringList{".hidden.ogg"} << QStringList{".hidden.ogg"};
        QTest::newRow("empty directory") << QStringList{} << QStringList{};
    }
    void listing() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        QTemporaryDir dir;
        for (const QString& file : files) {
            if (file.endsWith('/'))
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
