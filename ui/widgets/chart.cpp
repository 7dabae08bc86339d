// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/chart.h"

#include "widgets/legibility.h"
#include "widgets/number_text.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kymalo {

namespace {

// A line of the layout is one pixel of the layout wide, not one of the device: on a scaled screen
// it scales with everything else.
constexpr qreal LineWidth = 1;
constexpr qreal HalfPixel = 0.5;

bool isScanLineImage(const QPaintDevice& device)
{
    if (device.devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage&>(device).format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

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
    mLowest = std::numeric_limits<double>::infinity();
    mHighest = -mLowest;
}

void ChartSeries::clear()
{
    mPoints.clear();
    mLowest = std::numeric_limits<double>::infinity();
    mHighest = -mLowest;
    mChart.markCurvesChanged();
}

void ChartSeries::append(double x, double y)
{
    mPoints.push_back({x, y});
    mLowest = std::min(mLowest, y);
    mHighest = std::max(mHighest, y);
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

Chart::Chart(QWidget* parent) : PlotBridge(parent)
{
    // QCustomPlot fixes a locale of its own, without thousands grouping, that no locale change
    // reaches: the chart takes the window's instead, as every text of the window does, and its
    // labels follow it when it changes.
    unsetLocale();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);   // every paint covers the whole chart
    axisRect()->setBackground(Qt::NoBrush);  // unfilled: the panel shows through
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setTicker(QSharedPointer<SpacedTicker>::create(*axis));
        axis->setSubTicks(false);
        axis->grid()->setZeroLinePen(Qt::NoPen);  // the line at 0 is dotted like the others
        axis->setTickLengthIn(0);
        axis->setTickLengthOut(4);
    }
    yAxis->setRange(-1, 1);
    useOwnFont();
    // The series live on a layer that QCustomPlot never draws: this chart draws them itself.
    addLayer(QStringLiteral("curves"));
    mCurves = layer(QStringLiteral("curves"));
    mCurves->setVisible(false);
}

Chart::~Chart() = default;

void Chart::setPanelColor(const QColor& color)
{
    mPanelColor = color;
    markChanged();
}

// The labels, the ticks and the frame are black whatever the theme: under a dark one the button
// face behind them gives way to the design's.
QColor Chart::panelColor() const
{
    if (mPanelColor.isValid())
        return mPanelColor;
    return legibleBackground(palette(), QPalette::Button, Qt::black);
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
    mPlotMargins = margins;
    axisRect()->setAutoMargins(QCP::msNone);
    axisRect()->setMargins(axisRectMarginsFor(margins));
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

void Chart::markChanged()
{
    mStillStale = true;
    requestRepaint(Repaint::Whole);
}

// The first request of a handler posts one call that runs once the handler has returned, when all
// its points are in: only then is it known whether the horizontal range, and so the still part,
// changed with them, and which pixels the curves cover. A chart that is not shown asks for
// nothing: it is painted whole, from its points as they are then, when it is shown again.
void Chart::requestRepaint(Repaint what)
{
    if (what <= mRepaintRequested || !isVisible())
        return;
    const bool firstRequest = mRepaintRequested == Repaint::None;
    mRepaintRequested = what;
    if (firstRequest)
        QMetaObject::invokeMethod(this, &Chart::askForRepaint, Qt::QueuedConnection);
}

// Only the band that the curves cover now, or covered where the screen still shows them, can
// change on the screen: the rest of the kept picture is the same. Repainting that band alone,
// rather than the plot area, is what the X server and the copy of the kept picture spend less on
// at every tick.
void Chart::askForRepaint()
{
    if (mRepaintRequested == Repaint::None)
        return;
    if (followPoints())
        mRepaintRequested = Repaint::Whole;
    if (mRepaintRequested == Repaint::Whole)
        update();
    else
        update(curvesBounds().united(mShownCurves));
    mRepaintRequested = Repaint::None;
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
        const std::vector<QPointF>& points = series->points();
        const QPoint first(qRound(x(points.front().x())), qRound(y(series->highest())));
        const QPoint last(qRound(x(points.back().x())), qRound(y(series->lowest())));
        int reach = PenReach;
        if (graph.lineStyle() != QCPGraph::lsLine)
            reach += qCeil(graph.scatterStyle().size() / 2);
        bounds |= QRect(first, last).adjusted(-reach, -reach, reach, reach);
    }
    // On a screen of a fractional scale the chart's pixels lie up to half a device pixel from
    // where Qt puts the layout's: a layout pixel more than the frame holds all of it.
    return bounds & plotArea().adjusted(-1, -1, 1, 1);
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
        const std::vector<QPointF>& points = series->points();
        if (points.empty())
            continue;
        lower = std::min(lower, points.front().x());
        upper = std::max(upper, points.back().x());
    }
    if (lower > upper)
        return mIdleRange;
    if (lower == upper)
        return QCPRange(lower - 1, upper + 1);
    return QCPRange(lower, upper);
}

