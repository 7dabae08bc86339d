#include "wave_sampling.h"

#include "extended_constants.h"
#include "wave_state.h"

namespace {
// The right-going wave of the two-wave page has no control: its wavelength is fixed. Both constants
// are exact in single precision, and so convert exactly to extended.
constexpr float RightWaveLength = 100.0f;
constexpr float PairAmplitude = 20.0f;
constexpr int LastX = CurvePointCount - 1;
}  // namespace

// Each product, quotient and difference below is an extended operation, evaluated in the order
// written; the phase is not wrapped into one period, so its magnitude grows with t. A y is rounded
// to double exactly once, when it leaves for its sink.
void sin3(double t, double waveLength, double speed, double amplitude, CurveSink& wave,
          CurveSink& source)
{
    const Extended lambda = waveLength;
    const Extended a0 = amplitude;
    const Extended b = ((TwoPi * speed) * t) / lambda;
    for (int i = 0; i <= LastX; ++i) {
        const Extended a = (i * TwoPi) / lambda;
        wave.Append(i, static_cast<double>(sin(a - b) * a0));
    }
    // (-2 pi c t) / lambda is exactly -b, so the source point always lies on the curve's first
    // point.
    const Extended phaseAtSource = (((-TwoPi) * speed) * t) / lambda;
    source.Clear();
    source.Append(0, static_cast<double>(sin(phaseAtSource) * a0));
}

void interf(const WaveState& state, CurveSink& right, CurveSink& left, CurveSink& sum)
{
    const Extended t = state.SimTime;
    const Extended c = state.PairSpeed;
    const Extended lambdaLeft = state.LeftWaveLength;
    const Extended lambdaRight = RightWaveLength;
    const Extended amplitude = PairAmplitude;
    // The time terms do not depend on x: computed once, with the same operations and order as per
    // point.
    const Extended bRight = ((TwoPi * c) * t) / lambdaRight;
    const Extended bLeft = ((TwoPi * c) * t) / lambdaLeft;
    for (int i = 0; i <= LastX; ++i) {
        const Extended angle = i * TwoPi;  // the same product for both waves
        const Extended aRight = angle / lambdaRight;
        const Extended aLeft = angle / lambdaLeft;
        const double y1 = static_cast<double>(sin(aRight - bRight) * amplitude);
        const double y2 = static_cast<double>(sin(aLeft + bLeft) * amplitude);
        const double s = y1 + y2;  // a double addition of the two rounded values
        right.Append(i, y1);
        left.Append(i, y2);
        sum.Append(i, s);
    }
}
