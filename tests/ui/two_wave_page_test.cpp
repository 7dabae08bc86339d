// The two-wave page driven as a pupil drives it: clicks, keys and ticks on the offscreen platform.
// The ticks are sent by the test (a TickGate holds back the timers' own), so that what is checked
// never depends on the speed of the machine; one test lets the real timer tick.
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

namespace {

using BarInput = std::function<void(QScrollBar&)>;

constexpr int LastX = 1000;
constexpr long double Pi = 3.141592653589793238462643383279502884L;

const QColor Red{255, 0, 0};
const QColor Green{0, 128, 0};
const QColor Navy{0, 0, 128};
const QColor Black{0, 0, 0};
const QColor Blue{0, 0, 255};

const QString Legend = QStringLiteral("Légende:\n"
                                      "\n"
                                      "-En vert: une onde va vers \n"
                                      "la gauche\n"
                                      "\n"
                                      "-En rouge: une onde va \n"
                                      "vers la droite\n"
                                      "\n"
                                      "-En bleu: la somme \n"
                                      "(superposition) des deux \n"
                                      "ondes");

QString nameOf(const QWidget* widget)
{
    if (widget == nullptr)
        return QStringLiteral("nothing");
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString textOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
        return memo->toPlainText();
    return QString();
}

bool holdsWholeRange(const ChartSeries& series)
{
    if (series.count() != CurvePointCount)
        return false;
    for (int i = 0; i <= LastX; ++i) {
        if (series.point(i).x != i)
            return false;
    }
    return true;
}

BarInput keys(std::vector<Qt::Key> keys)
{
    return [keys](QScrollBar& bar) {
        for (const Qt::Key key : keys)
            QTest::keyClick(&bar, key);
    };
}

BarInput action(QAbstractSlider::SliderAction action)
{
    return [action](QScrollBar& bar) { bar.triggerAction(action); };
}

BarInput click(QStyle::SubControl part)
{
    return [part](QScrollBar& bar) {
        QTest::mouseClick(&bar, Qt::LeftButton, {}, scrollBarPart(bar, part));
    };
}

void clickBox(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QPoint indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
}

}  // namespace

Q_DECLARE_METATYPE(BarInput)

class TwoWavePageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpControls_data();
    void startUpControls();
    void startUpState();
    void focusFollowsTheTabChain();

    void scrollBarSetsLeftWaveLength_data();
    void scrollBarSetsLeftWaveLength();
    void scrollBarAtItsEndsRunsNoHandler_data();
    void scrollBarAtItsEndsRunsNoHandler();

    void checkBoxesChooseDrawnLines_data();
    void checkBoxesChooseDrawnLines();
    void anyBoxAppliesAllThree_data();
    void anyBoxAppliesAllThree();
    void visibilityChangeRedrawsOnlyWhenItChanges();

    void realTimerTicksOneIntervalAfterStart();
    void firstTickDrawsStandingWave();
    void eachTickRefillsCurvesFromState_data();
    void eachTickRefillsCurvesFromState();

    void startAndStop();
    void bothPagesShareTheClock_data();
    void bothPagesShareTheClock();
    void switchingTabsStartsAndStopsNothing();

private:
    TForm1& form() { return *mForm; }
    // One tick of a page's timer as the event loop would deliver it, and the redraw that follows.
    bool tickPairPage();
    bool tickSinglePage();
    // The three curves as interf gives them for the window's present state, or for another.
    static void verifyCurvesMatchState(const TForm1& form);
    static void verifyCurvesMatch(const TForm1& form, const WaveState& state);

    std::unique_ptr<TForm1> mForm;
    std::unique_ptr<TickGate> mPairTicks;
    std::unique_ptr<TickGate> mSingleTicks;
};

void TwoWavePageTest::initTestCase() { configureApplication(*qApp); }

