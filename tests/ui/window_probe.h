#pragma once

// What the window tests look for outside the controls themselves: the error boxes the program
// opens, where a scroll bar's parts lie for a real mouse click, ticks that come when a test says so,
// and curves compared to the last bit.
#include "wave_sampling.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QTimerEvent>

#include <cstring>
#include <vector>

// The error boxes shown now (the program names each one "ErrorBox").
inline QList<QMessageBox*> OpenErrorBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->objectName() == QLatin1String("ErrorBox") && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

inline void CloseErrorBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("ErrorBox"))
            delete widget;
    }
}

// Where a part of a bar (an arrow, the trough on one side of the thumb, the thumb) lies, as the
// style lays it out for the bar's current position.
inline QRect ScrollBarPartRect(const QScrollBar& bar, QStyle::SubControl part)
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

inline QPoint ScrollBarPart(const QScrollBar& bar, QStyle::SubControl part)
{
    return ScrollBarPartRect(bar, part).center();
}

// The program's timers would tick whenever 100 ms of real time went by, so a long run would depend
// on the speed of the machine. Their own ticks are dropped; the test's ticks are timer events sent
// on purpose, which take the same road as the real ones (the timer's timeout, the handler wrapper).
class TickGate : public QObject {
public:
    explicit TickGate(QTimer& timer) : mTimer(timer) { mTimer.installEventFilter(this); }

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
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Timer && !mOpen; }

private:
    QTimer& mTimer;
    bool mOpen = false;
};

// Bit for bit: the curves shown are exactly the ones sampled.
inline bool SamePoints(const std::vector<CurvePoint>& shown, const std::vector<CurvePoint>& sampled)
{
    return shown.size() == sampled.size()
           && std::memcmp(shown.data(), sampled.data(), shown.size() * sizeof(CurvePoint)) == 0;
}
