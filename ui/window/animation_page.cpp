// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/animation_page.h"

#include "widgets/page_controls.h"
#include "widgets/screen_reader.h"

#include <QKeySequence>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace kymalo {

namespace {
constexpr int TickMs = 100;
}  // namespace

AnimationPage::AnimationPage(WaveState& state, const char* objectName, const QString& caption,
                             const QString& description)
    : mState(state), mCaption(caption)
{
    setObjectName(QLatin1String(objectName));
    // The pages show the window's colour, the button face, like the strips around them.
    setAutoFillBackground(true);
    describe(this, caption, description);
    readAs(this, QAccessible::Pane);
}

QToolButton* AnimationPage::makeStartStopButton(const char* name, const QRect& geometry,
                                                const QString& description)
{
    mStartStop = makeToggleButton(this, name, geometry, QStringLiteral("Start"));
    // Read by what it shows, "Start" or "Stop", and whether it is down: a fixed name would hide
    // both.
    mStartStop->setAccessibleDescription(
        QStringLiteral("%1. Touche %2.").arg(description, startStopKeyText()));
    return mStartStop;
}

QTimer* AnimationPage::makeTimer(const char* name)
{
    mTimer = new QTimer(this);
    mTimer->setObjectName(QLatin1String(name));
    mTimer->setInterval(TickMs);
    // Coarse timers may fire up to 5 % of their interval early or late, which lets the program wake
    // once for both pages' ticks when both run, instead of twice. Each still gives ten ticks a
    // second over time: the next tick is timed from when this one was due, not from when it was
    // handled.
    mTimer->setTimerType(Qt::CoarseTimer);
    return mTimer;
}

void AnimationPage::startOrStop()
{
    const bool down = mStartStop->isChecked();
    mStartStop->setText(down ? QStringLiteral("Stop") : QStringLiteral("Start"));
    if (!down) {
        mTimer->stop();
        return;
    }
    mTimer->start();
    // A refused timer still reports itself active in Qt 6; only its id tells. The caption is set
    // already, and stays as it is.
    if (mTimer->timerId() <= 0)
        throw std::runtime_error("Not enough timers available");
}

bool AnimationPage::animates() const { return mTimer->isActive() && mTimer->timerId() > 0; }

// A refused timer is told by its error box, not here.
void AnimationPage::announceAnimation()
{
    const bool started = animates();
    if (!started && mTimer->isActive())
        return;
    emit announcement(
        QStringLiteral("%1 : animation %2.")
            .arg(mCaption, started ? QStringLiteral("démarrée") : QStringLiteral("arrêtée")));
}

void AnimationPage::announceMove(const QScrollBar& bar, const QString& change)
{
    QString message = barReading(&bar);
    if (!change.isEmpty())
        message += QStringLiteral(" ; ") + change;
    emit announcement(message);
}

void AnimationPage::announceCharts()
{
    QStringList told;
    for (const QWidget* chart : charts())
        told << chart->accessibleName() + QStringLiteral(" : ") + chart->accessibleDescription();
    emit announcement(told.join(QLatin1Char(' ')));
}

QString AnimationPage::rangeText(int lowest, int highest, const QString& unit)
{
    return QStringLiteral("De %1 à %2 %3").arg(lowest).arg(highest).arg(unit);
}

QString AnimationPage::rangeText(const QScrollBar& bar, const QString& unit)
{
    return rangeText(bar.minimum(), bar.maximum(), unit);
}

QString AnimationPage::startStopKeyText()
{
    return QKeySequence(StartStopKey).toString(QKeySequence::NativeText);
}

}  // namespace kymalo
