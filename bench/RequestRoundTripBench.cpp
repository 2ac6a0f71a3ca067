// Measures the request layer against what it stands on: a request round trip through RequestManager versus
// a bare libcurl GET of the same address from the same in-process server, and unwrap plus parse of a 1 MB
// reply versus nlohmann's raw parse of the same bytes. Prints both ratios after the runs.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Network/ReplyDecoder.h"
#include "app/Network/RequestManager.h"
#include "app/Network/RequestRow.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "tests/support/TestServer.h"

namespace {

const char* const kBody = "0({\"code\":\"0\",\"msg\":\"\",\"obj\":{\"rows\":[1,2,3]}})";
const char* const kPath = "/dezi/panoinfo/appGetUpshopCitys.ihtml";

vomo::test::TestServer& server() {
    static vomo::test::TestServer instance;
    static bool ready = [] {
        instance.setDefaultReply(vomo::test::TestServer::Reply::text(kBody));
        setenv("VOMO_BASE_URL", (instance.baseUrl() + "/").c_str(), 1);
        return true;
    }();
    (void)ready;
    return instance;
}

/// A reply of about 1 MB: the envelope around many rows, wrapped as the back end wraps it.
const std::string& bigReply() {
    static const std::string text = [] {
        nlohmann::json rows = nlohmann::json::array();
        while (rows.dump().size() < 1'000'000) {
            rows.push_back({{"commoSkuNo", "SKU" + std::to_string(rows.size())},
                            {"name", "商品名称 goods name"},
                            {"price", 12.5},
                            {"picUrl", "goods/1.jpg"}});
        }
        nlohmann::json reply = {{"code", "0"}, {"msg", ""}, {"obj", {{"rows", rows}, {"hasNext", 1}}}};
        return "0(" + reply.dump() + ")";
    }();
    return text;
}

void RequestManagerRoundTrip(benchmark::State& state) {
    server();
    platform::foundation::setLogOutput(nullptr);
    auto manager = vomo::RequestManager::manager();
    auto& loop = platform::foundation::MainLoop::main();
    for (auto _ : state) {
        bool done = false;
        manager->requestGetSupportCitiesCompletion(
            [&](const nlohmann::json& reply, const auto&) { done = reply.is_object(); });
        if (!loop.runUntil([&] { return done; }, 10)) {
            state.SkipWithError("no reply");
            break;
        }
    }
}
BENCHMARK(RequestManagerRoundTrip)->UseRealTime();

std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

void BareCurlGet(benchmark::State& state) {
    std::string url = server().url(std::string(kPath) + "?callback=0");
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    for (auto _ : state) {
        if (curl_easy_perform(curl) != CURLE_OK) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    curl_easy_cleanup(curl);
}
BENCHMARK(BareCurlGet)->UseRealTime();

void UnwrapAndParse1MB(benchmark::State& state) {
    platform::foundation::setLogOutput(nullptr);
    std::optional<std::string> text = bigReply();
    for (auto _ : state) {
        auto outcome = vomo::ReplyDecoder::decode(text, vomo::kNoMarker, "bench");
        benchmark::DoNotOptimize(outcome.reply);
    }
}
BENCHMARK(UnwrapAndParse1MB)->Unit(benchmark::kMillisecond);

void RawParse1MB(benchmark::State& state) {
    std::string bytes = bigReply().substr(2, bigReply().size() - 3);
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(bytes, nullptr, false);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(RawParse1MB)->Unit(benchmark::kMillisecond);

/// Keeps each benchmark's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) {
                perIteration[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> perIteration;
};

void printRatio(const RatioReporter& reporter, const std::string& mine, const std::string& base) {
    auto a = reporter.perIteration.find(mine);
    auto b = reporter.perIteration.find(base);
    if (a != reporter.perIteration.end() && b != reporter.perIteration.end() && b->second > 0) {
        std::printf("%s / %s = %.2f\n", mine.c_str(), base.c_str(), a->second / b->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "RequestManagerRoundTrip/real_time", "BareCurlGet/real_time");
    printRatio(reporter, "UnwrapAndParse1MB", "RawParse1MB");
    benchmark::Shutdown();
    return 0;
}
