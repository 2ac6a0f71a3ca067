/*
 * Exercises the coupon endpoints of a running backend through the BackendTest helpers: each test
 * logs in as a fixture member where the request needs a session, sends listing, activation, claim,
 * nearby-search or shop-check requests, and checks the JSON reply's code, msg and obj fields.
 * Server state carries over within a test, so a claim or activation changes what later listings in
 * the same test return. couponNames and near wrap the two request shapes that recur across tests.
 */
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/tools/backend/BackendTest.h"

namespace vomo::test {
namespace {

class CouponRequestsTest : public BackendTest {
  protected:
    // Fetches page 1 (size 10) of the member's coupons in the given state and returns each row's
    // couponsName in reply order. A page without rows gives an empty vector, because indexing a
    // missing key on a non-const nlohmann json yields null and iterating null runs no times.
    std::vector<std::string> couponNames(const std::string& state) {
        auto reply = getJsonp(
            page("panomall/coupon/searchCouponV2", {{"couponsState", state}, {"page", "1"}, {"size", "10"}}));
        EXPECT_EQ(reply["code"], "0");
        std::vector<std::string> names;
        for (const auto& c : reply["obj"]["rows"])
            names.push_back(c["couponsName"]);
        return names;
    }

    // Returns a fresh parameter set each call, so tests can add or replace keys without affecting
    // other requests.
    static httplib::Params near() {
        return {{"latitude", "20.03"},
                {"longitude", "110.34"},
                {"pageNo", "1"},
                {"pageSize", "10"},
                {"callback", "0"}};
    }
};

TEST_F(CouponRequestsTest, ANewMembersFirstLoginBringsTheCouponItIsToldOf) {
    login(kNewMember);
    // The first login grants exactly one unused coupon.
    EXPECT_EQ(couponNames("0"), (std::vector<std::string>{"新人5元券"}));
    login(kNewMember);
    // A second login leaves the list unchanged, so the login grant is not repeated.
    EXPECT_EQ(couponNames("0"), (std::vector<std::string>{"新人5元券"})) << "only the first login brings one";
}

TEST_F(CouponRequestsTest, AnEmptyPageOfCouponsLeavesItsRowsOut) {
    // The coupon lists tell "nothing here" by a page without rows; one listing none shows a blank list.
    login(kNewMember);
    // A new member has nothing in states 1 and 2. Each reply still carries total 0 and pageNo 1
    // even though rows is absent.
    for (const char* state : {"1", "2"}) {
        auto reply = getJsonp(
            page("panomall/coupon/searchCouponV2", {{"couponsState", state}, {"page", "1"}, {"size", "10"}}));
        EXPECT_EQ(reply["code"], "0") << state;
        EXPECT_FALSE(reply["obj"].contains("rows")) << state << ": " << reply;
        EXPECT_EQ(reply["obj"]["total"], 0) << state;
        EXPECT_EQ(reply["obj"]["pageNo"], 1) << state;
    }
    // The state-0 list still holds the coupon from the first login.
    auto held = getJsonp(
        page("panomall/coupon/searchCouponV2", {{"couponsState", "0"}, {"page", "1"}, {"size", "10"}}));
    EXPECT_EQ(held["obj"]["rows"].size(), 1u) << "the first login's coupon";
}

TEST_F(CouponRequestsTest, ActivatingByCodeAddsTheCouponOnce) {
    login(kNewMember);
    auto activated =
        getJsonp("dezi/order/trade/bindUserCouponsV3.ihtml?callback=0&couponsNo=CP0002&tavikCode=ab+c=");
    // On success the activated coupon is added after the one from login.
    EXPECT_EQ(activated["code"], "0") << activated;
    EXPECT_EQ(couponNames("0"), (std::vector<std::string>{"新人5元券", "鲜果园满50减10"}));

    // Each refusal is answered with code "-1" and a message of its own: a code already held, an
    // expired coupon, an unknown code and an empty code.
    const std::vector<std::pair<std::string, std::string>> refused = {{"CP0002", "您已领取过该优惠券"},
                                                                      {"CP0006", "优惠券已过期"},
                                                                      {"NOPE", "优惠码无效"},
                                                                      {"", "请输入优惠码"}};
    for (const auto& [code, msg] : refused) {
        auto reply = getJsonp("dezi/order/trade/bindUserCouponsV3.ihtml?callback=0&couponsNo=" + code +
                              "&tavikCode=x");
        EXPECT_EQ(reply["code"], "-1") << code;
        EXPECT_EQ(reply["msg"], msg) << code;
    }
    // Refused activations leave state 1 empty. This comparison relies on couponNames returning an
    // empty vector when rows is absent.
    EXPECT_EQ(couponNames("1"), std::vector<std::string>{});
}

TEST_F(CouponRequestsTest, TheSampleMembersCouponsAreInEveryStateAndExpireOnTheClock) {
    login(kSampleMember);
    // The sample member holds twelve unused coupons, so page 1 shows only ten of them.
    EXPECT_EQ(couponNames("0"),
              (std::vector<std::string>{"便利店3元券", "新人5元券", "便利店满100减15", "饮料酒水满30减4",
                                        "烘焙满40减6", "连锁门店满80减12", "椰城粮油满100减10",
                                        "鲜果园满30减5", "超市满80减10", "花店满99减15"}))
        << "the first page of twelve";
    EXPECT_EQ(couponNames("1"), (std::vector<std::string>{"超市满50减8", "端午10元券"}))
        << "the history's state: used and expired together";
    // Expired coupons appear in both state 1 and state 2, while used ones appear only in state 1.
    EXPECT_EQ(couponNames("2"), (std::vector<std::string>{"端午10元券"}));

    // Advances the clock by 26 × 86400, the seconds in 26 days. Most unused coupons then move to
    // state 2, including two that were on the second unused page before.
    pass(26 * 86400);
    EXPECT_EQ(couponNames("0"),
              (std::vector<std::string>{"新人5元券", "连锁门店满80减12", "椰城粮油满100减10"}));
    EXPECT_EQ(couponNames("2"),
              (std::vector<std::string>{"便利店3元券", "便利店满100减15", "饮料酒水满30减4", "端午10元券",
                                        "烘焙满40减6", "鲜果园满30减5", "超市满80减10", "花店满99减15",
                                        "药房满40减5", "烘焙满60减8"}));
}

TEST_F(CouponRequestsTest, StateOneAnswersTheUsedAndTheExpiredEachWithItsOwnState) {
    login(kSampleMember);
    auto reply = getJsonp(
        page("panomall/coupon/searchCouponV2", {{"couponsState", "1"}, {"page", "1"}, {"size", "10"}}));
    // ASSERT rather than EXPECT, because the indexing below needs both rows to exist.
    ASSERT_EQ(reply["obj"]["rows"].size(), 2u);
    EXPECT_EQ(reply["obj"]["total"], 2);
    EXPECT_EQ(reply["obj"]["rows"][0]["couponsState"], 1);
    EXPECT_EQ(reply["obj"]["rows"][1]["couponsState"], 2);
    auto unused = getJsonp(
        page("panomall/coupon/searchCouponV2", {{"couponsState", "0"}, {"page", "2"}, {"size", "10"}}));
    // Twelve unused coupons minus ten on page 1 leaves 2 on page 2.
    EXPECT_EQ(unused["obj"]["rows"].size(), 2u) << "twelve not used: a second page";
    EXPECT_EQ(unused["obj"]["rows"][0]["couponsState"], 0);
}

TEST_F(CouponRequestsTest, ActivationCodesGrantTheirCouponOnce) {
    auto activate = [this](const std::string& code) {
        return getJsonp("dezi/order/trade/bindUserCouponsV3.ihtml?callback=0&couponsNo=" + code +
                        "&tavikCode=x");
    };
    login(kSampleMember);
    // On success the reply names the granted coupon in obj.couponsName.
    auto done = activate("QHDJ2026SUMMER000001");
    ASSERT_EQ(done["code"], "0") << done;
    EXPECT_EQ(done["msg"], "激活成功");
    EXPECT_EQ(done["obj"]["couponsName"], "夏日饮品满20减3");

    // Reusing the code just activated, using another already-used code and using an unknown code
    // are each refused with "-1".
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"QHDJ2026SUMMER000001", "该优惠码已被使用"},
        {"QHDJ2026SPRING000001", "该优惠码已被使用"},
        {"QHDJ2026UNKNOWN00001", "优惠码无效"}};
    for (const auto& [code, msg] : refused) {
        auto reply = activate(code);
        EXPECT_EQ(reply["code"], "-1") << code;
        EXPECT_EQ(reply["msg"], msg) << code;
    }
    login(kNewMember);
    // The same code is refused for a different member, so a code is spent for everyone once used.
    EXPECT_EQ(activate("QHDJ2026SUMMER000001")["msg"], "该优惠码已被使用") << "a code grants once, to anyone";
}

