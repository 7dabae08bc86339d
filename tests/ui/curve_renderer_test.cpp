// SPDX-License-Identifier: GPL-3.0-or-later
// The curves' renderer, held to the definition its header writes down: the pixels it lights are
// those of the definition, evaluated here pixel by pixel and segment by segment, the plain way; and
// what the definition promises holds for every curve a chart can show, at every scale from 0.5 to
// 3: a curve hangs together, covers every column of its plot, is one layout pixel thick across
// its line, lies within half a layout pixel and half a device pixel of its polyline, writes no
// pixel twice and none outside its clip. Beside Qt's one-pixel polyline through the same points,
// at scale 1, the difference is measured and printed.
#include "widgets/curve_renderer.h"

#include "pixels.h"

#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

using namespace kymalo;

namespace {

const QRgb Background = qRgb(255, 255, 255);
const QRgb Ink = qRgb(255, 0, 0);

using Polyline = std::vector<QPointF>;  // in layout pixels

const qreal Scales[] = {0.5, 0.75, 1, 1.25, 1.5, 2, 3};

// The line's width in device pixels: one layout pixel, and never less than one device pixel.
qreal widthAt(qreal scale) { return std::max<qreal>(scale, 1); }

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Background);
    return image;
}

// Room for a curve of the layout's canvas at a scale, in device pixels.
const QSize Canvas{800, 330};

QSize deviceCanvas(qreal scale)
{
    return QSize(qCeil(Canvas.width() * scale) + 2, qCeil(Canvas.height() * scale) + 2);
}

CurveRenderer rendererFor(const Polyline& points, qreal scale)
{
    CurveRenderer renderer;
    renderer.setScale(scale);
    for (const QPointF& point : points)
        renderer.append(point.x(), point.y());
    return renderer;
}

QImage drawnByRenderer(const Polyline& points, qreal scale, QSize size, QPoint origin = {},
                       const QRegion& clip = {})
{
    QImage image = blank(size);
    rendererFor(points, scale)
        .draw(image, origin, Ink, clip.isEmpty() ? QRegion(image.rect()) : clip);
    return image;
}

