/*
 * Checks how field names are proposed and how faulty "NAME=value" entries are described. In one
 * chain, the names in a list's entries join the usual names in a sorted completion list, from
 * which a suggestion takes the tail still missing from the typed text. In the other, an entry
 * yields a problem text, empty when it is valid, and the problems of a list are gathered by row
 * into one warning. The tables hold raw bytes, because the outcome often depends on whether they
 * decode as UTF-8.
 */
#include <QSet>
#include <QTest>

#include "FieldNames.h"
#include "TagList.h"

// Table columns and QFETCH pass values through Qt's meta-type system, so both types are declared
// to it before a table uses them.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(TagList)

class TestFieldNames : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds the slots by name: one ending in _data fills the table for its namesake, which
    // then runs once per row. This one has no table and runs once.
    void usualNames();
    void completions_data();
    void completions();
    void suggestion_data();
    void suggestion();
    void problem_data();
    void problem();
    void warning_data();
    void warning();
};

void TestFieldNames::usualNames() {
    const QStringList& names = usualFieldNames();
    // This is a lower bound, not the full list: ALBUMARTISTSORT is missing here, yet the
    // completion table expects it from an empty tag list.
    for (const char* name : {"TITLE",
                             "VERSION",
                             "ALBUM",
                             "TRACKNUMBER",
                             "TRACKTOTAL",
                             "DISCNUMBER",
                             "DISCTOTAL",
                             "ARTIST",
                             "ALBUMARTIST",
                             "PERFORMER",
                             "COPYRIGHT",
                             "LICENSE",
                             "ORGANIZATION",
                             "DESCRIPTION",
                             "COMMENT",
                             "GENRE",
                             "DATE",
                             "LOCATION",
                             "CONTACT",
                             "ISRC",
                             "COMPOSER",
                             "LYRICS",
                             "ENCODER",
                             "ENCODED-BY",
                             "REPLAYGAIN_TRACK_GAIN",
                             "REPLAYGAIN_TRACK_PEAK",
                             "REPLAYGAIN_ALBUM_GAIN",
                             "REPLAYGAIN_ALBUM_PEAK",
                             "R128_TRACK_GAIN",
                             "R128_ALBUM_GAIN",
                             "METADATA_BLOCK_PICTURE",
                             "BPM",
                             "MUSICBRAINZ_TRACKID"}) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
    }
    // The set drops repeats, so equal sizes mean no name occurs twice. Case counts: "Title" and
    // "TITLE" would pass as two names.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    for (const QString& name : names) {
        // The "=x" makes a whole entry of the name; a bare name would be reported for its missing
        // "=".
        QVERIFY2(entryProblem(name.toStdString() + "=x").isEmpty(), qPrintable(name));
    }
}

void TestFieldNames::completions_data() {
    QTest::addColumn<TagList>("tags");
    QTest::addColumn<QStringList>("offered");  // in this order, one after the other
    QTest::addColumn<QStringList>("notOffered");
    // The four names must be neighbours, so another ALBUM name sorting between them would need
    // adding here. The empty string in the last column checks that no blank name slips in.
    QTest::newRow("empty list: the usual names")
        << TagList{}
        << QStringList{QStringLiteral("ALBUM"), QStringLiteral("ALBUMARTIST"),
                       QStringLiteral("ALBUMARTISTSORT"), QStringLiteral("ALBUMSORT")}
        << QStringList{QString()};
    QTest::newRow("a usual name in the list comes once")
        << TagList{"TITLE=a", "TITLE=b"}
        << QStringList{QStringLiteral("TITLE"), QStringLiteral("TITLESORT")} << QStringList{};
    // The three spellings tie when case is ignored, so code units decide: "I" (0x49) comes before
    // "i" (0x69), and "T" before "t". TITLESORT follows them all because it is longer.
    QTest::newRow("every spelling kept, sorted in any case, then by case")
        << TagList{"title=c", "Title=a", "TITLE=b"}
        << QStringList{QStringLiteral("TITLE"), QStringLiteral("Title"), QStringLiteral("title"),
                       QStringLiteral("TITLESORT")}
        << QStringList{};
    // MyField occurs twice but is offered once. Spellings absent from the list, such as "myfield",
    // are not made up.
    QTest::newRow("names of the list among the usual ones")
        << TagList{"MyField=1", "MYFIELD=2", "MyField=3", "Zeta=z", "ACOUSTID_FINGERPRINT=f"}
        << QStringList{QStringLiteral("MUSICBRAINZ_WORKID"), QStringLiteral("MYFIELD"),
                       QStringLiteral("MyField")}
        << QStringList{QStringLiteral("myfield"), QStringLiteral("Myfield")};
    // The lone byte C9 is not valid UTF-8 and is read as Latin-1, while C3 89 is valid UTF-8; both
    // give U+00C9, so the two entries share one name. The refused name is what C3 89 would become
    // if read as Latin-1.
    QTest::newRow("a Latin-1 name as the table shows it")
        << TagList{"CAF\xC9=x", "CAF\xC3\x89=y"}
        << QStringList{QStringLiteral("CAF\u00C9"), QStringLiteral("CATALOGNUMBER")}
        << QStringList{QStringLiteral("CAF\u00C3\u0089")};
    // Only the outer spaces go; the one inside "NEW NAME" stays.
    QTest::newRow("spaces around a name are not part of it")
        << TagList{"  MOOD  =calm", " NEW NAME =v"}
        << QStringList{QStringLiteral("MUSICBRAINZ_WORKID"), QStringLiteral("NEW NAME")}
        << QStringList{QStringLiteral("  MOOD  "), QStringLiteral(" NEW NAME ")};
    QTest::newRow("no empty name, no entry without \"=\"")
        << TagList{"=value", " =value", "SOMETHING WITHOUT EQUALS"} << QStringList{}
        << QStringList{QString(), QStringLiteral(" "), QStringLiteral("SOMETHING WITHOUT EQUALS")};
}

