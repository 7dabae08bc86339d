// SPDX-License-Identifier: GPL-3.0-or-later
// What the chart takes from QCustomPlot beyond its public interface, checked against QCustomPlot
// itself: its mapping of values to pixels, copied, must give the same doubles; the ends of its
// axes must lie one pixel outside its axis rectangle where the chart puts its frame; its layout
// must place that rectangle and choose the ticks without drawing; its drawing must draw the axes
// there; and a font given to an axis must be kept with every property its own. A new QCustomPlot
// that behaves otherwise fails here, not in the pictures.
#include "widgets/qcustomplot_bridge.h"

#include "bits.h"

#include <QtTest>

#include <random>

using namespace kymalo;

namespace {

struct PlotGeometry {
    QSize size;
    QMargins frameMargins;
    double lower;
    double upper;
};

}  // namespace

Q_DECLARE_METATYPE(PlotGeometry)

class QCustomPlotBridgeTest : public QObject {
    Q_OBJECT

private slots:
    void mappingGivesQCustomPlotsOwnPixels_data() { geometries(); }
    void mappingGivesQCustomPlotsOwnPixels();
    void axisEndsLieOnTheFrame_data() { geometries(); }
    void axisEndsLieOnTheFrame();
    void layOutPlacesTheAxisRectangleAndTheTicks_data() { geometries(); }
    void layOutPlacesTheAxisRectangleAndTheTicks();
    void drawPlotDrawsTheAxesOnTheFrame_data() { geometries(); }
    void drawPlotDrawsTheAxesOnTheFrame();
    void labelFontIsKeptWithEveryProperty();

private:
    static void geometries();
    // A plot laid out as the chart lays out its own: margins fixed, the viewport its whole area.
    static void setUp(PlotBridge& plot, const PlotGeometry& geometry);
};

// The sizes, margins and ranges of the program's three charts.
void QCustomPlotBridgeTest::geometries()
{
    QTest::addColumn<PlotGeometry>("geometry");
    QTest::newRow("the wave chart") << PlotGeometry{{689, 321}, {36, 8, 18, 22}, -100, 100};
    QTest::newRow("the two-wave chart") << PlotGeometry{{793, 329}, {30, 8, 18, 22}, -50, 50};
    QTest::newRow("the source strip") << PlotGeometry{{33, 305}, {4, 8, 4, 6}, -100, 100};
}

void QCustomPlotBridgeTest::setUp(PlotBridge& plot, const PlotGeometry& geometry)
{
    plot.resize(geometry.size);
    plot.setViewport(plot.rect());
    plot.axisRect()->setAutoMargins(QCP::msNone);
    plot.axisRect()->setMargins(PlotBridge::axisRectMarginsFor(geometry.frameMargins));
    plot.xAxis->setRange(0, 1000);
    plot.yAxis->setRange(geometry.lower, geometry.upper);
    // Ticks at both ends and in quarters, and marks outside the frame, as the chart has them.
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
        ticker->setTickStep(axis->range().size() / 4);
        axis->setTicker(ticker);
        axis->setTickLengthIn(0);
        axis->setTickLengthOut(4);
    }
    plot.layOut();
}

void QCustomPlotBridgeTest::mappingGivesQCustomPlotsOwnPixels()
{
    QFETCH(PlotGeometry, geometry);
    PlotBridge plot;
    setUp(plot, geometry);
    const PlotBridge::AxisMapping x = PlotBridge::mappingOf(*plot.xAxis);
    const PlotBridge::AxisMapping y = PlotBridge::mappingOf(*plot.yAxis);
    std::mt19937 random(7u);
    std::uniform_real_distribution<double> along(-10, 1010);
    std::uniform_real_distribution<double> across(geometry.lower - 10, geometry.upper + 10);
    for (int i = 0; i < 10000; ++i) {
        const double key = i < 1001 ? i : along(random);
        const double value = across(random);
        // Bit for bit: a pixel is rounded from these, and half a pixel decides which one.
        QVERIFY2(sameBits(x(key), plot.xAxis->coordToPixel(key)), hex(key).c_str());
        QVERIFY2(sameBits(y(value), plot.yAxis->coordToPixel(value)), hex(value).c_str());
    }
}