void TwoWavePageTest::init()
{
    mForm = std::make_unique<TForm1>();
    QVERIFY(openErrorBoxes().isEmpty());
    mPairTicks = std::make_unique<TickGate>(*mForm->Timer1);
    mSingleTicks = std::make_unique<TickGate>(*mForm->Timer2);
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    form().PageControl1->setCurrentWidget(form().TabSheet2);
    form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    letEventLoopRun();
}

void TwoWavePageTest::cleanup()
{
    mPairTicks.reset();
    mSingleTicks.reset();
    mForm.reset();
    closeErrorBoxes();
    letEventLoopRun();
}

bool TwoWavePageTest::tickPairPage()
{
    const bool ticked = mPairTicks->tick();
    letEventLoopRun();
    return ticked;
}

bool TwoWavePageTest::tickSinglePage()
{
    const bool ticked = mSingleTicks->tick();
    letEventLoopRun();
    return ticked;
}

void TwoWavePageTest::verifyCurvesMatchState(const TForm1& form)
{
    verifyCurvesMatch(form, form.State);
}

void TwoWavePageTest::verifyCurvesMatch(const TForm1& form, const WaveState& state)
{
    PointListSink right;
    PointListSink left;
    PointListSink sum;
    interf(state, right, left, sum);
    QVERIFY(holdsWholeRange(*form.Series1));
    QVERIFY(holdsWholeRange(*form.Series2));
    QVERIFY(holdsWholeRange(*form.Series5));
    const std::string red = firstDifference(form.Series1->points(), right.points);
    QVERIFY2(red.empty(), ("Series1: " + red).c_str());
    const std::string green = firstDifference(form.Series2->points(), left.points);
    QVERIFY2(green.empty(), ("Series2: " + green).c_str());
    const std::string blue = firstDifference(form.Series5->points(), sum.points);
    QVERIFY2(blue.empty(), ("Series5: " + blue).c_str());
}

void TwoWavePageTest::startUpControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("sizedToText");
    QTest::addColumn<QColor>("textColour");
    QTest::addColumn<bool>("takesFocus");

    const QString lambda100 = QStringLiteral("Lambda = 100 m");
    QTest::newRow("btn2") << "btn2"
                          << "Start" << QRect(208, 376, 65, 40) << false << Black << false;
    QTest::newRow("Label12") << "Label12" << lambda100 << QRect(400, 408, 79, 13) << true << Green
                             << false;
    QTest::newRow("Label13") << "Label13" << lambda100 << QRect(512, 408, 79, 13) << true << Red
                             << false;
    QTest::newRow("Chart1") << "Chart1" << QString() << QRect(168, 28, 793, 329) << false << Black
                            << false;
    QTest::newRow("scrolllb") << "scrolllb" << QString() << QRect(360, 384, 153, 17) << false
                              << Black << true;
    QTest::newRow("Memo1") << "Memo1" << Legend << QRect(8, 56, 145, 145) << false << Black << true;
    QTest::newRow("chw1") << "chw1"
                          << "Onde  rouge" << QRect(24, 216, 97, 17) << false << Red << true;
    QTest::newRow("chw2") << "chw2"
                          << "Onde verte" << QRect(24, 240, 81, 17) << false << Green << true;
    QTest::newRow("chw3") << "chw3"
                          << "Somme" << QRect(24, 264, 89, 17) << false << Navy << true;
}

void TwoWavePageTest::startUpControls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(bool, sizedToText);
    QFETCH(QColor, textColour);
    QFETCH(bool, takesFocus);

    QWidget* control = named(form(), name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), form().TabSheet2);
    QCOMPARE(textOf(control), text);
    QCOMPARE(control->pos(), geometry.topLeft());
    if (sizedToText)
        QCOMPARE(control->width(), control->sizeHint().width());
    else
        QCOMPARE(control->size(), geometry.size());
    if (name != QLatin1String("Chart1"))
        QCOMPARE(control->palette().color(QPalette::WindowText), textColour);
    if (takesFocus)
        QVERIFY(control->focusPolicy() & Qt::TabFocus);
    else
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
}

