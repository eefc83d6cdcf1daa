/*
 * Checks two startup helpers. WindowPlacement::forVisibleFrame sizes and positions the main window
 * within a screen's usable area. PackageInfo::fromProductVersion splits a product version at "+"
 * into a version and a build number.
 */
#include "main/window_placement.h"
#include "platform/host_services.h"

#include <QtTest>

using quillmere::PackageInfo;
using quillmere::WindowPlacement;

class WindowPlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows trace the rule. The frame is half the visible size, rounded up, but never below
    // 1200x700. It is placed half the spare width and a third of the spare height from the visible
    // origin, rounded away from zero. The maximum is 1.5 times the frame. For a 1024x768 screen:
    // width 1200, x = (1024-1200)/2 = -88, y = 68/3 ≈ 22.67 → 23, maximum 1800x1050.
    void placesWindowOnVisibleFrame_data() {
        QTest::addColumn<QRectF>("visibleFrame");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QSizeF>("maximum");

        QTest::newRow("4k halves the screen")
            << QRectF(0, 0, 3840, 2160) << QRectF(960, 360, 1920, 1080) << QSizeF(2880, 1620);
        QTest::newRow("small screen keeps the floor size")
            << QRectF(0, 0, 1366, 728) << QRectF(83, 9, 1200, 700) << QSizeF(1800, 1050);
        QTest::newRow("offset frame is honoured")
            << QRectF(100, 40, 1366, 728) << QRectF(183, 49, 1200, 700) << QSizeF(1800, 1050);
        QTest::newRow("narrower than the floor starts left of the screen")
            << QRectF(0, 0, 1024, 768) << QRectF(-88, 23, 1200, 700) << QSizeF(1800, 1050);
        QTest::newRow("negative half offsets round away from zero")
            << QRectF(0, 0, 1023, 600) << QRectF(-89, -33, 1200, 700) << QSizeF(1800, 1050);
        QTest::newRow("odd width rounds the half up")
            << QRectF(0, 0, 2561, 1441) << QRectF(640, 240, 1281, 721) << QSizeF(1921.5, 1081.5);
    }

    void placesWindowOnVisibleFrame() {
        QFETCH(QRectF, visibleFrame);
        QFETCH(QRectF, frame);
        QFETCH(QSizeF, maximum);

        const auto placement = WindowPlacement::forVisibleFrame(visibleFrame);
        QCOMPARE(placement.frame, frame);
        // The minimum size is the starting frame size itself, so the window can grow but not
        // shrink below it.
        QCOMPARE(placement.minimumSize, frame.size());
        QCOMPARE(placement.maximumSize, maximum);
    }

    void splitsProductVersionAtPlus_data() {
        QTest::addColumn<QString>("productVersion");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("buildNumber");

        QTest::newRow("version and build") << "1.2.15+13"
                                           << "1.2.15"
                                           << "13";
        // Without a "+", the whole text is the version and the build number is empty.
        QTest::newRow("no build number") << "1.2.15"
                                         << "1.2.15"
                                         << "";
    }

    void splitsProductVersionAtPlus() {
        QFETCH(QString, productVersion);
        QFETCH(QString, version);
        QFETCH(QString, buildNumber);

        const auto info =
            PackageInfo::fromProductVersion(productVersion, QStringLiteral("app"), QStringLiteral("pkg"));
        QCOMPARE(info.version, version);
        QCOMPARE(info.buildNumber, buildNumber);
    }
};

QTEST_GUILESS_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
