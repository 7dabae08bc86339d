// SPDX-License-Identifier: GPL-3.0-or-later
// The two-wave page driven as a pupil drives it: clicks, keys and ticks on the offscreen platform.
// The ticks are sent by the test (a TickGate holds back the timers' own), so that what is checked
// never depends on the speed of the machine; one test lets the real timer tick.
#include "legend_text.h"
#include "startup/application.h"
#include "wave_sampling.h"
#include "widgets/chart.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace kymalo;

namespace {

// The curves are read at each whole x from 0 to this one, both ends included, so a complete curve
// has at least 1001 points, not 1000.
constexpr int LastMetre = 1000;
// Kept in long double so that the expected crest is worked out at no less than the precision of
// the curves and rounded to double only once, at the end.
constexpr long double Pi = 3.141592653589793238462643383279502884L;

// Pen colours are compared with QColor's ==, channel by channel, so a near shade fails: the green
// here is the dark one, 128 and not 255.
const QColor Red{255, 0, 0};
const QColor Green{0, 128, 0};
const QColor Navy{0, 0, 128};
const QColor Blue{0, 0, 255};

// Gives focus checks a readable value on both sides: a null widget becomes "nothing" instead of
// being dereferenced, and a widget without an object name is told by its class.
QString nameOf(const QWidget* widget)
{
    if (widget == nullptr)
        return QStringLiteral("nothing");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// True when the series has one point for each metre in order, point i standing at x = i exactly. A
// gap, a repeated x or a shifted start fails. Whole numbers of this size are exact in a double, so
// != needs no tolerance.
bool holdsWholeRange(const ChartSeries& series)
{
    // Checked before the loop, so that no point is read from an empty or half-filled series.
    if (series.count() != CurvePointCount)
        return false;
    for (int i = 0; i <= LastMetre; ++i) {
        if (series.point(i).x() != i)
            return false;
    }
    return true;
}

// Clicks the middle of the little square itself. QTest::mouseClick without a position aims at the
// widget's centre, and in a box stretched wider than its label that can lie outside the part that
// takes clicks.
void clickBox(QCheckBox* box)
{
    QStyleOptionButton option;
    // The style works out the indicator's place from the option's rectangle and direction, which
    // initFrom copies from the box; a default option would give a place unrelated to it.
    option.initFrom(box);
    const QPoint indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
}

}  // namespace

// Each test row gets a window of its own: init opens it and turns to the two-wave page, cleanup
// closes it, so no clock, box or curve passes from one row to the next. The tests act through
// clicks, keys, ticks or direct calls of the form's handlers, then compare the drawn series with
// what interf computes for the same WaveState. Expected curves therefore come from the form's
// state and are not stored in the test.
class TwoWavePageTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpState();
    void focusFollowsTheTabChain();

    void checkBoxesChooseDrawnLines_data();
    void checkBoxesChooseDrawnLines();
    void anyBoxAppliesAllThree_data();
    void anyBoxAppliesAllThree();
    void visibilityChangeRedrawsOnlyWhenItChanges();

    void firstTickDrawsStandingWave();
    void eachTickRefillsCurvesFromState_data();
    void eachTickRefillsCurvesFromState();

    void startAndStop();
    void bothPagesShareTheClock_data();
    void bothPagesShareTheClock();
    void switchingTabsStartsAndStopsNothing();

private:
    // The three curves as interf gives them for the window's present state, or for another.
    static void verifyCurvesMatchState(const TForm1& form);
    static void verifyCurvesMatch(const TForm1& form, const WaveState& state);
};

void TwoWavePageTest::initTestCase() { configureApplication(*qApp); }

// Runs before each data row. When a check fails here, Qt Test skips the test function for that
// row, so the tests can rely on an open, active window that shows the two-wave page.
void TwoWavePageTest::init()
{
    QVERIFY(openWindow());
    QVERIFY(openErrorBoxes().isEmpty());
    // The page must be the current one before anything on it is clicked or focused: widgets on a
    // hidden tab page can't take the focus.
    named<QTabWidget>(form(), "PageControl1")->setCurrentWidget(named(form(), "TabSheet2"));
    form().activateWindow();
    // Qt gives a widget the keyboard focus only in the active window; without this wait hasFocus()
    // and QApplication::focusWidget() could fail for reasons that have nothing to do with the
    // page.
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    letEventLoopRun();
}

