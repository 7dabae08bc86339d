// SPDX-License-Identifier: GPL-3.0-or-later
// The single-wave page driven as a pupil drives it: keys and clicks on the bars, the Start/Stop
// button, and the ticks of its timer. The ticks are sent by the test (a TickGate holds back the
// timers' own), so that what is checked never depends on the speed of the machine; one test lets
// the real timer tick.
#include "startup/application.h"
#include "wave_sampling.h"
#include "widgets/chart.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <vector>

using namespace kymalo;

namespace {

// Drives the single-wave page of a real window through its widgets and checks the texts, the wave
// state and the curves that result. Each test gets a new window from init(), finds its widgets by
// object name, moves bars or clicks the button, and sends ticks with tickSingleWave(). Moving a
// bar changes the state and the texts at once, while the curves and the clock change only on a
// tick, and a tick is accepted only between Start and Stop. Expected curves come from calling
// sin3() directly with the bar values and the clock time of that tick.
constexpr int HintWakeUpMs = 500;

QScrollBar* barNamed(const TForm1& form, const QString& name)
{
    return named<QScrollBar>(form, name);
}

// Gives the bar the focus as the Tab key would, then sends the key the given number of times. With
// a single step of 1, 20 presses of Right take a bar from 100 to 120; Home and End go to the
// minimum and maximum in one press.
void press(QScrollBar* bar, Qt::Key key, int times = 1)
{
    bar->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < times; ++i)
        QTest::keyClick(bar, key);
}

}  // namespace

class SingleWavePageTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void scrollBars_data();
    void scrollBars();
    void stackingOrder();
    void tabStopsAreTheThreeBars();
    void clicksLeaveTheFocusWhereItIs();
    void hintsWakeAfterHalfASecond();
    void chartsStayEmptyUntilTheFirstTick();

    void draggingTheThumbCountsEveryPosition();

    void wavelengthRewritesItsTexts();
    void speedRewritesItsTexts();
    void periodAndFrequencyAtTheEnds_data();
    void periodAndFrequencyAtTheEnds();
    void frequencyIsTheInverseOfTheShownPeriod_data();
    void frequencyIsTheInverseOfTheShownPeriod();
    void amplitudeBarTouchesOnlyItsText_data();
    void amplitudeBarTouchesOnlyItsText();

    void decimalSeparatorFollowsALocaleChange();
    void decimalSeparatorIsReadAtStartUp();

    void buttonStartsAndStops();
    void pressReleasedOutsideTheButtonChangesNothing();
    void firstTickDrawsTheCurrentValuesOneStepLater();
    void eachTickRedrawsEachChartOnceAndFull();
    void stopFreezesTheCurvesAndBarsMoveOnlyTheTexts();
    void keepsTickingBehindTheOtherPage();

private:
    // The default locale in force once the application is configured. cleanup() puts it back,
    // because one test replaces the default for the whole process.
    QLocale mStartLocale;
};

void SingleWavePageTest::initTestCase()
{
    configureApplication(*qApp);
    // Read after configureApplication(), so that whatever default the set-up leaves is the one
    // restored between tests.
    mStartLocale = QLocale();
}

void SingleWavePageTest::init()
{
    // The window has to be active, not merely shown: QApplication::focusWidget() names no widget
    // while the application has no active window, and the focus tests rely on it. A failure here
    // keeps the test body from running.
    QVERIFY(openWindow(Until::Active));
    QVERIFY(openErrorBoxes().isEmpty());
}

void SingleWavePageTest::cleanup()
{
    closeWindow();
    // Done here rather than at the end of the test that changes the locale, so it also happens
    // when that test fails half way.
    QLocale::setDefault(mStartLocale);
}

void SingleWavePageTest::scrollBars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("position");

    // These start positions are the base of the numbers in the later tests: an amplitude of 50, a
    // wavelength of 100 m and a speed of 30 m/s, which make a period of 100 / 30 = 3.333 s.
    QTest::newRow("scrolla") << "scrolla" << Qt::Vertical << 0 << 100 << 50;
    QTest::newRow("scrolll") << "scrolll" << Qt::Horizontal << 40 << 200 << 100;
    QTest::newRow("scrollv") << "scrollv" << Qt::Horizontal << 10 << 100 << 30;
}

