/*
 * Feeds lists of tag entries through lineBreakWarning() and checks how the message opens and
 * closes, with an empty result expected when no entry holds a break.
 */
#include <QTest>

#include "LineBreakWarning.h"
#include "TagList.h"

Q_DECLARE_METATYPE(TagList)

class TestLineBreakWarning : public QObject {
    Q_OBJECT
private slots:
    void warning_data() {
        QTest::addColumn<TagList>("tags");
        QTest::addColumn<QString>("opening");
        QTest::newRow("no line break") << TagList{"TITLE=Rain", "A=b"} << QString();
        // The CR LF pair sits inside one entry, so the count is 1 and the singular wording
        // applies.
        QTest::newRow("one entry, singular") << TagList{"TITLE=Rain", "LYRICS=one\r\ntwo"}
                                             << "1 entry holds a line break (LYRICS). A patch has "
                                                "one line per entry, so it would be "
                                                "written as several lines.";
        QTest::newRow("two entries, plural")
            << TagList{"LYRICS=a\nb", "X=y", "COMMENT=c\rd"}
            << "2 entries hold a line break (LYRICS, COMMENT). A patch has one line per entry, so "
               "each of them would be written as several lines.";
        // Five entries break but three are named; the count still says 5 and an ellipsis stands
        // for D and E.
        QTest::newRow("the first three are named")
            << TagList{"A=\n", "B=\n", "C=\n", "D=\n", "E=\n"}
            << "5 entries hold a line break (A, B, C, \u2026).";
        QTest::newRow("an entry without a name")
            << TagList{"=one\ntwo"} << "1 entry holds a line break ((no name)).";
        // The name is cut at its own break, so NAME does not show.
        QTest::newRow("a break in the name itself")
            << TagList{"BROKEN\nNAME=x"} << "1 entry holds a line break (BROKEN).";
        QTest::newRow("a Latin-1 name shows as the table shows it")
            << TagList{"CAF\xC9=a\nb"} << "1 entry holds a line break (CAF\u00C9).";
        // 60 characters go in; 40 and an ellipsis come out.
        QTest::newRow("a long name is shortened")
            << TagList{std::string(60, 'N') + "=a\nb"}
            << QStringLiteral("1 entry holds a line break (%1\u2026).")
                   .arg(QString(40, QLatin1Char('N')));
    }
    void warning() {
        QFETCH(TagList, tags);
        QFETCH(QString, opening);
        const QString warning = lineBreakWarning(viewsOf(tags));
        // An empty opening means no warning is expected. It needs its own branch because
        // startsWith() accepts an empty prefix for any text.
        if (opening.isEmpty()) {
            QVERIFY(warning.isEmpty());
            return;
        }
        QVERIFY2(warning.startsWith(opening), qPrintable(warning));
        QVERIFY(warning.endsWith(QStringLiteral("Write the patch anyway?")));
    }
};

QTEST_APPLESS_MAIN(TestLineBreakWarning)
#include "tst_linebreakwarning.moc"
