#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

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
    // Which names are listed, and in which order, is the file list's rule; the window
    // shows its list with nothing selected and loads nothing.
    void listing() {
        QTemporaryDir dir;
        for (const QString file : {"b.flac", "a.ogg", "c.mp3"})
            QVERIFY(QFile(dir.filePath(file)).open(QIODevice::WriteOnly));
        const QStringList listed{"a.ogg", "b.flac"};
        QStringList loaded;
        DirectoryWindow fls(
            [&loaded](const std::string& path) {
                loaded << QString::fromStdString(path);
                return true;
            },
            [] { return std::string(); });
        fls.showDirectory(dir.path().toStdString() + "/");
        QCOMPARE(listedNames(fls), listed);
        QVERIFY(fls.isVisible());
        QCOMPARE(fls.windowTitle(), "Directory");
        QVERIFY(fls.findChild<QListWidget*>()->selectedItems().isEmpty());
        QVERIFY(loaded.isEmpty());
    }

    void selectionLoadsTheFile() {
        QTemporaryDir dir;
        writeFlac(dir.filePath("a.flac"), {"TITLE=A"});
        writeFlac(dir.filePath("b.flac"), {"TITLE=B"});
        writeFlac(dir.filePath("song.flac"), {"TITLE=Song"});
        const QString folder = dir.path() + "/";
        EditorWindows windows;
        QVERIFY(startEditor(windows, commandLine({"velmora", "--import-tag-from", folder + "a.flac",
                                                  "--sound-id", "42"})));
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
