// SPDX-License-Identifier: GPL-3.0-or-later
// A class of pupils clicking at random: a seeded stream of real input (clicks and drags on the
// bars, their arrows and troughs, keys on whatever holds the focus, the Start/Stop buttons, the
// boxes, the tabs, anywhere in the window) mixed with ticks of the running pages. After every step
// the window must agree with itself: each value with its bar, each text with its value, each curve
// with the tick that drew it, each timer with its button.
//
// KYMALO_MONKEY_SEED=<n> runs that seed alone; KYMALO_MONKEY_EVENTS=<n> sets the steps per seed.
// A failure names its seed and step; the same seed gives the same run, step for step.
#include "monkey_seeds.h"
#include "startup/application.h"
#include "url_recorder.h"
#include "wave_sampling.h"
#include "wave_state.h"
#include "widgets/chart.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <utility>
#include <vector>

using namespace kymalo;

namespace {

// Each seed of the list (set where the tests are registered, one test each) runs 25 000 steps,
// each one click, drag, key or tick.
constexpr int DefaultStepsPerSeed = 25'000;
// Shorter than a full run because the replay test goes through it twice and folds the window's
// state after every step. It still gives each run 60 passes of the event loop, one per 50 steps.
constexpr int ReplaySteps = 3'000;
// The redraws that the handlers ask for wait for the event loop; let it run now and then.
constexpr int StepsPerEventLoopPass = 50;
constexpr int RecentStepsShown = 8;

// The bar scrolla counts downwards: the amplitude is 100 minus its value. At value 0 the wave has
// its full amplitude of 100, at 30 it has 70, and at 100 it is flat.
constexpr int FullAmplitude = 100;
// The pair page has no bar for its speed. This value goes into the model at each pair tick, and
// valuesProblem() requires the window to keep it.
constexpr double PairSpeed = 30;
constexpr double PairWaveAmplitude = 20;
// The bound for the sum of both waves: 20 + 20, reached where their crests meet.
constexpr double PairSumAmplitude = 40;

const QString StartCaption = QStringLiteral("Start");
const QString StopCaption = QStringLiteral("Stop");

// QTest warns for every key or click that no widget takes (a Home key on a check box, a click on a
// label); thirty pupils do little else. The offscreen platform says what it cannot do for a popup
// menu (raise it, grab the keyboard). Every other message counts against the run.
QtMessageHandler gPreviousHandler = nullptr;
// Filled by filterMessages() and read by programProblem() after each step, so a warning is
// reported with the step that caused it. It is emptied once the window is shown and after each
// test.
QStringList gUnexpectedMessages;

// The known complaints are dropped altogether and do not reach the previous handler either.
// Everything else is passed on to it, whether it counts against the run or not.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("not accepted by receiving widget"))
        || message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    // Debug and info messages do not count, which lets a run print its own summary with qInfo.
    if (type != QtDebugMsg && type != QtInfoMsg)
        gUnexpectedMessages.append(message);
    if (gPreviousHandler != nullptr)
        gPreviousHandler(type, context, message);
}

QString openBoxText()
{
    const QList<QMessageBox*> boxes = openErrorBoxes();
    return boxes.isEmpty() ? QString() : boxes.first()->text();
}

// What the last tick of a page left in its curves, sampled again by the model from what the bars
// showed at that tick.
struct SingleTick {
    // While this is false, curveProblem() demands that the page's curves are empty.
    bool done = false;
    // Taken at the tick and not read again later: the bar may move before the next tick, while the
    // curve on show must still be the one drawn with this amplitude.
    double amplitude = 0;
    PointListSink wave;
    PointListSink source;
};

struct PairTick {
    bool done = false;
    PointListSink right;
    PointListSink left;
    PointListSink sum;
};

// How much of the window a run reached: a run that never changed a bar proves nothing about it.
struct Reach {
    int steps = 0;
    // Counts events rather than steps: a click adds two, press and release, a double click four,
    // and a drag two plus its moves.
    int inputEvents = 0;
    int singleTicks = 0;
    int pairTicks = 0;
    int amplitudeChanges = 0;
    // More than a statistic: periodProblem() and textsProblem() use this count, and those of the
    // speed and of the left wavelength, to tell whether a label must still show its first text or
    // one made from the bar.
    int waveLengthChanges = 0;
    int speedChanges = 0;
    int leftWaveLengthChanges = 0;
    int startStops = 0;
    int boxToggles = 0;
    int pageSwitches = 0;
    int pictureClicks = 0;
    int menus = 0;
};

// Keeps two accounts of the same run. One is the real window, which gets the input; the other is
// the model's clock and samples, which the tick functions advance alongside it. The checks compare
// the two and change neither. The order of use is: construct, start(), wait until the window is
// active, then step() followed by problem(), over and over.
class MonkeyRun : public QObject {
public:
    explicit MonkeyRun(std::uint32_t seed) : mRandom(seed)
    {
        mClock.SetDefaults();
        mForm = std::make_unique<TForm1>();
        // The numbers cross over: Timer2 and btn1 belong to the single wave, Timer1 and btn2 to
        // the pair of waves.
        mSingleGate = std::make_unique<TickGate>(*named<QTimer>(*mForm, "Timer2"));
        mPairGate = std::make_unique<TickGate>(*named<QTimer>(*mForm, "Timer1"));
        TForm1& f = *mForm;
        // The counters are connected once the form is built, so values set while it was being
        // built are not taken for changes. They must still be at zero when the first input comes,
        // since the expected texts depend on that.
        connect(named<QScrollBar>(f, "scrolla"), &QScrollBar::valueChanged, this,
                [this] { ++mReach.amplitudeChanges; });
        connect(named<QScrollBar>(f, "scrolll"), &QScrollBar::valueChanged, this,
                [this] { ++mReach.waveLengthChanges; });
        connect(named<QScrollBar>(f, "scrollv"), &QScrollBar::valueChanged, this,
                [this] { ++mReach.speedChanges; });
        connect(named<QScrollBar>(f, "scrolllb"), &QScrollBar::valueChanged, this,
                [this] { ++mReach.leftWaveLengthChanges; });
        for (QToolButton* button : {named<QToolButton>(f, "btn1"), named<QToolButton>(f, "btn2")})
            connect(button, &QToolButton::toggled, this, [this] { ++mReach.startStops; });
        for (QCheckBox* box : {named<QCheckBox>(f, "chw1"), named<QCheckBox>(f, "chw2"),
                               named<QCheckBox>(f, "chw3")})
            connect(box, &QCheckBox::toggled, this, [this] { ++mReach.boxToggles; });
        connect(named<QTabWidget>(f, "PageControl1"), &QTabWidget::currentChanged, this,
                [this] { ++mReach.pageSwitches; });
        // The order matters: fingerprint() folds the position of the focused widget in this list,
        // the tab bar being 0 and the window itself 11. An address would differ between two runs
        // of one seed.
        mControls = {named<QTabWidget>(f, "PageControl1")->tabBar(),
                     named<QScrollBar>(f, "scrolla"),
                     named<QScrollBar>(f, "scrolll"),
                     named<QScrollBar>(f, "scrollv"),
                     named<QScrollBar>(f, "scrolllb"),
                     named<QPlainTextEdit>(f, "Memo1"),
                     named<QCheckBox>(f, "chw1"),
                     named<QCheckBox>(f, "chw2"),
                     named<QCheckBox>(f, "chw3"),
                     named<QToolButton>(f, "btn1"),
                     named<QToolButton>(f, "btn2"),
                     &f};
    }