void TestFieldNames::completions() {
    QFETCH(TagList, tags);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, notOffered);
    const QStringList names = fieldNameCompletions(viewsOf(tags));
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    for (const QString& usual : usualFieldNames())
        QVERIFY2(names.contains(usual), qPrintable(usual));
    for (qsizetype i = 1; i < names.size(); ++i) {
        const int folded = QString::compare(names[i - 1], names[i], Qt::CaseInsensitive);
        // Neighbours must rise strictly, first ignoring case, then by code unit when they differ
        // only in case. Two equal neighbours fail as well.
        QVERIFY2(folded < 0 || (folded == 0 && names[i - 1] < names[i]), qPrintable(names[i]));
    }
    // An empty column skips the order check, for rows that only say what must be absent.
    if (!offered.isEmpty()) {
        const qsizetype first = names.indexOf(offered.first());
        // Checked before the slice is taken, since a position of -1 would make mid() compare the
        // wrong part and hide which name is missing.
        QVERIFY2(first >= 0, qPrintable(offered.first()));
        QCOMPARE(names.mid(first, offered.size()), offered);
    }
    for (const QString& name : notOffered) QVERIFY2(!names.contains(name), qPrintable(name));
}

void TestFieldNames::suggestion_data() {
    QTest::addColumn<TagList>("tags");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("rest");
    // The rest keeps the case of the name found, not of the typed text, so the field would read
    // "artIST".
    QTest::newRow("the first usual name, typed case kept") << TagList{} << "art"
                                                           << "IST";
    QTest::newRow("a name typed whole offers nothing") << TagList{} << "TITLE"
                                                       << "";
    // A match that ignores case counts as whole, so TITLESORT is not offered although it begins
    // with the same letters.
    QTest::newRow("longer names after an exact one are not offered") << TagList{} << "title"
                                                                     << "";
    QTest::newRow("one letter") << TagList{} << "G"
                                << "ENRE";
    QTest::newRow("a name of the list") << TagList{"MYFIELD=1"} << "myf"
                                        << "IELD";
    // DISC sorts ahead of DISCNUMBER, so the rest is "C" and not "CNUMBER".
    QTest::newRow("a name of the list before a usual one") << TagList{"DISC=1"} << "DIS"
                                                           << "C";
    QTest::newRow("nothing begins so") << TagList{} << "XYZZY"
                                       << "";
    // Empty text is a prefix of every name, so it needs its own answer: nothing.
    QTest::newRow("nothing typed") << TagList{} << ""
                                   << "";
    // The literal is split because a hex escape takes in all hex digits after it, and "B" and "E"
    // are such digits. The typed small letter matches the capital one.
    QTest::newRow("non-Latin letters") << TagList{"\xC3\x9C\xC3\x9C" "BER=1"} << "\u00FC" << "\u00DCBER";
}

void TestFieldNames::suggestion() {
    QFETCH(TagList, tags);
    QFETCH(QString, typed);
    QFETCH(QString, rest);
    // The suggestion depends on the order of the completions, so both run together here as one
    // chain.
    QCOMPARE(fieldNameSuggestion(fieldNameCompletions(viewsOf(tags)), typed), rest);
}

