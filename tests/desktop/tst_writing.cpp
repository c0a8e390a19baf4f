// What Write patch replaces, proven on a desktop: the real velmora and its real save
// dialog, each file's bytes compared afterwards. Names are bytes: a sound id or a file
// name that is not UTF-8 reaches velmora through a script that passes it unchanged.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ByteBuilder.h"
#include "DesktopSession.h"
#include "TagList.h"
#include "TestFiles.h"

using Files = std::map<std::string, std::string>;
Q_DECLARE_METATYPE(Files)

namespace {
const TagList kEntries{"TITLE=Rain", "ARTIST=Ana"};
const std::string kPatch = "TITLE=Rain\r\nARTIST=Ana\r\n";

std::string flacWith(const TagList& entries) { return bytes::flacFile(entries); }

// A FLAC file whose only metadata block is STREAMINFO: valid, with no comment block.
const std::string kBareFlac = bytes::bareFlacFile();
const std::string kFlac = flacWith(kEntries);

// The save dialog: a name typed over the proposed one, or the proposed one as shown.
QStringList chooseName(const QString& name) {
    return {QStringLiteral("ctrl+s"), QStringLiteral("wait:Save"), QStringLiteral("ctrl+a"),
            QStringLiteral("type:") + name, QStringLiteral("Return")};
}
const QStringList kAcceptProposed{QStringLiteral("ctrl+s"), QStringLiteral("wait:Save"),
                                  QStringLiteral("Return")};

// Starts velmora in folder with arguments passed byte for byte, by a script that holds
// them, as QProcess would pass them only as UTF-8 text.
QString startWithBytes(DesktopSession& velmora, const QString& folder,
                       const std::vector<std::string>& arguments) {
    const std::string script = QFile::encodeName(folder).toStdString() + "/start.sh";
    std::string text = "#!/bin/sh\nexec '" VELMORA_BIN "'";
    for (const std::string& argument : arguments) text += " '" + argument + "'";
    std::ofstream(script, std::ios::binary) << text << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    qputenv("VELMORA_TESTED_BIN", QByteArray::fromStdString(script));
    const QString started = velmora.start(folder, {});
    qunsetenv("VELMORA_TESTED_BIN");
    return started;
}
}  // namespace

class TestWriting : public QObject {
    Q_OBJECT

private slots:
    void writing_data();
    void writing();
};

// Each row starts with velmora showing the tags of the first file it names. Every file
// of the folder is then compared with what the row expects; a later patch written as
// done.tag.txt proves that velmora went on after the steps.
void TestWriting::writing_data() {
    QTest::addColumn<Files>("before");
    QTest::addColumn<std::vector<std::string>>("arguments");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Files>("after");  // every file of the folder but done.tag.txt

    const std::vector<std::string> song{"--import-tag-from", "song.flac"};
    QTest::newRow("the sound file chosen is refused, its bytes unchanged")
        << Files{{"song.flac", kFlac}} << song
        << chooseName(QStringLiteral("song.flac")) + QStringList{QStringLiteral("answer:Return")}
        << Files{{"song.flac", kFlac}};
    QTest::newRow("the sound file's name in capitals is refused")
        << Files{{"song.flac", kFlac}} << song
        << chooseName(QStringLiteral("SONG.FLAC")) + QStringList{QStringLiteral("answer:Return")}
        << Files{{"song.flac", kFlac}};
    QTest::newRow("another existing file: asked, kept on No")
        << Files{{"song.flac", kFlac}, {"notes.txt", "keep me"}} << song
        << chooseName(QStringLiteral("notes.txt")) + QStringList{QStringLiteral("answer:Return")}
        << Files{{"song.flac", kFlac}, {"notes.txt", "keep me"}};
    QTest::newRow("another existing file: replaced on Yes")
        << Files{{"song.flac", kFlac}, {"notes.txt", "keep me"}} << song
        << chooseName(QStringLiteral("notes.txt")) + QStringList{QStringLiteral("answer:alt+y")}
        << Files{{"song.flac", kFlac}, {"notes.txt", kPatch}};
    QTest::newRow("an existing patch is replaced without a question, whatever it holds")
        << Files{{"song.flac", kFlac}, {"song.tag.txt", "fLaC, not a sound file"}} << song
        << kAcceptProposed << Files{{"song.flac", kFlac}, {"song.tag.txt", kPatch}};
    QTest::newRow("a link named x.tag.txt to the sound file is refused")
        << Files{{"song.flac", kFlac}, {"x.tag.txt", "->song.flac"}} << song
        << chooseName(QStringLiteral("x.tag.txt")) + QStringList{QStringLiteral("answer:Return")}
        << Files{{"song.flac", kFlac}, {"x.tag.txt", "->song.flac"}};
    QTest::newRow("a sound id that is not UTF-8 names the patch byte for byte")
        << Files{{"song.flac", kFlac}}
        << std::vector<std::string>{"--import-tag-from", "song.flac", "--sound-id", "id\xff"}
        << kAcceptProposed << Files{{"song.flac", kFlac}, {"id\xff.tag.txt", kPatch}};
    QTest::newRow("a file name that is not UTF-8 names the patch byte for byte")
        << Files{{"caf\xe9.flac", kFlac}}
        << std::vector<std::string>{"--import-tag-from", "caf\xe9.flac"} << kAcceptProposed
        << Files{{"caf\xe9.flac", kFlac}, {"caf\xe9.tag.txt", kPatch}};
    QTest::newRow("a FLAC file without a comment block: an empty patch, no question")
        << Files{{"song.flac", kBareFlac}} << song << kAcceptProposed
        << Files{{"song.flac", kBareFlac}, {"song.tag.txt", ""}};
}

void TestWriting::writing() {
    QFETCH(Files, before);
    QFETCH(std::vector<std::string>, arguments);
    QFETCH(QStringList, steps);
    QFETCH(Files, after);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Qt cannot remove a file whose name is not UTF-8; the standard library can.
    dir.setAutoRemove(false);
    const std::filesystem::path folder(QFile::encodeName(dir.path()).toStdString());
    const struct RemoveByBytes {
        std::filesystem::path path;
        ~RemoveByBytes() { std::filesystem::remove_all(path); }
    } removal{folder};
    // "->NAME" stands for a symbolic link to NAME.
    for (const auto& [name, bytes] : before) {
        if (bytes.starts_with("->"))
            std::filesystem::create_symlink(bytes.substr(2), folder / name);
        else
            std::ofstream(folder / name, std::ios::binary) << bytes;
    }

    DesktopSession velmora;
    const QString started = startWithBytes(velmora, dir.path(), arguments);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // Back in the main window first, so that Ctrl+S reaches it.
    const QString played =
        velmora.play(steps + QStringList{QString::fromUtf8("wait:\u2014 Velmora")} +
                     chooseName(QStringLiteral("done.tag.txt")));
    QVERIFY2(played.isEmpty(), qPrintable(played));
    QVERIFY2(DesktopSession::waitForFile(dir.filePath(QStringLiteral("done.tag.txt"))),
             "no patch was written");
    velmora.stop();

    Files found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "done.tag.txt" || name == "start.sh") continue;
        if (entry.is_symlink()) {
            found[name] = "->" + std::filesystem::read_symlink(entry.path()).string();
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        found[name] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    QCOMPARE(found, after);
}

QTEST_GUILESS_MAIN(TestWriting)
#include "tst_writing.moc"
