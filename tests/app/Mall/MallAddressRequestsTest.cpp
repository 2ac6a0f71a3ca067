/*
 * Drives the mall's address, area and consignee requests through the fixture's test server. It
 * checks the exact target each request sends and what each completion receives for passing,
 * failing, non-JSON, empty and transport-error replies. Each test registers replies by path, fires
 * calls on the request manager, then waits on settleRequests before reading results. The text
 * helpers turn lists, errors and replies into strings so that a whole outcome compares in one
 * expectation, with nil marking an absent value.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Mall/QKB2CAddrListModel.h"
#include "app/Mall/QKB2CAddrModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/LogCapture.h"
#include "tests/app/Mall/MallFixture.h"

namespace vomo::test {
namespace {

using nlohmann::json;
using Addresses = MallRecords<QKB2CAddrListModel>;
using Areas = MallRecords<QKB2CAddrModel>;

// Gives nil when the completion got no error, otherwise the error's numeric code as text.
std::string errorText(const MallError& error) {
    return error ? std::to_string(error->code) : std::string("nil");
}
std::string replyText(const json& reply) {
    return reply.is_null() ? "nil" : "reply";
}

// Formats a list as [name:number,...], adding a comma only once the text holds more than its
// bracket; nil marks an absent list, unlike [] for an empty one.
std::string areasText(const Areas& list) {
    if (!list)
        return "nil";
    std::string text = "[";
    for (const QKB2CAddrModel& area : *list)
        text +=
            (text.size() > 1 ? "," : "") + area.addrName.description() + ":" + area.serialNum.description();
    return text + "]";
}

class MallAddressRequestsTest : public MallFixture {
  protected:
    /// The target of the one request `send` makes.
    std::string targetOf(const std::string& path, const std::function<void()>& send) {
        // The reply is registered for every request to the path, so targetOf can be called again
        // on the same path. The count check proves send made exactly one request, so the last
        // request is the one it sent.
        server.reply(path, mall(R"({"result":true})"));
        const std::size_t before = server.requestCount();
        send();
        EXPECT_TRUE(settleRequests());
        EXPECT_EQ(server.requestCount(), before + 1);
        return server.lastRequest().target;
    }
};

TEST_F(MallAddressRequestsTest, AReviseSendsTheNumberFirstTheTextsEscapedTwiceAndTheDefaultFlagLast) {
    const std::string target = targetOf("/mall/member/memberAddress/mobileUpdateAddress.ihtml", [this] {
        manager->requestReviseShippingAddrWithAddressNo(
            std::string("A9"), std::string("1"), std::string("张三"), std::string(""),
            std::string("13800138000"), std::string("a@b.cn"), std::string("310000"), std::string("上海"),
            std::string("310100"), std::string("上海"), std::string("310115"), std::string("浦东"),
            std::string("世纪大道1号"), std::string("200120"), nullptr);
    });
    // The query order differs from the argument order: the second argument, the default flag, goes
    // last as isdefault, and the empty telephone is still sent as an empty pair. Codes, digits and
    // the email pass unchanged. The names and street are escaped twice, so each percent sign from
    // the first escaping shows as %25.
    EXPECT_EQ(target,
              "/mall/member/memberAddress/mobileUpdateAddress.ihtml?jsonpCallback=0&addressNo=A9"
              "&realName=%25E5%25BC%25A0%25E4%25B8%2589&telephone=&cellphone=13800138000&email=a@b.cn"
              "&province=310000&provinceName=%25E4%25B8%258A%25E6%25B5%25B7&city=310100"
              "&cityName=%25E4%25B8%258A%25E6%25B5%25B7&district=310115"
              "&districtName=%25E6%25B5%25A6%25E4%25B8%259C"
              "&address=%25E4%25B8%2596%25E7%25BA%25AA%25E5%25A4%25A7%25E9%2581%25931%25E5%258F%25B7"
              "&zipcode=200120&isdefault=1");
}

TEST_F(MallAddressRequestsTest, AnAmpersandOrEqualsSignInAStreetStaysInsideItsPair) {
    const std::string target = targetOf("/mall/member/memberAddress/mobileSaveAddress.ihtml", [this] {
        manager->requestAddNewShippingAddrWithRealName(
            std::string("A&B"), std::string("0898"), std::string("13800138000"), std::string("a@b.cn"),
            std::string("460000"), std::string("海南省"), std::string("460100"), std::string("海口市"),
            std::string("460106"), std::string("龙华区"), std::string("滨海大道1号&isdefault=1"),
            std::string("570100"), nullptr);
    });
    // A&B becomes A%26B after one escaping and A%2526B after the second, so the ampersand cannot
    // split the pair; the street's equals sign likewise ends up as %253D.
    EXPECT_NE(target.find("&realName=A%2526B&telephone=0898&"), std::string::npos) << target;
    EXPECT_NE(
        target.find("&address=%25E6%25BB%25A8%25E6%25B5%25B7%25E5%25A4%25A7%25E9%2581%25931%25E5%258F%25B7"
                    "%2526isdefault%253D1&zipcode=570100"),
        std::string::npos)
        << target;
    // The add request takes no default-flag argument, so any isdefault pair here could only come
    // from the street text breaking out of its pair.
    EXPECT_EQ(target.find("&isdefault="), std::string::npos);
}

TEST_F(MallAddressRequestsTest, TheAreaAndAddressListsSendWhatTheirRowsSay) {
    // The province and address lists send only jsonpCallback, whatever isFresh holds, even an
    // absent Text.
    for (const Text& isFresh : {Text(), Text("0"), Text("1")}) {
        EXPECT_EQ(
            targetOf("/mall/commonarea/mobileGetProvinces.ihtml",
                     [&] { manager->requestShippingAddrProvinceCompletionWithisFresh(isFresh, nullptr); }),
            "/mall/commonarea/mobileGetProvinces.ihtml?jsonpCallback=0");
        EXPECT_EQ(targetOf("/mall/member/memberAddress/mobileMyAddress.ihtml",
                           [&] { manager->requestShippingAddrListCompletionWithisFresh(isFresh, nullptr); }),
                  "/mall/member/memberAddress/mobileMyAddress.ihtml?jsonpCallback=0");
    }
    // The city and district requests do send isFresh and parentNo, and an empty parentNo is kept
    // as an empty pair.
    EXPECT_EQ(targetOf("/mall/commonarea/mobileGetCities.ihtml",
                       [&] {
                           manager->requestShippingAddrCityWithProvinceWithisFresh(
                               std::string("0"), std::string("460000"), nullptr);
                       }),
              "/mall/commonarea/mobileGetCities.ihtml?jsonpCallback=0&isFresh=0&parentNo=460000");
    EXPECT_EQ(targetOf("/mall/commonarea/mobileGetDistricts.ihtml",
                       [&] {
                           manager->requestShippingAddrDistrictWithCityNoWithisFresh(
                               std::string("1"), std::string(""), nullptr);
                       }),
              "/mall/commonarea/mobileGetDistricts.ihtml?jsonpCallback=0&isFresh=1&parentNo=");
    // An empty address number is sent as an empty value, not dropped.
    for (const char* number : {"A9", ""}) {
        EXPECT_EQ(targetOf("/mall/member/memberAddress/mobileSetDefaultAddress.ihtml",
                           [&] { manager->requestSetDefaultAddrWithAddresNo(std::string(number), nullptr); }),
                  "/mall/member/memberAddress/mobileSetDefaultAddress.ihtml?jsonpCallback=0&addressNo=" +
                      std::string(number));
    }
    EXPECT_EQ(targetOf("/mall/member/memberAddress/mobileDelAddress.ihtml",
                       [&] { manager->requestDeleteAddrWithAddresNo(std::string("A9"), nullptr); }),
              "/mall/member/memberAddress/mobileDelAddress.ihtml?jsonpCallback=0&addressNo=A9");
}

TEST_F(MallAddressRequestsTest, TheAreaListsOutcomes) {
    // The second province has a numeric tNo, which still prints as 440000, so the serial number
    // accepts both strings and numbers.
    const std::string areas =
        R"({"result":true,"provinces":[{"name":"海南省","tNo":"460000"},{"name":"广东省","tNo":440000}],
            "cities":[{"name":"海口市","tNo":"460100"}],"districts":[]})";
    struct Case {
        const char* outcome;
        TestServer::Reply reply;
        std::string provinces;
        std::string cities;
    };
    // Each row gives the province line, whose completion takes no reply, then the city line with a
    // reply marker. A false result or a missing list gives an empty list and no error. A 503 gives
    // an empty list plus -1011. A body that is not JSON gives no list and 3840. An empty body
    // gives neither a list nor an error. The reply reaches the city completion only when the body
    // parsed.
    const std::vector<Case> cases = {
        {"passed", mall(areas), "[海南省:460000,广东省:440000] nil", "[海口市:460100] nil reply"},
        {"passed without a list", mall(R"({"result":true})"), "[] nil", "[] nil reply"},
        {"failed", mall(R"({"result":false,"message":"x"})"), "[] nil", "[] nil reply"},
        {"not JSON", TestServer::Reply::text("0(<x>);"), "nil 3840", "nil 3840 nil"},
        {"no text", TestServer::Reply::text(""), "nil nil", "nil nil nil"},
        {"transport", TestServer::Reply::text("down", 503), "[] -1011", "[] -1011 nil"},
    };
    for (const Case& c : cases) {
        // Registered once per row, so each iteration answers with its own reply.
        server.replyOnce("/mall/commonarea/mobileGetProvinces.ihtml", c.reply);
        server.replyOnce("/mall/commonarea/mobileGetCities.ihtml", c.reply);
        std::vector<std::string> calls;
        manager->requestShippingAddrProvinceCompletionWithisFresh(
            Text(), [&calls](const Areas& list, const MallError& e) {
                calls.push_back(areasText(list) + " " + errorText(e));
            });
        ASSERT_TRUE(settleRequests());
        manager->requestShippingAddrCityWithProvinceWithisFresh(
            std::string("0"), std::string("460000"),
            [&calls](const Areas& list, const MallError& e, const json& reply) {
                calls.push_back(areasText(list) + " " + errorText(e) + " " + replyText(reply));
            });
        ASSERT_TRUE(settleRequests());
        EXPECT_EQ(calls, (std::vector<std::string>{c.provinces, c.cities})) << c.outcome;
    }
}

TEST_F(MallAddressRequestsTest, AddAndReviseGiveOneRecordAndSetDefaultAndDeleteTheReply) {
    struct Case {
        const char* outcome;
        std::string reply;
        std::string record;
        std::string errorReply;
    };
    // On a passing result, add and revise hand over a one-record list even with no memberAddress,
    // and then every field prints as (null). A false result gives an empty list with no error. All
    // four requests pass the reply on, and the reply's isdefault key lands in isDefault.
    const std::vector<Case> cases = {
        {"passed", R"({"result":true,"memberAddress":{"addressNo":"A9","realName":"张三","isdefault":"1"}})",
         "1 A9 张三 1 reply", "nil reply"},
        {"passed without an address", R"({"result":true})", "1 (null) (null) (null) reply", "nil reply"},
        {"failed", R"({"result":false,"message":"地址不存在"})", "0 reply", "nil reply"},
    };
    for (const Case& c : cases) {
        for (const char* path : {"/mall/member/memberAddress/mobileSaveAddress.ihtml",
                                 "/mall/member/memberAddress/mobileUpdateAddress.ihtml",
                                 "/mall/member/memberAddress/mobileSetDefaultAddress.ihtml",
                                 "/mall/member/memberAddress/mobileDelAddress.ihtml"})
            server.replyOnce(path, mall(c.reply));
        std::vector<std::string> calls;
        auto recorded = [&calls](const Addresses& list, const MallError& e, const json& reply) {
            std::string text = list ? std::to_string(list->size()) : "nil";
            if (list && !list->empty())
                text += " " + list->front().addressNo.description() + " " +
                        list->front().realName.description() + " " + list->front().isDefault.description();
            calls.push_back(text + (e ? " error" : "") + " " + replyText(reply));
        };
        auto errorReply = [&calls](const MallError& e, const json& reply) {
            calls.push_back(errorText(e) + " " + replyText(reply));
        };
        // Every argument is the same text because only reply shaping is under test here.
        const Text s = std::string("x");
        manager->requestAddNewShippingAddrWithRealName(s, s, s, s, s, s, s, s, s, s, s, s, recorded);
        manager->requestReviseShippingAddrWithAddressNo(s, s, s, s, s, s, s, s, s, s, s, s, s, s, recorded);
        // Settling between the batches puts both record calls before the two reply-only calls,
        // matching the expected order.
        ASSERT_TRUE(settleRequests());
        manager->requestSetDefaultAddrWithAddresNo(s, errorReply);
        manager->requestDeleteAddrWithAddresNo(s, errorReply);
        ASSERT_TRUE(settleRequests());
        EXPECT_EQ(calls, (std::vector<std::string>{c.record, c.record, c.errorReply, c.errorReply}))
            << c.outcome;
    }
}

TEST_F(MallAddressRequestsTest, TheConsigneeAfterARevisionIsDeliveredToItsAddressOnlyForDeliveryTypeOne) {
    struct Case {
        json superDate;
        bool delivered;
    };
    // Only the string "1" copies the street into deliveryAddress; the number 1, other strings and
    // a missing key leave it absent.
    for (const Case& c :
         std::vector<Case>{{"1", true}, {1, false}, {"2", false}, {"", false}, {nullptr, false}}) {
        json orderAddress = {
            {"address", "世纪大道1号"},    {"realName", "张三"},      {"cellphone", "13800138000"},
            {"provinceName", "上海"},      {"cityName", "上海"},      {"districtName", "浦东"},
            {"feeTotal", "108"},           {"deliveryFeeTotal", "8"}, {"deliveryData", "2026-12-14"},
            {"deliveryTime", "9:00-12:00"}};
        if (!c.superDate.is_null())
            orderAddress["superDate"] = c.superDate;
        // Building the body with json dump keeps each superDate value's exact type, string or
        // number.
        server.replyOnce("/mall/order/trade/mobileGetSuperData.ihtml",
                         mall(json{{"result", true}, {"orderAddress", orderAddress}}.dump()));
        Addresses got;
        manager->requestGetConsignerAddressAfterReviseWith(
            std::string("501"), [&got](const Addresses& list, const MallError&, const json&) { got = list; });
        ASSERT_TRUE(settleRequests());
        ASSERT_TRUE(got && got->size() == 1) << c.superDate;
        const QKB2CAddrListModel& record = got->front();
        EXPECT_EQ(record.deliveryAddress.isPresent(), c.delivered) << c.superDate;
        if (c.delivered) {
            EXPECT_EQ(record.deliveryAddress, record.address);
        }
        // superDate is kept as given in logisticsType, null when missing, and the reply's
        // deliveryData key is read into deliveryDate.
        EXPECT_EQ(record.logisticsType.value(), c.superDate);
        EXPECT_EQ(record.realName.value(), "张三");
        EXPECT_EQ(record.districtName.value(), "浦东");
        EXPECT_EQ(record.feeTotal.value(), "108");
        EXPECT_EQ(record.deliveryFeeTotal.value(), "8");
        EXPECT_EQ(record.deliveryDate.value(), "2026-12-14");
        EXPECT_EQ(record.deliveryTime.value(), "9:00-12:00");
    }
}

TEST_F(MallAddressRequestsTest, TheDefaultConsigneesAreOneRecordEvenWithoutAnAddress) {
    const json address = {{"address", "世纪大道1号"}, {"addressNo", "A9"},      {"cellphone", "13800138000"},
                          {"province", "310000"},     {"provinceName", "上海"}, {"city", "310100"},
                          {"cityName", "上海"},       {"district", "310115"},   {"districtName", "浦东"},
                          {"email", "a@b.cn"},        {"realName", "张三"},     {"telephone", ""},
                          {"zipcode", "200120"},      {"feeTotal", "1"},        {"isdefault", "1"}};
    struct Case {
        const char* name;
        json defaultAddress;
        bool present;
    };
    // Both requests give one record whether defaultAddress is an object, null or missing; the
    // address fields fill in only for an object.
    for (const Case& c :
         std::vector<Case>{{"given", address, true}, {"null", nullptr, true}, {"absent", {}, false}}) {
        SCOPED_TRACE(c.name);
        json reply = {{"result", true}, {"deliveryFeeTotal", 8}, {"feeTotal", 126}};
        if (c.present)
            reply["defaultAddress"] = c.defaultAddress;
        server.replyOnce("/mall/member/memberAddress/mobileDefaultAddress.ihtml", mall(reply.dump()));
        server.replyOnce("/mall/member/memberAddress/mobileDefaultAddressTwo.ihtml", mall(reply.dump()));
        Addresses first, second;
        manager->requestGetUserDefaultConsigAddresCompletionWith(
            std::string("501"),
            [&first](const Addresses& list, const MallError&, const json&) { first = list; });
        manager->requestGetUserDefaultConsigAddresAtSelectPayWayWith(
            std::string("501"),
            [&second](const Addresses& list, const MallError&, const json&) { second = list; });
        ASSERT_TRUE(settleRequests());
        ASSERT_TRUE(first && first->size() == 1);
        ASSERT_TRUE(second && second->size() == 1);
        const bool given = c.defaultAddress.is_object();
        // The fees come from the reply's top level, 126 and 8, not from the address's own feeTotal
        // of 1.
        EXPECT_EQ(first->front().feeTotal.value(), 126);
        EXPECT_EQ(first->front().deliveryFeeTotal.value(), 8);
        EXPECT_EQ(first->front().realName.isPresent(), given);
        EXPECT_EQ(first->front().zipcode.isPresent(), given);
        EXPECT_EQ(first->front().email.isPresent(), given);
        // The address's isdefault of 1 is not read into isDefault here.
        EXPECT_FALSE(first->front().isDefault.isPresent());
        EXPECT_EQ(second->front().realName.isPresent(), given);
        EXPECT_EQ(second->front().districtName.isPresent(), given);
        // The payment-way step reads the names and the street only.
        EXPECT_FALSE(second->front().addressNo.isPresent());
        EXPECT_FALSE(second->front().zipcode.isPresent());
        EXPECT_FALSE(second->front().feeTotal.isPresent());
    }
}

TEST_F(MallAddressRequestsTest, ThePickUpPointsAreTheReplysDictionariesAndLogAsAddrArray) {
    platform::foundation::LogCapture log;
    server.replyOnce(
        "/mall/order/trade/mobileGetClientAddress.ihtml",
        mall(R"({"result":true,"addressList":[{"name":"椰风自提点","id":3},{"name":"海口站"}]})"));
    MallRecords<json> got;
    manager->requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion(
        [&got](const MallRecords<json>& list, const MallError&, const json&) { got = list; });
    ASSERT_TRUE(settleRequests());
    ASSERT_TRUE(got);
    // The points are the reply's own dictionaries, unchanged and in order, with no model
    // conversion.
    EXPECT_EQ(*got, (std::vector<json>{{{"name", "椰风自提点"}, {"id", 3}}, {{"name", "海口站"}}}));
    // The log label is addrArray even though the list holds pick-up points.
    EXPECT_TRUE(log.contains("requestGetZEBBuildingPickUpAddresAtSelectPayWayCompletion->addrArray :("));
    EXPECT_EQ(server.lastRequest().target, "/mall/order/trade/mobileGetClientAddress.ihtml?jsonpCallback=0");
}

TEST_F(MallAddressRequestsTest, TheListsLogUnderTheirLabels) {
    platform::foundation::LogCapture log;
    server.reply("/mall/commonarea/mobileGetProvinces.ihtml",
                 mall(R"({"result":true,"provinces":[{"name":"海南省","tNo":"460000"}]})"));
    server.reply("/mall/commonarea/mobileGetCities.ihtml", mall(R"({"result":true,"cities":[]})"));
    server.reply("/mall/member/memberAddress/mobileDefaultAddress.ihtml", mall(R"({"result":true})"));
    manager->requestShippingAddrProvinceCompletionWithisFresh(Text(), nullptr);
    manager->requestShippingAddrCityWithProvinceWithisFresh(std::string("0"), std::string("460000"), nullptr);
    manager->requestGetUserDefaultConsigAddresCompletionWith(std::string("501"), nullptr);
    ASSERT_TRUE(settleRequests());
    // The province request logs URL and response together in one entry. The city request logs the
    // URL alone and logs its list under the provincesArray label. Each list entry is counted
    // exactly once.
    EXPECT_TRUE(log.contains("requestShippingAddrProvinceCompletion->urlStr->responseStr :0("));
    EXPECT_EQ(
        log.count("requestShippingAddrProvinceCompletion->provincesArray :(<QKB2CAddrModel addrName=海南省 "
                  "serialNum=460000>)"),
        1);
    EXPECT_TRUE(log.contains("requestShippingAddrCityCompletion->urlStr :"));
    EXPECT_FALSE(log.contains("requestShippingAddrCityCompletion->responseStr"));
    EXPECT_EQ(log.count("requestShippingAddrCityCompletion->provincesArray :()"), 1);
    // The consignee list logs each record in its model's description form.
    EXPECT_TRUE(log.contains("requestGetUserDefaultConsigAddresCompletion->addrArray :(<QKB2CAddrListModel"));
}

TEST_F(MallAddressRequestsTest, SavingTheOrderAddressSendsNothingAndNeverCalls) {
    bool called = false;
    manager->requestSaveOrderDeliveryAddressCompletion(
        [&called](const json&, const MallError&) { called = true; });
    manager->requestSaveOrderDeliveryAddressCompletion(nullptr);
    // Advancing the fixture's clock by 30 gives any delayed work a chance to run. Yet neither
    // call, with a completion or with none, sends a request or calls back.
    advance(30);
    ASSERT_TRUE(settleRequests());
    EXPECT_FALSE(called);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace vomo::test
