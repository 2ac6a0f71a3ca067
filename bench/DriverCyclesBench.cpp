// Measures the terminal driver on a long script: 1,000 cycles of opening a screen that loads from the
// sample back end and going back (the help centre's web page from the "my" centre), on the manual clock,
// with the back end in the same process, as the CTest scripts run. The driver settles on events (replies
// owed, tasks due), so the script runs at the speed of the app and the back end, not of a wait.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>

#include "bench/support/FigureTable.h"
#include "platform/foundation/Log.h"
#include "tools/vomo/Driver.h"
#include "tools/vomo/DriverOptions.h"

namespace {

constexpr int kCycles = 1000;

/// Takes whatever the driver prints.
class Discard : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vomo-bench-driver-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

void Driver_OpenAndBack1000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = freshFolder();
        setenv("VOMO_HOME", (folder / "home").c_str(), 1);
        const auto script = folder / "open-and-back.vomo";
        {
            std::ofstream out(script);
            out << "tap 跳过\ntab 我的\nsee <MyMelaVC>\n";
            for (int i = 0; i < kCycles; ++i) {
                out << "tap 帮助中心\nsee \"Web page \\\"帮助中心\\\"\"\nback\nsee <MyMelaVC>\n";
            }
        }
        vomo::tools::DriverOptions options;
        options.manualClock = true;
        options.scriptFile = script.string();
        Discard discard;
        std::ostream quiet(&discard);
        state.ResumeTiming();

        const int status = vomo::tools::Driver(options, "/proc/self/exe", quiet, quiet).run();

        state.PauseTiming();
        std::filesystem::remove_all(folder);
        if (status != 0) {
            state.SkipWithError("the script failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(Driver_OpenAndBack1000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return vomo::bench::FigureTable::runMain(
        argc, argv,
        {{"1,000 open-and-back cycles in the driver (manual clock), seconds", "< 10",
          [](const vomo::bench::Repetition& r) {
              return r.seconds("Driver_OpenAndBack1000/iterations:1/real_time");
          }}});
}
