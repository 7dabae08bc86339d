// SPDX-License-Identifier: GPL-3.0-or-later
// The curves' renderer, looked at in the pixels it writes. At scale 1 they must be the pixels of
// Qt's aliased one-pixel polyline through the same points, which the charts drew before and which
// pictures of the window are compared with; on a scaled screen (1.25, 1.5, 2) every line must be
// one layout pixel thick at any slope, connected where it is steep, placed to the device pixel,
// and never outside its clip.
#include "widgets/curve_renderer.h"

#include "pixels.h"

#include <QPainter>
#include <QtTest>

#include <cmath>
#include <random>
#include <vector>

namespace {

const QRgb Background = qRgb(255, 255, 255);
const QRgb Ink = qRgb(255, 0, 0);

using Polyline = std::vector<QPointF>;

}  // namespace

Q_DECLARE_METATYPE(Polyline)
Q_DECLARE_METATYPE(std::vector<Polyline>)

namespace {

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    return image;
}

QImage drawnByRenderer(const Polyline& points, qreal scale, QSize size, QPoint origin = {},
                       const QRegion& clip = {})
{
    CurveRenderer renderer;
    renderer.setScale(scale);
    for (const QPointF& point : points)
        renderer.append(point.x(), point.y());
    QImage image = blank(size);
    renderer.draw(image, origin, Ink, clip.isEmpty() ? QRegion(image.rect()) : clip);
    return image;
}

// What the charts drew before: the points rounded to pixels, one left out where it falls on the
// pixel of the one before, and Qt's aliased polyline with a pen one pixel wide through them.
QImage drawnByQt(const Polyline& points, QSize size, QPoint origin = {}, const QRegion& clip = {})
{
    QPolygon polyline;
    for (const QPointF& point : points) {
        const QPoint pixel(qRound(point.x()), qRound(point.y()));
        if (polyline.isEmpty() || polyline.constLast() != pixel)
            polyline.append(pixel);
    }
    QImage image = blank(size);
    QPainter painter(&image);
    if (!clip.isEmpty())
        painter.setClipRegion(clip);
    painter.translate(origin);
    painter.setPen(QPen(QColor::fromRgb(Ink), 1));
    painter.drawPolyline(polyline);
    return image;
}

// Where two pictures part, for a failure message; empty when they do not.
QString differenceBetween(const QImage& drawn, const QImage& expected)
{
    if (drawn == expected)
        return {};
    int differing = 0;
    QPoint first;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (drawn.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = {x, y};
        }
    }
    if (differing == 0)
        return {};
    return QStringLiteral("%1 pixels differ, the first at (%2, %3): %4 drawn, %5 expected")
        .arg(differing)
        .arg(first.x())
        .arg(first.y())
        .arg(drawn.pixel(first) == Ink ? "ink" : "background")
        .arg(expected.pixel(first) == Ink ? "ink" : "background");
}

// A wave as a chart maps it: 1001 points over a plot of the given size, the way QCustomPlot maps
// them (x = 0 to 1000 across the width, -top to top from the bottom row up to one row above).
Polyline wave(QRect plot, double wavelength, double amplitude, double top, double phase)
{
    Polyline points;
    for (int i = 0; i <= 1000; ++i) {
        const double value = amplitude * std::sin(2 * M_PI * (i / wavelength - phase));
        points.push_back({double(i) / 1000 * plot.width() + plot.left(),
                          plot.bottom() - (value + top) / (2 * top) * plot.height()});
    }
    return points;
}

// Polylines of every kind of step, from the same seed every time: short and long segments, steep
// and flat ones, turns back on themselves, points on half pixels.
std::vector<Polyline> randomPolylines(int count, QSize area)
{
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<int> length(2, 40);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_real_distribution<double> x(2, area.width() - 3);
    std::uniform_real_distribution<double> y(2, area.height() - 3);
    std::uniform_int_distribution<int> nearby(-3, 3);
    std::uniform_int_distribution<int> halves(-6, 6);
    std::vector<Polyline> polylines;
    for (int n = 0; n < count; ++n) {
        Polyline points;
        const int size = length(random);
        const int style = kind(random);
        QPointF point(x(random), y(random));
        for (int i = 0; i < size; ++i) {
            points.push_back(point);
            switch (style) {
            case 0:  // anywhere
                point = QPointF(x(random), y(random));
                break;
            case 1:  // a pixel or three away, as a curve's points are
                point += QPointF(nearby(random), nearby(random));
                break;
            case 2:  // half pixels, steep
                point += QPointF(halves(random) / 4.0, 4 * halves(random));
                break;
            default:  // in steps along x, as a sampled curve
                point += QPointF(1 + nearby(random) / 4.0, 5 * nearby(random));
                break;
            }
            point.setX(std::clamp(point.x(), 2.0, area.width() - 3.0));
            point.setY(std::clamp(point.y(), 2.0, area.height() - 3.0));
        }
        polylines.push_back(points);
    }
    return polylines;
}

