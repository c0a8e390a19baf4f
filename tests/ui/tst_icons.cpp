#include <QPixmap>

#include "Icons.h"
#include "WidgetTest.h"

class TestIcons : public QObject {
    Q_OBJECT

private:
    static QPalette paletteWith(const QColor& text, const QColor& window) {
        QPalette palette;
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Window, window);
        return palette;
    }

private slots:
    // No desktop theme is found, so the bundled drawings are what is tested.
    void initTestCase() { QIcon::setThemeSearchPaths({}); }

    void drawnInTheTextColour_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("light");
        const QPalette dark = paletteWith(QColor(0xee, 0xee, 0xec), QColor(0x2e, 0x34, 0x36));
        const QPalette bright = paletteWith(QColor(0x2e, 0x34, 0x36), QColor(0xee, 0xee, 0xec));
        for (const QString name :
             {"document-new", "document-open", "document-save", "audio-volume-high"}) {
            QTest::addRow("%s on a dark palette", qPrintable(name)) << name << dark << true;
            QTest::addRow("%s on a light palette", qPrintable(name)) << name << bright << false;
        }
    }
    void drawnInTheTextColour() {
        QFETCH(QString, name);
        QFETCH(QPalette, palette);
        QFETCH(bool, light);
        const QImage image = themeIcon(name, palette)
                                 .pixmap(QSize(16, 16), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() < 255) continue;
                ++opaque;
                QCOMPARE(pixel.lightness() > 128, light);
            }
        }
        QVERIFY(opaque > 0);
    }

    void sharpWhenScaled_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("1x") << 1.0 << QSize(16, 16);
        QTest::newRow("2x") << 2.0 << QSize(32, 32);
    }
    void sharpWhenScaled() {
        QFETCH(qreal, scale);
        QFETCH(QSize, pixels);
        const QPixmap pixmap =
            themeIcon(QStringLiteral("document-open")).pixmap(QSize(16, 16), scale);
        QCOMPARE(pixmap.size(), pixels);
        QCOMPARE(pixmap.devicePixelRatio(), scale);
    }
};

VELMORA_WIDGET_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