void SingleWavePageTest::scrollBars()
{
    QFETCH(QString, name);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, position);
    const QScrollBar* bar = barNamed(*mForm, name);

    QCOMPARE(bar->orientation(), orientation);
    QCOMPARE(bar->minimum(), minimum);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), position);
    // Both steps are 1, so the other tests can count key presses as units of the quantity.
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 1);
    // With tracking on, the bar reports its value while the thumb is still held. The dragging test
    // depends on that.
    QVERIFY(bar->hasTracking());
    // The vertical bar has its minimum at the top, so the amplitude has to run against the bar's
    // value: position 0 stands for 100 u.
    QVERIFY(!bar->invertedAppearance());
}

void SingleWavePageTest::stackingOrder()
{
    QWidgetList stacked;
    // Qt keeps child widgets in stacking order, the lowest first, and raising one moves it to the
    // end of the list. Children that are not widgets are left out, and widgets nested deeper, as
    // in a group box, do not appear.
    for (QObject* child : named(*mForm, "TabSheet1")->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            stacked << widget;
    }
    const QWidgetList stored{
        named<QToolButton>(*mForm, "btn1"),   named<QLabel>(*mForm, "Label1"),
        named<QLabel>(*mForm, "Label2"),      named<QLabel>(*mForm, "Label7"),
        named<PictureBox>(*mForm, "Image1"),  named<Chart>(*mForm, "Chart2"),
        named<QScrollBar>(*mForm, "scrolla"), named<Chart>(*mForm, "Chart3"),
        named<QScrollBar>(*mForm, "scrolll"), named<QGroupBox>(*mForm, "GroupBox1"),
        named<QScrollBar>(*mForm, "scrollv")};
    // Compares the pointers in order, so a missing, an added or a moved direct child fails alike.
    QCOMPARE(stacked, stored);
    // The strip's right-most column lies over the wave chart's left-most one.
    QCOMPARE(named(*mForm, "TabSheet1")->childAt(72, 100), named<Chart>(*mForm, "Chart3"));
}

void SingleWavePageTest::tabStopsAreTheThreeBars()
{
    named<QScrollBar>(*mForm, "scrolla")->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), named<QScrollBar>(*mForm, "scrolla"));
    // The key goes to the bar that has the focus, and Tab moves on to the next widget that accepts
    // it. Any other tab stop between two bars would turn up here in place of the expected one.
    QTest::keyClick(named<QScrollBar>(*mForm, "scrolla"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), named<QScrollBar>(*mForm, "scrolll"));
    QTest::keyClick(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), named<QScrollBar>(*mForm, "scrollv"));
    // One step back from the last bar shows that the order holds in the other direction too.
    QTest::keyClick(named<QScrollBar>(*mForm, "scrollv"), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), named<QScrollBar>(*mForm, "scrolll"));
}

void SingleWavePageTest::clicksLeaveTheFocusWhereItIs()
{
    named<QScrollBar>(*mForm, "scrolll")->setFocus(Qt::TabFocusReason);
    // btn1 twice, to leave the page stopped.
    const QWidgetList controls{
        named<QToolButton>(*mForm, "btn1"),   named<QToolButton>(*mForm, "btn1"),
        named<Chart>(*mForm, "Chart2"),       named<Chart>(*mForm, "Chart3"),
        named<QLabel>(*mForm, "Label1"),      named<QLabel>(*mForm, "Label9"),
        named<QGroupBox>(*mForm, "GroupBox1")};
    for (QWidget* control : controls) {
        // The focus is checked after each click and not once at the end, so a control that takes
        // it cannot be hidden by a later one that gives it back.
        QTest::mouseClick(control, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), named<QScrollBar>(*mForm, "scrolll"));
    }
}

void SingleWavePageTest::hintsWakeAfterHalfASecond()
{
    // Asks the style for its delay with the label as the widget concerned. No hint is shown and no
    // time is spent waiting.
    QCOMPARE(mForm->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr,
                                       named<QLabel>(*mForm, "Label4")),
             HintWakeUpMs);
}