void TwoWavePageTest::startUpState()
{
    TForm1& f = form();
    QVERIFY(f.btn2->isCheckable());
    QVERIFY(!f.btn2->isChecked());
    QVERIFY(!f.Timer1->isActive());
    QVERIFY(f.chw1->isChecked());
    QVERIFY(f.chw2->isChecked());
    QVERIFY(f.chw3->isChecked());

    QCOMPARE(f.scrolllb->orientation(), Qt::Horizontal);
    QCOMPARE(f.scrolllb->minimum(), 20);
    QCOMPARE(f.scrolllb->maximum(), 200);
    QCOMPARE(f.scrolllb->value(), 100);
    QCOMPARE(f.scrolllb->singleStep(), 1);
    QCOMPARE(f.scrolllb->pageStep(), 1);
    QCOMPARE(f.State.LeftWaveLength, 100.0);
    QCOMPARE(f.State.PairSpeed, 30.0);
    QVERIFY(f.State.SimTime == 0);

    QVERIFY(f.Memo1->isReadOnly());
    QCOMPARE(f.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(f.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(f.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    f.Memo1->setFocus();
    QTest::keyClicks(f.Memo1, QStringLiteral("x"));
    QTest::keyClick(f.Memo1, Qt::Key_Backspace);
    QCOMPARE(f.Memo1->toPlainText(), Legend);

    // Drawn in this order, so that the sum lies over the green wave and the green over the red.
    QCOMPARE(f.Chart1->graphCount(), 3);
    QCOMPARE(f.Chart1->graph(0)->pen().color(), Red);
    QCOMPARE(f.Chart1->graph(1)->pen().color(), Green);
    QCOMPARE(f.Chart1->graph(2)->pen().color(), Blue);
    for (const ChartSeries* series : {f.Series1, f.Series2, f.Series5}) {
        QCOMPARE(series->count(), 0);
        QVERIFY(series->lineVisible());
    }
    QCOMPARE(f.Chart1->yAxis->range().lower, -50.0);
    QCOMPARE(f.Chart1->yAxis->range().upper, 50.0);

    const QImage picture = f.Chart1->grab().toImage();
    const QRect plot = f.Chart1->plotArea();
    QCOMPARE(picture.pixelColor(f.Chart1->width() / 2, plot.top() / 2), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(plot.left() + 3, plot.top() + 3), QColor(Qt::white));
}

void TwoWavePageTest::focusFollowsTheTabChain()
{
    TForm1& f = form();
    f.scrolllb->setFocus(Qt::OtherFocusReason);
    QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("scrolllb"));
    for (const QString& next : {QStringLiteral("Memo1"), QStringLiteral("chw1"),
                                QStringLiteral("chw2"), QStringLiteral("chw3")}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(nameOf(QApplication::focusWidget()), next);
    }

    // The Start/Stop button leaves the keyboard where it was.
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QCOMPARE(nameOf(QApplication::focusWidget()), QStringLiteral("chw3"));
}

void TwoWavePageTest::scrollBarSetsLeftWaveLength_data()
{
    QTest::addColumn<BarInput>("input");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");

    QTest::newRow("right key") << keys({Qt::Key_Right}) << 101 << "lambda = 101 m";
    QTest::newRow("left key") << keys({Qt::Key_Left}) << 99 << "lambda = 99 m";
    QTest::newRow("page up key") << keys({Qt::Key_PageUp}) << 99 << "lambda = 99 m";
    QTest::newRow("page down key") << keys({Qt::Key_PageDown}) << 101 << "lambda = 101 m";
    QTest::newRow("Home") << keys({Qt::Key_Home}) << 20 << "lambda = 20 m";
    QTest::newRow("End") << keys({Qt::Key_End}) << 200 << "lambda = 200 m";
    QTest::newRow("there and back")
        << keys({Qt::Key_Right, Qt::Key_Left}) << 100 << "lambda = 100 m";
    QTest::newRow("Home then right")
        << keys({Qt::Key_Home, Qt::Key_Right}) << 21 << "lambda = 21 m";
    QTest::newRow("single step action")
        << action(QAbstractSlider::SliderSingleStepAdd) << 101 << "lambda = 101 m";
    QTest::newRow("page step action")
        << action(QAbstractSlider::SliderPageStepSub) << 99 << "lambda = 99 m";
    QTest::newRow("add arrow") << click(QStyle::SC_ScrollBarAddLine) << 101 << "lambda = 101 m";
    QTest::newRow("sub arrow") << click(QStyle::SC_ScrollBarSubLine) << 99 << "lambda = 99 m";
    QTest::newRow("track right of thumb")
        << click(QStyle::SC_ScrollBarAddPage) << 101 << "lambda = 101 m";
    QTest::newRow("track left of thumb")
        << click(QStyle::SC_ScrollBarSubPage) << 99 << "lambda = 99 m";
}

void TwoWavePageTest::scrollBarSetsLeftWaveLength()
{
    QFETCH(BarInput, input);
    QFETCH(int, position);
    QFETCH(QString, label);

    TForm1& f = form();
    // Curves from an earlier run, to show that a new wavelength leaves them as drawn.
    f.Timer1Timer();
    letEventLoopRun();
    const std::vector<CurvePoint> red = f.Series1->points();
    const std::vector<CurvePoint> green = f.Series2->points();
    const std::vector<CurvePoint> sum = f.Series5->points();
    const double simTime = f.State.SimTime;

    f.scrolllb->setFocus(Qt::OtherFocusReason);
    QVERIFY(f.scrolllb->hasFocus());
    QSignalSpy redraws(f.Chart1, &Chart::redrawn);
    input(*f.scrolllb);
    letEventLoopRun();

    QCOMPARE(f.scrolllb->value(), position);
    QCOMPARE(f.State.LeftWaveLength, double(position));
    QCOMPARE(f.Label12->text(), label);
    QCOMPARE(f.Label12->width(), f.Label12->sizeHint().width());
    QCOMPARE(f.Label12->pos(), QPoint(400, 408));
    QCOMPARE(f.Label13->text(), QStringLiteral("Lambda = 100 m"));

    QCOMPARE(redraws.count(), 0);
    QVERIFY(f.Series1->points() == red);
    QVERIFY(f.Series2->points() == green);
    QVERIFY(f.Series5->points() == sum);
    QVERIFY(f.State.SimTime == simTime);
}

void TwoWavePageTest::scrollBarAtItsEndsRunsNoHandler_data()
{
    QTest::addColumn<Qt::Key>("toEnd");
    QTest::addColumn<BarInput>("beyond");
    QTest::addColumn<int>("position");

    QTest::newRow("sub arrow at 20") << Qt::Key_Home << click(QStyle::SC_ScrollBarSubLine) << 20;
    QTest::newRow("left key at 20") << Qt::Key_Home << keys({Qt::Key_Left}) << 20;
    QTest::newRow("Home at 20") << Qt::Key_Home << keys({Qt::Key_Home}) << 20;
    QTest::newRow("add arrow at 200") << Qt::Key_End << click(QStyle::SC_ScrollBarAddLine) << 200;
    QTest::newRow("right key at 200") << Qt::Key_End << keys({Qt::Key_Right}) << 200;
    QTest::newRow("End at 200") << Qt::Key_End << keys({Qt::Key_End}) << 200;
}

void TwoWavePageTest::scrollBarAtItsEndsRunsNoHandler()
{
    QFETCH(Qt::Key, toEnd);
    QFETCH(BarInput, beyond);
    QFETCH(int, position);

    TForm1& f = form();
    f.scrolllb->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f.scrolllb, toEnd);
    QCOMPARE(f.scrolllb->value(), position);
    // Any run of the handler would rewrite both.
    const QString untouched = QStringLiteral("untouched");
    f.Label12->setText(untouched);
    f.State.LeftWaveLength = -1;

    beyond(*f.scrolllb);
    letEventLoopRun();

    QCOMPARE(f.scrolllb->value(), position);
    QCOMPARE(f.Label12->text(), untouched);
    QCOMPARE(f.State.LeftWaveLength, -1.0);
}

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
        QTest::mouseClick(f.btn2, Qt::LeftButton);
        QVERIFY(tickPairPage());
    }
    QCheckBox* const boxes[] = {nullptr, f.chw1, f.chw2, f.chw3};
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
    QCOMPARE(f.chw1->isChecked(), red);
    QCOMPARE(f.chw2->isChecked(), green);
    QCOMPARE(f.chw3->isChecked(), sum);
    QCOMPARE(f.Series1->lineVisible(), red);
    QCOMPARE(f.Series2->lineVisible(), green);
    QCOMPARE(f.Series5->lineVisible(), sum);

    if (running) {
        // Hidden or not, every curve follows the clock, so a box checked again shows it as it is
        // now.
        QVERIFY(tickPairPage());
        verifyCurvesMatchState(f);
    } else {
        for (const ChartSeries* series : {f.Series1, f.Series2, f.Series5})
            QCOMPARE(series->count(), 0);
        f.Timer1Timer();
        verifyCurvesMatchState(f);
    }
    QCOMPARE(f.Series1->lineVisible(), red);
    QCOMPARE(f.Series2->lineVisible(), green);
    QCOMPARE(f.Series5->lineVisible(), sum);
}

