// The window itself: its frame, its page control with the two pages, its two timers, the routing of
// every handler through the error box, and FormCreate. Each page builds its own controls (in its
// own file), every one in its stored state; no handler is connected until the end, so that nothing
// runs while the window is put together.
#include "window/unit1.h"

#include "platform/platform.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "widgets/error_box.h"
#include "widgets/page_controls.h"
#include "widgets/picture_box.h"
#include "widgets/title_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLocale>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace {

constexpr QSize ClientSize{1011, 476};
constexpr QPoint WindowPosition{401, 200};
constexpr QRect PageControlGeometry{0, 0, 1001, 465};
constexpr int TickMs = 100;

// Where the window draws its frame itself, the frame lies round the client area, inside the
// window: the window grows by it and its contents move in by it.
void drawOwnFrame(QWidget& window, QWidget& contents)
{
    // Qt keeps its own frame for a window that names its title-bar buttons: the window names none.
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const QMargins frame = TitleBar::FrameMargins;
    window.setFixedSize(ClientSize.grownBy(frame));
    contents.move(contents.pos() + QPoint(frame.left(), frame.top()));
    new TitleBar(&window);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Des Kymalo"));
    // What a task bar that lists windows by their icon names shows: the program's title.
    setWindowIconText(QStringLiteral("Kymalo"));
    setWindowIcon(QIcon(QStringLiteral(":/kymalo.ico")));
    setFont(windowFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    setPalette(palette);
    setFixedSize(ClientSize);
    move(WindowPosition / devicePixelRatioF());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Coarse timers may fire up to 5 % of their interval early or late, which lets the program wake
    // once for both ticks when both pages run, instead of twice. Each still gives ten ticks a
    // second over time: the next tick is timed from when this one was due, not from when it was
    // handled.
    for (QTimer* timer : {Timer1, Timer2}) {
        timer->setInterval(TickMs);
        timer->setTimerType(Qt::CoarseTimer);
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(PageControlGeometry);
    PageControl1->setUsesScrollButtons(false);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    // The pages show the window's colour, the button face, like the strips around them.
    for (QWidget* page : {TabSheet1, TabSheet2})
        page->setAutoFillBackground(true);
    PageControl1->addTab(TabSheet1, QStringLiteral("Une onde"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Deux ondes"));
    PageControl1->setCurrentWidget(TabSheet1);
    setTextColor(TabSheet2, Qt::black);
    if (kymalo::platform::drawsOwnFrame())
        drawOwnFrame(*this, *PageControl1);

    buildSingleWavePage();
    buildTwoWavePage();
    mDecimalSeparator = locale().decimalPoint();
    describeControls();
    connectHandlers();
    followForScreenReaders();
    installStartStopKey();
    installPageKeys();

    runHandler([this] { FormCreate(); });
}

// The charts outlive this part of the window: nothing they do on their way out may fill them.
TForm1::~TForm1()
{
    for (Chart* chart : {Chart1, Chart2, Chart3})
        chart->setPendingFill(nullptr);
}

template <typename Sender, typename Signal>
void TForm1::route(Sender* sender, Signal signal, void (TForm1::*handler)())
{
    connect(sender, signal, this,
            [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
}

void TForm1::connectHandlers()
{
    route(Image1, &PictureBox::clicked, &TForm1::Image1Click);
    route(btn1, &QToolButton::clicked, &TForm1::btn1Click);
    route(scrolla, &QScrollBar::valueChanged, &TForm1::scrollaChange);
    route(scrolll, &QScrollBar::valueChanged, &TForm1::scrolllChange);
    route(scrollv, &QScrollBar::valueChanged, &TForm1::scrollvChange);
    route(Timer2, &QTimer::timeout, &TForm1::Timer2Timer);
    route(btn2, &QToolButton::clicked, &TForm1::btn2Click);
    route(scrolllb, &QScrollBar::valueChanged, &TForm1::scrolllbChange);
    route(chw1, &QCheckBox::clicked, &TForm1::chw1Click);
    route(chw2, &QCheckBox::clicked, &TForm1::chw2Click);
    route(chw3, &QCheckBox::clicked, &TForm1::chw3Click);
    route(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
}

// The Start/Stop buttons take no keyboard focus, so without this key the keyboard could start
// nothing. F5 is free on both pages whatever has the focus: the check boxes take Space, the scroll
// bars the arrow, Page, Home and End keys, the page control Ctrl+Tab.
void TForm1::installStartStopKey()
{
    auto* startStop = new QShortcut(QKeySequence(StartStopKey), this);
    // Held down, the key would start and stop the page over and over.
    startStop->setAutoRepeat(false);
    // Exactly a click on the button of the page in front: the button flips and its handler runs
    // through the same error box as for the mouse.
    connect(startStop, &QShortcut::activated, this, [this] {
        QToolButton* button = PageControl1->currentWidget() == TabSheet2 ? btn2 : btn1;
        button->click();
    });
}

// Ctrl+Page Down and Ctrl+Page Up turn the pages from anywhere in the window, as in every tabbed
// program; without these shortcuts a focused scroll bar would take them as page steps. Like
// Ctrl+Tab they go round. Shift+F10 opens the focused control's menu, as the Menu key does.
void TForm1::installPageKeys()
{
    const auto turnPagesBy = [this](const QKeySequence& keys, int step) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            const int count = PageControl1->count();
            PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + count) % count);
        });
    };
    turnPagesBy(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    turnPagesBy(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);

    auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [] {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr || !focused->isEnabled())
            return;
        // Where Qt opens the menu for the Menu key: at the control's text cursor, or its middle.
        const QPoint at = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at));
        QCoreApplication::sendEvent(focused, &event);
    });
}

void TForm1::FormCreate()
{
    mState.SetDefaults();
    Image1->loadResource(QStringLiteral("piconde"));
}

void TForm1::startOrStop(QToolButton& button, QTimer& timer)
{
    const bool down = button.isChecked();
    button.setText(down ? QStringLiteral("Stop") : QStringLiteral("Start"));
    if (!down) {
        timer.stop();
        return;
    }
    timer.start();
    // A refused timer still reports itself active in Qt 6; only its id tells. The caption is set
    // already, and stays as it is.
    if (timer.timerId() <= 0)
        throw std::runtime_error("Not enough timers available");
}

// Once, before the window is first mapped, so that it opens in its place; later shows (a restore)
// leave it wherever the user has moved it.
void TForm1::showEvent(QShowEvent* event)
{
    if (!mPlacedOnScreen && devicePixelRatioF() != 1) {
        mPlacedOnScreen = true;
        kymalo::platform::placeOnScreenPixel(*this, WindowPosition);
    }
    kymalo::platform::nameForTaskBars(*this);
    QWidget::showEvent(event);
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        mDecimalSeparator = locale().decimalPoint();
    QWidget::changeEvent(event);
}
