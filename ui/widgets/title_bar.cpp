// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/title_bar.h"

#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

namespace kymalo {

namespace {

// The measures of the frame Qt draws there, so that the window looks at home beside other Qt
// programs.
constexpr int ButtonSize = 18;
constexpr int ButtonSpacing = 5;
constexpr int ButtonsRightMargin = 8;
constexpr int GlyphInset = 5;
constexpr int GlyphPen = 2;
constexpr int SmallIconSize = 16;
constexpr int CaptionPixelSize = 14;

// The caption and the glyphs turn grey while the window is not the active one.
QColor inkOf(const QWidget& widget)
{
    return widget.palette().color(widget.window()->isActiveWindow() ? QPalette::Active
                                                                    : QPalette::Disabled,
                                  QPalette::WindowText);
}

// A button of the bar: its glyph on the bar's own background. Being a button, it acts only when
// pressed and released on it, and a screen reader finds it as a button with its name.
class TitleButton : public QAbstractButton {
public:
    enum class Glyph { Minimise, Close };

    TitleButton(Glyph glyph, const QString& name, QWidget* bar)
        : QAbstractButton(bar), mGlyph(glyph)
    {
        setText(name);
        setAccessibleName(name);
        setToolTip(name);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(inkOf(*this), GlyphPen));
        if (mGlyph == Glyph::Minimise) {
            const QRect line = rect().adjusted(GlyphInset, GlyphInset, -GlyphInset, -GlyphInset);
            painter.drawLine(line.bottomLeft(), line.bottomRight());
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF cross =
            QRectF(rect()).adjusted(GlyphInset, GlyphInset, -GlyphInset, -GlyphInset);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
    }

private:
    Glyph mGlyph;
};

}  // namespace

TitleBar::TitleBar(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, window->width(), FrameMargins.top());

    mClose = new TitleButton(TitleButton::Glyph::Close, QStringLiteral("Fermer"), this);
    mClose->setObjectName(QStringLiteral("TitleBarClose"));
    mClose->setGeometry(closeButton());
    mMinimise = new TitleButton(TitleButton::Glyph::Minimise, QStringLiteral("Réduire"), this);
    mMinimise->setObjectName(QStringLiteral("TitleBarMinimise"));
    mMinimise->setGeometry(minimiseButton());
    connect(mClose, &QAbstractButton::clicked, window, &QWidget::close);
    connect(mMinimise, &QAbstractButton::clicked, window, &QWidget::showMinimized);

    // The entries of a system's window menu that a window of fixed size has.
    mMenu = new QMenu(this);
    mMenu->setObjectName(QStringLiteral("WindowMenu"));
    mMenu->addAction(QStringLiteral("Déplacer"), this, &TitleBar::moveWindow);
    mMenu->addAction(QStringLiteral("Réduire"), window, &QWidget::showMinimized);
    mMenu->addSeparator();
    QAction* close = mMenu->addAction(QStringLiteral("Fermer"), window, &QWidget::close);
    const QKeySequence closeKeys(Qt::ALT | Qt::Key_F4);
    close->setShortcut(closeKeys);

    // Keys of the window, wherever its focus is.
    auto* closeShortcut = new QShortcut(closeKeys, window);
    connect(closeShortcut, &QShortcut::activated, window, &QWidget::close);
    auto* menuShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
    connect(menuShortcut, &QShortcut::activated, this, &TitleBar::openWindowMenu);
}

QRect TitleBar::closeButton() const
{
    return QRect(width() - ButtonsRightMargin - ButtonSize, (height() - ButtonSize) / 2, ButtonSize,
                 ButtonSize);
}

QRect TitleBar::minimiseButton() const
{
    return closeButton().translated(-(ButtonSize + ButtonSpacing), 0);
}

QRect TitleBar::iconPlace() const
{
    return QRect(FrameMargins.left() + ButtonSpacing, (height() - SmallIconSize) / 2, SmallIconSize,
                 SmallIconSize);
}

void TitleBar::openWindowMenu()
{
    mMenu->popup(mapToGlobal(QPoint(iconPlace().left(), height())));
    mMenu->setActiveAction(mMenu->actions().first());
}

// The desktop moves the window with the pointer: after the menu has closed, whose grab would keep
// the pointer from it.
void TitleBar::moveWindow()
{
    QTimer::singleShot(0, this, [this] {
        if (QWindow* frame = window()->windowHandle())
            frame->startSystemMove();
    });
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QWidget& frame = *window();
    painter.fillRect(rect(), palette().color(QPalette::Window));

    const QIcon icon = frame.windowIcon();
    if (!icon.isNull())
        icon.paint(&painter, iconPlace());

    QFont captionFont = font();
    captionFont.setPixelSize(CaptionPixelSize);
    painter.setFont(captionFont);
    painter.setPen(inkOf(*this));
    // Centred on the whole bar, and clipped clear of the icon and the buttons.
    const int captionLeft = iconPlace().right() + 1 + ButtonSpacing;
    const QRect captionSpace(captionLeft, 0, minimiseButton().left() - ButtonSpacing - captionLeft,
                             height());
    painter.setClipRect(captionSpace);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, frame.windowTitle());
}

// A press on the icon opens the window's menu, as on a system's frame; elsewhere on the bar (the
// buttons take their own presses) it hands the move to the desktop.
void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (iconPlace().contains(event->position().toPoint())) {
        openWindowMenu();
        return;
    }
    if (window()->windowHandle() != nullptr)
        window()->windowHandle()->startSystemMove();
}

bool TitleBar::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        update();
        mMinimise->update();
        mClose->update();
    }
    return QWidget::event(event);
}

}  // namespace kymalo
