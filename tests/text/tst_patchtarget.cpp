/*
 * Checks how patchTargetOf judges a path: what kind of thing stands there, by which sign a sound
 * file was recognised, and which file is meant once links are followed. Each table row describes
 * one situation, which the test builds in a fresh temporary folder before it makes a single call
 * and compares all three answers. The rows also fix which evidence wins when name and content
 * disagree, and that a link is judged by the file it points to.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "PatchTarget.h"
#include "TestFiles.h"

using Kind = PatchTarget::Kind;
using Sign = PatchTarget::SoundSign;

namespace {
// What the folder holds under the chosen name.
enum class Setup { Nothing, File, LinkToFile, DanglingLink, Folder, Fifo };
}  // namespace

// The macro specialises a Qt template at global scope, so it has to stand outside the unnamed
// namespace that holds Setup.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Sign)

class TestPatchTarget : public QObject {
    Q_OBJECT
private slots:
    void judges_data();
    void judges();
};

void TestPatchTarget::judges_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("pointedName");  // the file a link points to
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Sign>("sign");

    const QByteArray text("TITLE=Rain\r\n");
    QTest::newRow("a new patch") << "a.tag.txt" << Setup::Nothing << "" << text << Kind::Nothing
                                 << Sign::None;
    QTest::newRow("an existing patch")
        << "a.tag.txt" << Setup::File << "" << text << Kind::Patch << Sign::None;
    // The patch name outweighs the content: the bytes begin with fLaC, yet the file stays a patch
    // and no sign is given.
    QTest::newRow("a patch that starts like a FLAC file")
        << "a.tag.txt" << Setup::File << "" << QByteArray("fLaC....") << Kind::Patch << Sign::None;
    QTest::newRow("another text file")
        << "notes.txt" << Setup::File << "" << text << Kind::OtherFile << Sign::None;
    QTest::newRow("an empty file")
        << "notes" << Setup::File << "" << QByteArray() << Kind::OtherFile << Sign::None;
    QTest::newRow("a new file of another name")
        << "notes.txt" << Setup::Nothing << "" << text << Kind::Nothing << Sign::None;
    // The length 6 keeps the NUL and the byte after it. The name says nothing, so the first bytes
    // have to decide.
    QTest::newRow("an Ogg file without a sound name")
        << "song" << Setup::File << "" << QByteArray("OggS\0\2", 6) << Kind::SoundFile << Sign::Ogg;
    QTest::newRow("a FLAC file without a sound name")
        << "song.bak" << Setup::File << "" << QByteArray("fLaC\0\0\0\x22") << Kind::SoundFile
        << Sign::Flac;
    // The sign expected is Id3 and not Extension: this file is recognised by its content, not by
    // the ending .mp3.
    QTest::newRow("an ID3 tag in front")
        << "song.mp3" << Setup::File << "" << QByteArray("ID3\4") << Kind::SoundFile << Sign::Id3;
    // The reverse case: the content is plain text, but the name alone makes it a sound file.
    QTest::newRow("a sound name, existing")
        << "song.flac" << Setup::File << "" << text << Kind::SoundFile << Sign::Extension;
    // No file exists under these names, so only the extension can speak, and it must do so in any
    // mix of upper and lower case.
    for (const char* name : {"new.ogg", "new.OGA", "new.Opus", "new.spx", "new.FLAC"})
        QTest::newRow(name) << name << Setup::Nothing << "" << text << Kind::SoundFile
                            << Sign::Extension;
    // Both the name and the bytes of the pointed file show a sound file. Extension is expected, so
    // the name is the sign that counts first; the link's own patch name does not help.
    QTest::newRow("a link named x.tag.txt to a sound file")
        << "x.tag.txt" << Setup::LinkToFile << "song.flac" << QByteArray("fLaC") << Kind::SoundFile
        << Sign::Extension;
    QTest::newRow("a link to a FLAC file without a sound name")
        << "x.tag.txt" << Setup::LinkToFile << "song" << QByteArray("fLaC") << Kind::SoundFile
        << Sign::Flac;
    QTest::newRow("a link to a patch")
        << "x.tag.txt" << Setup::LinkToFile << "real.tag.txt" << text << Kind::Patch << Sign::None;
    QTest::newRow("a link named x.tag.txt to another file")
        << "x.tag.txt" << Setup::LinkToFile << "notes.txt" << text << Kind::OtherFile << Sign::None;
    // With nothing at the end of the link there are no bytes to read, so the name it points to
    // decides.
    QTest::newRow("a link to a sound name that is not there yet")
        << "x.tag.txt" << Setup::DanglingLink << "song.ogg" << text << Kind::SoundFile
        << Sign::Extension;
    QTest::newRow("a link to a patch not there yet")
        << "x.tag.txt" << Setup::DanglingLink << "real.tag.txt" << text << Kind::Nothing
        << Sign::None;
    QTest::newRow("a folder") << "dir.tag.txt" << Setup::Folder << "" << text << Kind::NotAFile
                              << Sign::None;
    // Opening a FIFO can wait for its other end, so the type must be found without opening it, or
    // this row would hang.
    QTest::newRow("a FIFO is not opened")
        << "pipe" << Setup::Fifo << "" << text << Kind::NotAFile << Sign::None;
}

void TestPatchTarget::judges() {
    QFETCH(QString, name);
    QFETCH(Setup, setup);
    QFETCH(QString, pointedName);
    QFETCH(QByteArray, bytes);
    QFETCH(Kind, kind);
    QFETCH(Sign, sign);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // For rows without a link pointedName is empty and this path goes unused.
    const QString pointed = dir.filePath(pointedName);
    if (setup == Setup::File) testfiles::write(path, bytes.toStdString());
    if (setup == Setup::LinkToFile) testfiles::write(pointed, bytes.toStdString());
    // The link is made at path and points to pointed, which need not exist; that is how the
    // dangling case arises.
    if (setup == Setup::LinkToFile || setup == Setup::DanglingLink)
        QVERIFY(QFile::link(pointed, path));
    if (setup == Setup::Folder) QVERIFY(QDir(dir.path()).mkdir(name));
    if (setup == Setup::Fifo) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);

    const PatchTarget target = patchTargetOf(QFile::encodeName(path).toStdString());
    QCOMPARE(target.kind, kind);
    QCOMPARE(target.sign, sign);
    // An existing pointed file is expected in canonical form, since the temporary folder may
    // itself lie behind a link. canonicalFilePath gives an empty string for a missing file, so a
    // dangling link is compared with the plain path it points to.
    const QString judged = setup == Setup::LinkToFile     ? QFileInfo(pointed).canonicalFilePath()
                           : setup == Setup::DanglingLink ? pointed
                                                          : path;
    QCOMPARE(QString::fromStdString(target.file), judged);
}

// The test needs no event loop and no application object.
QTEST_APPLESS_MAIN(TestPatchTarget)
#include "tst_patchtarget.moc"
