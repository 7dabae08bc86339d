// SPDX-License-Identifier: GPL-3.0-or-later
// The four scroll bars under every input a user has: keys, the arrows, the trough, the slider's
// own steps. Each moves its bar by one step (Home and End to the ends), writes its field, rewrites
// its texts at once and redraws nothing; at an end, an input beyond it runs no handler at all.
#include "startup/application.h"
#include "widgets/chart.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

using namespace kymalo;

namespace {

using BarInput = std::function<void(QScrollBar&)>;

// The list is copied into the closure, since the input runs long after this call has returned. The
// keys go to the bar one after another, each pressed and released, so {Home, Right} on the left
// wave bar goes from 100 to 20 and then to 21.
BarInput keys(std::vector<Qt::Key> keys)
{
    return [keys](QScrollBar& bar) {
        for (const Qt::Key key : keys)
            QTest::keyClick(&bar, key);
    };
}

// Goes straight to the slider's own step, without a key or mouse event, so a row built with it
// depends on neither focus nor where the arrows are drawn.
BarInput action(QAbstractSlider::SliderAction action)
{
    return [action](QScrollBar& bar) { bar.triggerAction(action); };
}

// The place to click is worked out when the input runs, not here: the rows are built before init()
// has opened a window, so there is no bar yet to measure. That is why an input takes its bar as an
// argument.
BarInput click(QStyle::SubControl part)
{
    return [part](QScrollBar& bar) {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, part));
    };
}

// The field of the simulation values that a bar writes.
double fieldOf(const WaveState& state, const QString& bar)
{
    if (bar == QLatin1String("scrolla"))
        return state.SingleAmplitude;
    if (bar == QLatin1String("scrolll"))
        return state.SingleWaveLength;
    if (bar == QLatin1String("scrollv"))
        return state.SingleSpeed;
    // Reached for scrolllb, the one other bar that the rows name. A new bar in the rows needs its
    // own case above, or it would be checked against this field.
    return state.LeftWaveLength;
}

// The labels a bar rewrites, the first of them with the text the row gives.
QStringList labelsOf(const QString& bar)
{
    if (bar == QLatin1String("scrolla"))
        return {QStringLiteral("Label1")};
    // Where two labels are given, the tests hold both to the same text.
    if (bar == QLatin1String("scrolll"))
        return {QStringLiteral("Label2"), QStringLiteral("Label3")};
    if (bar == QLatin1String("scrollv"))
        return {QStringLiteral("Label7"), QStringLiteral("Label6")};
    return {QStringLiteral("Label12")};
}

// Takes in fields that no bar has as its own in fieldOf, such as SimTime and PairSpeed, so that a
// side effect on them shows too. The fields are listed by hand: one added to WaveState is compared
// only once it is added here.
bool sameState(const WaveState& a, const WaveState& b)
{
    return sameBits(a.SimTime, b.SimTime) && sameBits(a.SingleWaveLength, b.SingleWaveLength)
        && sameBits(a.LeftWaveLength, b.LeftWaveLength) && sameBits(a.SingleSpeed, b.SingleSpeed)
        && sameBits(a.PairSpeed, b.PairSpeed) && sameBits(a.SingleAmplitude, b.SingleAmplitude)
        && sameBits(a.SinglePeriod, b.SinglePeriod)
        && sameBits(a.SingleFrequency, b.SingleFrequency);
}

}  // namespace

// Lets an input travel as a column of the test data. It specialises a Qt template, so it has to
// stand outside the unnamed namespace and ahead of the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(BarInput)

class ScrollBarsTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    // Runs before each data row, as cleanup() runs after it, so every row starts from a new window
    // with the bars at their starting positions and no row depends on another.
    void init();
    void cleanup() { closeWindow(); }

    void inputMovesItsBarByOneStep_data();
    void inputMovesItsBarByOneStep();
    void inputBeyondAnEndRunsNoHandler_data();
    void inputBeyondAnEndRunsNoHandler();

private:
};

// The window has to be active, not merely shown: a widget in an inactive window does not report
// hasFocus(), which the first test requires. If this fails, Qt Test does not run the row's test
// function.
void ScrollBarsTest::init() { QVERIFY(openWindow(Until::Active)); }

