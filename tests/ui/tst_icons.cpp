/*
 * Renders the program's icons to images and judges them by their pixels: the colour they are drawn
 * in, their size at several scales, and whether anything is drawn. Each test pairs a _data
 * function, which fills a table of rows, with a slot that Qt Test runs once per row. initTestCase
 * runs before them, and the paths it empties stay empty for the whole process, so the later tests
 * render under the same conditions. Fully opaque pixels are the common measure, since a blended
 * edge pixel says little about the drawing's colour.
 */
#include <QImageReader>
#include <QPixmap>
#include <QToolButton>

#include "Icons.h"
#include "MainWindow.h"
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

    static int opaquePixels(const QImage& image) {
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            // The comparison gives 0 or 1, so a pixel counts when its alpha is exactly 255; an
            // edge pixel with alpha 128 adds nothing.
            for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255;
        }
        return opaque;
    }

private slots:
    // No desktop theme is found, so the bundled drawings are what is tested, and no
    // plugin either: the icons must show where the SVG image plugin is not installed.
    void initTestCase() {
        QIcon::setThemeSearchPaths({});
        QCoreApplication::setLibraryPaths({});
        // A failure here stops Qt Test from running the other tests, which could otherwise pass
        // through the plugin's rendering.
        QVERIFY(!QImageReader::supportedImageFormats().contains("svg"));
    }

    void drawnInTheTextColour_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("light");
        // The two palettes swap the same colours. The lightness of the first is (238 + 236) / 2 =
        // 237 and of the second (54 + 46) / 2 = 50, well to either side of the 128 tested below.
        const QPalette dark = paletteWith(QColor(0xee, 0xee, 0xec), QColor(0x2e, 0x34, 0x36));
        const QPalette bright = paletteWith(QColor(0x2e, 0x34, 0x36), QColor(0xee, 0xee, 0xec));
        for (const QString& name :
             {QStringLiteral("document-new"), QStringLiteral("document-open"),
              QStringLiteral("document-save"), QStringLiteral("audio-volume-high")}) {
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
                // Antialiased edges are partly transparent and are skipped, so the colour is
                // judged on solid pixels.
                if (pixel.alpha() < 255) continue;
                ++opaque;
                QCOMPARE(pixel.lightness() > 128, light);
            }
        }
        // Without this a blank image would pass, as the loop would have compared nothing.
        QVERIFY(opaque > 0);
    }

    void sharpWhenScaled_data() {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("1x") << 1.0 << QSize(16, 16);
        QTest::newRow("2x") << 2.0 << QSize(32, 32);
        QTest::newRow("3x") << 3.0 << QSize(48, 48);
    }
    void sharpWhenScaled() {
        QFETCH(qreal, scale);
        QFETCH(QSize, pixels);
        const QPixmap pixmap =
            themeIcon(QStringLiteral("document-open")).pixmap(QSize(16, 16), scale);
        // QPixmap::size() counts device pixels, so 16 logical pixels at scale 3 must give 48; an
        // enlarged small picture would not carry the ratio checked next.
        QCOMPARE(pixmap.size(), pixels);
        QCOMPARE(pixmap.devicePixelRatio(), scale);
        QVERIFY(opaquePixels(pixmap.toImage()) > 0);
    }

    void toolBarButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("blank sheet") << "getTagButton"
                                     << "Get Tag from"
                                     << "Blank sheet" << true;
        QTest::newRow("open folder") << "getTagFolderButton"
                                     << "Get Tag from"
                                     << "Open folder" << true;
        QTest::newRow("floppy disk") << "writePatchButton"
                                     << "Write patch"
                                     << "Floppy disk" << true;
        QTest::newRow("loudspeaker, until the first load") << "openSoundButton"
                                                           << "Open Sound"
                                                           << "Loudspeaker" << false;
    }
    void toolBarButtons() {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, picture);
        QFETCH(bool, enabled);
        // A new window for each row has loaded no file, which is the state the enabled column
        // describes.
        const MainWindow window;
        const auto* tool = window.findChild<QToolButton*>(button);
        QVERIFY(tool);
        QCOMPARE(tool->toolTip(), name);
        QCOMPARE(tool->accessibleName(), name);
        QCOMPARE(tool->accessibleDescription(), picture);
        QCOMPARE(tool->isEnabled(), enabled);
        QVERIFY(opaquePixels(tool->icon().pixmap(QSize(16, 16), 1.0).toImage()) > 0);
    }

    void appIconShows_data() {
        QTest::addColumn<int>("side");
        for (const int side : {16, 32, 48, 64, 128, 256}) QTest::addRow("%d px", side) << side;
    }
    void appIconShows() {
        QFETCH(int, side);
        const QPixmap pixmap = appIcon().pixmap(QSize(side, side), 1.0);
        QCOMPARE(pixmap.size(), QSize(side, side));
        // More than half the square must be solid: at 16 px that is at least 129 of 256 pixels.
        QVERIFY(opaquePixels(pixmap.toImage()) > side * side / 2);
    }
};

VELMORA_WIDGET_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
