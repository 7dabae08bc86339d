// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the window tests look for outside the controls themselves: the controls by their names, the
// error boxes the program opens, where a scroll bar's parts lie for a real mouse click, the event
// loop run as it runs after a handler, and ticks that come when a test says so.
#include "bits.h"
#include "wave_sampling.h"
#include "widgets/chart.h"
#include "window/unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>

#include <memory>

namespace kymalo {

// A control of the window by its name in the code ("btn1", "scrolla", "Chart2" ...).
template <typename Control = QWidget>
Control* named(const QObject& window, const QString& name)
{
    return window.findChild<Control*>(name);
}

// A curve of the window by its name in the code ("Series3"), in whichever chart holds it.
template <typename Series = ChartSeries>
Series* seriesNamed(const QObject& window, const QString& name)
{
    for (const Chart* chart : window.findChildren<Chart*>()) {
        if (ChartSeries* series = chart->series(name))
            return static_cast<Series*>(series);
    }
    return nullptr;
}

// A curve's points as the model's, to compare with what a sampler gives.
inline std::vector<CurvePoint> curveOf(const ChartSeries& series)
{
    std::vector<CurvePoint> points;
    points.reserve(series.points().size());
    for (const QPointF& point : series.points())
        points.push_back({point.x(), point.y()});
    return points;
}

inline std::vector<CurvePoint> curveNamed(const QObject& window, const QString& name)
{
    return curveOf(*seriesNamed(window, name));
}

// The message boxes shown now: the program opens none but its error box.
inline QList<QMessageBox*> openErrorBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

inline void closeErrorBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget) != nullptr)
            delete widget;
    }
}

// What the event loop does once a handler has returned: the repaints asked for, and the paints
// that those ask for in turn, then the deletions put off until the loop came round.
inline void letEventLoopRun()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Where a part of a bar (an arrow, the trough on one side of the thumb, the thumb) lies, as the
// style lays it out for the bar's current position.
inline QRect scrollBarPartRect(const QScrollBar& bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

inline QPoint scrollBarPart(const QScrollBar& bar, QStyle::SubControl part)
{
    return scrollBarPartRect(bar, part).center();
}

// The one test per page that lets a real timer tick: the tick may come a little early (a coarse
// timer's by up to 5 %), never sooner than this; how late it comes depends on the machine's load,
// so only a generous wait bounds it.
constexpr int EarliestTickMs = 90;
constexpr int LongestWaitForTickMs = 5000;

// The program's timers would tick whenever 100 ms of real time went by, so what a test sees would
// depend on the speed of the machine. While a gate stands, their own ticks are dropped; the test's
// ticks are timer events sent on purpose, which take the same road as the real ones (the timer's
// timeout, the handler wrapper).
class TickGate : public QObject {
public:
    explicit TickGate(QTimer& timer) : mTimer(timer) { mTimer.installEventFilter(this); }
    ~TickGate() override { mTimer.removeEventFilter(this); }

    // A tick as the event loop delivers it; none while the timer is off or was refused.
    bool tick()
    {
        if (!mTimer.isActive() || mTimer.timerId() <= 0)
            return false;
        QTimerEvent event(mTimer.timerId());
        mOpen = true;
        QCoreApplication::sendEvent(&mTimer, &event);
        mOpen = false;
        return true;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::Timer && !mOpen;
    }

private:
    QTimer& mTimer;
    bool mOpen = false;
};

// The window as most tests meet it: made with both timers' own ticks held back, so that each tick
// comes when the test sends it, then shown, and waited for.
class WindowFixture {
protected:
    // How far to wait: until the window is on the screen, or until it also holds the keyboard (for
    // a test that types).
    enum class Until { Exposed, Active };

    // False when the window did not come in time.
    [[nodiscard]] bool openWindow(Until until = Until::Exposed)
    {
        closeWindow();
        mForm = std::make_unique<TForm1>();
        mSingleWaveTicks = std::make_unique<TickGate>(*named<QTimer>(*mForm, "Timer2"));
        mTwoWaveTicks = std::make_unique<TickGate>(*named<QTimer>(*mForm, "Timer1"));
        mForm->show();
        return until == Until::Active ? QTest::qWaitForWindowActive(mForm.get())
                                      : QTest::qWaitForWindowExposed(mForm.get());
    }

    // The error boxes the window opened go with it.
    void closeWindow()
    {
        mSingleWaveTicks.reset();
        mTwoWaveTicks.reset();
        mForm.reset();
        closeErrorBoxes();
    }

    // A tick of a page's timer as the event loop delivers it, and the redraw that follows; false
    // while the timer is off or was refused.
    [[nodiscard]] bool tickSingleWave() { return tickAndRedraw(*mSingleWaveTicks); }
    [[nodiscard]] bool tickTwoWaves() { return tickAndRedraw(*mTwoWaveTicks); }

    // The same without the redraw, for a test that lets many ticks pass before it looks.
    TickGate& singleWaveTicks() const { return *mSingleWaveTicks; }
    TickGate& twoWaveTicks() const { return *mTwoWaveTicks; }

    TForm1& form() const { return *mForm; }

    std::unique_ptr<TForm1> mForm;

private:
    static bool tickAndRedraw(TickGate& gate)
    {
        const bool ticked = gate.tick();
        letEventLoopRun();
        return ticked;
    }

    std::unique_ptr<TickGate> mSingleWaveTicks;
    std::unique_ptr<TickGate> mTwoWaveTicks;
};

}  // namespace kymalo
