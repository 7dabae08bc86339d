// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

namespace kymalo {

// Draws a chart's curve: a polyline in one colour, one layout pixel wide, written straight into
// the scan lines of an image (the window's backing store, or a picture of the chart).
//
// Which device pixels a curve lights:
// - The curve is the polyline through its points, each placed on the device at s (x + 1/2,
//   y + 1/2) on a screen of scale s, to the 256th of a device pixel, the centre of device pixel
//   (i, j) lying at (i + 1/2, j + 1/2): a point of the layout stands for the middle of its layout
//   pixel. It is w wide: one layout pixel, or one device pixel where a layout pixel is smaller,
//   to the 128th of a device pixel.
// - Around the centre of every device pixel lie a cross, of two arms w long through the centre,
//   one along the row and one along the column, and a square w wide; each holds its top and left
//   ends and edges, not its bottom and right ones.
// - A pixel is lit when the polyline meets its cross, or when the first or the last point lies in
//   its square.
// The cross lights the run across the line, floor(w) or ceil(w) pixels long whatever the slope
// (one more where an exact diagonal runs through pixels' corners). A continuous curve goes from one
// pixel's cross to the next one it meets across the square between four centres, so that the pixels
// it lights hang together, at least at their corners, at every slope and at every join; from w = 2
// on they share sides. No pixel lies farther than w / 2 from the polyline along its row or its
// column (its squares' corners, w / sqrt(2)). The ends' squares cover the layout pixels of the
// first and the last point, as a line of the layout covers them, and a line along a row or a column
// of the layout lights exactly the device pixels that Qt gives that row or column: those of the
// frame and the grid. Qt would stroke a line w wide as a polygon, which costs dozens of times more
// at every frame.
//
// The points come in the order of x, as a chart's do: a point to the left of the one before it is
// taken at that one's x. Points lie within 65 536 device pixels of the chart's corner: one farther
// away is moved onto that bound.
class CurveRenderer {
public:
    // Device pixels per layout pixel: 1, or the screen's scale (1.25, 1.5, 2 ...).
    void setScale(qreal scale);
    qreal scale() const { return mScale; }

    // Where a dot drawn for the point given in layout pixels is centred, in device pixels, as an
    // antialiased painter places it: at scale 1 on the nearest corner of a pixel, as the chart's
    // dots always were; on a scaled screen where the curve through that point passes.
    QPointF devicePointOf(double x, double y) const;
    // The device pixels that a rectangle of layout pixels covers, as Qt places it on the screen.
    QRect deviceRectOf(const QRect& layout) const;

    // Starts a new polyline.
    void clear() { mPoints.clear(); }
    // Adds a point in layout pixels.
    void append(double x, double y);
    int count() const { return int(mPoints.size()); }

    // Draws the polyline, moved by origin device pixels, in an image of 32 bits per pixel (RGB32
    // or ARGB32_Premultiplied), writing the opaque colour into the pixels of clip alone.
    void draw(QImage& image, QPoint origin, QRgb colour, const QRegion& clip) const;
    // What draw writes, run by run, in the coordinates of clip.
    using RunVisitor = std::function<void(int column, int top, int bottom)>;
    void forEachRun(QPoint origin, const QRegion& clip, const RunVisitor& visit) const;

private:
    struct Point {
        std::int32_t x;  // in 256ths of a device pixel, from the chart's corner
        std::int32_t y;
        double slope;  // of the segment that ends here, 0 for the first point or a vertical one
    };
    template <typename Write>
    void walk(QPoint origin, const QRegion& clip, Write& write) const;

    qreal mScale = 1;
    std::int32_t mHalfWidth = 128;  // w / 2, in 256ths of a device pixel
    std::vector<Point> mPoints;
    // Each column's first and last row while a curve is walked: kept, so that a walk allocates
    // nothing.
    mutable std::vector<int> mTops;
    mutable std::vector<int> mBottoms;
};

}  // namespace kymalo
