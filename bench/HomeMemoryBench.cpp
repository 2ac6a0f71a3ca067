// Weighs the app's memory on a long home page: the sample back end's floors hold 1,000 goods items (their
// pictures the goods' own), the app opens its home page, and the page is scrolled from top to bottom a
// screen at a time, each screen drawn at 750×1334 as the phone would show it. The app runs in a process of
// its own for every measure (the back end stays in this one, so its memory is not counted), which then
// tells its resident memory at the end (VmRSS) and at its peak (VmHWM), from /proc/self/status. The same
// walk over the seed's floors alone is measured beside it for scale. `bash scripts/bench` runs it from a
// Release build.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/AppWalk.h"
#include "bench/support/FigureTable.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/Database.h"

extern char** environ;

namespace {

constexpr const char* kHomeChildFlag = "--home-child=";
constexpr int kHomeItems = 1000;
constexpr int kItemsPerFloor = 20;
constexpr double kMegabyte = 1024.0 * 1024.0;

std::string& selfPath() {
    static std::string path;
    return path;
}

/// A kilobyte figure of /proc/self/status ("VmRSS", "VmHWM"), or -1.
long statusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return -1;
}

/// With VOMO_BENCH_SMAPS naming a file, the child's memory map (/proc/self/smaps) is copied there at the
/// end, to tell which mappings hold the pages.
void copyMemoryMap() {
    const char* target = std::getenv("VOMO_BENCH_SMAPS");
    if (target == nullptr || *target == 0)
        return;
    std::ifstream in("/proc/self/smaps");
    std::ofstream out(target);
    out << in.rdbuf();
}

/// The child: the app against the back end at `url`, its home page scrolled through and drawn screen by
/// screen; prints "rss KB hwm KB items N" on standard output.
int weighTheHomePage(const std::string& url) {
    vomo::bench::AppWalk walk("vomo-bench-home", url);
    if (!walk.launch() || !walk.run("see <TipVC>\ntap 跳过\nsee <IndexVC>\nsee 本周特惠\n")) {
        std::fprintf(stderr, "the walk to the home page failed: %s\n", walk.failure().c_str());
        return 1;
    }
    auto* list = dynamic_cast<platform::ui::TableView*>(platform::ui::ScreenDriver::findView(
        [](const platform::ui::View& v) { return dynamic_cast<const platform::ui::TableView*>(&v); }));
    if (list == nullptr) {
        std::fprintf(stderr, "no list on the home page\n");
        return 1;
    }
    platform::render::ScreenRenderer renderer;
    const double step = list->bounds().height();
    long screens = 0;
    for (double y = 0;; y += step) {
        const double top = std::min(y, list->maximumContentOffset().y);
        list->setContentOffset({0, top});
        walk.settle();
        renderer.renderScreen(2);
        ++screens;
        if (top >= list->maximumContentOffset().y)
            break;
    }
    copyMemoryMap();
    const auto pictures = renderer.pictureMemory();
    std::printf("rss %ld hwm %ld anon %ld file %ld screens %ld pictures %zu\n", statusKilobytes("VmRSS"),
                statusKilobytes("VmHWM"), statusKilobytes("RssAnon"), statusKilobytes("RssFile"), screens,
                (pictures.decodedBytes + pictures.scaledBytes) / 1024);
    return 0;
}

/// The same program, returning at once: what the libraries it loads take.
int weighNothing() {
    std::printf("rss %ld hwm %ld anon %ld file %ld screens 0 pictures 0\n", statusKilobytes("VmRSS"),
                statusKilobytes("VmHWM"), statusKilobytes("RssAnon"), statusKilobytes("RssFile"));
    return 0;
}

/// A sample back end in a fresh folder, in this process; with `items`, its home page gains floors of goods
/// items that many (each item one of the goods on sale, round and round).
class HomeShop {
  public:
    HomeShop(const std::string& name, int items) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder_ = pattern;
        vomo::tools::BackendServer::Options options;
        options.dataDir = folder_.string();
        if (auto error = server_.start(options)) {
            std::fprintf(stderr, "bench: the sample back end did not start: %s\n",
                         error->description.c_str());
            std::exit(1);
        }
        if (items > 0)
            addFloors(items);
    }
    ~HomeShop() {
        server_.stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string url() const { return server_.baseUrl(); }

  private:
    void addFloors(int items) {
        auto& db = server_.database();
        const auto goods = db.query("SELECT commoSkuNo FROM goods WHERE onShelf = 1 ORDER BY rowid");
        if (goods.empty())
            std::abort();
        const auto floors = (items + kItemsPerFloor - 1) / kItemsPerFloor;
        for (int f = 0; f < floors; ++f) {
            nlohmann::json floor = {{"floorStyle", "promotion"},
                                    {"index", std::to_string(100 + f)},
                                    {"floorTitle", "长列表 " + std::to_string(f + 1)},
                                    {"floorIcon", "floor/hot.png"},
                                    {"to", "promotionPage"},
                                    {"params", {{"promotionId", "PR02"}}},
                                    {"bannerData", nlohmann::json::array()},
                                    {"floorCellData", nlohmann::json::array()}};
            for (int i = f * kItemsPerFloor; i < std::min(items, (f + 1) * kItemsPerFloor); ++i) {
                const auto& sku = goods[static_cast<std::size_t>(i) % goods.size()]["commoSkuNo"];
                floor["floorCellData"].push_back({{"to", "productDetail"}, {"params", {{"productId", sku}}}});
            }
            db.run("INSERT INTO floors (sort, body) VALUES (?, ?)", {std::int64_t{1000 + f}, floor.dump()});
        }
    }

    std::filesystem::path folder_;
    vomo::tools::BackendServer server_;
};