// Where two pictures part, for a failure message; empty when they do not.
QString differenceBetween(const QImage& drawn, const QImage& expected)
{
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

// The definition of the header, evaluated the plain way: for every segment, every pixel near it is
// tested against the segment with the pixel's two arms, in exact integer arithmetic; the ends
// against the pixels' squares. It knows nothing of columns, runs or the order of the points beyond
// what the definition says of them.
class Definition {
public:
    Definition(const Polyline& layout, qreal scale)
        : mHalf(std::max<std::int64_t>(Half, std::llround(scale * Half)))
    {
        for (const QPointF& point : layout) {
            Point device{onDevice(scale * (point.x() + 0.5)), onDevice(scale * (point.y() + 0.5))};
            if (!mPoints.empty())
                device.x = std::max(device.x, mPoints.back().x);
            mPoints.push_back(device);
        }
    }

    QImage picture(QSize size) const
    {
        QImage image = blank(size);
        auto light = [&image](int i, int j) { image.setPixel(i, j, Ink); };
        for (std::size_t k = 0; k < mPoints.size(); ++k) {
            const Point from = mPoints[k];
            const Point to = mPoints[std::min(k + 1, mPoints.size() - 1)];
            if (k + 1 == mPoints.size() && k > 0)
                break;
            forPixelsNear(from, to, size, [&](int i, int j) {
                if (meetsCross(from, to, centreOf(i), centreOf(j)))
                    light(i, j);
            });
        }
        for (const Point& end : {mPoints.front(), mPoints.back()}) {
            forPixelsNear(end, end, size, [&](int i, int j) {
                const std::int64_t x = centreOf(i);
                const std::int64_t y = centreOf(j);
                if (end.x >= x - mHalf && end.x < x + mHalf && end.y >= y - mHalf
                    && end.y < y + mHalf)
                    light(i, j);
            });
        }
        return image;
    }

private:
    static constexpr std::int64_t Unit = 256;
    static constexpr std::int64_t Half = Unit / 2;
    struct Point {
        std::int64_t x;
        std::int64_t y;
    };

    static std::int64_t onDevice(double value)
    {
        if (std::isnan(value))
            value = 0;
        return std::llround(std::clamp(value, -65536.0, 65536.0) * Unit);
    }
    static std::int64_t centreOf(int pixel) { return pixel * Unit + Half; }

    template <typename Visit>
    void forPixelsNear(Point a, Point b, QSize size, Visit visit) const
    {
        auto pixelOf = [](std::int64_t u) { return int(std::floor(double(u) / Unit)); };
        const int left = std::max(0, pixelOf(std::min(a.x, b.x) - mHalf) - 1);
        const int right = std::min(size.width() - 1, pixelOf(std::max(a.x, b.x) + mHalf) + 1);
        const int top = std::max(0, pixelOf(std::min(a.y, b.y) - mHalf) - 1);
        const int bottom = std::min(size.height() - 1, pixelOf(std::max(a.y, b.y) + mHalf) + 1);
        for (int j = top; j <= bottom; ++j) {
            for (int i = left; i <= right; ++i)
                visit(i, j);
        }
    }

    // Whether the closed segment a b meets the arm from (at, from) to (at, to), to left out, that
    // runs across the first coordinate; swapped, the same for the other arm.
    template <typename Along, typename Across>
    static bool meetsArm(Point a, Point b, std::int64_t at, std::int64_t from, std::int64_t to,
                         Along along, Across across)
    {
        if (across(a) == across(b)) {
            if (across(a) != at)
                return false;
            return std::min(along(a), along(b)) < to && std::max(along(a), along(b)) >= from;
        }
        if (across(a) > across(b))
            std::swap(a, b);
        if (at < across(a) || at > across(b))
            return false;
        const std::int64_t span = across(b) - across(a);
        const std::int64_t reach = (at - across(a)) * (along(b) - along(a));
        return (from - along(a)) * span <= reach && reach < (to - along(a)) * span;
    }

    bool meetsCross(Point a, Point b, std::int64_t x, std::int64_t y) const
    {
        auto ofX = [](const Point& p) { return p.x; };
        auto ofY = [](const Point& p) { return p.y; };
        return meetsArm(a, b, x, y - mHalf, y + mHalf, ofY, ofX)
            || meetsArm(a, b, y, x - mHalf, x + mHalf, ofX, ofY);
    }

    std::int64_t mHalf;
    std::vector<Point> mPoints;
};

// The polyline as the device has it, in device pixels.
std::vector<QPointF> onDevice(const Polyline& points, qreal scale)
{
    std::vector<QPointF> device;
    for (const QPointF& point : points)
        device.push_back(scale * (point + QPointF(0.5, 0.5)));
    return device;
}

double distanceToSegment(QPointF point, QPointF a, QPointF b)
{
    const QPointF along = b - a;
    const double length = QPointF::dotProduct(along, along);
    const double t =
        length > 0 ? std::clamp(QPointF::dotProduct(point - a, along) / length, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + t * along;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

// A curve as a chart maps it: count points with x = 0 to 1000 across the plot, the first on the
// frame's left column and the last on its right one, and values from -top on the frame's bottom
// row to top on its top row, as QCustomPlot maps them.
template <typename Value>
Polyline chartCurve(QRect plot, int count, double top, Value value)
{
    Polyline points;
    for (int i = 0; i < count; ++i) {
        const double x = 1000.0 * i / (count - 1);
        points.push_back({x / 1000 * (plot.width() - 1) + plot.left(),
                          plot.bottom() - (value(x) + top) / (2 * top) * (plot.height() - 1)});
    }
    return points;
}

Polyline wave(QRect plot, int count, double amplitude, double wavelength, double phase,
              double top = 100)
{
    return chartCurve(plot, count, top, [=](double x) {
        return amplitude * std::sin(2 * M_PI * (x / wavelength - phase));
    });
}

// The plots of the two wave charts, in layout pixels, and a wider one.
const QRect WavePlot(36, 8, 635, 291);
const QRect PairPlot(30, 8, 745, 299);
const QRect WidePlot(2, 10, 793, 300);

struct ChartShape {
    QString name;
    Polyline points;
    QRect plot;
};

// The program's curves: the defaults, the steepest the bars allow (the largest amplitude with the
// shortest wavelength, crests on the frame), and the two-wave chart's with the shortest green wave.
std::vector<ChartShape> programShapes()
{
    std::vector<ChartShape> shapes{
        {"the single wave at the defaults", wave(WavePlot, 1001, 50, 100, 0.3), WavePlot},
        {"the steepest single wave", wave(WavePlot, 1001, 100, 20, 0.25), WavePlot},
        {"the shortest green wave", wave(PairPlot, 1001, 20, 20, 0.7, 50), PairPlot},
        {"the sum at the shortest green wave",
         chartCurve(PairPlot, 1001, 50,
                    [](double x) {
                        return 20 * std::sin(2 * M_PI * (x / 20 - 0.7))
                            + 20 * std::sin(2 * M_PI * (x / 100 - 0.1));
                    }),
         PairPlot},
        {"a flat wave (amplitude 0)", wave(PairPlot, 1001, 0, 100, 0, 50), PairPlot},
    };
    return shapes;
}

// Curves of every shape the bars allow, from the same seed every time: 1001 or 2002 points,
// amplitudes 0 to 100 (often at an end), wavelengths from 20 m on (often 20), any phase or one
// that puts the crests on points, on the range -100 to 100; or the sum of two such waves on the
// two-wave chart's range of -50 to 50.
std::vector<ChartShape> chartShapes(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const QRect plots[] = {WavePlot, PairPlot, WidePlot};
    std::vector<ChartShape> shapes;
    for (int n = 0; n < count; ++n) {
        const QRect plot = plots[random() % 3];
        const int points = random() % 2 == 0 ? 1001 : 2002;
        auto amplitude = [&](double largest) {
            const double pick = unit(random);
            return pick < 0.3 ? largest : pick < 0.4 ? 0 : largest * unit(random);
        };
        auto wavelength = [&] { return unit(random) < 0.4 ? 20 : 20 + 180 * unit(random); };
        if (random() % 3 == 0) {
            const double a1 = amplitude(20);
            const double a2 = amplitude(20);
            const double l1 = wavelength();
            const double l2 = wavelength();
            const double p1 = unit(random);
            const double p2 = unit(random);
            shapes.push_back({QStringLiteral("sum of %1 m x %2 and %3 m x %4, %5 points")
                                  .arg(l1)
                                  .arg(a1)
                                  .arg(l2)
                                  .arg(a2)
                                  .arg(points),
                              chartCurve(plot, points, 50,
                                         [=](double x) {
                                             return a1 * std::sin(2 * M_PI * (x / l1 - p1))
                                                 + a2 * std::sin(2 * M_PI * (x / l2 - p2));
                                         }),
                              plot});
        } else {
            const double a = amplitude(100);
            const double l = wavelength();
            const double phase = random() % 2 == 0 ? 0.25 : unit(random);
            shapes.push_back({QStringLiteral("%1 m x %2, phase %3, %4 points")
                                  .arg(l)
                                  .arg(a)
                                  .arg(phase)
                                  .arg(points),
                              wave(plot, points, a, l, phase), plot});
        }
    }
    return shapes;
}

// Each lit pixel's writes, from the runs the renderer reports, which are what it draws.
std::vector<int> writesOf(const CurveRenderer& renderer, QSize size, QPoint origin = {},
                          const QRegion& clip = {})
{
    std::vector<int> writes(std::size_t(size.width() * size.height()));
    renderer.forEachRun(origin, clip.isEmpty() ? QRegion(QRect(QPoint(), size)) : clip,
                        [&](int column, int top, int bottom) {
                            for (int row = top; row <= bottom; ++row)
                                ++writes[std::size_t(row * size.width() + column)];
                        });
    return writes;
}

bool inked(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && image.pixel(x, y) == Ink;
}

// How many pixels run on from (x, y) in the direction (dx, dy), lit all of them.
int runFrom(const QImage& image, int x, int y, int dx, int dy)
{
    int length = 0;
    while (inked(image, x + (length + 1) * dx, y + (length + 1) * dy))
        ++length;
    return length;
}

int runThrough(const QImage& image, int x, int y, bool alongRow)
{
    if (!inked(image, x, y))
        return 0;
    return 1
        + (alongRow ? runFrom(image, x, y, -1, 0) + runFrom(image, x, y, 1, 0)
                    : runFrom(image, x, y, 0, -1) + runFrom(image, x, y, 0, 1));
}

// The promises of the definition, for a chart's curve; an empty string when all hold.
QString brokenPromise(const ChartShape& shape, qreal scale)
{
    const CurveRenderer renderer = rendererFor(shape.points, scale);
    const QSize size = deviceCanvas(scale);
    QImage image = blank(size);
    renderer.draw(image, {}, Ink, QRegion(image.rect()));
    const std::vector<QPointF> device = onDevice(shape.points, scale);
    const qreal w = widthAt(scale);

    // Written once each, and the runs reported are what is drawn.
    const std::vector<int> writes = writesOf(renderer, size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int count = writes[std::size_t(y * size.width() + x)];
            if (count > 1)
                return QStringLiteral("(%1, %2) written %3 times").arg(x).arg(y).arg(count);
            if ((count == 1) != inked(image, x, y))
                return QStringLiteral("(%1, %2) reported otherwise than drawn").arg(x).arg(y);
        }
    }

    // In one piece: sharing sides from two device pixels of width on, corners below.
    const int apart = unreachedPixels(image, exactly(QColor::fromRgb(Ink)), w < 2);
    if (apart != 0)
        return QStringLiteral("%1 pixels apart from the rest").arg(apart);

    // Every column of the plot, its frame's too, holds some of the curve.
    CurveRenderer mapping;
    mapping.setScale(scale);
    const QRect plot = mapping.deviceRectOf(shape.plot);
    for (int x = plot.left(); x <= plot.right(); ++x) {
        if (countPixels(image, exactly(QColor::fromRgb(Ink)), QRect(x, 0, 1, size.height())) == 0)
            return QStringLiteral("column %1 of the plot is empty").arg(x);
    }

    // Within half a layout pixel and half a device pixel of the polyline.
    const double reach = scale / 2 + 0.5 + 1e-9;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (!inked(image, x, y))
                continue;
            const QPointF centre(x + 0.5, y + 0.5);
            auto near = std::lower_bound(device.begin(), device.end(), centre.x() - reach - 1,
                                         [](const QPointF& p, double v) { return p.x() < v; });
            double nearest = std::numeric_limits<double>::infinity();
            if (near != device.begin())
                --near;
            for (auto p = near; p != device.end() && p->x() <= centre.x() + reach + 1; ++p) {
                const auto next = p + 1 == device.end() ? p : p + 1;
                nearest = std::min(nearest, distanceToSegment(centre, *p, *next));
            }
            if (nearest > reach)
                return QStringLiteral("(%1, %2) lies %3 device pixels from the polyline")
                    .arg(x)
                    .arg(y)
                    .arg(nearest);
        }
    }

    // Across the line, where it runs alone and straight enough for across to mean one thing: along
    // a column where every segment near is flat, along a row where every segment near is steep,
    // and no other part of the curve crosses that row nearby. Between w - 1 and w + 1 pixels.
    const int thinnest = qCeil(scale - 1);
    const int thickest = qFloor(scale + 1);
    auto segmentsNear = [&device](double x, double within, auto test) {
        for (std::size_t k = 0; k + 1 < device.size(); ++k) {
            if (device[k + 1].x() < x - within || device[k].x() > x + within)
                continue;
            const double dx = device[k + 1].x() - device[k].x();
            const double dy = device[k + 1].y() - device[k].y();
            if (!test(std::abs(dy) <= std::abs(dx)))
                return false;
        }
        return true;
    };
    // Whether a segment other than the one given crosses the centre line of a row near x.
    auto crossedNear = [&device](std::size_t given, double cy, double x, double within) {
        for (std::size_t k = 0; k + 1 < device.size(); ++k) {
            const QPointF a = device[k];
            const QPointF b = device[k + 1];
            if (k == given || b.x() < x - within || a.x() > x + within)
                continue;
            if (cy < std::min(a.y(), b.y()) || cy >= std::max(a.y(), b.y()))
                continue;
            const double cx = a.x() + (cy - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
            if (std::abs(cx - x) <= within)
                return true;
        }
        return false;
    };
    const double aside = w + 1;
    for (std::size_t k = 0; k + 1 < device.size(); ++k) {
        const QPointF a = device[k];
        const QPointF b = device[k + 1];
        // Columns whose centre line this segment crosses.
        for (int x = qCeil(a.x() - 0.5); x + 0.5 < b.x(); ++x) {
            const double cx = x + 0.5;
            if (cx < device.front().x() + aside || cx > device.back().x() - aside)
                continue;
            if (!segmentsNear(cx, aside, [](bool flat) { return flat; }))
                continue;
            const double cy = a.y() + (cx - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
            const int across = runThrough(image, x, int(std::floor(cy)), false);
            if (across < thinnest || across > thickest)
                return QStringLiteral("column %1 holds %2 pixels across a flat part at row %3")
                    .arg(x)
                    .arg(across)
                    .arg(cy);
        }
        // Rows whose centre line this segment crosses.
        const double low = std::min(a.y(), b.y());
        const double high = std::max(a.y(), b.y());
        for (int y = qCeil(low - 0.5); y + 0.5 < high; ++y) {
            const double cy = y + 0.5;
            const double cx = a.x() + (cy - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
            if (cx < device.front().x() + aside || cx > device.back().x() - aside)
                continue;
            if (!segmentsNear(cx, 2 * aside, [](bool flat) { return !flat; })
                || crossedNear(k, cy, cx, 2 * aside))
                continue;
            const int across = runThrough(image, int(std::floor(cx)), y, true);
            if (across < thinnest || across > thickest)
                return QStringLiteral("row %1 holds %2 pixels across a steep part at column %3")
                    .arg(y)
                    .arg(across)
                    .arg(cx);
        }
    }
    return {};
}

// How far the pixels lit in one picture lie from those lit in the other, counted in pixels along
// rows and columns (a diagonal neighbour is one pixel away): how many are lit in the one only, how
// many of those lie farther than one pixel from the other's, and the farthest.
struct Distance {
    int apart = 0;
    int beyondOne = 0;
    int farthest = 0;
};

Distance distanceFrom(const QImage& from, const QImage& to)
{
    constexpr int Search = 8;
    Distance distance;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            if (!inked(from, x, y) || inked(to, x, y))
                continue;
            ++distance.apart;
            int nearest = Search + 1;
            for (int r = 1; r <= Search && nearest > Search; ++r) {
                for (int dy = -r; dy <= r && nearest > Search; ++dy) {
                    for (int dx = -r; dx <= r; ++dx) {
                        if (std::max(std::abs(dx), std::abs(dy)) == r
                            && inked(to, x + dx, y + dy)) {
                            nearest = r;
                            break;
                        }
                    }
                }
            }
            distance.beyondOne += nearest > 1 ? 1 : 0;
            distance.farthest = std::max(distance.farthest, nearest);
        }
    }
    return distance;
}

}  // namespace