void TwoWavePageTest::cleanup()
{
    closeWindow();
    letEventLoopRun();
}

void TwoWavePageTest::verifyCurvesMatchState(const TForm1& form)
{
    verifyCurvesMatch(form, form.state());
}

// Computes the three curves anew from the given state and compares them with the plotted ones: the
// wave to the right with Series1, the wave to the left with Series2, their sum with Series5. A
// failed QVERIFY returns from this helper only; the test is marked as failed, but the calling
// function goes on.
void TwoWavePageTest::verifyCurvesMatch(const TForm1& form, const WaveState& state)
{
    PointListSink right;
    PointListSink left;
    PointListSink sum;
    interf(state, right, left, sum);
    // The shape of all three is checked first, so a missing or displaced point is reported as such
    // before any values are compared.
    QVERIFY(holdsWholeRange(*seriesNamed<LineSeries>(form, "Series1")));
    QVERIFY(holdsWholeRange(*seriesNamed<LineSeries>(form, "Series2")));
    QVERIFY(holdsWholeRange(*seriesNamed<LineSeries>(form, "Series5")));
    // An empty text means that the curves agree; otherwise it goes into the failure message behind
    // the series' name.
    const std::string red = firstDifference(curveNamed(form, "Series1"), right.points);
    QVERIFY2(red.empty(), ("Series1: " + red).c_str());
    const std::string green = firstDifference(curveNamed(form, "Series2"), left.points);
    QVERIFY2(green.empty(), ("Series2: " + green).c_str());
    const std::string blue = firstDifference(curveNamed(form, "Series5"), sum.points);
    QVERIFY2(blue.empty(), ("Series5: " + blue).c_str());
}

// Pins the page as it stands before any input: the clock at zero, the timer stopped, the three
// boxes checked and the curves still without points.
void TwoWavePageTest::startUpState()
{
    TForm1& f = form();
    QVERIFY(named<QToolButton>(f, "btn2")->isCheckable());
    QVERIFY(!named<QToolButton>(f, "btn2")->isChecked());
    QVERIFY(!named<QTimer>(f, "Timer1")->isActive());
    QVERIFY(named<QCheckBox>(f, "chw1")->isChecked());
    QVERIFY(named<QCheckBox>(f, "chw2")->isChecked());
    QVERIFY(named<QCheckBox>(f, "chw3")->isChecked());

    // The scroll bar's value is the left wave's length, so its starting 100 must agree with
    // LeftWaveLength below, and its ends 20 and 200 are the lengths that Home and End give in
    // eachTickRefillsCurvesFromState.
    QCOMPARE(named<QScrollBar>(f, "scrolllb")->orientation(), Qt::Horizontal);
    QCOMPARE(named<QScrollBar>(f, "scrolllb")->minimum(), 20);
    QCOMPARE(named<QScrollBar>(f, "scrolllb")->maximum(), 200);
    QCOMPARE(named<QScrollBar>(f, "scrolllb")->value(), 100);
    QCOMPARE(named<QScrollBar>(f, "scrolllb")->singleStep(), 1);
    QCOMPARE(named<QScrollBar>(f, "scrolllb")->pageStep(), 1);
    QCOMPARE(f.state().LeftWaveLength, 100.0);
    // The crest worked out in firstTickDrawsStandingWave has this 30 written into it; if the
    // starting speed changes, both must.
    QCOMPARE(f.state().PairSpeed, 30.0);
    QVERIFY(f.state().SimTime == 0);

    QVERIFY(named<QPlainTextEdit>(f, "Memo1")->isReadOnly());
    QCOMPARE(named<QPlainTextEdit>(f, "Memo1")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(named<QPlainTextEdit>(f, "Memo1")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(named<QPlainTextEdit>(f, "Memo1")->horizontalScrollBarPolicy(),
             Qt::ScrollBarAlwaysOff);
    named<QPlainTextEdit>(f, "Memo1")->setFocus();
    QTest::keyClicks(named<QPlainTextEdit>(f, "Memo1"), QStringLiteral("x"));
    QTest::keyClick(named<QPlainTextEdit>(f, "Memo1"), Qt::Key_Backspace);
    QCOMPARE(named<QPlainTextEdit>(f, "Memo1")->toPlainText(), StoredLegend);

    // Drawn in this order, so that the sum lies over the green wave and the green over the red.
    QCOMPARE(named<Chart>(f, "Chart1")->graphCount(), 3);
    QCOMPARE(named<Chart>(f, "Chart1")->graph(0)->pen().color(), Red);
    QCOMPARE(named<Chart>(f, "Chart1")->graph(1)->pen().color(), Green);
    QCOMPARE(named<Chart>(f, "Chart1")->graph(2)->pen().color(), Blue);
    for (const ChartSeries* series :
         {seriesNamed<LineSeries>(f, "Series1"), seriesNamed<LineSeries>(f, "Series2"),
          seriesNamed<LineSeries>(f, "Series5")}) {
        // Empty but already visible: the first tick only has to add points for the lines to
        // appear, with no box touched.
        QCOMPARE(series->count(), 0);
        QVERIFY(series->lineVisible());
    }
    // The fixed range leaves room for the sum, whose crests reach 40.
    QCOMPARE(named<Chart>(f, "Chart1")->yAxis->range().lower, -50.0);
    QCOMPARE(named<Chart>(f, "Chart1")->yAxis->range().upper, 50.0);

    const QImage picture = named<Chart>(f, "Chart1")->grab().toImage();
    // Two pixels are sampled: one in the margin halfway between the chart's top and the plot, one
    // 3 pixels inside the plot's corner, clear of its border. Both the chart's ground and the
    // plot's must be white.
    const QRect plot = named<Chart>(f, "Chart1")->plotArea();
    QCOMPARE(picture.pixelColor(named<Chart>(f, "Chart1")->width() / 2, plot.top() / 2),
             QColor(Qt::white));
    QCOMPARE(picture.pixelColor(plot.left() + 3, plot.top() + 3), QColor(Qt::white));
}

void TwoWavePageTest::focusFollowsTheTabChain()
{
    TForm1& f = form();
    named<QScrollBar>(f, "scrolllb")->setFocus(Qt::OtherFocusReason);
    QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("scrolllb"));
    for (const QString& next : {QStringLiteral("Memo1"), QStringLiteral("chw1"),
                                QStringLiteral("chw2"), QStringLiteral("chw3")}) {
        // Each Tab goes to whatever holds the focus at that moment, so the order is tested as a
        // chain: one wrong stop puts out those after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(nameOf(QApplication::focusWidget()), next);
    }

    // The Start/Stop button leaves the keyboard where it was.
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("chw3"));
}

