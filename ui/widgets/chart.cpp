#include "widgets/chart.h"

#include "widgets/number_text.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// What lies between the plot frame and QCustomPlot's own rectangle (see setPlotMargins).
constexpr QMargins AxisRectInFrame{0, 1, 1, 0};

// Ticks at 1, 2 or 5 times a power of ten, the smallest such step whose labels do not overlap.
class SpacedTicker : public QCPAxisTicker {
public:
    explicit SpacedTicker(const QCPAxis& axis) : mAxis(axis) { }

protected:
    double getTickStep(const QCPRange& range) override
    {
        const bool horizontal = mAxis.orientation() == Qt::Horizontal;
        const QRect area = mAxis.axisRect()->rect();
        const double pixels = horizontal ? area.width() : area.height();
        if (!(range.size() > 0) || pixels <= 0)
            return 1;
        const QFontMetrics metrics(mAxis.tickLabelFont());
        const QLocale locale = mAxis.parentPlot()->locale();
        double extent = metrics.height() + LabelGap;
        if (horizontal) {
            // The labels at the two ends of the range have the most digits, group separators and
            // signs; grouped digits are wide enough that counting a minus sign no label has would
            // double the step.
            extent = std::max(metrics.horizontalAdvance(formatAxisValue(range.lower, locale)),
                              metrics.horizontalAdvance(formatAxisValue(range.upper, locale)))
                + LabelGap;
        }
        const double smallest = extent * range.size() / pixels;
        const double decade = std::pow(10.0, std::floor(std::log10(smallest)));
        for (const double mantissa : {1.0, 2.0, 5.0}) {
            if (mantissa * decade >= smallest)
                return mantissa * decade;
        }
        return 10 * decade;
    }

    int getSubTickCount(double) override { return 0; }

    QString getTickLabel(double tick, const QLocale& locale, QChar, int) override
    {
        return formatAxisValue(tick, locale);
    }

private:
    static constexpr int LabelGap = 8;
    const QCPAxis& mAxis;
};

}  // namespace

ChartSeries::ChartSeries(Chart& chart, QCPGraph& graph, const QString& name)
    : mChart(chart), mGraph(graph), mName(name)
{
    mPoints.reserve(CurvePointCount);
}

void ChartSeries::Clear()
{
    mPoints.clear();
    mChart.markCurvesChanged();
}

void ChartSeries::Append(double x, double y)
{
    mPoints.push_back({x, y});
    mChart.markCurvesChanged();
}

void ChartSeries::setLineVisible(bool visible)
{
    if (mGraph.visible() == visible)
        return;
    mGraph.setVisible(visible);
    mChart.markCurvesChanged();
}

bool ChartSeries::lineVisible() const { return mGraph.visible(); }

Chart::Chart(QWidget* parent) : QCustomPlot(parent)
{
    // QCustomPlot fixes a locale of its own, without thousands grouping, that no locale change
    // reaches: the chart takes the window's instead, as every text of the window does, and its
    // labels follow it when it changes.
    unsetLocale();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every paint covers the whole chart
    setPanelColor(palette().color(QPalette::Button));
    axisRect()->setBackground(Qt::NoBrush);  // unfilled: the panel shows through
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTicker(QSharedPointer<SpacedTicker>::create(*axis));
        axis->setSubTicks(false);
        axis->grid()->setZeroLinePen(Qt::NoPen);  // the line at 0 is dotted like the others
        axis->setTickLengthIn(0);
        axis->setTickLengthOut(4);
    }
    yAxis->setRange(-1, 1);
    // The series live on a layer that QCustomPlot never draws: this chart draws them itself.
    addLayer(QStringLiteral("curves"));
    mCurves = layer(QStringLiteral("curves"));
    mCurves->setVisible(false);
}

Chart::~Chart() = default;

void Chart::setPanelColor(const QColor& color)
{
    mPanelColor = color;
    setBackground(color);
    markChanged();
}

void Chart::setVerticalRange(double lower, double upper)
{
    yAxis->setRange(lower, upper);
    markChanged();
}

void Chart::setIdleHorizontalRange(double lower, double upper)
{
    mIdleRange = QCPRange(lower, upper);
    markChanged();
}

void Chart::setAxesVisible(bool visible)
{
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setVisible(visible);
        axis->grid()->setVisible(visible);
    }
    markChanged();
}

// QCustomPlot maps the upper end of each axis one pixel beyond its rectangle: x = left + width,
// y = top - 1. Its rectangle is therefore one pixel narrower and lower than the frame, so that
// both ends of either axis fall on the frame's own rows and columns, and with them the grid lines,
// the tick marks and the crests that reach the end of the range.
void Chart::setPlotMargins(const QMargins& margins)
{
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->setMargins(margins + AxisRectInFrame);
    markChanged();
}