// How many inked pixels each row and each column holds.
struct InkCounts {
    std::vector<int> rows;
    std::vector<int> columns;
};

InkCounts inkCounts(const QImage& image)
{
    InkCounts counts{std::vector<int>(std::size_t(image.height())),
                     std::vector<int>(std::size_t(image.width()))};
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] == Ink) {
                ++counts.rows[std::size_t(y)];
                ++counts.columns[std::size_t(x)];
            }
        }
    }
    return counts;
}

// The plots of the two wave charts, in layout pixels, and the shapes their curves take: the
// defaults, and the steepest the bars allow (the largest amplitude with the shortest wavelength).
const QRect WavePlot(36, 8, 635, 291);
const QRect PairPlot(30, 8, 745, 299);

struct Shape {
    const char* name;
    Polyline points;
};

std::vector<Shape> programShapes()
{
    return {
        {"the single wave at the defaults", wave(WavePlot, 100, 50, 100, 0.3)},
        {"the steepest single wave", wave(WavePlot, 40, 100, 100, 0.3)},
        {"the shortest green wave", wave(PairPlot, 20, 20, 50, 0.7)},
        {"the sum at the shortest green wave",
         [] {
             Polyline sum = wave(PairPlot, 20, 20, 50, 0.7);
             const Polyline red = wave(PairPlot, 100, 20, 50, 0.1);
             for (std::size_t i = 0; i < sum.size(); ++i)
                 sum[i].setY(sum[i].y() + red[i].y()
                             - (PairPlot.bottom() - PairPlot.height() / 2.0));
             return sum;
         }()},
    };
}

const QSize Canvas{800, 330};

QSize deviceCanvas(qreal scale)
{
    return QSize(qCeil(Canvas.width() * scale) + 2, qCeil(Canvas.height() * scale) + 2);
}

}  // namespace

class CurveRendererTest : public QObject {
    Q_OBJECT

private slots:
    void sameAsQtsOnePixelPolylineAtScaleOne_data();
    void sameAsQtsOnePixelPolylineAtScaleOne();

    void linesAreOneLayoutPixelThickAtEverySlope_data();
    void linesAreOneLayoutPixelThickAtEverySlope();
    void flatLinesCoverTheirLayoutPixel_data();
    void flatLinesCoverTheirLayoutPixel();
    void curvesHangTogetherAtEverySlope_data();
    void curvesHangTogetherAtEverySlope();
    void curvesAreNowhereThinnerThanALayoutPixel();
    void pointsArePlacedToTheDevicePixel();
    void nothingIsDrawnOutsideTheClip_data();
    void nothingIsDrawnOutsideTheClip();
};

void CurveRendererTest::sameAsQtsOnePixelPolylineAtScaleOne_data()
{
    QTest::addColumn<std::vector<Polyline>>("polylines");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRegion>("clip");

    QTest::newRow("2000 random polylines")
        << randomPolylines(2000, Canvas) << QPoint() << QRegion();
    std::vector<Polyline> shapes;
    for (const Shape& shape : programShapes())
        shapes.push_back(shape.points);
    QTest::newRow("the program's curves") << shapes << QPoint() << QRegion();
    // Qt's rule is its own in each of the eight directions and where they meet.
    std::vector<Polyline> star;
    for (int angle = 0; angle < 360; angle += 3) {
        const double radians = angle * M_PI / 180;
        star.push_back({{400, 160},
                        {400 + 150 * std::cos(radians), 160 + 150 * std::sin(radians)},
                        {400 + 40 * std::cos(radians * 3), 160 + 100 * std::sin(radians * 2)}});
    }
    QTest::newRow("every direction and turn") << star << QPoint() << QRegion();
    QTest::newRow("moved to where the chart lies in the window")
        << shapes << QPoint(74, 55) << QRegion(QRect(74, 55, 689, 321));
    QTest::newRow("clipped to a band") << shapes << QPoint() << QRegion(QRect(100, 40, 500, 200));
    QTest::newRow("clipped to two pieces")
        << randomPolylines(300, Canvas) << QPoint()
        << (QRegion(QRect(0, 0, 300, 330)) | QRegion(QRect(320, 100, 480, 120)));
}