// The chart's labels are in its own font, the window's, as every other text of the window, and
// follow it when it changes.
void Chart::useOwnFont()
{
    for (QCPAxis* axis : {xAxis, yAxis})
        setLabelFont(*axis, font());
}

// The chart's place in the device that the painter paints: its scale, where Qt puts a picture
// drawn at the chart's corner (the nearest device pixel), and how many device pixels the chart
// covers from there, which on a screen of a fractional scale depends on where the chart lies. When
// the device is an image of 32-bit pixels, as the window's backing store is, its scan lines are
// written directly, in the pixels this paint may change; any other device (a picture of the chart,
// a printer) gets the chart as one finished image.
Chart::Target Chart::targetOf(QPainter& painter)
{
    const QTransform toDevice = painter.deviceTransform();
    const QPointF corner = toDevice.map(QPointF(0, 0));
    const QPointF farCorner = toDevice.map(QPointF(width(), height()));
    Target target{nullptr, QPoint(qRound(corner.x()), qRound(corner.y())), QSize(), toDevice.m11(),
                  QRegion()};
    target.size =
        QSize(qRound(farCorner.x()) - target.origin.x(), qRound(farCorner.y()) - target.origin.y());
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device != nullptr && isScanLineImage(*device) && painter.worldTransform().isIdentity()
        && toDevice.type() <= QTransform::TxScale) {
        target.image = static_cast<QImage*>(device);
        target.clip = painter.paintEngine()->systemClip();
        if (target.clip.isEmpty())
            target.clip = QRect(target.origin, target.size);
    }
    return target;
}

// Every line of the still part is a line of the layout, one layout pixel wide: on a scaled screen
// it is as many device pixels wide as the layout is scaled, and covers exactly the pixels that the
// layout's own pixel covers.
void Chart::drawStill(QSize size, qreal ratio)
{
    mRenderer.setScale(ratio);
    // The ticks are chosen for the plot area's size, and drawing computes them before it lays the
    // chart out: lay it out first, or the first picture gets ticks for no size at all.
    layOut();
    const QColor panelFill = panelColor();
    setBackground(panelFill);
    mStill = QImage(size, QImage::Format_RGB32);
    mStill.fill(panelFill);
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
        // A dotted line's dots are one layout pixel long at every scale, on the layout pixels that
        // have them at scale 1. Qt lengthens each dash of a wide pen by its width where its ends
        // are square, which a hairline's are not; and the pattern starts where the line does, in
        // the middle of a layout pixel, so half a dot into it the dots cover whole layout pixels.
        const QPen gridPen = xAxis->grid()->pen();
        if (ratio != 1) {
            QPen dotted = gridPen;
            dotted.setCapStyle(Qt::FlatCap);
            dotted.setDashOffset(HalfPixel);
            for (QCPAxis* axis : {xAxis, yAxis})
                axis->grid()->setPen(dotted);
        }
        drawPlot(painter);
        for (QCPAxis* axis : {xAxis, yAxis})
            axis->grid()->setPen(gridPen);
    }
    // The bevel and the frame, each one layout pixel wide, on the device pixels the layout's
    // pixels cover; the bevel on the outermost ones, however many the chart covers here.
    QPainter painter(&mStill);
    const QRect panel(QPoint(0, 0), size);
    const QRect edge = mRenderer.deviceRectOf(QRect(0, 0, 1, 1));
    const QColor light = palette().color(QPalette::Light);
    painter.fillRect(panel.left(), panel.top(), panel.width(), edge.height(), light);
    painter.fillRect(panel.left(), panel.top(), edge.width(), panel.height(), light);
    const QColor dark = palette().color(QPalette::Dark);
    painter.fillRect(panel.left(), panel.bottom() - edge.height() + 1, panel.width(), edge.height(),
                     dark);
    painter.fillRect(panel.right() - edge.width() + 1, panel.top(), edge.width(), panel.height(),
                     dark);
    const QRect frame = mRenderer.deviceRectOf(plotArea());
    const QRect top = mRenderer.deviceRectOf(QRect(plotArea().topLeft(), QSize(1, 1)));
    const QRect bottom = mRenderer.deviceRectOf(QRect(plotArea().bottomRight(), QSize(1, 1)));
    painter.fillRect(frame.left(), frame.top(), frame.width(), top.height(), Qt::black);
    painter.fillRect(frame.left(), bottom.top(), frame.width(), bottom.height(), Qt::black);
    painter.fillRect(frame.left(), frame.top(), top.width(), frame.height(), Qt::black);
    painter.fillRect(bottom.left(), frame.top(), bottom.width(), frame.height(), Qt::black);
    painter.end();
    mStill.setDevicePixelRatio(ratio);
    mStillScale = ratio;
    mStillStale = false;
}