LineSeries* Chart::addLineSeries(const QString& name, const QColor& color)
{
    QCPGraph* graph = addGraph();
    graph->setLayer(mCurves);
    graph->setPen(QPen(color, LineWidth));
    mSeries.emplace_back(new LineSeries(*this, *graph, name));
    return static_cast<LineSeries*>(mSeries.back().get());
}

PointSeries* Chart::addPointSeries(const QString& name, const QColor& fill, int halfSize)
{
    QCPGraph* graph = addGraph();
    graph->setLayer(mCurves);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, LineWidth),
                                           QBrush(fill), 2 * halfSize));
    mSeries.emplace_back(new PointSeries(*this, *graph, name));
    return static_cast<PointSeries*>(mSeries.back().get());
}

ChartSeries* Chart::series(const QString& name) const
{
    for (const auto& series : mSeries) {
        if (series->name() == name)
            return series.get();
    }
    return nullptr;
}

QRect Chart::plotArea() const { return axisRect()->rect() + AxisRectInFrame; }

void Chart::markChanged()
{
    mStillStale = true;
    requestRepaint(Repaint::Whole);
}

// The first request of a handler posts one call that runs once the handler has returned, when all
// its points are in: only then is it known whether the horizontal range, and so the still part,
// changed with them, and which pixels the curves cover.
void Chart::requestRepaint(Repaint what)
{
    if (what <= mRepaintRequested)
        return;
    const bool firstRequest = mRepaintRequested == Repaint::None;
    mRepaintRequested = what;
    if (firstRequest)
        QMetaObject::invokeMethod(this, &Chart::askForRepaint, Qt::QueuedConnection);
}

// Only the band that the curves cover now, or covered when last shown, can change on the screen:
// the rest of the kept picture is the same. Repainting that band alone, rather than the plot area,
// is what the X server and the copy of the kept picture spend less on at every tick.
void Chart::askForRepaint()
{
    if (followPoints())
        mRepaintRequested = Repaint::Whole;
    const QRect covered = curvesBounds();
    if (mRepaintRequested == Repaint::Whole)
        update();
    else
        update(covered.united(mShownCurves));
    mShownCurves = covered;
    mRepaintRequested = Repaint::None;
}

Chart::AxisMapping Chart::mappingOf(const QCPAxis& axis)
{
    const QCPAxisRect& area = *axis.axisRect();
    const bool vertical = axis.orientation() == Qt::Vertical;
    return {axis.range().lower, axis.range().size(),
            double(vertical ? area.height() : area.width()),
            double(vertical ? area.bottom() : area.left()), vertical};
}

QPoint Chart::pixelOf(const CurvePoint& point, const AxisMapping& x, const AxisMapping& y)
{
    return {qRound(x(point.x)), qRound(y(point.y))};
}

// The pixels the visible curves cover, in the chart's own coordinates and within the plot: each
// line from its first point to its last and from its highest to its lowest, each dot with its
// outline, and the reach of a pen one layout pixel wide around them. The mapping to pixels only
// grows with x and only falls with y, so the extreme values give the extreme pixels.
QRect Chart::curvesBounds() const
{
    QRect bounds;
    const AxisMapping x = mappingOf(*xAxis);
    const AxisMapping y = mappingOf(*yAxis);
    for (const auto& series : mSeries) {
        if (!series->drawn())
            continue;
        const QCPGraph& graph = series->mGraph;
        const std::vector<CurvePoint>& points = series->points();
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -lowest;
        for (const CurvePoint& point : points) {
            lowest = std::min(lowest, point.y);
            highest = std::max(highest, point.y);
        }
        const QPoint first = pixelOf({points.front().x, highest}, x, y);
        const QPoint last = pixelOf({points.back().x, lowest}, x, y);
        int reach = PenReach;
        if (graph.lineStyle() != QCPGraph::lsLine)
            reach += qCeil(graph.scatterStyle().size() / 2);
        bounds |= QRect(first, last).adjusted(-reach, -reach, reach, reach);
    }
    return bounds & plotArea();
}

// New axis labels lie outside the plot area, so a change of range is a change of the still part.
bool Chart::followPoints()
{
    const QCPRange range = pointsRange();
    if (range == xAxis->range())
        return false;
    xAxis->setRange(range);
    mStillStale = true;
    return true;
}

// The horizontal axis spans exactly the x values present, with no margin. A single x gives an
// empty span: widen it symmetrically so that the point sits in the middle.
QCPRange Chart::pointsRange() const
{
    double lower = std::numeric_limits<double>::infinity();
    double upper = -lower;
    for (const auto& series : mSeries) {
        const std::vector<CurvePoint>& points = series->points();
        if (points.empty())
            continue;
        lower = std::min(lower, points.front().x);
        upper = std::max(upper, points.back().x);
    }
    if (lower > upper)
        return mIdleRange;
    if (lower == upper)
        return QCPRange(lower - 1, upper + 1);
    return QCPRange(lower, upper);
}

