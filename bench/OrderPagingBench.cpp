// Measures what a further page of the order list costs the app as the list grows: a member with 1,000
// orders in progress opens "我的订单" and drags the list to its end (`more`) until every order is in, and
// each page's cost is the main thread's CPU time from the drag until the app is quiet again (the request,
// its reply's parse and mapping, the table's update). The sample back end runs in this process on threads
// of its own, so its work is not counted. The figure is the last pages against the first: flat paging
// keeps it near 1. `bash scripts/bench` runs it from a Release build.
#include <benchmark/benchmark.h>
#include <time.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AppWalk.h"
#include "bench/support/FigureTable.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/Database.h"

namespace {

constexpr int kSeededOrders = 1000;
constexpr int kPageSize = 10;
/// The pages compared at each end of the list: the median of this many neighbours.
constexpr std::size_t kPagesCompared = 9;
/// The seeded orders' numbers: the oldest, shown last, is "SB0001000".
constexpr const char* kOrderPrefix = "SB";

double mainThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double medianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Gives the seed's member (13800138000) 1,000 more orders in progress in the sample back end's database
/// under `home`, before the app's walk starts the back end there; returns how many orders the list's
/// "处理中" tab then holds.
std::int64_t seedOrders(const std::filesystem::path& home) {
    vomo::tools::BackendServer server;
    vomo::tools::BackendServer::Options options;
    options.dataDir = (home / vomo::bench::AppWalk::kBackendFolder).string();
    options.manualClock = true;
    options.workers = 1;
    if (server.start(options))
        return -1;
    auto& db = server.database();
    // Unpaid online orders, a second apart, the newest first; none falls due while the clock stands.
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO orders (orderNo, memberId, outletId, committed, paymentType, feeTotal, createdAt, "
        "committedAt) SELECT ? || printf('%07d', i), 1, '1001', 1, 4, 10, clock_now() - 600 - i, "
        "clock_now() - 600 - i FROM n",
        {std::int64_t{kSeededOrders}, std::string(kOrderPrefix)});
    db.run(
        "INSERT INTO order_items (orderNo, productId, quantity, price) SELECT orderNo, 'P100101', 1, 10 "
        "FROM orders WHERE orderNo LIKE ? || '%'",
        {std::string(kOrderPrefix)});
    const auto count = db.queryOne(
        "SELECT COUNT(*) AS n FROM orders WHERE memberId = 1 AND committed = 1 AND basicState IN (0, 3, 4)")
                           ["n"];
    server.stop();
    return count.is_number_integer() ? count.get<std::int64_t>() : -1;
}

void Orders_PageByPage(benchmark::State& state) {
    for (auto _ : state) {
        vomo::bench::AppWalk walk("vomo-bench-orders");
        const auto orders = seedOrders(walk.home());
        if (orders < kSeededOrders) {
            state.SkipWithError("the orders were not seeded");
            break;
        }
        if (!walk.launch() ||
            !walk.run("see <TipVC>\ntap 跳过\ntab 我的\ntap 登录/注册\nfill mobile 13800138000\n"
                      "fill password 123456\ntap 登录\ntap 知道了\ntap 我的订单\nsee <MyOrdersVC>\n")) {
            state.SkipWithError(("the walk to the order list failed: " + walk.failure()).c_str());
            break;
        }
        // The list is looked for once: the driver's search of the screen for it is no work of the app's.
        auto* list = dynamic_cast<platform::ui::ScrollView*>(platform::ui::ScreenDriver::findView(
            [](const platform::ui::View& v) { return dynamic_cast<const platform::ui::TableView*>(&v); }));
        if (list == nullptr) {
            state.SkipWithError("no order list on screen");
            break;
        }
        const auto pages = (orders + kPageSize - 1) / kPageSize;
        std::vector<double> perPage;
        for (std::int64_t page = 2; page <= pages; ++page) {
            const double before = mainThreadCpuMs();
            if (!platform::ui::ScreenDriver::showFooter(list) || !walk.settle())
                break;
            perPage.push_back(mainThreadCpuMs() - before);
        }
        // The oldest seeded order is on the last page: every page came in.
        const std::string last =
            std::string(kOrderPrefix) + std::to_string(10000000 + kSeededOrders).substr(1);
        if (static_cast<std::int64_t>(perPage.size()) != pages - 1 || !walk.run("see " + last)) {
            state.SkipWithError(("paging to the end failed: " + walk.failure()).c_str());
            break;
        }
        const auto n = std::min(kPagesCompared, perPage.size());
        state.counters["first"] = medianOf({perPage.begin(), perPage.begin() + static_cast<long>(n)});
        state.counters["last"] = medianOf({perPage.end() - static_cast<long>(n), perPage.end()});
        state.counters["pages"] = static_cast<double>(pages);
    }
}
BENCHMARK(Orders_PageByPage)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    const std::string run = "Orders_PageByPage/iterations:1/real_time";
    return vomo::bench::FigureTable::runMain(
        argc, argv,
        {{"1,000 orders paged in with more: the app's CPU for one of the last pages / one of the first",
          "≤ 1.5",
          [run](const vomo::bench::Repetition& r) {
              return r.counter(run, "last") / r.counter(run, "first");
          }},
         {"1,000 orders paged in with more: the app's CPU for one of the first pages, ms", "",
          [run](const vomo::bench::Repetition& r) { return r.counter(run, "first"); }}});
}