// Seven ways of toggling, each before the first tick and with the clock running, make 14 rows. The
// toggled numbers 1 to 3 stand for chw1 to chw3 in the order they are worked, and a box worked an
// even number of times ends as it began: in {3, 1, 2, 3} the third box goes off and on again while
// the first two stay off, which leaves only the sum.
void TwoWavePageTest::checkBoxesChooseDrawnLines_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("bySpace");
    QTest::addColumn<QList<int>>("toggled");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("green");
    QTest::addColumn<bool>("sum");

    for (const bool running : {false, true}) {
        const char* mode = running ? "running" : "before the first tick";
        // addRow formats the name and returns the row itself, so the values can be streamed
        // straight into what the lambda returns.
        auto row = [mode](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", mode, name);
        };
        row("red off, clicked") << running << false << QList<int>{1} << false << true << true;
        row("green off, space") << running << true << QList<int>{2} << true << false << true;
        row("sum off, clicked") << running << false << QList<int>{3} << true << true << false;
        row("only the sum, space") << running << true << QList<int>{1, 2} << false << false << true;
        row("all off, clicked") << running << false << QList<int>{1, 2, 3} << false << false
                                << false;
        row("all off and sum back, space")
            << running << true << QList<int>{3, 1, 2, 3} << false << false << true;
        row("red off and on again, clicked")
            << running << false << QList<int>{1, 1} << true << true << true;
    }
}

