// Edits survive a kill wherever real desktops differ from a test machine, proven through the
// real velmora on an X server with real keys: random edit sequences on a long list killed
// with SIGKILL, in a pid namespace too; text typed in Edit Value and not yet taken; a state
// folder on a full disk; and the files velmora makes being the user's alone.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <random>

#include "ByteBuilder.h"
#include "DesktopSession.h"
#include "JournalSteps.h"
#include "TagList.h"
#include "TestFiles.h"

using namespace journalsteps;

namespace {
const QStringList kArguments{QStringLiteral("--import-tag-from"), QStringLiteral("song.flac"),
                             QStringLiteral("--sound-id"), QStringLiteral("7")};
const QString kPatch = QStringLiteral("7.tag.txt");
// How long after its last edit velmora is killed: the journal's delay and a half.
constexpr int kKillAfterMs = 1500;

// A list of entries entries long, each distinct.
TagList longList(int entries) {
    TagList list;
    list.reserve(std::size_t(entries));
    for (int n = 0; n < entries; ++n)
        list.push_back((n % 3 == 0   ? "TITLE="
                        : n % 3 == 1 ? "ARTIST="
                                     : "COMMENT=") +
                       std::to_string(n));
    return list;
}

// A random sequence of edits, as keys, among the first rows of the list: typing in a
// value, deleting, moving, copying and pasting a row, and Edit Value, taken with
// Ctrl+Enter or, last of all, left open. Each keeps the list one that Write patch asks
// nothing about (line breaks are Edit Value's own test).
QStringList randomEdits(std::mt19937& random, bool& valueLeftOpen) {
    auto pick = [&random](int n) { return std::uniform_int_distribution(0, n - 1)(random); };
    const QStringList texts{QStringLiteral("x"), QStringLiteral(" live"), QStringLiteral("=b=c"),
                            QStringLiteral("2024"), QStringLiteral("Ana \"Lu\"")};
    QStringList steps;
    const int edits = 1 + pick(6);
    valueLeftOpen = false;
    for (int e = 0; e < edits; ++e) {
        steps << QStringLiteral("ctrl+Home");
        for (int down = pick(12); down > 0; --down) steps << QStringLiteral("Down");
        switch (pick(5)) {
            case 0:
                steps << QStringLiteral("Right") << QStringLiteral("F2")
                      << QStringLiteral("type:") + texts[pick(texts.size())]
                      << QStringLiteral("Return");
                break;
            case 1:
                steps << QStringLiteral("ctrl+Delete");
                break;
            case 2:
                steps << (pick(2) == 1 ? QStringLiteral("alt+Up") : QStringLiteral("alt+Down"));
                break;
            case 3:
                steps << QStringLiteral("ctrl+c") << QStringLiteral("Down")
                      << QStringLiteral("ctrl+v");
                break;
            default:
                steps << QStringLiteral("ctrl+e") << QStringLiteral("wait:Edit Value")
                      << QStringLiteral("ctrl+End")
                      << QStringLiteral("type: typed ") + QString::number(pick(100));
                valueLeftOpen = e == edits - 1 && pick(2) == 1;
                if (!valueLeftOpen) steps << QStringLiteral("ctrl+Return") << mainWindowStep();
        }
    }
    return steps;
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The answers to the questions Write patch asks of a list with line breaks in it.
QStringList lineBreakAnswers(const QByteArray& reference) {
    return reference.split('\n').size() - 1 == reference.count("\r\n")
               ? QStringList()
               : QStringList{QStringLiteral("alt+y")};
}
}  // namespace

class TestJournalKills : public QObject {
    Q_OBJECT

    QStringList sandbox_;
    QString noSandbox_;

