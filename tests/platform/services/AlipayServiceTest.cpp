/*
 * Tests the payment service's payOrder, which answers on a later loop turn rather than inside the
 * call. The answer goes back through a "safepay" address handed over to the app shell, through the
 * caller's callback, or both, depending on the route, whether a shell is installed and whether a
 * scheme is given. The fixture's shell feeds each handed-over address back into
 * processOrderWithPaymentResult, so its results land in viaUrl. Direct answers land in
 * viaCallback. Outcomes scripted with setOutcome reach the result dictionary unchanged, and
 * payments() keeps every order placed.
 */
#include "platform/services/AlipayService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "platform/services/AppUrl.h"
#include "platform/services/AppUrlHandOver.h"
#include "tests/platform/services/ServicesTest.h"

namespace platform::services {
namespace {

class AlipayServiceTest : public vomo::test::ServicesTest {
  protected:
    // The service is one shared default instance, so a route or outcome set in one case carries
    // into the next case of the same test.
    AlipayService& alipay() { return AlipayService::defaultService(); }

    /// Installs an app shell that passes every "safepay" address back to the library, as ours does.
    void installAppShell() {
        // Returning true reports the address as taken by the shell.
        AppUrlHandOver::shared().setHandler([this](const std::string& url) {
            handedOver.push_back(url);
            alipay().processOrderWithPaymentResult(
                url, [this](const nlohmann::json& dic) { viaUrl.push_back(dic); });
            return true;
        });
    }

    // Raw addresses the shell received, in order.
    std::vector<std::string> handedOver;
    // Results parsed back out of handed-over addresses, as opposed to viaCallback, which collects
    // results given straight to the caller's callback.
    std::vector<nlohmann::json> viaUrl;
    std::vector<nlohmann::json> viaCallback;
    AlipayService::Callback callback() {
        return [this](const nlohmann::json& dic) { viaCallback.push_back(dic); };
    }
};

TEST_F(AlipayServiceTest, TheAnswerTakesOneRouteOnALaterTurn) {
    struct Case {
        const char* what;
        bool appShell;
        std::string scheme;
        AlipayService::Route route;
        bool expectUrl;
        bool expectCallback;
    };
    // With the hand-over route, an answer still reaches the callback when there is no shell or the
    // scheme is empty. Route::Both delivers once by each path.
    const Case cases[] = {
        {"hand-over", true, "vomoapp", AlipayService::Route::UrlHandOver, true, false},
        {"no app shell to return to", false, "vomoapp", AlipayService::Route::UrlHandOver, false, true},
        {"no scheme to return through", true, "", AlipayService::Route::UrlHandOver, false, true},
        {"call-back asked for", true, "vomoapp", AlipayService::Route::Callback, false, true},
        {"both asked for", true, "vomoapp", AlipayService::Route::Both, true, true},
    };
    for (const auto& c : cases) {
        // Clearing the hand-over matters for the "no app shell" case, which must not find the
        // handler installed by an earlier case.
        AppUrlHandOver::shared().reset();
        handedOver.clear();
        viaUrl.clear();
        viaCallback.clear();
        if (c.appShell) {
            installAppShell();
        }
        alipay().setRoute(c.route);
        alipay().payOrder("partner=\"2088\"&out_trade_no=\"A1\"&sign=\"xyz\"", c.scheme, callback());
        // Both vectors must still be empty here, because delivery waits for the loop.
        EXPECT_TRUE(viaUrl.empty() && viaCallback.empty()) << c.what << ": answered at once";
        loop().runUntilIdle();
        ASSERT_EQ(viaUrl.size(), c.expectUrl ? 1u : 0u) << c.what;
        ASSERT_EQ(viaCallback.size(), c.expectCallback ? 1u : 0u) << c.what;
        if (c.expectUrl) {
            // The handed-over address is built from the caller's scheme with host "safepay".
            auto url = AppUrl::parse(handedOver.at(0));
            ASSERT_TRUE(url) << c.what;
            EXPECT_EQ(url->scheme, c.scheme) << c.what;
            EXPECT_EQ(url->host, "safepay") << c.what;
            EXPECT_EQ(viaUrl[0].value("resultStatus", ""), "9000") << c.what;
        }
        if (c.expectCallback) {
            EXPECT_EQ(viaCallback[0].value("resultStatus", ""), "9000") << c.what;
        }
    }
}

TEST_F(AlipayServiceTest, ScriptedOutcomesReachTheAppUnchanged) {
    installAppShell();
    struct Case {
        std::string status;
        std::string memo;
    };
    const Case cases[] = {
        {"9000", ""},
        {"6001", "用户中途取消"},
        {"6002", "网络连接出错"},
        {"4000", "a&b=c?d e%"},
    };
    for (const auto& c : cases) {
        viaUrl.clear();
        // The scripted status and memo apply to the payOrder calls that follow.
        alipay().setOutcome(c.status, c.memo);
        alipay().payOrder("order", "vomoapp", callback());
        loop().runUntilIdle();
        ASSERT_EQ(viaUrl.size(), 1u) << c.status;
        EXPECT_EQ(viaUrl[0].value("resultStatus", ""), c.status);
        EXPECT_EQ(viaUrl[0].value("memo", ""), c.memo);
        // Only the success status 9000 carries the order string back as "result". Every other
        // status leaves it empty.
        EXPECT_EQ(viaUrl[0].value("result", ""), c.status == "9000" ? "order" : "");
    }
    EXPECT_TRUE(viaCallback.empty());
    // Four orders are recorded, one per case, with the order string and scheme kept as given.
    ASSERT_EQ(alipay().payments().size(), 4u);
    EXPECT_EQ(alipay().payments()[0].orderString, "order");
    EXPECT_EQ(alipay().payments()[0].scheme, "vomoapp");
}

TEST_F(AlipayServiceTest, AnEmptyOrderFails) {
    // An empty order is answered through the callback with status 4000.
    alipay().payOrder("", "vomoapp", callback());
    loop().runUntilIdle();
    ASSERT_EQ(viaCallback.size(), 1u);
    EXPECT_EQ(viaCallback[0].value("resultStatus", ""), "4000");
}

TEST_F(AlipayServiceTest, ResultAddressesAreReadOnlyForTheirOwnHost) {
    struct Case {
        const char* what;
        std::string url;
        bool payment;
        bool auth;
    };
    // The payment reader accepts only host "safepay" and the sign-in reader only host
    // "platformapi". Another host, or text that is not an address, calls neither.
    const Case cases[] = {
        {"payment result", "vomoapp://safepay/?resultStatus=9000", true, false},
        {"sign-in result", "vomoapp://platformapi/startapp?resultStatus=9000", false, true},
        {"another host", "vomoapp://pay/?ret=0", false, false},
        {"not an address", "safepay", false, false},
    };
    for (const auto& c : cases) {
        int payment = 0, auth = 0;
        // The counts are checked right after these calls without running the loop, so both readers
        // answer synchronously.
        alipay().processOrderWithPaymentResult(c.url, [&](const nlohmann::json& dic) {
            ++payment;
            EXPECT_EQ(dic.value("resultStatus", ""), "9000");
        });
        alipay().processAuthResult(c.url, [&](const nlohmann::json&) { ++auth; });
        EXPECT_EQ(payment, c.payment ? 1 : 0) << c.what;
        EXPECT_EQ(auth, c.auth ? 1 : 0) << c.what;
    }
}

}  // namespace
}  // namespace platform::services
