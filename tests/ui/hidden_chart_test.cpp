// SPDX-License-Identifier: GPL-3.0-or-later
// A chart that is not shown costs nothing at a tick: its page ticks on behind the other one, its
// points are refilled, and yet nothing is posted to it, nothing repainted; shown again, it is
// painted whole at once, with the points of the last tick. Those points are computed only once
// they are needed, and are still exactly the last tick's, whatever changed since.
#include "pixels.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "widgets/page_controls.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using namespace kymalo;

using WindowChangeFunction = std::function<void(TForm1&)>;
Q_DECLARE_METATYPE(WindowChangeFunction)

namespace {

// Every event that reaches the chart, by kind.
class EventCounter : public QObject {
public:
    QHash<QEvent::Type, int> counts;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        ++counts[event->type()];
        return false;
    }
};

}  // namespace

class HiddenChartTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void aChartNotShownAsksForNothing();
    void aPageShownAgainHasItsLastTick_data();
    void aPageShownAgainHasItsLastTick();
    void aPageShownAgainPaintsEachChartOnce_data();
    void aPageShownAgainPaintsEachChartOnce();
    void aChartPaintedMeanwhileIsNotPaintedAgain_data();
    void aChartPaintedMeanwhileIsNotPaintedAgain();
    void aChartNotShownIgnoresChangesUntilShown_data();
    void aChartNotShownIgnoresChangesUntilShown();
};

void HiddenChartTest::aChartNotShownAsksForNothing()
{
    QVERIFY(openWindow());
    TForm1& form = this->form();
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(named(form, "TabSheet2"));
    letEventLoopRun();
    auto* chart = named<Chart>(form, "Chart2");
    QVERIFY(!chart->isVisible());
    EventCounter events;
    chart->installEventFilter(&events);
    QSignalSpy redraws(chart, &Chart::redrawn);

    for (int tick = 0; tick < 5; ++tick) {
        form.Timer2Timer();
        letEventLoopRun();
    }
    QCOMPARE(seriesNamed<LineSeries>(form, "Series3")->count(), CurvePointCount);
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(events.counts.value(QEvent::MetaCall), 0);
    QCOMPARE(events.counts.value(QEvent::UpdateRequest), 0);
    QCOMPARE(events.counts.value(QEvent::Paint), 0);

    // Shown, it is painted at once, and the screen shows the wave of the last tick: what a fresh
    // picture of the chart shows.
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(named(form, "TabSheet1"));
    letEventLoopRun();
    chart->removeEventFilter(&events);
    QVERIFY(redraws.count() >= 1);
    const QImage screen = form.screen()->grabWindow(form.winId()).toImage();
    const QRect plot = chart->plotArea();
    QCOMPARE(screen.copy(plot.translated(chart->mapTo(&form, QPoint(0, 0))))
                 .convertToFormat(QImage::Format_RGB32),
             pictureOf(*chart).copy(plot));
    QVERIFY(countPixels(pictureOf(*chart), exactly(Red)) > 0);
}

namespace {

// The curves a tick of the page computes from these values, in the order of its series in the
// table below: for the two waves, interf's red, green and blue line.
std::vector<PointListSink> curvesOf(int page, const WaveState& values)
{
    std::vector<PointListSink> curves(page == 0 ? 2 : 3);
    if (page == 0)
        sin3(values.SimTime, values.SingleWaveLength, values.SingleSpeed, values.SingleAmplitude,
             curves[0], curves[1]);
    else
        interf(values, curves[0], curves[1], curves[2]);
    return curves;
}

}  // namespace

// While one page is behind the other, its timer ticks a few times; then the other page ticks,
// which moves the shared clock on, and the hidden page's bar moves. Shown again, or read while
// still hidden, the page has the curves of its own last tick, at the time and with the setting
// it had then.
void HiddenChartTest::aPageShownAgainHasItsLastTick_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("seriesNames");
    QTest::addColumn<QString>("barName");
    QTest::addColumn<bool>("shown");
    const QStringList single{"Series3", "Series4"};
    const QStringList pair{"Series1", "Series2", "Series5"};
    QTest::newRow("single wave, shown") << 0 << single << "scrolll" << true;
    QTest::newRow("single wave, read behind") << 0 << single << "scrolll" << false;
    QTest::newRow("two waves, shown") << 1 << pair << "scrolllb" << true;
    QTest::newRow("two waves, read behind") << 1 << pair << "scrolllb" << false;
}