// The expected values count from where a new window leaves its bars: wavelength 100, speed 30,
// amplitude 50, left wave 100. A change to a starting position, a range or a step therefore has to
// be carried into these rows.
void ScrollBarsTest::inputMovesItsBarByOneStep_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<BarInput>("input");
    QTest::addColumn<int>("position");
    // Qt Test checks the type of each value against its column, so the fields are written 101.0
    // and not 101.
    QTest::addColumn<double>("field");
    QTest::addColumn<QString>("text");

    const auto right = keys({Qt::Key_Right});
    const auto left = keys({Qt::Key_Left});
    const auto addArrow = click(QStyle::SC_ScrollBarAddLine);
    const auto subArrow = click(QStyle::SC_ScrollBarSubLine);
    const auto addTrough = click(QStyle::SC_ScrollBarAddPage);
    const auto subTrough = click(QStyle::SC_ScrollBarSubPage);

    QTest::newRow("wavelength, Right") << "scrolll" << right << 101 << 101.0 << "101 m";
    QTest::newRow("wavelength, Left") << "scrolll" << left << 99 << 99.0 << "99 m";
    // The page step is one, like the single step, so Page Down also goes from 100 to 101 and not
    // by a larger jump.
    QTest::newRow("wavelength, Page Down")
        << "scrolll" << keys({Qt::Key_PageDown}) << 101 << 101.0 << "101 m";
    QTest::newRow("wavelength, Page Up")
        << "scrolll" << keys({Qt::Key_PageUp}) << 99 << 99.0 << "99 m";
    QTest::newRow("wavelength, Home") << "scrolll" << keys({Qt::Key_Home}) << 40 << 40.0 << "40 m";
    QTest::newRow("wavelength, End") << "scrolll" << keys({Qt::Key_End}) << 200 << 200.0 << "200 m";
    QTest::newRow("wavelength, there and back")
        << "scrolll" << keys({Qt::Key_Right, Qt::Key_Left}) << 100 << 100.0 << "100 m";
    QTest::newRow("wavelength, right arrow") << "scrolll" << addArrow << 101 << 101.0 << "101 m";
    QTest::newRow("wavelength, left arrow") << "scrolll" << subArrow << 99 << 99.0 << "99 m";
    QTest::newRow("wavelength, trough right of the thumb")
        << "scrolll" << addTrough << 101 << 101.0 << "101 m";

    QTest::newRow("speed, Right") << "scrollv" << right << 31 << 31.0 << "31 m/s";
    QTest::newRow("speed, Left") << "scrollv" << left << 29 << 29.0 << "29 m/s";
    QTest::newRow("speed, Home") << "scrollv" << keys({Qt::Key_Home}) << 10 << 10.0 << "10 m/s";
    QTest::newRow("speed, End") << "scrollv" << keys({Qt::Key_End}) << 100 << 100.0 << "100 m/s";
    QTest::newRow("speed, trough left of the thumb")
        << "scrollv" << subTrough << 29 << 29.0 << "29 m/s";

    // The amplitude bar stands the other way up: its top end is the largest amplitude.
    QTest::newRow("amplitude, Down")
        << "scrolla" << keys({Qt::Key_Down}) << 51 << 49.0 << "Amplitude: 49 u";
    // Position and amplitude add up to 100 in each amplitude row: Up takes the bar from 50 to 49,
    // and the field becomes 100 - 49 = 51.
    QTest::newRow("amplitude, Up")
        << "scrolla" << keys({Qt::Key_Up}) << 49 << 51.0 << "Amplitude: 51 u";
    QTest::newRow("amplitude, Page Down")
        << "scrolla" << keys({Qt::Key_PageDown}) << 51 << 49.0 << "Amplitude: 49 u";
    QTest::newRow("amplitude, Page Up")
        << "scrolla" << keys({Qt::Key_PageUp}) << 49 << 51.0 << "Amplitude: 51 u";
    QTest::newRow("amplitude, Home")
        << "scrolla" << keys({Qt::Key_Home}) << 0 << 100.0 << "Amplitude: 100 u";
    QTest::newRow("amplitude, End")
        << "scrolla" << keys({Qt::Key_End}) << 100 << 0.0 << "Amplitude: 0 u";
    // On an upright bar the "add" arrow is the bottom one: it raises the position to 51 and so
    // lowers the amplitude to 49.
    QTest::newRow("amplitude, bottom arrow")
        << "scrolla" << addArrow << 51 << 49.0 << "Amplitude: 49 u";
    QTest::newRow("amplitude, trough above the thumb")
        << "scrolla" << subTrough << 49 << 51.0 << "Amplitude: 51 u";

    QTest::newRow("left wave, Right") << "scrolllb" << right << 101 << 101.0 << "lambda = 101 m";
    QTest::newRow("left wave, Left") << "scrolllb" << left << 99 << 99.0 << "lambda = 99 m";
    QTest::newRow("left wave, Page Up")
        << "scrolllb" << keys({Qt::Key_PageUp}) << 99 << 99.0 << "lambda = 99 m";
    QTest::newRow("left wave, Page Down")
        << "scrolllb" << keys({Qt::Key_PageDown}) << 101 << 101.0 << "lambda = 101 m";
    // This bar goes down to 20, where the other wavelength bar stops at 40.
    QTest::newRow("left wave, Home")
        << "scrolllb" << keys({Qt::Key_Home}) << 20 << 20.0 << "lambda = 20 m";
    QTest::newRow("left wave, End")
        << "scrolllb" << keys({Qt::Key_End}) << 200 << 200.0 << "lambda = 200 m";
    QTest::newRow("left wave, there and back")
        << "scrolllb" << keys({Qt::Key_Right, Qt::Key_Left}) << 100 << 100.0 << "lambda = 100 m";
    // Shows that a bar sent to its end still moves back inwards: 100 to 20, then 21.
    QTest::newRow("left wave, Home then Right")
        << "scrolllb" << keys({Qt::Key_Home, Qt::Key_Right}) << 21 << 21.0 << "lambda = 21 m";
    QTest::newRow("left wave, single step action")
        << "scrolllb" << action(QAbstractSlider::SliderSingleStepAdd) << 101 << 101.0
        << "lambda = 101 m";
    QTest::newRow("left wave, page step action")
        << "scrolllb" << action(QAbstractSlider::SliderPageStepSub) << 99 << 99.0
        << "lambda = 99 m";
    QTest::newRow("left wave, right arrow")
        << "scrolllb" << addArrow << 101 << 101.0 << "lambda = 101 m";
    QTest::newRow("left wave, left arrow")
        << "scrolllb" << subArrow << 99 << 99.0 << "lambda = 99 m";
    QTest::newRow("left wave, trough right of the thumb")
        << "scrolllb" << addTrough << 101 << 101.0 << "lambda = 101 m";
    QTest::newRow("left wave, trough left of the thumb")
        << "scrolllb" << subTrough << 99 << 99.0 << "lambda = 99 m";
}

