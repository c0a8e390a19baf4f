#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "IoError.h"
#include "TagEditor.h"
#include "TestFiles.h"

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::string)

namespace {
// Records what loading asks of the window.
class FakeView : public LoadView {
public:
    void setStatusText(const QString& text) override { status = text; }
    void enableOpenSound() override { ++enables; }
    void refreshTable() override { ++refreshes; }

    QString status;
    int enables = 0;
    int refreshes = 0;
};

// What a loading row finds at its path.
enum class Sound { Ogg, Flac, FlacWithoutComments, TruncatedFlac, WrongSignature, Missing, Folder };

// The bytes of a sound file of that kind (none for a missing file or a folder).
std::string soundBytes(Sound sound) {
    using namespace bytes;
    const std::string comments = commentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    switch (sound) {
        case Sound::Ogg:
            return oggStream(
                7, {vorbisIdHeader(), vorbisCommentPacket("v", {"TITLE=Rain", "ARTIST=Ana"})});
        case Sound::Flac:
            return "fLaC" + flacBlock(0, flacStreamInfo()) + flacBlock(4, comments, true);
        case Sound::FlacWithoutComments:
            return "fLaC" + flacBlock(0, flacStreamInfo(), true);
        case Sound::TruncatedFlac:
            return "fLaC" + flacBlock(0, flacStreamInfo()) +
                   flacBlock(4, comments, true).substr(0, 40);
        case Sound::WrongSignature:
            return "RIFF....";
        case Sound::Missing:
        case Sound::Folder:
            break;
    }
    return {};
}
}  // namespace

Q_DECLARE_METATYPE(Sound)

class TestTagEditor : public QObject {
    Q_OBJECT
private slots:
    void processCommandLine_data();
    void processCommandLine();
    void loadTagsFrom_data();
    void loadTagsFrom();
    void readErrorLeavesTheTagsAlone();
    void proposedNameAndPatch();
};

void TestTagEditor::processCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lastStatus");
    QTest::addColumn<std::string>("soundPath");
    QTest::addColumn<std::string>("soundId");
    QTest::newRow("no arguments") << QStringList{} << QString() << std::string() << std::string();
    QTest::newRow("import") << QStringList{"--import-tag-from", "x.txt"} << "Tag from x.txt"
                            << std::string("x.txt") << std::string();
    QTest::newRow("a value is examined as an option too")
        << QStringList{"--sound-id", "--import-tag-from", "x.txt"} << "Tag from x.txt"
        << std::string("x.txt") << std::string("--import-tag-from");
    QTest::newRow("import given twice loads both in order")
        << QStringList{"--import-tag-from", "a.txt", "--import-tag-from", "b.txt"}
        << "Tag from b.txt" << std::string("b.txt") << std::string();
    QTest::newRow("import last loads the empty path")
        << QStringList{"--import-tag-from"} << "Tag from " << std::string() << std::string();
    QTest::newRow("sound id last empties it") << QStringList{"--sound-id", "7", "--sound-id"}
                                              << QString() << std::string() << std::string();
    QTest::newRow("an empty argument is a value of its own")
        << QStringList{"--sound-id", "", "--import-tag-from", "a.txt"} << "Tag from a.txt"
        << std::string("a.txt") << std::string();
    QTest::newRow("options are case-sensitive")
        << QStringList{"--Sound-Id", "7", "--IMPORT-TAG-FROM", "a.txt"} << QString()
        << std::string() << std::string();
    QTest::newRow("other arguments are ignored") << QStringList{"-x", "file", "--sound-id", "42"}
                                                 << QString() << std::string() << std::string("42");
    QTest::newRow("non-ASCII path")
        << QStringList{"--import-tag-from", "Caf\u00e9.txt"} << "Tag from Caf\u00e9.txt"
        << std::string("Caf\xc3\xa9.txt") << std::string();
}

void TestTagEditor::processCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, lastStatus);
    QFETCH(std::string, soundPath);
    QFETCH(std::string, soundId);
    FakeView view;
    TagEditor editor(view);
    arguments.prepend("velmora");
    editor.processCommandLine(arguments);
    QCOMPARE(view.status, lastStatus);
    QCOMPARE(editor.soundPath(), soundPath);
    QCOMPARE(editor.soundId(), soundId);
}

