// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A chart's series as a sampler's sink: the samplers know curves and the chart knows series, and
// neither knows the other.
#include "wave_sampling.h"
#include "widgets/chart.h"

namespace kymalo {

class SeriesSink final : public CurveSink {
public:
    explicit SeriesSink(ChartSeries& series) : mSeries(series) { }

    void Clear() override { mSeries.clear(); }
    void Append(double x, double y) override { mSeries.append(x, y); }

private:
    ChartSeries& mSeries;
};

}  // namespace kymalo
