/*
 * Checks a round trip between a stored text value, whose line breaks may be CR LF, LF, CR or a
 * mix, and the text an editor gives back, where a break is a single "\n". One test compares
 * editorTextOf with expected texts. The others feed valueTextFromEditor the original, the text
 * shown for it and the text after editing, and expect untouched breaks and special characters to
 * come back as they were. The shown text comes from a helper here that imitates the editor's
 * document, so no widget is needed. The rows are built first, partly by helpers that make long or
 * mixed texts.
 */
#include <QTest>
#include <array>
#include <functional>

#include "ValueText.h"

namespace {
// Lines joined by CR LF, LF, CR LF, CR in turn (CR LF the most common).
QString joinedInTurn(const QStringList& lines) {
    // The break before line i is entry (i - 1) % 4, so the first break is CR LF and the fifth
    // starts the cycle again. Rows below rely on this order: they cut two characters for the first
    // break and expect CR LF for added lines.
    const std::array<QString, 4> breaks{QStringLiteral("\r\n"), QStringLiteral("\n"),
                                        QStringLiteral("\r\n"), QStringLiteral("\r")};
    QString value;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) value += breaks[static_cast<std::size_t>((i - 1) % 4)];
        value += lines[i];
    }
    return value;
}

// The text an editor's document shows for value: it breaks its blocks at line breaks and
// at U+2029, U+FDD0 and U+FDD1, each read back as "\n".
QString shownText(const QString& value) {
    QString text = editorTextOf(value);
    // Each replacement swaps one character for one, so the result is as long as editorTextOf's
    // text and positions in the two agree. The three characters are replaced here because
    // editorTextOf is expected to leave such separators in place, as the U+2029 row of
    // editorText_data shows.
    for (const char16_t c : {u'\u2029', u'\uFDD0', u'\uFDD1'}) text.replace(QChar(c), u'\n');
    return text;
}

// About 1 MB of text in lines.
QStringList megabyteLines() {
    QStringList lines;
    qsizetype size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        // The running number makes each line different, so no line can be mistaken for its
        // neighbour when texts are compared.
        lines << QStringLiteral("%1 The quick brown fox jumps over the lazy dog, \u00E9t\u00E9")
                     .arg(i);
        // Counts each break as two characters, the length of CR LF. Once joined in turn the text
        // is a little shorter than the limit suggests, as half of its breaks are single
        // characters.
        size += lines.last().size() + 2;
    }
    return lines;
}
}  // namespace

class TestValueText : public QObject {
    Q_OBJECT
private slots:
    void editorText_data();
    void editorText();
    void valueText_data();
    void valueText();
    // Runs over the same rows, but uses only their "original" column.
    void unchangedGivesOriginal_data() { valueText_data(); }
    void unchangedGivesOriginal();
};

void TestValueText::editorText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("no breaks") << "Rain"
                               << "Rain";
    // A null QString equals an empty one in Qt, so these rows accept either as the result.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("CR LF") << "a\r\nb\r\n"
                           << "a\nb\n";
    QTest::newRow("CR") << "\ra\rb"
                        << "\na\nb";
    QTest::newRow("LF") << "a\nb"
                        << "a\nb";
    QTest::newRow("mixed") << "a\r\nb\nc\rd"
                           << "a\nb\nc\nd";
    // Pairs are taken from the left: CR, CR LF, LF, CR makes four breaks. Treating the LF and the
    // CR after it as a pair would give three.
    QTest::newRow("CR then CR LF, LF then CR") << "\r\r\n\n\r"
                                               << "\n\n\n\n";
    QTest::newRow("other separators kept") << "a\u2028b\u2029c\vd"
                                           << "a\u2028b\u2029c\vd";
}

void TestValueText::editorText() {
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(editorTextOf(value), text);
}

