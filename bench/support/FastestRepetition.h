#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// On a shared machine the fastest repetition of a benchmark is the run least
// disturbed by others: benchmarks register it as their "min" statistic and
// compare those.
namespace bench {

inline double fastest(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

// Keeps the fastest repetition of each benchmark while the console shows everything.
class FastestReporter : public benchmark::ConsoleReporter
{
public:
    FastestReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                fastestTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> fastestTimes;
};

} // namespace bench
