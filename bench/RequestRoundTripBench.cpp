// Measures the request layer against what it stands on: a request round trip through RequestManager (form,
// send, unwrap, parse, deliver on the main loop) against a bare libcurl GET of the same bytes from the same
// lean server (its own process, canned replies, connections kept alive: the floor, sharing none of the
// app's costs), for a reply of 1.5 KB and one of 200 KB (against GET plus
// nlohmann's parse there; for the small reply the GET plus parse is measured beside it, the floor a parsed
// reply cannot go below), one request after another (mean, p50 and p99 of the requests) and 50 at once.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Network/RequestManager.h"
#include "bench/support/FigureTable.h"
#include "bench/support/LeanServer.h"
#include "bench/support/ReplyPages.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"

namespace {

using vomo::bench::FigureTable;
using vomo::bench::Repetition;
using vomo::bench::ReplyPages;
using Clock = std::chrono::steady_clock;

constexpr int kInFlight = 50;
constexpr const char* kCitiesPath = "/dezi/panoinfo/appGetUpshopCitys.ihtml";

const std::string& smallReply() {
    static const std::string text = ReplyPages::cities(1500);
    return text;
}

const std::string& largeReply() {
    static const std::string text = ReplyPages::goods(100);
    return text;
}

/// The lean server every figure here talks to: made first thing in `main`, before any thread (it forks).
vomo::bench::LeanServer* gServer = nullptr;

/// The addresses the bare GETs fetch (the same bytes the manager's requests get), and the manager.
struct Setup {
    std::string smallUrl;
    std::string largeUrl;
    std::shared_ptr<vomo::RequestManager> manager;

    Setup() {
        platform::foundation::setLogOutput(nullptr);
        setenv("VOMO_BASE_URL", (gServer->baseUrl() + "/").c_str(), 1);
        manager = vomo::RequestManager::manager();
        smallUrl = gServer->baseUrl() + kCitiesPath;
        largeUrl = gServer->baseUrl() + "/goods";
    }
};

Setup& setup() {
    static Setup instance;
    return instance;
}

/// Each request's own time, for the percentiles.
struct Latencies {
    std::vector<double> seconds;
    void add(Clock::time_point start) {
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    void report(benchmark::State& state) {
        if (seconds.empty()) {
            return;
        }
        std::sort(seconds.begin(), seconds.end());
        auto at = [&](double p) { return seconds[static_cast<std::size_t>(p * (seconds.size() - 1))]; };
        state.counters["p50"] = at(0.50);
        state.counters["p99"] = at(0.99);
    }
};

void throughManager(benchmark::State& state, bool large) {
    auto& loop = platform::foundation::MainLoop::main();
    auto manager = setup().manager;
    Latencies latencies;
    for (auto _ : state) {
        const auto start = Clock::now();
        bool done = false;
        auto completion = [&](const nlohmann::json& reply, const auto&) { done = reply.is_object(); };
        if (large) {
            manager->requestMerchantsGoodsByOutletId("OUT0007", "1", "100", "", "", "", completion);
        } else {
            manager->requestGetSupportCitiesCompletion(completion);
        }
        if (!loop.runUntil([&] { return done; }, 10)) {
            state.SkipWithError("no reply");
            break;
        }
        latencies.add(start);
    }
    latencies.report(state);
}

std::size_t keep(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

/// A bare GET with one handle kept for the whole run (its connection kept alive), optionally parsing.
void bareGet(benchmark::State& state, const std::string& url, bool parse) {
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    Latencies latencies;
    for (auto _ : state) {
        const auto start = Clock::now();
        body.clear();
        if (curl_easy_perform(curl) != CURLE_OK) {
            state.SkipWithError("curl failed");
            break;
        }
        if (parse) {
            auto parsed = nlohmann::json::parse(body.begin() + 2, body.end() - 1, nullptr, false);
            benchmark::DoNotOptimize(parsed);
        }
        latencies.add(start);
    }
    latencies.report(state);
    curl_easy_cleanup(curl);
}

void Small_RequestManager(benchmark::State& state) {
    setup();
    throughManager(state, false);
}
BENCHMARK(Small_RequestManager)->UseRealTime();

void Small_BareGet(benchmark::State& state) {
    bareGet(state, setup().smallUrl, false);
}
BENCHMARK(Small_BareGet)->UseRealTime();

/// The floor nlohmann's parse sets under the small request: a reply must be parsed to be delivered.
void Small_BareGetAndParse(benchmark::State& state) {
    bareGet(state, setup().smallUrl, true);
}
BENCHMARK(Small_BareGetAndParse)->UseRealTime();

void Large_RequestManager(benchmark::State& state) {
    setup();
    throughManager(state, true);
}
BENCHMARK(Large_RequestManager)->UseRealTime();

void Large_BareGetAndParse(benchmark::State& state) {
    bareGet(state, setup().largeUrl, true);
}
BENCHMARK(Large_BareGetAndParse)->UseRealTime();

/// 50 requests at once through one manager, until every one is answered.
void InFlight_RequestManager(benchmark::State& state) {
    auto& loop = platform::foundation::MainLoop::main();
    auto manager = setup().manager;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < kInFlight; ++i) {
            manager->requestGetSupportCitiesCompletion(
                [&](const nlohmann::json& reply, const auto&) { answered += reply.is_object() ? 1 : 0; });
        }
        if (!loop.runUntil([&] { return answered == kInFlight; }, 20)) {
            state.SkipWithError("not every reply came");
            break;
        }
    }
}
BENCHMARK(InFlight_RequestManager)->UseRealTime();

/// 50 bare GETs at once on one multi handle, their handles kept for the whole run.
void InFlight_BareGet(benchmark::State& state) {
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    std::vector<std::string> bodies(kInFlight);
    for (int i = 0; i < kInFlight; ++i) {
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, setup().smallUrl.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bodies[static_cast<std::size_t>(i)]);
        handles.push_back(curl);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < handles.size(); ++i) {
            bodies[i].clear();
            curl_multi_add_handle(multi, handles[i]);
        }
        int running = kInFlight;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            if (running > 0) {
                curl_multi_poll(multi, nullptr, 0, 100, nullptr);
            }
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                curl_multi_remove_handle(multi, message->easy_handle);
            }
        }
    }
    for (CURL* curl : handles) {
        curl_easy_cleanup(curl);
    }
    curl_multi_cleanup(multi);
}
BENCHMARK(InFlight_BareGet)->UseRealTime();

