// The journal of unsaved changes beside a document, without a window: when it is written,
// when it goes, who keeps it, and what the next window to load the file is offered.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <memory>

#include "ByteBuilder.h"
#include "JournalFolder.h"
#include "JournalKeeper.h"
#include "ListComparison.h"
#include "TagDocument.h"
#include "TestFiles.h"

namespace {
// The journal's delay here: tests wait tens of milliseconds, not seconds.
constexpr int kDelayMs = 40;
// Long enough for a write the keeper owes after a change, on a busy machine.
constexpr int kWrittenWithinMs = 5000;

// What a window's part without its widgets does when a journal left by another window
// turns up: nothing (the question is still open), restore it, or discard it.
enum class LeftJournal { Wait, Restore, Discard };

// A window's part without its widgets: a document showing a sound file, with a keeper of
// its journal, the notices it gave and why its edits are not protected.
struct Window {
    Window(const QString& folder, const QString& sound, LeftJournal answer = LeftJournal::Wait)
        : keeper(std::make_unique<JournalKeeper>(document, JournalFolder(folder), kDelayMs)) {
        QObject::connect(keeper.get(), &JournalKeeper::notice,
                         [this](const QString& text) { notices << text; });
        QObject::connect(keeper.get(), &JournalKeeper::written, [this] { ++writes; });
        QObject::connect(keeper.get(), &JournalKeeper::leftJournalFound, [this, answer] {
            ++leftFound;
            if (answer == LeftJournal::Wait) return;
            const auto offer = keeper->takeUpLeftJournal();
            if (!offer) return;
            offered = offer->restoredEntries;
            answer == LeftJournal::Restore ? keeper->restore(*offer) : keeper->discard();
        });
        load(sound);
    }
    void load(const QString& sound) {
        document.take(document.read(QFile::encodeName(sound).toStdString()));
    }
    // Types text into the value cell of row, one keystroke a character.
    void type(int row, const QString& text) {
        document.startCellSession();
        QString typed = document.cellTexts(row).second;
        for (const QChar c : text) document.setCellText(row, TagDocument::kValue, typed += c);
    }
    // The window goes as a killed one does: its lock with it, its journal left.
    void kill() { keeper.reset(); }