TEST_F(CouponRequestsTest, NearbyCouponsSayWhichTheMemberHoldsAndCanBeClaimed) {
    login(kNewMember);
    // Lists the offered coupons of shops near the point, 10 per page, each row with a claim state.
    auto list = postJsonp("/dezi/outlet/coupons/findCouponsByOutlet.ihtml", near());
    ASSERT_EQ(list["code"], "0");
    const auto& rows = list["obj"]["rows"];
    std::vector<std::string> numbers;
    for (const auto& row : rows)
        numbers.push_back(row["couponsNo"]);
    EXPECT_EQ(numbers, (std::vector<std::string>{"CP0002", "CP0003", "CP0004", "CP0005", "CP0007", "CP0008",
                                                 "CP0009", "CP0010", "CP0011", "CP0012"}))
        << "the offered ones of the shops near, expired and new-member coupons left out";
    EXPECT_EQ(list["obj"]["hasNext"], 1) << "CP0013 is on the second page";
    // Row 0 starts unclaimed (fetchState 0). Claiming it with its own distributeNo and schemeNo
    // flips it to 1 on the next listing.
    EXPECT_EQ(rows[0]["fetchState"], 0);
    EXPECT_EQ(rows[0]["limitSingleShopId"], "1002");
    EXPECT_EQ(rows[4]["limitCategoryText"], "限饮料酒水使用");

    auto claimed = getJsonp("dezi/outlet/coupons/getCouponsByDistributeNoV3.ihtml?callback=0&distributeNo=" +
                            rows[0]["distributeNo"].get<std::string>() +
                            "&schemeNo=" + rows[0]["schemeNo"].get<std::string>() + "&tavikCode=x");
    EXPECT_EQ(claimed["code"], "0") << claimed;
    auto again = postJsonp("/dezi/outlet/coupons/findCouponsByOutlet.ihtml", near());
    EXPECT_EQ(again["obj"]["rows"][0]["fetchState"], 1);

    httplib::Params far = near();
    // httplib::Params is a multimap, so emplace alone would add a second latitude. Erasing first
    // replaces the value.
    far.erase("latitude");
    far.emplace("latitude", "0.5");
    // A point far from every shop yields no rows.
    EXPECT_EQ(postJsonp("/dezi/outlet/coupons/findCouponsByOutlet.ihtml", far)["obj"]["rows"].size(), 0u);
}