    TForm1& form() { return *mForm; }
    const Reach& reach() const { return mReach; }

    void start()
    {
        mForm->show();
        mForm->activateWindow();
        // Counted after the window is shown, so that objects created on showing belong to the
        // starting count which slowProblem() compares with.
        mObjectCount = mForm->findChildren<QObject*>().size();
    }

    // One step: an input that a pupil could give, or a tick of a running page. Returns what it did.
    QString step()
    {
        ++mReach.steps;
        // Read before the step does anything, so that valuesProblem() can tell if the step set the
        // clock back.
        mSimTimeBefore = mForm->state().SimTime;
        // Ticks come often, as they do when a page runs ten times a second; a tick of a stopped
        // page cannot come, so the draw is made again.
        for (;;) {
            // The number of cases is the weight of an action: of 17 draws, 3 press a key, 2 click
            // a bar and 3 go to the tick of each page. With both timers stopped, six numbers lead
            // to a new draw and eleven still act, so the loop comes to an end. A new draw uses up
            // random numbers, but the same ones on every replay, as the timers are then in the
            // same state.
            switch (pick(17)) {
            case 0:
            case 1:
                return clickBar();
            case 2:
                return dragBar();
            case 3:
                return wheelBar();
            case 4:
            case 5:
            case 6:
                return pressKey();
            case 7:
                return clickStartStop();
            case 8:
                return clickBox();
            case 9:
                return clickTab();
            case 10:
                // One in six of this case, thus about one draw in 102: a context menu takes many
                // more events than a click.
                return pick(6) == 0 ? rightClick() : clickAnywhere();
            case 11:
            case 12:
            case 13:
                // When the timer is stopped, the break leaves the switch alone and the endless
                // loop draws again.
                if (named<QTimer>(*mForm, "Timer2")->isActive())
                    return tickSinglePage();
                break;
            default:
                if (named<QTimer>(*mForm, "Timer1")->isActive())
                    return tickPairPage();
                break;
            }
        }
    }

    // Empty while the window agrees with itself; otherwise what disagrees.
    QString problem() const;
    // What only changes when something leaks or a text outgrows its label; checked less often.
    QString slowProblem() const;

    // The whole visible state, folded: two runs of one seed must give the same sequence.
    std::uint64_t fingerprint() const;

private:
    // What problem() checks, part by part.
    QString programProblem() const;
    QString valuesProblem() const;
    QString periodProblem() const;
    QString textsProblem() const;
    QString controlsProblem() const;
    QString curvesProblem() const;

    // Gives 0 to count - 1, so count must be at least 1. The distribution is built anew for each
    // draw and carries nothing over. How it turns the generator's output into a number is up to
    // the standard library, so a seed may play differently with another one.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(mRandom); }
    int between(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(mRandom);
    }
    // QRect's right() and bottom() are the last pixels inside, which suits between(), as it
    // includes both ends. An empty rectangle has its right edge before its left, a range the
    // distribution does not allow, hence its centre. The braces in the last return matter too:
    // they fix that x is drawn before y, while the arguments of an ordinary call may be evaluated
    // in either order.
    QPoint pointIn(const QRect& area)
    {
        if (area.isEmpty())
            return area.center();
        return {between(area.left(), area.right()), between(area.top(), area.bottom())};
    }

    // Widgets on the page that is not current count as hidden, so this picks among those a pupil
    // could reach. With none visible it returns null and draws no number. The bar and button
    // actions use the result without a test, so every page must keep one bar and one Start/Stop
    // button in view; clickBox() does test it.
    template <typename Widget>
    Widget* visibleOne(std::initializer_list<Widget*> widgets)
    {
        std::vector<Widget*> shown;
        for (Widget* widget : widgets) {
            if (widget->isVisible())
                shown.push_back(widget);
        }
        return shown.empty() ? nullptr : shown[pick(static_cast<int>(shown.size()))];
    }

    QScrollBar* visibleBar()
    {
        const TForm1& f = *mForm;
        return visibleOne({named<QScrollBar>(f, "scrolla"), named<QScrollBar>(f, "scrolll"),
                           named<QScrollBar>(f, "scrollv"), named<QScrollBar>(f, "scrolllb")});
    }

    QPoint pointOnBar(const QScrollBar& bar)
    {
        constexpr std::array<QStyle::SubControl, 5> Parts{
            QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubPage,
            QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSlider};
        // Six equal chances: the five parts, or any point of the bar. Choosing by part gives the
        // small arrows as many clicks as the long troughs.
        const int part = pick(static_cast<int>(Parts.size()) + 1);
        if (part == static_cast<int>(Parts.size()))
            return pointIn(bar.rect());
        // A part can be empty, such as the trough on one side when the thumb rests at that end;
        // pointIn() then falls back on the centre of the rectangle.
        return pointIn(scrollBarPartRect(bar, Parts[part]) & bar.rect());
    }

    static QString name(const QObject* object)
    {
        if (!object->objectName().isEmpty())
            return object->objectName();
        return QString::fromLatin1(object->metaObject()->className());
    }

    static QString at(const QPoint& point)
    {
        return QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
    }

    QString clickBar()
    {
        QScrollBar* bar = visibleBar();
        const QPoint point = pointOnBar(*bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, point);
        mReach.inputEvents += 2;
        return QStringLiteral("click %1 at %2").arg(name(bar), at(point));
    }

    // Pressed on the thumb, mostly, then moved about, beyond the bar's ends too, and let go.
    QString dragBar()
    {
        QScrollBar* bar = visibleBar();
        // Three drags in four start on the thumb; the rest may start on an arrow or a trough,
        // where holding the button means something else to the bar.
        const QPoint from = pick(4) == 0
            ? pointOnBar(*bar)
            : pointIn(scrollBarPartRect(*bar, QStyle::SC_ScrollBarSlider));
        // The middle button, one time in eight, because some styles let it move the thumb straight
        // to the pointer.
        const Qt::MouseButton button = pick(8) == 0 ? Qt::MiddleButton : Qt::LeftButton;
        QTest::mousePress(bar, button, {}, from);
        // The pointer may stray 60 pixels to either side and 30 above or below the bar, so the
        // thumb is also pulled past its end positions.
        const QRect reach = bar->rect().adjusted(-60, -30, 60, 30);
        QPoint to = from;
        const int moves = between(1, 8);
        for (int move = 0; move < moves; ++move) {
            to = pointIn(reach);
            QTest::mouseMove(bar, to);
        }
        QTest::mouseRelease(bar, button, {}, to);
        mReach.inputEvents += 2 + moves;
        return QStringLiteral("drag %1 with button %2 from %3 in %4 moves to %5")
            .arg(name(bar))
            .arg(button)
            .arg(at(from))
            .arg(moves)
            .arg(at(to));
    }

