/*
 * Checks, row by row, the free function that fits a window frame into the usable area of a screen.
 * Qt Test runs the data slot first, then calls the test slot once for each row, which compares the
 * computed rectangle with the expected one.
 */
#include <QRect>
#include <QTest>

#include "WindowPlacement.h"

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    // Frames are outer geometries in device-independent pixels, title bar included: at a
    // scale factor of 2, a 1280×900 screen is 640×450 of them.
    void fittedFrame_data() {
        // QFETCH looks columns up by name and type, so both must match the test slot's variables.
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QRect main(412, 136, 557, 495);
        const QRect directory(205, 437, 224, 330);
        const QRect screen(0, 0, 1280, 900);
        QTest::newRow("fits already") << main << screen << main;
        QTest::newRow("directory window fits already") << directory << screen << directory;
        // The right edge would be 412 + 557 = 969, past 800, so x becomes 800 - 557 = 243.
        QTest::newRow("too far right: moved left")
            << main << QRect(0, 0, 800, 700) << QRect(243, 136, 557, 495);
        QTest::newRow("too low: moved up")
            << directory << QRect(0, 0, 1024, 600) << QRect(205, 270, 224, 330);
        QTest::newRow("too tall: moved up and shrunk")
            << main << QRect(0, 0, 1280, 480) << QRect(412, 0, 557, 480);
        // Both axes change: x becomes 640 - 557 = 83, while height 495 exceeds 450 and is cut to
        // it.
        QTest::newRow("scale factor 2 on 1280x900")
            << main << QRect(0, 0, 640, 450) << QRect(83, 0, 557, 450);
        QTest::newRow("directory window at scale factor 2 on 1280x900")
            << directory << QRect(0, 0, 640, 450) << QRect(205, 120, 224, 330);
        QTest::newRow("top panel: moved below it")
            << QRect(412, 0, 557, 495) << QRect(0, 32, 1280, 868) << QRect(412, 32, 557, 495);
        QTest::newRow("left panel: moved beside it")
            << QRect(20, 136, 557, 495) << QRect(48, 0, 1232, 900) << QRect(48, 136, 557, 495);
        QTest::newRow("larger than the screen: the whole area")
            << QRect(412, 136, 2000, 1500) << screen << screen;
        QTest::newRow("second screen with a panel: onto it")
            << QRect(100, 100, 2000, 1500) << QRect(1920, 24, 1920, 1056)
            << QRect(1920, 24, 1920, 1056);
    }
    void fittedFrame() {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, fitted);
        // The leading :: is required, since the slot of the same name hides the free function
        // here.
        QCOMPARE(::fittedFrame(frame, area), fitted);
    }
};

// Creates no application object; QRect arithmetic needs none.
QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