// Checks that each box governs its own line at once, and that hiding a line neither fills nor
// freezes its curve. The clicks come first, then a tick, and the lines' visibility is checked on
// both sides of that tick.
void TwoWavePageTest::checkBoxesChooseDrawnLines()
{
    QFETCH(bool, running);
    QFETCH(bool, bySpace);
    QFETCH(QList<int>, toggled);
    QFETCH(bool, red);
    QFETCH(bool, green);
    QFETCH(bool, sum);

    TForm1& f = form();
    if (running) {
        QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
        QVERIFY(tickTwoWaves());
    }
    // The empty first place lets the row's numbers 1 to 3 serve as indexes unchanged; no row uses
    // 0.
    QCheckBox* const boxes[] = {nullptr, named<QCheckBox>(f, "chw1"), named<QCheckBox>(f, "chw2"),
                                named<QCheckBox>(f, "chw3")};
    for (const int number : toggled) {
        QCheckBox* box = boxes[number];
        if (bySpace) {
            box->setFocus(Qt::TabFocusReason);
            QVERIFY(box->hasFocus());
            QTest::keyClick(box, Qt::Key_Space);
        } else {
            clickBox(box);
        }
    }
    QCOMPARE(named<QCheckBox>(f, "chw1")->isChecked(), red);
    QCOMPARE(named<QCheckBox>(f, "chw2")->isChecked(), green);
    QCOMPARE(named<QCheckBox>(f, "chw3")->isChecked(), sum);
    QCOMPARE(seriesNamed<LineSeries>(f, "Series1")->lineVisible(), red);
    QCOMPARE(seriesNamed<LineSeries>(f, "Series2")->lineVisible(), green);
    QCOMPARE(seriesNamed<LineSeries>(f, "Series5")->lineVisible(), sum);

    if (running) {
        // Hidden or not, every curve follows the clock, so a box checked again shows it as it is
        // now.
        QVERIFY(tickTwoWaves());
        verifyCurvesMatchState(f);
    } else {
        // Working the boxes before the first tick must not compute anything: the series are still
        // empty, whatever is shown.
        for (const ChartSeries* series :
             {seriesNamed<LineSeries>(f, "Series1"), seriesNamed<LineSeries>(f, "Series2"),
              seriesNamed<LineSeries>(f, "Series5")})
            QCOMPARE(series->count(), 0);
        // The timer was never started in these rows, so its handler is called directly to take one
        // clock step.
        f.Timer1Timer();
        verifyCurvesMatchState(f);
    }
    // Asked again because the tick has just refilled all three series, and refilling must not
    // bring back a hidden line.
    QCOMPARE(seriesNamed<LineSeries>(f, "Series1")->lineVisible(), red);
    QCOMPARE(seriesNamed<LineSeries>(f, "Series2")->lineVisible(), green);
    QCOMPARE(seriesNamed<LineSeries>(f, "Series5")->lineVisible(), sum);
}

void TwoWavePageTest::anyBoxAppliesAllThree_data()
{
    QTest::addColumn<int>("clicked");
    QTest::newRow("chw1") << 1;
    QTest::newRow("chw2") << 2;
    QTest::newRow("chw3") << 3;
}

// Shows that each box's click handler applies the state of all three boxes and not only its own.
// With chw2 as the clicked one, chw1 and chw3 are first unchecked in silence, and the click on
// chw2 must then hide all three lines.
void TwoWavePageTest::anyBoxAppliesAllThree()
{
    QFETCH(int, clicked);

    TForm1& f = form();
    QCheckBox* const boxes[] = {nullptr, named<QCheckBox>(f, "chw1"), named<QCheckBox>(f, "chw2"),
                                named<QCheckBox>(f, "chw3")};
    // The other two boxes change without a click, so their handlers never run; only the clicked
    // box's handler can bring the lines in line with them.
    for (int other = 1; other <= 3; ++other) {
        if (other != clicked)
            boxes[other]->setChecked(false);
    }
    // Without this check the end of the test would prove little: the lines must still be visible
    // now, so that their vanishing can only come from the click.
    QVERIFY(seriesNamed<LineSeries>(f, "Series1")->lineVisible()
            && seriesNamed<LineSeries>(f, "Series2")->lineVisible()
            && seriesNamed<LineSeries>(f, "Series5")->lineVisible());

    clickBox(boxes[clicked]);
    QVERIFY(!boxes[clicked]->isChecked());
    QVERIFY(!seriesNamed<LineSeries>(f, "Series1")->lineVisible());
    QVERIFY(!seriesNamed<LineSeries>(f, "Series2")->lineVisible());
    QVERIFY(!seriesNamed<LineSeries>(f, "Series5")->lineVisible());
}