    QString wheelBar()
    {
        QScrollBar* bar = visibleBar();
        const QPoint point = pointIn(bar->rect());
        // Zero is possible: a wheel event that turns nothing.
        const int notches = between(-3, 3);
        // The turn runs along the bar's own direction, at 120 units a notch: two notches back on a
        // horizontal bar give (-240, 0).
        const QPoint delta = bar->orientation() == Qt::Vertical ? QPoint(0, notches * 120)
                                                                : QPoint(notches * 120, 0);
        QWheelEvent wheel(point, bar->mapToGlobal(point), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        ++mReach.inputEvents;
        return QStringLiteral("wheel %1 by %2 at %3").arg(name(bar)).arg(notches).arg(at(point));
    }

    QString pressKey()
    {
        struct Key {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* text;
        };
        // Left, Right and Tab stand here twice, which gives each of them 2 chances in 18 instead
        // of one. Shift+Tab is sent as Backtab with Shift, the form in which Qt delivers it.
        static const std::array<Key, 18> Keys{{
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_Up, Qt::NoModifier, "Up"},
            {Qt::Key_Down, Qt::NoModifier, "Down"},
            {Qt::Key_Left, Qt::NoModifier, "Left"},
            {Qt::Key_Right, Qt::NoModifier, "Right"},
            {Qt::Key_PageUp, Qt::NoModifier, "PageUp"},
            {Qt::Key_PageDown, Qt::NoModifier, "PageDown"},
            {Qt::Key_Home, Qt::NoModifier, "Home"},
            {Qt::Key_End, Qt::NoModifier, "End"},
            {Qt::Key_Space, Qt::NoModifier, "Space"},
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Tab, Qt::NoModifier, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Tab"},
            {Qt::Key_F5, Qt::NoModifier, "F5"},
            {Qt::Key_Return, Qt::NoModifier, "Return"},
        }};
        const Key& key = Keys[pick(static_cast<int>(Keys.size()))];
        // The focus may be nowhere or in another window, such as a message box. The key then goes
        // to the form, so that the step always acts on the window under test.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || target->window() != mForm.get())
            target = mForm.get();
        const QString receiver = name(target);
        QTest::keyClick(target, key.key, key.modifiers);
        mReach.inputEvents += 2;
        return QStringLiteral("key %1 on %2").arg(QString::fromLatin1(key.text), receiver);
    }

    // Mostly a click; now and then a double click, or a press that slides off the button before
    // it is let go, which must change nothing.
    QString clickStartStop()
    {
        const TForm1& f = *mForm;
        QToolButton* button =
            visibleOne({named<QToolButton>(f, "btn1"), named<QToolButton>(f, "btn2")});
        const QPoint point = pointIn(button->rect());
        // One press in six slides away, one is a double click, and the other four are plain
        // clicks.
        switch (pick(6)) {
        case 0: {
            // 20 pixels to the right of the button. A button released outside its own area does
            // not count as clicked, so timer and caption must stay as they were; controlsProblem()
            // looks at them right after the step.
            const QPoint away(button->width() + 20, button->height() / 2);
            QTest::mousePress(button, Qt::LeftButton, {}, point);
            QTest::mouseMove(button, away);
            QTest::mouseRelease(button, Qt::LeftButton, {}, away);
            mReach.inputEvents += 3;
            return QStringLiteral("press %1 at %2, release away").arg(name(button), at(point));
        }
        case 1:
            doubleClick(button, point);
            return QStringLiteral("double click %1 at %2").arg(name(button), at(point));
        default:
            QTest::mouseClick(button, Qt::LeftButton, {}, point);
            mReach.inputEvents += 2;
            return QStringLiteral("click %1 at %2").arg(name(button), at(point));
        }
    }