void CurveRendererTest::sameAsQtsOnePixelPolylineAtScaleOne()
{
    QFETCH(std::vector<Polyline>, polylines);
    QFETCH(QPoint, origin);
    QFETCH(QRegion, clip);
    const QSize size = Canvas + QSize(origin.x(), origin.y());
    for (std::size_t i = 0; i < polylines.size(); ++i) {
        const QString difference =
            differenceBetween(drawnByRenderer(polylines[i], 1, size, origin, clip),
                              drawnByQt(polylines[i], size, origin, clip));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("polyline %1: ").arg(i) + difference));
    }
}

void CurveRendererTest::linesAreOneLayoutPixelThickAtEverySlope_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("thinnest");
    QTest::addColumn<int>("thickest");

    QTest::newRow("scale 1") << qreal(1) << 1 << 1;
    QTest::newRow("scale 1.25") << qreal(1.25) << 1 << 2;
    QTest::newRow("scale 1.5") << qreal(1.5) << 1 << 2;
    QTest::newRow("scale 2") << qreal(2) << 2 << 2;
}

// A straight line, across its direction: in every column of a flat one and in every row of a steep
// one, between its ends, as many device pixels as a layout pixel is wide there, and on average,
// over lines a sixteenth of a device pixel apart, the scale itself. (Exactly diagonal lines are
// left out: rounded to pixels, they are steep or flat by a pixel's chance.)
void CurveRendererTest::linesAreOneLayoutPixelThickAtEverySlope()
{
    QFETCH(qreal, scale);
    QFETCH(int, thinnest);
    QFETCH(int, thickest);
    constexpr int Offsets = 16;
    constexpr double LineLength = 120;
    for (int angle = 2; angle < 360; angle += 5) {
        const double radians = angle * M_PI / 180;
        const bool steep = std::abs(std::sin(radians)) > std::abs(std::cos(radians));
        double total = 0;
        int steps = 0;
        for (int offset = 0; offset < Offsets; ++offset) {
            const double shift = offset / (Offsets * scale);
            const QPointF start = QPointF(LineLength + 5, LineLength + 5)
                + (steep ? QPointF(shift, 0) : QPointF(0, shift));
            const QPointF end = start + LineLength * QPointF(std::cos(radians), std::sin(radians));
            const QSize canvas = QSize(2, 2) * qCeil((LineLength + 10) * scale);
            const InkCounts ink = inkCounts(drawnByRenderer({start, end}, scale, canvas));
            // The ends are left out: the line's caps reach along it there.
            const double low = steep ? std::min(start.y(), end.y()) : std::min(start.x(), end.x());
            const double high = steep ? std::max(start.y(), end.y()) : std::max(start.x(), end.x());
            for (int at = qCeil(scale * (low + 2)); at <= qFloor(scale * (high - 2)); ++at) {
                const int across = (steep ? ink.rows : ink.columns)[std::size_t(at)];
                QVERIFY2(across >= thinnest && across <= thickest,
                         qPrintable(QStringLiteral("at %1 degrees, %2 %3 holds %4 pixels")
                                        .arg(angle)
                                        .arg(steep ? "row" : "column")
                                        .arg(at)
                                        .arg(across)));
                total += across;
                ++steps;
            }
        }
        const double mean = total / steps;
        QVERIFY2(
            std::abs(mean - scale) <= 0.1,
            qPrintable(
                QStringLiteral("at %1 degrees %2 pixels across on average").arg(angle).arg(mean)));
    }
}

void CurveRendererTest::flatLinesCoverTheirLayoutPixel_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0})
        QTest::newRow(qPrintable(QStringLiteral("scale %1").arg(scale))) << scale;
}

// A line along a row or a column of the layout covers exactly the device pixels that Qt gives
// that layout pixel on a scaled screen, those of the frame and the grid: a crest at the top of the
// range lies on the frame's top row, whatever the scale, and nothing of it beside.
void CurveRendererTest::flatLinesCoverTheirLayoutPixel()
{
    QFETCH(qreal, scale);
    CurveRenderer renderer;
    renderer.setScale(scale);
    for (int row = 7; row <= 14; ++row) {
        const QImage image =
            drawnByRenderer({{20, double(row)}, {300, double(row)}}, scale, deviceCanvas(scale));
        const QRect layoutRow(20, row, 281, 1);
        QImage expected = blank(image.size());
        QPainter(&expected).fillRect(renderer.deviceRectOf(layoutRow), QColor::fromRgb(Ink));
        const QString difference = differenceBetween(image, expected);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("row %1: ").arg(row) + difference));
    }
    for (int column = 7; column <= 14; ++column) {
        const QImage image = drawnByRenderer({{double(column), 20}, {double(column), 300}}, scale,
                                             deviceCanvas(scale));
        QImage expected = blank(image.size());
        QPainter(&expected).fillRect(renderer.deviceRectOf(QRect(column, 20, 1, 281)),
                                     QColor::fromRgb(Ink));
        const QString difference = differenceBetween(image, expected);
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("column %1: ").arg(column) + difference));
    }
}

