#pragma once

#include "wave_sampling.h"

#include <qcustomplot.h>

#include <memory>
#include <vector>

class Chart;

// One curve of a chart. Emptying it and appending points only mark the chart: it is drawn once,
// after the handler that changed it has returned, never point by point and never half filled.
class ChartSeries : public CurveSink {
public:
    void Clear() override;
    void Append(double x, double y) override;

    // Hiding switches off only the drawing: the points stay, are refilled, and still count for
    // the horizontal range.
    void setLineVisible(bool visible);
    bool lineVisible() const;

    int count() const;
    CurvePoint point(int index) const;
    std::vector<CurvePoint> points() const;

protected:
    ChartSeries(Chart& chart, QCPGraph& graph) : mChart(chart), mGraph(graph) {}

private:
    friend class Chart;
    Chart& mChart;
    QCPGraph& mGraph;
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
//
// QCustomPlot draws the still part (panel, frame, axes, grid, labels) into a picture that is kept
// until one of them changes; the curves, which change at every tick, are drawn over that picture
// at each paint. A tick therefore costs one copy of the picture and the curves, nothing more, and
// a chart that is not shown costs nothing at all until it is.
class Chart : public QCustomPlot {
    Q_OBJECT
public:
    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    void setPanelColor(const QColor& color);
    void setVerticalRange(double lower, double upper);
    // What the horizontal axis spans while no series holds a point.
    void setIdleHorizontalRange(double lower, double upper);
    // Hidden axes draw neither lines, ticks, labels nor grid; the plot frame stays.
    void setAxesVisible(bool visible);
    void setPlotMargins(const QMargins& margins);

    LineSeries* addLineSeries(const QColor& color);
    PointSeries* addPointSeries(const QColor& fill, int halfSize);

    // The plot area with its frame: the ends of both axes lie on the frame.
    QRect plotArea() const;

    // Asks for one redraw of the whole chart once the handler has returned.
    void markChanged();
    // The same when only the curves changed; either way, all requests of a handler merge into one.
    void markCurvesChanged();

signals:
    // After every paint of the chart.
    void redrawn();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCPRange pointsRange() const;
    bool followPoints();
    void askForRepaint();
    void drawStill();
    void drawCurves(QPainter& painter);

    // A line of the layout is one pixel of the layout wide, not one of the device: on a scaled
    // screen it scales with everything else.
    static constexpr qreal LineWidth = 1;
    static constexpr qreal HalfPixel = 0.5;

    std::vector<std::unique_ptr<ChartSeries>> mSeries;
    QCPLayer* mCurves;
    QCPRange mIdleRange{0, 1};
    QColor mPanelColor;
    QPixmap mStill;
    bool mStillStale = true;
    // What has been asked to be painted since the last paint: one update() per handler, since each
    // costs as much as a point, and the plot area alone when only the curves changed.
    enum class Repaint { None, Curves, Whole };
    void requestRepaint(Repaint what);
    Repaint mRepaintRequested = Repaint::None;
    QPolygon mPolyline;  // kept between paints, so that a paint allocates nothing
};