Q_DECLARE_METATYPE(Polyline)
Q_DECLARE_METATYPE(ChartShape)

class CurveRendererTest : public QObject {
    Q_OBJECT

private slots:
    void lightsThePixelsOfItsDefinition_data();
    void lightsThePixelsOfItsDefinition();
    void chartCurvesKeepTheDefinitionsPromises_data();
    void chartCurvesKeepTheDefinitionsPromises();
    void straightLinesAreOneLayoutPixelThickAtEverySlope_data();
    void straightLinesAreOneLayoutPixelThickAtEverySlope();
    void linesOfTheLayoutCoverItsPixels_data();
    void linesOfTheLayoutCoverItsPixels();
    void pointsArePlacedToTheDevicePixel();
    void nothingIsDrawnOutsideTheClip_data();
    void nothingIsDrawnOutsideTheClip();
    void differsFromQtsOnePixelPolylineByAPixelOrTwo_data();
    void differsFromQtsOnePixelPolylineByAPixelOrTwo();
};

void CurveRendererTest::lightsThePixelsOfItsDefinition_data()
{
    QTest::addColumn<Polyline>("points");
    QTest::addColumn<qreal>("scale");

    const std::vector<std::pair<const char*, Polyline>> cases{
        {"a single point", {{100.3, 50.6}}},
        {"two points on one device pixel", {{100.1, 50.1}, {100.2, 50.3}}},
        {"along a row, on the layout's pixels", {{20, 30}, {300, 30}}},
        {"along a row, between them", {{20.5, 30.5}, {300.5, 30.5}}},
        {"down a column, on the layout's pixels", {{40, 20}, {40, 300}}},
        {"down a column, between them", {{40.5, 20.5}, {40.5, 300.5}}},
        {"up a column, with points on it", {{40, 300}, {40, 200}, {40, 250}, {40, 20}}},
        {"a diagonal through the layout's pixels", {{20, 20}, {300, 300}}},
        {"a diagonal through their corners", {{20.5, 20}, {300.5, 300}}},
        {"the other diagonal", {{20, 300}, {300, 20}}},
        {"slope 1/3", {{10, 100}, {310, 200}}},
        {"slope -3", {{100, 310}, {200, 10}}},
        {"a first segment shorter than a device pixel",
         {{20, 150}, {20.3, 149.2}, {21, 120}, {21.4, 180}, {300, 130}}},
        {"a steep V", {{100, 10}, {101, 300}, {102, 10}}},
        {"a steep crest", {{100, 300}, {100.8, 10}, {101.6, 300}}},
        {"flat then steep then flat", {{10, 100}, {50, 110}, {52, 250}, {300, 240}}},
        {"a saw of short steep teeth",
         [] {
             Polyline saw;
             for (int i = 0; i < 200; ++i)
                 saw.push_back({10 + 0.75 * i, i % 2 == 0 ? 20.0 : 20.0 + (i % 7) * 13.3});
             return saw;
         }()},
        {"a point to the left of the one before", {{100, 100}, {150, 120}, {120, 200}, {200, 50}}},
        {"points far outside the canvas", {{-1e9, 100}, {200, 150.5}, {1e12, -3e10}}},
        {"a point that is not a number", {{10, 10}, {std::nan(""), 50}, {200, 100}}},
    };
    for (const qreal scale : Scales) {
        for (const auto& [name, points] : cases)
            QTest::addRow("%s, scale %g", name, scale) << points << scale;
        for (const ChartShape& shape : programShapes())
            QTest::addRow("%s, scale %g", qPrintable(shape.name), scale) << shape.points << scale;
        for (const ChartShape& shape : chartShapes(3, 7u + unsigned(scale * 4)))
            QTest::addRow("%s, scale %g", qPrintable(shape.name), scale) << shape.points << scale;
    }
}

