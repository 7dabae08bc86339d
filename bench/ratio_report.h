// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Prints, after the usual table, each measured figure divided by the one it is judged against,
// with its target: "sin3 against 1002 bare sines: 1.03 (target <= 1.15)".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

struct Ratio {
    std::string label;
    std::string measured;  // benchmark names, as registered
    std::string reference;
    double target;  // 0: printed for comparison only
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a log or a pipe gets plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) { }

    // A single run counts as it is; repeated runs by their median, which a passing load on the
    // machine moves less than their mean.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration) {
                // A benchmark with arguments is named with them too ("BM_X/scale:2").
                std::string name = run.run_name.function_name;
                if (!run.run_name.args.empty())
                    name += "/" + run.run_name.args;
                mCpuTimes[name] = {run.GetAdjustedCPUTime(),
                                   benchmark::GetTimeUnitString(run.time_unit)};
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::vector<Ratio>& ratios) const
    {
        for (const Ratio& ratio : ratios) {
            const auto measured = mCpuTimes.find(ratio.measured);
            const auto reference = mCpuTimes.find(ratio.reference);
            if (measured == mCpuTimes.end() || reference == mCpuTimes.end())
                continue;  // filtered out on the command line
            const auto& [time, unit] = measured->second;
            const auto& [referenceTime, referenceUnit] = reference->second;
            const double value = time / referenceTime;
            std::printf("%s: %.2f (%.4g %s against %.4g %s", ratio.label.c_str(), value, time, unit,
                        referenceTime, referenceUnit);
            if (ratio.target > 0)
                std::printf("; target <= %.2f)\n", ratio.target);
            else
                std::printf("; no target)\n");
        }
    }

private:
    // Each benchmark's CPU time per iteration, in its own unit.
    std::map<std::string, std::pair<double, const char*>> mCpuTimes;
};

// Each figure and its reference are measured in turns, several times, so that a slower spell of
// the machine falls on both rather than on one; options given on the command line come after
// these and win.
inline std::vector<char*> withRatioDefaults(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_display_aggregates_only=true";
    std::vector<char*> arguments{argv[0], repetitions, interleaving, aggregates};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    return arguments;
}
