/*
 * Exercises the sample back end as a whole through the BackendTest fixture. It covers how the
 * listener treats first requests, threads and compression, where the server finds its seed, and
 * the file modes of its data. It also covers what a restart, a failed stop or a kill leaves of
 * sessions, carts, orders, coupons, payments and the manual clock. Several tests start a second
 * server in another folder. The kill test runs the server in a child process through
 * BackendProcess, so its stop never stores anything.
 */
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/foundation/LogCapture.h"
#include "platform/services/PaymentNotice.h"
#include "tests/support/FileMode.h"
#include "tests/tools/backend/BackendProcess.h"
#include "tests/tools/backend/BackendTest.h"
#include "tests/tools/backend/OutsideWriter.h"
#include "tests/tools/backend/RawConnection.h"
#include "tools/backend/Database.h"
#include "tools/backend/HttpListener.h"
#include "tools/backend/SampleSeed.h"
#include "tools/backend/ShopTime.h"

namespace vomo::test {
namespace {

using BackendServerTest = BackendTest;

/// The checkout form of an order delivered from outlet 1001, paid online, with `couponNo` ("" for none).
nlohmann::json orderForm(const std::string& couponNo) {
    // Every value is a string, the numeric codes included, as the checkout form's JSON carries
    // them.
    return {{"couponNo", couponNo},  {"outletId", "1001"},   {"addressNo", ""},    {"deliveryType", "0"},
            {"contactName", "张三"}, {"cellphone", "139"},   {"paymentType", "4"}, {"buyerMessage", ""},
            {"address", "国贸 1号"}, {"serviceTimeText", ""}};
}

/// The threads of this process now.
long threadCount() {
    long count = 0;
    // Each entry of /proc/self/task is one thread of this process, so the count includes the
    // test's own threads and works only where /proc exists.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

TEST_F(BackendServerTest, AFirstRequestHasTheHeadsDeadlineNotTheWaitBetweenRequests) {
    using namespace std::chrono_literals;
    auto shortWait = options();
    shortWait.dataDir = home_->path() + "/short-wait";
    // With no wait between requests, idle time alone would end a connection at once. So only a
    // separate deadline for the first request's head can keep the 300 ms pause below open.
    shortWait.keepAliveSeconds = 0;  // no wait between requests
    tools::BackendServer other;
    auto error = other.start(shortWait);
    ASSERT_FALSE(error) << error->description;
    // The server's threads are started by a connection before, so that nothing but the wait is timed.
    ASSERT_TRUE(httplib::Client("127.0.0.1", other.port()).Get("/appSuccess"));

    // The client takes its time over its first request, as one on a busy machine does: far longer than
    // the wait between requests, well within the head's deadline.
    RawConnection connection(other.port());
    ASSERT_TRUE(connection.connected());
    // closedWithin waits up to 300 ms for the server to close; false means the connection lived
    // through a pause in which no byte was sent.
    EXPECT_FALSE(connection.closedWithin(300ms)) << "a new connection let go before its first request";
    connection.send("GET /appSuccess HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // rfind at position 0 checks that the reply starts with the 200 status line.
    EXPECT_EQ(connection.reply(5s).rfind("HTTP/1.1 200", 0), 0u) << "the first request is answered";

    // Between requests the short wait holds: the idle connection is let go.
    EXPECT_TRUE(connection.closedWithin(5s)) << "an idle connection kept";
}

TEST_F(BackendServerTest, ListensOnLoopbackAtThePortItPicked) {
    EXPECT_GT(server_->port(), 0);
    EXPECT_EQ(server_->baseUrl(), "http://127.0.0.1:" + std::to_string(server_->port()) + "/");
    EXPECT_EQ(server_->imageBaseUrl(), server_->baseUrl() + "o2o_img/");
    // The database file is made at start, in the backend folder that options() sets as the data
    // folder.
    EXPECT_TRUE(
        std::filesystem::exists(home_->path() + "/backend/" + tools::BackendServer::kDatabaseFileName));
}

TEST_F(BackendServerTest, StartsTheEventLoopsThreadsAloneAndTheRestWithTheFirstRequest) {
    tools::BackendServer other;
    // Counted before start, so the differences below are exactly the threads that this server
    // adds.
    const long before = threadCount();
    auto error = other.start(0, home_->path() + "/other");
    ASSERT_FALSE(error) << error->description;
    // The start alone adds exactly kEventThreads; the first request adds more, and stop ends every
    // thread the server made.
    EXPECT_EQ(threadCount(), before + tools::HttpListener::kEventThreads) << "the event loop's alone";
    httplib::Client client("127.0.0.1", other.port());
    EXPECT_TRUE(client.Get("/"));
    EXPECT_GT(threadCount(), before + tools::HttpListener::kEventThreads);
    other.stop();
    EXPECT_EQ(threadCount(), before);
}

TEST_F(BackendServerTest, FindsItsSeedFromAnyWorkingFolder) {
    EXPECT_TRUE(std::filesystem::path(tools::SampleSeed::defaultFolder()).is_absolute());
    // The working folder is process-wide, so it is put back before the check, and the error is
    // read only after.
    const auto before = std::filesystem::current_path();
    TempHome elsewhere;
    std::filesystem::current_path(elsewhere.path());
    tools::BackendServer other;
    auto error = other.start(0, elsewhere.path() + "/data");
    std::filesystem::current_path(before);
    EXPECT_FALSE(error) << error->description;
}

TEST_F(BackendServerTest, CompressesOnlyWhereItPays) {
    struct Case {
        const char* address;
        std::size_t bytes;
        bool pays;
    };
    // Loopback addresses never compress: all of 127/8, ::1 and the v4-mapped form. Other addresses
    // compress from 1400 bytes on: 1399 does not, 1400 does.
    const Case cases[] = {
        {"127.0.0.1", 200'000, false},        {"127.1.2.3", 200'000, false}, {"::1", 200'000, false},
        {"::ffff:127.0.0.1", 200'000, false}, {"192.0.2.7", 200'000, true},  {"2001:db8::1", 50'000, true},
        {"192.0.2.7", 1'399, false},          {"192.0.2.7", 1'400, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::BackendServer::compressionPays(c.address, c.bytes), c.pays)
            << c.address << " " << c.bytes;

    // Over this machine's loopback a large reply goes as it is, whatever the client accepts.
    const nlohmann::json goodsPage = {{"outletId", "1004"},         {"pageNo", "1"},
                                      {"recsPerPage", "10"},        {"queryWord", ""},
                                      {"sortFieldName", "default"}, {"sortType", "desc"}};
    // The client accepts brotli or gzip and the body is above kSmallestCompressed, so the missing
    // Content-Encoding shows that the loopback address alone decided.
    auto goods =
        get(page("mall/panocommodity/searchShopProduct", goodsPage), {{"Accept-Encoding", "br, gzip"}});
    ASSERT_TRUE(goods);
    ASSERT_GT(goods->body.size(), tools::BackendServer::kSmallestCompressed);
    EXPECT_EQ(goods->get_header_value("Content-Encoding"), "");
}

TEST_F(BackendServerTest, ItsDataIsTheOwnersAloneWhateverTheUmask) {
    namespace fs = std::filesystem;
    const fs::path folder = home_->path() + "/backend";
    const auto file = folder / tools::BackendServer::kDatabaseFileName;
    const auto checkModes = [&](const char* when) {
        // Folder 0700 and each of the database, its -wal and its -shm 0600.
        EXPECT_EQ(fileMode(folder), 0700u) << when;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path item = file.string() + suffix;
            ASSERT_TRUE(fs::exists(item)) << when << " " << item;
            EXPECT_EQ(fileMode(item), 0600u) << when << " " << item;
        }
    };
    // With the umask at 0, nothing masks the modes the server asks for, so the expected modes show
    // the server sets them itself; the old mask is put back at the end.
    const mode_t before = ::umask(0);
    server_->stop();
    fs::remove_all(folder);
    restart();
    login(kNewMember);  // a write, so that the log exists
    checkModes("a new folder");

    // Widens the folder to 0755 and each existing file to 0644, to show that the next start
    // narrows them again.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (fs::exists(file.string() + suffix))
            fs::permissions(file.string() + suffix, fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read | fs::perms::others_read);
    }
    restart();
    login(kNewMember);
    checkModes("an older folder left open");
    ::umask(before);
}

TEST_F(BackendServerTest, SessionAndAddressesSurviveARestart) {
    login(kNewMember);
    // The address goes through appEscape twice, once here and once in page, so its non-ASCII text
    // and space arrive escaped as the app sends them.
    auto added = getJsonp(page("dezi/member/savememberaddress", {{"province", "P"},
                                                                 {"city", "C"},
                                                                 {"district", "D"},
                                                                 {"address", appEscape("国贸 1号")},
                                                                 {"realName", "N"},
                                                                 {"cellphone", "13800138000"},
                                                                 {"lat", "20.0"},
                                                                 {"lng", "110.3"}}));
    ASSERT_EQ(added["code"], "0");

    // restart keeps cookie_, so the same session cookie is sent to the new server.
    restart();
    auto info = getJsonp(page("dezi/member/getmemberdetailinfo"));
    EXPECT_EQ(info["code"], "0") << "the session cookie still opens the member";
    auto rows = getJsonp(page("dezi/member/getmemberaddress"))["obj"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["address"], "国贸 1号");
    // The addressNo listed after the restart equals the one given back on save, so it is the same
    // row.
    EXPECT_EQ(rows[0]["addressNo"], added["obj"]["addressNo"]);
}

TEST_F(BackendServerTest, AManualClockMovesByItsOwnRequestAndGoesOnAfterARestart) {
    auto advance = [&](const std::string& seconds) {
        auto reply = post("vomo/clock/advance?seconds=" + seconds, {});
        return reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
    };
    // Each step answers with the new reading: 90 s past the start reads 10:31:30.
    EXPECT_EQ(advance("90")["obj"]["time"], "2026-05-20 10:31:30");
    // A negative, non-numeric or empty step is refused with code -1 and does not move the clock:
    // after the restart, 30 more seconds read 10:32:00.
    for (const char* bad : {"-5", "x", ""})
        EXPECT_EQ(advance(bad)["code"], "-1") << bad;
    restart();
    EXPECT_EQ(advance("30")["obj"]["time"], "2026-05-20 10:32:00") << "time never runs back for the data";

    // Started through the two-argument start, this server does not answer the advance route: it
    // replies as to any unknown request.
    tools::BackendServer real;
    TempHome otherHome;
    ASSERT_FALSE(real.start(0, otherHome.path()));
    httplib::Client client("127.0.0.1", real.port());
    EXPECT_NE(client.Post("/vomo/clock/advance?seconds=5")->body.find("unknown request"), std::string::npos)
        << "a real clock cannot be moved";
}

TEST_F(BackendServerTest, AManualClocksReadingNotKeptAtStopIsLoggedAndTheNextStartGoesOnFromTheOneKept) {
    // The restart stores the reading 90 s on, which becomes kept.
    pass(90);
    restart();
    const auto kept = server_->clock().now();
    pass(60);
    {
        // Held past the patience of the stop's write.
        OutsideWriter outside(options().dataDir + "/" + tools::BackendServer::kDatabaseFileName);
        ASSERT_TRUE(outside.holding());
        platform::foundation::LogCapture log;
        client_.reset();
        // The stop's write gives up at once rather than after the usual 5 s: what it logs is the same.
        server_->database().setPatience(std::chrono::milliseconds(0));
        server_->stop();
        // The log line gives the lost reading both as shop time and as the raw number.
        EXPECT_TRUE(log.contains("vomo-backend: the manual clock's reading " +
                                 tools::ShopTime::dateTime(kept + 60) + " (" + std::to_string(kept + 60) +
                                 ") was not kept: "))
            << testing::PrintToString(log.lines());
    }
    // The new start reads the last stored value, kept, so the 60 s moved before the failed stop
    // are lost; the log line is their only trace.
    ASSERT_FALSE(server_->start(options()));
    EXPECT_EQ(server_->clock().now(), kept);
}

TEST_F(BackendServerTest, AManualClockKilledBeforeItsStopGoesOnPastEveryTimeStored) {
    // A new member's draft order, made on the clock's first reading, which the stop keeps.
    login(kNewMember);
    ASSERT_EQ(getJsonp(page("dezi/cart2/addprotocart",
                            {{"proNo", "P100101"}, {"picUrl", ""}, {"num", "1"}, {"sellType", "1"}}))["code"],
              "0");
    const auto orderNo =
        getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}}))["obj"].value("orderNo", "");
    ASSERT_FALSE(orderNo.empty());
    client_.reset();
    server_->stop();