void SingleWavePageTest::chartsStayEmptyUntilTheFirstTick()
{
    QCOMPARE(seriesNamed<LineSeries>(*mForm, "Series3")->count(), 0);
    QCOMPARE(seriesNamed<PointSeries>(*mForm, "Series4")->count(), 0);
    // All three bars are moved, because each has a handler that could draw or start the timer.
    // None may do so.
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Right);
    press(named<QScrollBar>(*mForm, "scrollv"), Qt::Key_Right);
    press(named<QScrollBar>(*mForm, "scrolla"), Qt::Key_Down);
    QVERIFY(!named<QTimer>(*mForm, "Timer2")->isActive());
    // With Timer2 stopped the helper delivers no tick and returns false, so the series and the
    // clock below must be untouched.
    QVERIFY(!tickSingleWave());
    QCOMPARE(seriesNamed<LineSeries>(*mForm, "Series3")->count(), 0);
    QCOMPARE(seriesNamed<PointSeries>(*mForm, "Series4")->count(), 0);
    // QCOMPARE allows doubles a relative tolerance, but against 0.0 that tolerance is nothing, so
    // this is an exact check.
    QCOMPARE(mForm->state().SimTime, 0.0);
}

void SingleWavePageTest::draggingTheThumbCountsEveryPosition()
{
    QScrollBar* bar = named<QScrollBar>(*mForm, "scrolll");
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    QStringList wavelengthTexts;
    // Qt calls slots in the order they were connected. The form's own handler was connected when
    // the form was built, so this one reads Label2 after it has been rewritten for the new
    // position.
    connect(bar, &QScrollBar::valueChanged, mForm.get(),
            [&] { wavelengthTexts << named<QLabel>(*mForm, "Label2")->text(); });
    const QPoint grip = scrollBarPart(*bar, QStyle::SC_ScrollBarSlider);

    // The thumb is moved one pixel at a time for 40 pixels. How many positions a pixel is worth
    // depends on the length of the bar, so the checks below ask only for rising values and not for
    // an exact count.
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    for (int dx = 1; dx <= 40; ++dx)
        QTest::mouseMove(bar, grip + QPoint(dx, 0));
    QVERIFY(bar->isSliderDown());

    // Before the thumb is let go, each new position on the way has been a change of its own.
    QVERIFY(changes.count() > 1);
    // The start position of scrolll. Since each value must be greater than the one before, the
    // first change has to lie above 100, and a repeated or backward position fails.
    int previous = 100;
    for (int i = 0; i < changes.count(); ++i) {
        const int position = changes.at(i).front().toInt();
        QVERIFY(position > previous);
        QCOMPARE(wavelengthTexts.at(i), QStringLiteral("%1 m").arg(position));
        previous = position;
    }
    // The last reported position is also where the bar and the state stand, so no movement went
    // unreported.
    QCOMPARE(bar->value(), previous);
    QCOMPARE(mForm->state().SingleWaveLength, double(previous));

    const int changesWhileDragging = changes.count();
    // Released at the very point of the last move, so letting go brings no new position and must
    // not emit another change.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(40, 0));
    QCOMPARE(bar->value(), previous);
    QCOMPARE(changes.count(), changesWhileDragging);
}

void SingleWavePageTest::wavelengthRewritesItsTexts()
{
    // 20 steps from 100 give 120 m. At the unchanged 30 m/s the period is 120 / 30 = 4.000 s and
    // the frequency 1 / 4 = 0.250 Hz.
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Right, 20);
    QCOMPARE(mForm->state().SingleWaveLength, 120.0);
    QCOMPARE(named<QLabel>(*mForm, "Label2")->text(), QStringLiteral("120 m"));
    QCOMPARE(named<QLabel>(*mForm, "Label3")->text(), QStringLiteral("120 m"));
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("4.000 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0.250 Hz"));
    // Label7 still has its start-up text with the "c: " in front. The speed handler writes it
    // without that, so this shows that a wavelength change does not run it.
    QCOMPARE(named<QLabel>(*mForm, "Label7")->text(), QStringLiteral("c: 30 m/s"));
    QCOMPARE(named<QLabel>(*mForm, "Label6")->text(), QStringLiteral("30 m/s"));
    QCOMPARE(named<QLabel>(*mForm, "Label1")->text(), QStringLiteral("Amplitude: 50 u"));

    // Back at the start position the texts are the computed ones, not the start-up ones.
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Left, 20);
    QCOMPARE(mForm->state().SingleWaveLength, 100.0);
    QCOMPARE(named<QLabel>(*mForm, "Label2")->text(), QStringLiteral("100 m"));
    QCOMPARE(named<QLabel>(*mForm, "Label3")->text(), QStringLiteral("100 m"));
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("3.333 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0.300 Hz"));
    // The label is resized to its text each time, so its size must match the hint for the shorter
    // text as well.
    QCOMPARE(named<QLabel>(*mForm, "Label2")->size(), named<QLabel>(*mForm, "Label2")->sizeHint());
}