void TwoWavePageTest::anyBoxAppliesAllThree_data()
{
    QTest::addColumn<int>("clicked");
    QTest::newRow("chw1") << 1;
    QTest::newRow("chw2") << 2;
    QTest::newRow("chw3") << 3;
}

void TwoWavePageTest::anyBoxAppliesAllThree()
{
    QFETCH(int, clicked);

    TForm1& f = form();
    QCheckBox* const boxes[] = {nullptr, f.chw1, f.chw2, f.chw3};
    // The other two boxes change without a click, so their handlers never run; only the clicked
    // box's handler can bring the lines in line with them.
    for (int other = 1; other <= 3; ++other) {
        if (other != clicked)
            boxes[other]->setChecked(false);
    }
    QVERIFY(f.Series1->lineVisible() && f.Series2->lineVisible() && f.Series5->lineVisible());

    clickBox(boxes[clicked]);
    QVERIFY(!boxes[clicked]->isChecked());
    QVERIFY(!f.Series1->lineVisible());
    QVERIFY(!f.Series2->lineVisible());
    QVERIFY(!f.Series5->lineVisible());
}

void TwoWavePageTest::visibilityChangeRedrawsOnlyWhenItChanges()
{
    TForm1& f = form();
    f.Timer1Timer();
    letEventLoopRun();
    QSignalSpy redraws(f.Chart1, &Chart::redrawn);

    clickBox(f.chw2);
    letEventLoopRun();
    QVERIFY(!f.Series2->lineVisible());
    QCOMPARE(redraws.count(), 1);

    f.chw1Click();
    f.chw3Click();
    letEventLoopRun();
    QCOMPARE(redraws.count(), 1);

    f.chw3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.chw3, Qt::Key_Space);
    letEventLoopRun();
    QVERIFY(!f.Series5->lineVisible());
    QCOMPARE(redraws.count(), 2);
}