// Draws curves on both pages and keeps a copy, brings the bar's page to the front, gives the bar
// the one input, then checks the bar, its field and its labels for the change and the charts,
// curves and time for the lack of one.
void ScrollBarsTest::inputMovesItsBarByOneStep()
{
    QFETCH(QString, bar);
    QFETCH(BarInput, input);
    QFETCH(int, position);
    QFETCH(double, field);
    QFETCH(QString, text);

    TForm1& form = *mForm;
    // Curves on both pages, to show that a bar leaves them as drawn until the next tick.
    form.Timer1Timer();
    form.Timer2Timer();
    letEventLoopRun();
    std::vector<std::vector<CurvePoint>> curves;
    for (const char* series : {"Series1", "Series2", "Series3", "Series4", "Series5"})
        curves.push_back(curveNamed(form, series));
    // Read after the two ticks above, so that only a change made by the input would show.
    const double simTime = form.state().SimTime;

    QScrollBar* scrollBar = named<QScrollBar>(form, bar);
    // The page comes first, because a bar on a hidden page cannot take the focus. The bar has to
    // be a direct child of its page, as setCurrentWidget takes only a page of the tab widget.
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(scrollBar->parentWidget());
    scrollBar->setFocus(Qt::TabFocusReason);
    QVERIFY(scrollBar->hasFocus());
    // Held by pointer because a QSignalSpy, being a QObject, cannot be copied into a list.
    QList<QSignalSpy*> redraws;
    for (Chart* chart : form.findChildren<Chart*>())
        redraws.append(new QSignalSpy(chart, &Chart::redrawn));
    // Switching the page and moving the focus can make charts repaint. Those repaints are let
    // through and their signals cleared first, so that the counts below belong to the input alone.
    letEventLoopRun();
    for (QSignalSpy* spy : redraws)
        spy->clear();

    input(*scrollBar);
    letEventLoopRun();

    QCOMPARE(QApplication::focusWidget(), scrollBar);
    QCOMPARE(scrollBar->value(), position);
    // QCOMPARE allows doubles a small relative difference, but none when the expected value is
    // 0.0, as for the amplitude bar's End.
    QCOMPARE(fieldOf(form.state(), bar), field);
    for (const QString& name : labelsOf(bar)) {
        const QLabel* label = named<QLabel>(form, name);
        QCOMPARE(label->text(), text);
        // The label has to be refitted to its new text as well, for instance when "100 m" becomes
        // "99 m".
        QCOMPARE(label->width(), label->sizeHint().width());
    }
    for (QSignalSpy* spy : redraws)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(redraws);
    // Walks the copies in step with the names, so this list must keep the order of the one that
    // filled them.
    std::size_t i = 0;
    for (const char* series : {"Series1", "Series2", "Series3", "Series4", "Series5"})
        QVERIFY2(samePoints(curveNamed(form, series), curves[i++]), series);
    QVERIFY(sameBits(form.state().SimTime, simTime));
}

