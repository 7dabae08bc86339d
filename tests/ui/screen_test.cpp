// SPDX-License-Identifier: GPL-3.0-or-later
// What the screen shows is what the window would draw afresh. A tick repaints only what changed, so
// a repaint that leaves out a pixel the old or the new curves cover (a stale crest, a dot not
// erased, a hidden curve still there) leaves a picture on the screen that no full redraw would
// make. After each step of a scripted use (ticks, bars, boxes, page switches, another window over
// the charts and taken away, a scaled screen), the screen's picture of the window is compared with
// a fresh grab of it, pixel for pixel.
#include "startup/application.h"
#include "widgets/chart.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <iterator>

using namespace kymalo;

// A paint of part of a chart that comes between a tick and the chart's own repaint, or after it:
// what other programs and Qt itself ask for now and then. Each is given the tick's number, so
// that it falls on another part of the chart at every tick, and the chart.
using PartialPaint = std::function<void(Chart&, int tick)>;
Q_DECLARE_METATYPE(PartialPaint)

namespace {

QImage onScreen(TForm1& form)
{
    letEventLoopRun();
    return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage drawnAfresh(TForm1& form)
{
    return form.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the two pictures part, for the failure message: the first pixel and how many differ.
QString differenceBetween(const QImage& screen, const QImage& fresh)
{
    if (screen.size() != fresh.size())
        return QStringLiteral("the screen shows %1x%2, a redraw %3x%4")
            .arg(screen.width())
            .arg(screen.height())
            .arg(fresh.width())
            .arg(fresh.height());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixel(x, y) != fresh.pixel(x, y) && differing++ == 0)
                first = {x, y};
        }
    }
    if (differing == 0)
        return QString();
    return QStringLiteral(
               "%1 pixels differ, the first at (%2, %3): #%4 on the screen, #%5 drawn afresh")
        .arg(differing)
        .arg(first.x())
        .arg(first.y())
        .arg(screen.pixel(first) & 0xffffff, 6, 16, QLatin1Char('0'))
        .arg(fresh.pixel(first) & 0xffffff, 6, 16, QLatin1Char('0'));
}

using Step = std::function<void(TForm1&, TickGate& single, TickGate& pair)>;

void ticks(TickGate& gate, int count)
{
    for (int tick = 0; tick < count; ++tick) {
        gate.tick();
        letEventLoopRun();
    }
}

// Counts the times the window is shown again where something covered it.
class ExposeCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Expose)
            ++count;
        return false;
    }
};

// A window of another program over part of the charts, the pages ticking beneath it; when it goes,
// the X server asks for what it covered, which comes from the backing store as the ticks left it.
void tickUnderACover(TForm1& form, TickGate& single, TickGate& pair)
{
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(Qt::darkCyan));
    cover.setGeometry(QRect(form.geometry().topLeft() + QPoint(150, 60), QSize(500, 250)));
    cover.show();
    if (!QTest::qWaitForWindowExposed(&cover))
        return;
    ticks(single, 2);
    ticks(pair, 2);
    ExposeCounter exposes;
    form.windowHandle()->installEventFilter(&exposes);
    cover.hide();
    // Offscreen, windows do not cover each other and nothing is exposed again.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        static_cast<void>(QTest::qWaitFor([&exposes] { return exposes.count > 0; }));
    form.windowHandle()->removeEventFilter(&exposes);
}

// A paint of part of the chart in front that comes after a tick and before the chart's own repaint
// (a tooltip or a window leaving, a small repaint()): less than the curves' band and off its
// middle, so that the old curves stay beside it while the new ones are drawn in it.
void partRepaintedBetweenATickAndItsRepaint(TForm1& form, TickGate& single, TickGate& pair)
{
    const bool pairInFront =
        named<QTabWidget>(form, "PageControl1")->currentWidget() == named(form, "TabSheet2");
    auto* chart = named<Chart>(form, pairInFront ? "Chart1" : "Chart2");
    (pairInFront ? pair : single).tick();
    chart->repaint(
        QRect(chart->width() / 5, chart->height() / 4, chart->width() / 3, chart->height() / 3));
    letEventLoopRun();
}

struct ScriptStep {
    const char* name;
    int repeat;
    Step step;
};

