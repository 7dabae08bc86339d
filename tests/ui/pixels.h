// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a picture of a control shows, pixel by pixel: its colours counted, where a colour lies, how
// thick a line is. Every rectangle and point here is in the picture's own pixels, which are device
// pixels: on a scaled screen a layout pixel covers several.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <queue>

#include <functional>
#include <vector>

using PixelTest = std::function<bool(QRgb)>;

// A control as the screen shows it.
inline QImage pictureOf(QWidget& control)
{
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline PixelTest exactly(const QColor& colour)
{
    const QRgb wanted = colour.rgb();
    return [wanted](QRgb pixel) { return (pixel | 0xff000000u) == (wanted | 0xff000000u); };
}

inline PixelTest failing(PixelTest test)
{
    return [test](QRgb pixel) { return !test(pixel); };
}

inline int countPixels(const QImage& picture, const PixelTest& test, QRect area = {})
{
    if (area.isNull())
        area = picture.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(picture.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// The smallest rectangle that holds every pixel of the area that passes; null when none does.
inline QRect pixelBounds(const QImage& picture, const PixelTest& test, QRect area = {})
{
    if (area.isNull())
        area = picture.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(picture.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Whether every pixel of the area passes.
inline bool allPixels(const QImage& picture, const PixelTest& test, const QRect& area)
{
    return countPixels(picture, failing(test), area) == 0;
}

// How many of the pixels that pass cannot be reached from the first one, stepping to a neighbour
// that passes and shares a side (or, with diagonal steps, a corner): 0 when they hang together.
inline int unreachedPixels(const QImage& picture, const PixelTest& inked, bool diagonalSteps)
{
    std::vector<char> seen(std::size_t(picture.width() * picture.height()), 0);
    std::queue<QPoint> open;
    const int total = countPixels(picture, inked);
    for (int y = 0; y < picture.height() && open.empty(); ++y) {
        for (int x = 0; x < picture.width() && open.empty(); ++x) {
            if (inked(picture.pixel(x, y))) {
                open.push({x, y});
                seen[std::size_t(y * picture.width() + x)] = 1;
            }
        }
    }
    int reached = 0;
    while (!open.empty()) {
        const QPoint at = open.front();
        open.pop();
        ++reached;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!diagonalSteps && dx != 0 && dy != 0))
                    continue;
                const QPoint next = at + QPoint(dx, dy);
                if (!picture.rect().contains(next) || !inked(picture.pixel(next)))
                    continue;
                char& mark = seen[std::size_t(next.y() * picture.width() + next.x())];
                if (mark == 0) {
                    mark = 1;
                    open.push(next);
                }
            }
        }
    }
    return total - reached;
}
