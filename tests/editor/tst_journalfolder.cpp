// The folder of journals: names, what expires, and what velmora --list-journals prints.
#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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
    const auto views = viewsOf(entries);
    return encodeJournal(header, {{}, views, {}}).value();
}

void age(const QString& file, int days) {
    const QDateTime then = QDateTime::currentDateTime().addDays(-days);
    const timespec times[2] = {{then.toSecsSinceEpoch(), 0}, {then.toSecsSinceEpoch(), 0}};
    // The file itself, a link too.
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times,
                        AT_SYMLINK_NOFOLLOW) == 0);
}

QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString setAsideName(const QString& journal, const char* kind, const QDateTime& when) {
    return journal + QLatin1Char('.') + QLatin1String(kind) + QLatin1Char('-') +
           QString::number(when.toMSecsSinceEpoch());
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
        QCOMPARE(JournalFolder::lockName(JournalFolder::journalName("/s/song.flac", "")),
                 QFileInfo(plain).fileName().chopped(8).toStdString() + ".lock");
    }

    // A journal left more than 30 days is set aside, where Unsaved Edits still lists it,
    // unless a running window keeps it; what was set aside 30 days ago goes, as do a
    // crash's temporary files and locks no window holds. Nothing else in the folder is
    // touched, however old.
    void expiry() {
        const JournalFolder folder(dir_.path());
        const QString fresh = folder.journalFile("/fresh.flac", "");
        const QString old = folder.journalFile("/old.flac", "");
        const QString kept = folder.journalFile("/running.flac", "");
        testfiles::write(fresh, journalOf("/fresh.flac", ""));
        testfiles::write(old, journalOf("/old.flac", ""));
        testfiles::write(kept, journalOf("/running.flac", ""));
        const QDateTime now = QDateTime::currentDateTime();
        const QString oldAside = setAsideName(fresh, "unreadable", now.addDays(-31));
        const QString youngAside = setAsideName(fresh, "expired", now.addDays(-29));
        const QString earlierAside =
            dir_.filePath(QStringLiteral("0123456789abcdef0123456789abcdef.journal.unreadable"));
        testfiles::write(oldAside, "damaged");
        testfiles::write(youngAside, "damaged");
        testfiles::write(earlierAside, "damaged");
        const QString leftover = old + QStringLiteral(".tmp-AbCd1234");
        testfiles::write(leftover, "cut short");
        const QString someoneElses = dir_.filePath(QStringLiteral("notes.txt"));
        testfiles::write(someoneElses, "mine");
        std::string error;
        std::optional<PrivateFolder> opened = folder.open(false, error);
        QVERIFY2(opened, error.c_str());
        LockAttempt running = opened->tryLock(
            JournalFolder::lockName(JournalFolder::journalName("/running.flac", "")));
        QVERIFY(running.lock);
        // The old journal's window was killed: a lock no process holds, whatever it says.
        const QString oldLock = dir_.filePath(QString::fromStdString(
            JournalFolder::lockName(JournalFolder::journalName("/old.flac", ""))));
        testfiles::write(oldLock, "2\nvelmora\nelsewhere\n");
        for (const QString& file : {oldLock, old, leftover, earlierAside, someoneElses})
            age(file, 31);
        age(kept, 40);
        age(fresh, 29);
        folder.removeExpired(now);
        const QStringList names = namesIn(dir_.path());
        QVERIFY(QFile::exists(fresh));
        QVERIFY(!QFile::exists(old));
        QCOMPARE(names.filter(QFileInfo(old).fileName() + QStringLiteral(".expired-")).size(), 1);
        QVERIFY(!QFile::exists(oldLock));
        QVERIFY(!QFile::exists(leftover));
        QVERIFY(QFile::exists(kept));
        QVERIFY(!QFile::exists(oldAside));
        QVERIFY(!QFile::exists(earlierAside));
        QVERIFY(QFile::exists(youngAside));
        QVERIFY(QFile::exists(someoneElses));
        // What was set aside now stays 30 days more.
        folder.removeExpired(now.addDays(29));
        QCOMPARE(namesIn(dir_.path()).filter(QStringLiteral(".expired-")).size(), 2);
    }

    // A journals folder that is a link, or another user's, is neither read nor cleaned:
    // the old files where it points stay.
    void aLinkedFolderIsLeftAlone() {
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString target =
            elsewhere.filePath(QStringLiteral("0123456789abcdef0123456789abcdef.journal"));
        testfiles::write(target, journalOf("/old.flac", ""));
        age(target, 60);
        const QString link = dir_.filePath(QStringLiteral("linked-journals"));
        QVERIFY(QFile::link(elsewhere.path(), link));
        const JournalFolder folder(link);
        folder.removeExpired(QDateTime::currentDateTime());
        QCOMPARE(namesIn(elsewhere.path()), QStringList{QFileInfo(target).fileName()});
        const JournalListing listing = listJournals(folder, QDateTime::currentDateTime());
        QVERIFY(listing.failure);
        QVERIFY2(listing.failure->find("link") != std::string::npos, listing.failure->c_str());
    }

    // One line a journal, the bytes as they are, the id empty when there is none; the
    // journals that cannot be read named apart; those past 30 days left out.
    void listing() {
        const JournalFolder folder(dir_.filePath(QStringLiteral("journals")));
        QVERIFY(QDir().mkpath(folder.path()));
        QCOMPARE(listJournals(folder, QDateTime::currentDateTime()).lines(), std::string());
        testfiles::write(folder.journalFile("/a/song.flac", "42"), journalOf("/a/song.flac", "42"));
        testfiles::write(folder.journalFile("/m\xfasica/x.ogg", ""),
                         journalOf("/m\xfasica/x.ogg", ""));
        const QString old = folder.journalFile("/old.flac", "");
        testfiles::write(old, journalOf("/old.flac", ""));
        age(old, 31);
        const QString damaged = folder.journalFile("/damaged.flac", "");
        testfiles::write(damaged, journalOf("/damaged.flac", "").substr(0, 50));
        const JournalListing listing = listJournals(folder, QDateTime::currentDateTime());
        QStringList lines = QString::fromLatin1(listing.lines()).split(QLatin1Char('\n'));
        lines.sort();
        QCOMPARE(lines, (QStringList{QString(), QStringLiteral("\t/m\xfasica/x.ogg"),
                                     QStringLiteral("42\t/a/song.flac")}));
        QCOMPARE(listing.problems.size(), std::size_t(1));
        QVERIFY(listing.problems[0].starts_with(damaged.toStdString() + ": "));
        QVERIFY(!listing.failure);
        // NUL-separated: the same records, id then path, each ended by a NUL.
        std::vector<std::string> fields;
        const std::string records = listing.nulSeparated();
        for (std::size_t from = 0, end; (end = records.find('\0', from)) != std::string::npos;
             from = end + 1)
            fields.push_back(records.substr(from, end - from));
        QCOMPARE(fields.size(), std::size_t(4));
        QCOMPARE(records.back(), '\0');
    }

    // A tab or a line feed in a path or an id: the lines cannot hold them apart, the
    // NUL-separated records can.
    void listingNamesWithTabsAndLineFeeds() {
        const JournalFolder folder(dir_.filePath(QStringLiteral("tab-journals")));
        QVERIFY(QDir().mkpath(folder.path()));
        testfiles::write(folder.journalFile("/a\tb/c\nd.flac", "4\t2"),
                         journalOf("/a\tb/c\nd.flac", "4\t2"));
        const JournalListing listing = listJournals(folder, QDateTime::currentDateTime());
        QCOMPARE(listing.nulSeparated(), std::string("4\t2\0/a\tb/c\nd.flac\0", 18));
        QCOMPARE(listing.lines(), std::string("4\t2\t/a\tb/c\nd.flac\n"));
    }

    // A folder that is there but cannot be read is a failure, not an empty list.
    void listingAnUnreadableFolder() {
        const QString path = dir_.filePath(QStringLiteral("file-journals"));
        testfiles::write(path, "a file where the folder goes");
        const JournalListing listing =
            listJournals(JournalFolder(path), QDateTime::currentDateTime());
        QVERIFY(listing.failure);
        QVERIFY(listing.records.empty());
    }

    // A folder that is not there lists nothing.
    void listingAMissingFolder() {
        const JournalListing listing = listJournals(
            JournalFolder(dir_.filePath(QStringLiteral("missing"))), QDateTime::currentDateTime());
        QCOMPARE(listing.lines(), std::string());
        QVERIFY(listing.problems.empty());
        QVERIFY(!listing.failure);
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