double counterRatio(const Repetition& r, const char* mine, const char* anchor, const char* counter) {
    return r.counter(mine, counter) / r.counter(anchor, counter);
}

}  // namespace

int main(int argc, char** argv) {
    // The cities request gets the small reply; every other address the goods page.
    vomo::bench::LeanServer server({{"/", largeReply()}, {kCitiesPath, smallReply()}});
    if (!server.running()) {
        std::fprintf(stderr, "bench: the lean server did not start\n");
        return 1;
    }
    gServer = &server;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const char* small = "Small_RequestManager/real_time";
    const char* bare = "Small_BareGet/real_time";
    const char* bareParsed = "Small_BareGetAndParse/real_time";
    const char* large = "Large_RequestManager/real_time";
    const char* largeBare = "Large_BareGetAndParse/real_time";
    return FigureTable::runMain(
        argc, argv,
        {
            FigureTable::ratio("request, 1.5 KB reply, one at a time, mean / lean bare GET", small, bare,
                               "≤ 1.2"),
            {"request, 1.5 KB reply, p50 / lean bare GET p50", "≤ 1.2",
             [=](const Repetition& r) { return counterRatio(r, small, bare, "p50"); }},
            {"request, 1.5 KB reply, p99 / lean bare GET p99", "",
             [=](const Repetition& r) { return counterRatio(r, small, bare, "p99"); }},
            FigureTable::ratio("lean bare GET + parse, 1.5 KB reply, mean / lean bare GET", bareParsed, bare),
            FigureTable::ratio("request, 1.5 KB reply, mean / bare GET + parse", small, bareParsed),
            FigureTable::ratio("request, 200 KB reply, mean / bare GET + parse", large, largeBare, "≤ 1.1"),
            {"request, 200 KB reply, p50 / bare GET + parse p50", "≤ 1.1",
             [=](const Repetition& r) { return counterRatio(r, large, largeBare, "p50"); }},
            {"request, 200 KB reply, p99 / bare GET + parse p99", "",
             [=](const Repetition& r) { return counterRatio(r, large, largeBare, "p99"); }},
            FigureTable::ratio("50 requests in flight / 50 bare GETs in flight",
                               "InFlight_RequestManager/real_time", "InFlight_BareGet/real_time"),
        });
}
