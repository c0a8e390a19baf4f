// The journal of unsaved changes beside a document, without a window: when it is written,
// when it goes, who keeps it, and what the next window to load the file is offered.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "ByteBuilder.h"
#include "JournalFolder.h"
#include "JournalKeeper.h"
#include "ListComparison.h"
#include "TagDocument.h"
#include "TestFiles.h"

namespace {
// Long enough for a write the keeper owes after a change, on a busy machine.
constexpr int kWrittenWithinMs = 5000;

// A window's part without its widgets: a document showing a sound file, with a keeper of
// its journal, and the notices it gave.
struct Window {
    Window(const QString& folder, const QString& sound)
        : keeper(std::make_unique<JournalKeeper>(document, JournalFolder(folder))) {
        QObject::connect(keeper.get(), &JournalKeeper::notice,
                         [this](const QString& text) { notices << text; });
        QObject::connect(keeper.get(), &JournalKeeper::written, [this] { ++writes; });
        document.take(document.read(QFile::encodeName(sound).toStdString()));
    }
    // Types text into the value cell of row, one keystroke a character.
    void type(int row, const QString& text) {
        document.startCellSession();
        QString typed = document.cellTexts(row).second;
        for (const QChar c : text) document.setCellText(row, TagDocument::kValue, typed += c);
    }

    TagDocument document;
    std::unique_ptr<JournalKeeper> keeper;
    QStringList notices;
    int writes = 0;
};

JournalDecode readJournal(const QString& file) { return JournalFolder::read(file); }

// What a row does to a window whose journal was written, given the test folder.
using Action = std::function<void(Window&, const QString&)>;
}  // namespace

Q_DECLARE_METATYPE(Action)

