// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qcustomplot.h>

namespace kymalo {

// Everything the chart takes from QCustomPlot beyond its public interface, in one place: its
// mapping of values to pixels, copied so that a paint maps a thousand points without a call each;
// the pixel by which its axis rectangle falls short of the plot's frame; how it takes a font for
// its labels; and its protected layout and drawing, which the chart runs itself into a picture of
// its own instead of QCustomPlot's buffers. tests/ui/qcustomplot_bridge_test.cpp fails when
// QCustomPlot behaves otherwise.
class PlotBridge : public QCustomPlot {
    Q_OBJECT
public:
    using QCustomPlot::QCustomPlot;

    // QCPAxis::coordToPixel of a linear axis whose range is not reversed: the same operations in
    // the same order, so the same doubles.
    struct AxisMapping {
        double lower;
        double size;
        double length;
        double origin;
        bool vertical;
        double operator()(double value) const
        {
            return vertical ? origin - (value - lower) / size * length
                            : (value - lower) / size * length + origin;
        }
    };
    // Taken from the axis as it is laid out now.
    static AxisMapping mappingOf(const QCPAxis& axis);

    // QCustomPlot maps the upper end of each axis one pixel beyond its rectangle, to x = left +
    // width and y = top - 1, and the lower end onto it. The plot's frame is therefore its axis
    // rectangle grown by one pixel at the top and at the right: both ends of either axis fall on
    // the frame's own rows and columns, and with them the grid lines, the tick marks and the
    // crests that reach the end of the range. These are the margins that put the frame there.
    static QMargins axisRectMarginsFor(const QMargins& frameMargins);

    // Gives an axis' labels this font, every property of it their own: a painter fills the
    // properties a font does not name as its own in from its device's default, the application's
    // font, which a desktop theme may set after the window is built.
    static void setLabelFont(QCPAxis& axis, const QFont& font);

    // Lays the plot out for its present size: the axis rectangle, and the ticks chosen for it.
    void layOut() { updateLayout(); }
    // Draws what QCustomPlot draws (background, axes, grid, labels and any visible layer) with the
    // painter, as it would into its own buffer; the plot must have been laid out.
    void drawPlot(QCPPainter& painter) { draw(&painter); }
};

}  // namespace kymalo
