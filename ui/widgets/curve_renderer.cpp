// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/curve_renderer.h"

#include <QtMath>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// The rule for which pixels a line lights is Qt's own for aliased lines one pixel wide (its
// cosmetic stroker's): the ends in 26.6 fixed point, the steps along the line in 16.16, one pixel
// per row of a steep segment and per column of a flat one, half a pixel more at the polyline's
// ends and where a steep curve turns back, and the pixel that joins two segments neither drawn
// twice nor left out. Every shift and truncating division below is the one that rule makes, so the
// pixels are the same to the last one; what is added is the run across the line on a scaled
// screen, which at scale 1 is the one pixel itself.
namespace {

using Fixed = std::int64_t;  // 16.16

constexpr int SubPixels = 64;  // 26.6
constexpr int HalfPixel = SubPixels / 2;
constexpr int FixedShift = 16;
constexpr int SubPixelToFixed = 10;
// A segment closer to its axis than a quarter of a pixel per step.
constexpr Fixed AxisAlignedSlope = Fixed(1) << 14;
// Device coordinates are held to this, so that no product below leaves 64 bits.
constexpr double FarthestPixel = 1 << 20;
constexpr double HalfLayoutPixel = 0.5;

enum Direction {
    NoDirection = 0,
    TopToBottom = 1,
    BottomToTop = 2,
    LeftToRight = 4,
    RightToLeft = 8,
};
constexpr int VerticalDirections = TopToBottom | BottomToTop;
constexpr int HorizontalDirections = LeftToRight | RightToLeft;

enum Caps { NoCaps = 0, CapBegin = 1, CapEnd = 2 };

int swapCaps(int caps) { return ((caps & CapBegin) << 1) | ((caps & CapEnd) >> 1); }

const QPoint NoPixel{INT_MIN, INT_MIN};

// Writes runs of one colour into the scan lines, inside the clip's rectangles only. A paint's clip
// is most often one rectangle (the band a tick repaints), which gets a road of its own.
class SpanWriter {
public:
    SpanWriter(QImage& image, QRgb colour, const QRegion& clip)
        : mBits(image.bits()),
          mBytesPerLine(image.bytesPerLine()),
          mColour(colour | 0xff000000u),
          mClipBegin(clip.begin()),
          mClipEnd(clip.end()),
          mBounds(clip.boundingRect()),
          mOneRectangle(clip.rectCount() == 1)
    { }

    // Pixels first ... last of row y.
    void row(int y, int first, int last) const
    {
        if (y < mBounds.top() || y > mBounds.bottom())
            return;
        if (mOneRectangle) {
            fillRow(y, std::max(first, mBounds.left()), std::min(last, mBounds.right()));
            return;
        }
        for (const QRect* area = mClipBegin; area != mClipEnd; ++area) {
            if (y >= area->top() && y <= area->bottom())
                fillRow(y, std::max(first, area->left()), std::min(last, area->right()));
        }
    }

    // Pixels first ... last of column x.
    void column(int x, int first, int last) const
    {
        if (x < mBounds.left() || x > mBounds.right())
            return;
        if (mOneRectangle) {
            fillColumn(x, std::max(first, mBounds.top()), std::min(last, mBounds.bottom()));
            return;
        }
        for (const QRect* area = mClipBegin; area != mClipEnd; ++area) {
            if (x >= area->left() && x <= area->right())
                fillColumn(x, std::max(first, area->top()), std::min(last, area->bottom()));
        }
    }

private:
    void fillRow(int y, int from, int to) const
    {
        auto* pixels = reinterpret_cast<QRgb*>(mBits + y * mBytesPerLine);
        for (int x = from; x <= to; ++x)
            pixels[x] = mColour;
    }

    void fillColumn(int x, int from, int to) const
    {
        uchar* pixel = mBits + from * mBytesPerLine + x * qsizetype(sizeof(QRgb));
        for (int y = from; y <= to; ++y, pixel += mBytesPerLine)
            *reinterpret_cast<QRgb*>(pixel) = mColour;
    }

