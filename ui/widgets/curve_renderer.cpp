// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/curve_renderer.h"

#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kymalo {

// The rule of the header, computed column by column. As x never decreases, the pixels of a column
// that the rule lights are one run, from the topmost to the bottommost of:
// - the centres whose row arm the curve meets: those within the curve's height over the column's
//   window, which is where the curve runs from w / 2 left of the column's centre line (included)
//   to w / 2 right of it (left out);
// - the centres whose column arm the curve meets: those within w / 2 of where the curve crosses
//   the column's centre line;
// - the centres whose square holds the first or the last point.
// Each set holds the curve's height at the centre line, or the end point, so they overlap and their
// union is one run; a column is written once, and nothing is drawn twice where segments join.
// The curve's height over a window is reached at its points inside it or at its ends, where it is
// the height of a segment there; that height is a fraction, and only its floor and its ceiling, in
// 256ths, decide which centres lie above or below it. The runs are gathered point by point and
// segment by segment, each adding what it brings to the columns it reaches (a point to the windows
// that hold it, a segment to the windows whose ends and centre lines it crosses), then written
// column by column.
namespace {

constexpr int SubPixelShift = 8;
constexpr int SubPixels = 1 << SubPixelShift;
constexpr int HalfPixel = SubPixels / 2;
// The bound on the points, in device pixels. Within it a segment's rise and run, in 256ths, stay
// below 2^25, and its height at a column's window or centre line is a fraction whose denominator,
// the run, is below 2^25 as well: a fraction other than an integer lies at least 2^-25 from one,
// while the height computed with the segment's slope in double arithmetic lies less than 2^-27
// from the true one. Far from an integer the computed floor is the true floor; near one, integer
// arithmetic decides.
constexpr double FarthestPixel = 1 << 16;
constexpr double NearInteger = 1.0 / (1 << 26);
constexpr double HalfLayoutPixel = 0.5;

// The floor and the ceiling, in 256ths, of the height of the segment (from, to) at x = at, with
// from.x < at <= to.x.
struct Height {
    int floor;
    int ceiling;
};

// Near an integer, in integer arithmetic: rare, and out of the way of the common road.
[[gnu::noinline]] Height heightNearInteger(int fromY, int nearest, std::int64_t run,
                                           std::int64_t rise, std::int64_t span)
{
    const std::int64_t exact = run * rise;
    const std::int64_t atNearest = nearest * span;
    return {fromY + nearest - (exact < atNearest ? 1 : 0),
            fromY + nearest + (exact > atNearest ? 1 : 0)};
}

template <typename Point>
Height heightAt(const Point& from, const Point& to, int at)
{
    const int run = at - from.x;
    const double rise = run * to.slope;
    const int nearest = int(rise + (rise < 0 ? -0.5 : 0.5));
    if (std::abs(rise - nearest) < NearInteger)
        return heightNearInteger(from.y, nearest, run, to.y - from.y, to.x - from.x);
    const int below = nearest - (rise < nearest ? 1 : 0);
    return {from.y + below, from.y + below + 1};
}

// Rows or columns on either side of a coordinate u given in 256ths: the first whose centre lies
// beyond u, or beyond it or on it; the last whose centre lies before u or on it, or before it.
int firstCentreAfter(int u) { return ((u - HalfPixel) >> SubPixelShift) + 1; }
int firstCentreFrom(int u) { return (u - HalfPixel + SubPixels - 1) >> SubPixelShift; }
int lastCentreUpTo(int u) { return (u - HalfPixel) >> SubPixelShift; }
int lastCentreBefore(int u) { return lastCentreUpTo(u - 1); }

// A coordinate in device pixels to the nearest 256th, halves away from 0, held to the bound.
std::int32_t onDevice(double value)
{
    if (!(std::abs(value) <= FarthestPixel))
        value = std::isnan(value) ? 0 : std::copysign(FarthestPixel, value);
    const double subPixels = value * SubPixels;
    return std::int32_t(subPixels + (subPixels < 0 ? -0.5 : 0.5));
}

// The clip's rectangles, for the columns of the curve: a paint's clip is most often one rectangle
// (the band a tick repaints), which gets a road of its own.
template <typename Write>
class ClippedWriter {
public:
    ClippedWriter(const QRegion& clip, Write& write)
        : mBegin(clip.begin()), mEnd(clip.end()), mOne(clip.rectCount() == 1), mWrite(write)
    { }