void SingleWavePageTest::speedRewritesItsTexts()
{
    // Steps the bar by its slider action, with neither focus nor keys: 30 + 15 = 45 m/s. The
    // period becomes 100 / 45 = 2.222 s and the frequency 0.450 Hz.
    for (int i = 0; i < 15; ++i)
        named<QScrollBar>(*mForm, "scrollv")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(mForm->state().SingleSpeed, 45.0);
    QCOMPARE(named<QLabel>(*mForm, "Label7")->text(), QStringLiteral("45 m/s"));
    QCOMPARE(named<QLabel>(*mForm, "Label6")->text(), QStringLiteral("45 m/s"));
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("2.222 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0.450 Hz"));
    // The start-up text of Label2, still in place because only the wavelength handler rewrites it.
    QCOMPARE(named<QLabel>(*mForm, "Label2")->text(), QStringLiteral("Longueur d'onde: 100 m"));
    QCOMPARE(named<QLabel>(*mForm, "Label3")->text(), QStringLiteral("100 m"));
    QCOMPARE(named<QLabel>(*mForm, "Label7")->size(), named<QLabel>(*mForm, "Label7")->sizeHint());
}

void SingleWavePageTest::periodAndFrequencyAtTheEnds_data()
{
    QTest::addColumn<Qt::Key>("wavelengthKey");
    QTest::addColumn<Qt::Key>("speedKey");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("frequency");

    // Home takes scrolll to its minimum of 40 and End takes scrollv to its maximum of 100, so the
    // period is 40 / 100 = 0.400 s, the shortest the bars allow. The other row gives the longest,
    // 200 / 10 = 20.000 s.
    QTest::newRow("wavelength 40, speed 100") << Qt::Key_Home << Qt::Key_End << "0.400 s"
                                              << "2.500 Hz";
    QTest::newRow("wavelength 200, speed 10") << Qt::Key_End << Qt::Key_Home << "20.000 s"
                                              << "0.050 Hz";
}

void SingleWavePageTest::periodAndFrequencyAtTheEnds()
{
    QFETCH(Qt::Key, wavelengthKey);
    QFETCH(Qt::Key, speedKey);
    QFETCH(QString, period);
    QFETCH(QString, frequency);

    press(named<QScrollBar>(*mForm, "scrolll"), wavelengthKey);
    press(named<QScrollBar>(*mForm, "scrollv"), speedKey);
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), period);
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), frequency);
}

