/*
 * Pins down how a path is split, how its extension is exchanged and which file name is proposed
 * for a patch. Each test fetches one row of its table and compares the results of free functions
 * with the expected strings. Paths are treated as plain bytes in which only a slash separates
 * folders, and no row needs a file to exist.
 */
#include <QTest>

#include "FileNames.h"
#include "PatchName.h"

Q_DECLARE_METATYPE(std::string)

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void changeFileExt_data();
    void changeFileExt();
    void proposedPatchName_data();
    void proposedPatchName();
};

// In each row directory and name put together give the path back, so a split neither loses nor
// doubles the slash.
void TestFileNames::parts_data() {
    QTest::addColumn<std::string>("path");
    QTest::addColumn<std::string>("extension");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<std::string>("directory");
    QTest::newRow("absolute") << std::string("/snd/rain.ogg") << std::string(".ogg")
                              << std::string("rain.ogg") << std::string("/snd/");
    // Only the last dot starts the extension, and its upper case is kept.
    QTest::newRow("two dots") << std::string("/snd/a.b.FLAC") << std::string(".FLAC")
                              << std::string("a.b.FLAC") << std::string("/snd/");
    // The dot search must stop at the last slash, or the extension would come out as .b/noext.
    QTest::newRow("dot in a folder only") << std::string("/a.b/noext") << std::string()
                                          << std::string("noext") << std::string("/a.b/");
    QTest::newRow("bare name") << std::string("x.ogg.bak") << std::string(".bak")
                               << std::string("x.ogg.bak") << std::string();
    // The doubled backslashes are single ones in the string. With no slash in it, the whole string
    // is the name and the directory is empty.
    QTest::newRow("backslash and colon are name bytes")
        << std::string("C:\\snd\\rain.ogg") << std::string(".ogg")
        << std::string("C:\\snd\\rain.ogg") << std::string();
    QTest::newRow("folder") << std::string("/snd/") << std::string() << std::string()
                            << std::string("/snd/");
    QTest::newRow("empty") << std::string() << std::string() << std::string() << std::string();
}

void TestFileNames::parts() {
    QFETCH(std::string, path);
    QFETCH(std::string, extension);
    QFETCH(std::string, name);
    QFETCH(std::string, directory);
    QCOMPARE(extensionOf(path), extension);
    QCOMPARE(fileNameOf(path), name);
    QCOMPARE(directoryOf(path), directory);
}

void TestFileNames::changeFileExt_data() {
    QTest::addColumn<std::string>("path");
    QTest::addColumn<std::string>("changed");
    QTest::newRow("replaces the last extension")
        << std::string("a.b.ogg") << std::string("a.b.tag.txt");
    QTest::newRow("appends without one") << std::string("noext") << std::string("noext.tag.txt");
    QTest::newRow("keeps the folder")
        << std::string("/x.y/rain") << std::string("/x.y/rain.tag.txt");
}

void TestFileNames::changeFileExt() {
    QFETCH(std::string, path);
    QFETCH(std::string, changed);
    // The new extension brings its own leading dot and may hold a second one.
    QCOMPARE(withExtension(path, ".tag.txt"), changed);
}

void TestFileNames::proposedPatchName_data() {
    QTest::addColumn<std::string>("soundPath");
    QTest::addColumn<std::string>("soundId");
    QTest::addColumn<std::string>("proposed");
    QTest::newRow("from the sound path")
        << std::string("/snd/rain.ogg") << std::string() << std::string("rain.tag.txt");
    QTest::newRow("sound id wins")
        << std::string("rain.flac") << std::string("42") << std::string("42.tag.txt");
    QTest::newRow("two dots") << std::string("/snd/a.b.ogg") << std::string()
                              << std::string("a.b.tag.txt");
    QTest::newRow("no extension") << std::string("/snd/noext") << std::string()
                                  << std::string("noext.tag.txt");
    // With nothing to build on, the result is empty and not a bare .tag.txt.
    QTest::newRow("neither") << std::string() << std::string() << std::string();
    // Each slash becomes an underscore while the dots stay, so the result is a single name and not
    // a path.
    QTest::newRow("sound id cannot leave the folder")
        << std::string() << std::string("../../etc/x") << std::string(".._.._etc_x.tag.txt");
    QTest::newRow("NUL in the sound id")
        << std::string() << std::string("a\0b", 3) << std::string("a_b.tag.txt");
}

void TestFileNames::proposedPatchName() {
    QFETCH(std::string, soundPath);
    QFETCH(std::string, soundId);
    QFETCH(std::string, proposed);
    // The leading :: is needed: inside the class the test slot of the same name hides the function
    // under test.
    QCOMPARE(::proposedPatchName(soundPath, soundId), proposed);
}

QTEST_APPLESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
