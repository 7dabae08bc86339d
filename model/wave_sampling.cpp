// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave_sampling.h"

#include "extended_constants.h"
#include "wave_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kymalo;

namespace {

// The phase of each point, (i 2 pi) / lambda, depends on the wavelength alone, not on the time: it
// is computed, by the same operations in the same order, once for each wavelength a wave takes,
// and kept, so that a tick does not pay a product and a quotient per point for values it had
// already. A few wavelengths are in use at a time (the single wave's, the two waves'): the four
// used last are kept. A new one takes the place of the one used longest ago, never of a table a
// sampler holds now: interf holds two, and looks up the second after the first.
class PointPhases {
public:
    const std::vector<Extended>& of(Extended lambda)
    {
        Table* oldest = &mTables.front();
        for (Table& table : mTables) {
            if (!table.phases.empty() && table.lambda == lambda.bits()) {
                table.used = ++mUses;
                return table.phases;
            }
            if (table.used < oldest->used)
                oldest = &table;
        }
        oldest->lambda = lambda.bits();
        oldest->used = ++mUses;
        oldest->phases.resize(CurvePointCount);
        for (int i = 0; i <= LastX; ++i)
            oldest->phases[static_cast<std::size_t>(i)] = (i * TwoPi) / lambda;
        return oldest->phases;
    }

private:
    struct Table {
        ExtendedBits lambda;
        std::uint64_t used = 0;
        std::vector<Extended> phases;
    };
    std::array<Table, 4> mTables;
    std::uint64_t mUses = 0;
};

// One per thread, so that samplers running on two threads never share a table.
PointPhases& pointPhases()
{
    thread_local PointPhases phases;
    return phases;
}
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
    const std::vector<Extended>& a = pointPhases().of(lambda);
    for (int i = 0; i <= LastX; ++i)
        wave.Append(i, static_cast<double>(sin(a[static_cast<std::size_t>(i)] - b) * a0));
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
    // Each phase is (i 2 pi) / lambda, the product the same for both waves.
    const std::vector<Extended>& aRight = pointPhases().of(lambdaRight);
    const std::vector<Extended>& aLeft = pointPhases().of(lambdaLeft);
    for (int i = 0; i <= LastX; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const double y1 = static_cast<double>(sin(aRight[at] - bRight) * amplitude);
        const double y2 = static_cast<double>(sin(aLeft[at] + bLeft) * amplitude);
        const double s = y1 + y2;  // a double addition of the two rounded values
        right.Append(i, y1);
        left.Append(i, y2);
        sum.Append(i, s);
    }
}
