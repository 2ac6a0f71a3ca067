/*
 * Checks the URLs, records and refusals of the checkout requests of RequestManager, each answered
 * with a mall reply by the fixture's server. targetOf sends one request and returns the target the
 * server saw, so each expectation compares a full path and query string. These show which values a
 * request escapes twice, once or not at all, and the order of its parameters. The other tests read
 * the records each completion receives, check that a refusal reaches the caller as a plain reply
 * without an error, and check the lines buy now writes to the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CCouponModel.h"
#include "app/Mall/QKB2COrderModel.h"
#include "app/Mall/QKB2CPayTypeModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallCheckoutRequestsTest : public MallFixture {
  protected:
    /// The target of the one request `send` makes, answered with `reply`.
    std::string targetOf(const std::string& path, const std::function<void()>& send,
                         const std::string& reply = R"({"result":true})") {
        server.replyOnce(path, mall(reply));
        const std::size_t before = server.requestCount();
        send();
        EXPECT_TRUE(settleRequests());
        // Exactly one new request proves the last target belongs to send; a failed settle or count
        // is recorded, but the target is still returned for the caller's own check.
        EXPECT_EQ(server.requestCount(), before + 1) << path;
        return server.lastRequest().target;
    }
};

TEST_F(MallCheckoutRequestsTest, TheCheckoutAddressesEscapeEachValueAtItsLevel) {
    platform::foundation::LogCapture log;
    const std::string delivery = "/mall/order/trade/mobileSaveOrderDelivery.ihtml";
    // Only deliveryId varies between the two calls, so the two targets differ by nothing but what
    // deliveryId changes.
    auto deliver = [this](const char* deliveryId) {
        manager->requestSaveOrderDistributionWithOrderNo(
            std::string("O1"), std::string("张三"), std::string("13800138000"), std::string(deliveryId),
            std::string("2015-06-01"), std::string("9:00-12:00"), std::string("Road 1"), nullptr);
    };
    // With deliveryId 1 the query carries realName escaped twice and cellphone as given.
    // deliveryTime keeps its ':' and deliveryAddress is escaped twice: "Road 1" gives
    // "Road%25201", as the space's %20 is escaped again. The date goes last, under deliveryData.
    EXPECT_EQ(targetOf(delivery, [&] { deliver("1"); }),
              delivery +
                  "?jsonpCallback=0&orderNo=O1&realName=%25E5%25BC%25A0%25E4%25B8%2589&cellphone=13800138000"
                  "&deliveryId=1&deliveryTime=9:00-12:00&deliveryAddress=Road%25201&deliveryData="
                  "2015-06-01");
    // With deliveryId 3 realName and cellphone are left out of the query; the remaining parameters
    // are unchanged.
    EXPECT_EQ(targetOf(delivery, [&] { deliver("3"); }),
              delivery +
                  "?jsonpCallback=0&orderNo=O1&deliveryId=3&deliveryTime=9:00-12:00"
                  "&deliveryAddress=Road%25201&deliveryData=2015-06-01");
    // For this branch the log records the id and a urlStr3 line carrying the full http URL.
    EXPECT_TRUE(log.contains("requestSaveOrderDistributionWithOrderNo:orderStates->deliveryId :3"));
    EXPECT_TRUE(log.contains("requestSaveOrderDistributionWithOrderNo:orderStates->urlStr3 :http://"));

    const std::string invoice = "/mall/order/trade/mobileViewSaveInvoice.ihtml";
    // The invoice values are escaped once only, a space giving %20, and useInvoice=1 ends the
    // query.
    EXPECT_EQ(targetOf(invoice,
                       [&] {
                           manager->requestSaveOrderInvoiceWithOrderNo(
                               std::string("501"), std::string("1"), std::string("1"), std::string("2"),
                               std::string("ACME Ltd"), std::string("办公用品"), nullptr);
                       }),
              invoice +
                  "?jsonpCallback=0&orderNo=501&invoiceType=1&invoiceTitleType=2&invoiceTitle=ACME%20Ltd"
                  "&detail=%E5%8A%9E%E5%85%AC%E7%94%A8%E5%93%81&useInvoice=1");

    const std::string commit = "/mall/order/trade/mobileSubmitTrade.ihtml";
    // An empty buyer message still adds buyerMessage with no value, and plain text goes as given.
    for (const char* message : {"", "abc"}) {
        EXPECT_EQ(
            targetOf(
                commit,
                [&] { manager->requestCommitOrderWith(std::string("501"), std::string(message), nullptr); }),
            commit + "?jsonpCallback=0&orderNo=501&buyerMessage=" + message);
    }
    // The message is escaped once: "A&B" becomes "A%26B", so its '&' cannot split the query.
    EXPECT_EQ(
        targetOf(commit,
                 [&] { manager->requestCommitOrderWith(std::string("501"), std::string("A&B"), nullptr); }),
        commit + "?jsonpCallback=0&orderNo=501&buyerMessage=A%26B");

    const std::string coupons = "/mall/myCoupons/mobileQueryCoupones.ihtml";
    // pageNo goes before menuIndex, the reverse of the argument order.
    EXPECT_EQ(targetOf(coupons, [&] { manager->requestMyCouponsWith(std::string("1"), 2, nullptr); }),
              coupons + "?jsonpCallback=0&pageNo=2&menuIndex=1");
    const std::string apply = "/mall/order/trade/mobileUserCoupons.ihtml";
    // Both coupon calls put couponsNo before orderNo, again the reverse of the argument order.
    EXPECT_EQ(targetOf(apply,
                       [&] {
                           manager->requestSelectedCouponsWithOrderNo(std::string("501"), std::string("88"),
                                                                      nullptr);
                       }),
              apply + "?jsonpCallback=0&couponsNo=88&orderNo=501");
    const std::string takeOff = "/mall/order/trade/mobileDelCoupons.ihtml";
    EXPECT_EQ(
        targetOf(
            takeOff,
            [&] { manager->requestDelCouponsWithOrderNo(std::string("501"), std::string("88"), nullptr); }),
        takeOff + "?jsonpCallback=0&couponsNo=88&orderNo=501");
    const std::string activate = "/mall/myCoupons/mobileRegisterNewCoupon.ihtml";
    // The coupon number is escaped once, a space giving %20.
    EXPECT_EQ(targetOf(activate,
                       [&] { manager->requestActivateCouponsWithCouponNo(std::string("VM 2026"), nullptr); }),
              activate + "?jsonpCallback=0&couponNo=VM%202026");
    const std::string address = "/mall/order/trade/mobileSaveAddress.ihtml";
    // The empty telephone is still sent as "telephone=". Names and places are escaped twice, while
    // cellphone, zipcode, the address number and the order number go as given.
    EXPECT_EQ(targetOf(address,
                       [&] {
                           manager->requestSaveOrderAddrWithaddressNo(
                               std::string("1"), std::string("501"), std::string("张三"), std::string(""),
                               std::string("13800138000"), std::string("海南省"), std::string("海口市"),
                               std::string("龙华区"), std::string("1号"), std::string("570105"), nullptr);
                       }),
              address +
                  "?jsonpCallback=0&addressNo=1&orderNo=501&realName=%25E5%25BC%25A0%25E4%25B8%2589"
                  "&telephone=&cellphone=13800138000&province=%25E6%25B5%25B7%25E5%258D%2597%25E7%259C%2581"
                  "&city=%25E6%25B5%25B7%25E5%258F%25A3%25E5%25B8%2582"
                  "&district=%25E9%25BE%2599%25E5%258D%258E%25E5%258C%25BA&address=1%25E5%258F%25B7"
                  "&zipcode=570105");
}

// Queues replies on five paths and sends all five requests before a single settle, then checks
// what each completion kept.
TEST_F(MallCheckoutRequestsTest, TheRecordsOfTheCheckoutReplies) {
    // The address carries the reply's own fees over the address's.
    server.replyOnce("/mall/order/trade/mobileSaveAddress.ihtml",
                     mall(R"({"result":true,"deliveryFeeTotal":8,"feeTotal":126,
                              "orderAddress":{"realName":"张三","feeTotal":1,"isdefault":"1"}})"));
    MallRecords<QKB2CAddrListModel> addresses;
    // One text, "1", fills every argument, since only the records matter here.
    const Text s = std::string("1");
    manager->requestSaveOrderAddrWithaddressNo(
        s, s, s, s, s, s, s, s, s, s,
        [&](const auto& list, const MallError&, const json&) { addresses = list; });
    // Delivery and pay channel without `pageFinde`, and with it.
    server.replyOnce("/mall/order/trade/mobileSaveOrderDelivery.ihtml", mall(R"({"result":true})"));
    server.replyOnce("/mall/order/trade/mobileViewSaveChannel.ihtml",
                     mall(R"({"result":true,"pageFinde":[{"address":"1","addressNo":"2"}]})"));
    MallRecords<QKB2COrderModel> orders;
    MallRecords<QKB2CPayTypeModel> payTypes;
    json deliveryReply;
    manager->requestSaveOrderDistributionWithOrderNo(
        s, s, s, s, s, s, s, [&](const auto& list, const MallError&, const json& reply) {
            orders = list;
            deliveryReply = reply;
        });
    manager->requestSaveOrderPayWithOrderNo(
        s, s, [&](const auto& list, const MallError&, const json&) { payTypes = list; });
    // The invoice and the commit pass no records, whatever their reply holds.
    for (const char* path :
         {"/mall/order/trade/mobileViewSaveInvoice.ihtml", "/mall/order/trade/mobileSubmitTrade.ihtml"})
        server.replyOnce(path, mall(R"({"result":true,"pageFinde":[{"a":1}],"orderNo":"501"})"));
    std::vector<MallRecords<json>> empties;
    auto keep = [&empties](const MallRecords<json>& list, const MallError&, const json&) {
        empties.push_back(list);
    };
    manager->requestSaveOrderInvoiceWithOrderNo(s, s, s, s, s, s, keep);
    manager->requestCommitOrderWith(s, s, keep);
    ASSERT_TRUE(settleRequests());

    ASSERT_TRUE(addresses && addresses->size() == 1);
    // The fees come from the top level of the reply, 126 and 8, not from the orderAddress's own
    // feeTotal of 1; isDefault is read from the key isdefault.
    EXPECT_EQ(addresses->front().feeTotal.value(), 126);
    EXPECT_EQ(addresses->front().deliveryFeeTotal.value(), 8);
    EXPECT_EQ(addresses->front().isDefault.value(), "1");
    // A delivery reply without pageFinde still gives a list, empty rather than null, and the raw
    // reply is passed on as it came.
    ASSERT_TRUE(orders);
    EXPECT_TRUE(orders->empty());
    EXPECT_EQ(deliveryReply, json({{"result", true}}));
    // The pay channel's single pageFinde entry gives one record whose payType is "1" and
    // consignerType "2", the values that entry holds under address and addressNo.
    ASSERT_TRUE(payTypes && payTypes->size() == 1);
    EXPECT_EQ(payTypes->front().payType.value(), "1");
    EXPECT_EQ(payTypes->front().consignerType.value(), "2");
    // Two lists arrive, one from the invoice and one from the commit, and both are empty even
    // though their reply held a pageFinde entry.
    ASSERT_EQ(empties.size(), 2u);
    for (const auto& list : empties) {
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->empty());
    }
}

// Five requests share MallErrorReplyCompletion. A reply with result false reaches it with no error
// and the whole parsed reply, so the caller has to read the message itself.
TEST_F(MallCheckoutRequestsTest, ARefusalReachesTheCallerAsTheReply) {
    const std::string refused = R"({"result":false,"message":"该优惠券不可用于此订单"})";
    struct Case {
        const char* name;
        const char* path;
        std::function<void(RequestManager&, MallErrorReplyCompletion)> send;
    };
    const Text s = std::string("501");
    const std::vector<Case> cases = {
        {"select promotion", "/mall/fullpreferentialMobile/selectActivity.ihtml",
         [s](RequestManager& m, MallErrorReplyCompletion c) {
             m.requestB2CSelectedActivityForOrderWithOrderNo(s, s, s, c);
         }},
        {"remove promotion", "/mall/fullpreferentialMobile/removeActivity.ihtml",
         [s](RequestManager& m, MallErrorReplyCompletion c) { m.requestB2CCancelActivityWithOrderNo(s, c); }},
        {"confirm", "/mall/order/trade/mobileToConfirmTrade.ihtml",
         [s](RequestManager& m, MallErrorReplyCompletion c) { m.requestConfirmOrderWith(s, c); }},
        {"buy now", "/mall/order/trade/mobileBuyNow.ihtml",
         [s](RequestManager& m, MallErrorReplyCompletion c) {
             m.requestBuyGoodsImmediatelyWithProductNo(s, s, c);
         }},
        {"apply coupon", "/mall/order/trade/mobileUserCoupons.ihtml",
         [s](RequestManager& m, MallErrorReplyCompletion c) {
             m.requestSelectedCouponsWithOrderNo(s, s, c);
         }},
    };
    for (const Case& c : cases) {
        server.replyOnce(c.path, mall(refused));
        bool called = false;
        // called catches a completion that never runs, since that would leave the checks inside it
        // unexercised.
        c.send(*manager, [&](const MallError& error, const json& reply) {
            called = true;
            EXPECT_FALSE(error) << c.name;
            EXPECT_EQ(reply, json::parse(refused)) << c.name;
        });
        ASSERT_TRUE(settleRequests());
        EXPECT_TRUE(called) << c.name;
    }

    // The coupon list: an empty list with the reply on a refusal, and without `pageData`.
    for (const char* reply : {R"({"result":false})", R"({"result":true})"}) {
        server.replyOnce("/mall/myCoupons/mobileQueryCoupones.ihtml", mall(reply));
        MallRecords<QKB2CCouponModel> coupons;
        json got;
        manager->requestMyCouponsWith(std::string("1"), 1,
                                      [&](const auto& list, const MallError&, const json& r) {
                                          coupons = list;
                                          got = r;
                                      });
        ASSERT_TRUE(settleRequests());
        // A refusal and a passing reply without pageData both give a non-null empty list along
        // with the reply.
        ASSERT_TRUE(coupons);
        EXPECT_TRUE(coupons->empty());
        EXPECT_EQ(got, json::parse(reply));
    }
}

// Buy now logs its goods list with goodsNo equal to the order item's prodNo, and sends prodNo and
// num as given.
TEST_F(MallCheckoutRequestsTest, BuyNowLogsItsLinesWithTheOrdersFreshMark) {
    platform::foundation::LogCapture log;
    server.replyOnce("/mall/order/trade/mobileBuyNow.ihtml",
                     mall(R"({"result":true,"orderData":{"isFresh":"1","orderItems":[{"prodNo":"P1"}]}})"));
    manager->requestBuyGoodsImmediatelyWithProductNo(std::string("P1"), std::string("1"), nullptr);
    ASSERT_TRUE(settleRequests());
    EXPECT_TRUE(log.contains(
        "requestBuyGoodsimmediatelyWithProductNo->goodsListArray :(<QKB2CGoodsModel goodsNo=P1"));
    EXPECT_EQ(server.lastRequest().target,
              "/mall/order/trade/mobileBuyNow.ihtml?jsonpCallback=0&prodNo=P1&num=1");
}

}  // namespace
}  // namespace vomo::test
