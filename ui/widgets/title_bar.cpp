// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/title_bar.h"

#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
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

}  // namespace

TitleBar::TitleBar(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("TitleBar"));
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, window->width(), FrameMargins.top());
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

TitleBar::Button TitleBar::buttonAt(const QPoint& point) const
{
    if (closeButton().contains(point))
        return Button::Close;
    if (minimiseButton().contains(point))
        return Button::Minimise;
    return Button::None;
}

void TitleBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QWidget& frame = *window();
    const bool active = frame.isActiveWindow();
    painter.fillRect(rect(), palette().color(QPalette::Window));

    const int left = FrameMargins.left() + ButtonSpacing;
    const QIcon icon = frame.windowIcon();
    if (!icon.isNull()) {
        icon.paint(&painter,
                   QRect(left, (height() - SmallIconSize) / 2, SmallIconSize, SmallIconSize));
    }

    const QColor ink =
        palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    QFont captionFont = font();
    captionFont.setPixelSize(CaptionPixelSize);
    painter.setFont(captionFont);
    painter.setPen(ink);
    // Centred on the whole bar, and clipped clear of the icon and the buttons.
    const QRect captionSpace(
        left + SmallIconSize + ButtonSpacing, 0,
        minimiseButton().left() - ButtonSpacing - (left + SmallIconSize + ButtonSpacing), height());
    painter.save();
    painter.setClipRect(captionSpace);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, frame.windowTitle());
    painter.restore();

    QPen glyph(ink, GlyphPen);
    painter.setPen(glyph);
    const QRect minimise =
        minimiseButton().adjusted(GlyphInset, GlyphInset, -GlyphInset, -GlyphInset);
    painter.drawLine(minimise.bottomLeft(), minimise.bottomRight());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF cross =
        QRectF(closeButton()).adjusted(GlyphInset, GlyphInset, -GlyphInset, -GlyphInset);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}

// A button acts when the press and the release are both on it, as buttons do; a press elsewhere
// on the bar hands the move to the desktop.
void TitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mPressed = buttonAt(event->position().toPoint());
    if (mPressed == Button::None && window()->windowHandle() != nullptr)
        window()->windowHandle()->startSystemMove();
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    const Button released = buttonAt(event->position().toPoint());
    const Button pressed = mPressed;
    mPressed = Button::None;
    if (event->button() != Qt::LeftButton || released != pressed)
        return;
    if (released == Button::Close)
        window()->close();
    else if (released == Button::Minimise)
        window()->showMinimized();
}

bool TitleBar::event(QEvent* event)
{
    // The caption and the buttons turn grey while the window is not the active one.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        update();
    return QWidget::event(event);
}

}  // namespace kymalo