// The one test that waits for the real timer: its first tick comes one interval after Start, not
// at once, and draws the curves a clock step on.
void TwoWavePageTest::realTimerTicksOneIntervalAfterStart()
{
    TForm1& f = form();
    mPairTicks.reset();
    QCOMPARE(f.Timer1->interval(), 100);
    QSignalSpy ticks(f.Timer1, &QTimer::timeout);
    QSignalSpy redraws(f.Chart1, &Chart::redrawn);
    // Measured from before the click, so that the figure is never less than the true interval.
    QElapsedTimer sinceStart;
    sinceStart.start();
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QVERIFY(ticks.wait(LongestWaitForTickMs));
    const qint64 firstTickMs = sinceStart.elapsed();
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    letEventLoopRun();
    QVERIFY2(firstTickMs >= EarliestTickMs,
             qPrintable(QStringLiteral("first tick after %1 ms").arg(firstTickMs)));
    QCOMPARE(ticks.count(), 1);
    QCOMPARE(redraws.count(), 1);
    QVERIFY2(f.State.SimTime == 0x1.999999999999ap-4, hex(f.State.SimTime).c_str());
    verifyCurvesMatchState(f);
}

void TwoWavePageTest::firstTickDrawsStandingWave()
{
    TForm1& f = form();
    QSignalSpy redraws(f.Chart1, &Chart::redrawn);
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QVERIFY(tickPairPage());
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    letEventLoopRun();
    QCOMPARE(redraws.count(), 1);
    QVERIFY2(f.State.SimTime == 0x1.999999999999ap-4, hex(f.State.SimTime).c_str());

    verifyCurvesMatchState(f);
    const ChartSeries& sum = *f.Series5;
    QVERIFY2(sum.point(0).y == 0, hex(sum.point(0).y).c_str());
    for (int node = 50; node <= LastX; node += 50)
        QVERIFY2(std::abs(sum.point(node).y) < 1e-12,
                 ("x = " + std::to_string(node) + ": " + hex(sum.point(node).y)).c_str());
    const long double t = f.State.SimTime;
    const double crest = static_cast<double>(40 * std::cos(2 * Pi * 30 * t / 100));
    QVERIFY2(std::abs(sum.point(25).y - crest) < 1e-9,
             (hex(sum.point(25).y) + " against " + hex(crest)).c_str());
}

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
        f.scrolllb->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.scrolllb, keyBefore);
    }
    QCOMPARE(f.State.LeftWaveLength, leftWaveLength);
    QSignalSpy redraws(f.Chart1, &Chart::redrawn);
    for (int tick = 0; tick < ticks; ++tick) {
        f.Timer1Timer();
        letEventLoopRun();
    }
    QCOMPARE(redraws.count(), ticks);
    verifyCurvesMatchState(f);
}