// Every bar position where the frequency computed as speed over wavelength would show another
// text than the inverse of the stored period: each of them reads one thousandth off that way.
void SingleWavePageTest::frequencyIsTheInverseOfTheShownPeriod_data()
{
    QTest::addColumn<int>("wavelength");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("frequency");

    // In each row speed over wavelength falls on half a thousandth, here 13 / 80 = 0.1625, so the
    // last bits of the double decide which way the text is rounded. The inverse of the period
    // gives 0.162 here, but 0.238 for 19 / 80 = 0.2375, so the direction cannot be told from the
    // decimal value.
    QTest::newRow("80 m at 13 m/s") << 80 << 13 << "6.154 s"
                                    << "0.162 Hz";
    QTest::newRow("80 m at 19 m/s") << 80 << 19 << "4.211 s"
                                    << "0.238 Hz";
    QTest::newRow("80 m at 23 m/s") << 80 << 23 << "3.478 s"
                                    << "0.288 Hz";
    QTest::newRow("80 m at 37 m/s") << 80 << 37 << "2.162 s"
                                    << "0.462 Hz";
    QTest::newRow("80 m at 39 m/s") << 80 << 39 << "2.051 s"
                                    << "0.488 Hz";
    QTest::newRow("80 m at 41 m/s") << 80 << 41 << "1.951 s"
                                    << "0.513 Hz";
    QTest::newRow("80 m at 49 m/s") << 80 << 49 << "1.633 s"
                                    << "0.612 Hz";
    QTest::newRow("80 m at 61 m/s") << 80 << 61 << "1.311 s"
                                    << "0.763 Hz";
    QTest::newRow("80 m at 63 m/s") << 80 << 63 << "1.270 s"
                                    << "0.788 Hz";
    QTest::newRow("80 m at 69 m/s") << 80 << 69 << "1.159 s"
                                    << "0.862 Hz";
    QTest::newRow("80 m at 73 m/s") << 80 << 73 << "1.096 s"
                                    << "0.913 Hz";
    QTest::newRow("80 m at 79 m/s") << 80 << 79 << "1.013 s"
                                    << "0.987 Hz";
    QTest::newRow("80 m at 97 m/s") << 80 << 97 << "0.825 s"
                                    << "1.213 Hz";
    // This ratio, 0.1125, has no row at 80 m, where it would need 9 m/s and the bar starts at 10.
    // The other 160 m rows repeat ratios from above with both numbers doubled, and so show the
    // same texts.
    QTest::newRow("160 m at 18 m/s") << 160 << 18 << "8.889 s"
                                     << "0.112 Hz";
    QTest::newRow("160 m at 26 m/s") << 160 << 26 << "6.154 s"
                                     << "0.162 Hz";
    QTest::newRow("160 m at 38 m/s") << 160 << 38 << "4.211 s"
                                     << "0.238 Hz";
    QTest::newRow("160 m at 46 m/s") << 160 << 46 << "3.478 s"
                                     << "0.288 Hz";
    QTest::newRow("160 m at 74 m/s") << 160 << 74 << "2.162 s"
                                     << "0.462 Hz";
    QTest::newRow("160 m at 78 m/s") << 160 << 78 << "2.051 s"
                                     << "0.488 Hz";
    QTest::newRow("160 m at 82 m/s") << 160 << 82 << "1.951 s"
                                     << "0.513 Hz";
    QTest::newRow("160 m at 98 m/s") << 160 << 98 << "1.633 s"
                                     << "0.612 Hz";
}

void SingleWavePageTest::frequencyIsTheInverseOfTheShownPeriod()
{
    QFETCH(int, wavelength);
    QFETCH(int, speed);
    QFETCH(QString, period);
    QFETCH(QString, frequency);

    // The speed first, then the wavelength: the texts shown are those of the last handler.
    named<QScrollBar>(*mForm, "scrollv")->setValue(speed);
    // setValue() emits a change only when the value differs. Neither 80 nor 160 is the start
    // position of 100, so the wavelength handler is sure to run and to use the speed set just
    // before.
    named<QScrollBar>(*mForm, "scrolll")->setValue(wavelength);
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), period);
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), frequency);
}

void SingleWavePageTest::amplitudeBarTouchesOnlyItsText_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("amplitude");

    // The amplitude is 100 less the bar's value. Home goes to value 0, which is 100 u; End goes to
    // 100, which is 0 u; one press of Down goes from 50 to 51, which is 49 u.
    QTest::newRow("top end") << Qt::Key_Home << "Amplitude: 100 u" << 100.0;
    QTest::newRow("bottom end") << Qt::Key_End << "Amplitude: 0 u" << 0.0;
    QTest::newRow("one step down") << Qt::Key_Down << "Amplitude: 49 u" << 49.0;
}

void SingleWavePageTest::amplitudeBarTouchesOnlyItsText()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, text);
    QFETCH(double, amplitude);

    press(named<QScrollBar>(*mForm, "scrolla"), key);
    QCOMPARE(named<QLabel>(*mForm, "Label1")->text(), text);
    QCOMPARE(named<QLabel>(*mForm, "Label1")->size(), named<QLabel>(*mForm, "Label1")->sizeHint());
    QCOMPARE(mForm->state().SingleAmplitude, amplitude);
    // Label9 and Label11 keep their start-up texts, one with a point and one with a comma. Any
    // recalculation would have written three decimals to both.
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("3.3 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0,3 Hz"));
    // The period and frequency stay 0 in the state until the wavelength or the speed is first
    // changed, even though the labels already show values.
    QCOMPARE(mForm->state().SinglePeriod, 0.0);
    QCOMPARE(mForm->state().SingleFrequency, 0.0);
}