void HiddenChartTest::aPageShownAgainHasItsLastTick()
{
    QFETCH(int, page);
    QFETCH(QStringList, seriesNames);
    QFETCH(QString, barName);
    QFETCH(bool, shown);
    QVERIFY(openWindow());
    TForm1& form = this->form();
    auto* pages = named<QTabWidget>(form, "PageControl1");
    pages->setCurrentIndex(1 - page);
    letEventLoopRun();
    const auto tickHidden = page == 0 ? &TForm1::Timer2Timer : &TForm1::Timer1Timer;
    const auto tickShown = page == 0 ? &TForm1::Timer1Timer : &TForm1::Timer2Timer;

    for (int tick = 0; tick < 3; ++tick)
        (form.*tickHidden)();
    const WaveState atTick = form.state();
    (form.*tickShown)();
    auto* bar = named<QScrollBar>(form, barName);
    bar->setValue(bar->minimum());
    QVERIFY(form.state().SimTime > atTick.SimTime);
    QVERIFY(form.state().SingleWaveLength != atTick.SingleWaveLength
            || form.state().LeftWaveLength != atTick.LeftWaveLength);

    if (shown) {
        pages->setCurrentIndex(page);
        letEventLoopRun();
    }
    const std::vector<PointListSink> expected = curvesOf(page, atTick);
    for (int i = 0; i < seriesNames.size(); ++i)
        QVERIFY2(curveNamed(form, seriesNames[i]) == expected[i].points,
                 qPrintable(seriesNames[i]));
}

namespace {

// What the screen shows of a part of a chart (the strip lies over the wave chart's left column).
QImage chartOnScreen(TForm1& form, Chart& chart, QRect part = {})
{
    if (part.isNull())
        part = chart.rect();
    const QImage screen = form.screen()->grabWindow(form.winId()).toImage();
    return screen.copy(part.translated(chart.mapTo(&form, QPoint(0, 0))))
        .convertToFormat(QImage::Format_RGB32);
}

QImage plotOnScreen(TForm1& form, Chart& chart)
{
    return chartOnScreen(form, chart, chart.plotArea());
}

}  // namespace

void HiddenChartTest::aPageShownAgainPaintsEachChartOnce_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("charts");
    QTest::addColumn<int>("hiddenTicks");
    const QStringList single{"Chart2", "Chart3"};
    const QStringList pair{"Chart1"};
    QTest::newRow("single wave, one tick behind") << 0 << single << 1;
    QTest::newRow("single wave, twelve ticks behind") << 0 << single << 12;
    QTest::newRow("two waves, one tick behind") << 1 << pair << 1;
    QTest::newRow("two waves, twelve ticks behind") << 1 << pair << 12;
}

// Shown again after ticks behind the other page, with the page's running: each chart is painted
// exactly once, and that paint shows the curves of the last tick (a fresh picture of the chart
// shows them, and they are there).
void HiddenChartTest::aPageShownAgainPaintsEachChartOnce()
{
    QFETCH(int, page);
    QFETCH(QStringList, charts);
    QFETCH(int, hiddenTicks);
    QVERIFY(openWindow());
    TForm1& form = this->form();
    auto* pages = named<QTabWidget>(form, "PageControl1");
    pages->setCurrentIndex(page);
    QTest::mouseClick(named<QToolButton>(form, page == 0 ? "btn1" : "btn2"), Qt::LeftButton);
    TickGate& gate = page == 0 ? singleWaveTicks() : twoWaveTicks();
    QVERIFY(gate.tick());
    letEventLoopRun();
    pages->setCurrentIndex(1 - page);
    letEventLoopRun();
    for (int tick = 0; tick < hiddenTicks; ++tick) {
        QVERIFY(gate.tick());
        letEventLoopRun();
    }

    std::vector<std::unique_ptr<EventCounter>> events;
    for (const QString& name : charts) {
        events.push_back(std::make_unique<EventCounter>());
        named<Chart>(form, name)->installEventFilter(events.back().get());
    }
    pages->setCurrentIndex(page);
    letEventLoopRun();
    for (std::size_t i = 0; i < events.size(); ++i) {
        auto* chart = named<Chart>(form, charts[int(i)]);
        chart->removeEventFilter(events[i].get());
        QVERIFY2(events[i]->counts.value(QEvent::Paint) == 1,
                 qPrintable(QStringLiteral("%1 painted %2 times")
                                .arg(charts[int(i)])
                                .arg(events[i]->counts.value(QEvent::Paint))));
        QCOMPARE(plotOnScreen(form, *chart), pictureOf(*chart).copy(chart->plotArea()));
        QVERIFY(countPixels(pictureOf(*chart), exactly(Red)) > 0);
    }
}

void HiddenChartTest::aChartPaintedMeanwhileIsNotPaintedAgain_data()
{
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<bool>("lookChanged");
    QTest::addColumn<bool>("wholeChart");
    QTest::addColumn<int>("paints");
    for (const char* chart : {"Chart2", "Chart3", "Chart1"}) {
        QTest::addRow("%s, a tick, the chart painted", chart) << chart << false << true << 1;
        QTest::addRow("%s, a tick, its plot painted", chart) << chart << false << false << 1;
        QTest::addRow("%s, a new look, the chart painted", chart) << chart << true << true << 1;
        // The labels around the plot are still to be painted.
        QTest::addRow("%s, a new look, its plot painted", chart) << chart << true << false << 2;
    }
}

