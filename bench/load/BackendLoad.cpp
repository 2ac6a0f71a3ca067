// backend_load: many clients against the sample back end over loopback, for a bounded time, in one
// process. It measures what docs/performance.md reports for the back end under load: requests a second
// and latencies with the workers the machine gives against one worker, with 10,000 open orders against 10,
// and the first page of a long order list against a short one. It asserts nothing; a request that fails
// makes it exit 1, so a smoke run checks that it works.

#include <httplib.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/backend/BackendServer.h"
#include "tools/backend/Database.h"
#include "tools/backend/SessionStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using vomo::tools::BackendServer;
using vomo::tools::Database;

struct Settings {
    int clients = 50;
    int seconds = 30;
    std::size_t workers = 4;
    int pageRepetitions = 200;
    /// Where the back end's threads and the clients' threads may run; unset: anywhere.
    std::optional<cpu_set_t> serverCpus;
    std::optional<cpu_set_t> clientCpus;
};

/// "0-3,6" as a CPU set; nothing when it names no CPU or does not parse.
std::optional<cpu_set_t> parseCpus(const std::string& list) {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::size_t at = 0;
    while (at < list.size()) {
        char* end = nullptr;
        const long first = std::strtol(list.c_str() + at, &end, 10);
        long last = first;
        if (end == list.c_str() + at)
            return std::nullopt;
        if (*end == '-') {
            const char* from = end + 1;
            last = std::strtol(from, &end, 10);
            if (end == from)
                return std::nullopt;
        }
        if (first < 0 || last < first || last >= CPU_SETSIZE)
            return std::nullopt;
        for (long cpu = first; cpu <= last; ++cpu)
            CPU_SET(static_cast<int>(cpu), &set);
        at = static_cast<std::size_t>(end - list.c_str());
        if (at < list.size() && list[at] != ',')
            return std::nullopt;
        ++at;
    }
    if (CPU_COUNT(&set) == 0)
        return std::nullopt;
    return set;
}

/// Keeps the calling thread (and the threads it starts from now on) to `cpus`, when given.
void pinTo(const std::optional<cpu_set_t>& cpus) {
    if (cpus && pthread_setaffinity_np(pthread_self(), sizeof(*cpus), &*cpus) != 0) {
        std::fprintf(stderr, "backend_load: cannot run on the CPUs asked for\n");
        std::exit(1);
    }
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

/// The time the process's threads now alive have waited, ready to run, for a CPU (/proc's schedstat).
double secondsWaitedForCpu() {
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream file(task.path() / "schedstat");
        double running = 0;
        double waiting = 0;
        if (file >> running >> waiting)
            total += waiting / 1e9;
    }
    return total;
}

/// The machine's load average over the last minute, as /proc/loadavg says.
double loadAverage() {
    std::ifstream file("/proc/loadavg");
    double oneMinute = -1;
    file >> oneMinute;
    return oneMinute;
}

std::string escape(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((std::isalnum(u) && u < 128) ||
            std::string_view("-._~!$&'()*+,/:;=?@").find(c) != std::string_view::npos) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        }
    }
    return out;
}

std::string page(const std::string& path, const nlohmann::json& data) {
    return "/" + path + ".ihtml?callback=0" + escape("&data=" + data.dump());
}

/// The JSON of a JSONP reply that says "code" "0"; null otherwise, and the first such reply is shown.
nlohmann::json okReply(const httplib::Result& result) {
    static std::atomic<bool> shown{false};
    const auto failed = [&](const std::string& what) {
        if (!shown.exchange(true))
            std::fprintf(stderr, "backend_load: a request failed: %s\n", what.c_str());
        return nullptr;
    };
    if (!result)
        return failed("no reply: " + httplib::to_string(result.error()));
    if (result->status != 200 || result->body.size() < 3)
        return failed("status " + std::to_string(result->status) + ": " + result->body);
    auto value = nlohmann::json::parse(result->body.substr(2, result->body.size() - 3), nullptr, false);
    if (value.is_discarded() || value["code"] != "0")
        return failed(result->body);
    return value;
}

/// A sample back end of its own in a fresh data folder, with goods that never run out.
class Shop {
  public:
    Shop(std::size_t workers, const std::string& folder) {
        std::filesystem::remove_all(folder);
        BackendServer::Options options;
        options.dataDir = folder;
        options.workers = workers;
        if (auto error = server.start(options)) {
            std::fprintf(stderr, "backend_load: %s\n", error->description.c_str());
            std::exit(1);
        }
        server.database().run("UPDATE goods SET stock = 100000000");
    }