    TagDocument document;
    std::unique_ptr<JournalKeeper> keeper;
    QStringList notices;
    int writes = 0;
    int leftFound = 0;
    TagList offered;
};

JournalDecode readJournal(const QString& file) { return JournalFolder::read(file); }

// What a row does to a window whose journal was written, given the test folder.
using Action = std::function<void(Window&, const QString&)>;

// A FLAC file whose STREAMINFO says other audio than bytes::flacFile's.
std::string otherRecording(const TagList& entries) {
    std::string info = bytes::flacStreamInfo();
    info[20] = char(info[20] ^ 0x5A);
    return "fLaC" + bytes::flacBlock(0, info) +
           bytes::flacBlock(4, bytes::commentBlock("test", entries), true);
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}
}  // namespace

Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(LeftJournal)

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
    // Leaves a journal of edited made on the file's list, as a killed window does.
    QString leaveJournal(const std::function<void(Window&)>& edit) {
        Window crashed(folder_, sound_);
        edit(crashed);
        const TagList edited = crashed.document.entries();
        if (!QTest::qWaitFor(
                [&] { return readJournal(crashed.keeper->journalFile()).entries == edited; },
                kWrittenWithinMs))
            qFatal("no journal was written");
        const QString journal = crashed.keeper->journalFile();
        crashed.kill();
        return journal;
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        folder_ = dir_.filePath(QStringLiteral("state/velmora/journals"));
        QDir(dir_.filePath(QStringLiteral("state"))).removeRecursively();
        sound_ = dir_.filePath(QStringLiteral("song.flac"));
        writeSound(entries_);
    }

    // Typing does not write the journal at every keystroke, yet it holds a change a
    // delay or so after it, even while typing goes on.
    void typingIsCoalesced_data() {
        QTest::addColumn<int>("keystrokes");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("50 keystrokes within the delay") << 50 << 0;
        QTest::newRow("50 keystrokes over two and a half delays") << 50 << kDelayMs / 20;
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
        // One write for each delay begun, at most: a write a keystroke would be 50.
        QVERIFY2(window.writes <= elapsed / kDelayMs + 1,
                 qPrintable(QStringLiteral("%1 writes in %2 ms").arg(window.writes).arg(elapsed)));
        // Typing for longer than the delay does not hold the journal back.
        if (elapsed > 2 * kDelayMs) QVERIFY(window.writes >= 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            readJournal(window.keeper->journalFile()).entries == window.document.entries(),
            kWrittenWithinMs);
        QVERIFY(window.writes <= typing.elapsed() / kDelayMs + 1);
    }

    // What the journal holds: the file, the sound id, the list as loaded, the audio's
    // identity and the list.
    void journalHoldsTheListAndWhatItStartedFrom() {
        Window window(folder_, sound_);
        window.document.deleteEntries({2}, QStringLiteral("Delete Row"));
        QCOMPARE(writtenList(window), (TagList{"TITLE=Rain", "ARTIST=caf\xe9"}));
        const JournalDecode journal = readJournal(window.keeper->journalFile());
        QCOMPARE(journal.header.soundPath, QFileInfo(sound_).canonicalFilePath().toStdString());
        QCOMPARE(journal.header.soundId, std::string());
        QVERIFY(journal.loaded);
        QCOMPARE(*journal.loaded, entries_);
        QCOMPARE(journal.header.audioIdentity, window.document.lastOutcome().audioIdentity);
        QVERIFY(!journal.header.audioIdentity.empty());
        QCOMPARE(journal.header.file.size, std::uint64_t(QFileInfo(sound_).size()));
        QCOMPARE(journal.header.file.modifiedMs,
                 QFileInfo(sound_).lastModified().toMSecsSinceEpoch());
        QVERIFY(qAbs(journal.header.updatedMs - QDateTime::currentMSecsSinceEpoch()) < 60000);
    }

    // The folders velmora makes are the user's alone, and so are its journals, whatever
    // the umask.
    void privateModes_data() {
        QTest::addColumn<int>("umask");
        QTest::newRow("umask 000") << 0;
        QTest::newRow("umask 022") << 022;
    }
    void privateModes() {
        QFETCH(int, umask);
        const mode_t was = ::umask(mode_t(umask));
        Window window(folder_, sound_);
        window.type(0, QStringLiteral("x"));
        const bool written = !writtenList(window).empty();
        ::umask(was);
        QVERIFY(written);
        QCOMPARE(modeOf(folder_), mode_t(0700));
        QCOMPARE(modeOf(QFileInfo(folder_).path()), mode_t(0700));
        QCOMPARE(modeOf(window.keeper->journalFile()), mode_t(0600));
    }

    // The journal goes when the list is saved, given up or the window closes normally;
    // a window that goes without closing (its program killed) leaves it.
    void journalGoes_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a patch written") << Action([](Window& window, const QString& dir) {
            WriteProblem error;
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
            window.load(other);
        }) << false;
        QTest::newRow("the same file loaded again")
            << Action([](Window& window, const QString& dir) {
                   window.load(dir + QStringLiteral("/song.flac"));
               })
            << false;
        QTest::newRow("a normal close")
            << Action([](Window& window, const QString&) { window.keeper->closeNormally(); })
            << false;
        QTest::newRow("no close: the window goes")
            << Action([](Window& window, const QString&) { window.kill(); }) << true;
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
        QTest::qWait(3 * kDelayMs);
        QCOMPARE(QFile::exists(journal), kept);
    }

    // Text typed in Edit Value reaches the journal before OK, as the value it gives, and
    // goes again when the dialog is cancelled.
    void editValueTextIsJournaled() {
        Window window(folder_, sound_);
        QString typed = QStringLiteral("first line\nsecond");
        window.keeper->setPendingValue(1, [&typed] { return typed; });
        QCOMPARE(writtenList(window),
                 (TagList{"TITLE=Rain", "ARTIST=first line\nsecond", "ALBUM=Sky"}));
        typed += QStringLiteral(" line");
        window.keeper->setPendingValue(1, [&typed] { return typed; });
        QCOMPARE(writtenList(window)[1], std::string("ARTIST=first line\nsecond line"));
        // The list itself never changed: the dialog is still open.
        QCOMPARE(window.document.entries(), entries_);
        const QString journal = window.keeper->journalFile();
        window.keeper->clearPendingValue();
        QVERIFY(!QFile::exists(journal));
    }

    // A second window on the same file keeps no journal while the first lives, and says
    // why lastingly; the first window's journal stays its own, and the second takes over
    // once the first closed.
    void aSecondWindowKeepsNone() {
        Window first(folder_, sound_);
        Window second(folder_, sound_);
        QCOMPARE(second.keeper->journalFile(), first.keeper->journalFile());
        first.type(0, QStringLiteral("1"));
        QCOMPARE(writtenList(first)[0], std::string("TITLE=Rain1"));
        QVERIFY(!second.keeper->takeUpLeftJournal());
        second.type(0, QStringLiteral("2"));
        QTRY_VERIFY_WITH_TIMEOUT(!second.keeper->unprotectedReason().isEmpty(), kWrittenWithinMs);
        second.type(0, QStringLiteral("3"));
        QTest::qWait(3 * kDelayMs);
        QCOMPARE(second.writes, 0);
        QVERIFY2(second.keeper->unprotectedReason().startsWith(
                     QStringLiteral("another Velmora window is editing ")),
                 qPrintable(second.keeper->unprotectedReason()));
        QCOMPARE(readJournal(first.keeper->journalFile()).entries[0], std::string("TITLE=Rain1"));

        first.keeper->closeNormally();
        QVERIFY(!QFile::exists(first.keeper->journalFile()));
        second.type(0, QStringLiteral("4"));
        QCOMPARE(writtenList(second)[0], std::string("TITLE=Rain234"));
        QVERIFY(second.keeper->unprotectedReason().isEmpty());
        QCOMPARE(second.leftFound, 0);
    }

    // When the window keeping the journal is killed, the other window offers its journal
    // first, and writes its own list only once it was answered.
    void aSecondWindowOffersTheJournalOfOneKilled_data() {
        QTest::addColumn<LeftJournal>("answer");
        QTest::addColumn<TagList>("journaled");
        QTest::newRow("not answered yet: nothing written over it")
            << LeftJournal::Wait << TagList{"TITLE=Rain1", "ARTIST=caf\xe9", "ALBUM=Sky"};
        QTest::newRow("restored: the killed window's edits, then this one's")
            << LeftJournal::Restore << TagList{"TITLE=Rain13", "ARTIST=caf\xe9", "ALBUM=Sky"};
        QTest::newRow("discarded: this window's own list")
            << LeftJournal::Discard << TagList{"TITLE=Rain23", "ARTIST=caf\xe9", "ALBUM=Sky"};
    }
    void aSecondWindowOffersTheJournalOfOneKilled() {
        QFETCH(LeftJournal, answer);
        QFETCH(TagList, journaled);
        Window first(folder_, sound_);
        Window second(folder_, sound_, answer);
        first.type(0, QStringLiteral("1"));
        QCOMPARE(writtenList(first)[0], std::string("TITLE=Rain1"));
        const QString journal = first.keeper->journalFile();
        second.type(0, QStringLiteral("2"));
        QTRY_VERIFY_WITH_TIMEOUT(!second.keeper->unprotectedReason().isEmpty(), kWrittenWithinMs);
        first.kill();
        second.type(0, QStringLiteral("3"));
        QTRY_COMPARE_WITH_TIMEOUT(second.leftFound, 1, kWrittenWithinMs);
        if (answer == LeftJournal::Restore) QCOMPARE(second.offered[0], std::string("TITLE=Rain1"));
        if (answer == LeftJournal::Restore) {
            // The killed window's list replaced this one's, as one step; typing goes on,
            // and what is in the folder now is this window's own, never offered again.
            QCOMPARE(second.document.entries()[0], std::string("TITLE=Rain1"));
            QVERIFY(!second.keeper->takeUpLeftJournal());
            second.type(0, QStringLiteral("3"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(readJournal(journal).entries == journaled, kWrittenWithinMs);
        QTest::qWait(3 * kDelayMs);
        QCOMPARE(readJournal(journal).entries, journaled);
    }

    // The journal a window left is offered to the next window that loads its file with
    // its sound id: Restore gives its list as one step, which Undo takes back, and marks
    // each entry as the comparison with the list as loaded does.
    void aLeftJournalIsRestored() {
        TagList edited;
        leaveJournal([&edited](Window& crashed) {
            crashed.document.moveEntries({2}, -1);
            crashed.type(0, QStringLiteral("s"));
            crashed.document.appendEntry(std::string("NEW=\xff", 5), QStringLiteral("Add"));
            edited = crashed.document.entries();
        });
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        QCOMPARE(offer->restoredEntries, edited);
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

    // After Restore, the marks and the deleted count say what Show Changes says: a
    // changed entry is changed, not added, and only a removed one is deleted.
    void marksAfterRestore() {
        leaveJournal([](Window& crashed) {
            crashed.type(1, QStringLiteral("s"));
            crashed.document.deleteEntries({2}, QStringLiteral("Delete Row"));
            crashed.document.appendEntry("GENRE=Folk", QStringLiteral("Add"));
        });
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        next.keeper->restore(*offer);
        QCOMPARE(next.document.entries(),
                 (TagList{"TITLE=Rain", "ARTIST=caf\xc3\xa9s", "GENRE=Folk"}));
        QCOMPARE(next.document.rowMark(0), TagDocument::RowMark::None);
        QCOMPARE(next.document.rowMark(1), TagDocument::RowMark::Changed);
        QCOMPARE(next.document.loadedEntryOf(1), std::string_view("ARTIST=caf\xe9"));
        QCOMPARE(next.document.rowMark(2), TagDocument::RowMark::Added);
        QCOMPARE(next.document.deletedCount(), 1);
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
            << entries_ << std::string("VLJN\2\0\0\0\0", 9) << false << false
            << QStringLiteral("cannot be read: it is damaged or cut short.") << true;
        QTest::newRow("written by a newer version")
            << entries_ <<
            [] {
                const std::string body = std::string("VLJN\3\0\0\0", 8) + std::string(40, '\0');
                const QByteArray sum = QCryptographicHash::hash(QByteArray::fromStdString(body),
                                                                QCryptographicHash::Sha256);
                return body + sum.toStdString();
            }()
            << false << false
            << QStringLiteral("cannot be read: it was written by a newer version of Velmora.")
            << true;
        QTest::newRow("a bit flipped in the format field: damaged, not newer")
            << entries_ << std::string("VLJN\x82\0\0\0", 8) + std::string(40, '\0') << false
            << false << QStringLiteral("cannot be read: it is damaged or cut short.") << true;
    }
    void aLeftJournal() {
        QFETCH(TagList, fileNow);
        QFETCH(std::string, journalBytes);
        QFETCH(bool, offered);
        QFETCH(bool, fileChanged);
        QFETCH(QString, notice);
        QFETCH(bool, setAside);
        const QString journal =
            leaveJournal([](Window& crashed) { crashed.type(0, QStringLiteral("!")); });
        if (!journalBytes.empty()) testfiles::write(journal, journalBytes);
        writeSound(fileNow);
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QCOMPARE(bool(offer), offered);
        if (offer) {
            QCOMPARE(offer->fileChanged, fileChanged);
            QCOMPARE(offer->question(QStringLiteral("song.flac"))
                         .contains(QStringLiteral("changed the tags in the file since")),
                     fileChanged);
        }
        QCOMPARE(next.notices.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty())
            QVERIFY2(next.notices[0].contains(notice), qPrintable(next.notices[0]));
        const QStringList aside = QDir(folder_).entryList(
            {QFileInfo(journal).fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        QCOMPARE(QFile::exists(journal), offered);
        QCOMPARE(next.document.entries(), fileNow);
    }

    // Restore merges: another program's changes made between the crash and the restart
    // stay, the user's edits go on top, and an entry both changed keeps the file's version
    // with the user's kept beside it, to be taken as one step.
    void restoreMergesAnotherProgramsChanges() {
        const QString journal = leaveJournal([](Window& crashed) {
            crashed.type(1, QStringLiteral(" Lu"));
            crashed.type(0, QStringLiteral(" (live)"));
            crashed.document.appendEntry("COMMENT=mine", QStringLiteral("Add"));
        });
        // A tagger changed the title, a scanner added its gain.
        writeSound({"TITLE=Rain (remaster)", "ARTIST=caf\xe9", "ALBUM=Sky",
                    "REPLAYGAIN_TRACK_GAIN=-3.1 dB"});
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        QVERIFY(offer->fileChanged);
        QVERIFY(!offer->otherAudio);
        QCOMPARE(offer->restoredEntries,
                 (TagList{"TITLE=Rain (remaster)", "ARTIST=caf\xc3\xa9 Lu", "ALBUM=Sky",
                          "COMMENT=mine", "REPLAYGAIN_TRACK_GAIN=-3.1 dB"}));
        QCOMPARE(offer->conflicts.size(), std::size_t(1));
        const QString question = offer->question(QStringLiteral("song.flac"));
        QVERIFY2(question.contains(QStringLiteral("Another program changed the tags in the file "
                                                  "since; Restore keeps its changes.")),
                 qPrintable(question));
        QVERIFY2(question.contains(QStringLiteral("1 entry was changed both here and in the file")),
                 qPrintable(question));
        next.keeper->restore(*offer);
        QCOMPARE(next.keeper->openConflicts().size(), std::size_t(1));
        // The journal keeps the user's version until it is taken.
        QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).conflicts.size(), std::size_t(1),
                                  kWrittenWithinMs);
        QCOMPARE(*readJournal(journal).conflicts[0].mine, std::string("TITLE=Rain (live)"));
        next.keeper->takeMine({0});
        QCOMPARE(next.document.entries()[0], std::string("TITLE=Rain (live)"));
        QVERIFY(next.keeper->openConflicts().empty());
        next.document.undoStack().undo();
        QCOMPARE(next.document.entries()[0], std::string("TITLE=Rain (remaster)"));
        QCOMPARE(next.keeper->openConflicts().size(), std::size_t(1));
        // Undoing the Restore itself leaves no conflict open.
        next.document.undoStack().undo();
        QVERIFY(next.keeper->openConflicts().empty());
    }

    // A Restore whose every edit conflicts changes no entry, yet the user's versions stay
    // in the journal until taken, a patch is written or the user discards.
    void conflictsKeepTheJournal() {
        const QString journal =
            leaveJournal([](Window& crashed) { crashed.type(0, QStringLiteral(" (live)")); });
        writeSound({"TITLE=Rain (remaster)", "ARTIST=caf\xe9", "ALBUM=Sky"});
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        next.keeper->restore(*offer);
        QVERIFY(!next.document.isModified());
        QTRY_COMPARE_WITH_TIMEOUT(readJournal(journal).conflicts.size(), std::size_t(1),
                                  kWrittenWithinMs);
        WriteProblem error;
        QVERIFY(next.document.writePatch(
            QFile::encodeName(dir_.filePath(QStringLiteral("song.tag.txt"))).toStdString(), error));
        QVERIFY(!QFile::exists(journal));
    }

    // The same path and id, another recording: the question says so.
    void otherAudioIsToldApart() {
        leaveJournal([](Window& crashed) { crashed.type(0, QStringLiteral("!")); });
        testfiles::write(sound_, otherRecording(entries_));
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        QVERIFY(offer->otherAudio);
        QVERIFY(offer->question(QStringLiteral("song.flac"))
                    .contains(QStringLiteral("The file now holds other audio")));
    }

    // A journal of an earlier version is restored whole, and asked about as it was.
    void aFormatOneJournalIsRestoredWhole() {
        const QString journal =
            leaveJournal([](Window& crashed) { crashed.type(0, QStringLiteral("!")); });
        const std::string path = QFileInfo(sound_).canonicalFilePath().toStdString();
        const TagList left{"TITLE=Rain!", "ARTIST=caf\xe9", "ALBUM=Sky"};
        const ListIdentity identity = identityOf(viewsOf(entries_));
        const std::string list = [&] {
            std::string bytes = "VLEL" + bytes::le32(1) + bytes::le32(3);
            for (const std::string& entry : left)
                bytes += bytes::le32(std::uint32_t(entry.size())) + entry;
            return bytes;
        }();
        std::string body =
            "VLJN" + bytes::le32(1) + std::string(8, '\0') +
            bytes::le32(std::uint32_t(path.size())) + path + bytes::le32(0) +
            bytes::le32(identity.entries) + bytes::le32(std::uint32_t(identity.bytes)) +
            bytes::le32(0) + std::string(identity.sha256.begin(), identity.sha256.end()) +
            std::string(16, '\0') + bytes::le32(std::uint32_t(list.size())) + bytes::le32(0) + list;
        body +=
            QCryptographicHash::hash(QByteArray::fromStdString(body), QCryptographicHash::Sha256)
                .toStdString();
        testfiles::write(journal, body);
        writeSound({"TITLE=Storm", "ARTIST=caf\xe9", "ALBUM=Sky"});
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        QCOMPARE(offer->format, std::uint32_t(1));
        QCOMPARE(offer->restoredEntries, left);
        QVERIFY(offer->question(QStringLiteral("song.flac"))
                    .contains(QStringLiteral("The tags in the file have changed since.")));
    }

    // A temporary file a kill left between its sync and its rename holds the newest
    // journal: it is the one offered, and what is left of it goes.
    void aNewerTemporaryFileIsOffered() {
        const QString journal =
            leaveJournal([](Window& crashed) { crashed.type(0, QStringLiteral("!")); });
        const JournalDecode older = readJournal(journal);
        JournalHeader header = older.header;
        header.updatedMs += 1000;
        const TagList newer{"TITLE=Rain!!", "ARTIST=caf\xe9", "ALBUM=Sky"};
        const auto loaded = viewsOf(*older.loaded);
        const auto views = viewsOf(newer);
        testfiles::write(journal + QStringLiteral(".tmp-Zx81Qa7p"),
                         encodeJournal(header, {loaded, views, {}}).value());
        testfiles::write(journal + QStringLiteral(".tmp-cutShort"), "VLJN");
        Window next(folder_, sound_);
        const std::optional<JournalOffer> offer = next.keeper->takeUpLeftJournal();
        QVERIFY(offer);
        QCOMPARE(offer->restoredEntries, newer);
        QCOMPARE(QDir(folder_).entryList({QStringLiteral("*.tmp-*")}, QDir::Files), QStringList());
        QCOMPARE(readJournal(journal).entries, newer);
    }

    // Discard: the journal goes, the file's list stays.
    void aLeftJournalIsDiscarded() {
        const QString journal =
            leaveJournal([](Window& crashed) { crashed.type(0, QStringLiteral("!")); });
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

    // What stands at a journal's name and is not the user's regular file is never
    // followed, read or waited on: it is set aside, and its target stays as it was.
    void aJournalThatIsNotAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a file") << QStringLiteral("link");
        QTest::newRow("a link to /dev/zero") << QStringLiteral("zero");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
    }
    void aJournalThatIsNotAFile() {
        QFETCH(QString, kind);
        const QString journal =
            leaveJournal([](Window& crashed) { crashed.type(0, QStringLiteral("!")); });
        const QString target = dir_.filePath(QStringLiteral("target"));
        testfiles::write(target, "not to be touched");
        QVERIFY(QFile::remove(journal));
        const QByteArray name = QFile::encodeName(journal);
        if (kind == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else
            QVERIFY(QFile::link(
                kind == QStringLiteral("zero") ? QStringLiteral("/dev/zero") : target, journal));
        QElapsedTimer taking;
        taking.start();
        Window next(folder_, sound_);
        QVERIFY(!next.keeper->takeUpLeftJournal());
        QVERIFY(taking.elapsed() < kWrittenWithinMs);
        QCOMPARE(next.notices.size(), 1);
        QVERIFY(!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink());
        QCOMPARE(testfiles::read(target), QByteArray("not to be touched"));
        // The window journals its own list as a file of its own.
        next.type(0, QStringLiteral("?"));
        QVERIFY(!writtenList(next).empty());
        QVERIFY(!QFileInfo(journal).isSymLink());
        QCOMPARE(testfiles::read(target), QByteArray("not to be touched"));
    }

    // A link swapped in at the journal's name between two writes is replaced, never
    // written through.
    void aLinkSwappedInIsReplaced() {
        Window window(folder_, sound_);
        window.type(0, QStringLiteral("a"));
        QVERIFY(!writtenList(window).empty());
        const QString target = dir_.filePath(QStringLiteral("target"));
        testfiles::write(target, "not to be touched");
        QVERIFY(QFile::remove(window.keeper->journalFile()));
        QVERIFY(QFile::link(target, window.keeper->journalFile()));
        window.type(0, QStringLiteral("b"));
        QCOMPARE(writtenList(window)[0], std::string("TITLE=Rainab"));
        QVERIFY(!QFileInfo(window.keeper->journalFile()).isSymLink());
        QCOMPARE(testfiles::read(target), QByteArray("not to be touched"));
    }

    // A state folder removed while the window is open is made again at the next write,
    // and the window keeps its journal in it.
    void aRemovedStateFolderIsMadeAgain() {
        Window window(folder_, sound_);
        window.type(0, QStringLiteral("a"));
        QVERIFY(!writtenList(window).empty());
        QVERIFY(QDir(dir_.filePath(QStringLiteral("state"))).removeRecursively());
        window.type(0, QStringLiteral("b"));
        QCOMPARE(writtenList(window)[0], std::string("TITLE=Rainab"));
        QCOMPARE(modeOf(folder_), mode_t(0700));
        // Its lock is taken again too: a second window keeps none.
        Window second(folder_, sound_);
        second.type(1, QStringLiteral("x"));
        QTRY_VERIFY_WITH_TIMEOUT(!second.keeper->unprotectedReason().isEmpty(), kWrittenWithinMs);
    }

    // No journal where the state folder cannot be made, and a lasting sign of it.
    void anUnwritableFolder() {
        // A file where the folder's parent would be: not even root can make the folder.
        testfiles::write(dir_.filePath(QStringLiteral("blocked")), "a file");
        Window window(dir_.filePath(QStringLiteral("blocked/velmora/journals")), sound_);
        window.type(0, QStringLiteral("a"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.keeper->unprotectedReason().isEmpty(), kWrittenWithinMs);
        window.type(0, QStringLiteral("b"));
        QTest::qWait(3 * kDelayMs);
        QCOMPARE(window.writes, 0);
        QVERIFY2(window.keeper->unprotectedReason().contains(QStringLiteral("blocked")),
                 qPrintable(window.keeper->unprotectedReason()));
        QCOMPARE(window.document.entries()[0], std::string("TITLE=Rainab"));
    }

    // On a full disk the last good journal stays whole, the window says lastingly that
    // edits are not protected, and once there is room again the journal catches up.
    void aFullDisk() {
        if (::geteuid() != 0) QSKIP("mounting a small tmpfs needs root");
        const QString state = dir_.filePath(QStringLiteral("state"));
        QVERIFY(QDir().mkpath(state));
        if (::mount("tmpfs", QFile::encodeName(state).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("a tmpfs cannot be mounted here");
        const auto unmount =
            qScopeGuard([&] { ::umount2(QFile::encodeName(state).constData(), MNT_DETACH); });
        Window window(folder_, sound_);
        window.type(0, QStringLiteral("a"));
        const TagList good = writtenList(window);
        QVERIFY(!good.empty());
        const QString filler = state + QStringLiteral("/filler");
        {
            QFile fill(filler);
            QVERIFY(fill.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (fill.write(block) == block.size() && fill.flush()) {
            }
        }
        window.type(0, QStringLiteral("b"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.keeper->unprotectedReason().isEmpty(), kWrittenWithinMs);
        QVERIFY2(window.keeper->unprotectedReason().contains(QStringLiteral("No space left")),
                 qPrintable(window.keeper->unprotectedReason()));
        QCOMPARE(readJournal(window.keeper->journalFile()).entries, good);
        QVERIFY(QFile::remove(filler));
        window.type(0, QStringLiteral("c"));
        QCOMPARE(writtenList(window)[0], std::string("TITLE=Rainabc"));
        QVERIFY(window.keeper->unprotectedReason().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestJournalKeeper)
#include "tst_journalkeeper.moc"
