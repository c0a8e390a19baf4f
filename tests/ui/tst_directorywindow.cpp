#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include "SoundFileList.h"
#include "Startup.h"
#include "WidgetTest.h"

class TestDirectoryWindow : public QObject {
    Q_OBJECT

private:
    static QStringList listedNames(DirectoryWindow& fls) {
        QStringList names;
        auto* list = fls.findChild<QListWidget*>(QStringLiteral("fileList"));
        for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
        return names;
    }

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
        QStringList loaded;
        DirectoryWindow fls(
            [&loaded](const std::string& path) { loaded << QString::fromStdString(path); });
        fls.showDirectory(dir.path().toStdString() + "/");
        QCOMPARE(listedNames(fls), listed);
        QVERIFY(fls.isVisible());
        QCOMPARE(fls.windowTitle(), "Directory");
        QVERIFY(fls.findChild<QListWidget*>()->selectedItems().isEmpty());
        QVERIFY(loaded.isEmpty());
    }

    void missingDirectoryListsNothing() {
        QVERIFY(listSoundFiles("/nonexistent-velmora-dir/").empty());
    }

    void selectionLoadsTheFile() {
        QTemporaryDir dir;
        writeFlac(dir.filePath("a.flac"), {"TITLE=A"});
        writeFlac(dir.filePath("b.flac"), {"TITLE=B"});
        writeFlac(dir.filePath("song.flac"), {"TITLE=Song"});
        const QString folder = dir.path() + "/";
        EditorWindows windows;
        QVERIFY(startEditor(
            windows, {"velmora", "--import-tag-from", folder + "a.flac", "--sound-id", "42"}));
        windows.mainWindow().findChild<QAction*>(QStringLiteral("viewDirectoryAction"))->trigger();
        DirectoryWindow& fls = windows.directoryWindow();
        QVERIFY(fls.isVisible());
        QCOMPARE(QString::fromStdString(fls.directory()), folder);
        QCOMPARE(listedNames(fls), (QStringList{"a.flac", "b.flac", "song.flac"}));

        auto* list = fls.findChild<QListWidget*>(QStringLiteral("fileList"));
        list->setCurrentRow(1);
        QCOMPARE(windows.mainWindow().editor().tags(), TagList{"TITLE=B"});
        QCOMPARE(QString::fromStdString(windows.mainWindow().editor().soundPath()),
                 folder + "b.flac");
        QCOMPARE(windows.mainWindow().findChild<QLabel*>(QStringLiteral("statusText"))->text(),
                 "Tag from " + folder + "b.flac");
        // A selection does not empty the sound id.
        QCOMPARE(QString::fromStdString(windows.mainWindow().editor().proposedPatchName()),
                 "42.tag.txt");

        list->setFocus();
        QTest::keyClicks(list, "so");
        QCOMPARE(windows.mainWindow().editor().tags(), TagList{"TITLE=Song"});

        // Showing again lists afresh, with nothing selected.
        windows.mainWindow().findChild<QAction*>(QStringLiteral("viewDirectoryAction"))->trigger();
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(windows.mainWindow().editor().tags(), TagList{"TITLE=Song"});
    }
};

VELMORA_WIDGET_TEST_MAIN(TestDirectoryWindow)
#include "tst_directorywindow.moc"
