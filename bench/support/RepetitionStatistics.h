#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

// What a benchmark's repetitions are compared by. Either way the repetitions
// of all benchmarks run interleaved in random order
// (--benchmark_enable_random_interleaving), so that a busy machine weighs on
// both sides of a comparison alike.
namespace bench {

// The library initialised with these options first; the program's own
// arguments come after and may override them.
inline void initializeWith(int argc, char **argv, std::vector<std::string> options)
{
    std::vector<char *> arguments{argv[0]};
    for (std::string &option : options)
        arguments.push_back(option.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

// Which of a benchmark's repetitions a comparison takes. Each ratio row names
// its own, and the bench prints which, so that a row compares from round to
// round by the same statistic.
enum class Statistic {
    // The fastest repetition: for work whose times fall into two groups (an
    // open that meets a cold or a warm page cache, say), where the median
    // jumps from one group to the other from run to run.
    Fastest,
    // The median: for work whose times spread around one value, where one
    // undisturbed run of a short baseline would set the fastest alone.
    Median,
};

inline const char *statisticName(Statistic statistic)
{
    return statistic == Statistic::Fastest ? "fastest" : "median";
}

// Keeps every repetition's time of each benchmark (or its one run); the
// console shows the aggregates of benchmarks that repeat.
class RepetitionReporter : public benchmark::ConsoleReporter
{
public:
    RepetitionReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                if (!run.error_occurred) {
                    times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
                    units[run.run_name.function_name] = run.time_unit;
                }
                if (run.repetitions > 1)
                    continue;
            }
            shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // In the benchmark's own unit; -1 when it has no time.
    double value(const std::string &name, Statistic statistic) const
    {
        const auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return -1;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        if (statistic == Statistic::Fastest)
            return sorted.front();
        const size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }

    // Ours over the baseline's; -1 when either is missing.
    double ratio(const std::string &ours, const std::string &baseline, Statistic statistic) const
    {
        const double a = value(ours, statistic);
        const double b = value(baseline, statistic);
        return a >= 0 && b > 0 ? a / b : -1;
    }

    std::string unit(const std::string &name) const
    {
        const auto found = units.find(name);
        return found == units.end() ? std::string() : benchmark::GetTimeUnitString(found->second);
    }

    std::map<std::string, std::vector<double>> times;
    std::map<std::string, benchmark::TimeUnit> units;
};

// One "ratio NAME VALUE" line: ours over the baseline by the row's statistic.
struct RatioRow
{
    const char *name;
    const char *ours;
    const char *baseline;
    Statistic statistic;
};

// First a line per row with the statistic it takes, both times and the ratio
// by the other statistic, then the ratio lines, last; a row without both
// times is left out.
inline void printRatios(const RepetitionReporter &reporter, std::initializer_list<RatioRow> rows)
{
    for (const RatioRow &row : rows) {
        if (reporter.ratio(row.ours, row.baseline, row.statistic) < 0)
            continue;   // left out by a filter, or failed
        const Statistic other = row.statistic == Statistic::Fastest ? Statistic::Median : Statistic::Fastest;
        std::printf("%s: %s repetition, %.3f %s against %.3f %s (by the %s: %.3f)\n", row.name,
                    statisticName(row.statistic), reporter.value(row.ours, row.statistic),
                    reporter.unit(row.ours).c_str(), reporter.value(row.baseline, row.statistic),
                    reporter.unit(row.baseline).c_str(), statisticName(other),
                    reporter.ratio(row.ours, row.baseline, other));
    }
    for (const RatioRow &row : rows) {
        if (const double value = reporter.ratio(row.ours, row.baseline, row.statistic); value >= 0)
            std::printf("ratio %s %.3f\n", row.name, value);
    }
}

// Initialises the library for a RepetitionReporter: the given number of
// repetitions of each benchmark, interleaved, every repetition reported.
inline void initializeRepetitions(int argc, char **argv, int repetitions)
{
    initializeWith(argc, argv,
                   {"--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=" + std::to_string(repetitions)});
}

} // namespace bench
