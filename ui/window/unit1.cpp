// SPDX-License-Identifier: GPL-3.0-or-later
// The window itself: its frame, its page control with the pages, the keys that act on the page in
// front, and FormCreate. Each page builds its own controls in their stored state and connects its
// handlers last, so that nothing runs while the window is put together.
#include "window/unit1.h"

#include "platform/platform.h"
#include "widgets/error_box.h"
#include "widgets/screen_reader.h"
#include "widgets/title_bar.h"
#include "widgets/window_font.h"
#include "window/single_wave_page.h"
#include "window/two_wave_page.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace kymalo;

namespace {

constexpr QSize ClientSize{1011, 476};
constexpr QPoint WindowPosition{401, 200};
constexpr QRect PageControlGeometry{0, 0, 1001, 465};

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
    showButtonFace();
    setFixedSize(ClientSize);
    move(WindowPosition / devicePixelRatioF());

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(PageControlGeometry);
    PageControl1->setUsesScrollButtons(false);
    TabSheet1 = new SingleWavePage(mState);
    PageControl1->addTab(TabSheet1, TabSheet1->caption());
    TabSheet2 = new TwoWavePage(mState);
    PageControl1->addTab(TabSheet2, TabSheet2->caption());
    PageControl1->setCurrentWidget(TabSheet1);
    if (platform::drawsOwnFrame())
        drawOwnFrame(*this, *PageControl1);

    describeWindow();
    installStartStopKey();
    installChartsKey();
    installPageKeys();

    runHandler([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::describeWindow()
{
    const auto keyText = [](Qt::Key key) {
        return QKeySequence(key).toString(QKeySequence::NativeText);
    };
    setAccessibleDescription(
        QStringLiteral("Ondes progressives et ondes stationnaires. La touche %1 démarre ou "
                       "arrête l'animation de la page affichée ; la touche %2 fait lire ce que "
                       "montrent ses graphiques.")
            .arg(keyText(AnimationPage::StartStopKey), keyText(AnimationPage::ChartsKey)));
    readAsWindow(this);
    // Neither the page control nor its stack of pages is anything a screen reader should say on
    // the way into a page: it says the page's own name.
    describe(PageControl1, QStringLiteral("Pages"));
    if (auto* stack = PageControl1->findChild<QStackedWidget*>())
        describe(stack, QStringLiteral("Page affichée"));
    describe(PageControl1->tabBar(), QStringLiteral("Pages"));
    readAsPages(PageControl1);

    if (auto* titleBar = findChild<TitleBar*>()) {
        describe(titleBar, QStringLiteral("Barre de titre"),
                 QStringLiteral("Réduire et fermer la fenêtre ; la faire glisser la déplace."));
        readAs(titleBar, QAccessible::TitleBar);
    }

    mAnnouncer = new Announcer(this);
    describe(mAnnouncer, QStringLiteral("Annonces de la fenêtre"));
    for (int index = 0; index < PageControl1->count(); ++index) {
        if (auto* page = qobject_cast<AnimationPage*>(PageControl1->widget(index)))
            connect(page, &AnimationPage::announcement, mAnnouncer, &Announcer::announce);
    }
}

// The Start/Stop buttons take no keyboard focus, so without this key the keyboard could start
// nothing. F5 is free on every page whatever has the focus: the check boxes take Space, the scroll
// bars the arrow, Page, Home and End keys, the page control Ctrl+Tab.
void TForm1::installStartStopKey()
{
    auto* startStop = new QShortcut(QKeySequence(AnimationPage::StartStopKey), this);
    // Held down, the key would start and stop the page over and over.
    startStop->setAutoRepeat(false);
    // Exactly a click on the button of the page in front: the button flips and its handler runs
    // through the same error box as for the mouse.
    connect(startStop, &QShortcut::activated, this, [this] {
        if (auto* page = qobject_cast<AnimationPage*>(PageControl1->currentWidget()))
            page->startStopButton().click();
    });
}

// The charts take no focus, so a screen reader never comes to their descriptions by itself: this
// key has it say them from wherever the focus is. F6 is free on every page for the same reasons as
// F5, and lies beside it.
void TForm1::installChartsKey()
{
    auto* charts = new QShortcut(QKeySequence(AnimationPage::ChartsKey), this);
    connect(charts, &QShortcut::activated, this, [this] {
        if (auto* page = qobject_cast<AnimationPage*>(PageControl1->currentWidget()))
            page->announceCharts();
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
    TabSheet1->loadPicture();
}

void TForm1::Image1Click() { TabSheet1->Image1Click(); }
void TForm1::btn1Click() { TabSheet1->btn1Click(); }
void TForm1::scrollaChange() { TabSheet1->scrollaChange(); }
void TForm1::scrolllChange() { TabSheet1->scrolllChange(); }
void TForm1::scrollvChange() { TabSheet1->scrollvChange(); }
void TForm1::Timer2Timer() { TabSheet1->Timer2Timer(); }
void TForm1::btn2Click() { TabSheet2->btn2Click(); }
void TForm1::scrolllbChange() { TabSheet2->scrolllbChange(); }
void TForm1::chw1Click() { TabSheet2->chw1Click(); }
void TForm1::chw2Click() { TabSheet2->chw2Click(); }
void TForm1::chw3Click() { TabSheet2->chw3Click(); }
void TForm1::Timer1Timer() { TabSheet2->Timer1Timer(); }

// The window's background is the theme's button face, and stays it when the theme changes: the
// charts' panels follow the theme too.
void TForm1::showButtonFace()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QApplication::palette(this).color(QPalette::Button));
    setPalette(palette);
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange
        && palette().color(QPalette::Window) != palette().color(QPalette::Button))
        showButtonFace();
    QWidget::changeEvent(event);
}

// Once, before the window is first mapped, so that it opens in its place; later shows (a restore)
// leave it wherever the user has moved it.
void TForm1::showEvent(QShowEvent* event)
{
    if (!mPlacedOnScreen && devicePixelRatioF() != 1) {
        mPlacedOnScreen = true;
        platform::placeOnScreenPixel(*this, WindowPosition);
    }
    platform::nameForTaskBars(*this);
    QWidget::showEvent(event);
}
