// Measures what the session cookies cost a launch: reading the user defaults that hold their archive and
// filling the jar from it, as the launch does, for jars from empty to the largest the jar's limits allow
// (as many cookies as it holds, as large as its byte limit lets them be), and for an archive written
// before there were limits (ten times as many cookies). Also writing the archive of the largest jar, as a
// login does. Its figures: the largest jar's launch against the empty one's, and the cost per cookie by
// size (flat when reading is linear).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/App/AppDelegate.h"
#include "bench/support/FigureTable.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieArchive.h"
#include "platform/net/CookieStore.h"

namespace {

using platform::foundation::UserDefaults;
using platform::net::Cookie;
using platform::net::CookieStore;

constexpr std::size_t kLargest = CookieStore::kMaxCookies;
constexpr std::size_t kBeforeLimits = 10 * CookieStore::kMaxCookies;

/// The app's data folder for the run: a fresh temporary one.
const std::string& home() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vomo-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        setenv("VOMO_HOME", pattern.c_str(), 1);
        return pattern;
    }();
    return path;
}

/// `count` session cookies, 40 to a site (all of a site's cookies must fit one Cookie header, or the jar
/// drops the rest). Up to the jar's count each is as large as the byte limit lets
/// the whole jar be; an archive from before the limits has cookies of a common size.
std::vector<Cookie> jarOf(std::size_t count) {
    const std::size_t bytes = count <= kLargest ? CookieStore::kMaxJarBytes / kLargest : 120;
    std::vector<Cookie> cookies;
    for (std::size_t i = 0; i < count; ++i) {
        Cookie c;
        c.name = "c" + std::to_string(i);
        c.domain = ".site" + std::to_string(i / 40) + ".com";
        c.expiresDate = 4'000'000'000.0;
        c.value.assign(bytes - CookieStore::sizeOf(c), 'v');
        cookies.push_back(std::move(c));
    }
    return cookies;
}

/// The user defaults as a launch finds them, with the archive of `count` cookies.
void archive(std::size_t count) {
    home();
    UserDefaults::resetStandard();
    if (count == 0) {
        UserDefaults::standard().removeObjectForKey("UserSessionCookies");
    } else {
        UserDefaults::standard().setData(platform::net::CookieArchive::archive(jarOf(count)),
                                         "UserSessionCookies");
    }
    UserDefaults::standard().setString("10", "currentAppVersion");
    UserDefaults::standard().synchronize();
}

void LaunchReadsTheJar(benchmark::State& state) {
    platform::foundation::setLogOutput(nullptr);
    const auto count = static_cast<std::size_t>(state.range(0));
    archive(count);
    for (auto _ : state) {
        state.PauseTiming();
        CookieStore::shared().deleteAllCookies();
        UserDefaults::resetStandard();
        state.ResumeTiming();
        vomo::AppDelegate::loadAndSetCookiesWithCookieStorage();
    }
    const std::size_t held = CookieStore::shared().cookies().size();
    if (held != std::min(count, kLargest)) {
        state.SkipWithError("the jar does not hold what the archive gives");
    }
}
BENCHMARK(LaunchReadsTheJar)
    ->Arg(0)
    ->Arg(kLargest / 4)
    ->Arg(kLargest / 2)
    ->Arg(kLargest)
    ->Arg(kBeforeLimits)
    ->Unit(benchmark::kMillisecond);

void LoginWritesTheLargestJar(benchmark::State& state) {
    platform::foundation::setLogOutput(nullptr);
    archive(0);
    CookieStore::shared().deleteAllCookies();
    for (const Cookie& cookie : jarOf(kLargest)) {
        CookieStore::shared().setCookie(cookie);
    }
    for (auto _ : state) {
        vomo::AppDelegate::saveCookiesWithUserDefaults();
    }
}
BENCHMARK(LoginWritesTheLargestJar)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    using vomo::bench::Repetition;
    auto launch = [](std::size_t count) { return "LaunchReadsTheJar/" + std::to_string(count); };
    // The cost per cookie of a jar of `count`, over that of the largest jar: 1 when reading is linear.
    auto perCookie = [launch](std::size_t count) {
        return [launch, count](const Repetition& r) {
            const double empty = r.seconds(launch(0));
            return ((r.seconds(launch(count)) - empty) / static_cast<double>(count)) /
                   ((r.seconds(launch(kLargest)) - empty) / static_cast<double>(kLargest));
        };
    };
    const int status = vomo::bench::FigureTable::runMain(
        argc, argv,
        {vomo::bench::FigureTable::ratio(
             "launch reading the largest cookie jar (" + std::to_string(kLargest) + " cookies, " +
                 std::to_string(CookieStore::kMaxJarBytes / 1024) + " KiB) / reading none",
             launch(kLargest), launch(0)),
         {"per cookie, a quarter of the largest jar / the largest jar", "≈ 1", perCookie(kLargest / 4)},
         {"per cookie, " + std::to_string(kBeforeLimits) + " from before the limits / the largest jar", "≈ 1",
          perCookie(kBeforeLimits)}});
    std::error_code ignored;
    std::filesystem::remove_all(home(), ignored);
    return status;
}
