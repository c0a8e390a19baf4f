// Edits survive a crash, proven as a user meets it: the real velmora on an X server,
// edited with real keys and dialogs, killed with SIGKILL, started again with the same
// command line; the question is answered and the patch written through the real save
// dialog is compared byte for byte with the one the edits give without a crash.
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <string>

#include "ByteBuilder.h"
#include "DesktopSession.h"
#include "JournalFolder.h"
#include "JournalFormat.h"
#include "JournalSteps.h"
#include "TagList.h"
#include "TestFiles.h"

using namespace journalsteps;

namespace {
const std::string kBig = "BIG=" + std::string(1 << 20, 'a');
const TagList kEntries{"TITLE=Rain", "ARTIST=caf\xe9", "ALBUM=Sky", "DATE=2024", kBig};
// The same file after another program changed its tags.
const TagList kChangedEntries{"TITLE=Storm", "ARTIST=caf\xe9", "ALBUM=Sky", "DATE=2024", kBig};
const QStringList kArguments{QStringLiteral("--import-tag-from"), QStringLiteral("song.flac"),
                             QStringLiteral("--sound-id"), QStringLiteral("42")};
const QString kPatch = QStringLiteral("42.tag.txt");
const QString kMainWindow = mainWindowStep();

// From the Field cell of the first row: the Latin-1 value changed, a row deleted, a row
// moved, the 1 MB value changed; then a picture is added from picture.
QString edit(DesktopSession& velmora, const QString& picture) {
    QString played =
        velmora.play({QStringLiteral("Down"), QStringLiteral("Right"), QStringLiteral("F2"),
                      QStringLiteral("type:s"), QStringLiteral("Return"), QStringLiteral("Down"),
                      QStringLiteral("ctrl+Delete"), QStringLiteral("alt+Up"),
                      QStringLiteral("Down Down"), QStringLiteral("F2"), QStringLiteral("type:b"),
                      QStringLiteral("Return"), QStringLiteral("alt+e"), QStringLiteral("e"),
                      QStringLiteral("wait:Add Picture"), QStringLiteral("type:") + picture});
    if (!played.isEmpty()) return played;
    // The picture type is asked next, in a dialog of the same title but another size.
    const QRect files = DesktopSession::activeGeometry();
    played = velmora.play({QStringLiteral("Return")});
    if (!played.isEmpty()) return played;
    const QDeadlineTimer deadline(15000);
    while (DesktopSession::activeGeometry() == files ||
           !DesktopSession::activeTitle().contains(QStringLiteral("Add Picture"))) {
        if (deadline.hasExpired())
            return QStringLiteral(
                       "the picture type was not asked; active: \"%1\" %2x%3, the files %4x%5")
                .arg(DesktopSession::activeTitle())
                .arg(DesktopSession::activeGeometry().width())
                .arg(DesktopSession::activeGeometry().height())
                .arg(files.width())
                .arg(files.height());
        QThread::msleep(25);
    }
    return velmora.play({QStringLiteral("Return"), kMainWindow});
}

// Whether the one journal in the state folder holds the entries of patch.
bool journalHolds(const QString& stateHome, const QByteArray& patch) {
    const JournalDecode journal = onlyJournalIn(stateHome);
    return journal.ok() && patchOf(journal.entries) == patch;
}
}  // namespace

class TestJournal : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString picture_;
    // The patch the edits give when velmora is not killed.
    QByteArray reference_;
    // The command that starts velmora as pid 2 of a pid namespace of its own, as bubblewrap
    // does; empty, with why, where the machine allows none.
    QStringList sandbox_;
    QString noSandbox_;

private slots:
    void initTestCase();
    void survivesAKill_data();
    void survivesAKill();
};

void TestJournal::initTestCase() {
    QVERIFY(dir_.isValid());
    sandbox_ = pidNamespaceLauncher(noSandbox_);
    picture_ = dir_.filePath(QStringLiteral("cover.png"));
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture_, "PNG"));

    QTemporaryDir folder;
    QTemporaryDir state;
    QVERIFY(folder.isValid() && state.isValid());
    testfiles::write(folder.filePath(QStringLiteral("song.flac")), bytes::flacFile(kEntries));
    DesktopSession velmora;
    QString done = velmora.start(folder.path(), kArguments,
                                 {QStringLiteral("XDG_STATE_HOME=") + state.path()});
    QVERIFY2(done.isEmpty(), qPrintable(done));
    done = edit(velmora, picture_);
    QVERIFY2(done.isEmpty(), qPrintable(done));
    done = writePatch(velmora);
    QVERIFY2(done.isEmpty(), qPrintable(done));
    QVERIFY(DesktopSession::waitForFile(folder.filePath(kPatch)));
    // A patch written leaves no journal: it goes as the list counts as written.
    QTRY_COMPARE_WITH_TIMEOUT(journalsIn(state.path()), QStringList(), 15000);
    velmora.stop();
    reference_ = testfiles::read(folder.filePath(kPatch));
    // The edits took: each as the row asked for it, the picture last.
    const QList<QByteArray> lines = reference_.split('\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QByteArray("TITLE=Rain\r"));
    QCOMPARE(lines[1], QByteArray("DATE=2024\r"));
    QCOMPARE(lines[2], QByteArray("ARTIST=caf\xc3\xa9s\r"));
    QCOMPARE(lines[3], QByteArray::fromStdString(kBig) + "b\r");
    QVERIFY(lines[4].startsWith("METADATA_BLOCK_PICTURE="));
}