// Each line is one polyline through its points in ascending x, clipped to the plot with its frame:
// a crest at the end of the vertical range and the last point of a wave lie on the frame.
void Chart::drawLines(QImage& image, QPoint origin, const QRegion& clip)
{
    const QRegion inPlot = clip & mRenderer.deviceRectOf(plotArea()).translated(origin);
    if (inPlot.isEmpty())
        return;
    const AxisMapping x = mappingOf(*xAxis);
    const AxisMapping y = mappingOf(*yAxis);
    for (const auto& series : mSeries) {
        if (!series->drawn() || series->mGraph.lineStyle() != QCPGraph::lsLine)
            continue;
        mRenderer.clear();
        for (const QPointF& point : series->points())
            mRenderer.append(x(point.x()), y(point.y()));
        mRenderer.draw(image, origin, series->mGraph.pen().color().rgb(), inPlot);
    }
}

// Each point series a circle per point, centred where a line through that point would be.
void Chart::drawDots(QPainter& painter)
{
    const AxisMapping x = mappingOf(*xAxis);
    const AxisMapping y = mappingOf(*yAxis);
    const qreal ratio = mRenderer.scale();
    bool clipped = false;
    for (const auto& series : mSeries) {
        if (!series->drawn() || series->mGraph.lineStyle() == QCPGraph::lsLine)
            continue;
        if (!clipped) {
            painter.setClipRect(plotArea());
            clipped = true;
        }
        const QCPScatterStyle& style = series->mGraph.scatterStyle();
        const double radius = style.size() / 2;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(style.pen());
        painter.setBrush(style.brush());
        for (const QPointF& point : series->points())
            painter.drawEllipse(mRenderer.devicePointOf(x(point.x()), y(point.y())) / ratio, radius,
                                radius);
    }
}

void Chart::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // A picture of the chart (a grab, a render into an image) paints it too, and none of that
    // reaches the screen: what the screen shows is tracked from the paints into the window's own
    // backing store alone.
    const bool toScreen = backingStore() != nullptr
        && painter.paintEngine()->paintDevice() == backingStore()->paintDevice();
    // A paint that Qt asks for itself (the window shown, a part of it repainted, a picture taken)
    // may come before the posted call, and find the range changed: unless it repaints the whole
    // chart on the screen anyway, the labels must then be repainted there as well.
    // What the screen can show of the chart: a sibling above it (the strip over the wave chart's
    // left column) keeps the part it covers out of every paint.
    const QRegion shown = toScreen ? visibleRegion() : QRegion();
    const bool wholePainted = toScreen && (shown - event->region()).isEmpty();
    if (followPoints() && !wholePainted)
        requestRepaint(Repaint::Whole);
    const Target target = targetOf(painter);
    if (mStillStale || mStillScale != target.scale || mStill.size() != target.size)
        drawStill(target.size, target.scale);
    if (target.image != nullptr) {
        painter.drawImage(0, 0, mStill);
        drawLines(*target.image, target.origin, target.clip);
    } else {
        QImage picture = mStill;
        drawLines(picture, QPoint(0, 0), QRect(QPoint(0, 0), target.size));
        painter.drawImage(0, 0, picture);
    }
    drawDots(painter);

    if (toScreen) {
        const QRect covered = curvesBounds();
        const bool bandPainted = (QRegion(mShownCurves | covered) - event->region()).isEmpty();
        mShownCurves = bandPainted ? covered : mShownCurves | covered;
        // A paint that covered all that was asked for (the page shown again, the window exposed)
        // leaves the posted call nothing to do: it would paint the same pixels a second time.
        if (wholePainted || (bandPainted && mRepaintRequested == Repaint::Curves))
            mRepaintRequested = Repaint::None;
    }
    emit redrawn();
}

// Filled before the paint that showing it brings, so that the filling's requests merge into it.
void Chart::showEvent(QShowEvent* event)
{
    fillPending();
    PlotBridge::showEvent(event);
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
    case QEvent::FontChange:
        useOwnFont();
        markChanged();
        break;
    case QEvent::LocaleChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        markChanged();
        break;
    default:
        break;
    }
    QCustomPlot::changeEvent(event);
}

}  // namespace kymalo
