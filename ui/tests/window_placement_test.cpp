// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "ui/window_placement.h"

using vadozoz::ui::CentredOnScreen;

// Each row gives a window frame, the screen's work area and the top-left corner expected from
// CentredOnScreen.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void centredOrAtTheAreasEdge_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("place");
        // The leftover is halved and rounded down: (1280 − 867) / 2 = 206.5 gives 206, and (800 −
        // 281) / 2 = 259.5 gives 259. In the next row the corner is offset by the area's origin:
        // 1920 + 115 and 32 + 216.
        QTest::newRow("fits") << QSize(867, 281) << QRect(0, 0, 1280, 800) << QPoint(206, 259);
        QTest::newRow("panel on top, second screen") << QSize(1049, 335) << QRect(1920, 32, 1280, 768)
                                                     << QPoint(2035, 248);
        QTest::newRow("as large as the area") << QSize(1280, 800) << QRect(0, 0, 1280, 800) << QPoint(0, 0);
        // Scale 2 on a 1600-pixel screen: 800 device-independent pixels.
        QTest::newRow("too wide") << QSize(1049, 335) << QRect(0, 0, 800, 450) << QPoint(0, 57);
        // A side that does not fit goes to the area's edge: 500 is taller than 400, so y is the
        // area's top, 24, while x is still centred, (1024 − 700) / 2 = 162.
        QTest::newRow("too tall") << QSize(700, 500) << QRect(0, 24, 1024, 400) << QPoint(162, 24);
        // With both sides too large, the corner is the area's own, negative coordinates included.
        QTest::newRow("too large, area off the origin") << QSize(2000, 900) << QRect(-1280, 30, 1280, 770)
                                                        << QPoint(-1280, 30);
    }
    void centredOrAtTheAreasEdge() {
        QFETCH(QSize, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, place);
        QCOMPARE(CentredOnScreen(frame, area), place);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