    uchar* mBits;
    qsizetype mBytesPerLine;
    QRgb mColour;
    const QRect* mClipBegin;
    const QRect* mClipEnd;
    QRect mBounds;
    bool mOneRectangle;
};

// What one segment leaves for the next: its last pixel and its direction, by which the next one
// knows whether it would draw that pixel again or leave a gap, and its run across the line there.
struct Walk {
    QPoint last = NoPixel;
    int lastDirection = NoDirection;
    bool lastAxisAligned = false;
    QRect lastRun;
};

// How far the runs reach across the line on either side of the one pixel, and how much further the
// ends reach along it, on a scaled screen; whether runs must meet along a side, not at a corner.
struct Width {
    Fixed across;  // 16.16
    int along;     // 26.6
    bool joinsBySide;
};

// Where a steep segment meets a flat one, the one-pixel rule lets the two touch at a corner, as
// all of a one-pixel line's steps do. Runs two or more pixels long make a line that is joined
// along its sides everywhere else, and a corner there would read as a gap: the pixel beside both
// closes it.
void joinBySide(const SpanWriter& writer, const QRect& before, const QRect& after)
{
    const int gapX =
        std::max(before.left(), after.left()) - std::min(before.right(), after.right());
    const int gapY =
        std::max(before.top(), after.top()) - std::min(before.bottom(), after.bottom());
    if (gapX != 1 || gapY != 1)
        return;  // overlapping or side by side along a row or a column, or too far for a corner
    const int cornerX = after.left() > before.right() ? after.left() : after.right();
    const int cornerY = after.top() > before.bottom() ? before.bottom() : before.top();
    writer.row(cornerY, cornerX, cornerX);
}

// The run across the line at a step of a segment, as a rectangle of pixels.
template <bool Steep>
QRect runAt(int major, Fixed minor, Fixed across)
{
    const int from = int((minor - across) >> FixedShift);
    const int to = int((minor + across) >> FixedShift);
    return Steep ? QRect(QPoint(from, major), QPoint(to, major))
                 : QRect(QPoint(major, from), QPoint(major, to));
}

// One segment, from (x1, y1) to (x2, y2) in 26.6. Steep: one run per row (the major axis is y),
// else one per column.
// Returns false when the segment is shorter than a pixel and lit none: the next one then starts
// where this one started, so that points closer than a pixel do not leave gaps.
template <bool Steep>
bool drawSegment(Walk& walk, const SpanWriter& writer, const Width& width, int x1, int y1, int x2,
                 int y2, int caps)
{
    bool drew = std::abs(x2 - x1) + std::abs(y2 - y1) >= SubPixels;
    auto pointOf = [](int major, int minor) {
        return Steep ? QPoint(minor, major) : QPoint(major, minor);
    };
    int majorFrom = Steep ? y1 : x1;
    int majorTo = Steep ? y2 : x2;
    int minorFrom = Steep ? x1 : y1;
    int minorTo = Steep ? x2 : y2;
    if (!Steep && majorFrom == majorTo)
        return true;

    int direction = Steep ? TopToBottom : LeftToRight;
    const bool swapped = majorFrom > majorTo;
    if (swapped) {
        std::swap(majorFrom, majorTo);
        std::swap(minorFrom, minorTo);
        caps = swapCaps(caps);
        direction = Steep ? BottomToTop : RightToLeft;
    }
    // The 16.16 quotient truncated towards zero, as an integer division gives it: the dividend
    // has fewer than 53 bits and an inexact quotient lies at least 1 / divisor from an integer, so
    // the double's rounding never carries it across one.
    const Fixed step = Fixed(double(Fixed(minorTo - minorFrom) * (Fixed(1) << FixedShift))
                             / double(majorTo - majorFrom));
    Fixed minor = Fixed(minorFrom) * (Fixed(1) << SubPixelToFixed);

    // Turning back along the same axis (a steep crest): the turn gets its end pixel as well.
    const int axis = Steep ? VerticalDirections : HorizontalDirections;
    if ((walk.lastDirection ^ axis) == direction)
        caps |= swapped ? CapEnd : CapBegin;
    const int reach = HalfPixel + width.along;
    if (caps & CapBegin) {
        majorFrom -= reach;
        minor -= (step * reach) >> 6;
    }
    if (caps & CapEnd)
        majorTo += reach;

    int major = (majorFrom + HalfPixel) >> 6;
    int majorEnd = (majorTo + HalfPixel) >> 6;
    const int round = step > 0 ? HalfPixel : 0;
    const int lastMajor = Steep ? walk.last.y() : walk.last.x();
    if ((caps & CapBegin) && lastMajor == major + 1)
        ++major;

    QPoint last = walk.last;
    if (major != majorEnd) {
        minor += (Fixed(major * SubPixels + round - majorFrom) * step) >> 6;
        QPoint first = pointOf(major, int(minor >> FixedShift));
        last = pointOf(majorEnd - 1, int((minor + (majorEnd - major - 1) * step) >> FixedShift));
        if (swapped)
            std::swap(first, last);

        const bool axisAligned = std::abs(step) < AxisAlignedSlope;
        if (walk.last.x() > INT_MIN) {
            const int dx = std::abs(walk.last.x() - first.x());
            const int dy = std::abs(walk.last.y() - first.y());
            if (first == walk.last) {
                // The joint is already drawn.
                if (swapped) {
                    --majorEnd;
                } else {
                    ++major;
                    minor += step;
                }
            } else if (walk.lastDirection != direction
                       && ((axisAligned && walk.lastAxisAligned && dx != 0 && dy != 0) || dx > 1
                           || dy > 1)) {
                // A pixel would be missing at the joint.
                if (swapped) {
                    ++majorEnd;
                } else {
                    --major;
                    minor -= step;
                }
            } else if (walk.lastDirection == direction && dx <= 1 && dy > 1) {
                minor += step >> 1;
                const int lastMinor =
                    int((swapped ? minor : minor + (majorEnd - major - 1) * step) >> FixedShift);
                last = Steep ? QPoint(lastMinor, last.y()) : QPoint(last.x(), lastMinor);
            }
        }
        walk.lastDirection = direction;
        walk.lastAxisAligned = axisAligned;

        const int firstMajor = major;
        const Fixed firstMinor = minor;
        do {
            const int from = int((minor - width.across) >> FixedShift);
            const int to = int((minor + width.across) >> FixedShift);
            if (Steep)
                writer.row(major, from, to);
            else
                writer.column(major, from, to);
            minor += step;
        } while (++major < majorEnd);
        if (width.joinsBySide) {
            // The runs went in the order of the major axis, which is the segment's own order
            // unless it runs backwards.
            const QRect firstRun = runAt<Steep>(firstMajor, firstMinor, width.across);
            const QRect lastRun = runAt<Steep>(major - 1, minor - step, width.across);
            if (!walk.lastRun.isNull())
                joinBySide(writer, walk.lastRun, swapped ? lastRun : firstRun);
            walk.lastRun = swapped ? firstRun : lastRun;
        }
        drew = true;
    }
    walk.last = last;
    return drew;
}

}  // namespace

