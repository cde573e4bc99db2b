#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

// What a benchmark's repetitions are compared by. Either way the repetitions
// of all benchmarks run interleaved in random order
// (--benchmark_enable_random_interleaving), so that a busy machine weighs on
// both sides of a comparison alike.
namespace bench {

// The fastest repetition: on a shared machine the run least disturbed by
// others. Benchmarks register it as their "min" statistic.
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

// Keeps the median of each benchmark's repetitions (or its one run): one
// repetition that ran unusually fast or slow moves it little, where it would
// set the fastest on its own.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, so that logs stay plain text.
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.aggregate_name == "median" || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median of ours over the baseline's; -1 when either is missing.
    double ratio(const std::string &ours, const std::string &baseline) const
    {
        const auto a = medians.find(ours);
        const auto b = medians.find(baseline);
        return a != medians.end() && b != medians.end() && b->second > 0 ? a->second / b->second : -1;
    }

    std::map<std::string, double> medians;
};

// Initialises the library for medians: the given number of repetitions of each
// benchmark, interleaved, reported by their statistics only; the program's own
// arguments come after and may override these.
inline void initializeForMedians(int argc, char **argv, int repetitions)
{
    std::vector<std::string> options = {"--benchmark_enable_random_interleaving=true",
                                        "--benchmark_repetitions=" + std::to_string(repetitions),
                                        "--benchmark_report_aggregates_only=true"};
    std::vector<char *> arguments{argv[0]};
    for (std::string &option : options)
        arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

} // namespace bench
