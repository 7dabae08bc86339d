// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/legibility.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kymalo {

namespace {

// sRGB's transfer function undone, and the channels weighed as the eye weighs them.
double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
        + 0.0722 * linear(rgb.blueF());
}

// The button face of the style's light palette, the one the layout was drawn with. Not the style's
// own palette: under a dark desktop the style gives a dark one.
const QColor DesignButtonFace{239, 239, 239};

// Each background role with the text role drawn on it.
constexpr std::array<std::pair<QPalette::ColorRole, QPalette::ColorRole>, 3> TextOnBackground{{
    {QPalette::WindowText, QPalette::Window},
    {QPalette::ButtonText, QPalette::Button},
    {QPalette::Text, QPalette::Base},
}};

QPalette::ColorRole textRoleOn(QPalette::ColorRole background)
{
    for (const auto& [text, behind] : TextOnBackground) {
        if (behind == background)
            return text;
    }
    return QPalette::WindowText;
}

// Kept by the widget whose text colour is fixed: whenever the theme's colours reach it, its
// palette is made again from the theme, which its parent's palette is.
class FixedTextColour : public QObject {
public:
    FixedTextColour(QWidget& widget, const QColor& colour)
        : QObject(&widget),
          mWidget(widget),
          mColour(colour),
          mFilledBackground(widget.autoFillBackground())
    {
        widget.installEventFilter(this);
        apply();
    }

    void setColour(const QColor& colour)
    {
        mColour = colour;
        apply();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::ParentChange:
            apply();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The same palette made from the same theme is equal to the one the widget has, which Qt
    // does not set again: the change this makes brings no second round of it.
    void apply()
    {
        const QWidget* parent = mWidget.parentWidget();
        const QPalette theme =
            parent != nullptr ? parent->palette() : QApplication::palette(&mWidget);
        QPalette palette;
        bool windowMended = false;
        for (const auto& [text, background] : TextOnBackground) {
            palette.setColor(text, mColour);
            const QColor behind = legibleBackground(theme, background, mColour);
            if (behind != theme.color(background)) {
                palette.setColor(background, behind);
                windowMended = windowMended || background == QPalette::Window;
            }
        }
        // A label or a check box draws on its parent's background: a mended one is filled.
        mWidget.setAutoFillBackground(mFilledBackground || windowMended);
        mWidget.setPalette(palette);
    }

    QWidget& mWidget;
    QColor mColour;
    const bool mFilledBackground;
};

}  // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first) + 0.05;
    const double b = relativeLuminance(second) + 0.05;
    return std::max(a, b) / std::min(a, b);
}

QColor legibleBackground(const QPalette& theme, QPalette::ColorRole background, const QColor& ink)
{
    const QColor behind = theme.color(background);
    const bool darkTheme =
        relativeLuminance(theme.color(textRoleOn(background))) > relativeLuminance(behind);
    if (!darkTheme || contrastRatio(ink, behind) >= LegibleContrast)
        return behind;
    return designBackground(background);
}

QColor designBackground(QPalette::ColorRole background)
{
    if (background == QPalette::Base)
        return Qt::white;
    return DesignButtonFace;
}

void fixTextColour(QWidget& widget, const QColor& colour)
{
    if (auto* fixed = widget.findChild<FixedTextColour*>(QString(), Qt::FindDirectChildrenOnly))
        fixed->setColour(colour);
    else
        new FixedTextColour(widget, colour);
}

}  // namespace kymalo