// One use of the window, each step going on from the last: what a step checks is what the steps
// before it left on the screen as well.
const ScriptStep Script[]{
    {"first page started", 1,
     [](TForm1& f, TickGate&, TickGate&) {
         QTest::mouseClick(named<QToolButton>(f, "btn1"), Qt::LeftButton);
     }},
    {"first page ticks", 12, [](TForm1&, TickGate& single, TickGate&) { ticks(single, 1); }},
    {"the largest amplitude, ticking", 6,
     [](TForm1& f, TickGate& single, TickGate&) {
         named<QScrollBar>(f, "scrolla")->setValue(0);
         ticks(single, 1);
     }},
    {"amplitude 0: the wave flat", 3,
     [](TForm1& f, TickGate& single, TickGate&) {
         named<QScrollBar>(f, "scrolla")->setValue(100);
         ticks(single, 1);
     }},
    {"a short fast wave", 8,
     [](TForm1& f, TickGate& single, TickGate&) {
         named<QScrollBar>(f, "scrolla")->setValue(30);
         named<QScrollBar>(f, "scrolll")->setValue(40);
         named<QScrollBar>(f, "scrollv")->setValue(100);
         ticks(single, 1);
     }},
    {"second page shown and started", 1,
     [](TForm1& f, TickGate&, TickGate&) {
         named<QTabWidget>(f, "PageControl1")->setCurrentWidget(named(f, "TabSheet2"));
         QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
     }},
    {"second page ticks", 12, [](TForm1&, TickGate&, TickGate& pair) { ticks(pair, 1); }},
    {"both pages tick, the second in front", 6,
     [](TForm1&, TickGate& single, TickGate& pair) {
         ticks(single, 1);
         ticks(pair, 1);
     }},
    {"red wave hidden", 3,
     [](TForm1& f, TickGate&, TickGate& pair) {
         if (named<QCheckBox>(f, "chw1")->isChecked())
             QTest::mouseClick(named<QCheckBox>(f, "chw1"), Qt::LeftButton);
         ticks(pair, 1);
     }},
    {"sum hidden while stopped", 1,
     [](TForm1& f, TickGate&, TickGate&) {
         QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
         QTest::mouseClick(named<QCheckBox>(f, "chw3"), Qt::LeftButton);
     }},
    {"every curve hidden, then all shown", 1,
     [](TForm1& f, TickGate&, TickGate&) {
         QTest::mouseClick(named<QCheckBox>(f, "chw2"), Qt::LeftButton);
         letEventLoopRun();
         for (QCheckBox* box : {named<QCheckBox>(f, "chw1"), named<QCheckBox>(f, "chw2"),
                                named<QCheckBox>(f, "chw3")})
             QTest::mouseClick(box, Qt::LeftButton);
     }},
    {"the shortest green wave, ticking", 6,
     [](TForm1& f, TickGate&, TickGate& pair) {
         if (!named<QToolButton>(f, "btn2")->isChecked())
             QTest::mouseClick(named<QToolButton>(f, "btn2"), Qt::LeftButton);
         named<QScrollBar>(f, "scrolllb")->setValue(20);
         ticks(pair, 1);
     }},
    {"back to the first page, both ticking", 4,
     [](TForm1& f, TickGate& single, TickGate& pair) {
         named<QTabWidget>(f, "PageControl1")->setCurrentWidget(named(f, "TabSheet1"));
         ticks(single, 1);
         ticks(pair, 1);
     }},
    {"a page switch each tick", 6,
     [](TForm1& f, TickGate& single, TickGate& pair) {
         named<QTabWidget>(f, "PageControl1")
             ->setCurrentIndex(1 - named<QTabWidget>(f, "PageControl1")->currentIndex());
         ticks(single, 1);
         ticks(pair, 1);
     }},
    {"a part of the chart in front repainted between a tick and its own repaint", 4,
     partRepaintedBetweenATickAndItsRepaint},
    {"the other page in front", 1,
     [](TForm1& f, TickGate&, TickGate&) {
         named<QTabWidget>(f, "PageControl1")
             ->setCurrentIndex(1 - named<QTabWidget>(f, "PageControl1")->currentIndex());
     }},
    {"a part of the other page's chart repainted between a tick and its own repaint", 4,
     partRepaintedBetweenATickAndItsRepaint},
    {"another window over the charts while both tick, then taken away", 2,
     [](TForm1& f, TickGate& single, TickGate& pair) { tickUnderACover(f, single, pair); }},
};

// A rectangle the size of a tooltip inside the plot, somewhere else at every tick: in the strip,
// on its dot's rows as often as above or below them.
QRect tooltipSizedPart(const Chart& chart, int tick)
{
    const QRect plot = chart.plotArea();
    const QSize size(std::min(60, plot.width()), 24);
    const int across = std::max(1, plot.width() - size.width());
    const int down = std::max(1, plot.height() - size.height());
    return QRect(plot.topLeft() + QPoint((tick * 37) % across, (tick * 53) % down), size);
}

void repaintPart(Chart& chart, int tick) { chart.repaint(tooltipSizedPart(chart, tick)); }

// The same asked for, not done at once: it comes with whatever else waits to be painted, which
// after a tick that moved a bar is the bar and its label, before the chart's own repaint.
void updatePart(Chart& chart, int tick) { chart.update(tooltipSizedPart(chart, tick)); }