    // The server now runs in a child process, so it can be killed before its stop stores the
    // clock.
    BackendProcess process(options());
    ASSERT_GT(process.port(), 0);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", process.port());
    client_->set_read_timeout(10, 0);
    // The clock's reading after the step, as its request answers it.
    const auto advance = [&](std::int64_t seconds) -> std::int64_t {
        const auto reply = post("vomo/clock/advance?seconds=" + std::to_string(seconds), {});
        const auto body = reply ? nlohmann::json::parse(reply->body, nullptr, false) : nlohmann::json();
        if (!body.is_object() || !body.contains("obj") || !body["obj"].is_object())
            return -1;
        return body["obj"].value("now", std::int64_t{-1});
    };
    constexpr std::int64_t kHour = 3600;
    // Committed two hours on, unpaid online: the back end cancels it 30 minutes after its commit.
    ASSERT_EQ(advance(2 * kHour), tools::BackendClock::kManualStart + 2 * kHour);
    ASSERT_EQ(postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0",
                        {{"data", orderForm("").dump()}})["code"],
              "0");
    // An hour later a request finds the cancel due and takes it in a transaction of its own.
    ASSERT_EQ(advance(kHour), tools::BackendClock::kManualStart + 3 * kHour);
    EXPECT_EQ(getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo}}))["obj"]["basicState"],
              "2")
        << "cancelled";
    client_.reset();
    // SIGKILL ends the child without its stop, so only what the child committed is left for the
    // next start.
    process.kill();

    // A new server in the same data folder; the fixture's server was stopped before the fork.
    server_ = std::make_unique<tools::BackendServer>();
    ASSERT_FALSE(server_->start(options()));
    const auto now = server_->clock().now();
    const auto order = server_->database().queryOne(
        "SELECT committedAt, cancelledAt FROM orders WHERE orderNo = ?", {orderNo});
    ASSERT_TRUE(order.is_object());
    ASSERT_TRUE(order["committedAt"].is_number_integer() && order["cancelledAt"].is_number_integer())
        << order;
    // The restarted clock may not read earlier than any time stored in orders; here it equals
    // start + 3 h.
    EXPECT_GE(now, order["committedAt"].get<std::int64_t>()) << "the clock ran back behind the commit";
    EXPECT_GE(now, order["cancelledAt"].get<std::int64_t>()) << "the clock ran back behind the cancel";
    EXPECT_EQ(now, tools::BackendClock::kManualStart + 3 * kHour) << "the reading of the last commit";
}