// Each row names the key that takes the bar to an end and an input that pushes further the same
// way. Some repeat the key itself, such as End at 200.
void ScrollBarsTest::inputBeyondAnEndRunsNoHandler_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<Qt::Key>("toEnd");
    QTest::addColumn<BarInput>("beyond");

    const auto addArrow = click(QStyle::SC_ScrollBarAddLine);
    const auto subArrow = click(QStyle::SC_ScrollBarSubLine);
    QTest::newRow("amplitude at the top, top arrow") << "scrolla" << Qt::Key_Home << subArrow;
    QTest::newRow("amplitude at the top, Up") << "scrolla" << Qt::Key_Home << keys({Qt::Key_Up});
    QTest::newRow("amplitude at the bottom, bottom arrow") << "scrolla" << Qt::Key_End << addArrow;
    QTest::newRow("wavelength at 200, right arrow") << "scrolll" << Qt::Key_End << addArrow;
    QTest::newRow("wavelength at 40, Left") << "scrolll" << Qt::Key_Home << keys({Qt::Key_Left});
    QTest::newRow("speed at 10, left arrow") << "scrollv" << Qt::Key_Home << subArrow;
    QTest::newRow("speed at 100, End") << "scrollv" << Qt::Key_End << keys({Qt::Key_End});
    QTest::newRow("left wave at 20, left arrow") << "scrolllb" << Qt::Key_Home << subArrow;
    QTest::newRow("left wave at 20, Left") << "scrolllb" << Qt::Key_Home << keys({Qt::Key_Left});
    QTest::newRow("left wave at 20, Home") << "scrolllb" << Qt::Key_Home << keys({Qt::Key_Home});
    QTest::newRow("left wave at 200, right arrow") << "scrolllb" << Qt::Key_End << addArrow;
    QTest::newRow("left wave at 200, Right") << "scrolllb" << Qt::Key_End << keys({Qt::Key_Right});
    QTest::newRow("left wave at 200, End") << "scrolllb" << Qt::Key_End << keys({Qt::Key_End});
}

// The move to the end does run the handler, so the labels are marked, the state copied and the spy
// attached only after it. From there on, nothing may change.
void ScrollBarsTest::inputBeyondAnEndRunsNoHandler()
{
    QFETCH(QString, bar);
    QFETCH(Qt::Key, toEnd);
    QFETCH(BarInput, beyond);

    TForm1& form = *mForm;
    QScrollBar* scrollBar = named<QScrollBar>(form, bar);
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(scrollBar->parentWidget());
    scrollBar->setFocus(Qt::TabFocusReason);
    QTest::keyClick(scrollBar, toEnd);
    const int end = scrollBar->value();
    // For the amplitude bar, Home means position 0, which is its largest amplitude.
    QCOMPARE(end, toEnd == Qt::Key_Home ? scrollBar->minimum() : scrollBar->maximum());
    // Any run of the handler would rewrite its labels.
    const QString untouched = QStringLiteral("untouched");
    for (const QString& name : labelsOf(bar))
        named<QLabel>(form, name)->setText(untouched);
    const WaveState before = form.state();
    QSignalSpy changes(scrollBar, &QScrollBar::valueChanged);

    beyond(*scrollBar);
    letEventLoopRun();

    QCOMPARE(scrollBar->value(), end);
    // Qt sends valueChanged only when the value really changes. The labels and the state are
    // checked as well, which would catch a handler reached in some other way.
    QCOMPARE(changes.count(), 0);
    for (const QString& name : labelsOf(bar))
        QCOMPARE(named<QLabel>(form, name)->text(), untouched);
    QVERIFY(sameState(form.state(), before));
}

// Creates the QApplication before the test object runs, so qApp is there for initTestCase().
QTEST_MAIN(ScrollBarsTest)
#include "scroll_bars_test.moc"