void CurveRendererTest::lightsThePixelsOfItsDefinition()
{
    QFETCH(Polyline, points);
    QFETCH(qreal, scale);
    const QSize size = deviceCanvas(scale);
    const QString difference = differenceBetween(drawnByRenderer(points, scale, size),
                                                 Definition(points, scale).picture(size));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void CurveRendererTest::chartCurvesKeepTheDefinitionsPromises_data()
{
    QTest::addColumn<ChartShape>("shape");
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : Scales) {
        for (const ChartShape& shape : programShapes())
            QTest::addRow("%s, scale %g", qPrintable(shape.name), scale) << shape << scale;
        int n = 0;
        for (const ChartShape& shape : chartShapes(12, 20240611u + unsigned(scale * 4)))
            QTest::addRow("curve %d, %s, scale %g", n++, qPrintable(shape.name), scale)
                << shape << scale;
    }
}

void CurveRendererTest::chartCurvesKeepTheDefinitionsPromises()
{
    QFETCH(ChartShape, shape);
    QFETCH(qreal, scale);
    const QString broken = brokenPromise(shape, scale);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void CurveRendererTest::straightLinesAreOneLayoutPixelThickAtEverySlope_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : Scales)
        QTest::addRow("scale %g", scale) << scale;
}

// A straight line, across its direction: in every column of a flat one and in every row of a steep
// one, between its ends, floor(w) or ceil(w) device pixels, and on average, over lines a sixteenth
// of a device pixel apart, w itself. (Exactly diagonal lines are left out: across them, rows and
// columns meet the line alike, and where the line runs through pixel corners both count.)
void CurveRendererTest::straightLinesAreOneLayoutPixelThickAtEverySlope()
{
    QFETCH(qreal, scale);
    const qreal w = widthAt(scale);
    constexpr int Offsets = 16;
    constexpr double LineLength = 120;
    for (int angle = -88; angle <= 88; angle += 4) {
        const double radians = angle * M_PI / 180;
        const bool steep = std::abs(std::sin(radians)) > std::abs(std::cos(radians));
        double total = 0;
        int steps = 0;
        for (int offset = 0; offset < Offsets; ++offset) {
            const double shift = offset / (Offsets * scale);
            const QPointF start = QPointF(5, LineLength + 5) + QPointF(shift, shift);
            const QPointF end = start + LineLength * QPointF(std::cos(radians), std::sin(radians));
            const QSize canvas = QSize(2, 2) * qCeil((LineLength + 10) * scale);
            const QImage image = drawnByRenderer({start, end}, scale, canvas);
            const double low = steep ? std::min(start.y(), end.y()) : start.x();
            const double high = steep ? std::max(start.y(), end.y()) : end.x();
            // The ends are left out: their squares reach beyond the line there.
            for (int at = qCeil(scale * (low + 2)); at <= qFloor(scale * (high - 2)); ++at) {
                const QRect across =
                    steep ? QRect(0, at, image.width(), 1) : QRect(at, 0, 1, image.height());
                const int count = countPixels(image, exactly(QColor::fromRgb(Ink)), across);
                QVERIFY2(count >= qFloor(w) && count <= qCeil(w),
                         qPrintable(QStringLiteral("at %1 degrees, %2 %3 holds %4 pixels")
                                        .arg(angle)
                                        .arg(steep ? "row" : "column")
                                        .arg(at)
                                        .arg(count)));
                total += count;
                ++steps;
            }
        }
        const double mean = total / steps;
        QVERIFY2(
            std::abs(mean - w) <= 0.1,
            qPrintable(
                QStringLiteral("at %1 degrees %2 pixels across on average").arg(angle).arg(mean)));
    }
}

