/*
 * Checks what the back end keeps and logs for requests that carry no session. One test sends each
 * of twelve anonymous forms three times, with one field (or the address itself) oversized, and
 * bounds how much the database file grows and how much gets logged. The other test shows how long
 * each kind of anonymous row stays: rows from failed logins, texts and payment notices stay for
 * their kind's time. Once they are that old, the next request of the same kind deletes them. Both
 * tests read the fixture's server, its database and its manual clock, which pass moves.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/LogCapture.h"
#include "tests/tools/backend/SignOnTest.h"
#include "tools/backend/Database.h"
#include "tools/backend/PaymentNotices.h"

namespace vomo::test {
namespace {

using tools::PaymentNotices;

/// What requests without a session leave behind: the rows they make and the lines they log.
class AnonymousRequestsTest : public SignOnTest {
  protected:
    // Size of the database file in bytes, as SQLite's page count times page size; it measures the
    // file, so rows kept by the requests show up as growth.
    std::int64_t databaseBytes() {
        auto& db = server_->database();
        return db.queryOne("PRAGMA page_count")["page_count"].get<std::int64_t>() *
               db.queryOne("PRAGMA page_size")["page_size"].get<std::int64_t>();
    }

    // Adds the leading slash so notice paths have the same form as the other cases' paths, such as
    // /mobi/sso-login.do.
    static std::string noticePath(PaymentNotices::Provider provider) {
        return "/" + PaymentNotices::path(provider);
    }

    /// An Alipay notice whose signature is not Alipay's.
    std::string unsignedNotice() {
        // Every field a notice needs is filled in, so the refusal comes from the signature; the
        // second test's filter outcome = 'refused: bad signature' counts on that.
        return postPage(noticePath(PaymentNotices::Provider::Alipay), {{"out_trade_no", "VO20260520000001"},
                                                                       {"trade_no", "2026052000001"},
                                                                       {"total_fee", "17.50"},
                                                                       {"trade_status", "TRADE_SUCCESS"},
                                                                       {"sign", "AAAA"}});
    }
};

TEST_F(AnonymousRequestsTest, WhatARefusalKeepsAndLogsIsSmallWhateverItsFields) {
    // 200 KiB per field; eleven cases carry it, three times each, so about 6.8 MB go out in all.
    const std::string big(200 * 1024, '7');
    struct Case {
        const char* what;
        std::string path;
        httplib::Params form;
        const char* answer;
    };
    // Each case puts the big value in one field and names a fragment that its refusal must
    // contain. The reset-code case uses kSampleMember, so the mobile is valid and only the code is
    // judged.
    const std::vector<Case> cases = {
        {"a login's mobile",
         "/mobi/sso-login.do",
         {{"mobile", big}, {"password", "secret1"}},
         "请输入11位手机号"},
        {"a login's password",
         "/mobi/sso-login.do",
         {{"mobile", "13912345678"}, {"password", big}},
         "手机号或密码错误"},
        {"a registration's mobile",
         "/mobi/ssoReg.do",
         {{"mobile", big}, {"password", "secret1"}},
         "请输入11位手机号"},
        {"a code's mobile", "/mobi/ssoResetCode.do", {{"mobile", big}}, "请输入11位手机号"},
        {"a reset's mobile",
         "/mobi/ssoResetPwd.do",
         {{"mobile", big}, {"code", "123456"}, {"password", "secret1"}},
         "请输入11位手机号"},
        {"a reset's code",
         "/mobi/ssoResetPwd.do",
         {{"mobile", kSampleMember}, {"code", big}, {"password", "secret1"}},
         "验证码已失效"},
        {"an Alipay notice's order",
         noticePath(PaymentNotices::Provider::Alipay),
         {{"out_trade_no", big},
          {"trade_no", "2026052000001"},
          {"total_fee", "17.50"},
          {"trade_status", "TRADE_SUCCESS"},
          {"sign", "AAAA"}},
         "fail"},
        {"a WeChat notice's trade",
         noticePath(PaymentNotices::Provider::Wechat),
         {{"out_trade_no", "VO20260520000001"},
          {"transaction_id", big},
          {"total_fee", "1750"},
          {"result_code", "SUCCESS"},
          {"sign", "AAAA"}},
         "FAIL"},
        {"a UnionPay notice's amount",
         noticePath(PaymentNotices::Provider::UnionPay),
         {{"orderId", "VO20260520000001"},
          {"queryId", "1"},
          {"txnAmt", big},
          {"respCode", "00"},
          {"signature", "AAAA"}},
         "fail"},
        {"a feedback's device",
         "/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0",
         {{"userId", ""}, {"feedbackContent", "好"}, {"deviceType", big}, {"deviceVersion", "2.3"}},
         "设备信息过长"},
        {"a feedback's version",
         "/mall/myOpinion/mobileSaveFeedback.ihtml?jsonpCallback=0",
         {{"userId", ""}, {"feedbackContent", "好"}, {"deviceType", "iOS"}, {"deviceVersion", big}},
         "设备信息过长"},
        {"an unknown page's address",
         "/mobi/" + std::string(6000, 'x') + ".do",
         {{"mobile", "1"}},
         "unknown request"},
    };
    // Three rounds per case, so anything kept or logged per request would count 36 times over.
    constexpr int kTimes = 3;
    // Measured, and the log captured, only after setup, so the bounds cover these requests alone.
    const auto before = databaseBytes();
    platform::foundation::LogCapture log;
    for (const auto& c : cases) {
        for (int i = 0; i < kTimes; ++i)
            EXPECT_NE(postPage(c.path, c.form).find(c.answer), std::string::npos) << c.what;
    }
    std::size_t logged = 0;
    for (const auto& line : log.lines())
        logged += line.size();
    // 12 cases × 3 = 36 requests. The database may grow by 64 KiB over all of them, about 1.8 KiB
    // each. The log may take 300 bytes per request on average, far below the 200 KiB field each
    // one carried.
    const auto requests = static_cast<std::int64_t>(cases.size()) * kTimes;
    // 7 MB were sent: a few small rows of each request, a line or two of its own.
    EXPECT_LE(databaseBytes() - before, 64 * 1024) << requests << " requests";
    EXPECT_LE(logged, static_cast<std::size_t>(requests) * 300);
    // The three notice cases are still recorded once per round, 3 × 3 = 9 rows. With the 64 KiB
    // bound above, those rows cannot hold the oversized fields in full.
    EXPECT_EQ(server_->database().queryOne("SELECT COUNT(*) AS n FROM payment_notices")["n"], 3 * kTimes)
        << "every notice is recorded";
}

TEST_F(AnonymousRequestsTest, TheRecordsOfAnonymousRequestsAreDeletedWhenTheyAreOld) {
    int phone = 0;
    // Both helpers take a new number from the shared counter on each call, so every row belongs to
    // a different phone.
    const auto failedLogin = [&] { tryLogin(std::to_string(13600000000LL + phone++), "wrong!"); };
    const auto text = [&] { sendCode(extraMember(phone++)); };
    struct Case {
        const char* what;
        std::string table, time, filter;
        std::int64_t keptSeconds;
        std::function<void()> record;   // makes one row
        std::function<void()> another;  // makes another of the table's rows
    };
    // keptSeconds is how long a row of that kind stays: 15 min for failed logins, a day for texts
    // and refused notices, 30 days for taken notices. The taken notice is inserted directly with
    // clock_now(), and an unsigned notice is the request of that table that triggers its cleanup.
    const std::vector<Case> cases = {
        {"a failed login", "login_failures", "failedAt", "1", 15 * 60, failedLogin, failedLogin},
        {"a text", "sms_outbox", "sentAt", "1", 24 * 3600, text, text},
        {"an unsigned notice", "payment_notices", "receivedAt", "outcome = 'refused: bad signature'",
         24 * 3600, [&] { unsignedNotice(); }, [&] { unsignedNotice(); }},
        {"a signed notice", "payment_notices", "receivedAt", "outcome = 'taken'", 30 * 24 * 3600,
         [&] {
             server_->database().run(
                 "INSERT INTO payment_notices (provider, orderNo, tradeNo, amount, outcome, receivedAt) "
                 "VALUES ('alipay', 'VO20260520000001', '2026052000001', '17.50', 'taken', clock_now())");
         },
         [&] { unsignedNotice(); }},
    };
    for (const auto& c : cases) {
        // The manual clock does not move by itself, so the new row's time column equals this
        // reading, which left() matches on.
        const auto at = server_->clock().now();
        c.record();
        const auto left = [&] {
            return server_->database()
                .queryOne(
                    "SELECT COUNT(*) AS n FROM " + c.table + " WHERE " + c.time + " = ? AND " + c.filter,
                    {at})["n"]
                .get<std::int64_t>();
        };
        // Trace for a failed login made at t: pass(899), and another failure at t + 899, leaves
        // the row. pass(1), and another failure at t + 900, deletes it. So a row goes once its age
        // reaches keptSeconds.
        ASSERT_EQ(left(), 1) << c.what;
        pass(c.keptSeconds - 1);
        c.another();
        EXPECT_EQ(left(), 1) << c.what << ": kept until it is old";
        pass(1);
        c.another();
        EXPECT_EQ(left(), 0) << c.what << ": deleted by the next of its kind";
    }
}

}  // namespace
}  // namespace vomo::test
