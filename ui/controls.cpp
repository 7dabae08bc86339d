#include "controls.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace {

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
};

}  // namespace

QLabel* MakeLabel(QWidget* parent, int left, int top, const QString& text)
{
    auto* label = new QLabel(parent);
    label->move(left, top);
    label->setFocusPolicy(Qt::NoFocus);
    SetLabelText(label, text);
    return label;
}

void SetLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QRect& geometry, int minimum,
                          int maximum, int position)
{
    auto* bar = new ScrollBar(orientation, parent);
    bar->setGeometry(geometry);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(position);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QToolButton* MakeToggleButton(QWidget* parent, const QRect& geometry, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setText(caption);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void SwitchTimer(QTimer& timer, bool on)
{
    if (!on) {
        timer.stop();
        return;
    }
    timer.start();
    // A refused timer still reports itself active in Qt 6; only its id tells.
    if (timer.timerId() <= 0)
        throw std::runtime_error("Not enough timers available");
}
