// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/curve_renderer.h"
#include "widgets/qcustomplot_bridge.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

namespace kymalo {

class Chart;

// One curve of a chart. Emptying it and appending points only mark the chart: it is drawn once,
// after the handler that changed it has returned, never point by point and never half filled.
// The points are drawn in the order they come, which must be the order of x.
class ChartSeries {
public:
    void clear();
    void append(double x, double y);

    // Hiding switches off only the drawing: the points stay, are refilled, and still count for
    // the horizontal range.
    void setLineVisible(bool visible);
    bool lineVisible() const;
    // Shown and holding points: something of it is drawn.
    bool drawn() const;

    // The points as the last tick of its page left them, computed first if that tick left them to
    // be computed when needed (Chart::setPendingFill).
    int count() const { return static_cast<int>(points().size()); }
    QPointF point(int index) const { return points()[static_cast<std::size_t>(index)]; }
    const std::vector<QPointF>& points() const;
    // The smallest and the largest y of its points, kept as they come: what its line covers is
    // known without going through them again.
    double lowest() const;
    double highest() const;

    // Its name in the code ("Series3"), by which a test finds it in its chart.
    const QString& name() const { return mName; }

protected:
    ChartSeries(Chart& chart, QCPGraph& graph, const QString& name);

private:
    friend class Chart;

    Chart& mChart;
    // QCustomPlot's graph holds the curve's pen, its markers and whether it is shown; the points
    // live here, where appending one is as cheap as a tick needs it to be.
    QCPGraph& mGraph;
    std::vector<QPointF> mPoints;
    double mLowest;
    double mHighest;
    QString mName;
};

// A polyline one layout pixel wide in the series' colour, without markers.
class LineSeries : public ChartSeries {
    friend class Chart;
    using ChartSeries::ChartSeries;
};

// Filled circles with a black outline one layout pixel wide.
class PointSeries : public ChartSeries {
    friend class Chart;
    using ChartSeries::ChartSeries;
};

// A two-dimensional chart without title or legend: a panel with a raised bevel, an unfilled plot
// area with a black frame, a fixed vertical range and a horizontal range that follows the points.
// Its labels are in the chart's own font, the window's, whatever font the desktop's theme gives
// the application.
//
// QCustomPlot draws the still part (panel, frame, axes, grid, labels) into a picture that is kept
// until one of them changes; the curves, which change at every tick, are drawn over that picture
// at each paint, straight into the scan lines of the window's backing store. A tick therefore
// costs one copy of the band its curves cover and the curves themselves, and a chart that is not
// shown costs nothing at all until it is.
class Chart : public PlotBridge {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // The panel's colour; without one, the theme's button face, which follows the theme.
    void setPanelColor(const QColor& color);
    void setVerticalRange(double lower, double upper);
    double verticalLower() const { return yAxis->range().lower; }
    double verticalUpper() const { return yAxis->range().upper; }
    // What the horizontal axis spans while no series holds a point.
    void setIdleHorizontalRange(double lower, double upper);
    // Hidden axes draw neither lines, ticks, labels nor grid; the plot frame stays.
    void setAxesVisible(bool visible);
    // The frame's distance from the chart's edges.
    void setPlotMargins(const QMargins& margins);

    // What fills the series when a tick has left them to be filled later, and does nothing when
    // none has: a page behind the other ticks on without computing curves that nobody sees. It is
    // called when the chart is shown and before any of its points are read, so that what is
    // drawn and read is what the tick would have given.
    void setPendingFill(std::function<void()> fill) { mPendingFill = std::move(fill); }
    void fillPending() const
    {
        if (mPendingFill)
            mPendingFill();
    }

    LineSeries* addLineSeries(const QString& name, const QColor& color);
    PointSeries* addPointSeries(const QString& name, const QColor& fill, int halfSize);
    // The series of that name, or none.
    ChartSeries* series(const QString& name) const;

    // The plot area with its frame: the ends of both axes lie on the frame.
    QRect plotArea() const { return rect() - mPlotMargins; }

    // Asks for one redraw of the whole chart once the handler has returned.
    void markChanged();
    // The same when only the curves changed; either way, all requests of a handler merge into one.
    // A chart that is not shown is painted whole when it is shown again: a point appended to it
    // asks for nothing.
    void markCurvesChanged()
    {
        if (mRepaintRequested == Repaint::None && isVisible())
            requestRepaint(Repaint::Curves);
    }

signals:
    // After every paint of the chart.
    void redrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Where a paint goes: the image whose scan lines the curves are written into, where the chart
    // lies in it and which of its pixels the paint may change, all in device pixels.
    struct Target {
        QImage* image;
        QPoint origin;
        QSize size;
        qreal scale;
        QRegion clip;
    };
    Target targetOf(QPainter& painter);
    QCPRange pointsRange() const;
    bool followPoints();
    void askForRepaint();
    QRect curvesBounds() const;
    QColor panelColor() const;
    void useOwnFont();
    void drawStill(QSize size, qreal scale);
    void drawLines(QImage& image, QPoint origin, const QRegion& clip);
    void drawDots(QPainter& painter);

    // How far a line's or an outline's pixels can lie from its points, in layout pixels: half of
    // its width, rounded up, and one more for what antialiasing touches and for where a scaled
    // screen puts a point within its layout pixel.
    static constexpr int PenReach = 2;

    std::vector<std::unique_ptr<ChartSeries>> mSeries;
    std::function<void()> mPendingFill;
    QCPLayer* mCurves;
    QCPRange mIdleRange{0, 1};
    QMargins mPlotMargins;
    QColor mPanelColor;  // none: the theme's
    // The still part, in device pixels, and the scale it was drawn for.
    QImage mStill;
    qreal mStillScale = 0;
    bool mStillStale = true;
    // What the handler running now has asked to be repainted: one update() per handler, since each
    // costs as much as a point, and only the curves' band when only the curves changed.
    enum class Repaint { None, Curves, Whole };
    void requestRepaint(Repaint what);
    Repaint mRepaintRequested = Repaint::None;
    // Where the screen may show curves now: what they covered when last painted, and what they
    // covered before where a paint did not reach.
    QRect mShownCurves;
    CurveRenderer mRenderer;  // kept between paints, so that a paint allocates nothing
};

inline const std::vector<QPointF>& ChartSeries::points() const
{
    mChart.fillPending();
    return mPoints;
}

inline bool ChartSeries::drawn() const { return lineVisible() && !points().empty(); }

inline double ChartSeries::lowest() const
{
    mChart.fillPending();
    return mLowest;
}

inline double ChartSeries::highest() const
{
    mChart.fillPending();
    return mHighest;
}

}  // namespace kymalo