void TestJournal::survivesAKill_data() {
    QTest::addColumn<bool>("fileChanged");  // another program changed the tags meanwhile
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("asked");   // what the question says besides its first sentence
    QTest::addColumn<bool>("restored");   // otherwise the file's list is written
    QTest::addColumn<bool>("sandboxed");  // each run in a pid namespace of its own
    QTest::newRow("Restore") << false << QStringLiteral("alt+r")
                             << QStringLiteral("Restore the 4 changed entries?") << true << false;
    QTest::newRow("Discard") << false << QStringLiteral("alt+d")
                             << QStringLiteral("Restore the 4 changed entries?") << false << false;
    // Another program changed the title in between: Restore keeps that change.
    QTest::newRow("the file changed meanwhile, Restore")
        << true << QStringLiteral("Return")
        << QStringLiteral(
               "Another program changed the tags in the file since; Restore keeps its changes. "
               "Restore the 4 changed entries?")
        << true << false;
    // As bubblewrap (Flatpak) runs it: velmora has the same pid at every start.
    QTest::newRow("in a sandbox's pid namespace, Restore")
        << false << QStringLiteral("alt+r") << QStringLiteral("Restore the 4 changed entries?")
        << true << true;
}

void TestJournal::survivesAKill() {
    QFETCH(bool, fileChanged);
    QFETCH(QString, answer);
    QFETCH(QString, asked);
    QFETCH(bool, restored);
    QFETCH(bool, sandboxed);
    if (sandboxed && sandbox_.isEmpty()) QSKIP(qPrintable(noSandbox_));
    QTemporaryDir folder;
    QTemporaryDir state;
    QVERIFY(folder.isValid() && state.isValid());
    const QString sound = folder.filePath(QStringLiteral("song.flac"));
    testfiles::write(sound, bytes::flacFile(kEntries));
    const QStringList environment{QStringLiteral("XDG_STATE_HOME=") + state.path()};

    {
        DesktopSession velmora;
        QString done = velmora.start(folder.path(), kArguments, environment,
                                     sandboxed ? sandbox_ : QStringList());
        QVERIFY2(done.isEmpty(), qPrintable(done));
        done = edit(velmora, picture_);
        QVERIFY2(done.isEmpty(), qPrintable(done));
        // The journal holds the last change a second after it; then SIGKILL, which
        // leaves the program no moment to save anything.
        QTRY_VERIFY_WITH_TIMEOUT(journalHolds(state.path(), reference_), 15000);
        QCOMPARE(journalsIn(state.path()).size(), 1);
        velmora.stop();
    }

    // A calling program learns that edits are waiting.
    QProcess listing;
    QProcessEnvironment listingEnvironment = QProcessEnvironment::systemEnvironment();
    listingEnvironment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    listing.setProcessEnvironment(listingEnvironment);
    listing.start(QStringLiteral(VELMORA_BIN), {QStringLiteral("--list-journals")});
    QVERIFY(listing.waitForFinished(30000));
    QCOMPARE(listing.exitCode(), 0);
    QCOMPARE(listing.readAllStandardOutput(),
             "42\t" + QFile::encodeName(QFileInfo(sound).canonicalFilePath()) + "\n");

    if (fileChanged) testfiles::write(sound, bytes::flacFile(kChangedEntries));
    DesktopSession velmora;
    QString done =
        velmora.start(folder.path(), kArguments, environment, sandboxed ? sandbox_ : QStringList());
    QVERIFY2(done.isEmpty(), qPrintable(done));
    // The question's text can be selected: a double click in it, then all of it copied.
    QGuiApplication::clipboard()->clear();
    done = velmora.play({QStringLiteral("answer:shift"), QStringLiteral("doubleclick:0.5,0.35"),
                         QStringLiteral("ctrl+a ctrl+c")});
    QVERIFY2(done.isEmpty(), qPrintable(done));
    QString question;
    const QDeadlineTimer deadline(15000);
    while (!question.contains(QStringLiteral("Velmora did not close normally")) &&
           !deadline.hasExpired()) {
        QTest::qWait(50);
        question = QGuiApplication::clipboard()->text();
    }
    QVERIFY2(question.contains(
                 QStringLiteral("Velmora did not close normally while editing song.flac (")),
             qPrintable(question));
    QVERIFY2(question.contains(asked), qPrintable(question));
    QCOMPARE(question.contains(QStringLiteral("changed the tags in the file since")), fileChanged);

    done = velmora.play({answer});
    QVERIFY2(done.isEmpty(), qPrintable(done));
    done = writePatch(velmora);
    QVERIFY2(done.isEmpty(), qPrintable(done));
    QVERIFY2(DesktopSession::waitForFile(folder.filePath(kPatch)), "no patch was written");
    // Restored and written, or discarded: nothing is left to offer.
    QTRY_COMPARE_WITH_TIMEOUT(journalsIn(state.path()), QStringList(), 15000);
    velmora.stop();
    QByteArray expected = restored ? reference_ : patchOf(fileChanged ? kChangedEntries : kEntries);
    if (restored && fileChanged) expected.replace("TITLE=Rain\r\n", "TITLE=Storm\r\n");
    QCOMPARE(testfiles::read(folder.filePath(kPatch)), expected);
}

// The clipboard is read from the X server that velmora runs on.
int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journal.moc"
