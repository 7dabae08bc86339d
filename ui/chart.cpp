#include "chart.h"

#include "number_text.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

// Ticks at 1, 2 or 5 times a power of ten, the smallest such step whose labels do not overlap.
class SpacedTicker : public QCPAxisTicker {
public:
    explicit SpacedTicker(const QCPAxis& axis) : mAxis(axis) {}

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
            const double widest = std::max(std::abs(range.lower), std::abs(range.upper));
            extent = std::max(metrics.horizontalAdvance(FormatAxisValue(-widest, locale)),
                              metrics.horizontalAdvance(FormatAxisValue(range.lower, locale)))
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
        return FormatAxisValue(tick, locale);
    }

private:
    static constexpr int LabelGap = 8;
    const QCPAxis& mAxis;
};

}  // namespace

void ChartSeries::Clear()
{
    mGraph.data()->clear();
    mChart.markCurvesChanged();
}

void ChartSeries::Append(double x, double y)
{
    mGraph.addData(x, y);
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

int ChartSeries::count() const { return mGraph.data()->size(); }

CurvePoint ChartSeries::point(int index) const
{
    const QCPGraphData& data = *mGraph.data()->at(index);
    return {data.key, data.value};
}

std::vector<CurvePoint> ChartSeries::points() const
{
    std::vector<CurvePoint> result;
    result.reserve(count());
    for (const QCPGraphData& data : *mGraph.data())
        result.push_back({data.key, data.value});
    return result;
}

Chart::Chart(QWidget* parent) : QCustomPlot(parent)
{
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

void Chart::setPlotMargins(const QMargins& margins)
{
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->setMargins(margins);
    markChanged();
}

LineSeries* Chart::addLineSeries(const QColor& color)
{
    QCPGraph* graph = addGraph();
    graph->setLayer(mCurves);
    graph->setPen(QPen(color, 0));
    mSeries.emplace_back(new LineSeries(*this, *graph));
    return static_cast<LineSeries*>(mSeries.back().get());
}

PointSeries* Chart::addPointSeries(const QColor& fill, int halfSize)
{
    QCPGraph* graph = addGraph();
    graph->setLayer(mCurves);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black, 0), QBrush(fill),
                                           2 * halfSize));
    mSeries.emplace_back(new PointSeries(*this, *graph));
    return static_cast<PointSeries*>(mSeries.back().get());
}

QRect Chart::plotArea() const { return axisRect()->rect(); }

void Chart::markChanged()
{
    mStillStale = true;
    requestRepaint(Repaint::Whole);
}

void Chart::markCurvesChanged() { requestRepaint(Repaint::Curves); }

// The first request of a handler posts one call that runs once the handler has returned, when all
// its points are in: only then is it known whether the horizontal range, and so the still part,
// changed with them.
void Chart::requestRepaint(Repaint what)
{
    if (what <= mRepaintRequested)
        return;
    const bool firstRequest = mRepaintRequested == Repaint::None;
    mRepaintRequested = what;
    if (firstRequest)
        QMetaObject::invokeMethod(this, &Chart::askForRepaint, Qt::QueuedConnection);
}

void Chart::askForRepaint()
{
    if (mRepaintRequested == Repaint::None)
        return;  // painted or hidden meanwhile
    if (followPoints())
        mRepaintRequested = Repaint::Whole;
    if (mRepaintRequested == Repaint::Whole)
        update();
    else
        update(plotArea());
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
        const auto& points = *series->mGraph.data();
        if (points.isEmpty())
            continue;
        lower = std::min(lower, points.constBegin()->key);
        upper = std::max(upper, (points.constEnd() - 1)->key);
    }
    if (lower > upper)
        return mIdleRange;
    if (lower == upper)
        return QCPRange(lower - 1, upper + 1);
    return QCPRange(lower, upper);
}

void Chart::drawStill()
{
    const qreal ratio = devicePixelRatioF();
    // The ticks are chosen for the plot area's size, and toPixmap computes them before it lays
    // the chart out: lay it out first, or the first picture gets ticks for no size at all.
    updateLayout();
    mStill = toPixmap(width(), height(), ratio);
    mStill.setDevicePixelRatio(ratio);
    QPainter painter(&mStill);
    const QRect panel = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(panel.topLeft(), panel.topRight());
    painter.drawLine(panel.topLeft(), panel.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(panel.bottomLeft(), panel.bottomRight());
    painter.drawLine(panel.topRight(), panel.bottomRight());
    painter.setPen(Qt::black);
    painter.drawRect(plotArea().adjusted(0, 0, -1, -1));
    mStillStale = false;
}

// Each line is one polyline through its points in ascending x, leaving out a point that falls on
// the pixel of the point before it; each point series a circle per point.
void Chart::drawCurves(QPainter& painter)
{
    painter.setClipRect(plotArea());
    for (const auto& series : mSeries) {
        const QCPGraph& graph = series->mGraph;
        const auto& points = *graph.data();
        if (!graph.visible() || points.isEmpty())
            continue;
        const auto pixel = [this](const QCPGraphData& p) {
            return QPoint(qRound(xAxis->coordToPixel(p.key)), qRound(yAxis->coordToPixel(p.value)));
        };
        if (graph.lineStyle() == QCPGraph::lsLine) {
            mPolyline.clear();
            for (auto p = points.constBegin(); p != points.constEnd(); ++p) {
                const QPoint point = pixel(*p);
                if (mPolyline.isEmpty() || mPolyline.constLast() != point)
                    mPolyline.append(point);
            }
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(graph.pen());
            painter.drawPolyline(mPolyline);
        } else {
            const QCPScatterStyle& style = graph.scatterStyle();
            const double radius = style.size() / 2;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(style.pen());
            painter.setBrush(style.brush());
            for (auto p = points.constBegin(); p != points.constEnd(); ++p)
                painter.drawEllipse(QPointF(pixel(*p)), radius, radius);
        }
    }
}

void Chart::paintEvent(QPaintEvent*)
{
    mRepaintRequested = Repaint::None;
    // A paint that Qt asks for itself (the window shown, uncovered) may come before the posted call.
    followPoints();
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

// A hidden chart is not painted, so a request made meanwhile is not pending any more; showing it
// paints it whole.
void Chart::hideEvent(QHideEvent* event)
{
    mRepaintRequested = Repaint::None;
    QCustomPlot::hideEvent(event);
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
