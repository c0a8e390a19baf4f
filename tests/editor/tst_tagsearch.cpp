/*
 * Checks text search over the tag table: which cell a search reaches from a given row and
 * direction, and whether one given cell holds a text. The data functions list inputs with expected
 * results, and Qt Test runs the test function of the same name once per row. Such a run loads a
 * list into a TagDocument, puts a TagTableModel on it and asks TagSearch about that model.
 * Document and model are built anew for each row, so no row sees the edits of another.
 */
#include <QTest>

#include "PictureBlock.h"
#include "TagDocument.h"
#include "TagSearch.h"
#include "TagTableModel.h"

// Lets these types travel through the QVariant-based columns of Qt Test; the macro has to stand
// outside the namespace.
Q_DECLARE_METATYPE(TagList)
Q_DECLARE_METATYPE(TagSearch::Direction)

namespace {
constexpr int kField = 0;
constexpr int kValue = 1;
constexpr int kNone = -1;
constexpr auto kForward = TagSearch::Direction::Forward;
constexpr auto kBackward = TagSearch::Direction::Backward;
}  // namespace

class TestTagSearch : public QObject {
    Q_OBJECT

private slots:
    // Rows are model rows; the empty row after the entries is row entries.size().
    void find_data() {
        QTest::addColumn<TagList>("tags");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<TagSearch::Direction>("direction");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");

        const TagList album{"TITLE=Rain", "ARTIST=Ana", "ALBUM=Rainy Days", "COMMENT=a title"};
        QTest::newRow("the start row itself") << album << "rain" << 0 << kForward << 0 << kValue;
        QTest::newRow("field before value") << album << "TITLE" << 0 << kForward << 0 << kField;
        QTest::newRow("value only") << album << "a title" << 0 << kForward << 3 << kValue;
        QTest::newRow("next row") << album << "Rain" << 1 << kForward << 2 << kValue;
        QTest::newRow("ignoring case") << album << "rAINY" << 0 << kForward << 2 << kValue;
        // Row 4 is the empty row, which cannot match, so the search goes on at row 0.
        QTest::newRow("forward around the end") << album << "title" << 4 << kForward << 0 << kField;
        QTest::newRow("past the last row") << album << "title" << 5 << kForward << 0 << kField;
        QTest::newRow("backward") << album << "rain" << 1 << kBackward << 0 << kValue;
        // From -1 the search begins at the end: row 3 has no "rain", so row 2 is the hit and not
        // row 0.
        QTest::newRow("backward around the start")
            << album << "rain" << -1 << kBackward << 2 << kValue;
        // The start row does not match, and going backward only the wrap to the end can reach row
        // 1.
        QTest::newRow("backward from the first row")
            << album << "ana" << 0 << kBackward << 1 << kValue;
        QTest::newRow("no match") << album << "Jazz" << 0 << kForward << kNone << kNone;
        QTest::newRow("empty text") << album << "" << 0 << kForward << kNone << kNone;
        // The cells are split at the first "=", which no cell then holds.
        QTest::newRow("across the separator")
            << album << "TITLE=Rain" << 0 << kForward << kNone << kNone;
        QTest::newRow("empty list") << TagList{} << "a" << 0 << kForward << kNone << kNone;
        QTest::newRow("Latin-1 entry, ignoring case")
            << TagList{"A=1", "TITLE=Caf\xe9 noir"} << "CAF\u00c9" << 0 << kForward << 1 << kValue;
        QTest::newRow("without \"=\": the field holds it all")
            << TagList{"A=1", "just text"} << "text" << 0 << kForward << 1 << kField;
        QTest::newRow("multi-line value, a later line")
            << TagList{"A=1", "LYRICS=first line\r\nsecond line"} << "second" << 0 << kForward << 1
            << kValue;
        // A picture row is searched as it shows: its summary, not its hidden base64.
        const std::string picture =
            "METADATA_BLOCK_PICTURE=" +
            QByteArray::fromStdString(
                pictureBlockBytes({3, "image/png", "cover of Rain", 7, 5, 24, 0, "PNGDATA"})
                    .toStdString())
                .toBase64()
                .toStdString();
        // The description given above is "cover of Rain", so "front cover" must come from another
        // part of the summary.
        QTest::newRow("picture, its summary")
            << TagList{"A=1", picture} << "front cover" << 0 << kForward << 1 << kValue;
        // The name and its "=" take 23 bytes, so this looks for the first 12 base64 characters.
        QTest::newRow("picture, not its base64")
            << TagList{"A=1", picture}
            << QString::fromLatin1(QByteArray::fromStdString(picture.substr(23, 12))) << 0
            << kForward << kNone << kNone;
        // The text is matched against the line feed in the value, not against the mark the table
        // draws for it.
        QTest::newRow("multi-line value, across the break")
            << TagList{"LYRICS=first line\nsecond line"} << "line\nsecond" << 0 << kForward << 0
            << kValue;
    }
    void find() {
        QFETCH(TagList, tags);
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(TagSearch::Direction, direction);
        QFETCH(int, row);
        QFETCH(int, column);
        TagDocument document;
        document.setLoadedList(tags);
        TagTableModel model(document);
        const QModelIndex found = TagSearch(text).find(model, from, direction);
        QCOMPARE(found.isValid() ? found.row() : kNone, row);
        QCOMPARE(found.isValid() ? found.column() : kNone, column);
    }

    // A cell holds what it shows in full: its typed text once edited, the whole of a
    // value that the table shows shortened.
    void holds_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("held");
        // A null typed text means that holds() makes no edit; an empty one would be typed in.
        QTest::newRow("as read") << QString() << "rain" << true;
        QTest::newRow("typed over") << "Snow"
                                    << "rain" << false;
        QTest::newRow("typed in") << "Snow"
                                  << "SNOW" << true;
        // The trailing space counts because typed text is kept untrimmed.
        QTest::newRow("spaces typed") << " Rain "
                                      << "n " << true;
        // The match straddles the limit: its "x" is the last one shown, and "end" lies beyond it.
        QTest::newRow("past the shown part")
            << QString(TagTableModel::kShownBytes, QLatin1Char('x')) + QStringLiteral("end")
            << "xend" << true;
        QTest::newRow("empty text") << QString() << "" << false;
    }
    void holds() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, held);
        TagDocument document;
        document.setLoadedList({"TITLE=Rain"});
        TagTableModel model(document);
        if (!typed.isNull()) model.setData(model.index(0, kValue), typed);
        QCOMPARE(TagSearch(text).holds(model.index(0, kValue)), held);
    }
};

// Runs with a QCoreApplication and no GUI; the moc output is included because the Q_OBJECT class
// is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTagSearch)
#include "tst_tagsearch.moc"
