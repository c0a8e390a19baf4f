// Why a file was not read whole, or not written, in the window's language: the English the
// window shows is the command-line tool's, word for word, and every reason has its German.
#include <QTest>
#include <cerrno>

#include "ListFromFile.h"
#include "PatchProblemText.h"
#include "ReadOutcomeText.h"
#include "Translations.h"
#include "WriteProblemText.h"

// Checks that every kind of read, patch, system and write problem has a sentence in English and in
// German. Each data function builds problem values as rows, and QtTest runs the test function of
// the same name once per row. A test first compares the English text with the value's own text()
// or describe(), then installs German and looks at the text again. That order matters, because an
// installed language stays in force until the next call. The metatype declarations let these types
// pass through addColumn and QFETCH.
Q_DECLARE_METATYPE(ReadProblem)
Q_DECLARE_METATYPE(ReadOutcome)
Q_DECLARE_METATYPE(PatchProblem)
Q_DECLARE_METATYPE(IoProblem)
Q_DECLARE_METATYPE(WriteProblem)

namespace {
// Every kind, with numbers in every field its sentence may name.
QList<ReadProblem> everyProblem() {
    QList<ReadProblem> problems;
    // The loop casts each number from 1 to this one to a kind, so the enum must be contiguous. A
    // kind added after this enumerator gets no row until the bound moves.
    const int last = static_cast<int>(ReadProblem::Kind::PageBeforeFirstPage);
    for (int kind = 1; kind <= last; ++kind) {
        // The two block flags vary with the kind: 1 sets neither, 2 only inBlock, 3 only
        // endInBlock and 6 both. A kind is tried with just one combination.
        ReadProblem problem{.kind = static_cast<ReadProblem::Kind>(kind),
                            .at = 4096,
                            .end = 5000,
                            .number = 64,
                            .other = 120,
                            .error = ENOENT,
                            .field = ReadProblem::Field::Entry,
                            .entry = 2,
                            .count = 3,
                            .inBlock = kind % 2 == 0,
                            .endInBlock = kind % 3 == 0,
                            .codec = "Speex"};
        problems << problem;
    }
    // The loop gives this kind Field::Entry only. These copies add the other two fields and keep
    // the numbers of the first problem.
    ReadProblem vendor = problems.first();
    vendor.kind = ReadProblem::Kind::FieldCutOff;
    vendor.field = ReadProblem::Field::Vendor;
    problems << vendor;
    vendor.field = ReadProblem::Field::Count;
    problems << vendor;
    // A block of a type the format names, rather than a reserved one.
    ReadProblem padding = problems.first();
    padding.kind = ReadProblem::Kind::BlockHoldsComments;
    // Replaces the 120 that the loop gave this kind, so both cases have a row.
    padding.other = 1;
    problems << padding;
    return problems;
}
}  // namespace

