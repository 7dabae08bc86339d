// SPDX-License-Identifier: GPL-3.0-or-later
// The curves of the two-wave chart, one frame of them, drawn into an image of the chart's size at
// each scale: by Qt's painter as the chart drew them before (a polyline with a pen one layout
// pixel wide: at scale 1 Qt's one-pixel rule, above it a stroked polygon), and by the chart's own
// renderer, in the steep state (the shortest green wave) and at the defaults. Then the same three
// curves mapped to pixels as the chart maps them at a paint.
#include "ratio_report.h"
#include "widgets/curve_renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace kymalo;

namespace {

const QSize ChartSize{793, 329};
const QRect Plot{30, 8, 745, 299};
constexpr double Top = 50;

using Curve = std::vector<QPointF>;

// The three curves of the two-wave page at some time, in layout pixels, as the chart maps them.
std::vector<Curve> pairCurves(double leftWaveLength)
{
    std::vector<Curve> curves(3);
    for (int i = 0; i <= 1000; ++i) {
        const double right = 20 * std::sin(2 * M_PI * (i / 100.0 - 0.37));
        const double left = 20 * std::sin(2 * M_PI * (i / leftWaveLength + 0.21));
        const double values[] = {right, left, right + left};
        for (int c = 0; c < 3; ++c)
            curves[std::size_t(c)].push_back(
                {double(i) / 1000 * Plot.width() + Plot.left(),
                 Plot.bottom() - (values[c] + Top) / (2 * Top) * Plot.height()});
    }
    return curves;
}

const QRgb Colours[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)};

QImage canvas(qreal scale)
{
    QImage image(ChartSize * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// What the chart did before: points rounded to layout pixels, Qt's polyline with a pen one layout
// pixel wide, half a layout pixel in on a scaled screen.
void BM_QtPolyline(benchmark::State& state)
{
    const qreal scale = state.range(0) / 4.0;
    const std::vector<Curve> curves = pairCurves(state.range(1));
    std::vector<QPolygon> polylines;
    for (const Curve& curve : curves) {
        QPolygon polyline;
        for (const QPointF& point : curve) {
            const QPoint pixel = point.toPoint();
            if (polyline.isEmpty() || polyline.constLast() != pixel)
                polyline.append(pixel);
        }
        polylines.push_back(polyline);
    }
    QImage image = canvas(scale);
    image.setDevicePixelRatio(scale);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setClipRect(Plot);
        if (scale > 1)
            painter.translate(0.5, 0.5);
        for (std::size_t c = 0; c < polylines.size(); ++c) {
            painter.setPen(QPen(QColor::fromRgb(Colours[c]), 1));
            painter.drawPolyline(polylines[c]);
        }
    }
}

void BM_CurveRenderer(benchmark::State& state)
{
    const qreal scale = state.range(0) / 4.0;
    const std::vector<Curve> curves = pairCurves(state.range(1));
    QImage image = canvas(scale);
    CurveRenderer renderer;
    renderer.setScale(scale);
    const QRegion clip(renderer.deviceRectOf(Plot));
    for (auto _ : state) {
        for (std::size_t c = 0; c < curves.size(); ++c) {
            renderer.clear();
            for (const QPointF& point : curves[c])
                renderer.append(point.x(), point.y());
            renderer.draw(image, QPoint(), Colours[c], clip);
        }
    }
}

}  // namespace

// Scales in quarters: 1, 1.25, 1.5, 2; the green wave's wavelength: the shortest, the default.
BENCHMARK(BM_QtPolyline)
    ->ArgNames({"quarters", "wavelength"})
    ->ArgsProduct({{4, 5, 6, 8}, {20, 100}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurveRenderer)
    ->ArgNames({"quarters", "wavelength"})
    ->ArgsProduct({{4, 5, 6, 8}, {20, 100}})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::vector<char*> arguments = withRatioDefaults(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<Ratio> ratios;
    const std::pair<const char*, const char*> scales[] = {
        {"4", "1"}, {"5", "1.25"}, {"6", "1.5"}, {"8", "2"}};
    for (const auto& [quarters, scale] : scales) {
        for (const char* wavelength : {"20", "100"}) {
            const std::string args =
                std::string("/quarters:") + quarters + "/wavelength:" + wavelength;
            ratios.push_back({std::string("the three curves at scale ") + scale
                                  + ", green wavelength " + wavelength
                                  + ": the chart's renderer against Qt's polyline",
                              "BM_CurveRenderer" + args, "BM_QtPolyline" + args, 0});
        }
    }
    reporter.printRatios(ratios);
    benchmark::Shutdown();
    return 0;
}
