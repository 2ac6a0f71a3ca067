#include "tools/vomo/Driver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "tests/support/TempHome.h"
#include "tools/backend/BackendClock.h"

namespace vomo::tools {
namespace {

/// Runs the driver on a command line that ends before the app would launch.
int runDriver(const std::vector<std::string>& args, std::string& out, std::string& err) {
    auto parsed = DriverOptions::parse(args);
    EXPECT_TRUE(parsed.options) << parsed.error;
    std::ostringstream o;
    std::ostringstream e;
    Driver driver(*parsed.options, "/nonexistent/vomo", o, e);
    const int code = driver.run();
    out = o.str();
    err = e.str();
    return code;
}

TEST(DriverTest, HelpListsTheOptionsAndTheCommands) {
    std::string out;
    std::string err;
    EXPECT_EQ(runDriver({"--help"}, out, err), 0);
    EXPECT_NE(out.find("--script FILE"), std::string::npos);
    EXPECT_NE(out.find("fill NAME VALUE"), std::string::npos);
}

TEST(DriverTest, AnUnknownPlaceABadPlacesFileOrAPlainSignOnAddressStopsBeforeTheLaunch) {
    test::TempHome home;
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"--at", "人民广场"}, "no place called \"人民广场\""},
        {{"--places", "/nonexistent/places.json"}, "cannot read the places file"},
        // The sign-on pages would go to another machine in clear.
        {{"--backend", "http://shop.example.com:8080/"},
         "VOMO_SSO_BASE_URL=http://shop.example.com:8080/ is refused"},
        {{"--tz", "Mars/Olympus_Mons"}, "no time zone called \"Mars/Olympus_Mons\""},
        {{"--tz", "../../etc/passwd"}, "no time zone called"},
    };
    for (const auto& c : cases) {
        std::string out;
        std::string err;
        EXPECT_EQ(runDriver(c.args, out, err), 2) << c.said;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_EQ(out, "") << "nothing launched";
    }
}

TEST(DriverTest, TheDataFolderAndEveryFileASessionWritesAreTheOwnersAlone) {
    test::TempHome temp;
    // The app makes its data folder itself, under the usual umask that would leave files readable to all.
    const std::string home = temp.path() + "/data";
    setenv("VOMO_HOME", home.c_str(), 1);
    const mode_t umaskBefore = ::umask(022);
    const std::string script = temp.path() + "/session.vomo";
    std::ofstream(script)
        << "tap 跳过\ntab 我的\ntap 登录/注册\nfill mobile 13800138000\nfill password 123456\n"
           "tap 登录\nsee 您是第一次登录\ntap 知道了\nsee 退出登录\n";
    std::string out;
    std::string err;
    const int code = runDriver({"--manual-clock", "--script", script}, out, err);
    ::umask(umaskBefore);
    setenv("VOMO_HOME", temp.path().c_str(), 1);
    ASSERT_EQ(code, 0) << out << err;

    std::size_t files = 0;
    struct stat st {};
    ASSERT_EQ(::lstat(home.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << home;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        if (S_ISDIR(st.st_mode)) {
            EXPECT_EQ(st.st_mode & 0777, 0700u) << entry.path();
        } else {
            EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
            ++files;
        }
    }
    // The log, the user defaults with the session's cookies, the back end's database at least.
    EXPECT_TRUE(std::filesystem::exists(home + "/Library/Logs/vomo.log"));
    EXPECT_TRUE(std::filesystem::exists(home + "/Library/Preferences/UserDefaults.json"));
    EXPECT_GE(files, 3u);
}

TEST(DriverTest, OnTheManualClockTheAppAndTheSampleBackEndAgreeOnTheDate) {
    // Flash-sale slots, coupon validity and the times an order is stamped with are computed on both sides.
    test::TempHome temp;
    const std::string script = temp.path() + "/wait.vomo";
    std::ofstream(script) << "tap 跳过\nwait 600\n";
    std::string out;
    std::string err;
    ASSERT_EQ(runDriver({"--manual-clock", "--script", script}, out, err), 0) << out << err;
    const double appNow = platform::foundation::MainLoop::main().clock().secondsSince1970();
    platform::foundation::MainLoop::main().setClock(nullptr);
    EXPECT_GE(appNow, static_cast<double>(BackendClock::kManualStart + 600));
    EXPECT_LT(appNow, static_cast<double>(BackendClock::kManualStart + 660));
}

TEST(DriverTest, ThePhoneKeepsItsOwnClockZoneWhateverZoneTheMachineIsSetTo) {
    // The back end states its times in China time; the commit result formats the order's time itself. Both
    // must read the same on the phone, on a machine in any zone.
    const char* machineBefore = std::getenv("TZ");
    const std::string restore = machineBefore != nullptr ? machineBefore : "";
    const std::string session = R"(tap 跳过
tab 我的
tap 登录/注册
fill mobile 13800138000
fill password 123456
tap 登录
tap 知道了
tab 首页
tap 国贸中心
row 1 0
tab 购物车
tap 去结算 青禾便利店(国贸店)
tap 支付方式和配送方式
tap 商家配送
tap 货到付款
tap 保存修改
tap 提交订单
see <CommitOrderState>
see "Label \"2026-05-20 10:30:0"
tab 我的
tap 我的订单
tap VO20260520000018
see <OrderDetail>
see "Label \"下单时间\"\n              Label \"2026-05-20 10:30:0"
)";
    struct Case {
        const char* machine;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"UTC", {}},
        {"America/New_York", {}},
        // The zone the phone is given wins over the machine's, whichever way it is named.
        {"Asia/Shanghai", {"--tz", "UTC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        test::TempHome temp;
        setenv("TZ", c.machine, 1);
        const std::string script = temp.path() + "/clock.vomo";
        std::ofstream(script) << session;
        std::vector<std::string> args{"--manual-clock", "--script", script};
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::string out;
        std::string err;
        const int code = runDriver(args, out, err);
        platform::foundation::MainLoop::main().setClock(nullptr);
        if (c.options.empty()) {
            EXPECT_EQ(code, 0) << out << err;
        } else {
            // In UTC the commit result reads 02:30 while the back end's detail says 10:30.
            EXPECT_EQ(code, 1);
            EXPECT_NE(out.find("2026-05-20 02:30:0"), std::string::npos) << out;
        }
    }
    if (restore.empty())
        unsetenv("TZ");
    else
        setenv("TZ", restore.c_str(), 1);
    tzset();
}

}  // namespace
}  // namespace vomo::tools
