// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <vector>

// Draws the charts' curves: a polyline in one colour, one layout pixel wide, written straight into
// the scan lines of an image (the window's backing store, or a picture of the chart).
//
// At scale 1 it lights exactly the pixels that Qt's aliased one-pixel polyline lights through the
// same points: the same rule, step for step. On a scaled screen the points keep the precision of
// the device's own pixels, so that the curve is as smooth as the screen allows, and each pixel
// that rule lights becomes a run across the line as many device pixels long as a layout pixel is
// wide: the curve is one layout pixel thick at every slope and stays connected where it is steep,
// as the layout's lines (the frame, the grid) are. Qt would stroke such a wide line as a polygon,
// which costs dozens of times more at every frame.
//
// Two cases of Qt's rule are left out, since a chart's curve, running from left to right inside
// its plot, never meets them: a polyline that ends on the point where it began, which Qt draws as
// closed, and points more than a pixel outside the image, where Qt first clips the line.
class CurveRenderer {
public:
    // Device pixels per layout pixel: 1, or the screen's scale (1.25, 1.5, 2 ...).
    void setScale(qreal scale);
    qreal scale() const { return mScale; }

    // Where a point given in layout pixels lies on the device, in device pixels. At scale 1 it is
    // rounded to the nearest pixel, as the layout's points always were; on a scaled screen it is
    // the middle of the device pixels that its layout pixel covers, moved as far as the point lies
    // from that pixel's corner, to the 64th of a device pixel.
    QPointF devicePointOf(double x, double y) const;
    // The device pixels that a rectangle of layout pixels covers, as Qt places it on the screen.
    QRect deviceRectOf(const QRect& layout) const;

    // Starts a new polyline.
    void clear() { mPoints.clear(); }
    // Adds a point in layout pixels. At scale 1 a point on the pixel of the one before adds
    // nothing.
    void append(double x, double y);
    int count() const { return int(mPoints.size()); }

    // Draws the polyline, moved by origin device pixels, in an image of 32 bits per pixel (RGB32
    // or ARGB32_Premultiplied), writing the opaque colour into the pixels of clip alone.
    void draw(QImage& image, QPoint origin, QRgb colour, const QRegion& clip) const;

private:
    QPoint subPixelOf(double x, double y) const;

    qreal mScale = 1;
    std::vector<QPoint> mPoints;  // in 64ths of a device pixel
};
