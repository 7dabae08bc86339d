// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/page_controls.h"

#include "widgets/legibility.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWheelEvent>

namespace kymalo {

namespace {

// The style marks the focus of a check box or a tab, but not of a scroll bar or of a text box's
// frame: a keyboard user could not tell where the arrow keys act. This mark is drawn over the
// control's own edge, in the highlight colour, and takes no room, so nothing around it moves.
void drawFocusMark(QWidget& surface, const QRect& edge, int width)
{
    QPainter painter(&surface);
    painter.setPen(Qt::NoPen);
    painter.setBrush(surface.palette().color(QPalette::Highlight));
    const QRegion inside(edge.adjusted(width, width, -width, -width));
    painter.setClipRegion(QRegion(edge).subtracted(inside));
    painter.drawRect(edge);
}

// Qt 6.4 lets the inverted controls of a scroll bar, which make the wheel turn the usual way, swap
// Left and Right as well; here the arrow keys move the thumb the way they point.
class ScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (orientation() != Qt::Horizontal || (key != Qt::Key_Left && key != Qt::Key_Right)) {
            QScrollBar::keyPressEvent(event);
            return;
        }
        const bool towardsMaximum = (key == Qt::Key_Right) != isRightToLeft();
        triggerAction(towardsMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        if (hasFocus())
            drawFocusMark(*this, rect(), FocusMarkWidth);
    }

private:
    static constexpr int FocusMarkWidth = 2;
};

// A read-only text box whose every line always stays in view: it never scrolls, whatever the keys
// (Space, Page Down, End, the arrows moving its hidden cursor), the wheel or a drag selecting past
// its edge ask for, and the wheel does not zoom it either. Text can still be selected and copied.
//
// Every way the text box scrolls goes through its scroll bars, hidden as they are, and the text
// box reckons them one line longer than a text that exactly fills it. Holding their ranges at
// nothing holds the first line at the top.
class FixedTextBox : public QPlainTextEdit {
public:
    explicit FixedTextBox(QWidget* parent) : QPlainTextEdit(parent)
    {
        for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
            connect(bar, &QScrollBar::rangeChanged, bar, [bar](int minimum, int maximum) {
                if (minimum != 0 || maximum != 0)
                    bar->setRange(0, 0);
            });
        }
    }

protected:
    // With Ctrl the wheel would zoom the text, and its last lines would leave the box.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    // The frame is painted by the text box itself, the text by its viewport: the mark takes the
    // frame's line and the viewport's outermost pixels, which the text's margin leaves empty.
    bool event(QEvent* event) override
    {
        const bool handled = QPlainTextEdit::event(event);
        if (event->type() == QEvent::Paint) {
            completeFrame();
            if (hasFocus())
                drawFocusMark(*this, rect(), frameWidth());
        }
        return handled;
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPlainTextEdit::paintEvent(event);
        if (hasFocus())
            drawFocusMark(*viewport(), viewport()->rect(), ViewportMarkWidth);
    }

    // The text box repaints only where its cursor was when the focus comes and goes; the mark
    // runs all round.
    void focusInEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusInEvent(event);
        viewport()->update();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QPlainTextEdit::focusOutEvent(event);
        viewport()->update();
    }

private:
    static constexpr int ViewportMarkWidth = 1;

    // The style strokes the frame's line along the box's very edge, one layout pixel wide, and on
    // a scaled screen half of that falls outside the box: at a fractional scale the top and the
    // bottom line are lost, and a column between the line and the text's white keeps the button
    // face. Every device pixel that the text's viewport leaves is given the colour the style
    // gives that side of the frame at scale 1, which at scale 1 is what the style drew there.
    void completeFrame()
    {
        const QRect inside = viewport()->geometry();
        if (frameWidth() == 0 || inside == rect())
            return;
        QImage frame(size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        {
            QPainter painter(&frame);
            QStyleOptionFrame option;
            initStyleOption(&option);
            style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, this);
        }
        const QRect whole = rect();
        QPainter painter(this);
        painter.setClipRegion(QRegion(whole) - inside);
        painter.fillRect(QRect(whole.topLeft(), QPoint(whole.right(), inside.top() - 1)),
                         frame.pixelColor(whole.center().x(), whole.top()));
        painter.fillRect(QRect(QPoint(whole.left(), inside.bottom() + 1), whole.bottomRight()),
                         frame.pixelColor(whole.center().x(), whole.bottom()));
        painter.fillRect(QRect(whole.topLeft(), QPoint(inside.left() - 1, whole.bottom())),
                         frame.pixelColor(whole.left(), whole.center().y()));
        painter.fillRect(QRect(QPoint(inside.right() + 1, whole.top()), whole.bottomRight()),
                         frame.pixelColor(whole.right(), whole.center().y()));
    }
};

}  // namespace

QLabel* makeLabel(QWidget* parent, const char* name, int left, int top, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->setFocusPolicy(Qt::NoFocus);
    setLabelText(label, text);
    return label;
}

QLabel* makeHintedLabel(QWidget* parent, const char* name, int left, int top, const QString& text,
                        const QString& hint)
{
    QLabel* label = makeLabel(parent, name, left, top, text);
    label->setToolTip(hint);
    label->setToolTipDuration(HintShownMs);
    return label;
}

void setLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

QScrollBar* makeScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation,
                          const QRect& geometry, int minimum, int maximum, int position)
{
    auto* bar = new ScrollBar(orientation, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(geometry);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(position);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

int mirroredPosition(const QScrollBar& bar, int position)
{
    return bar.minimum() + bar.maximum() - position;
}

QPlainTextEdit* makeFixedTextBox(QWidget* parent, const char* name, const QRect& geometry,
                                 const QString& text)
{
    auto* box = new FixedTextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setPlainText(text);
    box->setReadOnly(true);
    // The arrow keys move through the text as a screen reader reads it, line by line and character
    // by character, by a caret that is not drawn: the box looks as it did, and stays read-only.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box->setCursorWidth(0);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

QToolButton* makeToggleButton(QWidget* parent, const char* name, const QRect& geometry,
                              const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setText(caption);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& caption, const QColor& color)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setChecked(true);
    setTextColor(box, color);
    return box;
}

void setTextColor(QWidget* widget, const QColor& color) { fixTextColour(*widget, color); }

}  // namespace kymalo