    // The events a widget gets for a real double click: the second press arrives as a double
    // click, between two releases. A button takes this as two clicks, one shortly after the other.
    void doubleClick(QWidget* widget, const QPoint& point)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
        mReach.inputEvents += 4;
    }

    QString clickBox()
    {
        const TForm1& f = *mForm;
        QCheckBox* box = visibleOne({named<QCheckBox>(f, "chw1"), named<QCheckBox>(f, "chw2"),
                                     named<QCheckBox>(f, "chw3")});
        // No box is in view while the other page is current. A click on a tab takes the place of
        // the step, which also helps the run to change pages.
        if (box == nullptr)
            return clickTab();
        // Half of the clicks hit the centre; the others fall anywhere in the widget's rectangle,
        // including space beside the caption where a check box need not respond.
        const QPoint point = pick(2) == 0 ? box->rect().center() : pointIn(box->rect());
        if (pick(8) == 0) {
            doubleClick(box, point);
            return QStringLiteral("double click %1 at %2").arg(name(box), at(point));
        }
        QTest::mouseClick(box, Qt::LeftButton, {}, point);
        mReach.inputEvents += 2;
        return QStringLiteral("click %1 at %2").arg(name(box), at(point));
    }

    QString clickTab()
    {
        QTabBar* tabs = named<QTabWidget>(*mForm, "PageControl1")->tabBar();
        // The current tab can be drawn as well. Such a click is an input but no page switch, as
        // pageSwitches follows the currentChanged signal.
        const int tab = pick(tabs->count());
        const QPoint point = pointIn(tabs->tabRect(tab));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, point);
        mReach.inputEvents += 2;
        return QStringLiteral("click tab %1 at %2").arg(tab).arg(at(point));
    }

    // Anywhere in the window: labels, charts, the picture, the legend, the frame, the gaps.
    QString clickAnywhere()
    {
        const QPoint point = pointIn(mForm->rect());
        // childAt() gives the innermost visible child at the point, or null where only the
        // window's own surface lies.
        QWidget* target = mForm->childAt(point);
        if (target == nullptr)
            target = mForm.get();
        if (target == named<PictureBox>(*mForm, "Image1"))
            ++mReach.pictureClicks;
        // QTest expects the point in the target's coordinates, while the report gives it in those
        // of the window.
        const QPoint local = target->mapFrom(mForm.get(), point);
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
        mReach.inputEvents += 2;
        return QStringLiteral("click %1 at %2 of the window").arg(name(target), at(point));
    }

    // The context menu of a bar (scroll here, to the top, a page down ...) or of the legend, where
    // the pupil picks an entry with the keys, or none. A bar's menu runs its own event loop until
    // an entry is picked; the legend's stays open after the click.
    QString rightClick()
    {
        const TForm1& f = *mForm;
        // The template argument is written out because the list mixes scroll bars with the
        // viewport of the legend, and no single type could be deduced from it.
        QWidget* target =
            visibleOne<QWidget>({named<QScrollBar>(f, "scrolla"), named<QScrollBar>(f, "scrolll"),
                                 named<QScrollBar>(f, "scrollv"), named<QScrollBar>(f, "scrolllb"),
                                 named<QPlainTextEdit>(f, "Memo1")->viewport()});
        const QPoint point = pointIn(target->rect());
        // Both choices are drawn before the menu is asked for. The stream of random numbers thus
        // goes on in the same way whether a menu appears or not.
        const int downs = between(0, 12);
        const bool escape = pick(5) == 0;
        QString chosen = QStringLiteral("no menu");
        // Runs in one of two places: from the timer, inside the event loop of a bar's menu, or
        // directly after the event for a menu that stays open. Without an active popup it returns
        // at once and leaves the text as it was, so a second call after the menu has closed does
        // no harm to the report.
        const auto choose = [this, &chosen, downs, escape] {
            QWidget* menu = QApplication::activePopupWidget();
            if (menu == nullptr)
                return;
            ++mReach.menus;
            for (int down = 0; down < downs; ++down)
                QTest::keyClick(menu, Qt::Key_Down);
            chosen = escape ? QStringLiteral("Escape")
                            : QStringLiteral("entry after %1 downs").arg(downs);
            // The menu may close and even be deleted in the course of this key. After it only the
            // address is compared, and the menu is used again just when it is still the active
            // popup.
            QTest::keyClick(menu, escape ? Qt::Key_Escape : Qt::Key_Return);
            // Return on no entry leaves the menu open: the pupil then clicks elsewhere.
            if (QApplication::activePopupWidget() == menu) {
                chosen += QStringLiteral(", then away");
                menu->close();
            }
        };
        QTimer picker;
        picker.setSingleShot(true);
        connect(&picker, &QTimer::timeout, this, choose);
        // Must be started before the event is sent: sendEvent() does not return while a bar's menu
        // runs its own loop, and this timer is what picks an entry in there.
        picker.start(0);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
        QApplication::sendEvent(target, &event);
        // If no loop ran while the event was handled, the timer has not fired yet. It is stopped
        // and the choice is made here, before the step ends.
        picker.stop();
        choose();
        ++mReach.inputEvents;
        return QStringLiteral("right click %1 at %2: %3").arg(name(target), at(point), chosen);
    }

    QString tickSinglePage()
    {
        const TForm1& f = *mForm;
        // The bars are read before the tick, so the model samples with the values that the page's
        // handler finds.
        const int waveLength = named<QScrollBar>(f, "scrolll")->value();
        const int speed = named<QScrollBar>(f, "scrollv")->value();
        const int amplitude = FullAmplitude - named<QScrollBar>(f, "scrolla")->value();
        // A refused tick leaves the model's clock, samples and counters alone. Had the window
        // moved its clock all the same, valuesProblem() would find the two apart.
        if (!mSingleGate->tick())
            return QStringLiteral("no tick: Timer2 refused");
        ++mReach.singleTicks;
        // Clock first, then the samples: the curve belongs to the time after the advance. The same
        // clock serves both pages, just as the window has one SimTime for the two.
        mClock.AdvanceClock();
        mSingle.done = true;
        mSingle.amplitude = amplitude;
        mSingle.wave.Clear();
        sin3(mClock.SimTime, waveLength, speed, amplitude, mSingle.wave, mSingle.source);
        return QStringLiteral("tick Timer2 at lambda %1, c %2, A %3")
            .arg(waveLength)
            .arg(speed)
            .arg(amplitude);
    }

    QString tickPairPage()
    {
        const int leftWaveLength = named<QScrollBar>(*mForm, "scrolllb")->value();
        if (!mPairGate->tick())
            return QStringLiteral("no tick: Timer1 refused");
        ++mReach.pairTicks;
        mClock.AdvanceClock();
        // A fresh state with three fields set. Of the window's bars only the left wavelength
        // enters into this page, so whatever the bars of the other page show cannot change the
        // expected curves.
        WaveState pair;
        pair.SimTime = mClock.SimTime;
        pair.LeftWaveLength = leftWaveLength;
        pair.PairSpeed = PairSpeed;
        mPair.done = true;
        mPair.right.Clear();
        mPair.left.Clear();
        mPair.sum.Clear();
        interf(pair, mPair.right, mPair.left, mPair.sum);
        return QStringLiteral("tick Timer1 at left lambda %1").arg(leftWaveLength);
    }

    QString curveProblem(const char* series, const ChartSeries& shown, bool ticked,
                         const std::vector<CurvePoint>& sampled, double amplitude) const;

    // Every random choice of the run comes from this one generator. Adding, removing or reordering
    // a single draw therefore changes all later steps of every seed, and an old seed and step
    // number no longer lead to the same failure.
    std::mt19937 mRandom;
    std::unique_ptr<TForm1> mForm;
    // Declared after the form and so destroyed before it, while the timer that it was given still
    // exists.
    std::unique_ptr<TickGate> mSingleGate;
    std::unique_ptr<TickGate> mPairGate;
    // Compared with the focused widget by address and not otherwise used.
    std::vector<const QWidget*> mControls;
    WaveState mClock;  // advanced once per tick sent, by the model's own step
    double mSimTimeBefore = 0;
    SingleTick mSingle;
    PairTick mPair;
    Reach mReach;
    qsizetype mObjectCount = 0;
};

// The tests go from coarse to fine: no points before the first tick, the right number of points,
// values within the amplitude, and last the curve point by point. The bound does not come from the
// samples, so it would also expose an error that the window shares with the model.
QString MonkeyRun::curveProblem(const char* series, const ChartSeries& shown, bool ticked,
                                const std::vector<CurvePoint>& sampled, double amplitude) const
{
    const QString label = QString::fromLatin1(series);
    if (!ticked) {
        if (shown.count() != 0)
            return QStringLiteral("%1 holds %2 points before its page's first tick")
                .arg(label)
                .arg(shown.count());
        return QString();
    }
    const std::vector<CurvePoint> points = curveOf(shown);
    if (points.size() != sampled.size())
        return QStringLiteral("%1 holds %2 points, not %3")
            .arg(label)
            .arg(points.size())
            .arg(sampled.size());
    for (const CurvePoint& point : points) {
        // The test for finite values is needed beside the comparison, because a NaN is not greater
        // than anything and would pass it. There is no tolerance: with an amplitude of 0, each y
        // must be exactly 0.
        if (!std::isfinite(point.y) || std::abs(point.y) > amplitude)
            return QStringLiteral("%1 has y = %2 at x = %3, beyond its amplitude %4")
                .arg(label)
                .arg(point.y, 0, 'g', 17)
                .arg(point.x)
                .arg(amplitude);
    }
    if (!samePoints(points, sampled))
        return QStringLiteral("%1 is not the curve of its last tick").arg(label);
    return QString();
}

