#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "platform/services/PaymentNotice.h"
#include "tests/tools/backend/BackendProcess.h"
#include "tests/tools/backend/BackendTest.h"
#include "tests/tools/backend/OutsideWriter.h"
#include "tools/backend/Database.h"
#include "tools/backend/OrderLife.h"
#include "tools/backend/PaymentNotices.h"
#include "tools/backend/SessionStore.h"

namespace vomo::test {
namespace {

using platform::services::PaymentNotice;
using Fields = std::vector<std::pair<std::string, std::string>>;

/// Shoppers of their own, each with a confirmed draft of one piece of the same goods, who then commit at
/// the same moment from threads and connections of their own.
class ConcurrencyTest : public BackendTest {
  protected:
    static constexpr const char* kGoods = "P100101";

    /// A new member with one piece of the goods checked in the cart at 1001, confirmed: the session cookie.
    std::string shopperWithDraft(int n) {
        auto& db = server_->database();
        const auto mobile = "1770000" + std::to_string(1000 + n);
        EXPECT_FALSE(
            db.run("INSERT INTO members (mobile, salt, passwordHash, cnName) VALUES (?, 's', 'h', ?)",
                   {mobile, "买家" + std::to_string(n)}));
        const auto memberId = db.lastInsertId();
        EXPECT_FALSE(
            db.run("INSERT INTO cart_items (memberId, prodNo, num) VALUES (?, ?, 1)", {memberId, kGoods}));
        cookie_ =
            std::string(tools::SessionStore::kCookieName) + "=" + tools::SessionStore(db).create(memberId);
        const auto draft = getJsonp(page("dezi/order/trade/toAddOrder2V2", {{"outlet", "1001"}}));
        EXPECT_EQ(draft["code"], "0") << draft;
        return cookie_;
    }

    static nlohmann::json commitData(const std::string& paymentType = "2") {
        return {{"couponNo", ""},
                {"outletId", "1001"},
                {"organId", "ORG01"},
                {"addressNo", ""},
                {"deliveryType", "0"},
                {"deliveryTime", ""},
                {"contactName", "Z"},
                {"cellphone", "13800138000"},
                {"paymentType", paymentType},
                {"buyerMessage", ""},
                {"address", "A"},
                {"isDefault", "1"},
                {"province", ""},
                {"provinceName", ""},
                {"city", ""},
                {"cityName", ""},
                {"district", ""},
                {"districtName", ""},
                {"lat", "20.030000"},
                {"lng", "110.340000"},
                {"serviceTimeText", ""},
                {"isLifeService", "0"}};
    }

    /// One commit over a connection of its own; null when no whole reply came.
    static nlohmann::json commit(int port, const std::string& cookie, const std::string& paymentType = "2") {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        const httplib::Headers headers{{"User-Agent", kAppUserAgent}, {"Cookie", cookie}};
        auto result = client.Post("/dezi/order/trade/submitOrderInfoV3.ihtml?callback=0", headers,
                                  httplib::Params{{"data", commitData(paymentType).dump()}});
        if (!result || result->status != 200 || result->body.size() < 3)
            return nullptr;
        auto value = nlohmann::json::parse(result->body.substr(2, result->body.size() - 3), nullptr, false);
        return value.is_discarded() ? nullptr : value;
    }