    // A run already within the clip's bounds.
    void operator()(int column, int top, int bottom) const
    {
        if (mOne) {
            mWrite(column, top, bottom);
            return;
        }
        for (const QRect* area = mBegin; area != mEnd; ++area) {
            if (column < area->left() || column > area->right())
                continue;
            const int from = std::max(top, area->top());
            const int to = std::min(bottom, area->bottom());
            if (from <= to)
                mWrite(column, from, to);
        }
    }

private:
    const QRect* mBegin;
    const QRect* mEnd;
    bool mOne;
    Write& mWrite;
};

}  // namespace

void CurveRenderer::setScale(qreal scale)
{
    mScale = scale > 0 ? scale : 1;
    mHalfWidth = std::max(HalfPixel, int(std::lround(mScale * HalfPixel)));
}

QPointF CurveRenderer::devicePointOf(double x, double y) const
{
    if (mScale == 1)
        return QPointF(qRound(x), qRound(y));
    return QPointF(onDevice(mScale * (x + HalfLayoutPixel)),
                   onDevice(mScale * (y + HalfLayoutPixel)))
        / SubPixels;
}

// A layout pixel x covers the device pixels from s x to s (x + 1), each taken by the layout pixel
// that holds its centre.
QRect CurveRenderer::deviceRectOf(const QRect& layout) const
{
    auto first = [this](int edge) { return qRound(mScale * edge); };
    return QRect(QPoint(first(layout.left()), first(layout.top())),
                 QPoint(first(layout.right() + 1) - 1, first(layout.bottom() + 1) - 1));
}

void CurveRenderer::append(double x, double y)
{
    std::int32_t deviceX = onDevice(mScale * (x + HalfLayoutPixel));
    const std::int32_t deviceY = onDevice(mScale * (y + HalfLayoutPixel));
    if (!mPoints.empty()) {
        deviceX = std::max(deviceX, mPoints.back().x);
        if (deviceX == mPoints.back().x && deviceY == mPoints.back().y)
            return;
    }
    // Written field by field: a point built on the stack and copied whole would wait for its
    // halves at every call.
    Point& point = mPoints.emplace_back();
    point.x = deviceX;
    point.y = deviceY;
    point.slope = 0;
    // The slope of the segment that ends here: its one division, made here, where nothing waits
    // for it, instead of at each height asked of it.
    if (mPoints.size() > 1) {
        const Point& before = mPoints[mPoints.size() - 2];
        if (deviceX != before.x)
            point.slope = double(deviceY - before.y) / double(deviceX - before.x);
    }
}