QString MonkeyRun::problem() const
{
    // The first disagreement found is the one reported, and the order puts causes before effects.
    // A wrong value, for instance, also makes the label and the curve wrong, but the message names
    // the value.
    for (QString (MonkeyRun::*check)() const :
         {&MonkeyRun::programProblem, &MonkeyRun::valuesProblem, &MonkeyRun::periodProblem,
          &MonkeyRun::textsProblem, &MonkeyRun::controlsProblem, &MonkeyRun::curvesProblem}) {
        if (QString found = (this->*check)(); !found.isEmpty())
            return found;
    }
    return QString();
}

// A message, a message box, a window gone: what no run may ever show.
QString MonkeyRun::programProblem() const
{
    const TForm1& f = *mForm;
    if (!gUnexpectedMessages.isEmpty())
        return QStringLiteral("message: ") + gUnexpectedMessages.join(QStringLiteral(" | "));
    if (const QString box = openBoxText(); !box.isEmpty())
        return QStringLiteral("a message box is open: ") + box;
    if (!f.isVisible())
        return QStringLiteral("the window is gone");
    return QString();
}

// The bars' ranges, the values they set, the shared clock against its own count of ticks.
QString MonkeyRun::valuesProblem() const
{
    const TForm1& f = *mForm;
    const WaveState& s = f.state();

    struct Bar {
        const QScrollBar* bar;
        const char* name;
        int minimum;
        int maximum;
    };
    // These limits keep wavelength and speed above zero, and periodProblem() derives its bounds
    // from them. A change to a bar's range has to be made in both places.
    for (const Bar& bar : {Bar{named<QScrollBar>(f, "scrolla"), "scrolla", 0, 100},
                           Bar{named<QScrollBar>(f, "scrolll"), "scrolll", 40, 200},
                           Bar{named<QScrollBar>(f, "scrollv"), "scrollv", 10, 100},
                           Bar{named<QScrollBar>(f, "scrolllb"), "scrolllb", 20, 200}}) {
        if (bar.bar->minimum() != bar.minimum || bar.bar->maximum() != bar.maximum)
            return QStringLiteral("%1 spans %2 to %3")
                .arg(QString::fromLatin1(bar.name))
                .arg(bar.bar->minimum())
                .arg(bar.bar->maximum());
    }
    const int amplitude = FullAmplitude - named<QScrollBar>(f, "scrolla")->value();
    if (s.SingleAmplitude != amplitude)
        return QStringLiteral("SingleAmplitude %1 while scrolla shows %2")
            .arg(s.SingleAmplitude)
            .arg(named<QScrollBar>(f, "scrolla")->value());
    if (s.SingleWaveLength != named<QScrollBar>(f, "scrolll")->value())
        return QStringLiteral("SingleWaveLength %1 while scrolll shows %2")
            .arg(s.SingleWaveLength)
            .arg(named<QScrollBar>(f, "scrolll")->value());
    if (s.SingleSpeed != named<QScrollBar>(f, "scrollv")->value())
        return QStringLiteral("SingleSpeed %1 while scrollv shows %2")
            .arg(s.SingleSpeed)
            .arg(named<QScrollBar>(f, "scrollv")->value());
    if (s.LeftWaveLength != named<QScrollBar>(f, "scrolllb")->value())
        return QStringLiteral("LeftWaveLength %1 while scrolllb shows %2")
            .arg(s.LeftWaveLength)
            .arg(named<QScrollBar>(f, "scrolllb")->value());
    if (s.PairSpeed != PairSpeed)
        return QStringLiteral("PairSpeed is %1").arg(s.PairSpeed);
    if (s.SimTime < mSimTimeBefore)
        return QStringLiteral("SimTime went back from %1 to %2")
            .arg(mSimTimeBefore, 0, 'a')
            .arg(s.SimTime, 0, 'a');
    // Compared bit by bit: both clocks take the same step the same number of times, so even their
    // rounding must agree. The message prints hexadecimal floating point, where a difference in
    // the last bit can be seen.
    if (bitsOf(s.SimTime) != bitsOf(mClock.SimTime))
        return QStringLiteral("SimTime %1 after %2 ticks, not %3")
            .arg(s.SimTime, 0, 'a')
            .arg(mReach.singleTicks + mReach.pairTicks)
            .arg(mClock.SimTime, 0, 'a');
    return QString();
}

// Period and frequency: none before a change of wavelength or speed, then those of the bars.
QString MonkeyRun::periodProblem() const
{
    const TForm1& f = *mForm;
    const WaveState& s = f.state();

    // Once a bar has moved, this stays true even if the bar returns to where it began: the handler
    // has run, and its results replace the values the window started with.
    const bool waveLengthChanged = mReach.waveLengthChanges > 0;
    const bool speedChanged = mReach.speedChanges > 0;
    if (!waveLengthChanged && !speedChanged) {
        if (s.SinglePeriod != 0 || s.SingleFrequency != 0)
            return QStringLiteral("period %1 and frequency %2 before any change")
                .arg(s.SinglePeriod)
                .arg(s.SingleFrequency);
    } else {
        // The expected values come from the model's own calculation on a separate state, fed with
        // what the bars show now. As both sides calculate alike, the comparison can be exact.
        WaveState current;
        current.SingleWaveLength = named<QScrollBar>(f, "scrolll")->value();
        current.SingleSpeed = named<QScrollBar>(f, "scrollv")->value();
        current.UpdateSinglePeriod();
        if (bitsOf(s.SinglePeriod) != bitsOf(current.SinglePeriod)
            || bitsOf(s.SingleFrequency) != bitsOf(current.SingleFrequency))
            return QStringLiteral("period %1 and frequency %2 are not those of lambda %3 and c %4")
                .arg(s.SinglePeriod, 0, 'g', 17)
                .arg(s.SingleFrequency, 0, 'g', 17)
                .arg(named<QScrollBar>(f, "scrolll")->value())
                .arg(named<QScrollBar>(f, "scrollv")->value());
        // The bounds follow from the bars, the period being wavelength over speed: 40 / 100 = 0.4
        // at the least and 200 / 10 = 20 at the most, with frequencies from 0.05 to 2.5. The whole
        // condition is negated, rather than each comparison turned round, so that a NaN fails too.
        if (!(s.SinglePeriod >= 0.4 && s.SinglePeriod <= 20 && s.SingleFrequency >= 0.05
              && s.SingleFrequency <= 2.5))
            return QStringLiteral("period %1 or frequency %2 out of range")
                .arg(s.SinglePeriod)
                .arg(s.SingleFrequency);
    }
    return QString();
}