    /// A new member with a session: its cookie.
    std::string member(const std::string& mobile) {
        auto& db = server.database();
        db.run("INSERT INTO members (mobile, salt, passwordHash, cnName) VALUES (?, 's', 'h', 'load')",
               {mobile});
        const auto id = db.lastInsertId();
        memberIds[mobile] = id;
        return std::string(vomo::tools::SessionStore::kCookieName) + "=" +
               vomo::tools::SessionStore(db).create(id);
    }

    /// `count` open orders of the member (unpaid online ones, not due for half an hour).
    void openOrders(const std::string& mobile, int count, const std::string& prefix) {
        server.database().run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO orders (orderNo, memberId, outletId, committed, paymentType, feeTotal, createdAt, "
            "committedAt) SELECT ? || printf('%06d', i), ?, '1001', 1, 4, 10, clock_now(), clock_now() - i "
            "FROM n",
            {std::int64_t{count}, prefix, memberIds[mobile]});
        server.database().run(
            "INSERT INTO order_items (orderNo, productId, quantity, price) SELECT orderNo, 'P100101', 1, 10 "
            "FROM "
            "orders WHERE orderNo LIKE ? || '%'",
            {prefix});
    }

    BackendServer server;
    std::map<std::string, std::int64_t> memberIds;
};

enum Kind { Home, GoodsList, OrderList, Commit, kKinds };
/// How long each back end is under load at a time.
constexpr int kSliceSeconds = 5;
const char* const kKindNames[] = {"home", "goods list", "order list", "commit (3 requests)"};

struct Result {
    double seconds = 0;
    double loadBefore = 0;
    double loadAfter = 0;
    /// The back end's: the process's less the clients' threads.
    double cpuSeconds = 0;
    /// The clients' threads': where they use all of their cores, they, not the back end, set the pace.
    double clientCpuSeconds = 0;
    /// How long the process's threads were ready to run but waited for a CPU, summed over the threads.
    double waitedForCpu = 0;
    std::vector<double> latencies[kKinds];  // milliseconds
    std::int64_t requests = 0;
    std::int64_t failures = 0;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

/// One back end under test: its shop with the members the clients sign in as, and what it measured so far.
struct Subject {
    std::string name;
    std::unique_ptr<Shop> shop;
    std::vector<std::string> cookies;
    Result result;
};

/// A back end with `workers` workers and, beside the clients' own, `extraOpenOrders` open orders of
/// another member.
std::unique_ptr<Subject> subject(const Settings& settings, const std::string& name, std::size_t workers,
                                 int extraOpenOrders, const std::string& folder) {
    // The back end's threads, the accept loop's and the pool's, start from this one and keep its CPUs.
    pinTo(settings.serverCpus);
    auto made = std::make_unique<Subject>();
    made->name = name;
    made->shop = std::make_unique<Shop>(workers, folder);
    auto& shop = *made->shop;
    for (int i = 0; i < settings.clients; ++i)
        made->cookies.push_back(shop.member("1660000" + std::to_string(1000 + i)));
    shop.openOrders("16600001000", 10, "SEED");
    if (extraOpenOrders > 0) {
        shop.member("16500000000");
        shop.openOrders("16500000000", extraOpenOrders, "OPEN");
    }
    // The orders' next steps are worked out by the first request, before the clock starts.
    httplib::Client warm("127.0.0.1", shop.server.port());
    warm.set_read_timeout(600, 0);
    warm.Get("/dezi/app/index_page/getPageDataV2.ihtml?callback=0");
    return made;
}

/// Every client goes round the home page, a goods list, its order list and a commit, for the time given;
/// what they measured is added to the subject's.
void drive(const Settings& settings, Subject& subject, double seconds) {
    auto& shop = *subject.shop;
    const nlohmann::json here = {{"latitude", "20.030000"}, {"longitude", "110.340000"}};
    const nlohmann::json goods = {{"outletId", "1001"},         {"pageNo", "1"},
                                  {"recsPerPage", "10"},        {"queryWord", ""},
                                  {"sortFieldName", "default"}, {"sortType", "desc"}};
    const nlohmann::json orders = {{"orderState", "0"}, {"page", "1"}, {"size", "10"}};
    const nlohmann::json commit = {
        {"couponNo", ""},        {"outletId", "1001"},  {"organId", "ORG01"}, {"addressNo", ""},
        {"deliveryType", "0"},   {"deliveryTime", ""},  {"contactName", "L"}, {"cellphone", "13800138000"},
        {"paymentType", "2"},    {"buyerMessage", ""},  {"address", "A"},     {"isDefault", "1"},
        {"province", ""},        {"provinceName", ""},  {"city", ""},         {"cityName", ""},
        {"district", ""},        {"districtName", ""},  {"lat", "20.030000"}, {"lng", "110.340000"},
        {"serviceTimeText", ""}, {"isLifeService", "0"}};

    std::atomic<bool> stop{false};
    std::vector<Result> perClient(static_cast<std::size_t>(settings.clients));
    std::vector<std::thread> threads;
    const double loadBefore = loadAverage();
    const double cpuBefore = processCpuSeconds();
    const double waitedBefore = secondsWaitedForCpu();
    const auto started = Clock::now();
    for (int c = 0; c < settings.clients; ++c) {
        threads.emplace_back([&, c] {
            pinTo(settings.clientCpus);
            const double cpuAtStart = threadCpuSeconds();
            auto& mine = perClient[static_cast<std::size_t>(c)];
            httplib::Client client("127.0.0.1", shop.server.port());
            client.set_keep_alive(true);
            client.set_read_timeout(60, 0);
            const httplib::Headers headers{{"User-Agent", "vomo/1.0, BrowserMatch"},
                                           {"Cookie", subject.cookies[static_cast<std::size_t>(c)]}};
            const auto timed = [&](Kind kind, const std::function<bool()>& work) {
                const auto t0 = Clock::now();
                const bool ok = work();
                mine.latencies[kind].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!ok)
                    ++mine.failures;
            };
            const auto get = [&](const std::string& target) {
                ++mine.requests;
                return okReply(client.Get(target.c_str(), headers));
            };
            for (int round = 0; !stop.load(); ++round) {
                timed(Home, [&] { return !get(page("dezi/app/index_page/getPageDataV2", here)).is_null(); });
                timed(GoodsList,
                      [&] { return !get(page("mall/panocommodity/searchShopProduct", goods)).is_null(); });
                timed(OrderList, [&] { return !get(page("dezi/order/trade/queryOrder", orders)).is_null(); });
                timed(Commit, [&] {
                    if (get(page("dezi/cart2/addprotocart",
                                 {{"proNo", "P100101"}, {"picUrl", ""}, {"num", "1"}, {"sellType", "1"}}))
                            .is_null() ||
                        get(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}})).is_null())
                        return false;
                    ++mine.requests;
                    return !okReply(client.Post("/dezi/order/trade/submitOrderInfoV3.ihtml?callback=0",
                                                headers, httplib::Params{{"data", commit.dump()}}))
                                .is_null();
                });
            }
            mine.cpuSeconds = threadCpuSeconds() - cpuAtStart;
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // Read while the clients' threads are alive: an ended thread's count is gone.
    const double waited = secondsWaitedForCpu() - waitedBefore;
    stop = true;
    for (auto& t : threads)
        t.join();
    auto& all = subject.result;
    if (all.seconds == 0)
        all.loadBefore = loadBefore;
    all.seconds += std::chrono::duration<double>(Clock::now() - started).count();
    all.loadAfter = loadAverage();
    all.cpuSeconds += processCpuSeconds() - cpuBefore;
    all.waitedForCpu += waited;
    for (auto& r : perClient) {
        all.requests += r.requests;
        all.failures += r.failures;
        all.cpuSeconds -= r.cpuSeconds;
        all.clientCpuSeconds += r.cpuSeconds;
        for (int k = 0; k < kKinds; ++k)
            all.latencies[k].insert(all.latencies[k].end(), r.latencies[k].begin(), r.latencies[k].end());
    }
}

