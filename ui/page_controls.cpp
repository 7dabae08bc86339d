/*
 * Builds the child widgets of a page at fixed pixel positions, outside any layout; the parent
 * passed in owns and deletes them. Labels take their size from their text, the other widgets from
 * the given rectangle. Scroll bars accept keyboard focus, while labels and toggle buttons refuse
 * it.
 */
#include "page_controls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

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
        // In a right-to-left layout the maximum lies at the left: Left gives false != true, so it
        // steps up. Left to right, Right gives true != false and steps up too.
        const bool towardsMaximum = (key == Qt::Key_Right) != isRightToLeft();
        triggerAction(towardsMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
    }
};

}  // namespace

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    label->setFocusPolicy(Qt::NoFocus);
    SetLabelText(label, text);
    return label;
}

QLabel* MakeHintedLabel(QWidget* parent, const char* name, int left, int top, const QString& text,
                        const QString& hint)
{
    QLabel* label = MakeLabel(parent, name, left, top, text);
    label->setToolTip(hint);
    label->setToolTipDuration(HintShownMs);
    return label;
}

void SetLabelText(QLabel* label, const QString& text)
{
    label->setText(text);
    // Outside a layout a label keeps its old size when its text changes, so a longer text would be
    // cut off.
    label->adjustSize();
}

QScrollBar* MakeScrollBar(QWidget* parent, const char* name, Qt::Orientation orientation, const QRect& geometry,
                          int minimum, int maximum, int position)
{
    auto* bar = new ScrollBar(orientation, parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(geometry);
    // The range comes before the value, which is clamped to it: under Qt's default of 0 to 99, a
    // position of 150 would end as 99.
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setValue(position);
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QToolButton* MakeToggleButton(QWidget* parent, const char* name, const QRect& geometry, const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setText(caption);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QRect& geometry, const QString& caption,
                        const QColor& color)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    // Nothing is connected to the new box yet, so this starting state reaches no slot of the
    // caller.
    box->setChecked(true);
    SetTextColor(box, color);
    return box;
}

void SetTextColor(QWidget* widget, const QColor& color)
{
    // Changing a copy keeps the widget's other colours. Three roles are set because styles draw
    // labels, entry fields and buttons with different ones.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}