// Every label's text, as the handlers that have run must have left it.
QString MonkeyRun::textsProblem() const
{
    const TForm1& f = *mForm;
    const WaveState& s = f.state();
    const int amplitude = FullAmplitude - named<QScrollBar>(f, "scrolla")->value();
    const bool waveLengthChanged = mReach.waveLengthChanges > 0;
    const bool speedChanged = mReach.speedChanges > 0;

    const auto textIs = [](const QLabel* label, const QString& text) {
        return label->text() == text;
    };
    const auto wrongText = [](const char* label, const QLabel* shown, const QString& text) {
        return QStringLiteral("%1 shows \"%2\", not \"%3\"")
            .arg(QString::fromLatin1(label), shown->text(), text);
    };
    const QString amplitudeText = QStringLiteral("Amplitude: %1 u").arg(amplitude);
    if (!textIs(named<QLabel>(f, "Label1"), amplitudeText))
        return wrongText("Label1", named<QLabel>(f, "Label1"), amplitudeText);
    // The first text carries a heading that the handler does not write: after a move to 137 the
    // label reads just "137 m". The same goes for the speed label further down.
    const QString waveLengthText = waveLengthChanged
        ? QStringLiteral("%1 m").arg(named<QScrollBar>(f, "scrolll")->value())
        : QStringLiteral("Longueur d'onde: 100 m");
    if (!textIs(named<QLabel>(f, "Label2"), waveLengthText))
        return wrongText("Label2", named<QLabel>(f, "Label2"), waveLengthText);
    // Label3 has no heading at the start, so once the bar has moved it must show the same text as
    // Label2.
    const QString boxWaveLengthText = waveLengthChanged ? waveLengthText : QStringLiteral("100 m");
    if (!textIs(named<QLabel>(f, "Label3"), boxWaveLengthText))
        return wrongText("Label3", named<QLabel>(f, "Label3"), boxWaveLengthText);
    const QString speedText = speedChanged
        ? QStringLiteral("%1 m/s").arg(named<QScrollBar>(f, "scrollv")->value())
        : QStringLiteral("c: 30 m/s");
    if (!textIs(named<QLabel>(f, "Label7"), speedText))
        return wrongText("Label7", named<QLabel>(f, "Label7"), speedText);
    const QString boxSpeedText = speedChanged ? speedText : QStringLiteral("30 m/s");
    if (!textIs(named<QLabel>(f, "Label6"), boxSpeedText))
        return wrongText("Label6", named<QLabel>(f, "Label6"), boxSpeedText);
    // The starting texts are fixed and are compared as they stand, one with a point and one with a
    // comma, whatever the locale. The locale's separator is expected once a calculated value is
    // shown.
    if (!waveLengthChanged && !speedChanged) {
        if (!textIs(named<QLabel>(f, "Label9"), QStringLiteral("3.3 s")))
            return wrongText("Label9", named<QLabel>(f, "Label9"), QStringLiteral("3.3 s"));
        if (!textIs(named<QLabel>(f, "Label11"), QStringLiteral("0,3 Hz")))
            return wrongText("Label11", named<QLabel>(f, "Label11"), QStringLiteral("0,3 Hz"));
    } else {
        // Three decimals with this run's separator, within half a thousandth of the stored value.
        const QString point = QRegularExpression::escape(QLocale().decimalPoint());
        const struct {
            const char* name;
            const QLabel* label;
            double value;
            const char* unit;
        } readings[] = {{"Label9", named<QLabel>(f, "Label9"), s.SinglePeriod, "s"},
                        {"Label11", named<QLabel>(f, "Label11"), s.SingleFrequency, "Hz"}};
        for (const auto& reading : readings) {
            const QRegularExpression pattern(QStringLiteral("^(\\d+)%1(\\d{3}) %2$")
                                                 .arg(point, QString::fromLatin1(reading.unit)));
            const QRegularExpressionMatch match = pattern.match(reading.label->text());
            // The value is put together again from its two groups: "1.250 s" gives 1 + 250 / 1000
            // = 1.25. A text of another form gives -1, which is far from any possible reading, so
            // the comparison below rejects it without a case of its own.
            const double shown = match.hasMatch()
                ? match.captured(1).toDouble() + match.captured(2).toDouble() / 1000
                : -1;
            // Rounding to three decimals is off by half a thousandth at most: 100 / 30 is shown as
            // 3.333, about 0.00033 too low. The tiny addition allows for the rounding of the
            // arithmetic here, when a value lies right between two readings.
            if (!(std::abs(shown - reading.value) <= 0.0005 + 1e-12))
                return QStringLiteral("%1 shows \"%2\" for %3")
                    .arg(QString::fromLatin1(reading.name), reading.label->text())
                    .arg(reading.value, 0, 'g', 17);
        }
    }
    // The spelling tells the two states apart: a capital L before the first change of the bar, a
    // small one in the text its handler writes.
    const QString leftText = mReach.leftWaveLengthChanges > 0
        ? QStringLiteral("lambda = %1 m").arg(named<QScrollBar>(f, "scrolllb")->value())
        : QStringLiteral("Lambda = 100 m");
    if (!textIs(named<QLabel>(f, "Label12"), leftText))
        return wrongText("Label12", named<QLabel>(f, "Label12"), leftText);
    // The other wave of the pair has no bar, so its label keeps this text for the whole run.
    if (!textIs(named<QLabel>(f, "Label13"), QStringLiteral("Lambda = 100 m")))
        return wrongText("Label13", named<QLabel>(f, "Label13"), QStringLiteral("Lambda = 100 m"));
    return QString();
}

// Each Start/Stop button against its timer and caption; the curves shown against the boxes.
QString MonkeyRun::controlsProblem() const
{
    const TForm1& f = *mForm;

    struct StartStop {
        const QToolButton* button;
        const QTimer* timer;
        const char* name;
    };
    for (const StartStop& page :
         {StartStop{named<QToolButton>(f, "btn1"), named<QTimer>(f, "Timer2"), "btn1/Timer2"},
          StartStop{named<QToolButton>(f, "btn2"), named<QTimer>(f, "Timer1"), "btn2/Timer1"}}) {
        const bool down = page.button->isChecked();
        // Holds for both pages after each step, whichever is in view: leaving a page must not part
        // a button from its timer.
        if (down != page.timer->isActive())
            return QStringLiteral("%1: button %2 but timer %3")
                .arg(QString::fromLatin1(page.name),
                     down ? QStringLiteral("down") : QStringLiteral("up"),
                     page.timer->isActive() ? QStringLiteral("running")
                                            : QStringLiteral("stopped"));
        if (page.button->text() != (down ? StopCaption : StartCaption))
            return QStringLiteral("%1: button %2 reads \"%3\"")
                .arg(QString::fromLatin1(page.name),
                     down ? QStringLiteral("down") : QStringLiteral("up"), page.button->text());
    }
    // The third box belongs to Series5, the sum. A box hides a line but must not empty it:
    // curvesProblem() checks the points whether the line is shown or not.
    if (seriesNamed<LineSeries>(f, "Series1")->lineVisible()
            != named<QCheckBox>(f, "chw1")->isChecked()
        || seriesNamed<LineSeries>(f, "Series2")->lineVisible()
            != named<QCheckBox>(f, "chw2")->isChecked()
        || seriesNamed<LineSeries>(f, "Series5")->lineVisible()
            != named<QCheckBox>(f, "chw3")->isChecked())
        return QStringLiteral("the curves shown (%1%2%3) are not the boxes checked (%4%5%6)")
            .arg(seriesNamed<LineSeries>(f, "Series1")->lineVisible())
            .arg(seriesNamed<LineSeries>(f, "Series2")->lineVisible())
            .arg(seriesNamed<LineSeries>(f, "Series5")->lineVisible())
            .arg(named<QCheckBox>(f, "chw1")->isChecked())
            .arg(named<QCheckBox>(f, "chw2")->isChecked())
            .arg(named<QCheckBox>(f, "chw3")->isChecked());
    return QString();
}