void TestFieldNames::problem_data() {
    QTest::addColumn<std::string>("entry");
    QTest::addColumn<QString>("problem");
    const QString noEquals = QStringLiteral("no \"=\" between name and value");
    const QString empty = QStringLiteral("the name is empty");
    const QString notUtf8 = QStringLiteral("not valid UTF-8; shown as Latin-1");
    // The caller passes the quotes along with a printable character, or the words and code of a
    // control character, so one text serves both.
    const auto holds = [](QStringView what) {
        return QStringLiteral("the name holds %1, which a field name may not").arg(what);
    };
    QTest::newRow("ordinary") << std::string("TITLE=Rain") << QString();
    QTest::newRow("empty value") << std::string("COMMENT=") << QString();
    // The first "=" ends the name; later ones belong to the value.
    QTest::newRow("\"=\" in the value") << std::string("EQUATION=a=b") << QString();
    QTest::newRow("lower case, space, \"}\" in the name")
        << std::string("my field}=x") << QString();
    QTest::newRow("UTF-8 value") << std::string("TITLE=Pluie d'\xC3\xA9t\xC3\xA9") << QString();
    // The length is given because construction from a plain literal would stop at the first NUL.
    // The eight bytes are the seven written and the literal's closing NUL.
    QTest::newRow("line break and NUL in the value") << std::string("A=b\r\n\0c", 8) << QString();
    QTest::newRow("no \"=\"") << std::string("TITLE") << noEquals;
    QTest::newRow("empty entry") << std::string() << "the entry is empty";
    // A missing "=" is told ahead of bad encoding when both apply.
    QTest::newRow("no \"=\", not UTF-8 either") << std::string("caf\xE9") << noEquals;
    QTest::newRow("empty name") << std::string("=Rain") << empty;
    QTest::newRow("only \"=\"") << std::string("=") << empty;
    QTest::newRow("UTF-8 letter in the name")
        << std::string("CAF\xC3\x89=x") << holds(u"\"\u00C9\"");
    QTest::newRow("Latin-1 letter in the name: the name is told first")
        << std::string("CAF\xC9=x") << holds(u"\"\u00C9\"");
    QTest::newRow("\"~\" just past the range") << std::string("A~B=x") << holds(u"\"~\"");
    QTest::newRow("the first offending character is named")
        << std::string("A\xC3\xA9~=x") << holds(u"\"\u00E9\"");
    // This character takes two UTF-16 units in a QString, and the message must quote both, not
    // half of the pair.
    QTest::newRow("a character past U+FFFF")
        << std::string("\xF0\x9F\x8E\xB5=x") << holds(u"\"\U0001F3B5\"");
    QTest::newRow("line feed") << std::string("LINE\nBREAK=x")
                               << holds(u"the control character U+000A");
    QTest::newRow("tab") << std::string("A\tB=x") << holds(u"the control character U+0009");
    QTest::newRow("NUL") << std::string("A\0B=x", 5) << holds(u"the control character U+0000");
    QTest::newRow("DEL") << std::string("A\x7F=x") << holds(u"the control character U+007F");
    QTest::newRow("C1 control in UTF-8")
        << std::string("A\xC2\x85=x") << holds(u"the control character U+0085");
    // A lone 85 is invalid as UTF-8 and falls back to Latin-1, giving the same U+0085 as the bytes
    // C2 85 in the row above.
    QTest::newRow("C1 byte shown as Latin-1")
        << std::string("A\x85=x") << holds(u"the control character U+0085");
    QTest::newRow("Latin-1 value") << std::string("TITLE=caf\xE9") << notUtf8;
    // C0 AF spells "/" (2F) in two bytes where one is enough, which UTF-8 forbids, so decoding
    // must be strict.
    QTest::newRow("overlong form in the value") << std::string("A=\xC0\xAF") << notUtf8;
}

void TestFieldNames::problem() {
    QFETCH(std::string, entry);
    QFETCH(QString, problem);
    QCOMPARE(entryProblem(entry), problem);
}

void TestFieldNames::warning_data() {
    QTest::addColumn<TagList>("tags");
    QTest::addColumn<QString>("warning");
    QTest::newRow("all valid") << TagList{"TITLE=Rain", "A=b", "COMMENT="} << QString();
    QTest::newRow("empty list") << TagList{} << QString();
    QTest::newRow("one entry, singular")
        << TagList{"TITLE=Rain", "ARTIST=Ana", "NOTHING"}
        << "1 entry is not a valid Vorbis comment (row 3: no \"=\" between name and value). "
           "Write the patch anyway?";
    QTest::newRow("two entries, plural")
        << TagList{"A=b", "B=c", "=x", "C=d", "E=f", "G=h", "CAF\xC3\x89=x"}
        << "2 entries are not valid Vorbis comments (row 3: the name is empty; row 7: the name "
           "holds \"\u00C9\", which a field name may not). Write the patch anyway?";
    // Rows 1, 2, 3, 5 and 6 are faulty. The count covers all five, while the ellipsis stands for
    // the last two.
    QTest::newRow("the first three rows are named")
        << TagList{"=a", "b", "C=\xE9", "OK=1", "=e", "=f"}
        << "5 entries are not valid Vorbis comments (row 1: the name is empty; row 2: no \"=\" "
           "between name and value; row 3: not valid UTF-8; shown as Latin-1; \u2026). Write the "
           "patch anyway?";
}

void TestFieldNames::warning() {
    QFETCH(TagList, tags);
    QFETCH(QString, warning);
    QList<RowProblem> problems;
    for (std::size_t row = 0; row < tags.size(); ++row) {
        const QString problem = entryProblem(tags[row]);
        // Rows are stored counting from 0 and the warning shows them from 1: index 2 reads "row
        // 3". Valid entries add nothing, so a valid list passes an empty list on and expects an
        // empty warning.
        if (!problem.isEmpty()) problems.append({static_cast<int>(row), problem});
    }
    QCOMPARE(entryProblemsWarning(problems), warning);
}

QTEST_APPLESS_MAIN(TestFieldNames)
#include "tst_fieldnames.moc"