// Counts redraws to show that a box costs one when it changes a line's visibility, and that
// applying the same states again costs none.
void TwoWavePageTest::visibilityChangeRedrawsOnlyWhenItChanges()
{
    TForm1& f = form();
    f.Timer1Timer();
    // Lets the redraw belonging to the tick finish before the spy is made, or it would be counted
    // with those of the clicks.
    letEventLoopRun();
    QSignalSpy redraws(named<Chart>(f, "Chart1"), &Chart::redrawn);

    clickBox(named<QCheckBox>(f, "chw2"));
    letEventLoopRun();
    QVERIFY(!seriesNamed<LineSeries>(f, "Series2")->lineVisible());
    QCOMPARE(redraws.count(), 1);

    // Both handlers are called with no box changed since the last click, so they find each line as
    // it should be and the count stays at 1.
    f.chw1Click();
    f.chw3Click();
    letEventLoopRun();
    QCOMPARE(redraws.count(), 1);

    named<QCheckBox>(f, "chw3")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(named<QCheckBox>(f, "chw3"), Qt::Key_Space);
    letEventLoopRun();
    QVERIFY(!seriesNamed<LineSeries>(f, "Series5")->lineVisible());
    QCOMPARE(redraws.count(), 2);
}

// The one test that waits for the real timer: its first tick comes one interval after Start, not
// at once, and draws the curves a clock step on.
void TwoWavePageTest::firstTickDrawsStandingWave()
{
    TForm1& f = form();
    QSignalSpy redraws(named<Chart>(f, "Chart1"), &Chart::redrawn);
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QVERIFY(tickTwoWaves());
    // Stopped again at once, so that the state and the curves checked below are those of exactly
    // one tick.
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    letEventLoopRun();
    QCOMPARE(redraws.count(), 1);
    // The hexadecimal literal is the double nearest to 0.1, one clock step. It is compared bit for
    // bit, and hex() shows a difference that decimal digits might round away.
    QVERIFY2(f.state().SimTime == 0x1.999999999999ap-4, hex(f.state().SimTime).c_str());

    verifyCurvesMatchState(f);
    const ChartSeries& sum = *seriesNamed<LineSeries>(f, "Series5");
    QVERIFY2(sum.point(0).y() == 0, hex(sum.point(0).y()).c_str());
    // Both waves start with the length 100, so they cancel each half wavelength: at 50, 100 and so
    // on up to 1000. Away from x = 0 the sines of multiples of pi are not exactly zero in floating
    // point, hence the small tolerance.
    for (int node = 50; node <= LastMetre; node += 50)
        QVERIFY2(std::abs(sum.point(node).y()) < 1e-12,
                 ("x = " + std::to_string(node) + ": " + hex(sum.point(node).y())).c_str());
    const long double t = f.state().SimTime;
    // A quarter wavelength from the node at 0 the sum swings at its full 40. At t = 0.1 the phase
    // is 2 pi x 30 x 0.1 / 100 = 0.06 pi, whose cosine is about 0.982, so the value is about
    // 39.29.
    const double crest = static_cast<double>(40 * std::cos(2 * Pi * 30 * t / 100));
    QVERIFY2(std::abs(sum.point(25).y() - crest) < 1e-9,
             (hex(sum.point(25).y()) + " against " + hex(crest)).c_str());
}

// Qt::Key_unknown stands for no key at all. Home and End send the scroll bar to its ends, 20 and
// 200, so the curves are also checked at the shortest and the longest left wave it allows.
void TwoWavePageTest::eachTickRefillsCurvesFromState_data()
{
    QTest::addColumn<Qt::Key>("keyBefore");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("leftWaveLength");

    QTest::newRow("first tick") << Qt::Key_unknown << 1 << 100.0;
    QTest::newRow("third tick") << Qt::Key_unknown << 3 << 100.0;
    QTest::newRow("shortest green wave") << Qt::Key_Home << 2 << 20.0;
    QTest::newRow("longest green wave") << Qt::Key_End << 2 << 200.0;
}

void TwoWavePageTest::eachTickRefillsCurvesFromState()
{
    QFETCH(Qt::Key, keyBefore);
    QFETCH(int, ticks);
    QFETCH(double, leftWaveLength);

    TForm1& f = form();
    if (keyBefore != Qt::Key_unknown) {
        named<QScrollBar>(f, "scrolllb")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(named<QScrollBar>(f, "scrolllb"), keyBefore);
    }
    // The new length must be in the state before any tick: the scroll bar writes it there itself,
    // and the next tick only reads it.
    QCOMPARE(f.state().LeftWaveLength, leftWaveLength);
    QSignalSpy redraws(named<Chart>(f, "Chart1"), &Chart::redrawn);
    for (int tick = 0; tick < ticks; ++tick) {
        f.Timer1Timer();
        // Run inside the loop so that each tick's redraw is delivered before the next tick, which
        // lets the count below be held to one redraw for each tick.
        letEventLoopRun();
    }
    QCOMPARE(redraws.count(), ticks);
    verifyCurvesMatchState(f);
}