// The chart's frame is its area less the margins; QCustomPlot's axis rectangle lies one row below
// its top and one column left of its right edge, and maps the upper ends of the axes one pixel
// beyond the rectangle: onto the frame.
void QCustomPlotBridgeTest::axisEndsLieOnTheFrame()
{
    QFETCH(PlotGeometry, geometry);
    PlotBridge plot;
    setUp(plot, geometry);
    const QRect frame = plot.rect() - geometry.frameMargins;
    QCOMPARE(plot.xAxis->coordToPixel(0), double(frame.left()));
    QCOMPARE(plot.xAxis->coordToPixel(1000), double(frame.right()));
    QCOMPARE(plot.yAxis->coordToPixel(geometry.lower), double(frame.bottom()));
    QCOMPARE(plot.yAxis->coordToPixel(geometry.upper), double(frame.top()));
}

// The layout alone, without a drawing, gives the axis rectangle its place and the axes the ticks
// chosen for its size, which the chart reads before it draws.
void QCustomPlotBridgeTest::layOutPlacesTheAxisRectangleAndTheTicks()
{
    QFETCH(PlotGeometry, geometry);
    PlotBridge plot;
    setUp(plot, geometry);
    const QRect frame = plot.rect() - geometry.frameMargins;
    QCOMPARE(plot.axisRect()->rect(), frame.adjusted(0, 1, -1, 0));
    QVERIFY(!plot.xAxis->tickVector().isEmpty());
    QVERIFY(!plot.yAxis->tickVector().isEmpty());
    QCOMPARE(plot.yAxis->tickVector().constFirst(), geometry.lower);
    QCOMPARE(plot.yAxis->tickVector().constLast(), geometry.upper);

    // A new size is taken at the next layout, not before.
    plot.resize(geometry.size + QSize(40, 20));
    plot.setViewport(plot.rect());
    QCOMPARE(plot.axisRect()->rect(), frame.adjusted(0, 1, -1, 0));
    plot.layOut();
    QCOMPARE(plot.axisRect()->rect(), (plot.rect() - geometry.frameMargins).adjusted(0, 1, -1, 0));
}

// Drawn with a painter of the chart's own, the axes' lines lie on the frame's bottom row and left
// column, from one end of the frame to the other, and the tick marks below and beside them.
void QCustomPlotBridgeTest::drawPlotDrawsTheAxesOnTheFrame()
{
    QFETCH(PlotGeometry, geometry);
    PlotBridge plot;
    setUp(plot, geometry);
    plot.setBackground(Qt::white);
    QImage picture(plot.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QCPPainter painter(&picture);
        painter.setMode(QCPPainter::pmNoCaching);
        plot.drawPlot(painter);
    }
    const QRect frame = plot.rect() - geometry.frameMargins;
    const QRgb black = qRgb(0, 0, 0);
    for (int x = frame.left(); x <= frame.right(); ++x)
        QVERIFY2(picture.pixel(x, frame.bottom()) == black, qPrintable(QString::number(x)));
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        QVERIFY2(picture.pixel(frame.left(), y) == black, qPrintable(QString::number(y)));
    // The ticks at the upper ends of the axes, outside the frame.
    QCOMPARE(picture.pixel(frame.right(), frame.bottom() + 2), black);
    QCOMPARE(picture.pixel(frame.left() - 2, frame.top()), black);
}

// The font a widget inherits names none of its properties, and one that compares equal to the font
// an axis has is one QCustomPlot does not take: the axis must still end up with every property
// its own, which a painter then keeps whatever the application's font is.
void QCustomPlotBridgeTest::labelFontIsKeptWithEveryProperty()
{
    PlotBridge plot;
    QFont inherited = plot.xAxis->tickLabelFont();
    inherited.setResolveMask(0);
    PlotBridge::setLabelFont(*plot.xAxis, inherited);
    QCOMPARE(plot.xAxis->tickLabelFont(), inherited);
    QCOMPARE(plot.xAxis->tickLabelFont().resolveMask(), uint(QFont::AllPropertiesResolved));

    const QFont applicationFont = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("FreeSerif"), 20));
    QImage picture(10, 10, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setFont(plot.xAxis->tickLabelFont());
    const QFont drawn = painter.font();
    painter.end();
    QApplication::setFont(applicationFont);
    QCOMPARE(drawn.family(), inherited.family());
    QCOMPARE(drawn.pointSizeF(), inherited.pointSizeF());
    QCOMPARE(drawn.pixelSize(), inherited.pixelSize());
}

QTEST_MAIN(QCustomPlotBridgeTest)
#include "qcustomplot_bridge_test.moc"