    /// `work(i)` for every i below `count`, on threads of their own, all released at once.
    template <typename Work>
    static std::vector<nlohmann::json> atOnce(std::size_t count, const Work& work) {
        std::vector<nlohmann::json> replies(count);
        std::latch ready(static_cast<std::ptrdiff_t>(count));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                ready.arrive_and_wait();
                replies[i] = work(i);
            });
        }
        for (auto& t : threads)
            t.join();
        return replies;
    }

    /// Every cookie's commit, all released at once.
    std::vector<nlohmann::json> commitAtOnce(const std::vector<std::string>& cookies) {
        return atOnce(cookies.size(), [&](std::size_t i) { return commit(server_->port(), cookies[i]); });
    }

    /// A new member with a mall address and a draft of one piece of `prodNo` bought at once: his session
    /// cookie and the draft's number.
    std::pair<std::string, std::int64_t> mallShopperWithDraft(int n, const std::string& prodNo) {
        auto& db = server_->database();
        const auto mobile = "1780000" + std::to_string(1000 + n);
        EXPECT_FALSE(
            db.run("INSERT INTO members (mobile, salt, passwordHash, cnName) VALUES (?, 's', 'h', ?)",
                   {mobile, "商城买家" + std::to_string(n)}));
        const auto memberId = db.lastInsertId();
        EXPECT_FALSE(db.run(
            "INSERT INTO mall_addresses (memberId, realName, cellphone, province, provinceName, city, "
            "cityName, "
            "district, districtName, address, isdefault, createDate) VALUES (?, 'Z', ?, '460000', '海南省', "
            "'460100', '海口市', '460106', '龙华区', 'A', '1', '2026-05-20 10:00:00')",
            {memberId, mobile}));
        cookie_ =
            std::string(tools::SessionStore::kCookieName) + "=" + tools::SessionStore(db).create(memberId);
        const auto draft = mallReply(
            get("/mall/order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=" + prodNo + "&num=1"));
        EXPECT_EQ(draft["result"], true) << draft;
        return {cookie_, draft["orderData"].value("orderNo", std::int64_t{0})};
    }

    /// The JSON of a mall reply ("0(" + JSON + ");"); null when no whole reply came.
    static nlohmann::json mallReply(const httplib::Result& result) {
        if (!result || result->status != 200 || result->body.size() < 4)
            return nullptr;
        auto value = nlohmann::json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
        return value.is_discarded() ? nullptr : value;
    }

    /// One mall submit over a connection of its own.
    static nlohmann::json mallSubmit(int port, const std::string& cookie, std::int64_t orderNo) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        return mallReply(client.Get("/mall/order/trade/mobileSubmitTrade.ihtml?jsonpCallback=0&orderNo=" +
                                        std::to_string(orderNo) + "&buyerMessage=",
                                    {{"User-Agent", kAppUserAgent}, {"Cookie", cookie}}));
    }

    std::int64_t number(const std::string& sql, const std::vector<tools::SqlValue>& args = {}) {
        auto row = server_->database().queryOne(sql, args);
        return row.is_object() ? row.begin()->get<std::int64_t>() : -1;
    }

    std::string databaseFile() const {
        return options().dataDir + "/" + tools::BackendServer::kDatabaseFileName;
    }

    /// The city list, a read that writes nothing, over a connection of its own; null when no whole reply
    /// came within `patienceSeconds`.
    static nlohmann::json cities(int port, int patienceSeconds) {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(patienceSeconds, 0);
        auto result =
            client.Get("/dezi/panoinfo/appGetUpshopCitys.ihtml?callback=0", {{"User-Agent", kAppUserAgent}});
        if (!result || result->body.size() < 3)
            return nullptr;
        return nlohmann::json::parse(result->body.substr(2, result->body.size() - 3), nullptr, false);
    }

    /// A new shopper's online order, committed and waiting for payment: its number and the shopper's cookie.
    std::pair<std::string, std::string> unpaidOrder(int n) {
        const auto cookie = shopperWithDraft(n);
        const auto committed = commit(server_->port(), cookie, "4");
        EXPECT_EQ(committed["code"], "0") << committed;
        return {committed["obj"].value("orderNo", ""), cookie};
    }

    /// The Alipay notice of the whole payment of the order, as the provider's server sends it.
    Fields alipayNotice(const std::string& orderNo, const std::string& cookie) {
        cookie_ = cookie;
        const auto reply =
            getJsonp("mall/mobpay/alipaySDKV3.ihtml?callback=0&orderNo=" + orderNo + "&tavikCode=x");
        const auto trade = PaymentNotice::fromAlipayOrder(reply["obj"].value("orderInfo", ""));
        EXPECT_TRUE(trade) << reply;
        return PaymentNotice::notice(PaymentNotice::Provider::Alipay, trade.value_or(PaymentNotice::Trade{}));
    }

    /// Posts a notice to Alipay's notice address; the answer's body.
    std::string deliverAlipay(const Fields& notice) {
        const httplib::Params form(notice.begin(), notice.end());
        httplib::Client client("127.0.0.1", server_->port());
        client.set_read_timeout(30, 0);
        auto reply =
            client.Post("/" + tools::PaymentNotices::path(tools::PaymentNotices::Provider::Alipay), form);
        return reply ? reply->body : "";
    }
};

/// Threads that are joined when it goes.
struct Joined {
    std::vector<std::thread> threads;
    ~Joined() {
        for (auto& t : threads)
            t.join();
    }
};