// A picture of the window taken as page_pictures takes it, straight into an image of 32-bit
// pixels: it paints every chart, but none of it reaches the screen.
void pictureTaken(Chart& chart, int)
{
    QWidget& window = *chart.window();
    QImage picture((QSizeF(window.size()) * window.devicePixelRatioF()).toSize(),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(window.devicePixelRatioF());
    window.render(&picture);
}

// A tooltip over the chart, gone again: on X11 the server then asks for what it covered. Qt
// hides a tooltip a while after it is told to; the test takes it away at once.
void tooltipComeAndGone(Chart& chart, int tick)
{
    const QRect part = tooltipSizedPart(chart, tick);
    QToolTip::showText(chart.mapToGlobal(part.center()), QStringLiteral("En plus"), &chart);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            tip = widget;
    }
    QVERIFY(tip != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(tip));
    ExposeCounter exposes;
    chart.window()->windowHandle()->installEventFilter(&exposes);
    tip->hide();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QVERIFY(QTest::qWaitFor([&exposes] { return exposes.count > 0; }));
    chart.window()->windowHandle()->removeEventFilter(&exposes);
}

// Which of the window's ticks and settings move a chart's curves, and by how much: a new
// amplitude at each tick makes the band the curves cover grow and shrink, so that old curves lie
// outside the new band; the two-wave page hides and shows its curves in turn.
struct Mover {
    const char* page;
    const char* tickedBy;
    std::function<void(TForm1&, int tick)> change;
};

void newAmplitude(TForm1& form, int tick)
{
    static constexpr int Positions[] = {0, 70, 20, 100, 45, 5, 85, 30};
    named<QScrollBar>(form, "scrolla")->setValue(Positions[tick % std::size(Positions)]);
}

void curvesInTurn(TForm1& form, int tick)
{
    if (tick % 3 == 0)
        named<QCheckBox>(form, QStringLiteral("chw%1").arg(1 + tick / 3 % 3))->click();
}

}  // namespace

class ScreenTest : public QObject, protected WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void cleanup() { closeWindow(); }
    void screenShowsWhatARedrawDraws();
    void partialPaintsLeaveNoOldCurves_data();
    void partialPaintsLeaveNoOldCurves();
};

void ScreenTest::screenShowsWhatARedrawDraws()
{
    TForm1 form;
    TickGate single(*named<QTimer>(form, "Timer2"));
    TickGate pair(*named<QTimer>(form, "Timer1"));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    letEventLoopRun();
    for (const ScriptStep& scripted : Script) {
        for (int time = 1; time <= scripted.repeat; ++time) {
            scripted.step(form, single, pair);
            // The screen first: drawing afresh paints the window itself, which is what is compared.
            const QImage screen = onScreen(form);
            const QString difference = differenceBetween(screen, drawnAfresh(form));
            QVERIFY2(
                difference.isEmpty(),
                qPrintable(QStringLiteral("%1, %2: ").arg(QLatin1String(scripted.name)).arg(time)
                           + difference));
        }
    }
}

void ScreenTest::partialPaintsLeaveNoOldCurves_data()
{
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<bool>("beforeOwnRepaint");
    QTest::addColumn<PartialPaint>("paint");

    const std::pair<const char*, PartialPaint> paints[] = {
        {"a small repaint", repaintPart},
        {"a small update", updatePart},
        {"a picture of the window taken", pictureTaken},
        {"a tooltip come and gone", tooltipComeAndGone},
    };
    for (const char* chart : {"Chart2", "Chart3", "Chart1"}) {
        for (const auto& [name, paint] : paints) {
            for (const bool before : {true, false}) {
                QTest::addRow("%s, %s %s its own repaint", chart, name, before ? "before" : "after")
                    << chart << before << paint;
            }
        }
    }
}

// Ticks with the curves moving, each with a paint of part of the chart; at 10, 20, 30 and 40
// ticks the screen shows what a fresh picture of the window shows.
void ScreenTest::partialPaintsLeaveNoOldCurves()
{
    QFETCH(QString, chartName);
    QFETCH(bool, beforeOwnRepaint);
    QFETCH(PartialPaint, paint);
    QVERIFY(openWindow());
    TForm1& form = this->form();
    auto* chart = named<Chart>(form, chartName);
    const bool pairPage = chartName == QLatin1String("Chart1");
    named<QTabWidget>(form, "PageControl1")->setCurrentWidget(chart->parentWidget());
    QTest::mouseClick(named<QToolButton>(form, pairPage ? "btn2" : "btn1"), Qt::LeftButton);
    TickGate& gate = pairPage ? twoWaveTicks() : singleWaveTicks();
    const auto change = pairPage ? curvesInTurn : newAmplitude;
    letEventLoopRun();

    for (int tick = 1; tick <= 40; ++tick) {
        change(form, tick);
        QVERIFY(gate.tick());
        // The tick's repaint is posted, not yet run.
        if (beforeOwnRepaint)
            paint(*chart, tick);
        letEventLoopRun();
        if (!beforeOwnRepaint)
            paint(*chart, tick);
        if (QTest::currentTestFailed())
            return;
        if (tick % 10 != 0)
            continue;
        const QImage screen = onScreen(form);
        const QString difference = differenceBetween(screen, drawnAfresh(form));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("after %1 ticks: ").arg(tick) + difference));
    }
}

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