void SingleWavePageTest::decimalSeparatorFollowsALocaleChange()
{
    // One step out and one back: the value is 100 again, but the handler has run twice and
    // replaced the start-up "3.3 s" with a computed text.
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Right);
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Left);
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("3.333 s"));

    mForm->setLocale(QLocale(QLocale::French, QLocale::France));
    // The same pair of steps makes the page write its texts again, now with the locale just given
    // to the form. The numbers are equal, so only the separator may differ.
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Right);
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Left);
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("3,333 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0,300 Hz"));
    // Whole numbers carry no separator at all.
    QCOMPARE(named<QLabel>(*mForm, "Label2")->text(), QStringLiteral("100 m"));
}

void SingleWavePageTest::decimalSeparatorIsReadAtStartUp()
{
    // init() has already opened a window under the start locale. The default is changed first and
    // a window opened after it, so that the form is built with French settings from the beginning.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QVERIFY(openWindow(Until::Active));
    // The fixed start-up texts do not follow the settings.
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("3.3 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0,3 Hz"));

    // 15 steps take the speed from 30 to 45, and 100 / 45 is written as 2,222 with no locale
    // change sent to the form.
    press(named<QScrollBar>(*mForm, "scrollv"), Qt::Key_Right, 15);
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("2,222 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0,450 Hz"));
}

void SingleWavePageTest::buttonStartsAndStops()
{
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    QVERIFY(named<QToolButton>(*mForm, "btn1")->isChecked());
    QCOMPARE(named<QToolButton>(*mForm, "btn1")->text(), QStringLiteral("Stop"));
    QVERIFY(named<QTimer>(*mForm, "Timer2")->isActive());
    // QObject::startTimer() returns 0 when it cannot start a timer, so a positive id shows that
    // Timer2 is really registered and not just marked as started.
    QVERIFY(named<QTimer>(*mForm, "Timer2")->timerId() > 0);
    // The other page has a timer of its own, which this button must leave alone.
    QVERIFY(!named<QTimer>(*mForm, "Timer1")->isActive());

    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    QVERIFY(!named<QToolButton>(*mForm, "btn1")->isChecked());
    QCOMPARE(named<QToolButton>(*mForm, "btn1")->text(), QStringLiteral("Start"));
    QVERIFY(!named<QTimer>(*mForm, "Timer2")->isActive());
}

void SingleWavePageTest::pressReleasedOutsideTheButtonChangesNothing()
{
    QSignalSpy clicks(named<QToolButton>(*mForm, "btn1"), &QToolButton::clicked);
    QTest::mousePress(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    // The point is in the button's own coordinates, 20 pixels past its right edge and 20 above its
    // top. A Qt button emits clicked only if the mouse is released over it.
    QTest::mouseRelease(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton, {},
                        QPoint(named<QToolButton>(*mForm, "btn1")->width() + 20, -20));
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!named<QToolButton>(*mForm, "btn1")->isChecked());
    QCOMPARE(named<QToolButton>(*mForm, "btn1")->text(), QStringLiteral("Start"));
    QVERIFY(!named<QTimer>(*mForm, "Timer2")->isActive());
}

