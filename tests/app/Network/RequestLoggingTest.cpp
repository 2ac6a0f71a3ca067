/*
 * Checks the exact log lines that single RequestManager calls write against the fixture's
 * TestServer, one request at a time. Each case goes through linesOf. It captures the log only for
 * that one call, then waits until the completion has run and the loop is idle, so lines written
 * after the completion are included and no other case's lines leak in. Each expected line joins a
 * log name, an arrow and a tag such as params, urlStr, responseStr or resultDic. Which tags
 * appear, and their order and spelling, differ by request and are fixed here case by case.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/LogCapture.h"
#include "tests/app/Network/ManagerFixture.h"

namespace vomo {
namespace {

using platform::foundation::Error;
using platform::foundation::LogCapture;
using test::TestServer;

// Fixture for log checks; it adds two helpers on top of ManagerFixture's manager, server and loop.
class RequestLoggingTest : public test::ManagerFixture {
  protected:
    /// Sends one request with `send`, waits for its completion and returns the lines it logged.
    std::vector<std::string> linesOf(const std::function<void(RequestManager&, Completion)>& send) {
        // Created before the send so that the first line the request writes is already captured.
        LogCapture log;
        int calls = 0;
        send(*manager, [&](const nlohmann::json&, const std::optional<Error>&) { ++calls; });
        // EXPECT rather than ASSERT, so a request that never completes still returns whatever it
        // logged and the comparison then shows the difference.
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        // Draining the loop after the first completion call collects any lines written in the same
        // turn after the completion.
        loop().runUntilIdle();
        return log.lines();
    }

    // The logged address is absolute, and the server's base address is only known at run time.
    std::string url(const std::string& target) { return server.baseUrl() + target; }
};

// Every reply uses the callback form "0(...)". kParsed is the object inside, as the resultDic line
// prints it.
const std::string kBody = "0({\"code\":\"0\"})";
const std::string kParsed = "{\"code\":\"0\"}";

TEST_F(RequestLoggingTest, RequestsThatLogOtherwiseWriteExactlyTheirLines) {
    // One default reply serves every path, so each case needs no reply of its own.
    server.setDefaultReply(TestServer::Reply::text(kBody));
    // The query tail these requests log: a data parameter holding percent-escaped JSON, where the
    // coordinates 1.5f and 2.5f are written with six decimals, as "1.500000" and "2.500000".
    const std::string seckillData =
        "&data=%7B%22latitude%22:%221.500000%22,%22longitude%22:%222.500000%22,"
        "%22pageNo%22:%221%22,%22pageSize%22:%2210%22,%22timeId%22:%22T%22%7D";
    const std::string recommendData =
        "&data=%7B%22latitude%22:%221.500000%22,%22longitude%22:%222.500000%22,"
        "%22pageNo%22:%221%22,%22pageSize%22:%2210%22%7D";
    struct Case {
        const char* name;
        std::function<void(RequestManager&, Completion)> send;
        std::vector<std::string> lines;
    };
    // Lines are compared as whole vectors, so a missing, extra or reordered line fails the case.
    const std::vector<Case> cases = {
        {"home floors: no address line",
         [](RequestManager& m, Completion c) { m.requestHomeFloorLatitude(1.5f, 2.5f, c); },
         {"requestHomeFloorLatitude->responseStr :" + kBody,
          "requestHomeFloorLatitude->resultDic :" + kParsed}},
        {"flash sale: a blank before the arrow",
         [](RequestManager& m, Completion c) {
             m.requestSeckillCompleteWithLatitude(1.5f, 2.5f, "1", "10", "T", c);
         },
         {"requestSeckillCompleteWithLatitude ->urlStr :" +
              url("/dezi/app/index_page/secKill.ihtml?callback=0") + seckillData,
          "requestSeckillCompleteWithLatitude->responseStr :" + kBody,
          "requestSeckillCompleteWithLatitude->resultDic :" + kParsed}},
        {"recommendations: the tail first",
         [](RequestManager& m, Completion c) { m.requestRecommendLatitude(1.5f, 2.5f, "1", "10", c); },
         {"requestRecommendLatitude->params :" + recommendData,
          "requestRecommendLatitude->urlStr :" +
              url("/dezi/app/index_page/getIndexPagePromotionData.ihtml?callback=0") + recommendData,
          "requestRecommendLatitude->responseStr :" + kBody,
          "requestRecommendLatitude->resultDic :" + kParsed}},
        {"nearby limited purchase: a log name of its own",
         [](RequestManager& m, Completion c) {
             m.requestNearbyLimitBuyProductByLatitude(1.5f, 2.5f, "1", "10", c);
         },
         {"kURL_NearbyLimitBuyProduct->urlStr :" +
              url("/dezi/app/index_page/toPurchaseLimitCommodityPage.ihtml?callback=0") + recommendData,
          "kURL_NearbyLimitBuyProduct->responseStr :" + kBody,
          "kURL_NearbyLimitBuyProduct->resultDic :" + kParsed}},
        {"refund application: a log name of its own",
         [](RequestManager& m, Completion c) {
             m.requestApplyToRefundWithDic({{"callback", "0"}}, c);
         },
         {"requestApplyToRefundWithOrderNo->urlStr :" + url("/dezi/order/refundprod/applyForRejected.ihtml"),
          "requestApplyToRefundWithOrderNo->responseStr :" + kBody,
          "requestApplyToRefundWithOrderNo->resultDic :" + kParsed}},
    };
    // Each case captures its own log through linesOf, so earlier cases cannot add to a later
    // case's lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linesOf(c.send), c.lines);
    }
}

// The commit call takes its values by position, and none of them shows up in the log: only the
// reply and the parsed result are logged, with no params or urlStr line.
TEST_F(RequestLoggingTest, OrderCommitLogsNoAddressLine) {
    server.setDefaultReply(TestServer::Reply::text(kBody));
    auto lines = linesOf([](RequestManager& m, Completion c) {
        m.requestCommitOrderByCouponNo("", "O", "G", "A", "1", "", "n", "1", "2", "", "a", "0", "p", "pn",
                                       "c", "cn", "d", "dn", "", "", 1.5f, 2.5f, "", "0", c);
    });
    std::vector<std::string> expected = {"requestCommitOrderByCouponNo->responseStr :" + kBody,
                                         "requestCommitOrderByCouponNo->resultDic :" + kParsed};
    EXPECT_EQ(lines, expected);
}

// The address line carries a tavikCode whose value changes between runs, so only its prefix is
// checked with rfind at position 0. The third line is only counted.
TEST_F(RequestLoggingTest, AlipayLogsItsAddressOnlyWhenAReplyArrives) {
    // replyOnce answers only the next request to this path, so the second half of the test can set
    // up a different reply.
    server.replyOnce("/mall/mobpay/alipaySDKV3.ihtml", TestServer::Reply::text(kBody));
    auto lines = linesOf([](RequestManager& m, Completion c) { m.requestMelaAlipayWith("N1", c); });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("requestMelaAlipayWith->urlStr :" +
                                 url("/mall/mobpay/alipaySDKV3.ihtml?callback=0") + "&orderNo=N1&tavikCode=",
                             0),
              0u);
    EXPECT_EQ(lines[1], "requestMelaAlipayWith->responseStr :" + kBody);

    // With status 500 the request writes no line at all, not even its address, and only the
    // completion runs.
    server.replyOnce("/mall/mobpay/alipaySDKV3.ihtml", TestServer::Reply::text("", 500));
    EXPECT_TRUE(linesOf([](RequestManager& m, Completion c) { m.requestMelaAlipayWith("N1", c); }).empty());
}

}  // namespace
}  // namespace vomo
