// A chart that is not shown costs nothing at a tick: its page ticks on behind the other one, its
// points are refilled, and yet nothing is posted to it, nothing repainted; shown again, it is
// painted whole at once, with the points of the last tick.
#include "pixels.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "widgets/page_controls.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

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

class HiddenChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void aChartNotShownAsksForNothing();
};

void HiddenChartTest::aChartNotShownAsksForNothing()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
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

QTEST_MAIN(HiddenChartTest)
#include "hidden_chart_test.moc"
