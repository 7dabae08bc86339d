// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/qcustomplot_bridge.h"

namespace kymalo {

namespace {

// What lies between the plot frame and QCustomPlot's own rectangle: a row above, a column right.
constexpr QMargins AxisRectInFrame{0, 1, 1, 0};

}  // namespace

PlotBridge::AxisMapping PlotBridge::mappingOf(const QCPAxis& axis)
{
    const QCPAxisRect& area = *axis.axisRect();
    const bool vertical = axis.orientation() == Qt::Vertical;
    return {axis.range().lower, axis.range().size(),
            double(vertical ? area.height() : area.width()),
            double(vertical ? area.bottom() : area.left()), vertical};
}

QMargins PlotBridge::axisRectMarginsFor(const QMargins& frameMargins)
{
    return frameMargins + AxisRectInFrame;
}

// QCustomPlot keeps the font it has when the new one compares equal to it, and QFont's comparison
// leaves out which properties a font names as its own: a font that differs goes first, so that the
// one given is the one kept.
void PlotBridge::setLabelFont(QCPAxis& axis, const QFont& font)
{
    QFont own = font;
    own.setResolveMask(QFont::AllPropertiesResolved);
    QFont other = own;
    other.setItalic(!own.italic());
    for (const QFont& each : {other, own}) {
        axis.setTickLabelFont(each);
        axis.setSelectedTickLabelFont(each);
        axis.setLabelFont(each);
        axis.setSelectedLabelFont(each);
    }
}

}  // namespace kymalo
