#include "wave_sampling.h"

#include "extended.h"
#include "wave_state.h"

#include <cmath>

namespace {
// The right-going wave of the two-wave page has no control: its wavelength is fixed. Both constants
// are exact in single precision, and so convert exactly to extended.
constexpr float RightWaveLength = 100.0f;
constexpr float PairAmplitude = 20.0f;
constexpr int LastX = CurvePointCount - 1;
}

// Each product, quotient and difference below is an extended operation, evaluated in the order
// written; the phase is not wrapped into one period, so its magnitude grows with t. A y is rounded
// to double exactly once, when it leaves for its sink.
void sin3(double t, double waveLength, double speed, double amplitude, CurveSink& wave, CurveSink& source)
{
    const long double lambda = waveLength;
    const long double a0 = amplitude;
    const long double b = ((TwoPi * speed) * t) / lambda;
    for (int i = 0; i <= LastX; ++i) {
        const long double a = (i * TwoPi) / lambda;
        wave.Append(i, static_cast<double>(std::sin(a - b) * a0));
    }
    // (-2 pi c t) / lambda is exactly -b, so the source point always lies on the curve's first point.
    const long double phaseAtSource = (((-TwoPi) * speed) * t) / lambda;
    source.Clear();
    source.Append(0, static_cast<double>(std::sin(phaseAtSource) * a0));
}

void interf(const WaveState& state, CurveSink& right, CurveSink& left, CurveSink& sum)
{
    const long double t = state.SimTime;
    const long double c = state.PairSpeed;
    const long double lambdaLeft = state.LeftWaveLength;
    const long double lambdaRight = RightWaveLength;
    const long double amplitude = PairAmplitude;
    // The time terms do not depend on x: computed once, with the same operations and order as per point.
    const long double bRight = ((TwoPi * c) * t) / lambdaRight;
    const long double bLeft = ((TwoPi * c) * t) / lambdaLeft;
    for (int i = 0; i <= LastX; ++i) {
        const long double aRight = (i * TwoPi) / lambdaRight;
        const long double aLeft = (i * TwoPi) / lambdaLeft;
        const double y1 = static_cast<double>(std::sin(aRight - bRight) * amplitude);
        const double y2 = static_cast<double>(std::sin(aLeft + bLeft) * amplitude);
        const double s = y1 + y2;  // a double addition of the two rounded values
        right.Append(i, y1);
        left.Append(i, y2);
        sum.Append(i, s);
    }
}