void CurveRendererTest::curvesHangTogetherAtEverySlope_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<Polyline>("points");
    QTest::addColumn<bool>("diagonalSteps");

    for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        // Below two device pixels a line is a chain of pixels that may touch at their corners, as
        // Qt's one-pixel line is; from two on its runs overlap.
        const bool diagonal = scale < 2;
        for (const Shape& shape : programShapes()) {
            QTest::addRow("%s, scale %g", shape.name, scale) << scale << shape.points << diagonal;
        }
        int n = 0;
        for (const Polyline& points : randomPolylines(40, Canvas))
            QTest::addRow("random polyline %d, scale %g", n++, scale)
                << scale << points << diagonal;
    }
}

// No gap anywhere, however steep the curve and wherever it turns.
void CurveRendererTest::curvesHangTogetherAtEverySlope()
{
    QFETCH(qreal, scale);
    QFETCH(Polyline, points);
    QFETCH(bool, diagonalSteps);
    const QImage image = drawnByRenderer(points, scale, deviceCanvas(scale));
    QCOMPARE(unreachedPixels(image, exactly(QColor::fromRgb(Ink)), diagonalSteps), 0);
}

// At scale 2 every pixel of a curve lies in a run of two along its row or its column: a line of
// the layout is two device pixels thick, also where the curve is steepest and where it turns.
void CurveRendererTest::curvesAreNowhereThinnerThanALayoutPixel()
{
    std::vector<Polyline> curves;
    for (const Shape& shape : programShapes())
        curves.push_back(shape.points);
    for (const Polyline& points : randomPolylines(40, Canvas))
        curves.push_back(points);
    for (std::size_t n = 0; n < curves.size(); ++n) {
        const QImage image = drawnByRenderer(curves[n], 2, deviceCanvas(2));
        for (int y = 1; y + 1 < image.height(); ++y) {
            for (int x = 1; x + 1 < image.width(); ++x) {
                if (image.pixel(x, y) != Ink)
                    continue;
                const bool alongRow = image.pixel(x - 1, y) == Ink || image.pixel(x + 1, y) == Ink;
                const bool alongColumn =
                    image.pixel(x, y - 1) == Ink || image.pixel(x, y + 1) == Ink;
                QVERIFY2(
                    alongRow || alongColumn,
                    qPrintable(
                        QStringLiteral("curve %1: a lone pixel at (%2, %3)").arg(n).arg(x).arg(y)));
            }
        }
    }
}

// On a screen of scale 2 a layout pixel is two device pixels: a line that rises by half a layout
// pixel over its length steps by one device pixel, where one rounded to layout pixels would
// jump by two, or not at all.
void CurveRendererTest::pointsArePlacedToTheDevicePixel()
{
    const QImage image = drawnByRenderer({{10, 20}, {400, 20.5}}, 2, deviceCanvas(2));
    auto rowsOf = [&image](int x) {
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == Ink)
                rows.append(y);
        }
        return rows;
    };
    QCOMPARE(rowsOf(2 * 15), (QList<int>{40, 41}));
    QCOMPARE(rowsOf(2 * 395), (QList<int>{41, 42}));
}

void CurveRendererTest::nothingIsDrawnOutsideTheClip_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : {1.0, 1.25, 1.5, 2.0})
        QTest::newRow(qPrintable(QStringLiteral("scale %1").arg(scale))) << scale;
}

void CurveRendererTest::nothingIsDrawnOutsideTheClip()
{
    QFETCH(qreal, scale);
    const QRegion clip = QRegion(QRect(50, 30, 400, 150)) | QRegion(QRect(600, 200, 300, 200));
    for (const Shape& shape : programShapes()) {
        const QImage clipped = drawnByRenderer(shape.points, scale, deviceCanvas(scale), {}, clip);
        QImage expected = drawnByRenderer(shape.points, scale, deviceCanvas(scale));
        QPainter outside(&expected);
        outside.setClipRegion(QRegion(expected.rect()) - clip);
        outside.fillRect(expected.rect(), QColor::fromRgb(Background));
        outside.end();
        const QString difference = differenceBetween(clipped, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(QLatin1String(shape.name) + ": " + difference));
    }
}

QTEST_MAIN(CurveRendererTest)
#include "curve_renderer_test.moc"