TEST_F(BackendServerTest, ARestartKeepsCartsOrdersCouponsAndPayments) {
    login(kNewMember);
    auto add = [&](const char* product, const char* num) {
        return getJsonp(page("dezi/cart2/addprotocart",
                             {{"proNo", product}, {"picUrl", ""}, {"num", num}, {"sellType", "1"}}));
    };
    add("P100101", "2");
    add("P100201", "1");
    const auto orderNo =
        getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}}))["obj"]["orderNo"];
    // Applies coupon CP0001 to the draft before the submit; the order's detail later shows a
    // coupon fee of 5.
    getJsonp(page("dezi/order/trade/useECouponV3", {{"couponNo", "CP0001"}, {"couponName", "x"}}));
    ASSERT_EQ(postJsonp("dezi/order/trade/submitOrderInfoV3.ihtml?callback=0",
                        {{"data", orderForm("CP0001").dump()}})["code"],
              "0");
    // The payment info carries the order string; PaymentNotice turns it back into a trade and
    // builds from it the notice a provider would send.
    auto info = getJsonp("mall/mobpay/alipaySDKV3.ihtml?callback=0&orderNo=" + orderNo.get<std::string>() +
                         "&tavikCode=x");
    auto trade =
        platform::services::PaymentNotice::fromAlipayOrder(info["obj"]["orderInfo"].get<std::string>());
    ASSERT_TRUE(trade);
    const auto notice = platform::services::PaymentNotice::notice(
        platform::services::PaymentNotice::Provider::Alipay, *trade);
    // Posted through client_ without the session cookie or the app's user agent; "success" is the
    // acknowledgement.
    ASSERT_EQ(client_->Post("/mall/mobpay/notify/alipay.ihtml", httplib::Params(notice.begin(), notice.end()))
                  ->body,
              "success");

    restart();
    // Only the goods of the ordered outlet left the cart, so one shop's items remain.
    auto cart = getJsonp(page("dezi/cart2/myAllcart", {{"lat", "20.03"}, {"lng", "110.34"}}))["obj"];
    ASSERT_EQ(cart.size(), 1u);
    EXPECT_EQ(cart[0]["cartItems"][0]["prodNo"], "P100201") << "the goods of the other shop stay in the cart";
    auto order = getJsonp(page("dezi/order/trade/toDetailOrderV2", {{"orderNo", orderNo}}))["obj"];
    EXPECT_EQ(order["paymentState"], "1");
    EXPECT_EQ(order["couponsFee"], 5);
    auto used = getJsonp(
        page("panomall/coupon/searchCouponV2", {{"couponsState", "1"}, {"page", "1"}, {"size", "10"}}));
    EXPECT_EQ(used["obj"]["rows"][0]["couponsNo"], "CP0001");
    // A repeated notice for the order, paid before the restart, still gets "success".
    EXPECT_EQ(client_->Post("/mall/mobpay/notify/alipay.ihtml", httplib::Params(notice.begin(), notice.end()))
                  ->body,
              "success")
        << "the payment is known after the restart: the repeated notice changes nothing";
}