TEST_F(ConcurrencyTest, TwentyCommitsForTheLastThreePiecesMakeThreeOrders) {
    ASSERT_FALSE(server_->database().run("UPDATE goods SET stock = 3 WHERE productId = ?", {kGoods}));
    std::vector<std::string> cookies;
    for (int n = 0; n < 20; ++n)
        cookies.push_back(shopperWithDraft(n));

    const auto replies = commitAtOnce(cookies);
    int won = 0;
    for (const auto& reply : replies) {
        ASSERT_TRUE(reply.is_object()) << "every commit is answered";
        if (reply["code"] == "0")
            ++won;
        else
            EXPECT_NE(reply["msg"], "操作失败，请稍后重试")
                << "refused for the stock, not for the lock: " << reply;
    }
    EXPECT_EQ(won, 3);
    EXPECT_EQ(number("SELECT COUNT(*) FROM orders o JOIN order_items i ON i.orderNo = o.orderNo WHERE "
                     "o.committed = 1 AND i.productId = 'P100101' AND o.memberId > 2"),
              3);
    EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), 0);
}

TEST_F(ConcurrencyTest, TwentyMallSubmitsForTheLastThreePiecesMakeThreeOrders) {
    std::vector<std::pair<std::string, std::int64_t>> shoppers;
    for (int n = 0; n < 20; ++n)
        shoppers.push_back(mallShopperWithDraft(n, "P100303"));
    ASSERT_FALSE(server_->database().run("UPDATE mall_products SET stock = 3 WHERE prodNo = 'P100303'"));

    const auto replies = atOnce(shoppers.size(), [&](std::size_t i) {
        return mallSubmit(server_->port(), shoppers[i].first, shoppers[i].second);
    });
    int won = 0;
    for (const auto& reply : replies) {
        ASSERT_TRUE(reply.is_object()) << "every submit is answered";
        if (reply["result"] == true) {
            ++won;
        } else {
            EXPECT_EQ(reply["result"], false) << reply;
            EXPECT_TRUE(reply["message"].is_string() && !reply["message"].get<std::string>().empty())
                << reply;
            EXPECT_NE(reply["message"], "操作失败，请稍后重试")
                << "refused for the stock, not for the lock: " << reply;
        }
    }
    EXPECT_EQ(won, 3);
    EXPECT_EQ(number("SELECT COUNT(*) FROM mall_orders WHERE state = 'waitPay' AND memberId > 2"), 3);
    EXPECT_EQ(number("SELECT COUNT(*) FROM mall_orders WHERE state = 'draft' AND memberId > 2"), 17);
    EXPECT_EQ(number("SELECT stock FROM mall_products WHERE prodNo = 'P100303'"), 0);
}

TEST_F(ConcurrencyTest, TenIdenticalCommitsAtOnceMakeOneOrder) {
    const auto stock = number("SELECT stock FROM goods WHERE productId = 'P100101'");
    const std::vector<std::string> cookies(10, shopperWithDraft(0));

    const auto replies = commitAtOnce(cookies);
    std::set<std::string> orderNos;
    for (const auto& reply : replies) {
        ASSERT_TRUE(reply.is_object());
        EXPECT_EQ(reply["code"], "0") << reply;
        orderNos.insert(reply["obj"].value("orderNo", ""));
    }
    EXPECT_EQ(orderNos.size(), 1u) << "every commit answers the one order";
    EXPECT_EQ(number("SELECT COUNT(*) FROM orders WHERE committed = 1 AND memberId > 2"), 1);
    EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), stock - 1);
}

TEST_F(ConcurrencyTest, AStepThatFellDueIsTakenOnceHoweverManyRequestsArriveAtOnce) {
    const auto stock = number("SELECT stock FROM goods WHERE productId = 'P100101'");
    const auto cookie = shopperWithDraft(0);
    const auto committed = commit(server_->port(), cookie, "4");
    ASSERT_EQ(committed["code"], "0") << committed;
    const auto orderNo = committed["obj"]["orderNo"].get<std::string>();
    ASSERT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), stock - 1);

    // Unpaid for longer than allowed: the first requests to arrive all find the cancellation due.
    pass(31 * 60);
    const auto replies = atOnce(16, [&](std::size_t) -> nlohmann::json {
        httplib::Client client("127.0.0.1", server_->port());
        auto result = client.Get("/dezi/member/getmemberdetailinfo.ihtml?callback=0",
                                 {{"User-Agent", kAppUserAgent}, {"Cookie", cookie}});
        return result ? nlohmann::json(result->status) : nlohmann::json(nullptr);
    });
    for (const auto& status : replies)
        EXPECT_EQ(status, 200);
    EXPECT_EQ(number("SELECT basicState FROM orders WHERE orderNo = '" + orderNo + "'"), 2);
    EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), stock) << "given back once";
}

