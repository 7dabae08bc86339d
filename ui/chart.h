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

// A polyline one pixel wide in the series' colour, without markers.
class LineSeries : public ChartSeries {
    friend class Chart;
    using ChartSeries::ChartSeries;
};

// Red-filled circles with a one-pixel black outline.
class PointSeries : public ChartSeries {
    friend class Chart;
    using ChartSeries::ChartSeries;
};

// A two-dimensional chart without title or legend: a panel with a raised bevel, an unfilled plot
// area with a black frame, a fixed vertical range and a horizontal range that follows the points.
class Chart : public QCustomPlot {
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

    QRect plotArea() const;

    // Asks for one redraw when the event loop is next idle; many requests merge into one.
    void markChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followPoints();

    std::vector<std::unique_ptr<ChartSeries>> mSeries;
    QCPRange mIdleRange{0, 1};
};