void CurveRendererTest::linesOfTheLayoutCoverItsPixels_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : Scales)
        QTest::addRow("scale %g", scale) << scale;
}

// A line along a row or a column of the layout covers exactly the device pixels that Qt gives the
// layout pixels it runs through, those of the frame and the grid, from its first to its last: a
// crest at the top of the range lies on the frame's top row, whatever the scale, and nothing of it
// beside. A lone point covers its layout pixel.
void CurveRendererTest::linesOfTheLayoutCoverItsPixels()
{
    QFETCH(qreal, scale);
    CurveRenderer renderer;
    renderer.setScale(scale);
    // Below scale 1 a layout pixel may cover no device pixel of its own: the line is then one
    // device pixel wide, on the device pixels that hold the middles of its layout pixels.
    auto onDevice = [&renderer, scale](const QRect& layout) {
        if (scale >= 1)
            return renderer.deviceRectOf(layout);
        auto middle = [scale](int at) { return qFloor(scale * (at + 0.5)); };
        return QRect(QPoint(middle(layout.left()), middle(layout.top())),
                     QPoint(middle(layout.right()), middle(layout.bottom())));
    };
    auto check = [&](const Polyline& points, const QRect& layout) {
        const QImage image = drawnByRenderer(points, scale, deviceCanvas(scale));
        QImage expected = blank(image.size());
        QPainter(&expected).fillRect(onDevice(layout), QColor::fromRgb(Ink));
        return differenceBetween(image, expected);
    };
    for (int row = 7; row <= 14; ++row) {
        const QString difference =
            check({{20, double(row)}, {300, double(row)}}, QRect(20, row, 281, 1));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("row %1: ").arg(row) + difference));
    }
    for (int column = 7; column <= 14; ++column) {
        const QString difference =
            check({{double(column), 20}, {double(column), 300}}, QRect(column, 20, 1, 281));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("column %1: ").arg(column) + difference));
    }
    for (int at = 7; at <= 10; ++at) {
        const QString difference = check({{double(at), double(2 * at)}}, QRect(at, 2 * at, 1, 1));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("point %1: ").arg(at) + difference));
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
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QRegion>("clip");
    for (const qreal scale : Scales) {
        const QSize size = deviceCanvas(scale);
        QTest::addRow("two pieces, scale %g", scale)
            << scale << QPoint()
            << (QRegion(QRect(50, 30, 400, 150)) | QRegion(QRect(600, 200, 300, 200)));
        QTest::addRow("a band, moved to where a chart lies in the window, scale %g", scale)
            << scale << QPoint(74, 55) << QRegion(QRect(80, 100, size.width() - 120, 60));
        QTest::addRow("one column and one row, scale %g", scale)
            << scale << QPoint(3, 5)
            << (QRegion(QRect(200, 0, 1, size.height())) | QRegion(QRect(0, 150, size.width(), 1)));
        QTest::addRow("beyond the image, scale %g", scale)
            << scale << QPoint(-40, -30)
            << QRegion(QRect(-100, -100, size.width() + 200, size.height() + 200));
    }
}

