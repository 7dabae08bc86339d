// SPDX-License-Identifier: GPL-3.0-or-later
// A whole lesson of both pages running: 36 000 ticks of each, down the timers' own road, after
// which the clock and every curve must still be exactly where the model puts them, and no curve may
// have grown.
#include "startup/application.h"
#include "wave_sampling.h"
#include "wave_state.h"
#include "widgets/chart.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstring>
#include <vector>

using namespace kymalo;

namespace {

constexpr int TicksOfEachPage = 36'000;  // an hour of each page at ten ticks a second
// 36 000 is ten times this, so the full comparison runs ten times, and its fifth run falls on tick
// 18 000, the same tick at which the bars are moved.
constexpr int TicksBetweenChecks = 3'600;
constexpr int TicksBetweenRedraws = 500;
constexpr int FullAmplitude = 100;
constexpr double PairSpeed = 30;

// Both pages tick, so the clock takes two steps for each pair of ticks.
constexpr double ClockAfterHalfTheTicks = 0x1.c1fffffffed49p+11;  // 36 000 steps: 2.2e-9 below 3600
// A step is a tenth of a second (7200 / 72 000), which binary floating point cannot hold exactly,
// so the running sum drifts off the round number. The hexadecimal form writes the expected double
// without decimal rounding.
constexpr double ClockAfterAllTheTicks = 0x1.c200000002534p+12;   // 72 000 steps: 8.7e-9 above 7200

}  // namespace

class SoakTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void anHourOfBothPagesKeepsClockAndCurvesExact();
};

void SoakTest::initTestCase() { configureApplication(*qApp); }

void SoakTest::anHourOfBothPagesKeepsClockAndCurvesExact()
{
    QVERIFY(openWindow());
    TForm1& form = this->form();
    TickGate& singleTicks = singleWaveTicks();
    TickGate& pairTicks = twoWaveTicks();
    const qsizetype objectsAtStart = form.findChildren<QObject*>().size();
    const qsizetype windowsAtStart = QApplication::topLevelWidgets().size();

    QTest::mouseClick(named<QToolButton>(form, "btn1"), Qt::LeftButton);
    QTabBar* tabs = named<QTabWidget>(form, "PageControl1")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTest::mouseClick(named<QToolButton>(form, "btn2"), Qt::LeftButton);
    QVERIFY(named<QTimer>(form, "Timer1")->isActive() && named<QTimer>(form, "Timer2")->isActive());

    // The curves of the last ticks, sampled again by the model from what the bars show.
    const auto checkCurves = [&form](double singleTickTime, int tick) {
        PointListSink wave;
        PointListSink source;
        sin3(singleTickTime, named<QScrollBar>(form, "scrolll")->value(),
             named<QScrollBar>(form, "scrollv")->value(),
             FullAmplitude - named<QScrollBar>(form, "scrolla")->value(), wave, source);
        WaveState pair;
        pair.SimTime = form.state().SimTime;
        pair.LeftWaveLength = named<QScrollBar>(form, "scrolllb")->value();
        pair.PairSpeed = PairSpeed;
        PointListSink right;
        PointListSink left;
        PointListSink sum;
        interf(pair, right, left, sum);
        const QByteArray when =
            QByteArray("after tick ") + QByteArray::number(tick) + " of each page";
        QVERIFY2(samePoints(curveNamed(form, "Series3"), wave.points), when.constData());
        QVERIFY2(samePoints(curveNamed(form, "Series4"), source.points), when.constData());
        QVERIFY2(samePoints(curveNamed(form, "Series1"), right.points), when.constData());
        QVERIFY2(samePoints(curveNamed(form, "Series2"), left.points), when.constData());
        QVERIFY2(samePoints(curveNamed(form, "Series5"), sum.points), when.constData());
    };

    double singleTickTime = 0;
    for (int tick = 1; tick <= TicksOfEachPage; ++tick) {
        QVERIFY(singleTicks.tick());
        singleTickTime = form.state().SimTime;
        QVERIFY(pairTicks.tick());
        if (seriesNamed<LineSeries>(form, "Series3")->count() != CurvePointCount
            || seriesNamed<PointSeries>(form, "Series4")->count() != 1
            || seriesNamed<LineSeries>(form, "Series1")->count() != CurvePointCount
            || seriesNamed<LineSeries>(form, "Series2")->count() != CurvePointCount
            || seriesNamed<LineSeries>(form, "Series5")->count() != CurvePointCount)
            QFAIL(qPrintable(
                QStringLiteral(
                    "after tick %1 of each page the curves hold %2, %3, %4, %5 and %6 points")
                    .arg(tick)
                    .arg(seriesNamed<LineSeries>(form, "Series3")->count())
                    .arg(seriesNamed<PointSeries>(form, "Series4")->count())
                    .arg(seriesNamed<LineSeries>(form, "Series1")->count())
                    .arg(seriesNamed<LineSeries>(form, "Series2")->count())
                    .arg(seriesNamed<LineSeries>(form, "Series5")->count())));
        if (tick % TicksBetweenRedraws == 0)
            letEventLoopRun();
        if (tick % TicksBetweenChecks == 0) {
            checkCurves(singleTickTime, tick);
            if (QTest::currentTestFailed())
                return;
        }
        if (tick == TicksOfEachPage / 2) {
            QCOMPARE(form.state().SimTime, ClockAfterHalfTheTicks);
            // The second half at the ends of the bars: the largest amplitude, the longest single
            // wave at its slowest, and the shortest left-going wave, fifty of them across the
            // chart.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
            QTest::keyClick(named<QScrollBar>(form, "scrolla"), Qt::Key_Home);
            QTest::keyClick(named<QScrollBar>(form, "scrolll"), Qt::Key_End);
            QTest::keyClick(named<QScrollBar>(form, "scrollv"), Qt::Key_Home);
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            QTest::keyClick(named<QScrollBar>(form, "scrolllb"), Qt::Key_Home);
            QCOMPARE(form.state().SingleAmplitude, 100.0);
            QCOMPARE(form.state().SingleWaveLength, 200.0);
            QCOMPARE(form.state().SingleSpeed, 10.0);
            QCOMPARE(form.state().LeftWaveLength, 20.0);
        }
    }

    QCOMPARE(form.state().SimTime, ClockAfterAllTheTicks);
    checkCurves(singleTickTime, TicksOfEachPage);
    QCOMPARE(named<QLabel>(form, "Label9")->text(), QStringLiteral("20.000 s"));
    QCOMPARE(named<QLabel>(form, "Label11")->text(), QStringLiteral("0.050 Hz"));
    QCOMPARE(form.findChildren<QObject*>().size(), objectsAtStart);
    QCOMPARE(QApplication::topLevelWidgets().size(), windowsAtStart);
    QVERIFY(named<QToolButton>(form, "btn1")->isChecked()
            && named<QToolButton>(form, "btn2")->isChecked());
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
