/*
 * Drives the back end's mall address and area requests through plain GETs and checks the JSON each
 * reply wraps in "0(" … ");". The fixture's mall() strips that wrapper, add() and list() build the
 * save and list requests on it, and twice() escapes free text the way those requests expect.
 * login() switches the member between requests, so each step acts for whoever logged in last, and
 * the later checks depend on the earlier steps of the same test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

using nlohmann::json;

class MallAddressRequestsTest : public BackendTest {
  protected:
    /// A mall GET's JSON, inside its "0(" … ");".
    json mall(const std::string& pathAndQuery) {
        auto result = get(pathAndQuery);
        EXPECT_TRUE(result);
        // Fewer than four bytes cannot hold the wrapper, and substr's count would underflow; the
        // null answered lets the callers' lookups still run and fail as mismatches.
        if (!result || result->body.size() < 4)
            return nullptr;
        // Drops two bytes at each end: for "0({"a":1});", 11 bytes, it parses the 7 from offset 2.
        // With exceptions off, text that is not JSON comes back as a discarded value rather than a
        // throw.
        return json::parse(result->body.substr(2, result->body.size() - 4), nullptr, false);
    }
    /// One pass of the mall requests' escaping: the app's, with & = + escaped as well.
    static std::string mallEscape(const std::string& text) {
        std::string escaped;
        // Each of & = + is escaped after the app's pass, so none of them is read as part of the
        // query's own syntax when the request is split and decoded.
        for (char c : appEscape(text)) {
            if (c == '&')
                escaped += "%26";
            else if (c == '=')
                escaped += "%3D";
            else if (c == '+')
                escaped += "%2B";
            else
                escaped += c;
        }
        return escaped;
    }
    /// What the add and revise requests send for a free text.
    static std::string twice(const std::string& text) { return mallEscape(mallEscape(text)); }

    // Saves an address for the logged-in member; only the name and street vary, and the province,
    // city and district codes stay fixed, with their names escaped twice like the free text.
    json add(const std::string& realName, const std::string& street) {
        return mall(
            "/mall/member/memberAddress/mobileSaveAddress.ihtml?jsonpCallback=0&realName=" + twice(realName) +
            "&telephone=&cellphone=13900139000&email=&province=460000&provinceName=" + twice("海南省") +
            "&city=460100&cityName=" + twice("海口市") + "&district=460106&districtName=" + twice("龙华区") +
            "&address=" + twice(street) + "&zipcode=570105");
    }
    json list() {
        // The not-logged-in refusal has no address list, so indexing it gives null rather than an
        // array.
        return mall("/mall/member/memberAddress/mobileMyAddress.ihtml?jsonpCallback=0")["memberAddressList"];
    }
};

TEST_F(MallAddressRequestsTest, TheAreaListsAreTheRegionsLevelByLevel) {
    // Each level is asked for by its parent's code: the provinces, then the cities under 460000,
    // then the districts under 460200, of which there are four.
    EXPECT_EQ(mall("/mall/commonarea/mobileGetProvinces.ihtml?jsonpCallback=0")["provinces"],
              json::parse(R"([{"tNo":"460000","name":"海南省"}])"));
    EXPECT_EQ(
        mall("/mall/commonarea/mobileGetCities.ihtml?jsonpCallback=0&isFresh=0&parentNo=460000")["cities"],
        json::parse(R"([{"tNo":"460100","name":"海口市"},{"tNo":"460200","name":"三亚市"}])"));
    EXPECT_EQ(mall("/mall/commonarea/mobileGetDistricts.ihtml?jsonpCallback=0&isFresh=0&parentNo=460200")
                  ["districts"]
                      .size(),
              4u);
    // An empty parentNo is not an error; the reply succeeds with an empty district array.
    const json none = mall("/mall/commonarea/mobileGetDistricts.ihtml?jsonpCallback=0&isFresh=0&parentNo=");
    EXPECT_EQ(none["result"], true);
    EXPECT_EQ(none["districts"], json::array());
}

TEST_F(MallAddressRequestsTest, EachMemberKeepsHisOwnBookWithOneDefault) {
    // Before any login the list is refused with the not-logged-in message.
    EXPECT_EQ(mall("/mall/member/memberAddress/mobileMyAddress.ihtml?jsonpCallback=0")["message"],
              "未登录，请先登录");
    login(kNewMember);
    // kNewMember starts with an empty book.
    EXPECT_EQ(list(), json::array());

    // Names and streets decoded twice; an ampersand or an equals sign stays in its text.
    const json first = add("A&B=张三", "滨海大道1号 2单元");
    ASSERT_EQ(first["result"], true) << first;
    EXPECT_EQ(first["memberAddress"]["realName"], "A&B=张三");
    EXPECT_EQ(first["memberAddress"]["address"], "滨海大道1号 2单元");
    EXPECT_EQ(first["memberAddress"]["cityName"], "海口市");
    // The first address saved becomes the default, and the next one saved does not.
    EXPECT_EQ(first["memberAddress"]["isdefault"], "1");
    const json second = add("李四", "龙昆南路2号");
    EXPECT_EQ(second["memberAddress"]["isdefault"], "0");
    const std::string firstNo = first["memberAddress"]["addressNo"];
    const std::string secondNo = second["memberAddress"]["addressNo"];

    // A name of only a space counts as missing, and an empty street is refused; neither is added,
    // so the book still holds two entries below.
    EXPECT_EQ(add(" ", "x")["message"], "请填写收货人姓名");
    EXPECT_EQ(add("王五", "")["message"], "请填写详细地址");

    // Revised with the default flag, the second becomes the one default.
    const json revised = mall(
        "/mall/member/memberAddress/mobileUpdateAddress.ihtml?jsonpCallback=0&addressNo=" + secondNo +
        "&realName=" + twice("李四") +
        "&telephone=0898&cellphone=13900139000&email=a@b.cn&province=460000&provinceName=" + twice("海南省") +
        "&city=460200&cityName=" + twice("三亚市") + "&district=460202&districtName=" + twice("海棠区") +
        "&address=" + twice("海棠北路9号") + "&zipcode=572013&isdefault=1");
    EXPECT_EQ(revised["memberAddress"]["address"], "海棠北路9号");
    EXPECT_EQ(revised["memberAddress"]["telephone"], "0898");
    // The list keeps the order of saving: the first now "0", the revised second "1", so making one
    // default cleared the other.
    json book = list();
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[0]["isdefault"], "0");
    EXPECT_EQ(book[1]["isdefault"], "1");

    // Another member neither sees nor changes them.
    login(kSampleMember);
    // These two are kSampleMember's own addresses, not the new member's.
    EXPECT_EQ(list().size(), 2u);
    // Both the delete and the set-default request answer the same not-found message for another
    // member's number rather than acting on it.
    for (const char* path : {"mobileDelAddress", "mobileSetDefaultAddress"}) {
        EXPECT_EQ(mall("/mall/member/memberAddress/" + std::string(path) +
                       ".ihtml?jsonpCallback=0&addressNo=" + firstNo)["message"],
                  "地址不存在");
    }

    // Deleting the default leaves the other one the default.
    login(kNewMember);
    EXPECT_EQ(mall("/mall/member/memberAddress/mobileDelAddress.ihtml?jsonpCallback=0&addressNo=" +
                   secondNo)["result"],
              true);
    // Only the first address remains, and it has been made the default.
    book = list();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0]["addressNo"], firstNo);
    EXPECT_EQ(book[0]["isdefault"], "1");
}

TEST_F(MallAddressRequestsTest, TheConsigneeOfAnOrderIsTheMembersOwn) {
    EXPECT_EQ(mall("/mall/order/trade/mobileGetSuperData.ihtml?jsonpCallback=0&orderNo=401")["message"],
              "未登录，请先登录");
    login(kSampleMember);
    const json delivered = mall("/mall/order/trade/mobileGetSuperData.ihtml?jsonpCallback=0&orderNo=401");
    EXPECT_EQ(delivered["orderAddress"]["superDate"], "1");
    EXPECT_EQ(delivered["orderAddress"]["address"], "滨海大道88号椰风大厦12楼");
    EXPECT_EQ(delivered["orderAddress"]["deliveryData"], "2026-12-14");
    EXPECT_EQ(mall("/mall/order/trade/mobileGetSuperData.ihtml?jsonpCallback=0&orderNo=402")["orderAddress"]
                                                                                            ["superDate"],
              "2");
    const json withFees =
        mall("/mall/member/memberAddress/mobileDefaultAddress.ihtml?jsonpCallback=0&orderNo=401");
    EXPECT_EQ(withFees["defaultAddress"]["realName"], "李青禾");
    EXPECT_EQ(withFees["feeTotal"], "126.00");
    EXPECT_EQ(withFees["deliveryFeeTotal"], "8.00");
    EXPECT_EQ(mall("/mall/order/trade/mobileGetClientAddress.ihtml?jsonpCallback=0")["addressList"].size(),
              2u);

    login(kNewMember);
    for (const char* path : {"order/trade/mobileGetSuperData", "member/memberAddress/mobileDefaultAddress",
                             "member/memberAddress/mobileDefaultAddressTwo"}) {
        EXPECT_EQ(mall("/mall/" + std::string(path) + ".ihtml?jsonpCallback=0&orderNo=401")["message"],
                  "订单不存在")
            << path;
    }
}

}  // namespace
}  // namespace vomo::test