void SingleWavePageTest::firstTickDrawsTheCurrentValuesOneStepLater()
{
    // Sets a wavelength of 120, a speed of 100 and an amplitude of 100, all different from the
    // start values, so a curve drawn with stale values would not match.
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Right, 20);
    press(named<QScrollBar>(*mForm, "scrollv"), Qt::Key_End);
    press(named<QScrollBar>(*mForm, "scrolla"), Qt::Key_Home);
    // The other page's ticks move the shared clock on, to 2.5 s.
    for (int tick = 0; tick < 25; ++tick)
        mForm->Timer1Timer();
    // A copy of the state, which stays at this time while the form's own clock moves on.
    WaveState clock = mForm->state();

    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    // Start itself draws nothing: the first wave comes with the first tick.
    letEventLoopRun();
    // Start neither resets the clock nor advances it, so the bits must be the same as before the
    // click.
    QVERIFY(sameBits(mForm->state().SimTime, clock.SimTime));
    QCOMPARE(seriesNamed<LineSeries>(*mForm, "Series3")->count(), 0);
    QVERIFY(tickSingleWave());
    // Stopped straight after the tick, so the time and curves read below belong to that one tick.
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    const double timeAtFirstTick = mForm->state().SimTime;
    const std::vector<CurvePoint> waveAtFirstTick = curveNamed(*mForm, "Series3");
    const std::vector<CurvePoint> sourceAtFirstTick = curveNamed(*mForm, "Series4");

    // Steps the copy with the form's own method instead of comparing with 2.6: a sum of repeated
    // steps of 0.1 need not equal the decimal value in its last bits.
    clock.AdvanceClock();
    QVERIFY(sameBits(timeAtFirstTick, clock.SimTime));
    PointListSink wave;
    PointListSink source;
    // The arguments after the time are wavelength, speed and amplitude, as set by the keys above.
    // The points go into the two lists in the same order as into the charts.
    sin3(timeAtFirstTick, 120, 100, 100, wave, source);
    QCOMPARE(waveAtFirstTick.size(), std::size_t(CurvePointCount));
    QCOMPARE(waveAtFirstTick.front().x, 0.0);
    QCOMPARE(waveAtFirstTick.back().x, 1000.0);
    QVERIFY2(samePoints(waveAtFirstTick, wave.points),
             firstDifference(waveAtFirstTick, wave.points).c_str());
    QCOMPARE(sourceAtFirstTick.size(), std::size_t(1));
    QVERIFY(samePoints(sourceAtFirstTick, source.points));
    // The single point of Series4 is the wave's own first point, at x = 0, so the two charts show
    // the same height there.
    QVERIFY(sourceAtFirstTick.front() == waveAtFirstTick.front());
}

void SingleWavePageTest::eachTickRedrawsEachChartOnceAndFull()
{
    constexpr int Ticks = 3;
    // The spies are in place before Start is clicked, so a redraw caused by the click itself would
    // be counted and make the total too high.
    QSignalSpy waveRedraws(named<Chart>(*mForm, "Chart2"), &Chart::redrawn);
    QSignalSpy sourceRedraws(named<Chart>(*mForm, "Chart3"), &Chart::redrawn);
    QList<int> waveCountsDrawn;
    QList<int> sourceCountsDrawn;
    // Reads the number of points at the moment of each redraw. A chart redrawn while it was being
    // filled, or just after it was cleared, would leave a smaller number in the list.
    connect(named<Chart>(*mForm, "Chart2"), &Chart::redrawn, mForm.get(),
            [&] { waveCountsDrawn << seriesNamed<LineSeries>(*mForm, "Series3")->count(); });
    connect(named<Chart>(*mForm, "Chart3"), &Chart::redrawn, mForm.get(),
            [&] { sourceCountsDrawn << seriesNamed<PointSeries>(*mForm, "Series4")->count(); });

    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    for (int i = 0; i < Ticks; ++i)
        QVERIFY(tickSingleWave());
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    // Any further redraw that was asked for comes now.
    letEventLoopRun();

    QCOMPARE(waveRedraws.count(), Ticks);
    QCOMPARE(sourceRedraws.count(), Ticks);
    // The list must hold the full count three times, once for each tick; the source chart's list
    // holds 1 three times.
    QCOMPARE(waveCountsDrawn, QList<int>(Ticks, CurvePointCount));
    QCOMPARE(sourceCountsDrawn, QList<int>(Ticks, 1));
}

