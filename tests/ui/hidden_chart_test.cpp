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
#include <QtTest>

using namespace kymalo;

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

QTEST_MAIN(HiddenChartTest)
#include "hidden_chart_test.moc"