// The clip's pixels are those an unclipped drawing lights there, and no other pixel changes, nor
// one outside the image (where a sanitizer build would stop).
void CurveRendererTest::nothingIsDrawnOutsideTheClip()
{
    QFETCH(qreal, scale);
    QFETCH(QPoint, origin);
    QFETCH(QRegion, clip);
    const QSize size =
        deviceCanvas(scale) + QSize(std::max(0, origin.x()), std::max(0, origin.y()));
    for (const ChartShape& shape : programShapes()) {
        const QImage clipped = drawnByRenderer(shape.points, scale, size, origin, clip);
        QImage expected = drawnByRenderer(shape.points, scale, size, origin);
        QPainter outside(&expected);
        outside.setClipRegion(QRegion(expected.rect()) - clip);
        outside.fillRect(expected.rect(), QColor::fromRgb(Background));
        outside.end();
        const QString difference = differenceBetween(clipped, expected);
        QVERIFY2(difference.isEmpty(), qPrintable(shape.name + ": " + difference));
        const std::vector<int> writes =
            writesOf(rendererFor(shape.points, scale), size, origin, clip & QRect(QPoint(), size));
        QVERIFY(std::all_of(writes.begin(), writes.end(), [](int count) { return count <= 1; }));
    }
}

void CurveRendererTest::differsFromQtsOnePixelPolylineByAPixelOrTwo_data()
{
    QTest::addColumn<ChartShape>("shape");
    for (const ChartShape& shape : programShapes())
        QTest::addRow("%s", qPrintable(shape.name)) << shape;
    int n = 0;
    for (const ChartShape& shape : chartShapes(12, 1234u))
        QTest::addRow("curve %d, %s", n++, qPrintable(shape.name)) << shape;
}