// Each curve against the sampling of the last tick of its page.
QString MonkeyRun::curvesProblem() const
{
    const TForm1& f = *mForm;

    // For this page the bound is the amplitude at its last tick, while the pair page below has
    // fixed ones. Both pages are checked at each step, so a tick or a bar of one page that
    // disturbs the curves of the other is found.
    if (QString curve = curveProblem("Series3", *seriesNamed<LineSeries>(f, "Series3"),
                                     mSingle.done, mSingle.wave.points, mSingle.amplitude);
        !curve.isEmpty())
        return curve;
    if (QString curve = curveProblem("Series4", *seriesNamed<PointSeries>(f, "Series4"),
                                     mSingle.done, mSingle.source.points, mSingle.amplitude);
        !curve.isEmpty())
        return curve;
    if (QString curve = curveProblem("Series1", *seriesNamed<LineSeries>(f, "Series1"), mPair.done,
                                     mPair.right.points, PairWaveAmplitude);
        !curve.isEmpty())
        return curve;
    if (QString curve = curveProblem("Series2", *seriesNamed<LineSeries>(f, "Series2"), mPair.done,
                                     mPair.left.points, PairWaveAmplitude);
        !curve.isEmpty())
        return curve;
    if (QString curve = curveProblem("Series5", *seriesNamed<LineSeries>(f, "Series5"), mPair.done,
                                     mPair.sum.points, PairSumAmplitude);
        !curve.isEmpty())
        return curve;
    return QString();
}

QString MonkeyRun::slowProblem() const
{
    // Meant to follow a pass of the event loop, since objects given to deleteLater(), as closed
    // menus may be, are still counted until then. A lower count is reported just like a higher
    // one.
    if (const qsizetype objects = mForm->findChildren<QObject*>().size(); objects != mObjectCount)
        return QStringLiteral("the window holds %1 objects, not %2").arg(objects).arg(mObjectCount);
    for (const QLabel* label : mForm->findChildren<QLabel*>()) {
        // The picture is left out because its size hint does not measure a text. Labels on the
        // page that is not current are skipped as well, and get their turn when a check comes
        // while their page is in view.
        if (label == named<PictureBox>(*mForm, "Image1") || !label->isVisibleTo(mForm.get()))
            continue;
        // The hint is the room the current text needs. A label smaller than that would cut off its
        // text, for example when a value gains a digit.
        const QSize needed = label->sizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            return QStringLiteral("\"%1\" needs %2x%3 but has %4x%5")
                .arg(label->text())
                .arg(needed.width())
                .arg(needed.height())
                .arg(label->width())
                .arg(label->height());
    }
    return QString();
}

std::uint64_t MonkeyRun::fingerprint() const
{
    const TForm1& f = *mForm;
    std::uint64_t hash = 14695981039346656037ull;
    // Takes a value byte by byte, the lowest first, so the result does not depend on the machine's
    // byte order. Each byte is mixed in and then multiplied, which makes the order count: the same
    // values folded in another order give another hash.
    const auto fold = [&hash](std::uint64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (value >> (8 * byte)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    // Folded by their bits and not as rounded text, so two runs that differ in the last digit of
    // the clock already part here.
    for (double value : {f.state().SimTime, f.state().SingleWaveLength, f.state().LeftWaveLength,
                         f.state().SingleSpeed, f.state().PairSpeed, f.state().SingleAmplitude,
                         f.state().SinglePeriod, f.state().SingleFrequency})
        fold(bitsOf(value));
    for (const QScrollBar* bar :
         {named<QScrollBar>(f, "scrolla"), named<QScrollBar>(f, "scrolll"),
          named<QScrollBar>(f, "scrollv"), named<QScrollBar>(f, "scrolllb")})
        fold(static_cast<std::uint64_t>(bar->value()));
    for (bool on :
         {named<QToolButton>(f, "btn1")->isChecked(), named<QToolButton>(f, "btn2")->isChecked(),
          named<QCheckBox>(f, "chw1")->isChecked(), named<QCheckBox>(f, "chw2")->isChecked(),
          named<QCheckBox>(f, "chw3")->isChecked()})
        fold(on);
    fold(static_cast<std::uint64_t>(named<QTabWidget>(f, "PageControl1")->currentIndex()));
    const QWidget* focus = QApplication::focusWidget();
    const auto known = std::find(mControls.begin(), mControls.end(), focus);
    // The position in the list stands for the widget. With no focus, or one on a widget outside
    // the list, the search ends at the end of the list and folds 12.
    fold(static_cast<std::uint64_t>(known - mControls.begin()));
    for (const ChartSeries* series :
         {static_cast<const ChartSeries*>(seriesNamed<LineSeries>(f, "Series3")),
          static_cast<const ChartSeries*>(seriesNamed<PointSeries>(f, "Series4")),
          static_cast<const ChartSeries*>(seriesNamed<LineSeries>(f, "Series1")),
          static_cast<const ChartSeries*>(seriesNamed<LineSeries>(f, "Series5"))}) {
        // The count goes in first, and an empty series adds nothing more, as it has no first point
        // to read.
        fold(static_cast<std::uint64_t>(series->count()));
        if (series->count() > 0)
            fold(bitsOf(series->point(0).y()));
    }
    return hash;
}

std::vector<std::uint32_t> seeds(bool* ok)
{
    *ok = true;
    if (!qEnvironmentVariableIsSet("KYMALO_MONKEY_SEED"))
        return {DefaultSeeds.begin(), DefaultSeeds.end()};
    // Base 0 accepts decimal and, with the prefix 0x, hexadecimal. On a bad value, an empty one
    // included, ok turns false and the seed is 0, so the caller has to look at ok before it trusts
    // the list.
    const std::uint32_t seed = qEnvironmentVariable("KYMALO_MONKEY_SEED").toUInt(ok, 0);
    return {seed};
}

int stepsPerSeed(bool* ok)
{
    *ok = true;
    if (!qEnvironmentVariableIsSet("KYMALO_MONKEY_EVENTS"))
        return DefaultStepsPerSeed;
    // Zero and negative numbers parse well but are turned down through ok, since a run without
    // steps would pass without testing anything.
    const int steps = qEnvironmentVariable("KYMALO_MONKEY_EVENTS").toInt(ok);
    *ok = *ok && steps > 0;
    return steps;
}

}  // namespace

// The settings, the URL recorder and the message filter are set up once and serve all tests; each
// run builds a window and a model of its own. What a run can leave behind outside its window, open
// boxes and collected messages, is cleared after each test and data row.
class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void randomInputKeepsTheWindowConsistent_data();
    void randomInputKeepsTheWindowConsistent();
    void sameSeedGivesTheSameRun();

private:
    std::unique_ptr<UrlRecorder> mUrls;
};