class TestReadReasons : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every row, also when a check has failed and returned early. Without
    // it the next row would start in German and fail its English comparison.
    void cleanup() { installTranslations(QLocale::c()); }

    void everyReason_data() {
        QTest::addColumn<ReadProblem>("problem");
        for (const ReadProblem& problem : everyProblem()) {
            // The row is named by its English sentence, so a failure shows which reason it was.
            // Passing it through "%s" keeps a percent sign in the sentence from being read as a
            // format.
            QTest::addRow("%s", problem.text().c_str()) << problem;
        }
    }
    void everyReason() {
        QFETCH(ReadProblem, problem);
        QCOMPARE(readProblemText(problem).toStdString(), problem.text());
        installTranslations(QLocale(QLocale::German, QLocale::Germany));
        const QString german = readProblemText(problem);
        // Qt returns the source text for a string without a translation, so a German text equal to
        // the English one means the entry is missing.
        QVERIFY2(german != QString::fromStdString(problem.text()), qPrintable(german));
        // The numbers stay where the sentence puts them.
        for (const char* number : {"4096", "5000"}) {
            // Only a number that the English sentence names is required in the German one. A
            // sentence with 4096 alone is not searched for 5000.
            if (problem.text().find(number) != std::string::npos)
                QVERIFY2(german.contains(QLatin1String(number)), qPrintable(german));
        }
    }

    // The whole outcome as the status line and the questions give it.
    void outcomes_data() {
        QTest::addColumn<ReadOutcome>("outcome");
        QTest::addColumn<QString>("german");
        ReadOutcome read;
        read.entries = 3;
        // Only entries is set, so this row relies on the default status of a ReadOutcome being the
        // successful one. The 3 selects the plural "Einträge".
        QTest::newRow("read") << read << QStringLiteral("3 Einträge gelesen");
        QTest::newRow("truncated")
            << ReadOutcome(ReadStatus::Truncated, 1,
                           ReadProblem{.kind = ReadProblem::Kind::PageCutOff, .at = 4096})
            << QStringLiteral("abgeschnitten: Seite abgeschnitten bei Byte 4096");
        QTest::newRow("cannot open")
            << ReadOutcome(ReadStatus::CannotOpen, 0, ReadProblem::Kind::IsDirectory)
            << QStringLiteral("kann nicht geöffnet werden: ist ein Ordner");
        // A read the system refused: by the kind of its error, or by its number.
        QTest::newRow("failed read") << ReadOutcome(IoProblem::fromErrno(ENOENT, "x.ogg"))
                                     << QStringLiteral("Datei nicht gefunden");
        QTest::newRow("failed read, access denied")
            << ReadOutcome(IoProblem::fromErrno(EROFS, "x.ogg"))
            << QStringLiteral("Dateizugriff verweigert");
        // The expected text depends on EIO being 5, as it is on Linux.
        QTest::newRow("failed read, by number")
            << ReadOutcome(IoProblem::fromErrno(EIO, "x.ogg")) << QStringLiteral("E/A-Fehler 5");
    }
    void outcomes() {
        QFETCH(ReadOutcome, outcome);
        QFETCH(QString, german);
        QCOMPARE(readOutcomeText(outcome).toStdString(), outcome.describe());
        installTranslations(QLocale(QLocale::German, QLocale::Germany));
        // Compares with the full German sentence, so a changed translation in the catalogue needs
        // the same change in the row.
        QCOMPARE(readOutcomeText(outcome), german);
    }

    // Why a patch was not read, for Import Patch and Compare With, as velmora-tags says it.
    void everyPatchReason_data() {
        QTest::addColumn<PatchProblem>("problem");
        // The same contiguous run as for read problems: the bound has to be the last kind of the
        // enum.
        const int last = static_cast<int>(PatchProblem::Kind::LastLineOpen);
        for (int kind = 1; kind <= last; ++kind) {
            const PatchProblem problem{.kind = static_cast<PatchProblem::Kind>(kind),
                                       .error = ENOENT,
                                       .number = 64,
                                       .entry = 3,
                                       .at = 4096};
            QTest::addRow("%s", problem.text().c_str()) << problem;
        }
    }
    void everyPatchReason() {
        QFETCH(PatchProblem, problem);
        QCOMPARE(patchProblemText(problem).toStdString(), problem.text());
        installTranslations(QLocale(QLocale::German, QLocale::Germany));
        const QString german = patchProblemText(problem);
        QVERIFY2(german != QString::fromStdString(problem.text()), qPrintable(german));
        // Neither number contains the other, so a German text with 4096 in it cannot pass for one
        // that names 64.
        for (const char* number : {"4096", "64"}) {
            if (problem.text().find(number) != std::string::npos)
                QVERIFY2(german.contains(QLatin1String(number)), qPrintable(german));
        }
    }

    // A read the system refused, as the box at start-up and while running says it.
    void everyIoReason_data() {
        QTest::addColumn<IoProblem>("problem");
        for (const int error : {ENOENT, ENAMETOOLONG, EMFILE, EACCES, ENOSPC, EIO}) {
            const IoProblem problem = IoProblem::fromErrno(error, "x.ogg");
            QTest::addRow("%s", problem.text().c_str()) << problem;
        }
    }
    void everyIoReason() {
        QFETCH(IoProblem, problem);
        QCOMPARE(ioProblemText(problem).toStdString(), problem.text());
        installTranslations(QLocale(QLocale::German, QLocale::Germany));
        const QString german = ioProblemText(problem);
        QVERIFY2(german != QString::fromStdString(problem.text()), qPrintable(german));
        // Kind::Other does not tell which error occurred, so the German text must carry the errno
        // value.
        if (problem.kind == IoProblem::Kind::Other)
            QVERIFY2(german.contains(QString::number(problem.error)), qPrintable(german));
    }

    // Why a patch or a picture was not written, naming the file.
    void everyWriteReason_data() {
        QTest::addColumn<WriteProblem>("problem");
        using Kind = WriteProblem::Kind;
        const std::string file = "/music/song.tag.txt";
        // Builds the sound file a write would have hit. Its path is separate from the problem's
        // own file, so the two can differ.
        const auto sound = [](std::string pointed) {
            return PatchTarget{.kind = PatchTarget::Kind::SoundFile,
                               .sign = PatchTarget::SoundSign::Flac,
                               .file = std::move(pointed)};
        };
        // The first two rows share a kind: in the first the file is the sound file itself, in the
        // second song.tag.txt leads to song.flac.
        const QList<WriteProblem> problems{
            {.kind = Kind::SoundFile,
             .file = "/music/song.flac",
             .sound = sound("/music/song.flac")},
            {.kind = Kind::SoundFile, .file = file, .sound = sound("/music/song.flac")},
            {.kind = Kind::IsDirectory, .file = file},
            {.kind = Kind::NotRegularFile, .file = file},
            {.kind = Kind::AccessDenied, .file = file},
            {.kind = Kind::SystemError, .file = file, .error = ENOSPC},
            {.kind = Kind::SystemError, .file = file, .error = ENOENT},
            {.kind = Kind::SystemError, .file = file, .error = EIO},
        };
        for (const WriteProblem& problem : problems)
            QTest::addRow("%s", problem.text().c_str()) << problem;
    }
    void everyWriteReason() {
        QFETCH(WriteProblem, problem);
        QCOMPARE(writeProblemText(problem).toStdString(), problem.text());
        installTranslations(QLocale(QLocale::German, QLocale::Germany));
        const QString german = writeProblemText(problem);
        QVERIFY2(german != QString::fromStdString(problem.text()), qPrintable(german));
        QVERIFY2(german.contains(QString::fromStdString(problem.file)), qPrintable(german));
        // When the paths differ, the sentence must name both, as in the second row. A row whose
        // sound.file is empty passes, since every string contains the empty one.
        if (problem.sound.file != problem.file) {
            QVERIFY2(german.contains(QString::fromStdString(problem.sound.file)),
                     qPrintable(german));
        }
    }

    // A file Compare With cannot take by its name, in German too.
    void neitherSoundFileNorPatch() {
        QCOMPARE(readListFrom("notes.txt").problem,
                 QStringLiteral("not an Ogg, FLAC or patch (.tag.txt) file name"));
        installTranslations(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(readListFrom("notes.txt").problem.contains(QStringLiteral(".tag.txt")));
        // The check for .tag.txt would also hold for the English sentence. This one fails if the
        // German is missing, because the English begins with "not an Ogg".
        QVERIFY(!readListFrom("notes.txt").problem.startsWith(QStringLiteral("not ")));
    }
};

// No widgets are used, so a main without a GUI application is enough. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestReadReasons)
#include "tst_readreasons.moc"
