// Each sampler beside a bare loop of as many extended sines as it takes: 1002 for sin3 (the wave
// and its source point), 2002 for interf. The ratio is what the sampling adds to the arithmetic.
#include "wave_sampling.h"
#include "wave_state.h"

#include "discard_sink.h"
#include "ratio_report.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr double TickTime = 123.4;

// The same phases the samplers take, so that sinl's cost (which depends on the argument's size)
// is the same on both sides.
void BareSines(benchmark::State& state, int count, long double step, long double offset)
{
    for (auto _ : state) {
        long double sum = 0;
        for (int i = 0; i < count; ++i)
            sum += std::sin(i * step - offset);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Floor_1002Sines(benchmark::State& state)
{
    BareSines(state, 1002, 6.283185307179586477L / 100, 6.283185307179586477L * 30 * TickTime / 100);
}

void BM_sin3(benchmark::State& state)
{
    DiscardSink wave;
    DiscardSink source;
    for (auto _ : state)
        sin3(TickTime, 100, 30, 50, wave, source);
}

void BM_Floor_2002Sines(benchmark::State& state)
{
    BareSines(state, 2002, 6.283185307179586477L / 100, 6.283185307179586477L * 30 * TickTime / 100);
}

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

}  // namespace

BENCHMARK(BM_Floor_1002Sines);
BENCHMARK(BM_sin3);
BENCHMARK(BM_Floor_2002Sines);
BENCHMARK(BM_interf);
int main(int argc, char** argv)
{
    std::vector<char*> arguments = WithRatioDefaults(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"sin3 against 1002 bare extended sines", "BM_sin3", "BM_Floor_1002Sines", 1.15},
                          {"interf against 2002 bare extended sines", "BM_interf", "BM_Floor_2002Sines", 1.15}});
    benchmark::Shutdown();
    return 0;
}
