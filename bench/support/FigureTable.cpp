/*
 * Collects Google Benchmark results one repetition at a time and turns them into table rows of
 * min, median and max per figure. As the reporter, `FigureTable::ReportRuns` stores each iteration
 * run's seconds per iteration and counters in the `Repetition` for its repetition index. It hands
 * the console only the aggregates when there are any. `printRows` then evaluates every `Figure`
 * against each repetition on its own. `runMain` ties these steps together and turns any run errors
 * into the exit status.
 */
#include "bench/support/FigureTable.h"

#include <algorithm>
#include <cstdio>

namespace vomo::bench {

double Repetition::seconds(const std::string& benchmark) const {
    auto it = measured_.find(benchmark);
    // A benchmark missing from this repetition gives NaN, which carries through `ratio` and makes
    // `printRows` skip that repetition.
    return it == measured_.end() ? NAN : it->second.seconds;
}

double Repetition::counter(const std::string& benchmark, const std::string& name) const {
    auto it = measured_.find(benchmark);
    if (it == measured_.end()) {
        return NAN;
    }
    auto counter = it->second.counters.find(name);
    return counter == it->second.counters.end() ? NAN : counter->second;
}

double Repetition::ratio(const std::string& mine, const std::string& anchor) const {
    // For example, 2e-3 s over 1e-3 s gives 2; NaN if either benchmark is missing.
    return seconds(mine) / seconds(anchor);
}

void Repetition::record(const std::string& benchmark, double seconds,
                        std::map<std::string, double> counters) {
    // Recording the same name again replaces the earlier entry.
    measured_[benchmark] = Measured{seconds, std::move(counters)};
}

FigureTable::FigureTable(std::vector<Figure> figures)
    : ConsoleReporter(OO_Tabular), figures_(std::move(figures)) {}

Figure FigureTable::ratio(std::string label, std::string mine, std::string anchor, std::string goal) {
    return Figure{std::move(label), std::move(goal),
                  [mine = std::move(mine), anchor = std::move(anchor)](const Repetition& repetition) {
                      return repetition.ratio(mine, anchor);
                  }};
}

void FigureTable::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> aggregates;
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Aggregate) {
            aggregates.push_back(run);
        }
        // Errors are collected from runs of every type; any one of them makes `runMain` return 1.
        if (run.error_occurred) {
            failures_.push_back(run.benchmark_name() + ": " + run.error_message);
        }
        // Only iteration runs that have a positive count and no error feed the figures, which also
        // keeps the division below away from zero.
        if (run.run_type != Run::RT_Iteration || run.iterations <= 0 || run.error_occurred) {
            continue;
        }
        // The name as the benchmark was declared: "Name/arg/real_time" and the like, never "/repeats:N".
        std::string name = run.run_name.str();
        std::map<std::string, double> counters;
        for (const auto& [key, counter] : run.counters) {
            counters[key] = counter.value;
        }
        // As the benchmark asked: real time where it waits on other threads, else its own thread's time,
        // which a loaded machine disturbs far less.
        const double seconds =
            run.run_name.time_type == "real_time" ? run.real_accumulated_time : run.cpu_accumulated_time;
        // Seconds per iteration come from dividing the accumulated time by the iterations; for
        // example, 0.5 s over 1000 iterations is 5e-4. Keying by repetition index keeps benchmarks
        // measured in the same repetition together.
        repetitions_[run.repetition_index].record(name, seconds / static_cast<double>(run.iterations),
                                                  std::move(counters));
    }
    // Over repetitions the console shows their mean, median and spread; the figures use every one.
    ConsoleReporter::ReportRuns(aggregates.empty() ? runs : aggregates);
}

void FigureTable::printRows() const {
    for (const Figure& figure : figures_) {
        std::vector<double> values;
        for (const auto& [index, repetition] : repetitions_) {
            double value = figure.value(repetition);
            if (std::isfinite(value)) {
                values.push_back(value);
            }
        }
        if (values.empty()) {
            continue;
        }
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        // Odd n takes the middle value; even n averages the two middle values, so {1, 2, 3, 4}
        // gives 2.5.
        const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
        std::printf("| %s | %.3g | %.3g | %.3g | %s |\n", figure.label.c_str(), values.front(), median,
                    values.back(), figure.goal.c_str());
    }
    // The rows reach stdout before the failures `runMain` writes to stderr.
    std::fflush(stdout);
}

int FigureTable::runMain(int argc, char** argv, std::vector<Figure> figures) {
    benchmark::Initialize(&argc, argv);
    // Exit status 2 means an unrecognized argument, and no benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    FigureTable table(std::move(figures));
    benchmark::RunSpecifiedBenchmarks(&table);
    table.printRows();
    benchmark::Shutdown();
    // A benchmark that could not do its work (no reply, a wrong mapping) fails the program; a slow one never.
    for (const std::string& failure : table.failures_) {
        std::fprintf(stderr, "failed: %s\n", failure.c_str());
    }
    return table.failures_.empty() ? 0 : 1;
}

}  // namespace vomo::bench