// Every line of the still part is a line of the layout, one layout pixel wide: on a scaled screen
// it is as many device pixels wide as the layout is scaled, and covers exactly the pixels that the
// layout's own pixel covers.
void Chart::drawStill()
{
    const qreal ratio = devicePixelRatioF();
    // The ticks are chosen for the plot area's size, and drawing computes them before it lays the
    // chart out: lay it out first, or the first picture gets ticks for no size at all.
    updateLayout();
    mStill = QPixmap(qRound(width() * ratio), qRound(height() * ratio));
    mStill.fill(mPanelColor);
    {
        QCPPainter painter(&mStill);
        painter.setMode(QCPPainter::pmNoCaching);
        if (ratio > 1) {
            // QCustomPlot's hairlines become one layout pixel wide; a wide line is centred on its
            // coordinate, which the layout's pixel has at its middle.
            painter.setMode(QCPPainter::pmNonCosmetic);
            painter.scale(ratio, ratio);
            painter.translate(HalfPixel, HalfPixel);
        } else if (ratio != 1) {
            painter.scale(ratio, ratio);
        }
        draw(&painter);
    }
    mStill.setDevicePixelRatio(ratio);
    QPainter painter(&mStill);
    const QRect panel = rect();
    const QColor light = palette().color(QPalette::Light);
    painter.fillRect(panel.left(), panel.top(), panel.width(), 1, light);
    painter.fillRect(panel.left(), panel.top(), 1, panel.height(), light);
    const QColor dark = palette().color(QPalette::Dark);
    painter.fillRect(panel.left(), panel.bottom(), panel.width(), 1, dark);
    painter.fillRect(panel.right(), panel.top(), 1, panel.height(), dark);
    const QRect frame = plotArea();
    painter.fillRect(frame.left(), frame.top(), frame.width(), 1, Qt::black);
    painter.fillRect(frame.left(), frame.bottom(), frame.width(), 1, Qt::black);
    painter.fillRect(frame.left(), frame.top(), 1, frame.height(), Qt::black);
    painter.fillRect(frame.right(), frame.top(), 1, frame.height(), Qt::black);
    mStillStale = false;
}

// Each line is one polyline through its points in ascending x, leaving out a point that falls on
// the pixel of the point before it; each point series a circle per point.
void Chart::drawCurves(QPainter& painter)
{
    // The frame belongs to the plot: a crest at the end of the vertical range and the last point
    // of a wave lie on it.
    painter.setClipRect(plotArea());
    // On a scaled screen a line is wider than one device pixel, centred on its coordinate: put it
    // on the middle of the layout's pixel, which a hairline covers by itself.
    const qreal lineOffset = devicePixelRatioF() > 1 ? HalfPixel : 0;
    const AxisMapping x = mappingOf(*xAxis);
    const AxisMapping y = mappingOf(*yAxis);
    for (const auto& series : mSeries) {
        if (!series->drawn())
            continue;
        const QCPGraph& graph = series->mGraph;
        const std::vector<CurvePoint>& points = series->points();
        if (graph.lineStyle() == QCPGraph::lsLine) {
            mPolyline.clear();
            for (const CurvePoint& point : points) {
                const QPoint pixel = pixelOf(point, x, y);
                if (mPolyline.isEmpty() || mPolyline.constLast() != pixel)
                    mPolyline.append(pixel);
            }
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(graph.pen());
            painter.translate(lineOffset, lineOffset);
            painter.drawPolyline(mPolyline);
            painter.translate(-lineOffset, -lineOffset);
        } else {
            const QCPScatterStyle& style = graph.scatterStyle();
            const double radius = style.size() / 2;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(style.pen());
            painter.setBrush(style.brush());
            for (const CurvePoint& point : points)
                painter.drawEllipse(QPointF(pixelOf(point, x, y)), radius, radius);
        }
    }
}

void Chart::paintEvent(QPaintEvent*)
{
    // A paint that Qt asks for itself (the window shown or grabbed) may come before the posted
    // call, and find the range changed: the labels must then be repainted on the screen as well.
    if (followPoints())
        requestRepaint(Repaint::Whole);
    if (mStillStale || mStill.devicePixelRatio() != devicePixelRatioF())
        drawStill();
    QPainter painter(this);
    painter.drawPixmap(0, 0, mStill);
    drawCurves(painter);
    emit redrawn();
}

// QCustomPlot would queue a replot into buffers this chart never shows, and with it a second
// paint: only its viewport is wanted.
void Chart::resizeEvent(QResizeEvent*)
{
    setViewport(rect());
    markChanged();
}

void Chart::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LocaleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        markChanged();
        break;
    default:
        break;
    }
    QCustomPlot::changeEvent(event);
}