void report(const char* what, const Result& r) {
    std::printf("%s: %.0f requests/s (%lld requests in %.1f s, %lld failed), %.1f commits/s\n", what,
                static_cast<double>(r.requests) / r.seconds, static_cast<long long>(r.requests), r.seconds,
                static_cast<long long>(r.failures),
                static_cast<double>(r.latencies[Commit].size()) / r.seconds);
    // What the back end got of the machine: requests a second say little where it got one core of four.
    std::printf("  the back end used %.2f cores (%.0f requests per CPU second); load average %.1f to %.1f\n",
                r.cpuSeconds / r.seconds, static_cast<double>(r.requests) / r.cpuSeconds, r.loadBefore,
                r.loadAfter);
    std::printf("  the clients used %.2f cores\n", r.clientCpuSeconds / r.seconds);
    std::printf("  threads ready to run waited %.1f s a second for a CPU (the back end's and the clients')\n",
                r.waitedForCpu / r.seconds);
    for (int k = 0; k < kKinds; ++k) {
        std::printf("  %-20s p50 %7.2f ms  p99 %7.2f ms  (%zu)\n", kKindNames[k],
                    percentile(r.latencies[k], 0.5), percentile(r.latencies[k], 0.99), r.latencies[k].size());
    }
}

double throughput(const Result& r) {
    return static_cast<double>(r.requests) / r.seconds;
}

