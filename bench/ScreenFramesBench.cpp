// Measures the renderer on the app's richer screens, filled by the sample back end: one frame at 750×1334
// of the home page, a goods detail, the cart, an order confirmation and an order detail, each against the
// 16 ms of a 60 Hz frame. The terminal driver walks to each screen (manual clock, back end in the process)
// and draws it with its `frames` command, which tells the median drawing time in the drawing thread's CPU
// time. `bash scripts/bench` runs it from a Release build.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/FigureTable.h"
#include "tools/vomo/Driver.h"
#include "tools/vomo/DriverOptions.h"

namespace {

constexpr double kFrameBudgetMs = 16;
constexpr int kFrames = 30;

/// Each screen: its name in the table, and the steps from the one before it to it.
struct Screen {
    const char* name;
    const char* steps;
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> list = {
        {"home page",
         "see <TipVC>\ntap 跳过\ntab 我的\ntap 登录/注册\nfill mobile 13800138000\nfill password 123456\n"
         "tap 登录\ntap 知道了\ntab 首页\nsee <IndexVC>\ntap 国贸中心\nsee <SwitchAddressVC>\n"
         "tap 定位到当前位置\nsee <IndexVC>\nsee 本周特惠\n"},
        {"goods detail", "tap \"椰子汁 1L\"\nsee <GoodsDetail>\nsee 商品详情\n"},
        {"cart",
         "back\nsee <IndexVC>\ntap 国贸中心\nsee <SwitchAddressVC>\nrow 1 0\nsee <IndexVC>\ntab 购物车\n"
         "see <ShoppingCart>\nsee \"Label \\\"鲜果园(龙华店)\\\"\"\n"},
        {"order confirmation",
         "tap 去结算 鲜果园(龙华店)\nsee <OrderConfirm>\nsee \"Label \\\"西瓜果切 400g\\\"\"\n"},
        {"order detail",
         "back\nsee <ShoppingCart>\ntab 我的\ntap 我的订单\nsee <MyOrdersVC>\ntap 已完成\nsee 已取消\n"
         "tap SO00000014\nsee <OrderDetail>\n"},
    };
    return list;
}

std::filesystem::path freshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vomo-bench-frames-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

void Screens_Frames(benchmark::State& state) {
    for (auto _ : state) {
        const auto folder = freshFolder();
        setenv("VOMO_HOME", (folder / "home").c_str(), 1);
        const auto script = folder / "frames.vomo";
        {
            std::ofstream out(script);
            for (const auto& screen : screens())
                out << screen.steps << "frames " << kFrames << "\n";
        }
        vomo::tools::DriverOptions options;
        options.manualClock = true;
        options.scriptFile = script.string();
        std::ostringstream out;
        std::ostringstream err;
        const int status = vomo::tools::Driver(options, "/proc/self/exe", out, err).run();
        std::filesystem::remove_all(folder);
        if (status != 0) {
            state.SkipWithError(("the walk failed: " + err.str() + out.str().substr(0, 2000)).c_str());
            break;
        }
        // One "frames …: median X ms" line per screen, in the walk's order.
        static const std::regex median("frames [0-9]+ at [0-9]+x[0-9]+: median ([0-9.]+) ms");
        const std::string text = out.str();
        std::size_t index = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), median), end; it != end; ++it, ++index) {
            if (index < screens().size())
                state.counters[screens()[index].name] = std::stod((*it)[1].str());
        }
        if (index != screens().size()) {
            state.SkipWithError("a screen was not drawn");
            break;
        }
    }
}
BENCHMARK(Screens_Frames)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    std::vector<vomo::bench::Figure> figures;
    for (const auto& screen : screens()) {
        const std::string name = screen.name;
        figures.push_back({name + ", one frame at 750x1334 / a 60 Hz frame", "≤ 0.25",
                           [name](const vomo::bench::Repetition& r) {
                               return r.counter("Screens_Frames/iterations:1/real_time", name) /
                                      kFrameBudgetMs;
                           }});
    }
    return vomo::bench::FigureTable::runMain(argc, argv, std::move(figures));
}