// A tick (or a new look) asks for a repaint that runs once the handler has returned; a paint
// that comes first (the window system asking for the window) and covers what was asked for
// leaves that repaint nothing to do.
void HiddenChartTest::aChartPaintedMeanwhileIsNotPaintedAgain()
{
    QFETCH(QString, chartName);
    QFETCH(bool, lookChanged);
    QFETCH(bool, wholeChart);
    QFETCH(int, paints);
    QVERIFY(openWindow());
    TForm1& form = this->form();
    auto* chart = named<Chart>(form, chartName);
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(chart->parentWidget());
    const auto tick =
        chartName == QLatin1String("Chart1") ? &TForm1::Timer1Timer : &TForm1::Timer2Timer;
    (form.*tick)();
    letEventLoopRun();
    EventCounter events;
    chart->installEventFilter(&events);

    (form.*tick)();
    if (lookChanged)
        chart->markChanged();
    chart->repaint(wholeChart ? chart->rect() : chart->plotArea().adjusted(-2, -2, 2, 2));
    letEventLoopRun();
    chart->removeEventFilter(&events);
    QCOMPARE(events.counts.value(QEvent::Paint), paints);
    QCOMPARE(plotOnScreen(form, *chart), pictureOf(*chart).copy(chart->plotArea()));
}

namespace {

// What changes the look of every chart of the window at once, the hidden ones too.
using WindowChange = WindowChangeFunction;

void newFont(TForm1& form)
{
    QFont font = form.font();
    font.setPixelSize(font.pixelSize() + 3);
    form.setFont(font);
}

void newLocale(TForm1& form) { form.setLocale(QLocale(QLocale::French, QLocale::France)); }

void newPalette(TForm1& form)
{
    QPalette palette = form.palette();
    palette.setColor(QPalette::Light, QColor(250, 250, 160));
    palette.setColor(QPalette::Dark, QColor(90, 40, 40));
    form.setPalette(palette);
}

}  // namespace

void HiddenChartTest::aChartNotShownIgnoresChangesUntilShown_data()
{
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<WindowChange>("change");
    QTest::addColumn<bool>("changesLook");
    for (const char* chart : {"Chart2", "Chart3", "Chart1"}) {
        // The strip has no labels.
        const bool labelled = QByteArray(chart) != "Chart3";
        QTest::addRow("%s, a font change", chart) << chart << WindowChange(newFont) << labelled;
        QTest::addRow("%s, a locale change", chart) << chart << WindowChange(newLocale) << labelled;
        QTest::addRow("%s, a palette change", chart) << chart << WindowChange(newPalette) << true;
    }
}

// The font, the locale or the palette changes while a chart is not shown, after a tick left its
// curves to be filled: the chart posts nothing, is painted not once, and asks for its curves not
// once. Shown, it fills them, is painted once, and shows the change.
void HiddenChartTest::aChartNotShownIgnoresChangesUntilShown()
{
    QFETCH(QString, chartName);
    QFETCH(WindowChange, change);
    QFETCH(bool, changesLook);
    QVERIFY(openWindow());
    TForm1& form = this->form();
    auto* chart = named<Chart>(form, chartName);
    auto* pages = named<QTabWidget>(form, "PageControl1");
    const int page = pages->indexOf(chart->parentWidget());
    pages->setCurrentIndex(1 - page);
    letEventLoopRun();
    (form.*(page == 0 ? &TForm1::Timer2Timer : &TForm1::Timer1Timer))();
    letEventLoopRun();
    const QImage before = pictureOf(*chart);
    // A picture of a chart not shown has it follow its points, which asks for a repaint.
    letEventLoopRun();
    // What the chart asks for when it needs its curves, counted in place of the page's sampling,
    // which this chart no longer reaches; the other charts of the page still do.
    int fills = 0;
    chart->setPendingFill([&fills] { ++fills; });
    EventCounter events;
    chart->installEventFilter(&events);
    QSignalSpy redraws(chart, &Chart::redrawn);

    change(form);
    letEventLoopRun();
    QCOMPARE(events.counts.value(QEvent::MetaCall), 0);
    QCOMPARE(events.counts.value(QEvent::UpdateRequest), 0);
    QCOMPARE(events.counts.value(QEvent::Paint), 0);
    QCOMPARE(redraws.count(), 0);
    QCOMPARE(fills, 0);

    pages->setCurrentIndex(page);
    letEventLoopRun();
    chart->removeEventFilter(&events);
    QVERIFY(fills >= 1);
    QCOMPARE(events.counts.value(QEvent::Paint), 1);
    QCOMPARE(plotOnScreen(form, *chart), pictureOf(*chart).copy(chart->plotArea()));
    QCOMPARE(chartOnScreen(form, *chart) != before, changesLook);
}

QTEST_MAIN(HiddenChartTest)
#include "hidden_chart_test.moc"
