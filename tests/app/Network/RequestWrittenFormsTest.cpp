/*
 * Checks what RequestManager writes for form posts and plain query pairs by reading back the
 * TestServer's last request. SetUp gives every request a success reply by default. run() sends
 * once, waits until the completion has run and the loop is idle, expects exactly one call and
 * returns the reply and error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/net/UrlError.h"
#include "tests/app/Network/ManagerFixture.h"

namespace vomo {
namespace {

using platform::foundation::Error;
using test::TestServer;

class RequestWrittenFormsTest : public test::ManagerFixture {
  protected:
    void SetUp() override {
        // The base setup runs first so that the server exists before its default reply is set.
        ManagerFixture::SetUp();
        server.setDefaultReply(TestServer::Reply::text("0({\"code\":\"0\"})"));
    }

    /// Sends with `send`, waits for the completion, and returns what it got.
    std::pair<nlohmann::json, std::optional<Error>> run(
        const std::function<void(RequestManager&, Completion)>& send) {
        int calls = 0;
        std::pair<nlohmann::json, std::optional<Error>> got;
        send(*manager, [&](const nlohmann::json& reply, const std::optional<Error>& error) {
            ++calls;
            got = {reply, error};
        });
        EXPECT_TRUE(runUntil([&] { return calls > 0; }));
        loop().runUntilIdle();
        EXPECT_EQ(calls, 1);
        return got;
    }
};

// The back end decodes the form once and the pre-escaped values a second time.
TEST_F(RequestWrittenFormsTest, OrderCommitEscapesFreeTextsTwiceOnTheWire) {
    // Sent as a POST. Free texts are escaped once inside the data JSON: "K 1" becomes "K%201" and
    // the '+' becomes %2B. The form encoding escapes them again. Of the values passed, only 22
    // keys are written, and the street and detail values "s" and "d" are left out.
    run([](RequestManager& m, Completion c) {
        m.requestCommitOrderByCouponNo("K 1", "O1", "G1", "A1", "1", "a&b", "王", "138", "2", "快点+", "路",
                                       "1", "46", "海南", "4601", "海口", "460106", "龙华", "s", "d", 1.5f,
                                       2.5f, "", "0", c);
    });
    TestServer::Request received = server.lastRequest();
    EXPECT_EQ(received.method, "POST");
    EXPECT_NE(received.body.find("%25E7%258E%258B"), std::string::npos) << received.body;  // 王
    nlohmann::json data = nlohmann::json::parse(received.form()["data"], nullptr, false);
    ASSERT_TRUE(data.is_object());
    EXPECT_EQ(data["couponNo"], "K%201");
    EXPECT_EQ(data["deliveryTime"], "a&b");  // plain: the form encoding alone protects it
    EXPECT_EQ(data["buyerMessage"], "%E5%BF%AB%E7%82%B9%2B");
    EXPECT_EQ(data.size(), 22u);
    EXPECT_FALSE(data.contains("streetName"));
    EXPECT_FALSE(data.contains("detailAddress"));
}

// An unknown parameter name ends in kUrlErrorUnsupportedURL with a null reply, and the server
// receives no request, yet the completion still runs once.
TEST_F(RequestWrittenFormsTest, ActivationWithAnUnknownParameterNameSendsNothingAndSaysSo) {
    auto [reply, error] = run([](RequestManager& m, Completion c) {
        m.requestActivateCouponWithDistributeNoOrCouponNo("X", "S", "somethingElse", c);
    });
    EXPECT_TRUE(reply.is_null());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, platform::net::kUrlErrorUnsupportedURL);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RequestWrittenFormsTest, PlainPairsCannotAddParametersToTheQuery) {
    // The '&' and '=' inside the shop identifier are escaped, so the query keeps a single shopId.
    run([](RequestManager& m, Completion c) { m.requestUserAddressListsWithShopId("12&shopId=13", c); });
    EXPECT_EQ(server.lastRequest().target,
              "/dezi/member/getmemberaddress.ihtml?callback=0&shopId=12%26shopId%3D13");

    run([](RequestManager& m, Completion c) {
        m.requestActivateCouponWithDistributeNoOrCouponNo("A+B", "", "couponsNo", c);
    });
    // After form decoding the value reads "A+B" again, so the '+' was escaped rather than sent to
    // be read as a blank.
    EXPECT_EQ(server.lastRequest().form()["couponsNo"], "A+B");
}

}  // namespace
}  // namespace vomo
