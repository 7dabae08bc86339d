// SPDX-License-Identifier: GPL-3.0-or-later
// Each sampler beside a bare loop of as many extended sines as it takes: 1002 for sin3 (the wave
// and its source point), 2002 for interf. The ratio is what the sampling adds to the sines.
#include "discard_sink.h"
#include "extended_constants.h"
#include "ratio_report.h"
#include "wave_sampling.h"
#include "wave_state.h"
#if defined(__x86_64__)
#include "x87.h"
#endif

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace kymalo;

namespace {

constexpr double TickTime = 123.4;

// What a sampler may add to its sines: a point costs a difference or a sum and a product beside its
// sine, and the rounding to double (its phase is kept from the first tick at its wavelength).
constexpr double SamplingTarget = 1.5;

// The phases the samplers take at TickTime with the defaults, so that the sines cost what they cost
// there (the reduction's work grows with the argument).
std::vector<Extended> phasesAtTickTime(int count)
{
    const Extended b = ((TwoPi * 30) * TickTime) / 100;
    std::vector<Extended> phases;
    for (int i = 0; i < count; ++i)
        phases.push_back((i % 1001 * TwoPi) / 100 - b);
    return phases;
}

void bareSines(benchmark::State& state, int count)
{
    const std::vector<Extended> phases = phasesAtTickTime(count);
    for (auto _ : state) {
        for (const Extended& phase : phases) {
            const double y = static_cast<double>(sin(phase));
            benchmark::DoNotOptimize(y);
        }
    }
}

void BM_Floor_1002Sines(benchmark::State& state) { bareSines(state, 1002); }

void BM_sin3(benchmark::State& state)
{
    DiscardSink wave;
    DiscardSink source;
    for (auto _ : state)
        sin3(TickTime, 100, 30, 50, wave, source);
}

void BM_Floor_2002Sines(benchmark::State& state) { bareSines(state, 2002); }

void BM_interf(benchmark::State& state)
{
    WaveState wave;
    wave.SetDefaults();
    wave.SimTime = TickTime;
    DiscardSink right;
    DiscardSink left;
    DiscardSink sum;
    for (auto _ : state)
        interf(wave, right, left, sum);
}

// The C library's sinl over the same phases, where long double is the x87's extended format: what
// the sine cost before it became the correctly rounded one, printed for comparison.
#if defined(__x86_64__)
void BM_LibrarySinl_2002(benchmark::State& state)
{
    std::vector<long double> phases;
    for (const Extended& phase : phasesAtTickTime(2002))
        phases.push_back(toLongDouble(phase.bits()));
    for (auto _ : state) {
        for (long double phase : phases) {
            const double y = static_cast<double>(std::sin(phase));
            benchmark::DoNotOptimize(y);
        }
    }
}
BENCHMARK(BM_LibrarySinl_2002);
#endif

}  // namespace

BENCHMARK(BM_Floor_1002Sines);
BENCHMARK(BM_sin3);
BENCHMARK(BM_Floor_2002Sines);
BENCHMARK(BM_interf);
int main(int argc, char** argv)
{
    std::vector<char*> arguments = withRatioDefaults(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(
        {{"sin3 against 1002 bare extended sines", "BM_sin3", "BM_Floor_1002Sines", SamplingTarget},
         {"interf against 2002 bare extended sines", "BM_interf", "BM_Floor_2002Sines",
          SamplingTarget},
         {"extended sine against the C library's sinl", "BM_Floor_2002Sines", "BM_LibrarySinl_2002",
          0}});
    benchmark::Shutdown();
    return 0;
}