void TestValueText::valueText_data() {
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("value");
    QTest::newRow("CR LF only, unchanged") << "a\r\nb\r\nc"
                                           << "a\nb\nc"
                                           << "a\r\nb\r\nc";
    QTest::newRow("CR LF only, text edited") << "a\r\nb\r\nc"
                                             << "A\nB\nC"
                                             << "A\r\nB\r\nC";
    QTest::newRow("CR LF only, lines added") << "a\r\nb"
                                             << "a\nb\nc\nd"
                                             << "a\r\nb\r\nc\r\nd";
    QTest::newRow("CR only, unchanged") << "a\rb\rc"
                                        << "a\nb\nc"
                                        << "a\rb\rc";
    QTest::newRow("CR only, lines added") << "a\rb"
                                          << "a\nb\nc\n"
                                          << "a\rb\rc\r";
    QTest::newRow("LF only, unchanged") << "a\nb\nc"
                                        << "a\nb\nc"
                                        << "a\nb\nc";
    QTest::newRow("LF only, lines added") << "a\nb"
                                          << "a\nb\nc"
                                          << "a\nb\nc";
    QTest::newRow("mixed, unchanged") << "a\r\nb\nc\rd"
                                      << "a\nb\nc\nd"
                                      << "a\r\nb\nc\rd";
    // CR LF, LF and CR occur once each, so the tie goes to the first, CR LF, and all three new
    // breaks take it. No line survives that could hold an old break in place.
    QTest::newRow("mixed, every line replaced: the breaks are typed anew")
        << "a\r\nb\nc\rd"
        << "one\ntwo\nthree\nfour"
        << "one\r\ntwo\r\nthree\r\nfour";
    // The first break is LF, but CR LF leads two to one, so the two added breaks are CR LF. This
    // tells "most common" apart from "first".
    QTest::newRow("mixed, lines added take the most common") << "a\nb\r\nc\r\nd"
                                                             << "a\nb\nc\nd\ne\nf"
                                                             << "a\nb\r\nc\r\nd\r\ne\r\nf";
    // CR and CR LF occur once each; the added break becomes CR because CR comes first in the text,
    // not because of any fixed preference.
    QTest::newRow("mixed, a tie goes to the first") << "a\rb\r\nc"
                                                    << "a\nb\nc\nd"
                                                    << "a\rb\r\nc\rd";
    QTest::newRow("lines removed keep the first breaks") << "a\r\nb\nc\rd"
                                                         << "a\nb"
                                                         << "a\r\nb";
    QTest::newRow("every line joined") << "a\r\nb\r\nc"
                                       << "abc"
                                       << "abc";
    QTest::newRow("no breaks, unchanged") << "Rain"
                                          << "Rain"
                                          << "Rain";
    // With no break in the original there is no kind to copy, so typed breaks stay LF.
    QTest::newRow("no breaks, lines added: LF") << "Rain"
                                                << "Ra\nin\n"
                                                << "Ra\nin\n";
    QTest::newRow("empty, unchanged") << QString() << QString() << QString();
    QTest::newRow("empty, lines added: LF") << QString() << "x\ny"
                                            << "x\ny";
    QTest::newRow("emptied") << "a\r\nb" << QString() << QString();
    QTest::newRow("only breaks") << "\r\n\r\n\r\n"
                                 << "\n\n\n"
                                 << "\r\n\r\n\r\n";
    QTest::newRow("LF then CR are two breaks") << "a\n\rb"
                                               << "a\n\nb"
                                               << "a\n\rb";
    QTest::newRow("a break at each end") << "\ra\r\n"
                                         << "\na\n"
                                         << "\ra\r\n";
    // Only "\n" in the edited text stands for a break to be restored. A CR found there is ordinary
    // content and must not be turned into the original's LF.
    QTest::newRow("a CR left in the edited text is kept") << "a\nb"
                                                          << "a\rb\nc"
                                                          << "a\rb\nc";
    const QStringList lines = megabyteLines();
    const QString big = joinedInTurn(lines);
    const QString bigText = lines.join(u'\n');
    QTest::newRow("1 MB, unchanged") << big << bigText << big;
    QTest::newRow("1 MB, a line added: CR LF")
        << big << bigText + QStringLiteral("\nmore") << big + QStringLiteral("\r\nmore");
    // The first break is CR LF, so dropping the first line's length plus 2 removes the line with
    // its break. The breaks that remain must not shift by one: what is now the first is LF.
    QTest::newRow("1 MB, first line removed: the other breaks stay")
        << big << lines.mid(1).join(u'\n') << big.mid(lines.first().size() + 2);
    QTest::newRow("no edit") << "a\rb\r\nc\nd"
                             << "a\nb\nc\nd"
                             << "a\rb\r\nc\nd";
    QTest::newRow("NBSP kept, unedited") << "a\u00A0b"
                                         << "a\u00A0b"
                                         << "a\u00A0b";
    QTest::newRow("NBSP kept, edited after") << "a\u00A0b"
                                             << "a\u00A0bc"
                                             << "a\u00A0bc";
    QTest::newRow("U+2028 kept") << "a\u2028b"
                                 << "Xa\u2028b"
                                 << "Xa\u2028b";
    // The original shows as "a\nb\nc", so the edit is just the added "!". The first "\n" must go
    // back to U+2029 and the second to CR LF.
    QTest::newRow("U+2029 kept, though shown as a break") << "a\u2029b\r\nc"
                                                          << "a\nb\nc!"
                                                          << "a\u2029b\r\nc!";
    QTest::newRow("U+FDD0 and U+FDD1 kept") << "\uFDD0a\uFDD1"
                                            << "\naX\n"
                                            << "\uFDD0aX\uFDD1";
    // Deleting the CR must leave CR LF and LF with their own lines. Handing out the original's
    // breaks by count from the start would wrongly give "ab\rc\r\nd".
    QTest::newRow("first break of a mixed text deleted") << "a\rb\r\nc\nd"
                                                         << "ab\nc\nd"
                                                         << "ab\r\nc\nd";
    QTest::newRow("second break of a mixed text deleted") << "a\rb\r\nc\nd"
                                                          << "a\nbc\nd"
                                                          << "a\rbc\nd";
    QTest::newRow("third break of a mixed text deleted") << "a\rb\r\nc\nd"
                                                         << "a\nb\ncd"
                                                         << "a\rb\r\ncd";
    // The original has one CR and two CR LF, so the typed break becomes CR LF, while the CR before
    // the edited line stays.
    QTest::newRow("a typed break takes the most common") << "a\rb\r\nc\r\nd"
                                                         << "a\nb!\n\nc\nd"
                                                         << "a\rb!\r\n\r\nc\r\nd";
    QTest::newRow("edit at the start") << "a\r\nb\nc"
                                       << "Xa\nb\nc"
                                       << "Xa\r\nb\nc";
    QTest::newRow("edit in the middle") << "one\r\ntwo\rthree"
                                        << "one\ntwo!\nthree"
                                        << "one\r\ntwo!\rthree";
    QTest::newRow("edit at the end") << "a\rb\n"
                                     << "a\nb\nc"
                                     << "a\rb\nc";
    QTest::newRow("everything replaced") << "a\u00A0\r\nb\u2028"
                                         << "x"
                                         << "x";
    QTest::newRow("Latin-1 byte A0, unedited") << "caf\u00E9\u00A0noir"
                                               << "caf\u00E9\u00A0noir"
                                               << "caf\u00E9\u00A0noir";
    QTest::newRow("Latin-1 byte A0, edited") << "caf\u00E9\u00A0noir"
                                             << "Caf\u00E9\u00A0noir"
                                             << "Caf\u00E9\u00A0noir";
    // Several places edited in one opening: each untouched break keeps its kind.
    const QStringList lyrics{QStringLiteral("one"),   QStringLiteral("two"),
                             QStringLiteral("three"), QStringLiteral("four"),
                             QStringLiteral("five"),  QStringLiteral("six"),
                             QStringLiteral("seven"), QStringLiteral("eight")};
    const QString mixed = joinedInTurn(lyrics);
    // Copies the lines on each call, so one row's change does not reach the next. The result has
    // "\n" between lines, as the editor would return it.
    auto edited = [&lyrics](const std::function<void(QStringList&)>& change) {
        QStringList lines = lyrics;
        change(lines);
        return lines.join(u'\n');
    };
    QTest::newRow("mixed, a line changed near the start and one near the end")
        << mixed << edited([](QStringList& lines) {
               lines[1] += QStringLiteral("!");
               lines[6] = QStringLiteral("SEVEN");
           })
        << QString(mixed)
               .replace(QStringLiteral("two"), QStringLiteral("two!"))
               .replace(QStringLiteral("seven"), QStringLiteral("SEVEN"));
    QTest::newRow("mixed, three lines changed")
        << mixed << edited([](QStringList& lines) {
               lines[0] = QStringLiteral("1");
               lines[3] = QStringLiteral("4");
               lines[7] = QStringLiteral("8");
           })
        << QString(mixed)
               .replace(QStringLiteral("one"), QStringLiteral("1"))
               .replace(QStringLiteral("four"), QStringLiteral("4"))
               .replace(QStringLiteral("eight"), QStringLiteral("8"));
    // The insertion moves later lines down by one, so removeAt(7) takes out "seven", not "eight".
    // The LF after "six" stays and now leads to "eight".
    QTest::newRow("mixed, a line inserted near the start, one removed near the end")
        << mixed << edited([](QStringList& lines) {
               lines.insert(1, QStringLiteral("new"));
               lines.removeAt(7);
           })
        << QStringLiteral("one\r\nnew\r\ntwo\nthree\r\nfour\rfive\r\nsix\nseven\r\neight")
               .replace(QStringLiteral("seven\r\n"), QString());
    // Joining "one" and "two" leaves seven lines, with "seven" at index 5. The break typed inside
    // it becomes CR LF, which makes up four of the original's seven breaks.
    QTest::newRow("mixed, a break joined and another typed far apart")
        << mixed << edited([](QStringList& lines) {
               lines[0] += lines[1];
               lines.removeAt(1);
               lines[5] = QStringLiteral("se\nven");
           })
        << QStringLiteral("onetwo\nthree\r\nfour\rfive\r\nsix\nse\r\nven\r\neight");
    QTest::newRow("mixed, the same line repeated, one of them edited")
        << QStringLiteral("la\r\nla\nla\r\nla") << QStringLiteral("la\nla\nLA\nla")
        << QStringLiteral("la\r\nla\nLA\r\nla");
    QTest::newRow("31 lines of 16 CR LF and 15 LF, edited near each end") <<
        [] {
            QString value;
            for (int line = 0; line < 31; ++line)
                value += QStringLiteral("line %1").arg(line) +
                         (line % 2 ? QStringLiteral("\n") : QStringLiteral("\r\n"));
            return value;
        }() <<
        [] {
            QString text;
            for (int line = 0; line < 31; ++line)
                text += QStringLiteral("line %1").arg(line) +
                        (line == 2 || line == 28 ? QStringLiteral(" edited") : QString()) +
                        QStringLiteral("\n");
            return text;
        }() <<
        [] {
            QString value;
            for (int line = 0; line < 31; ++line)
                value += QStringLiteral("line %1").arg(line) +
                         (line == 2 || line == 28 ? QStringLiteral(" edited") : QString()) +
                         (line % 2 ? QStringLiteral("\n") : QStringLiteral("\r\n"));
            return value;
        }();
    const QString hundredKb = big.left(100 * 1024);
    // The position counts in the original, where CR LF takes two characters. The shown text is
    // shorter, so the same break is found there by the length of the shown prefix. In
    // "a\r\nb\r\nc" the second break is at 4, but at 3 in "a\nb\nc". One character is removed
    // there, two from the value.
    const qsizetype crLf = hundredKb.indexOf(QStringLiteral("\r\n"), 50 * 1024);
    QTest::newRow("100 KB, a break in the middle deleted")
        << hundredKb << shownText(hundredKb).remove(shownText(hundredKb.left(crLf)).size(), 1)
        << QString(hundredKb).remove(crLf, 2);
}

void TestValueText::valueText() {
    QFETCH(QString, original);
    QFETCH(QString, edited);
    QFETCH(QString, value);
    const QString result = valueTextFromEditor(original, shownText(original), edited);
    // Comparing sizes first gives a short, readable failure, and stops the test there when a break
    // has the wrong length.
    QCOMPARE(result.size(), value.size());
    // Percent-encoding makes CR, LF and special spaces visible in the message, and the cut to 200
    // characters keeps the 1 MB rows from flooding the log.
    QVERIFY2(result == value, result.left(200).toUtf8().toPercentEncoding().constData());
}

void TestValueText::unchangedGivesOriginal() {
    QFETCH(QString, original);
    // Passing the same text as shown and edited means no edit at all, so each original must return
    // exactly, including those whose rows describe an edit.
    const QString shown = shownText(original);
    QVERIFY(valueTextFromEditor(original, shown, shown) == original);
}

// No application object is created, so the tests must not need an event loop. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestValueText)
#include "tst_valuetext.moc"