TEST_F(ConcurrencyTest, AReadIsAnsweredWhileWritesWaitForALockHeldByAnotherProcess) {
    // Two workers: one connection for the readers, the other the writers'. The failed logins are many
    // more than the pool holds and than the cores: each holds a request thread while it waits, and none
    // may keep the read from a thread or from the database.
    auto options = this->options();
    options.workers = 2;
    constexpr std::size_t kLogins = 48;
    const auto token = tools::SessionStore(server_->database()).create(2);
    const std::string file = options.dataDir + "/" + tools::BackendServer::kDatabaseFileName;
    const httplib::Headers app{{"User-Agent", kAppUserAgent}};
    struct Case {
        const char* what;
        std::size_t writes;
        /// Sends the i-th write; true when it was answered as it is meant, not as a failed write.
        std::function<bool(httplib::Client&, std::size_t)> send;
        /// The statement that writes: once it is run, the writes have reached the database.
        std::string statement;
        /// How many of the writes are stored.
        std::function<std::int64_t()> stored;
    };
    const std::vector<Case> cases = {
        {"failed logins, which read before they write", kLogins,
         [](httplib::Client& client, std::size_t i) {
             auto result = client.Post(
                 "/mobi/sso-login.do",
                 httplib::Params{{"mobile", std::to_string(13600000000 + i)}, {"password", "wrong!"}});
             return result && result->body.find("手机号或密码错误") != std::string::npos;
         },
         "DELETE FROM login_failures",
         [&] { return number("SELECT COUNT(*) FROM login_failures WHERE mobile LIKE '136%'"); }},
        {"a logout, whose first statement writes", 1,
         [&](httplib::Client& client, std::size_t) {
             auto headers = app;
             headers.emplace("Cookie", std::string(tools::SessionStore::kCookieName) + "=" + token);
             auto result = client.Get("/wap/sso-v1/exit.ihtml?callback=0", headers);
             return result && result->body.find("退出成功") != std::string::npos;
         },
         "DELETE FROM sessions",
         [&] { return 1 - number("SELECT COUNT(*) FROM sessions WHERE token = ?", {token}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A back end just started: no route has yet had to run again as a writer.
        client_.reset();
        server_->stop();
        server_ = std::make_unique<tools::BackendServer>();
        ASSERT_FALSE(server_->start(options));
        const int port = server_->port();
        // Whatever had fallen due on the clock is done by this one: the read below writes nothing itself.
        ASSERT_EQ(cities(port, 10)["code"], "0");

        struct Reached {
            std::mutex mutex;
            std::condition_variable seen;
            bool reached = false;
        };
        auto reached = std::make_shared<Reached>();
        server_->database().setTrace([reached, statement = c.statement](const std::string& sql) {
            if (sql.rfind(statement, 0) != 0)
                return;
            std::lock_guard lock(reached->mutex);
            reached->reached = true;
            reached->seen.notify_all();
        });

        std::vector<int> meant(c.writes, 0);
        std::atomic<std::size_t> answered{0};
        Joined writes;
        OutsideWriter outside(file);
        ASSERT_TRUE(outside.holding());
        for (std::size_t i = 0; i < c.writes; ++i) {
            writes.threads.emplace_back([&, i] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(30, 0);
                meant[i] = c.send(client, i) ? 1 : 0;
                ++answered;
            });
        }
        {
            std::unique_lock lock(reached->mutex);
            ASSERT_TRUE(
                reached->seen.wait_for(lock, std::chrono::seconds(10), [&] { return reached->reached; }));
        }
        // Well within the busy timeout (5 s) that a writer waits for the lock.
        EXPECT_EQ(cities(port, 2)["code"], "0") << "a read waits for no write";
        EXPECT_EQ(answered.load(), 0U) << "the writes wait for the lock";

        // The lock is let go well within the busy timeout: every write is done, none refused.
        outside.release();
        for (auto& t : writes.threads)
            t.join();
        writes.threads.clear();
        for (std::size_t i = 0; i < c.writes; ++i)
            EXPECT_EQ(meant[i], 1) << i;
        EXPECT_EQ(c.stored(), static_cast<std::int64_t>(c.writes));
    }
}

TEST_F(ConcurrencyTest, ReadsDoNotWaitForTheClocksStepsAndAStepThatFailsIsLoggedOnce) {
    auto& db = server_->database();
    struct Case {
        const char* what;
        /// Keeps the clock's steps from being taken; what it gives lifts that.
        std::function<std::function<void()>()> obstruct;
        /// How many times the failed steps are logged while they fail.
        int logged;
    };
    const std::vector<Case> cases = {
        {"another process holds the write lock",
         [&] {
             auto outside = std::make_shared<OutsideWriter>(databaseFile());
             EXPECT_TRUE(outside->holding());
             return std::function<void()>([outside] { outside->release(); });
         },
         0},
        {"the disk refuses writes",
         [&] {
             db.setQueryOnly(true);
             return std::function<void()>([&] { db.setQueryOnly(false); });
         },
         1},
    };
    int shopper = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto orderNo = unpaidOrder(++shopper).first;
        // Unpaid for longer than allowed: the order's cancellation falls due.
        pass(2000);
        platform::foundation::LogCapture log;
        const auto lift = c.obstruct();
        for (int read = 0; read < 6; ++read) {
            // Well within the busy timeout (5 s) that a writer waits for the lock.
            EXPECT_EQ(cities(server_->port(), 3)["code"], "0") << "read " << read;
        }
        EXPECT_EQ(number("SELECT basicState FROM orders WHERE orderNo = ?", {orderNo}), 0)
            << "left for later";
        int logged = 0;
        for (const auto& line : log.lines())
            logged += line.find("steps on the clock") != std::string::npos ? 1 : 0;
        EXPECT_EQ(logged, c.logged) << "a failure is logged once; a lock that was taken is no failure";
        EXPECT_FALSE(log.contains("order " + orderNo)) << "nothing is told of steps undone";

        lift();
        EXPECT_EQ(cities(server_->port(), 10)["code"], "0");
        EXPECT_EQ(number("SELECT basicState FROM orders WHERE orderNo = ?", {orderNo}), 2)
            << "the next request takes the steps";
    }
}

TEST_F(ConcurrencyTest, ARequestRunAgainLogsOnlyWhatItsLastRunDid) {
    auto& db = server_->database();
    const auto [orderNo, cookie] = unpaidOrder(0);
    const auto notice = alipayNotice(orderNo, cookie);
    struct Case {
        const char* what;
        /// Sends the request; whether it was answered as its last run meant.
        std::function<bool()> send;
        /// A line its runs log, and how many times it is to be written.
        std::string line;
        int written;
    };
    const std::vector<Case> cases = {
        {"a payment notice taken on its second run", [&] { return deliverAlipay(notice) == "success"; },
         "notice of " + orderNo, 0},
        {"a failed login",
         [&] {
             httplib::Client client("127.0.0.1", server_->port());
             auto result = client.Post("/mobi/sso-login.do",
                                       httplib::Params{{"mobile", "13600000001"}, {"password", "wrong!"}});
             return result && result->body.find("手机号或密码错误") != std::string::npos;
         },
         "vomo-backend: login refused for 13600000001", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Whatever had fallen due on the clock is done by this read: the request below is the only writer.
        ASSERT_EQ(cities(server_->port(), 10)["code"], "0");
        // Its first run, a reader's, finds the lock taken at its first write and is undone; run again as a
        // writer, it finds the lock free.
        OutsideWriter outside(databaseFile());
        ASSERT_TRUE(outside.holding());
        outside.releaseAt(db, "BEGIN IMMEDIATE");
        platform::foundation::LogCapture log;
        EXPECT_TRUE(c.send());
        db.setTrace(nullptr);
        EXPECT_FALSE(outside.holding()) << "it ran again as a writer";
        int written = 0;
        for (const auto& line : log.lines())
            written += line.find(c.line) != std::string::npos ? 1 : 0;
        EXPECT_EQ(written, c.written) << testing::PrintToString(log.lines());
    }
    EXPECT_EQ(number("SELECT paymentState FROM orders WHERE orderNo = ?", {orderNo}), 1);
    EXPECT_EQ(number("SELECT COUNT(*) FROM login_failures WHERE mobile = '13600000001'"), 1);
}

TEST_F(ConcurrencyTest, TheClocksStepLinesOfARunUndoneAreDroppedWithItAndThoseOfARunThatCommitsWrittenOnce) {
    auto& db = server_->database();
    // An order's expiry fails, and the order is set aside with a line that says so: the line tells of a
    // change that holds only if the transaction that takes the step commits.
    ASSERT_FALSE(
        db.run("CREATE TRIGGER expiry_fails BEFORE UPDATE OF cancelledAt ON orders BEGIN SELECT "
               "RAISE(ABORT, 'no room left on the disk'); END"));
    /// A failed login whose clock's steps were left for later (another process held the lock as it came),
    /// so that it runs again as a writer, which takes them first in its own transaction.
    const auto loginAfterStepsLeft = [&] {
        OutsideWriter outside(databaseFile());
        EXPECT_TRUE(outside.holding());
        outside.releaseAt(db, "BEGIN");
        httplib::Client client("127.0.0.1", server_->port());
        client.set_read_timeout(30, 0);
        auto result = client.Post("/mobi/sso-login.do",
                                  httplib::Params{{"mobile", "13600000002"}, {"password", "wrong!"}});
        db.setTrace(nullptr);
        EXPECT_FALSE(outside.holding()) << "the lock went as the request began";
        return result ? result->body : std::string();
    };
    struct Case {
        const char* what;
        /// Takes the order's steps in a transaction that is undone.
        std::function<void(const std::string& orderNo)> undone;
        /// Takes them in one that commits.
        std::function<void()> done;
    };
    const std::vector<Case> cases = {
        {"a writer's run whose own write fails",
         [&](const std::string&) {
             ASSERT_FALSE(
                 db.run("CREATE TRIGGER login_fails BEFORE INSERT ON login_failures BEGIN SELECT "
                        "RAISE(ABORT, 'no room left on the disk'); END"));
             EXPECT_NE(loginAfterStepsLeft().find("操作失败"), std::string::npos) << "the write failed";
             EXPECT_FALSE(db.run("DROP TRIGGER login_fails"));
         },
         [&] { EXPECT_NE(loginAfterStepsLeft().find("手机号或密码错误"), std::string::npos); }},
        {"an event refused after the steps of its order",
         [&](const std::string& orderNo) {
             const auto member = number("SELECT memberId FROM orders WHERE orderNo = ?", {orderNo});
             EXPECT_EQ(
                 tools::OrderLife::perform(db, member, orderNo, tools::OrderLife::Event::ConfirmReceipt),
                 "订单当前状态不能确认收货");
         },
         [&] { EXPECT_EQ(cities(server_->port(), 10)["code"], "0"); }},
    };
    int shopper = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto orderNo = unpaidOrder(++shopper).first;
        ASSERT_EQ(cities(server_->port(), 10)["code"], "0");
        // Unpaid for longer than allowed: the order's expiry falls due.
        pass(2000);
        const auto stepLines = [&](const platform::foundation::LogCapture& log) {
            int lines = 0;
            for (const auto& line : log.lines())
                lines += line.find("vomo-backend: order " + orderNo + ": ") != std::string::npos ? 1 : 0;
            return lines;
        };
        {
            platform::foundation::LogCapture log;
            c.undone(orderNo);
            EXPECT_EQ(stepLines(log), 0) << testing::PrintToString(log.lines());
            EXPECT_EQ(
                number("SELECT COUNT(*) FROM orders WHERE orderNo = ? AND dueAt IS NOT NULL", {orderNo}), 1)
                << "not set aside: still due";
        }
        platform::foundation::LogCapture log;
        c.done();
        EXPECT_EQ(stepLines(log), 1) << testing::PrintToString(log.lines());
        EXPECT_EQ(number("SELECT COUNT(*) FROM orders WHERE orderNo = ? AND dueAt IS NULL AND basicState = 0",
                         {orderNo}),
                  1)
            << "set aside, not expired";
    }
}

TEST_F(ConcurrencyTest, AnEventOnAnOrderSeesTheStepsThatFellDueWhenTheyWereLeftForLater) {
    auto& db = server_->database();
    const auto [orderNo, cookie] = unpaidOrder(0);
    const auto notice = alipayNotice(orderNo, cookie);
    ASSERT_EQ(cities(server_->port(), 10)["code"], "0");
    // The order expires. The notice's request finds the lock taken and leaves the steps for later; the lock
    // goes as the request begins to read the order.
    pass(2000);
    OutsideWriter outside(databaseFile());
    ASSERT_TRUE(outside.holding());
    outside.releaseAt(db, "BEGIN");
    platform::foundation::LogCapture log;
    EXPECT_EQ(deliverAlipay(notice), "success") << "the money is owed back: the notice is taken";
    db.setTrace(nullptr);
    EXPECT_FALSE(outside.holding());
    EXPECT_EQ(number("SELECT basicState FROM orders WHERE orderNo = ?", {orderNo}), 2) << "expired, not paid";
    EXPECT_EQ(number("SELECT paymentState FROM orders WHERE orderNo = ?", {orderNo}), 0);
    EXPECT_EQ(number("SELECT COUNT(*) FROM payments_to_refund WHERE orderNo = ?", {orderNo}), 1);
    EXPECT_TRUE(log.contains("notice of " + orderNo + ": taken: the order was cancelled"))
        << testing::PrintToString(log.lines());
}

TEST_F(ConcurrencyTest, WritesPastTheirShareOfTheConnectionsAreRefusedAtOnceAndNoneWaitsPastItsTime) {
    // Sixteen connections: many times more writes than that wait for a lock another process holds.
    auto options = this->options();
    options.connections = 16;
    // A manual clock's reading is kept when the back end stops, a write that would wait for the lock too.
    options.manualClock = false;
    constexpr std::size_t kMostWaiting = 8;
    constexpr std::size_t kBurst = 48;

    struct Registration {
        std::string mobile;
        int status = 0;  // 0: its connection was closed without a reply
        bool retryAfter = false;
        bool registered = false;
        std::chrono::steady_clock::duration took{};
    };
    struct Phase {
        const char* what;
        std::chrono::milliseconds writeWait;
        /// What happens once every write of the phase's burst is answered or waits for the lock.
        std::function<void(OutsideWriter&)> then;
        /// Whether the writes that waited are done.
        bool done;
        /// How long each write may take to be answered: far less than a wait of the busy timeout (5 s)
        /// for each write in line before it.
        std::chrono::seconds answeredWithin;
    };
    const std::vector<Phase> phases = {
        {"the lock is held past their time", std::chrono::seconds(4), [](OutsideWriter&) {}, false,
         std::chrono::seconds(14)},
        {"the lock goes while they wait", std::chrono::seconds(60),
         [](OutsideWriter& outside) { outside.release(); }, true, std::chrono::seconds(20)},
        {"the back end stops while they wait", std::chrono::seconds(60),
         [&](OutsideWriter&) {
             const auto start = std::chrono::steady_clock::now();
             server_->stop();
             EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
         },
         false, std::chrono::seconds(20)},
    };
    std::vector<Registration> registrations(phases.size() * kBurst);
    for (std::size_t i = 0; i < registrations.size(); ++i)
        registrations[i].mobile = "135" + std::to_string(10000000 + i);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t finished = 0;
    Joined senders;
    for (std::size_t p = 0; p < phases.size(); ++p) {
        SCOPED_TRACE(phases[p].what);
        client_.reset();
        server_->stop();
        server_ = std::make_unique<tools::BackendServer>();
        options.writeWait = phases[p].writeWait;
        ASSERT_FALSE(server_->start(options));
        const int port = server_->port();
        ASSERT_EQ(cities(port, 10)["code"], "0");
        auto& db = server_->database();
        OutsideWriter outside(databaseFile());
        ASSERT_TRUE(outside.holding());
        // The burst's registrations at once, each over a connection of its own.
        for (std::size_t i = p * kBurst; i < (p + 1) * kBurst; ++i) {
            senders.threads.emplace_back([&, i, port] {
                const auto start = std::chrono::steady_clock::now();
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(60, 0);
                auto result =
                    client.Post("/mobi/ssoReg.do",
                                httplib::Params{{"mobile", registrations[i].mobile}, {"password", "abc123"}});
                std::lock_guard lock(mutex);
                auto& r = registrations[i];
                r.took = std::chrono::steady_clock::now() - start;
                if (result) {
                    r.status = result->status;
                    r.retryAfter = result->has_header("Retry-After");
                    r.registered = result->body.find("注册成功") != std::string::npos;
                }
                ++finished;
                changed.notify_all();
            });
        }
        {
            // A waiting write is told apart only by the back end: until each is answered or waits.
            std::unique_lock lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30),
                                         [&] { return finished + db.writersWaiting() == (p + 1) * kBurst; }));
        }
        EXPECT_EQ(db.writersWaiting(), kMostWaiting) << "half the connections wait, no more";
        if (p == 0) {
            // Once the connections of those answered are gone (a reply just sent is not let go for a
            // newcomer), only the waiting writes are held, and a read finds a connection beside them.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (server_->connectionsHeld() != kMostWaiting && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            EXPECT_EQ(server_->connectionsHeld(), kMostWaiting);
            EXPECT_EQ(cities(port, 3)["code"], "0") << "a read on a new connection is answered";
            EXPECT_EQ(db.writersWaiting(), kMostWaiting) << "while the writes wait";
        }
        phases[p].then(outside);
        std::unique_lock lock(mutex);
        ASSERT_TRUE(
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return finished == (p + 1) * kBurst; }));
    }

    // What was stored, as the back end finds it when it starts again.
    server_ = std::make_unique<tools::BackendServer>();
    ASSERT_FALSE(server_->start(options));
    for (std::size_t p = 0; p < phases.size(); ++p) {
        SCOPED_TRACE(phases[p].what);
        std::int64_t done = 0;
        std::int64_t stored = 0;
        for (std::size_t i = p * kBurst; i < (p + 1) * kBurst; ++i) {
            const auto& r = registrations[i];
            EXPECT_LT(r.took, phases[p].answeredWithin) << r.mobile;
            const bool isStored = number("SELECT COUNT(*) FROM members WHERE mobile = ?", {r.mobile}) == 1;
            stored += isStored ? 1 : 0;
            if (r.status == 200) {
                EXPECT_TRUE(r.registered && isStored) << r.mobile;
                ++done;
            } else if (r.status == 0) {
                EXPECT_FALSE(isStored) << r.mobile << " was let go without a reply";
            } else {
                EXPECT_EQ(r.status, 503) << r.mobile;
                EXPECT_TRUE(r.retryAfter) << r.mobile;
                EXPECT_FALSE(isStored) << r.mobile;
            }
        }
        EXPECT_EQ(stored, done);
        if (phases[p].done)
            EXPECT_GT(done, 0);
        else
            EXPECT_EQ(done, 0);
    }
}