/// The first page of the order list of a member with 1,000 orders and of one with 10, turn about.
void firstPages(const Settings& settings, const std::string& folder) {
    pinTo(settings.serverCpus);
    Shop shop(settings.workers, folder);
    const auto many = shop.member("16400000000");
    const auto few = shop.member("16400000001");
    shop.openOrders("16400000000", 1000, "MANY");
    shop.openOrders("16400000001", 10, "FEW");
    pinTo(settings.clientCpus);
    httplib::Client client("127.0.0.1", shop.server.port());
    client.set_keep_alive(true);
    const auto target =
        page("dezi/order/trade/queryOrder", {{"orderState", ""}, {"page", "1"}, {"size", "10"}});
    std::vector<double> times[2];
    for (int i = 0; i < settings.pageRepetitions; ++i) {
        for (int which = 0; which < 2; ++which) {
            const auto t0 = Clock::now();
            const auto reply = okReply(client.Get(target.c_str(), {{"Cookie", which == 0 ? many : few}}));
            times[which].push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            if (reply.is_null() || reply["obj"]["rows"].size() != 10) {
                std::fprintf(stderr, "backend_load: the order list did not answer a page of 10\n");
                std::exit(1);
            }
        }
    }
    const double manyMedian = percentile(times[0], 0.5);
    const double fewMedian = percentile(times[1], 0.5);
    std::printf("first order-list page: 1,000 orders %.0f us, 10 orders %.0f us (median of %d): ratio %.2f\n",
                manyMedian, fewMedian, settings.pageRepetitions, manyMedian / fewMedian);
    shop.server.stop();
    std::filesystem::remove_all(folder);
}

std::string cpusText(const std::optional<cpu_set_t>& cpus) {
    if (!cpus)
        return "on any CPU";
    std::string list;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &*cpus))
            list += (list.empty() ? "" : ",") + std::to_string(cpu);
    }
    return "on CPUs " + list;
}

int usage() {
    std::fprintf(stderr,
                 "usage: backend_load [--clients N] [--seconds S] [--workers N] [--server-cpus LIST]"
                 " [--client-cpus LIST]\n"
                 "  --server-cpus 0-3 --client-cpus 4-7: the back end and the clients each on cores of\n"
                 "  their own (LIST as taskset takes it), so that the clients do not take the back end's\n"
                 "  time\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        if (arg == "--server-cpus" || arg == "--client-cpus") {
            auto cpus = parseCpus(argv[++i]);
            if (!cpus)
                return usage();
            (arg == "--server-cpus" ? settings.serverCpus : settings.clientCpus) = cpus;
            continue;
        }
        const long value = std::strtol(argv[++i], nullptr, 10);
        if (value < 1)
            return usage();
        if (arg == "--clients")
            settings.clients = static_cast<int>(value);
        else if (arg == "--seconds")
            settings.seconds = static_cast<int>(value);
        else if (arg == "--workers")
            settings.workers = static_cast<std::size_t>(value);
        else
            return usage();
    }
    settings.pageRepetitions = settings.seconds < 5 ? 20 : 200;
    const auto folder =
        (std::filesystem::temp_directory_path() / ("backend-load-" + std::to_string(::getpid()))).string();
    std::printf("%d clients, %d s each, loopback; the back end %s, the clients %s\n", settings.clients,
                settings.seconds, cpusText(settings.serverCpus).c_str(),
                cpusText(settings.clientCpus).c_str());
    // The three back ends take turns in slices of a few seconds, each the same time in all: the machine's
    // speed drifts over a minute and more (one worker's requests per CPU second moved by a third between
    // runs minutes apart), and a figure taken against another measured minutes later moved with it.
    const std::string workers = std::to_string(settings.workers);
    std::vector<std::unique_ptr<Subject>> subjects;
    subjects.push_back(subject(settings, "workers " + workers, settings.workers, 0, folder + "/many"));
    subjects.push_back(subject(settings, "workers 1", 1, 0, folder + "/one"));
    subjects.push_back(subject(settings, "workers " + workers + ", 10,000 more open orders", settings.workers,
                               10000, folder + "/open"));
    const int slices = std::max(1, settings.seconds / kSliceSeconds);
    for (int slice = 0; slice < slices; ++slice) {
        for (auto& s : subjects)
            drive(settings, *s, static_cast<double>(settings.seconds) / slices);
    }
    for (auto& s : subjects) {
        report(s->name.c_str(), s->result);
        s->shop->server.stop();
    }
    const auto& many = subjects[0]->result;
    const auto& one = subjects[1]->result;
    const auto& open = subjects[2]->result;
    std::printf("throughput, %zu workers / 1 worker: %.2f\n", settings.workers,
                throughput(many) / throughput(one));
    std::printf("throughput, 10,000 open orders / 10: %.2f\n", throughput(open) / throughput(many));
    const bool failed = many.failures + one.failures + open.failures > 0;
    subjects.clear();
    std::filesystem::remove_all(folder);
    firstPages(settings, folder);
    if (failed)
        std::fprintf(stderr, "backend_load: some requests failed\n");
    return failed ? 1 : 0;
}