    // Plays steps on a fresh velmora in folder with its own state folder, then either
    // writes the patch (none killed) or kills it kKillAfterMs after the last edit, starts
    // it again, restores and writes the patch. Returns the patch, or empty with why.
    QByteArray patchAfter(const QString& folder, const QStringList& steps, bool valueLeftOpen,
                          bool killed, const QStringList& launcher, QString& why,
                          const QByteArray& reference = {}) {
        QTemporaryDir state;
        const QStringList environment{QStringLiteral("XDG_STATE_HOME=") + state.path()};
        QFile::remove(folder + QLatin1Char('/') + kPatch);
        {
            DesktopSession velmora;
            why = velmora.start(folder, kArguments, environment, launcher);
            if (why.isEmpty()) why = velmora.play(steps);
            if (!why.isEmpty()) return {};
            if (!killed) {
                QStringList close;
                if (valueLeftOpen) close << QStringLiteral("ctrl+Return") << mainWindowStep();
                why = velmora.play(close);
                if (why.isEmpty()) why = writePatch(velmora, lineBreakAnswers(reference));
                if (why.isEmpty() &&
                    !DesktopSession::waitForFile(folder + QLatin1Char('/') + kPatch))
                    why = QStringLiteral("no patch written");
                return why.isEmpty() ? testfiles::read(folder + QLatin1Char('/') + kPatch)
                                     : QByteArray();
            }
            QThread::msleep(kKillAfterMs);
            velmora.stop();
        }
        // Edits that came back to the list as loaded leave no journal, and nothing to ask.
        const bool left = !journalsIn(state.path()).isEmpty();
        const JournalDecode journal = onlyJournalIn(state.path());
        if (left && !journal.ok()) {
            why = QStringLiteral("the journal left is garbled: ") +
                  QString::fromStdString(journal.detail);
            return {};
        }
        DesktopSession velmora;
        why = velmora.start(folder, kArguments, environment, launcher);
        if (why.isEmpty() && left) why = velmora.play({QStringLiteral("answer:alt+r")});
        if (why.isEmpty()) why = writePatch(velmora, lineBreakAnswers(reference));
        if (why.isEmpty() && !DesktopSession::waitForFile(folder + QLatin1Char('/') + kPatch))
            why = QStringLiteral("no patch written after Restore");
        return why.isEmpty() ? testfiles::read(folder + QLatin1Char('/') + kPatch) : QByteArray();
    }

private slots:
    void initTestCase() { sandbox_ = pidNamespaceLauncher(noSandbox_); }