class TestJournalKeeper : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString folder_;
    QString sound_;
    const TagList entries_{"TITLE=Rain", "ARTIST=caf\xe9", "ALBUM=Sky"};

    void writeSound(const TagList& entries) { testfiles::write(sound_, bytes::flacFile(entries)); }
    // Waits until window wrote its journal and returns its list.
    static TagList writtenList(Window& window) {
        const int before = window.writes;
        if (!QTest::qWaitFor([&] { return window.writes > before; }, kWrittenWithinMs)) return {};
        return readJournal(window.keeper->journalFile()).entries;
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        folder_ = dir_.filePath(QStringLiteral("state/velmora/journals"));
        QDir(folder_).removeRecursively();
        sound_ = dir_.filePath(QStringLiteral("song.flac"));
        writeSound(entries_);
    }

    // Typing does not write the journal at every keystroke, yet it holds a change a
    // second or so after it, even while typing goes on.
    void typingIsCoalesced_data() {
        QTest::addColumn<int>("keystrokes");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("50 keystrokes within a second") << 50 << 18;
        QTest::newRow("50 keystrokes over two and a half seconds") << 50 << 50;
    }
    void typingIsCoalesced() {
        QFETCH(int, keystrokes);
        QFETCH(int, intervalMs);
        Window window(folder_, sound_);
        window.document.startCellSession();
        QString typed = window.document.cellTexts(0).second;
        QElapsedTimer typing;
        typing.start();
        for (int n = 0; n < keystrokes; ++n) {
            window.document.setCellText(0, TagDocument::kValue,
                                        typed += QLatin1Char(char('a' + n % 26)));
            QTest::qWait(intervalMs);
        }
        const qint64 elapsed = typing.elapsed();
        // One write for each second begun, at most: a write a keystroke would be 50.
        QVERIFY2(window.writes <= elapsed / JournalKeeper::kUpdateDelayMs + 1,
                 qPrintable(QStringLiteral("%1 writes in %2 ms").arg(window.writes).arg(elapsed)));
        // Typing for longer than the delay does not hold the journal back.
        if (elapsed > 2 * JournalKeeper::kUpdateDelayMs) QVERIFY(window.writes >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            readJournal(window.keeper->journalFile()).entries == window.document.entries(),
            kWrittenWithinMs);
        QVERIFY(window.writes <= typing.elapsed() / JournalKeeper::kUpdateDelayMs + 1);
    }

    // What the journal holds: the file, the sound id, the list as loaded and the list.
    void journalHoldsTheListAndWhatItStartedFrom() {
        Window window(folder_, sound_);
        window.document.deleteEntries({2}, QStringLiteral("Delete Row"));
        QCOMPARE(writtenList(window), (TagList{"TITLE=Rain", "ARTIST=caf\xe9"}));
        const JournalDecode journal = readJournal(window.keeper->journalFile());
        QCOMPARE(journal.header.soundPath, QFileInfo(sound_).canonicalFilePath().toStdString());
        QCOMPARE(journal.header.soundId, std::string());
        QVERIFY(journal.header.loaded == identityOf(viewsOf(entries_)));
        QCOMPARE(journal.header.file.size, std::uint64_t(QFileInfo(sound_).size()));
        QCOMPARE(journal.header.file.modifiedMs,
                 QFileInfo(sound_).lastModified().toMSecsSinceEpoch());
        QVERIFY(qAbs(journal.header.updatedMs - QDateTime::currentMSecsSinceEpoch()) < 60000);
    }

    // The journal goes when the list is saved, given up or the window closes normally;
    // a window that goes without closing (its program killed) leaves it.
    void journalGoes_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a patch written") << Action([](Window& window, const QString& dir) {
            std::string error;
            QVERIFY(window.document.writePatch(
                QFile::encodeName(dir + QStringLiteral("/song.tag.txt")).toStdString(), error));
        }) << false;
        QTest::newRow("Revert to File")
            << Action([](Window& window, const QString&) { window.document.revertToLoaded(); })
            << false;
        QTest::newRow("undone back to the list as loaded")
            << Action([](Window& window, const QString&) { window.document.undoStack().undo(); })
            << false;
        QTest::newRow("another file loaded") << Action([](Window& window, const QString& dir) {
            const QString other = dir + QStringLiteral("/other.flac");
            testfiles::write(other, bytes::flacFile({"OTHER=1"}));
            window.document.take(window.document.read(QFile::encodeName(other).toStdString()));
        }) << false;
        QTest::newRow("the same file loaded again")
            << Action([](Window& window, const QString& dir) {
                   window.document.take(window.document.read(
                       QFile::encodeName(dir + QStringLiteral("/song.flac")).toStdString()));
               })
            << false;
        QTest::newRow("a normal close")
            << Action([](Window& window, const QString&) { window.keeper->closeNormally(); })
            << false;
        QTest::newRow("no close: the window goes")
            << Action([](Window& window, const QString&) { window.keeper.reset(); }) << true;
        QTest::newRow("another edit")
            << Action([](Window& window, const QString&) { window.type(0, QStringLiteral("y")); })
            << true;
    }
    void journalGoes() {
        QFETCH(Action, action);
        QFETCH(bool, kept);
        Window window(folder_, sound_);
        window.type(1, QStringLiteral("x"));
        QVERIFY(!writtenList(window).empty());
        const QString journal = window.keeper->journalFile();
        action(window, dir_.path());
        QCOMPARE(QFile::exists(journal), kept);
        // Nothing brings it back after a close: no write is owed any more.
        QTest::qWait(JournalKeeper::kUpdateDelayMs + 300);
        QCOMPARE(QFile::exists(journal), kept);
    }

    // A second window on the same file keeps no journal and says so, once; the first
    // window's journal stays its own, and the second takes over once the first closed.
    void aSecondWindowKeepsNone() {
        Window first(folder_, sound_);
        Window second(folder_, sound_);
        QCOMPARE(second.keeper->journalFile(), first.keeper->journalFile());
        first.type(0, QStringLiteral("1"));
        QCOMPARE(writtenList(first)[0], std::string("TITLE=Rain1"));
        QVERIFY(!second.keeper->takeUpLeftJournal());
        second.type(0, QStringLiteral("2"));
        QTest::qWait(JournalKeeper::kUpdateDelayMs + 500);
        second.type(0, QStringLiteral("3"));
        QTest::qWait(JournalKeeper::kUpdateDelayMs + 500);
        QCOMPARE(second.writes, 0);
        QCOMPARE(second.notices.size(), 1);
        QVERIFY2(second.notices[0].startsWith(QStringLiteral("Another Velmora window is editing ")),
                 qPrintable(second.notices[0]));
        QCOMPARE(readJournal(first.keeper->journalFile()).entries[0], std::string("TITLE=Rain1"));

        first.keeper->closeNormally();
        QVERIFY(!QFile::exists(first.keeper->journalFile()));
        second.type(0, QStringLiteral("4"));
        QCOMPARE(writtenList(second)[0], std::string("TITLE=Rain234"));
    }

    // The journal a window left is offered to the next window that loads its file with
    // its sound id: Restore gives its list as one step, which Undo takes back.
    void aLeftJournalIsRestored() {
        TagList edited;
        {
            Window crashed(folder_, sound_);
            crashed.document.moveEntries({2}, -1);
            crashed.type(0, QStringLiteral("s"));
            crashed.document.appendEntry(std::string("NEW=\xff", 5), QStringLiteral("Add"));
            edited = crashed.document.entries();
            QTRY_VERIFY_WITH_TIMEOUT(readJournal(crashed.keeper->journalFile()).entries == edited,
                                     kWrittenWithinMs);
        }
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        QCOMPARE(offer->journalEntries, edited);
        QCOMPARE(offer->fileEntries, entries_);
        QVERIFY(!offer->fileChanged);
        QCOMPARE(offer->comparison.changedCount(), 3);
        QVERIFY2(offer->question(QStringLiteral("song.flac"))
                     .endsWith(QStringLiteral("Restore the 3 changed entries?")),
                 qPrintable(offer->question(QStringLiteral("song.flac"))));
        next.keeper->restore(*offer);
        QCOMPARE(next.document.entries(), edited);
        QVERIFY(next.document.isModified());
        QCOMPARE(next.document.undoStack().count(), 1);
        next.document.undoStack().undo();
        QCOMPARE(next.document.entries(), entries_);
        // The window keeps the journal from now on, of the list as loaded.
        next.document.undoStack().redo();
        QCOMPARE(writtenList(next), edited);
    }

    // What else a left journal comes to.
    void aLeftJournal_data() {
        QTest::addColumn<TagList>("fileNow");           // the file's list when loaded again
        QTest::addColumn<std::string>("journalBytes");  // empty: the journal as left
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("fileChanged");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("setAside");
        const TagList edited{"TITLE=Rain!", "ARTIST=caf\xe9", "ALBUM=Sky"};
        QTest::newRow("the file's list changed since")
            << TagList{"TITLE=Rain", "ARTIST=Ana"} << std::string() << true << true << QString()
            << false;
        QTest::newRow("the file holds the journal's list now: nothing to offer")
            << edited << std::string() << false << false << QString() << false;
        QTest::newRow("cut short")
            << entries_ << std::string("VLJN\1\0\0\0\0", 9) << false << false
            << QStringLiteral("cannot be read: it is damaged or cut short.") << true;
        QTest::newRow("written by a newer version")
            << entries_ << std::string("VLJN\2\0\0\0", 8) + std::string(40, '\0') << false << false
            << QStringLiteral("cannot be read: it was written by a newer version of Velmora.")
            << true;
    }
    void aLeftJournal() {
        QFETCH(TagList, fileNow);
        QFETCH(std::string, journalBytes);
        QFETCH(bool, offered);
        QFETCH(bool, fileChanged);
        QFETCH(QString, notice);
        QFETCH(bool, setAside);
        QString journal;
        {
            Window crashed(folder_, sound_);
            crashed.type(0, QStringLiteral("!"));
            QVERIFY(!writtenList(crashed).empty());
            journal = crashed.keeper->journalFile();
        }
        if (!journalBytes.empty()) testfiles::write(journal, journalBytes);
        writeSound(fileNow);
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QCOMPARE(bool(offer), offered);
        if (offer) {
            QCOMPARE(offer->fileChanged, fileChanged);
            QCOMPARE(offer->question(QStringLiteral("song.flac"))
                         .contains(QStringLiteral("The tags in the file have changed since.")),
                     fileChanged);
        }
        QCOMPARE(next.notices.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty())
            QVERIFY2(next.notices[0].contains(notice), qPrintable(next.notices[0]));
        QCOMPARE(QFile::exists(journal + QStringLiteral(".unreadable")), setAside);
        QCOMPARE(QFile::exists(journal), offered);
        QCOMPARE(next.document.entries(), fileNow);
    }

    // Discard: the journal goes, the file's list stays.
    void aLeftJournalIsDiscarded() {
        QString journal;
        {
            Window crashed(folder_, sound_);
            crashed.type(0, QStringLiteral("!"));
            QVERIFY(!writtenList(crashed).empty());
            journal = crashed.keeper->journalFile();
        }
        Window next(folder_, sound_);
        QVERIFY(next.keeper->takeUpLeftJournal());
        next.keeper->discard();
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(next.document.entries(), entries_);
        QVERIFY(!next.document.isModified());
    }

    // A journal belongs to a sound file and a sound id.
    void aJournalIsOfOneSoundId() {
        Window window(folder_, sound_);
        const QString withoutId = window.keeper->journalFile();
        window.document.processCommandLine({"velmora", "--sound-id", "42"});
        QVERIFY(window.keeper->journalFile() != withoutId);
        window.type(0, QStringLiteral("!"));
        QVERIFY(!writtenList(window).empty());
        QCOMPARE(readJournal(window.keeper->journalFile()).header.soundId, std::string("42"));
        Window withoutAnId(folder_, sound_);
        QVERIFY(!withoutAnId.keeper->takeUpLeftJournal());
    }

    // No journal where the state folder cannot be written, and a notice once.
    void anUnwritableFolder() {
        // A file where the folder's parent would be: not even root can make the folder.
        testfiles::write(dir_.filePath(QStringLiteral("blocked")), "a file");
        Window window(dir_.filePath(QStringLiteral("blocked/velmora/journals")), sound_);
        window.type(0, QStringLiteral("a"));
        QTest::qWait(JournalKeeper::kUpdateDelayMs + 500);
        window.type(0, QStringLiteral("b"));
        QTest::qWait(JournalKeeper::kUpdateDelayMs + 500);
        QCOMPARE(window.writes, 0);
        QCOMPARE(window.notices.size(), 1);
        QVERIFY2(window.notices[0].startsWith(
                     QStringLiteral("Unsaved changes are kept in no journal: ")),
                 qPrintable(window.notices[0]));
        QCOMPARE(window.document.entries()[0], std::string("TITLE=Rainab"));
    }
};

QTEST_GUILESS_MAIN(TestJournalKeeper)
#include "tst_journalkeeper.moc"
