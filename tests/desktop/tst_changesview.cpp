// The changes view and Import Patch as a user meets them: the real velmora on an X server
// with a window manager, File > Compare With... and File > Import Patch... reached by the
// menu's keys, the next change reached with F8, an entry taken and undone with keys, and
// the patch written through the real save dialog compared byte for byte.
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "ByteBuilder.h"
#include "DesktopSession.h"
#include "TagList.h"
#include "TestFiles.h"

namespace {
const TagList kSong{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky"};
// Beside the song's: one entry changed, one added at the end.
const TagList kOther{"TITLE=Rain", "ARTIST=Anna", "ALBUM=Sky", "DATE=2020"};
const TagList kEarlier{"TITLE=Rain (live)", "ARTIST=Ana", "NOTE=taken from a patch"};

QByteArray patchOf(const TagList& entries) {
    QByteArray patch;
    for (const std::string& entry : entries) patch += QByteArray::fromStdString(entry) + "\r\n";
    return patch;
}

const QString kMainWindow = QStringLiteral("wait:\u2014 Velmora");
// File > Compare With..., other.flac typed into its file dialog: the view opens at the
// first change, the changed artist.
const QStringList kCompare{QStringLiteral("alt+f"),
                           QStringLiteral("m"),
                           QStringLiteral("wait:Compare With"),
                           QStringLiteral("type:other.flac"),
                           QStringLiteral("Return"),
                           QStringLiteral("wait:Compare song.flac with other.flac")};
const QStringList kImport{QStringLiteral("alt+f"),
                          QStringLiteral("i"),
                          QStringLiteral("wait:Import Patch"),
                          QStringLiteral("type:earlier.tag.txt"),
                          QStringLiteral("Return"),
                          kMainWindow};
const QStringList kClose{QStringLiteral("Escape"), kMainWindow};
}  // namespace

class TestChangesView : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
};

// Each row starts with song.flac loaded for sound id 42, and ends by writing the patch as
// proposed, 42.tag.txt.
void TestChangesView::keys_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<TagList>("patch");
    // F8 goes past the changed artist to the added date, which alone is taken.
    QTest::newRow("F8 to the next change, taken")
        << kCompare + QStringList{QStringLiteral("F8"), QStringLiteral("alt+t")} + kClose
        << TagList{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2020"};
    // Each take one step: after the date, the artist; the artist's undone alone.
    const QStringList twoTaken{QStringLiteral("F8"), QStringLiteral("alt+t"),
                               QStringLiteral("shift+F8"), QStringLiteral("alt+t")};
    QTest::newRow("two taken, the last undone in the view")
        << kCompare + twoTaken + QStringList{QStringLiteral("ctrl+z")} + kClose
        << TagList{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2020"};
    QTest::newRow("two taken, the last undone in the window")
        << kCompare + twoTaken + kClose + QStringList{QStringLiteral("ctrl+z")}
        << TagList{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2020"};
    QTest::newRow("two taken, none undone") << kCompare + twoTaken + kClose << kOther;
    QTest::newRow("the first change taken, then every other one")
        << kCompare + QStringList{QStringLiteral("alt+t"), QStringLiteral("alt+l")} + kClose
        << kOther;
    QTest::newRow("changes only, Shift+F8 around to the last")
        << kCompare +
               QStringList{QStringLiteral("alt+o"), QStringLiteral("shift+F8"),
                           QStringLiteral("alt+t")} +
               kClose
        << TagList{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Sky", "DATE=2020"};
    QTest::newRow("a patch imported, for the caller's sound id") << kImport << kEarlier;
    QTest::newRow("a patch imported and undone")
        << kImport + QStringList{QStringLiteral("ctrl+z")} << kSong;
    QTest::newRow("a patch imported and changed")
        << kImport + QStringList{QStringLiteral("Right"), QStringLiteral("type:Snow"),
                                 QStringLiteral("Return")}
        << TagList{"TITLE=Snow", "ARTIST=Ana", "NOTE=taken from a patch"};
}

void TestChangesView::keys() {
    QFETCH(QStringList, steps);
    QFETCH(TagList, patch);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    testfiles::write(folder.filePath(QStringLiteral("song.flac")), bytes::flacFile(kSong));
    testfiles::write(folder.filePath(QStringLiteral("other.flac")), bytes::flacFile(kOther));
    testfiles::write(folder.filePath(QStringLiteral("earlier.tag.txt")),
                     patchOf(kEarlier).toStdString());

    DesktopSession velmora;
    const QString started = velmora.start(
        folder.path(), {QStringLiteral("--import-tag-from"), QStringLiteral("song.flac"),
                        QStringLiteral("--sound-id"), QStringLiteral("42")});
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const QString played =
        velmora.play(steps + QStringList{kMainWindow, QStringLiteral("ctrl+s"),
                                         QStringLiteral("wait:Save"), QStringLiteral("Return")});
    QVERIFY2(played.isEmpty(), qPrintable(played));
    const QString written = folder.filePath(QStringLiteral("42.tag.txt"));
    QVERIFY2(DesktopSession::waitForFile(written), "no patch was written");
    QCOMPARE(testfiles::read(written), patchOf(patch));
}

QTEST_GUILESS_MAIN(TestChangesView)
#include "tst_changesview.moc"