// Follows the button through an abandoned press, a start, a stop and a second start. The stopped
// stretch is compared with copies taken at the stop, so that both the clock and the curves are
// shown to stand still.
void TwoWavePageTest::startAndStop()
{
    TForm1& f = form();
    QSignalSpy ticks(named<QTimer>(f, "Timer1"), &QTimer::timeout);

    // A release away from the button is no click.
    QTest::mousePress(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QTest::mouseRelease(named<QToolButton>(f, "btn2"), Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(!named<QToolButton>(f, "btn2")->isChecked());
    QCOMPARE(named<QToolButton>(f, "btn2")->text(), QStringLiteral("Start"));
    QVERIFY(!named<QTimer>(f, "Timer1")->isActive());

    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QVERIFY(named<QToolButton>(f, "btn2")->isChecked());
    QCOMPARE(named<QToolButton>(f, "btn2")->text(), QStringLiteral("Stop"));
    QVERIFY(named<QTimer>(f, "Timer1")->isActive());
    letEventLoopRun();
    // Start by itself gives no tick and draws nothing; the curves wait for the first timeout.
    QCOMPARE(ticks.count(), 0);
    QCOMPARE(seriesNamed<LineSeries>(f, "Series5")->count(), 0);

    QVERIFY(tickTwoWaves());
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QVERIFY(!named<QToolButton>(f, "btn2")->isChecked());
    QCOMPARE(named<QToolButton>(f, "btn2")->text(), QStringLiteral("Start"));
    QVERIFY(!named<QTimer>(f, "Timer1")->isActive());
    // Taken after the stop, as copies of the points and not references to the series, so that a
    // later refill could not change both sides of the comparison.
    const int ticksWhenStopped = ticks.count();
    const double simTime = f.state().SimTime;
    const std::vector<CurvePoint> red = curveNamed(f, "Series1");
    const std::vector<CurvePoint> green = curveNamed(f, "Series2");
    const std::vector<CurvePoint> sum = curveNamed(f, "Series5");

    // A stopped timer has no tick to give.
    QVERIFY(!tickTwoWaves());
    QCOMPARE(ticks.count(), ticksWhenStopped);
    QVERIFY(f.state().SimTime == simTime);
    QCOMPARE(seriesNamed<LineSeries>(f, "Series1")->count(), CurvePointCount);
    QVERIFY(samePoints(curveNamed(f, "Series1"), red));
    QVERIFY(samePoints(curveNamed(f, "Series2"), green));
    QVERIFY(samePoints(curveNamed(f, "Series5"), sum));

    // Starting again goes on from the clock as it stands.
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QVERIFY(tickTwoWaves());
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    // Strictly greater is what tells going on from starting over: one tick had brought the clock
    // to 0.1, and a clock set back to zero would reach only 0.1 again.
    QVERIFY(f.state().SimTime > simTime);
    verifyCurvesMatchState(f);
}

void TwoWavePageTest::bothPagesShareTheClock_data()
{
    QTest::addColumn<bool>("twoWavePageFirst");
    QTest::newRow("two-wave page started first") << true;
    QTest::newRow("single-wave page started first") << false;
}

// Both timers move the one SimTime on, so with both pages running it advances by a step for each
// tick of either. The order matters to the curves, because each page draws at the clock as it
// stands when its own timer ticks.
void TwoWavePageTest::bothPagesShareTheClock()
{
    QFETCH(bool, twoWavePageFirst);

    TForm1& f = form();
    QSignalSpy pairTicks(named<QTimer>(f, "Timer1"), &QTimer::timeout);
    QSignalSpy singleTicks(named<QTimer>(f, "Timer2"), &QTimer::timeout);
    // The other page's button can be clicked only while that page is shown, so the lambda turns to
    // it, starts it and comes back, leaving btn2 visible for a click.
    auto startSinglePage = [&f] {
        named<QTabWidget>(f, "PageControl1")->setCurrentWidget(named(f, "TabSheet1"));
        QTest::mouseClick(named<QToolButton>(f, "btn1"), Qt::LeftButton);
        named<QTabWidget>(f, "PageControl1")->setCurrentWidget(named(f, "TabSheet2"));
    };
    if (twoWavePageFirst) {
        QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
        startSinglePage();
    } else {
        startSinglePage();
        QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    }
    QVERIFY(named<QTimer>(f, "Timer1")->isActive());
    QVERIFY(named<QTimer>(f, "Timer2")->isActive());

    // One tick of each, in the order the pages were started.
    if (twoWavePageFirst) {
        QVERIFY(tickTwoWaves());
        QVERIFY(tickSingleWave());
    } else {
        QVERIFY(tickSingleWave());
        QVERIFY(tickTwoWaves());
    }
    const double simTime = f.state().SimTime;
    QCOMPARE(pairTicks.count(), 1);
    QCOMPARE(singleTicks.count(), 1);
    // Two steps of 0.1 make 0.2. Adding 0.1 to itself only doubles it, which is exact in binary,
    // so the sum can be compared with == in either order.
    QVERIFY2(simTime == 0x1.999999999999ap-3, hex(simTime).c_str());

    // This page drew at the clock as its own tick left it: 0.1 s when it ticked first, else 0.2 s.
    WaveState atPairTick = f.state();
    // Only the time is put back; the rest of the state has not changed since. The form's present
    // state would not do when this page ticked first, since the other page's tick has moved the
    // clock on after these curves were drawn.
    atPairTick.SimTime = twoWavePageFirst ? 0x1.999999999999ap-4 : 0x1.999999999999ap-3;
    verifyCurvesMatch(f, atPairTick);
}

// Each timer must answer to its own button alone. The tabs are changed by call and by Ctrl+Tab,
// with both pages running and then with one stopped, and after the changes the timers' states and
// button texts are checked.
void TwoWavePageTest::switchingTabsStartsAndStopsNothing()
{
    TForm1& f = form();
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    named<QTabWidget>(f, "PageControl1")->setCurrentWidget(named(f, "TabSheet1"));
    QTest::mouseClick(named<QToolButton>(f, "btn1"), Qt::LeftButton);
    QVERIFY(named<QTimer>(f, "Timer1")->isActive());
    QVERIFY(named<QTimer>(f, "Timer2")->isActive());

    named<QTabWidget>(f, "PageControl1")->setCurrentIndex(1);
    // Ctrl+Tab has to be pressed on a widget inside the page, as a pupil would, so that it travels
    // up to the tab widget. From index 1 it goes round to 0, and the second press below returns to
    // 1.
    named<QScrollBar>(f, "scrolllb")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(named<QScrollBar>(f, "scrolllb"), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(named<QTabWidget>(f, "PageControl1")->currentIndex(), 0);
    QVERIFY(named<QTimer>(f, "Timer1")->isActive());
    QVERIFY(named<QTimer>(f, "Timer2")->isActive());
    QCOMPARE(named<QToolButton>(f, "btn2")->text(), QStringLiteral("Stop"));

    // The page that held the scroll bar is now hidden, so the key goes to whichever widget has the
    // focus after the change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(named<QTabWidget>(f, "PageControl1")->currentIndex(), 1);
    QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
    QVERIFY(!named<QTimer>(f, "Timer1")->isActive());
    // Stopping this page leaves the other one running, although the two share a clock.
    QVERIFY(named<QTimer>(f, "Timer2")->isActive());

    // Away and back again with one page stopped and one running: showing a page must neither start
    // its timer again nor stop the other's.
    named<QTabWidget>(f, "PageControl1")->setCurrentIndex(0);
    named<QTabWidget>(f, "PageControl1")->setCurrentIndex(1);
    QVERIFY(!named<QTimer>(f, "Timer1")->isActive());
    QVERIFY(named<QTimer>(f, "Timer2")->isActive());
    QCOMPARE(named<QToolButton>(f, "btn2")->text(), QStringLiteral("Start"));
    QCOMPARE(named<QToolButton>(f, "btn1")->text(), QStringLiteral("Stop"));
}

// Makes the QApplication before the test object runs, so qApp is valid by the time initTestCase
// configures it.
QTEST_MAIN(TwoWavePageTest)
#include "two_wave_page_test.moc"
