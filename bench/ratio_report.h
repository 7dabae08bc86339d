#pragma once

// Prints, after the usual table, each measured figure divided by the one it is judged against,
// with its target: "sin3 against 1002 bare sines: 1.03 (target <= 1.15)".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct Ratio {
    std::string label;
    std::string measured;   // benchmark names, as registered
    std::string reference;
    double target;  // 0: printed for comparison only
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            mCpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(const std::vector<Ratio>& ratios) const
    {
        for (const Ratio& ratio : ratios) {
            const auto measured = mCpuTimes.find(ratio.measured);
            const auto reference = mCpuTimes.find(ratio.reference);
            if (measured == mCpuTimes.end() || reference == mCpuTimes.end())
                continue;  // filtered out on the command line
            const double value = measured->second / reference->second;
            if (ratio.target > 0)
                std::printf("%s: %.2f (target <= %.2f)\n", ratio.label.c_str(), value, ratio.target);
            else
                std::printf("%s: %.2f (no target)\n", ratio.label.c_str(), value);
        }
    }

private:
    std::map<std::string, double> mCpuTimes;
};