TEST_F(ConcurrencyTest, NothingAcknowledgedIsLostWhenTheBackEndIsKilledAmidCommits) {
    constexpr int kShoppers = 16;
    const auto stock = number("SELECT stock FROM goods WHERE productId = 'P100101'");
    ASSERT_GE(stock, kShoppers);
    std::vector<std::string> cookies;
    for (int n = 0; n < kShoppers; ++n)
        cookies.push_back(shopperWithDraft(n));
    // The back end goes on in a process of its own, which the test kills.
    client_.reset();
    server_->stop();
    BackendProcess process(options());
    const int port = process.port();
    ASSERT_NE(port, 0);

    // Killed once half the commits are answered, with the others in flight.
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<std::string> acknowledged;
    std::vector<std::thread> threads;
    for (const auto& cookie : cookies) {
        threads.emplace_back([&, cookie] {
            const auto reply = commit(port, cookie);
            std::lock_guard lock(mutex);
            if (reply.is_object() && reply["code"] == "0")
                acknowledged.push_back(reply["obj"]["orderNo"].get<std::string>());
            answered.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        answered.wait(lock, [&] { return acknowledged.size() >= kShoppers / 2; });
    }
    process.kill();
    for (auto& t : threads)
        t.join();

    server_ = std::make_unique<tools::BackendServer>();
    ASSERT_FALSE(server_->start(options()));
    for (const auto& orderNo : acknowledged)
        EXPECT_EQ(number("SELECT committed FROM orders WHERE orderNo = '" + orderNo + "'"), 1) << orderNo;
    // Each commit is whole or absent: its order, its stock and its cart line go together.
    const auto committed = number("SELECT COUNT(*) FROM orders WHERE committed = 1 AND memberId > 2");
    EXPECT_GE(committed, static_cast<std::int64_t>(acknowledged.size()));
    EXPECT_EQ(number("SELECT stock FROM goods WHERE productId = 'P100101'"), stock - committed);
    EXPECT_EQ(number("SELECT COUNT(*) FROM cart_items WHERE memberId > 2"), kShoppers - committed);
}

}  // namespace
}  // namespace vomo::test