TEST_F(CouponRequestsTest, ShopsAcceptingACouponAreThoseItNames) {
    // Needs no login. The coupon number is added to the same position parameters.
    auto params = near();
    params.emplace("couponsNo", "CP0002");
    auto one = postJsonp("/dezi/outlet/coupons/queryOutletByCouponsNo.ihtml", params);
    ASSERT_EQ(one["obj"]["rows"].size(), 1u);
    EXPECT_EQ(one["obj"]["rows"][0]["shopId"], "1002");
    // Each shop row carries a numeric distance from the given point.
    EXPECT_TRUE(one["obj"]["rows"][0]["distance"].is_number());

    // Replaced by erasing first, for the same multimap reason as above.
    params.erase("couponsNo");
    params.emplace("couponsNo", "CP0001");
    EXPECT_EQ(postJsonp("/dezi/outlet/coupons/queryOutletByCouponsNo.ihtml", params)["obj"]["rows"].size(),
              9u)
        << "every shop near, not the one in 三亚";
}

// Claims report failure with code "1", unlike activation's "-1".
TEST_F(CouponRequestsTest, AClaimAnswersTheCouponInDataAndRefusesWithCodeOne) {
    login(kNewMember);
    auto claim = [this](const std::string& distributeNo, const std::string& schemeNo) {
        return getJsonp("dezi/outlet/coupons/getCouponsByDistributeNoV3.ihtml?callback=0&distributeNo=" +
                        distributeNo + "&schemeNo=" + schemeNo + "&tavikCode=x");
    };
    auto claimed = claim("DS0010", "SCH10");
    ASSERT_EQ(claimed["code"], "0") << claimed;
    // A successful claim returns the coupon under obj.data, not directly under obj.
    EXPECT_EQ(claimed["obj"]["data"]["couponsNo"], "CP0010");
    EXPECT_EQ(claimed["obj"]["data"]["difference"], 1);

    // Refusals cover claiming again, a scheme with none left, an expired coupon and an unknown
    // distribution number.
    const std::vector<std::tuple<std::string, std::string, std::string>> refused = {
        {"DS0010", "SCH10", "您已领取过该优惠券"},
        {"DS0011", "SCH11", "优惠券已抢光"},
        {"DS0006", "SCH06", "优惠券已过期"},
        {"NOPE", "", "优惠券不存在"}};
    for (const auto& [distributeNo, schemeNo, msg] : refused) {
        auto reply = claim(distributeNo, schemeNo);
        EXPECT_EQ(reply["code"], "1") << distributeNo;
        EXPECT_EQ(reply["msg"], msg) << distributeNo;
    }

    // A scheme with a count left hands out that many, then says it is used up.
    auto rows = postJsonp("/dezi/outlet/coupons/findCouponsByOutlet.ihtml", near())["obj"]["rows"];
    std::map<std::string, std::string> canUse;
    for (const auto& row : rows)
        canUse[row["couponsNo"]] = row["schemeCanUsed"];
    // CP0011 reads "0", matching its "none left" refusal above.
    EXPECT_EQ(canUse["CP0011"], "0");
    EXPECT_EQ(canUse["CP0002"], "1");
}