void CurveRenderer::setScale(qreal scale) { mScale = scale > 0 ? scale : 1; }

// A layout pixel x covers the device's pixels from s x to s (x + 1) on a screen of scale s; a
// point at its corner is put in the middle of them, where a line one layout pixel wide through it
// covers them all.
QPoint CurveRenderer::subPixelOf(double x, double y) const
{
    auto onDevice = [](double value) {
        if (!(std::abs(value) <= FarthestPixel))
            value = std::isnan(value) ? 0 : std::copysign(double(FarthestPixel), value);
        return value;
    };
    if (mScale == 1)
        return QPoint(qRound(onDevice(x)), qRound(onDevice(y))) * SubPixels;
    return {qRound(onDevice(mScale * (x + HalfLayoutPixel)) * SubPixels),
            qRound(onDevice(mScale * (y + HalfLayoutPixel)) * SubPixels)};
}

QPointF CurveRenderer::devicePointOf(double x, double y) const
{
    return QPointF(subPixelOf(x, y)) / SubPixels;
}

QRect CurveRenderer::deviceRectOf(const QRect& layout) const
{
    return QRect(QPoint(qRound(mScale * layout.left()), qRound(mScale * layout.top())),
                 QPoint(qRound(mScale * (layout.right() + 1)) - 1,
                        qRound(mScale * (layout.bottom() + 1)) - 1));
}

void CurveRenderer::append(double x, double y)
{
    const QPoint point = subPixelOf(x, y);
    if (mPoints.empty() || mPoints.back() != point)
        mPoints.push_back(point);
}

void CurveRenderer::draw(QImage& image, QPoint origin, QRgb colour, const QRegion& clip) const
{
    const QRegion inside = clip & image.rect();
    if (mPoints.size() < 2 || inside.isEmpty() || image.depth() != 32)
        return;
    const SpanWriter writer(image, colour, inside);
    // A run across the line of as many device pixels as a layout pixel is wide, centred on the
    // pixel the one-pixel rule lights; at scale 1 that pixel alone.
    const double beside = (mScale - 1) / 2;
    const Width width{Fixed(std::lround(beside * (1 << FixedShift))),
                      int(std::lround(beside * SubPixels)), mScale >= 2};
    const QPoint shift = origin * SubPixels;

    Walk walk;
    int caps = CapBegin;
    QPoint from = mPoints.front() + shift;
    const std::size_t lastIndex = mPoints.size() - 1;
    for (std::size_t i = 1; i <= lastIndex; ++i) {
        if (i == lastIndex)
            caps |= CapEnd;
        const QPoint to = mPoints[i] + shift;
        const bool drew = std::abs(to.x() - from.x()) < std::abs(to.y() - from.y())
            ? drawSegment<true>(walk, writer, width, from.x(), from.y(), to.x(), to.y(), caps)
            : drawSegment<false>(walk, writer, width, from.x(), from.y(), to.x(), to.y(), caps);
        if (drew || i == 1 || i == lastIndex)
            from = to;
        caps = NoCaps;
    }
}
