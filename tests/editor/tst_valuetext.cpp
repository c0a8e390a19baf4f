#include <QTest>
#include <array>

#include "ValueText.h"

namespace {
// Lines joined by CR LF, LF, CR LF, CR in turn (CR LF the most common).
QString joinedInTurn(const QStringList& lines) {
    const std::array<QString, 4> breaks{"\r\n", "\n", "\r\n", "\r"};
    QString value;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) value += breaks[static_cast<std::size_t>((i - 1) % 4)];
        value += lines[i];
    }
    return value;
}

// About 1 MB of text in lines.
QStringList megabyteLines() {
    QStringList lines;
    qsizetype size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        lines << QStringLiteral("%1 The quick brown fox jumps over the lazy dog, \u00E9t\u00E9")
                     .arg(i);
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
    void unchangedGivesOriginal_data() { valueText_data(); }
    void unchangedGivesOriginal();
};

void TestValueText::editorText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("no breaks") << "Rain"
                               << "Rain";
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("CR LF") << "a\r\nb\r\n"
                           << "a\nb\n";
    QTest::newRow("CR") << "\ra\rb"
                        << "\na\nb";
    QTest::newRow("LF") << "a\nb"
                        << "a\nb";
    QTest::newRow("mixed") << "a\r\nb\nc\rd"
                           << "a\nb\nc\nd";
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
    QTest::newRow("mixed, text edited") << "a\r\nb\nc\rd"
                                        << "one\ntwo\nthree\nfour"
                                        << "one\r\ntwo\nthree\rfour";
    QTest::newRow("mixed, lines added take the most common") << "a\nb\r\nc\r\nd"
                                                             << "a\nb\nc\nd\ne\nf"
                                                             << "a\nb\r\nc\r\nd\r\ne\r\nf";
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
    QTest::newRow("a CR left in the edited text is kept") << "a\nb"
                                                          << "a\rb\nc"
                                                          << "a\rb\nc";
    const QStringList lines = megabyteLines();
    const QString big = joinedInTurn(lines);
    const QString bigText = lines.join(u'\n');
    QTest::newRow("1 MB, unchanged") << big << bigText << big;
    QTest::newRow("1 MB, a line added: CR LF") << big << bigText + "\nmore" << big + "\r\nmore";
    QTest::newRow("1 MB, first line removed: the breaks move up")
        << big << lines.mid(1).join(u'\n') << joinedInTurn(lines.mid(1));
}

void TestValueText::valueText() {
    QFETCH(QString, original);
    QFETCH(QString, edited);
    QFETCH(QString, value);
    const QString result = valueTextFromEditor(original, edited);
    QCOMPARE(result.size(), value.size());
    QVERIFY2(result == value, result.left(200).toUtf8().toPercentEncoding().constData());
}

void TestValueText::unchangedGivesOriginal() {
    QFETCH(QString, original);
    QVERIFY(valueTextFromEditor(original, editorTextOf(original)) == original);
}

QTEST_APPLESS_MAIN(TestValueText)
#include "tst_valuetext.moc"