/// Runs the child against `url`; its numbers, or an empty string when it failed. VOMO_BENCH_CHILD_WRAP,
/// words apart by spaces, runs the child under another program (`valgrind --tool=massif`, `heaptrack`).
std::string runHomeChild(const std::string& url) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    const std::string flag = std::string(kHomeChildFlag) + url;
    std::vector<std::string> words;
    if (const char* wrap = std::getenv("VOMO_BENCH_CHILD_WRAP")) {
        std::istringstream wrapWords(wrap);
        for (std::string word; wrapWords >> word;)
            words.push_back(word);
    }
    words.push_back(selfPath());
    words.push_back(flag);
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return text;
}

void weigh(benchmark::State& state, int items) {
    std::unique_ptr<HomeShop> shop;
    if (items >= 0)
        shop = std::make_unique<HomeShop>(items > 0 ? "vomo-bench-home-shop" : "vomo-bench-seed-shop", items);
    for (auto _ : state) {
        const auto text = runHomeChild(shop ? shop->url() : "nothing");
        long rss = -1;
        long hwm = -1;
        long anon = -1;
        long file = -1;
        long screens = 0;
        long pictures = 0;
        if (std::sscanf(text.c_str(), "rss %ld hwm %ld anon %ld file %ld screens %ld pictures %ld", &rss,
                        &hwm, &anon, &file, &screens, &pictures) != 6 ||
            rss <= 0) {
            state.SkipWithError("the app's walk over the home page failed");
            break;
        }
        state.counters["rss"] = static_cast<double>(rss) * 1024 / kMegabyte;
        state.counters["hwm"] = static_cast<double>(hwm) * 1024 / kMegabyte;
        state.counters["anon"] = static_cast<double>(anon) * 1024 / kMegabyte;
        state.counters["file"] = static_cast<double>(file) * 1024 / kMegabyte;
        state.counters["screens"] = static_cast<double>(screens);
        state.counters["pictures"] = static_cast<double>(pictures) * 1024 / kMegabyte;
    }
}

void Home_1000Items(benchmark::State& state) {
    weigh(state, kHomeItems);
}
BENCHMARK(Home_1000Items)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void Home_SeedFloors(benchmark::State& state) {
    weigh(state, 0);
}
BENCHMARK(Home_SeedFloors)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void Home_Nothing(benchmark::State& state) {
    weigh(state, -1);
}
BENCHMARK(Home_Nothing)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strncmp(argv[1], kHomeChildFlag, std::strlen(kHomeChildFlag)) == 0) {
        const std::string url = argv[1] + std::strlen(kHomeChildFlag);
        return url == "nothing" ? weighNothing() : weighTheHomePage(url);
    }
    selfPath() = std::filesystem::canonical("/proc/self/exe").string();
    const std::string many = "Home_1000Items/iterations:1/real_time";
    const std::string seed = "Home_SeedFloors/iterations:1/real_time";
    const std::string nothing = "Home_Nothing/iterations:1/real_time";
    auto counter = [](std::string run, std::string name) {
        return [run, name](const vomo::bench::Repetition& r) { return r.counter(run, name); };
    };
    return vomo::bench::FigureTable::runMain(
        argc, argv,
        {{"1,000 home items drawn and scrolled through: peak RSS (VmHWM), MB", "≤ 40", counter(many, "hwm")},
         {"1,000 home items drawn and scrolled through: RSS at the end, MB", "", counter(many, "rss")},
         {"1,000 home items: the app's own memory (RssAnon) at the end, MB", "", counter(many, "anon")},
         {"1,000 home items: the renderer's kept pictures (decoded and scaled) at the end, MB", "",
          counter(many, "pictures")},
         {"1,000 home items: mapped files (RssFile: libraries, fonts) at the end, MB", "",
          counter(many, "file")},
         {"the seed's home floors drawn and scrolled through: peak RSS, MB", "", counter(seed, "hwm")},
         {"the seed's home floors: the app's own memory (RssAnon) at the end, MB", "", counter(seed, "anon")},
         {"the same program returning at once (its libraries): RSS, MB", "", counter(nothing, "rss")},
         {"1,000 home items: peak RSS above the seed's floors, KB per item", "",
          [many, seed](const vomo::bench::Repetition& r) {
              return (r.counter(many, "hwm") - r.counter(seed, "hwm")) * 1024 / kHomeItems;
          }}});
}
