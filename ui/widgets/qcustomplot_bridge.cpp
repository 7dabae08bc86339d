#include "widgets/qcustomplot_bridge.h"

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
