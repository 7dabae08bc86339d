// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/curve_renderer.h"

#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>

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
// 256ths, decide which centres lie above or below it.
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
    // The first point from a given one on whose x is at or beyond a position (or beyond it): a
    // column's window moves on by a point or two, which is counted without a branch to guess.
    auto xOf = [points, n](int k) { return k < n ? points[k].x : INT_MAX; };
    auto firstAtOrRightOf = [xOf](int x, int from) {
        from += xOf(from) < x ? 1 : 0;
        from += xOf(from) < x ? 1 : 0;
        while (xOf(from) < x)
            ++from;
        return from;
    };
    auto firstRightOf = [xOf](int x, int from) {
        from += xOf(from) <= x ? 1 : 0;
        while (xOf(from) <= x)
            ++from;
        return from;
    };
    const int startX = fromColumn * SubPixels + HalfPixel;
    int atWindow = int(std::lower_bound(points, points + n, startX - h,
                                        [](const Point& p, int x) { return p.x < x; })
                       - points);
    int atCentre = atWindow;
    int pastCentre = atWindow;
    int pastWindow = atWindow;
    // On a screen of scale 1 a window begins where the one before ended, at scale 2 where the
    // column before has its centre, and the next column's centre is where this window ends: the
    // heights found there for the column before serve again.
    Height exit{};
    Height atCentreLine{};
    int exitAt = INT_MIN;
    int centreAt = INT_MIN;
    auto heightOnSegment = [points, &exit, &exitAt, &atCentreLine, &centreAt](int k, int x) {
        if (x == exitAt)
            return exit;
        if (x == centreAt)
            return atCentreLine;
        return heightAt(points[k - 1], points[k], x);
    };
    const int pastFirstSquare = lastCentreUpTo(first.x + h) + 1;
    const int lastSquare = firstCentreAfter(last.x - h);

    for (int column = fromColumn; column <= toColumn; ++column) {
        const int centre = column * SubPixels + HalfPixel;
        const int left = centre - h;
        const int right = centre + h;
        atWindow = firstAtOrRightOf(left, atWindow);
        atCentre = firstAtOrRightOf(centre, std::max(atCentre, atWindow));
        pastCentre = firstRightOf(centre, std::max(pastCentre, atCentre));
        pastWindow = firstAtOrRightOf(right, std::max(pastWindow, pastCentre));

        int top = INT_MAX;
        int bottom = INT_MIN;
        // The row arms: the curve's height over the window, from where it enters the window (a
        // point there, or a segment crossing its left end) through its points inside to where it
        // leaves it, which the window does not hold.
        auto heightHeld = [&top, &bottom](int floor, int ceiling) {
            top = std::min(top, firstCentreFrom(ceiling));
            bottom = std::max(bottom, lastCentreUpTo(floor));
        };
        if (atWindow > 0 && atWindow < n && points[atWindow].x > left) {
            const Height entry = heightOnSegment(atWindow, left);
            heightHeld(entry.floor, entry.ceiling);
        }
        for (int i = atWindow; i < pastWindow; ++i)
            heightHeld(points[i].y, points[i].y);
        const Height exitBefore = exit;
        const int exitBeforeAt = exitAt;
        if (pastWindow > 0 && pastWindow < n) {
            exit = heightOnSegment(pastWindow, right);
            exitAt = right;
            top = std::min(top, firstCentreAfter(exit.floor));
            bottom = std::max(bottom, lastCentreBefore(exit.ceiling));
        }
        // The column arms: within w / 2 of where the curve crosses the centre line, at its points
        // there or inside a segment.
        auto crossing = [&top, &bottom, h](int floor) {
            top = std::min(top, firstCentreAfter(floor - h));
            bottom = std::max(bottom, lastCentreUpTo(floor + h));
        };
        for (int i = atCentre; i < pastCentre; ++i)
            crossing(points[i].y);
        if (atCentre == pastCentre && atCentre > 0 && atCentre < n) {
            atCentreLine = centre == exitBeforeAt ? exitBefore : heightOnSegment(atCentre, centre);
            centreAt = centre;
            crossing(atCentreLine.floor);
        }
        // The squares of the ends.
        if (column < pastFirstSquare || column >= lastSquare) {
            for (const Point& end : {first, last}) {
                if (centre > end.x - h && centre <= end.x + h) {
                    top = std::min(top, firstCentreAfter(end.y - h));
                    bottom = std::max(bottom, lastCentreUpTo(end.y + h));
                }
            }
        }

        top = std::max(top, bounds.top());
        bottom = std::min(bottom, bounds.bottom());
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
