// The folder of journals: names, what expires, and what velmora --list-journals prints.
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "JournalFolder.h"
#include "JournalFormat.h"
#include "JournalListing.h"
#include "TestFiles.h"

namespace {
std::string journalOf(const std::string& path, const std::string& id) {
    JournalHeader header;
    header.soundPath = path;
    header.soundId = id;
    const TagList entries{"A=1"};
    return encodeJournal(header, viewsOf(entries)).value();
}

void age(const QString& file, int days) {
    QFile aged(file);
    QVERIFY(aged.open(QIODevice::ReadWrite));
    QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addDays(-days),
                             QFileDevice::FileModificationTime));
}
}  // namespace

class TestJournalFolder : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void init() { QVERIFY(dir_.isValid()); }

    // A name for each sound file and sound id, made of a hash: no byte of either reaches
    // the file system.
    void journalNames() {
        const JournalFolder folder(dir_.path());
        const QString plain = folder.journalFile("/s/song.flac", "");
        QVERIFY(plain.startsWith(dir_.path() + QLatin1Char('/')));
        QVERIFY(plain.endsWith(QStringLiteral(".journal")));
        QCOMPARE(plain, folder.journalFile("/s/song.flac", ""));
        QVERIFY(plain != folder.journalFile("/s/song.flac", "42"));
        QVERIFY(plain != folder.journalFile("/s/song.fla", "c"));
        const QString hostile = folder.journalFile("/s/../../etc/x\n", "../../id/\xff");
        QCOMPARE(QFileInfo(hostile).dir().path(), dir_.path());
        QVERIFY(QFileInfo(hostile).fileName().contains(
            QRegularExpression(QStringLiteral("^[0-9a-f]{32}\\.journal$"))));
        QCOMPARE(JournalFolder::lockFileOf(plain), plain.chopped(8) + QStringLiteral(".lock"));
    }

    // Journals left more than 30 days go, and whatever else is old in the folder, but
    // not the journal of a window that still runs.
    void expiry() {
        const JournalFolder folder(dir_.path());
        const QString fresh = folder.journalFile("/fresh.flac", "");
        const QString old = folder.journalFile("/old.flac", "");
        const QString kept = folder.journalFile("/running.flac", "");
        testfiles::write(fresh, journalOf("/fresh.flac", ""));
        testfiles::write(old, journalOf("/old.flac", ""));
        testfiles::write(kept, journalOf("/running.flac", ""));
        const QString aside = dir_.filePath(QStringLiteral("x.journal.unreadable"));
        testfiles::write(aside, "damaged");
        const QString youngAside = dir_.filePath(QStringLiteral("y.journal.unreadable"));
        testfiles::write(youngAside, "damaged");
        QLockFile running(JournalFolder::lockFileOf(kept));
        QVERIFY(running.tryLock(0));
        // The old journal's window was killed: its lock names a process that is gone.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 gonePid = gone.processId();
        QVERIFY(gone.waitForFinished());
        testfiles::write(JournalFolder::lockFileOf(old), QStringLiteral("%1\nvelmora\n%2\n")
                                                             .arg(gonePid)
                                                             .arg(QSysInfo::machineHostName())
                                                             .toStdString());
        age(JournalFolder::lockFileOf(old), 31);
        age(old, 31);
        age(kept, 40);
        age(aside, 31);
        age(fresh, 29);
        folder.removeExpired(QDateTime::currentDateTime());
        QVERIFY(QFile::exists(fresh));
        QVERIFY(!QFile::exists(old));
        QVERIFY(!QFile::exists(JournalFolder::lockFileOf(old)));
        QVERIFY(QFile::exists(kept));
        QVERIFY(!QFile::exists(aside));
        QVERIFY(QFile::exists(youngAside));
    }

    // One line a journal, the bytes as they are, the id empty when there is none; the
    // journals that cannot be read named apart; those past 30 days left out.
    void listing() {
        const JournalFolder folder(dir_.filePath(QStringLiteral("journals")));
        QVERIFY(QDir().mkpath(folder.path()));
        QCOMPARE(listJournals(folder, QDateTime::currentDateTime()).lines, std::string());
        testfiles::write(folder.journalFile("/a/song.flac", "42"), journalOf("/a/song.flac", "42"));
        testfiles::write(folder.journalFile("/m\xfasica/x.ogg", ""),
                         journalOf("/m\xfasica/x.ogg", ""));
        const QString old = folder.journalFile("/old.flac", "");
        testfiles::write(old, journalOf("/old.flac", ""));
        age(old, 31);
        const QString damaged = folder.journalFile("/damaged.flac", "");
        testfiles::write(damaged, journalOf("/damaged.flac", "").substr(0, 50));
        const JournalListing listing = listJournals(folder, QDateTime::currentDateTime());
        QStringList lines = QString::fromLatin1(listing.lines).split(QLatin1Char('\n'));
        lines.sort();
        QCOMPARE(lines, (QStringList{QString(), QStringLiteral("\t/m\xfasica/x.ogg"),
                                     QStringLiteral("42\t/a/song.flac")}));
        QCOMPARE(listing.problems.size(), std::size_t(1));
        QVERIFY(listing.problems[0].starts_with(damaged.toStdString() + ": "));
    }

    // A folder that is not there lists nothing.
    void listingAMissingFolder() {
        const JournalListing listing = listJournals(
            JournalFolder(dir_.filePath(QStringLiteral("missing"))), QDateTime::currentDateTime());
        QCOMPARE(listing.lines, std::string());
        QVERIFY(listing.problems.empty());
    }

    // The user's state folder, as the XDG base directories give it.
    void standardPath_data() {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("path");
        const QString home = QDir::homePath() + QStringLiteral("/.local/state/velmora/journals");
        QTest::newRow("XDG_STATE_HOME set")
            << QByteArray("/st") << QStringLiteral("/st/velmora/journals");
        QTest::newRow("unset") << QByteArray() << home;
        QTest::newRow("relative, so ignored") << QByteArray("st") << home;
    }
    void standardPath() {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, path);
        const QByteArray was = qgetenv("XDG_STATE_HOME");
        if (stateHome.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        const QString found = JournalFolder::standardPath();
        qputenv("XDG_STATE_HOME", was);
        QCOMPARE(found, path);
    }
};

QTEST_GUILESS_MAIN(TestJournalFolder)
#include "tst_journalfolder.moc"