    // Random edits, then SIGKILL a journal's delay and a half after the last: the list
    // restored is the list the same keys give without a kill, byte for byte, and no
    // journal is ever garbled. VELMORA_KILLS sets how many rounds (two by default);
    // VELMORA_KILL_ENTRIES the list's length (100,000 by default). Many rounds need a
    // QTEST_FUNCTION_TIMEOUT longer than Qt Test's five minutes.
    void randomEditsSurviveAKill_data() {
        QTest::addColumn<bool>("sandboxed");
        QTest::newRow("plainly") << false;
        QTest::newRow("in a pid namespace") << true;
    }
    void randomEditsSurviveAKill() {
        QFETCH(bool, sandboxed);
        if (sandboxed && sandbox_.isEmpty()) QSKIP(qPrintable(noSandbox_));
        const int rounds = qEnvironmentVariableIsSet("VELMORA_KILLS")
                               ? qEnvironmentVariableIntValue("VELMORA_KILLS")
                               : 2;
        const int entries = qEnvironmentVariableIsSet("VELMORA_KILL_ENTRIES")
                                ? qEnvironmentVariableIntValue("VELMORA_KILL_ENTRIES")
                                : 100000;
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        testfiles::write(folder.filePath(QStringLiteral("song.flac")),
                         bytes::flacFile(longList(entries)));
        const QStringList launcher = sandboxed ? sandbox_ : QStringList();
        std::mt19937 random(sandboxed ? 7 : 3);
        int lost = 0;
        for (int round = 0; round < rounds; ++round) {
            bool valueLeftOpen = false;
            const QStringList steps = randomEdits(random, valueLeftOpen);
            QString why;
            const QByteArray reference =
                patchAfter(folder.path(), steps, valueLeftOpen, false, launcher, why);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("round %1, no kill: %2; keys: %3")
                                                   .arg(round)
                                                   .arg(why, steps.join(QLatin1Char(' ')))));
            const QByteArray restored =
                patchAfter(folder.path(), steps, valueLeftOpen, true, launcher, why, reference);
            QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("round %1, killed: %2; keys: %3")
                                                   .arg(round)
                                                   .arg(why, steps.join(QLatin1Char(' ')))));
            if (restored != reference) {
                ++lost;
                qWarning("round %d lost edits; keys: %s", round,
                         qPrintable(steps.join(QLatin1Char(' '))));
            } else {
                qInfo("round %d: the restored patch is the unkilled one", round);
            }
        }
        qInfo("%d rounds of %d entries, %d lost edits", rounds, entries, lost);
        QCOMPARE(lost, 0);
    }

    // Text typed in Edit Value and not yet taken is in the journal a second later, and
    // Restore after a kill gives it back as the row's value.
    void editValueTextSurvivesAKill() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        testfiles::write(folder.filePath(QStringLiteral("song.flac")),
                         bytes::flacFile({"TITLE=Rain", "LYRICS=first line"}));
        QString why;
        const QStringList steps{QStringLiteral("Down"),
                                QStringLiteral("Right"),
                                QStringLiteral("ctrl+e"),
                                QStringLiteral("wait:Edit Value"),
                                QStringLiteral("ctrl+End"),
                                QStringLiteral("Return"),
                                QStringLiteral("type:second line"),
                                QStringLiteral("Return"),
                                QStringLiteral("type:third line")};
        const QByteArray restored =
            patchAfter(folder.path(), steps, true, true, {}, why, QByteArray("\n"));
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(restored,
                 QByteArray("TITLE=Rain\r\nLYRICS=first line\nsecond line\nthird line\r\n"));
    }

    // On a state folder on a full disk, the last journal written stays whole and is what
    // a kill leaves to restore.
    void aFullDiskKeepsTheLastJournal() {
        if (::geteuid() != 0) QSKIP("mounting a small tmpfs needs root");
        QTemporaryDir folder;
        QTemporaryDir state;
        QVERIFY(folder.isValid() && state.isValid());
        const QByteArray mountPoint = QFile::encodeName(state.path());
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("a tmpfs cannot be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        testfiles::write(folder.filePath(QStringLiteral("song.flac")),
                         bytes::flacFile({"TITLE=Rain", "ARTIST=Ana"}));
        const QStringList environment{QStringLiteral("XDG_STATE_HOME=") + state.path()};
        {
            DesktopSession velmora;
            QString done = velmora.start(folder.path(), kArguments, environment);
            QVERIFY2(done.isEmpty(), qPrintable(done));
            done = velmora.play({QStringLiteral("Right"), QStringLiteral("F2"),
                                 QStringLiteral("type: kept"), QStringLiteral("Return")});
            QVERIFY2(done.isEmpty(), qPrintable(done));
            QTRY_VERIFY_WITH_TIMEOUT(
                onlyJournalIn(state.path()).entries == (TagList{"TITLE=Rain kept", "ARTIST=Ana"}),
                15000);
            // Fill the disk, then edit on.
            {
                QFile fill(state.filePath(QStringLiteral("filler")));
                QVERIFY(fill.open(QIODevice::WriteOnly));
                const QByteArray block(4096, 'x');
                while (fill.write(block) == block.size() && fill.flush()) {
                }
            }
            done = velmora.play({QStringLiteral("Down"), QStringLiteral("F2"),
                                 QStringLiteral("type: lost"), QStringLiteral("Return")});
            QVERIFY2(done.isEmpty(), qPrintable(done));
            QThread::msleep(kKillAfterMs);
            velmora.stop();
        }
        const JournalDecode journal = onlyJournalIn(state.path());
        QVERIFY2(journal.ok(), journal.detail.c_str());
        QCOMPARE(journal.entries, (TagList{"TITLE=Rain kept", "ARTIST=Ana"}));
        QCOMPARE(QDir(journalFolderIn(state.path())).entryList({QStringLiteral("*.tmp-*")}),
                 QStringList());
        DesktopSession velmora;
        QString done = velmora.start(folder.path(), kArguments, environment);
        QVERIFY2(done.isEmpty(), qPrintable(done));
        done = velmora.play({QStringLiteral("answer:alt+r")});
        QVERIFY2(done.isEmpty(), qPrintable(done));
        done = writePatch(velmora);
        QVERIFY2(done.isEmpty(), qPrintable(done));
        QVERIFY(DesktopSession::waitForFile(folder.filePath(kPatch)));
        QCOMPARE(testfiles::read(folder.filePath(kPatch)),
                 QByteArray("TITLE=Rain kept\r\nARTIST=Ana\r\n"));
    }

    // The folders and files velmora makes in the state folder are the user's alone,
    // whatever the umask it was started with.
    void privateModes_data() {
        QTest::addColumn<int>("umask");
        QTest::newRow("umask 000") << 0;
        QTest::newRow("umask 022") << 022;
    }
    void privateModes() {
        QFETCH(int, umask);
        QTemporaryDir folder;
        QTemporaryDir state;
        QVERIFY(folder.isValid() && state.isValid());
        testfiles::write(folder.filePath(QStringLiteral("song.flac")),
                         bytes::flacFile({"TITLE=Rain"}));
        const mode_t was = ::umask(mode_t(umask));
        DesktopSession velmora;
        QString done = velmora.start(folder.path(), kArguments,
                                     {QStringLiteral("XDG_STATE_HOME=") + state.path()});
        ::umask(was);
        QVERIFY2(done.isEmpty(), qPrintable(done));
        done = velmora.play({QStringLiteral("Right"), QStringLiteral("F2"),
                             QStringLiteral("type:!"), QStringLiteral("Return")});
        QVERIFY2(done.isEmpty(), qPrintable(done));
        QTRY_VERIFY_WITH_TIMEOUT(onlyJournalIn(state.path()).ok(), 15000);
        const QString journals = journalFolderIn(state.path());
        QCOMPARE(modeOf(state.filePath(QStringLiteral("velmora"))), mode_t(0700));
        QCOMPARE(modeOf(journals), mode_t(0700));
        for (const QString& name : QDir(journals).entryList(QDir::Files | QDir::Hidden))
            QCOMPARE(modeOf(journals + QLatin1Char('/') + name), mode_t(0600));
        velmora.stop();
    }
};

QTEST_GUILESS_MAIN(TestJournalKills)
#include "tst_journalkills.moc"
