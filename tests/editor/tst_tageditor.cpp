#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ByteBuilder.h"
#include "IoError.h"
#include "TagEditor.h"

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::string)

namespace {
// Records what loading asks of the window.
class FakeView : public LoadView {
public:
    void SetStatusText(const QString& text) override { status = text; }
    void EnableOpenSound() override { ++enables; }
    void RefreshTable() override { ++refreshes; }

    QString status;
    int enables = 0;
    int refreshes = 0;
};

// The sound files the loading rows use, by name.
QByteArray SoundBytes(const QString& kind) {
    using namespace bytes;
    const std::string comments = CommentBlock("v", {"TITLE=Rain", "ARTIST=Ana"});
    std::string file;
    if (kind == "ogg")
        file = OggStream(
            7, {VorbisIdHeader(), VorbisCommentPacket("v", {"TITLE=Rain", "ARTIST=Ana"})});
    if (kind == "flac")
        file = "fLaC" + FlacBlock(0, FlacStreamInfo()) + FlacBlock(4, comments, true);
    if (kind == "flac without comments") file = "fLaC" + FlacBlock(0, FlacStreamInfo(), true);
    if (kind == "truncated flac")
        file = "fLaC" + FlacBlock(0, FlacStreamInfo()) + FlacBlock(4, comments, true).substr(0, 40);
    if (kind == "wrong signature") file = "RIFF....";
    return QByteArray::fromStdString(file);
}
}  // namespace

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
    editor.ProcessCommandLine(arguments);
    QCOMPARE(view.status, lastStatus);
    QCOMPARE(editor.SoundPath(), soundPath);
    QCOMPARE(editor.SoundId(), soundId);
}

void TestTagEditor::loadTagsFrom_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("statusSuffix");
    QTest::addColumn<Lines>("tags");
    QTest::addColumn<int>("refreshes");
    const Lines old{"OLD=1"};
    const Lines read{"TITLE=Rain", "ARTIST=Ana"};
    QTest::newRow("Ogg") << "ogg"
                         << "a.ogg"
                         << "" << read << 1;
    QTest::newRow("FLAC, extension in capitals") << "flac"
                                                 << "a.FLAC"
                                                 << "" << read << 1;
    QTest::newRow("Ogg read by content, .oga") << "ogg"
                                               << "a.oga"
                                               << "" << read << 1;
    QTest::newRow("other extension reads nothing") << "ogg"
                                                   << "a.ogg.bak"
                                                   << "" << old << 0;
    QTest::newRow("no extension reads nothing") << "ogg"
                                                << "noext"
                                                << "" << old << 0;
    QTest::newRow("missing file keeps the old tags")
        << "missing"
        << "gone.ogg"
        << " \u2014 cannot open: No such file or directory" << old << 0;
    QTest::newRow("wrong signature keeps the old tags") << "wrong signature"
                                                        << "a.flac"
                                                        << " \u2014 not a FLAC file" << old << 0;
    QTest::newRow("a folder keeps the old tags")
        << "folder"
        << "d.ogg"
        << " \u2014 cannot open: is a directory" << old << 0;
    QTest::newRow("no comment block empties the list")
        << "flac without comments"
        << "a.flac"
        << " \u2014 no comment block" << Lines{} << 1;
    QTest::newRow("truncated block keeps the entries completed")
        << "truncated flac"
        << "a.flac"
        << " \u2014 truncated: entry 2 of 2 is cut off by the end of the file at byte 69"
        << Lines{"TITLE=Rain"} << 1;
}

void TestTagEditor::loadTagsFrom() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, statusSuffix);
    QFETCH(Lines, tags);
    QFETCH(int, refreshes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (kind != "missing") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SoundBytes(kind));
    }
    FakeView view;
    TagEditor editor(view);
    editor.Tags() = {"OLD=1"};
    editor.LoadTagsFrom(path.toStdString());
    QCOMPARE(view.status, "Tag from " + path + statusSuffix);
    QCOMPARE(editor.SoundPath(), path.toStdString());
    QCOMPARE(view.enables, 1);
    QCOMPARE(editor.Tags(), tags);
    QCOMPARE(view.refreshes, refreshes);
}

void TestTagEditor::readErrorLeavesTheTagsAlone() {
    // /proc/self/mem is a regular file whose first page cannot be read: EIO.
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.ogg");
    QVERIFY(QFile::link("/proc/self/mem", path));
    FakeView view;
    TagEditor editor(view);
    editor.Tags() = {"OLD=1"};
    try {
        editor.LoadTagsFrom(path.toStdString());
        QFAIL("a failing read must raise the I/O error");
    } catch (const EInOutError& error) {
        QCOMPARE(QString(error.what()), "I/O error 5");
        QCOMPARE(error.Path(), path.toStdString());
    }
    QCOMPARE(editor.Tags(), Lines{"OLD=1"});
    QCOMPARE(view.refreshes, 0);
    QCOMPARE(editor.SoundPath(), path.toStdString());
}

void TestTagEditor::proposedNameAndPatch() {
    QTemporaryDir dir;
    FakeView view;
    TagEditor editor(view);
    QCOMPARE(editor.ProposedPatchName(), std::string());
    editor.LoadTagsFrom(dir.filePath("missing/rain.ogg").toStdString());
    QCOMPARE(editor.ProposedPatchName(), std::string("rain.tag.txt"));
    editor.SetSoundId("42");
    QCOMPARE(editor.ProposedPatchName(), std::string("42.tag.txt"));

    editor.Tags() = {"TITLE=Rain", "ARTIST=Ana"};
    std::string error;
    const QString patch = dir.filePath("42.tag.txt");
    QVERIFY(editor.WritePatch(patch.toStdString(), error));
    QFile written(patch);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("TITLE=Rain\r\nARTIST=Ana\r\n"));

    QVERIFY(!editor.WritePatch(dir.filePath("missing/42.tag.txt").toStdString(), error));
    QVERIFY(QString::fromStdString(error).contains(dir.filePath("missing/42.tag.txt")));
    QVERIFY(QString::fromStdString(error).contains("No such file or directory"));
}

QTEST_APPLESS_MAIN(TestTagEditor)
#include "tst_tageditor.moc"