void TestTagEditor::loadTagsFrom_data() {
    QTest::addColumn<Sound>("sound");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("statusSuffix");
    QTest::addColumn<Lines>("tags");
    QTest::addColumn<int>("refreshes");
    const Lines old{"OLD=1"};
    const Lines read{"TITLE=Rain", "ARTIST=Ana"};
    QTest::newRow("Ogg") << Sound::Ogg << "a.ogg"
                         << "" << read << 1;
    QTest::newRow("FLAC, extension in capitals") << Sound::Flac << "a.FLAC"
                                                 << "" << read << 1;
    QTest::newRow("Ogg read by content, .oga") << Sound::Ogg << "a.oga"
                                               << "" << read << 1;
    QTest::newRow("other extension reads nothing") << Sound::Ogg << "a.ogg.bak"
                                                   << "" << old << 0;
    QTest::newRow("no extension reads nothing") << Sound::Ogg << "noext"
                                                << "" << old << 0;
    QTest::newRow("missing file keeps the old tags")
        << Sound::Missing << "gone.ogg"
        << " \u2014 cannot open: No such file or directory" << old << 0;
    QTest::newRow("wrong signature keeps the old tags") << Sound::WrongSignature << "a.flac"
                                                        << " \u2014 not a FLAC file" << old << 0;
    QTest::newRow("a folder keeps the old tags")
        << Sound::Folder << "d.ogg"
        << " \u2014 cannot open: is a directory" << old << 0;
    QTest::newRow("no comment block empties the list")
        << Sound::FlacWithoutComments << "a.flac"
        << " \u2014 no comment block" << Lines{} << 1;
    QTest::newRow("truncated block keeps the entries completed")
        << Sound::TruncatedFlac << "a.flac"
        << " \u2014 truncated: entry 2 of 2 is cut off by the end of the file at byte 69"
        << Lines{"TITLE=Rain"} << 1;
}

void TestTagEditor::loadTagsFrom() {
    QFETCH(Sound, sound);
    QFETCH(QString, name);
    QFETCH(QString, statusSuffix);
    QFETCH(Lines, tags);
    QFETCH(int, refreshes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (sound == Sound::Folder) QVERIFY(QDir(dir.path()).mkdir(name));
    if (sound != Sound::Folder && sound != Sound::Missing)
        testfiles::write(path, soundBytes(sound));
    FakeView view;
    TagEditor editor(view);
    editor.tags() = {"OLD=1"};
    editor.loadTagsFrom(path.toStdString());
    QCOMPARE(view.status, "Tag from " + path + statusSuffix);
    QCOMPARE(editor.soundPath(), path.toStdString());
    QCOMPARE(view.enables, 1);
    QCOMPARE(editor.tags(), tags);
    QCOMPARE(view.refreshes, refreshes);
}

void TestTagEditor::readErrorLeavesTheTagsAlone() {
    // /proc/self/mem is a regular file whose first page cannot be read: EIO.
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.ogg");
    QVERIFY(QFile::link("/proc/self/mem", path));
    FakeView view;
    TagEditor editor(view);
    editor.tags() = {"OLD=1"};
    try {
        editor.loadTagsFrom(path.toStdString());
        QFAIL("a failing read must raise the I/O error");
    } catch (const IoError& error) {
        QCOMPARE(QString(error.what()), "I/O error 5");
        QCOMPARE(error.path(), path.toStdString());
    }
    QCOMPARE(editor.tags(), Lines{"OLD=1"});
    QCOMPARE(view.refreshes, 0);
    QCOMPARE(editor.soundPath(), path.toStdString());
}

void TestTagEditor::proposedNameAndPatch() {
    QTemporaryDir dir;
    FakeView view;
    TagEditor editor(view);
    QCOMPARE(editor.proposedPatchName(), std::string());
    editor.loadTagsFrom(dir.filePath("missing/rain.ogg").toStdString());
    QCOMPARE(editor.proposedPatchName(), std::string("rain.tag.txt"));
    editor.setSoundId("42");
    QCOMPARE(editor.proposedPatchName(), std::string("42.tag.txt"));

    editor.tags() = {"TITLE=Rain", "ARTIST=Ana"};
    std::string error;
    const QString patch = dir.filePath("42.tag.txt");
    QVERIFY(editor.writePatch(patch.toStdString(), error));
    QFile written(patch);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n"));

    QVERIFY(!editor.writePatch(dir.filePath("missing/42.tag.txt").toStdString(), error));
    QVERIFY(QString::fromStdString(error).contains(dir.filePath("missing/42.tag.txt")));
    QVERIFY(QString::fromStdString(error).contains("No such file or directory"));
}

QTEST_APPLESS_MAIN(TestTagEditor)
#include "tst_tageditor.moc"