TEST_F(CouponRequestsTest, ACouponForSeveralShopsListsThoseServingThePointNearestFirst) {
    login(kSampleMember);
    auto list = postJsonp("/dezi/outlet/coupons/findCouponsByOutlet.ihtml", near());
    std::map<std::string, nlohmann::json> byNumber;
    for (const auto& row : list["obj"]["rows"])
        byNumber[row["couponsNo"]] = row;
    ASSERT_TRUE(byNumber.count("CP0012"));
    // An empty limitSingleShopId marks a coupon valid at several shops.
    EXPECT_EQ(byNumber["CP0012"]["limitSingleShopId"], "");
    EXPECT_EQ(byNumber["CP0012"]["difference"], 2);
    EXPECT_EQ(byNumber["CP0012"]["fetchState"], 1);
    EXPECT_EQ(byNumber["CP0010"]["difference"], 1);
    EXPECT_EQ(byNumber["CP0002"]["difference"], 2);
    EXPECT_EQ(byNumber["CP0002"]["limitSingleShopId"], "1002");
    // CP0005, which the new member saw, is left out for the sample member because the sample
    // member has used it.
    EXPECT_FALSE(byNumber.count("CP0005")) << "a coupon the member used is neither to claim nor to use";
    EXPECT_EQ(list["obj"]["rows"].size(), 10u);
    EXPECT_EQ(list["obj"]["hasNext"], 0);

    // Shops accepting CP0012 come back nearest first and limited to the shops the coupon names.
    // The total counts only those shops.
    auto params = near();
    params.emplace("couponsNo", "CP0012");
    auto shops = postJsonp("/dezi/outlet/coupons/queryOutletByCouponsNo.ihtml", params)["obj"];
    std::vector<std::string> ids;
    for (const auto& shop : shops["rows"])
        ids.push_back(shop["shopId"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"1006", "1005", "1007"}))
        << "not 2001 in 三亚, nor shops not named";
    EXPECT_EQ(shops["total"], 3);
}

TEST_F(CouponRequestsTest, TheShopCheckRefusesAShopWithoutAHomePage) {
    // Each case gives an outlet id, the expected code and the expected msg. An open shop returns
    // "0" with an empty msg, and both failures return "-1".
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"1001", "0", ""}, {"1009", "-1", "该店铺暂未开通线上店铺"}, {"9999", "-1", "店铺不存在"}};
    for (const auto& [outletId, code, msg] : cases) {
        auto reply = postJsonp("/dezi/outlet/coupons/checkOutletClose.ihtml",
                               {{"outletId", outletId}, {"callback", "0"}});
        EXPECT_EQ(reply["code"], code) << outletId;
        EXPECT_EQ(reply["msg"], msg) << outletId;
    }
}

TEST_F(CouponRequestsTest, TheRulesPageIsAnInformationPage) {
    auto result = get("//wap/couponsIntro.html");
    // The result must be checked before it is dereferenced for status and body.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_NE(result->body.find("<title>优惠券使用规则</title>"), std::string::npos) << result->body;
    EXPECT_NE(result->body.find("每个优惠码只能激活一次"), std::string::npos);
}

TEST_F(CouponRequestsTest, ShareInfoIsAnEmptyPostThatNeedsTheSession) {
    login(kNewMember);
    // An empty form body is enough, but the request depends on the login cookie.
    auto reply = postJsonp("dezi/app/coupons/getShareCouponInfo.ihtml?callback=0", {});
    ASSERT_EQ(reply["code"], "0");
    EXPECT_EQ(reply["obj"]["numOfCoupons"], "1");
    EXPECT_EQ(reply["obj"]["activityRules"].size(), 2u);
    auto link = get(reply["obj"]["linkAddress"].get<std::string>().substr(
        ("http://127.0.0.1:" + std::to_string(server_->port()) + "/").size()));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->status, 200);

    // Dropping the cookie ends the session, and the endpoint then answers with code "onlogin"
    // instead of data.
    cookie_.clear();
    EXPECT_EQ(postJsonp("dezi/app/coupons/getShareCouponInfo.ihtml?callback=0", {})["code"], "onlogin");
}

}  // namespace
}  // namespace vomo::test
