// SPDX-License-Identifier: GPL-3.0-or-later
// A tick of each page with the one redraw that follows it, against its sampling alone, on Qt's
// offscreen platform at the real chart sizes. Then the longest tick while both pages run, a page
// switch, and the resident memory after 1 000 and 36 000 ticks.
#include "discard_sink.h"
#include "ratio_report.h"
#include "startup/application.h"
#include "widgets/chart.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QApplication>
#include <QTabWidget>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace kymalo;

namespace {

TForm1* Form = nullptr;

// The cost of a sine grows a little with its argument, and so with the clock: the samplers alone
// sample at this time, and the ticks start from it (the clock moving on from there by 0.1 s per
// tick measured).
constexpr double TickTime = 123.4;

void BM_SingleWave_Sampling(benchmark::State& state)
{
    DiscardSink wave;
    DiscardSink source;
    WaveState values = Form->state();
    values.SimTime = TickTime;
    for (auto _ : state)
        sin3(values.SimTime, values.SingleWaveLength, values.SingleSpeed, values.SingleAmplitude,
             wave, source);
}

void BM_SingleWave_TickAndRedraw(benchmark::State& state)
{
    for (auto _ : state) {
        Form->Timer2Timer();
        letEventLoopRun();
    }
}

void BM_TwoWaves_Sampling(benchmark::State& state)
{
    DiscardSink right;
    DiscardSink left;
    DiscardSink sum;
    WaveState values = Form->state();
    values.SimTime = TickTime;
    for (auto _ : state)
        interf(values, right, left, sum);
}

void BM_TwoWaves_TickAndRedraw(benchmark::State& state)
{
    named<QTabWidget>(*Form, "PageControl1")->setCurrentWidget(named(*Form, "TabSheet2"));
    for (auto _ : state) {
        Form->Timer1Timer();
        letEventLoopRun();
    }
    named<QTabWidget>(*Form, "PageControl1")->setCurrentWidget(named(*Form, "TabSheet1"));
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ticks timed as they come while both pages run with one of them in front: each tick with the
// redraw it leads to (none for the page behind). The switch to that page comes first and is not
// timed: it repaints the whole page, which is a figure of its own.
double longestTickMs(QWidget* front, int ticksOfEach)
{
    named<QTabWidget>(*Form, "PageControl1")->setCurrentWidget(front);
    letEventLoopRun();
    double longest = 0;
    for (int i = 0; i < ticksOfEach; ++i) {
        for (void (TForm1::*tick)() : {&TForm1::Timer2Timer, &TForm1::Timer1Timer}) {
            const auto start = Clock::now();
            (Form->*tick)();
            letEventLoopRun();
            longest = std::max(longest, msSince(start));
        }
    }
    return longest;
}

void reportHitchesAndMemory()
{
    constexpr int TicksOfEach = 600;
    const double longestTick = std::max(longestTickMs(named(*Form, "TabSheet1"), TicksOfEach / 2),
                                        longestTickMs(named(*Form, "TabSheet2"), TicksOfEach / 2));
    std::printf(
        "longest tick with its redraw over %d ticks of each page, both running, each page in front "
        "half the time: %.2f ms (target < 10 ms; offscreen)\n",
        TicksOfEach, longestTick);

    constexpr int Switches = 50;
    std::vector<double> switches;
    for (int i = 0; i < Switches; ++i) {
        const auto start = Clock::now();
        named<QTabWidget>(*Form, "PageControl1")
            ->setCurrentIndex(1 - named<QTabWidget>(*Form, "PageControl1")->currentIndex());
        letEventLoopRun();
        switches.push_back(msSince(start));
    }
    std::sort(switches.begin(), switches.end());
    std::printf("page switch with its whole repaint, %d switches: median %.2f ms, longest %.2f ms "
                "(no target)\n",
                Switches, switches[switches.size() / 2], switches.back());

    auto tickBoth = [](int count) {
        for (int i = 0; i < count; ++i) {
            Form->Timer2Timer();
            Form->Timer1Timer();
            letEventLoopRun();
        }
    };
    tickBoth(1000);
    const long after1000 = residentKiB();
    tickBoth(35000);
    const long after36000 = residentKiB();
    std::printf("resident memory after 1000 ticks of each page: %ld KiB, after 36000: %ld KiB, "
                "growth %ld KiB "
                "(target < 1024 KiB)\n",
                after1000, after36000, after36000 - after1000);
}

}  // namespace

BENCHMARK(BM_SingleWave_Sampling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SingleWave_TickAndRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoWaves_Sampling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoWaves_TickAndRedraw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    configureApplication(application);
    TForm1 form;
    Form = &form;
    form.show();
    // The clock brought to TickTime by the handler's own steps, unseen.
    while (form.state().SimTime < TickTime)
        form.Timer2Timer();
    letEventLoopRun();

    std::vector<char*> arguments = withRatioDefaults(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // What a redraw adds to a tick, in time and against the sampling. The sampling has become
    // cheaper than the redraw (the correctly rounded sine takes half the time of the C library's),
    // so the ratio now says more about the sine than about the drawing, and has no target of its
    // own.
    reporter.printRatios({{"two-wave tick with its redraw against its sampling",
                           "BM_TwoWaves_TickAndRedraw", "BM_TwoWaves_Sampling", 0},
                          {"single-wave tick with its redraw against its sampling",
                           "BM_SingleWave_TickAndRedraw", "BM_SingleWave_Sampling", 0}});
    std::printf(
        "(these figures are on Qt's offscreen platform, with no X server to upload to: under X a "
        "tick\n"
        " costs two to three times as much; bench/whole_program.sh measures the real program)\n");
    benchmark::Shutdown();
    if (!qEnvironmentVariableIsSet("KYMALO_BENCH_TICKS_ONLY"))
        reportHitchesAndMemory();
    return 0;
}