template <typename Write>
void CurveRenderer::walk(QPoint origin, const QRegion& clip, Write& write) const
{
    if (mPoints.empty() || clip.isEmpty())
        return;
    const ClippedWriter<Write> clipped(clip, write);
    const QRect bounds = clip.boundingRect().translated(-origin);
    const int h = mHalfWidth;
    const Point* const points = mPoints.data();
    const int n = int(mPoints.size());
    const Point first = points[0];
    const Point last = points[n - 1];

    // The columns whose window or square holds some of the curve: centres from beyond x0 - w / 2
    // up to xn + w / 2.
    const int fromColumn = std::max(firstCentreAfter(first.x - h), bounds.left());
    const int toColumn = std::min(lastCentreUpTo(last.x + h), bounds.right());
    if (fromColumn > toColumn)
        return;
    // Each column's run, from its topmost to its bottommost row, gathered from the points and the
    // segments as they come: no column waits for the one before it to have found its points.
    mTops.assign(std::size_t(toColumn - fromColumn + 1), INT_MAX);
    mBottoms.assign(mTops.size(), INT_MIN);
    int* const tops = mTops.data() - fromColumn;
    int* const bottoms = mBottoms.data() - fromColumn;
    auto hold = [tops, bottoms](int column, int top, int bottom) {
        tops[column] = std::min(tops[column], top);
        bottoms[column] = std::max(bottoms[column], bottom);
    };
    auto columnsOf = [fromColumn, toColumn](int from, int to) {
        return std::pair<int, int>(std::max(from, fromColumn), std::min(to, toColumn));
    };

    for (int k = 0; k < n; ++k) {
        const Point& point = points[k];
        // The row arms: a point lies in the windows of the columns whose centres lie within w / 2
        // of it, the left end in and the right one out.
        const auto [from, to] =
            columnsOf(firstCentreAfter(point.x - h), lastCentreUpTo(point.x + h));
        const int top = firstCentreFrom(point.y);
        const int bottom = lastCentreUpTo(point.y);
        for (int column = from; column <= to; ++column)
            hold(column, top, bottom);
        // The column arm of a point on a column's centre line.
        if (((point.x - HalfPixel) & (SubPixels - 1)) == 0) {
            const int column = (point.x - HalfPixel) >> SubPixelShift;
            if (column >= fromColumn && column <= toColumn)
                hold(column, firstCentreAfter(point.y - h), lastCentreUpTo(point.y + h));
        }
    }
    // Where windows' ends fall on the same positions as other windows' ends or centre lines (at
    // scale 1 a window begins where the one before ends, at scale 2 where the column before has its
    // centre line), each height serves all of them: a window it begins (strictly inside the
    // segment, as a point on the position lies in that window itself), and a centre line it
    // crosses (likewise).
    const int width = 2 * h;
    const bool endsMeet = width % SubPixels == 0;
    const bool endsOnCentres = h % SubPixels == 0;
    const int nextBegins = width / SubPixels;
    const int centreAfter = h / SubPixels;
    for (int k = 1; k < n; ++k) {
        const Point& before = points[k - 1];
        const Point& after = points[k];
        if (before.x == after.x)
            continue;
        // The row arms: where the segment enters a window, at its left end, the height it has there
        // is the window's; where it leaves one, at its right end, the heights up to it are.
        // (A window that ends left of the columns walked may end where one of them begins.)
        const int leaveFrom =
            std::max(firstCentreAfter(before.x - h), fromColumn - (endsMeet ? nextBegins : 0));
        const int leaveTo = std::min(lastCentreUpTo(after.x - h), toColumn);
        for (int column = leaveFrom; column <= leaveTo; ++column) {
            const int at = column * SubPixels + HalfPixel + h;
            const Height exit = heightAt(before, after, at);
            if (column >= fromColumn)
                hold(column, firstCentreAfter(exit.floor), lastCentreBefore(exit.ceiling));
            if (at == after.x)
                continue;
            const int begins = column + nextBegins;
            if (endsMeet && begins >= fromColumn && begins <= toColumn)
                hold(begins, firstCentreFrom(exit.ceiling), lastCentreUpTo(exit.floor));
            const int crossed = column + centreAfter;
            if (endsOnCentres && crossed >= fromColumn && crossed <= toColumn)
                hold(crossed, firstCentreAfter(exit.floor - h), lastCentreUpTo(exit.floor + h));
        }
        if (!endsMeet) {
            const auto [enterFrom, enterTo] =
                columnsOf(firstCentreAfter(before.x + h), lastCentreBefore(after.x + h));
            for (int column = enterFrom; column <= enterTo; ++column) {
                const Height entry = heightAt(before, after, column * SubPixels + HalfPixel - h);
                hold(column, firstCentreFrom(entry.ceiling), lastCentreUpTo(entry.floor));
            }
        }
        // The column arms: within w / 2 of where the segment crosses a column's centre line.
        if (!endsOnCentres) {
            const auto [crossFrom, crossTo] =
                columnsOf(firstCentreAfter(before.x), lastCentreBefore(after.x));
            for (int column = crossFrom; column <= crossTo; ++column) {
                const int floor = heightAt(before, after, column * SubPixels + HalfPixel).floor;
                hold(column, firstCentreAfter(floor - h), lastCentreUpTo(floor + h));
            }
        }
    }
    // The squares of the ends.
    for (const Point& end : {first, last}) {
        const auto [from, to] = columnsOf(firstCentreAfter(end.x - h), lastCentreUpTo(end.x + h));
        for (int column = from; column <= to; ++column)
            hold(column, firstCentreAfter(end.y - h), lastCentreUpTo(end.y + h));
    }

    for (int column = fromColumn; column <= toColumn; ++column) {
        const int top = std::max(tops[column], bounds.top());
        const int bottom = std::min(bottoms[column], bounds.bottom());
        if (top <= bottom)
            clipped(column + origin.x(), top + origin.y(), bottom + origin.y());
    }
}

void CurveRenderer::forEachRun(QPoint origin, const QRegion& clip, const RunVisitor& visit) const
{
    walk(origin, clip, visit);
}

void CurveRenderer::draw(QImage& image, QPoint origin, QRgb colour, const QRegion& clip) const
{
    if (image.depth() != 32)
        return;
    const QRegion inside = clip & image.rect();
    if (inside.isEmpty() || mPoints.empty())
        return;
    auto* const pixels = reinterpret_cast<quint32*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(quint32));
    const quint32 opaque = colour | 0xff000000u;
    auto write = [pixels, stride, opaque](int column, int top, int bottom) {
        quint32* pixel = pixels + top * stride + column;
        for (int row = top; row <= bottom; ++row, pixel += stride)
            *pixel = opaque;
    };
    walk(origin, inside, write);
}

}  // namespace kymalo
