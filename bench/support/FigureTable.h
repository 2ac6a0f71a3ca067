#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vomo::bench {

/// What one repetition of a run measured: for each benchmark (by its name without the repetition
/// suffixes), the seconds per iteration (real time for a benchmark measured in real time, else the CPU
/// time of its thread) and its counters.
class Repetition {
  public:
    /// Seconds per iteration of `benchmark`, or NaN when it did not run in this repetition.
    double seconds(const std::string& benchmark) const;
    /// A counter of `benchmark` (as the benchmark set it, after Google Benchmark's own scaling), or NaN.
    double counter(const std::string& benchmark, const std::string& name) const;
    /// `mine` over `anchor`, both in seconds per iteration.
    double ratio(const std::string& mine, const std::string& anchor) const;

    void record(const std::string& benchmark, double seconds, std::map<std::string, double> counters);

  private:
    struct Measured {
        double seconds = NAN;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Measured> measured_;
};

/// One row of the table: a figure computed from each repetition alone (a ratio of two benchmarks that ran
/// in the same process and the same repetition), shown as min / median / max over the repetitions.
struct Figure {
    std::string label;
    /// The figure's goal as the table shows it ("≤ 1.2"), or empty.
    std::string goal;
    /// NaN when the repetition lacks what it needs.
    std::function<double(const Repetition&)> value;
};

/// Runs the Google Benchmark programs' benchmarks with the console output as usual, keeps every
/// repetition, and then prints the figures as rows of a Markdown table ("| figure | min | median | max |
/// goal |"), which `scripts/bench` gathers from every program into one table. Absolute times vary from
/// run to run on a shared machine; ratios of benchmarks measured together hold, so every figure is one.
class FigureTable : public benchmark::ConsoleReporter {
  public:
    explicit FigureTable(std::vector<Figure> figures);

    /// `benchmark::Initialize`, the runs, the rows, `benchmark::Shutdown`; the program's exit status.
    static int runMain(int argc, char** argv, std::vector<Figure> figures);

    /// A figure that is the ratio of two benchmarks' time per iteration.
    static Figure ratio(std::string label, std::string mine, std::string anchor, std::string goal = {});

    void ReportRuns(const std::vector<Run>& runs) override;
    /// Prints the rows; a figure that no repetition could compute is left out.
    void printRows() const;

  private:
    std::vector<Figure> figures_;
    std::map<long, Repetition> repetitions_;
    std::vector<std::string> failures_;
};

}  // namespace vomo::bench