void MonkeyTest::initTestCase()
{
    configureApplication(*qApp);
    // The picture on the first page opens the maker's site; here nothing leaves the process.
    mUrls = std::make_unique<UrlRecorder>();
    gPreviousHandler = qInstallMessageHandler(filterMessages);
}

void MonkeyTest::cleanup()
{
    // Called after failed runs too, where a box may still be open. The messages are emptied last,
    // so that anything said while the boxes close is not held against the next seed.
    closeErrorBoxes();
    gUnexpectedMessages.clear();
}

void MonkeyTest::cleanupTestCase()
{
    // The previous handler is put back before the recorder goes, so messages from then on are no
    // longer collected.
    qInstallMessageHandler(gPreviousHandler);
    mUrls.reset();
}

void MonkeyTest::randomInputKeepsTheWindowConsistent_data()
{
    QTest::addColumn<std::uint32_t>("seed");
    bool ok = false;
    // The row's name contains the seed, so the test report tells which one ran. The result of
    // parsing is looked at after the loop, and a bad seed ends the program before any row is run.
    for (std::uint32_t seed : seeds(&ok))
        QTest::addRow("seed %u", seed) << seed;
    if (!ok)
        qFatal("KYMALO_MONKEY_SEED must be a whole number");
}

void MonkeyTest::randomInputKeepsTheWindowConsistent()
{
    QFETCH(std::uint32_t, seed);
    bool ok = false;
    const int steps = stepsPerSeed(&ok);
    QVERIFY2(ok, "KYMALO_MONKEY_EVENTS must be a positive whole number");

    MonkeyRun run(seed);
    run.start();
    // Keys go to the widget with the focus, and Qt reports one only in the active window. Starting
    // too early would send the first keys elsewhere and break the replay.
    QVERIFY(QTest::qWaitForWindowActive(&run.form()));
    gUnexpectedMessages.clear();  // what showing the window said is not the run's business

    // The failing step is also given as the number of steps to replay: a failure at step 1234 is
    // repeated with 1234 events and comes at the very end. Failures found by the slower checks
    // repeat as well, since the last step of a run always includes them.
    const auto fail = [&](int step, const QString& what, const std::deque<QString>& recent) {
        QStringList lines{QStringLiteral("seed %1, step %2: %3").arg(seed).arg(step).arg(what),
                          QStringLiteral("replay: KYMALO_MONKEY_SEED=%1 KYMALO_MONKEY_EVENTS=%2")
                              .arg(seed)
                              .arg(step),
                          QStringLiteral("last steps:")};
        for (const QString& done : recent)
            lines.append(QStringLiteral("  ") + done);
        return lines.join(QLatin1Char('\n')).toLocal8Bit();
    };

    std::deque<QString> recent;
    // Step 0: the window must agree with itself before any input, with its first texts and empty
    // curves. Otherwise the first click would be blamed.
    if (const QString problem = run.problem(); !problem.isEmpty())
        QFAIL(fail(0, problem, recent).constData());
    for (int step = 1; step <= steps; ++step) {
        // The step runs inside this call and is recorded before the check, so the failing step is
        // the last one in the list.
        recent.push_back(QStringLiteral("%1: %2").arg(step).arg(run.step()));
        if (static_cast<int>(recent.size()) > RecentStepsShown)
            recent.pop_front();
        QString problem = run.problem();
        // The event loop runs only after the plain check has passed, which tells apart what the
        // input did at once and what followed later. The redraws it lets through may themselves
        // upset something, so the check is made again, and then the slow one.
        if (problem.isEmpty() && (step % StepsPerEventLoopPass == 0 || step == steps)) {
            letEventLoopRun();
            problem = run.problem();
            if (problem.isEmpty())
                problem = run.slowProblem();
        }
        if (!problem.isEmpty())
            QFAIL(fail(step, problem, recent).constData());
    }

    const Reach& reach = run.reach();
    // Passes through the message filter as an info message and so does not count as a problem.
    qInfo("seed %u: %d steps, %d input events, %d + %d ticks, bars changed %d/%d/%d/%d times, %d "
          "starts and stops, "
          "%d box toggles, %d page switches, %d picture clicks, %d context menus",
          seed, reach.steps, reach.inputEvents, reach.singleTicks, reach.pairTicks,
          reach.amplitudeChanges, reach.waveLengthChanges, reach.speedChanges,
          reach.leftWaveLengthChanges, reach.startStops, reach.boxToggles, reach.pageSwitches,
          reach.pictureClicks, reach.menus);
    // A run that never reached a control says nothing about it.
    if (steps >= DefaultStepsPerSeed) {
        // Asked of full runs alone: a replay may be a few steps long and need not reach
        // everything. Clicks on the picture are reported above but not required.
        QVERIFY(reach.singleTicks > 0 && reach.pairTicks > 0);
        QVERIFY(reach.amplitudeChanges > 0 && reach.waveLengthChanges > 0 && reach.speedChanges > 0
                && reach.leftWaveLengthChanges > 0);
        QVERIFY(reach.startStops > 0 && reach.boxToggles > 0 && reach.pageSwitches > 0
                && reach.menus > 0);
    }
}

// A failure can only be replayed if nothing but the seed steers a run. Two runs of the first seed
// are compared step by step, so a dependence on addresses, time or leftovers shows up together
// with the step where it begins.
void MonkeyTest::sameSeedGivesTheSameRun()
{
    std::vector<std::uint64_t> runs[2];
    for (auto& fingerprints : runs) {
        // Built inside the loop, so the second run gets a new window, a new clock and a generator
        // started again from the seed.
        MonkeyRun run(DefaultSeeds.front());
        run.start();
        QVERIFY(QTest::qWaitForWindowActive(&run.form()));
        for (int step = 1; step <= ReplaySteps; ++step) {
            run.step();
            // At the same steps in both runs: deferred work that came at different moments could
            // change what the next step meets.
            if (step % StepsPerEventLoopPass == 0)
                letEventLoopRun();
            fingerprints.push_back(run.fingerprint());
        }
        // A box left open by the first run could take the focus from the second and make them
        // differ for no fault of the seed.
        closeErrorBoxes();
    }
    // Both lists hold 3 000 values here, so the form with three iterators does not read past the
    // second. The index starts at 0 and the steps at 1, hence the + 1 in the message.
    const auto differ = std::mismatch(runs[0].begin(), runs[0].end(), runs[1].begin());
    if (differ.first != runs[0].end())
        QFAIL(qPrintable(QStringLiteral("the two runs of seed %1 part at step %2")
                             .arg(DefaultSeeds.front())
                             .arg(differ.first - runs[0].begin() + 1)));
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
