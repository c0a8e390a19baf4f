// The grid's delegate paints marks for the blank bytes a cell's text was trimmed of, at the
// text's start or end; the offscreen platform proves where they go, not how they look.
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "CellDelegate.h"
#include "TagDocument.h"
#include "TagTableModel.h"
#include "WidgetTest.h"

Q_DECLARE_METATYPE(std::string)

namespace {
// The Value cell of entry as the delegate paints it on white.
QImage paintedValue(const std::string& entry) {
    TagDocument document;
    document.setLoadedList({entry});
    TagTableModel model(document);
    CellDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 240, 24);
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.font = QApplication::font();
    option.palette = QApplication::palette();
    QImage image(option.rect.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 1));
    return image;
}

// The first and last columns where a pixel differs from other's, or from white without
// other; {-1, -1} when none does.
std::pair<int, int> columnsDiffering(const QImage& image, const QImage& other = {}) {
    std::pair<int, int> columns{-1, -1};
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb base = other.isNull() ? qRgb(255, 255, 255) : other.pixel(x, y);
            if (image.pixel(x, y) == base) continue;
            if (columns.first < 0) columns.first = x;
            columns.second = x;
            break;
        }
    }
    return columns;
}
}  // namespace

class TestCellDelegate : public QObject {
    Q_OBJECT

private slots:
    void marksBesideTheText_data() {
        QTest::addColumn<std::string>("entry");
        QTest::addColumn<std::string>("plain");  // the same cell text, nothing hidden
        QTest::addColumn<bool>("atStart");
        QTest::newRow("final line break") << std::string("A=x\n") << std::string("A=x") << false;
        QTest::newRow("trailing tab") << std::string("A=x\t") << std::string("A=x") << false;
        QTest::newRow("Latin-1, trailing space")
            << std::string("A=caf\xe9 ") << std::string("A=caf\xe9") << false;
        QTest::newRow("leading spaces") << std::string("A=  x") << std::string("A=x") << true;
    }
    void marksBesideTheText() {
        QFETCH(std::string, entry);
        QFETCH(std::string, plain);
        QFETCH(bool, atStart);
        const QImage marked = paintedValue(entry);
        const QImage unmarked = paintedValue(plain);
        const auto text = columnsDiffering(unmarked);
        const auto marks = columnsDiffering(marked, unmarked);
        QVERIFY(text.first >= 0);
        QVERIFY(marks.first >= 0);
        if (atStart) {
            // The text moves right to make room for the marks before it.
            QVERIFY(columnsDiffering(marked).second > text.second);
            QVERIFY(marks.first <= text.second);
        } else {
            QVERIFY2(marks.first > text.second,
                     qPrintable(QStringLiteral("%1 %2").arg(marks.first).arg(text.second)));
        }
    }
};

VELMORA_WIDGET_TEST_MAIN(TestCellDelegate)
#include "tst_celldelegate.moc"
