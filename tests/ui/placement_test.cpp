// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens away from X11, in the screen's own pixels: its corner at (401, 200), or
// as near as the platform's grid of positions allows at the scale the run gives, and its size the
// client area's, scaled. Moving the window by (401, 200) in Qt's own pixels would put the corner
// twice as far at scale 2. The run names what it must find:
//   KYMALO_EXPECTED_DEVICE_CORNER=X,Y   KYMALO_EXPECTED_DEVICE_SIZE=WxH
#include "startup/application.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QWindow>
#include <QtTest>

using namespace kymalo;

class PlacementTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void opensAtItsPlaceInTheScreensPixels();
};

void PlacementTest::opensAtItsPlaceInTheScreensPixels()
{
    QVERIFY(openWindow());
    TForm1& form = this->form();
    const QWindow& window = *form.windowHandle();
    const qreal ratio = window.devicePixelRatio();
    const QPoint corner = (QPointF(window.framePosition()) * ratio).toPoint();
    const QSize size = (QSizeF(window.size()) * ratio).toSize();
    QCOMPARE(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y()),
             qEnvironmentVariable("KYMALO_EXPECTED_DEVICE_CORNER"));
    QCOMPARE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
             qEnvironmentVariable("KYMALO_EXPECTED_DEVICE_SIZE"));
}

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