// At scale 1, beside Qt's aliased polyline with a pen one pixel wide through the same points, and
// through the points rounded to pixels (as the charts drew before): how many pixels each lights
// that the other does not, and how far they lie from the other's nearest. Printed. Qt takes a
// point inside a pixel to that pixel, this renderer to the pixel nearest, which puts half their
// pixels one apart; and at the tip of a steep crest Qt's line may stop a pixel short of the point
// or, through a rounded point, go a pixel beyond: two apart there. More would be a line misplaced.
void CurveRendererTest::differsFromQtsOnePixelPolylineByAPixelOrTwo()
{
    QFETCH(ChartShape, shape);
    const QSize size = deviceCanvas(1);
    const QImage ours = drawnByRenderer(shape.points, 1, size);
    const int lit = countPixels(ours, exactly(QColor::fromRgb(Ink)));
    for (const bool rounded : {false, true}) {
        QPolygonF polyline;
        for (const QPointF& point : shape.points)
            polyline.append(rounded ? QPointF(point.toPoint()) : point);
        QImage qts = blank(size);
        QPainter painter(&qts);
        painter.setPen(QPen(QColor::fromRgb(Ink), 1));
        painter.drawPolyline(polyline);
        painter.end();
        const Distance extra = distanceFrom(ours, qts);
        const Distance missing = distanceFrom(qts, ours);
        std::printf("%s, Qt through %s: of %d pixels, %d lit here only (%d more than a pixel "
                    "apart, at most %d), %d lit by Qt only (%d, at most %d)\n",
                    qPrintable(shape.name), rounded ? "the points rounded" : "the same points", lit,
                    extra.apart, extra.beyondOne, extra.farthest, missing.apart, missing.beyondOne,
                    missing.farthest);
        QVERIFY(extra.farthest <= 2);
        QVERIFY(missing.farthest <= 2);
    }
}

QTEST_MAIN(CurveRendererTest)
#include "curve_renderer_test.moc"