void TwoWavePageTest::startAndStop()
{
    TForm1& f = form();
    QSignalSpy ticks(f.Timer1, &QTimer::timeout);

    // A release away from the button is no click.
    QTest::mousePress(f.btn2, Qt::LeftButton);
    QTest::mouseRelease(f.btn2, Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(!f.btn2->isChecked());
    QCOMPARE(f.btn2->text(), QStringLiteral("Start"));
    QVERIFY(!f.Timer1->isActive());

    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QVERIFY(f.btn2->isChecked());
    QCOMPARE(f.btn2->text(), QStringLiteral("Stop"));
    QVERIFY(f.Timer1->isActive());
    letEventLoopRun();
    QCOMPARE(ticks.count(), 0);
    QCOMPARE(f.Series5->count(), 0);

    QVERIFY(tickPairPage());
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QVERIFY(!f.btn2->isChecked());
    QCOMPARE(f.btn2->text(), QStringLiteral("Start"));
    QVERIFY(!f.Timer1->isActive());
    const int ticksWhenStopped = ticks.count();
    const double simTime = f.State.SimTime;
    const std::vector<CurvePoint> red = f.Series1->points();
    const std::vector<CurvePoint> green = f.Series2->points();
    const std::vector<CurvePoint> sum = f.Series5->points();

    // A stopped timer has no tick to give.
    QVERIFY(!tickPairPage());
    QCOMPARE(ticks.count(), ticksWhenStopped);
    QVERIFY(f.State.SimTime == simTime);
    QCOMPARE(f.Series1->count(), CurvePointCount);
    QVERIFY(samePoints(f.Series1->points(), red));
    QVERIFY(samePoints(f.Series2->points(), green));
    QVERIFY(samePoints(f.Series5->points(), sum));

    // Starting again goes on from the clock as it stands.
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QVERIFY(tickPairPage());
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QVERIFY(f.State.SimTime > simTime);
    verifyCurvesMatchState(f);
}

void TwoWavePageTest::bothPagesShareTheClock_data()
{
    QTest::addColumn<bool>("twoWavePageFirst");
    QTest::newRow("two-wave page started first") << true;
    QTest::newRow("single-wave page started first") << false;
}

void TwoWavePageTest::bothPagesShareTheClock()
{
    QFETCH(bool, twoWavePageFirst);

    TForm1& f = form();
    QSignalSpy pairTicks(f.Timer1, &QTimer::timeout);
    QSignalSpy singleTicks(f.Timer2, &QTimer::timeout);
    auto startSinglePage = [&f] {
        f.PageControl1->setCurrentWidget(f.TabSheet1);
        QTest::mouseClick(f.btn1, Qt::LeftButton);
        f.PageControl1->setCurrentWidget(f.TabSheet2);
    };
    if (twoWavePageFirst) {
        QTest::mouseClick(f.btn2, Qt::LeftButton);
        startSinglePage();
    } else {
        startSinglePage();
        QTest::mouseClick(f.btn2, Qt::LeftButton);
    }
    QVERIFY(f.Timer1->isActive());
    QVERIFY(f.Timer2->isActive());

    // One tick of each, in the order the pages were started.
    if (twoWavePageFirst) {
        QVERIFY(tickPairPage());
        QVERIFY(tickSinglePage());
    } else {
        QVERIFY(tickSinglePage());
        QVERIFY(tickPairPage());
    }
    const double simTime = f.State.SimTime;
    QCOMPARE(pairTicks.count(), 1);
    QCOMPARE(singleTicks.count(), 1);
    QVERIFY2(simTime == 0x1.999999999999ap-3, hex(simTime).c_str());

    // This page drew at the clock as its own tick left it: 0.1 s when it ticked first, else 0.2 s.
    WaveState atPairTick = f.State;
    atPairTick.SimTime = twoWavePageFirst ? 0x1.999999999999ap-4 : 0x1.999999999999ap-3;
    verifyCurvesMatch(f, atPairTick);
}

void TwoWavePageTest::switchingTabsStartsAndStopsNothing()
{
    TForm1& f = form();
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    f.PageControl1->setCurrentWidget(f.TabSheet1);
    QTest::mouseClick(f.btn1, Qt::LeftButton);
    QVERIFY(f.Timer1->isActive());
    QVERIFY(f.Timer2->isActive());

    f.PageControl1->setCurrentIndex(1);
    f.scrolllb->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f.scrolllb, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.PageControl1->currentIndex(), 0);
    QVERIFY(f.Timer1->isActive());
    QVERIFY(f.Timer2->isActive());
    QCOMPARE(f.btn2->text(), QStringLiteral("Stop"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.PageControl1->currentIndex(), 1);
    QTest::mouseClick(f.btn2, Qt::LeftButton);
    QVERIFY(!f.Timer1->isActive());
    QVERIFY(f.Timer2->isActive());

    f.PageControl1->setCurrentIndex(0);
    f.PageControl1->setCurrentIndex(1);
    QVERIFY(!f.Timer1->isActive());
    QVERIFY(f.Timer2->isActive());
    QCOMPARE(f.btn2->text(), QStringLiteral("Start"));
    QCOMPARE(f.btn1->text(), QStringLiteral("Stop"));
}

QTEST_MAIN(TwoWavePageTest)
#include "two_wave_page_test.moc"
