// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

struct WaveState;

// The receiving end of one curve: a chart series on the pages, a plain list anywhere else.
class CurveSink {
public:
    virtual ~CurveSink() = default;
    virtual void Clear() = 0;
    virtual void Append(double x, double y) = 0;
};

namespace kymalo {

struct CurvePoint {
    double x;
    double y;
    bool operator==(const CurvePoint& other) const { return x == other.x && y == other.y; }
};

// A sink that keeps its points in order, for tests and callers without a chart.
class PointListSink : public CurveSink {
public:
    void Clear() override { points.clear(); }
    void Append(double x, double y) override { points.push_back({x, y}); }

    std::vector<CurvePoint> points;
};

// Number of samples of a wave curve: x = 0, 1, ..., 1000 m.
constexpr int CurvePointCount = 1001;
constexpr int LastX = CurvePointCount - 1;

// The right-going wave of the two-wave page has no control: its wavelength is fixed, and both
// waves there have the same fixed amplitude. Each is a whole number, exact in any precision.
constexpr int RightWaveLength = 100;
constexpr int PairAmplitude = 20;

}  // namespace kymalo

// The single travelling wave y = A sin(2 pi (x - c t) / lambda) at time t. Appends its 1001 points
// to `wave` without emptying it first, and leaves `source` holding only the source point (x = 0).
void sin3(double t, double waveLength, double speed, double amplitude, CurveSink& wave,
          CurveSink& source);

// The two waves of the two-wave page at state.SimTime: `right` goes towards increasing x with the
// fixed wavelength, `left` towards decreasing x with state.LeftWaveLength, and `sum` is their sum.
// Appends 1001 points to each sink and empties none.
void interf(const WaveState& state, CurveSink& right, CurveSink& left, CurveSink& sum);