TEST_F(BackendServerTest, ASecondServerCannotTakeABusyPort) {
    tools::BackendServer other;
    TempHome otherHome;
    // Asks for the port that the fixture's server holds, in another data folder.
    auto error = other.start(server_->port(), otherHome.path());
    ASSERT_TRUE(error);
    EXPECT_FALSE(other.running());
}

TEST_F(BackendServerTest, ABrokenSeedLeavesNoDatabaseBehind) {
    TempHome otherHome;
    const auto seed = otherHome.path() + "/seed";
    std::filesystem::create_directories(seed);
    // Copies the seed's other files, so only seed.sql is broken. Its second INSERT names a table
    // that does not exist, and the error must name that table.
    for (const char* name : {"schema.sql", "shops.sql", "catalogue.txt", "mall.sql"})
        std::filesystem::copy_file(tools::SampleSeed::defaultFolder() + "/" + name, seed + "/" + name);
    std::ofstream(seed + "/seed.sql") << "INSERT INTO settings (key, value) VALUES ('a', 'b');\n"
                                         "INSERT INTO nowhere VALUES (1);\n";
    tools::BackendServer other;
    tools::BackendServer::Options options;
    options.dataDir = otherHome.path() + "/data";
    options.seedFolder = seed;
    auto error = other.start(options);
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("nowhere"), std::string::npos) << error->description;
    // No database file remains after the failed seed.
    EXPECT_FALSE(std::filesystem::exists(options.dataDir + "/" + tools::BackendServer::kDatabaseFileName));

    std::ofstream(seed + "/catalogue.txt")
        << "shop 1001\ncategory A\n100101 | x | 1 | 1 | - | 1 | 1 | 9 | | \n";
    error = other.start(options);
    ASSERT_TRUE(error);
    EXPECT_NE(error->description.find("catalogue line 3: pictures are 0 to 4"), std::string::npos)
        << error->description;

    options.seedFolder = seed + "/missing";
    // A seed folder that does not exist is an error too.
    EXPECT_TRUE(other.start(options));

    options.seedFolder.clear();
    // An empty seedFolder means the default seed, and the same data folder now starts, though
    // earlier starts there failed.
    EXPECT_FALSE(other.start(options)) << "the repository's seed works in the same folder";
}

}  // namespace
}  // namespace vomo::test