void SingleWavePageTest::stopFreezesTheCurvesAndBarsMoveOnlyTheTexts()
{
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    QVERIFY(tickSingleWave());
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    const double frozenTime = mForm->state().SimTime;
    const std::vector<CurvePoint> wave = curveNamed(*mForm, "Series3");
    const std::vector<CurvePoint> source = curveNamed(*mForm, "Series4");

    QVERIFY(!named<QTimer>(*mForm, "Timer2")->isActive());
    // After Stop a tick is refused just as before the first Start, and neither the time nor the
    // curve moves.
    QVERIFY(!tickSingleWave());
    QCOMPARE(mForm->state().SimTime, frozenTime);
    QVERIFY(curveNamed(*mForm, "Series3") == wave);

    // The bars go to 101 m, 31 m/s and 49 u. The texts follow at once, with 101 / 31 = 3.258 s and
    // 31 / 101 = 0.307 Hz, while the curves stay as they were.
    press(named<QScrollBar>(*mForm, "scrolll"), Qt::Key_Right);
    press(named<QScrollBar>(*mForm, "scrollv"), Qt::Key_Right);
    press(named<QScrollBar>(*mForm, "scrolla"), Qt::Key_Down);
    QCOMPARE(named<QLabel>(*mForm, "Label2")->text(), QStringLiteral("101 m"));
    QCOMPARE(named<QLabel>(*mForm, "Label7")->text(), QStringLiteral("31 m/s"));
    QCOMPARE(named<QLabel>(*mForm, "Label1")->text(), QStringLiteral("Amplitude: 49 u"));
    QCOMPARE(named<QLabel>(*mForm, "Label9")->text(), QStringLiteral("3.258 s"));
    QCOMPARE(named<QLabel>(*mForm, "Label11")->text(), QStringLiteral("0.307 Hz"));
    QCOMPARE(mForm->state().SimTime, frozenTime);
    QVERIFY(curveNamed(*mForm, "Series3") == wave);
    QVERIFY(curveNamed(*mForm, "Series4") == source);

    // Start again: the clock goes on from where it stood, with the new values.
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    QVERIFY(tickSingleWave());
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    const double timeAtNextTick = mForm->state().SimTime;
    const std::vector<CurvePoint> waveAtNextTick = curveNamed(*mForm, "Series3");

    // Only the time matters for AdvanceClock() here, so a new state set to the frozen time gives
    // the value expected one step later.
    WaveState oneStepOn;
    oneStepOn.SimTime = frozenTime;
    oneStepOn.AdvanceClock();
    QCOMPARE(timeAtNextTick, oneStepOn.SimTime);
    PointListSink expected;
    PointListSink expectedSource;
    // Uses the values set while the page was stopped: they were kept in the state and take effect
    // with the first tick after the restart.
    sin3(timeAtNextTick, 101, 31, 49, expected, expectedSource);
    QVERIFY2(samePoints(waveAtNextTick, expected.points),
             firstDifference(waveAtNextTick, expected.points).c_str());
}

void SingleWavePageTest::keepsTickingBehindTheOtherPage()
{
    constexpr int Ticks = 2;
    QTest::mouseClick(named<QToolButton>(*mForm, "btn1"), Qt::LeftButton);
    QTabBar* tabs = named<QTabWidget>(*mForm, "PageControl1")->tabBar();
    // Clicks the middle of the second tab, as a user would, so the page is left in the ordinary
    // way with its timer running.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(named<QTabWidget>(*mForm, "PageControl1")->currentWidget(),
             named(*mForm, "TabSheet2"));

    for (int i = 0; i < Ticks; ++i)
        QVERIFY(tickSingleWave());
    QVERIFY(named<QTimer>(*mForm, "Timer2")->isActive());
    // Starts from a new state, as the form did, and takes the same number of steps, so both clocks
    // are the result of the same additions.
    WaveState clock;
    for (int i = 0; i < Ticks; ++i)
        clock.AdvanceClock();
    QCOMPARE(mForm->state().SimTime, clock.SimTime);
    // Still one curve's worth after two ticks: each tick replaces the points and does not add to
    // them, even while the page is hidden.
    QCOMPARE(seriesNamed<LineSeries>(*mForm, "Series3")->count(), CurvePointCount);
    QCOMPARE(seriesNamed<PointSeries>(*mForm, "Series4")->count(), 1);
}

// The one test that waits for the real timer: its first tick comes one interval after Start, not
// at once, and draws the wave a clock step on.
QTEST_MAIN(SingleWavePageTest)
#include "single_wave_page_test.moc"
