/*
 * Drives the OrderConfirm screen through its commit path against the fixture's test server, which
 * answers the commit and address-save paths with success by default. A test caches a location,
 * opens the screen, picks a delivery type through choose(), fills the address record or form
 * cells, and taps commit. It then inspects alerts, recorded requests and the navigation stack.
 * lastSubmission() checks the commit data's key order and tavikCode, and expectSubmission() builds
 * the matching expectation with the app's escaping applied, so whole submissions compare in one
 * step. A contact with a saved address number commits at once; an entered one is saved first, and
 * the returned number goes with the commit.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Checkout/BuyerMessageCell.h"
#include "app/Checkout/CartDeliveryAddressCell2.h"
#include "app/Checkout/CommitOrderState.h"
#include "app/Checkout/OrderConfirm.h"
#include "app/Models/CouponModel.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestEncoder.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberText.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "tests/app/Checkout/OrderConfirmFixture.h"

namespace {

using nlohmann::json;
using platform::ui::AlertView;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::LocationModel;
using vomo::OrderConfirm;

constexpr const char* kCommitPath = "/dezi/order/trade/submitOrderInfoV3.ihtml";
constexpr const char* kSaveAddressPath = "/dezi/member/savememberaddress.ihtml";
// Default success reply to a commit; tests that study another outcome replace it case by case.
constexpr const char* kCommitted = R"({"code":"0","msg":"下单成功","obj":{"orderNo":"VO202605200001",
  "feeTotal":"33.50","paymentType":"4","payRemark":"请在11:00前完成支付，超时订单将自动取消"}})";

/// The keys of the submission, in the order they travel.
const std::vector<std::string> kFieldOrder = {"couponNo",        "outletId",     "organId",     "addressNo",
                                              "deliveryType",    "deliveryTime", "contactName", "cellphone",
                                              "paymentType",     "buyerMessage", "address",     "isDefault",
                                              "province",        "provinceName", "city",        "cityName",
                                              "district",        "districtName", "lat",         "lng",
                                              "serviceTimeText", "isLifeService"};
/// The keys whose values the app escapes once before they go into the data.
const std::set<std::string> kEscaped = {"couponNo", "contactName",  "buyerMessage", "address",
                                        "province", "provinceName", "city",         "cityName",
                                        "district", "districtName"};

// Narrows the degrees to float before formatting, so the expected text carries the same rounding
// as a float-formatted coordinate.
std::string coordinate(double degrees) {
    return platform::foundation::formatFloat(static_cast<float>(degrees));
}

/// The cached location of a shopper with a saved address.
LocationModel savedLocation() {
    // Has an addressNo, a name and a phone, which is what lets the commit go out in the tests
    // below without saving the address first.
    LocationModel location;
    location.realName = "李青禾";
    location.cellphone = "13800138000";
    location.address = "国贸中心 A座1201";
    location.addressNo = "1";
    location.province = "460000";
    location.provinceName = "海南省";
    location.city = "460100";
    location.cityName = "海口市";
    location.district = "460106";
    location.districtName = "龙华区";
    location.streetName = "国贸大道";
    location.latitude = 20.0301;
    location.longitude = 110.3412;
    return location;
}

/// A located place without a contact: the entry form.
LocationModel locatedPlace() {
    // Drops the contact and the address number from the saved location, leaving a place the
    // shopper must complete in the entry form. Its address lacks the detail, which comes from the
    // form.
    auto location = savedLocation();
    location.realName.reset();
    location.cellphone.reset();
    location.addressNo.reset();
    location.address = "国贸中心";
    return location;
}

class OrderConfirmCommitTest : public vomo::test::OrderConfirmFixture {
  protected:
    void SetUp() override {
        OrderConfirmFixture::SetUp();
        // Both paths answer success by default, so each test overrides only the reply it studies.
        // The save reply's addressNo 77 reappears in committed data.
        server.reply(kCommitPath, Reply::text(jsonp(kCommitted)));
        server.reply(kSaveAddressPath,
                     Reply::text(jsonp(R"({"code":"0","msg":"","obj":{"addressNo":"77"}})")));
    }
    void TearDown() override {
        // Clears any default time zone set during a test before the fixture's own teardown, so it
        // does not carry into the next test.
        platform::foundation::DateFormatter::setDefaultTimeZone(std::nullopt);
        OrderConfirmFixture::TearDown();
    }

    /// The delivery type the picker hands back once the back end took it.
    void choose(OrderConfirm& screen, const char* distribution, const char* deliverType,
                const char* payType) {
        // Copies the screen's own order reply, adds the picker's choice keys and hands it over as
        // the picker would. Without this step an ordinary order has no delivery type and the
        // commit is refused.
        auto options = std::make_shared<json>(*screen.firstDic);
        (*options)["distribution"] = distribution;
        (*options)["postDeliverType"] = deliverType;
        (*options)["postPayType"] = payType;
        (*options)["feeTotal"] = "33.50";
        (*options)["obj"] = {{"tipInfo", ""}, {"settleState", "0"}};
        screen.selectPaymentAndDistributionCellClick(options);
    }
    void tapCommit(OrderConfirm& screen) {
        // Asserts that the tap landed and that settle() succeeded before callers read alerts or
        // recorded requests.
        ASSERT_TRUE(ScreenDriver::tap(screen.commitButton.get()));
        ASSERT_TRUE(settle());
    }
    /// The submission the server received last, its values as the app wrote them (escaped ones decoded
    /// back by comparing with `expected`).
    json lastSubmission() {
        auto sent = requestsTo(kCommitPath);
        EXPECT_FALSE(sent.empty());
        if (sent.empty()) {
            return json();
        }
        // Only the last commit request is read, so after a retry it reflects the second attempt.
        auto form = sent.back().form();
        EXPECT_FALSE(form["tavikCode"].empty());
        // Parsed as ordered_json to keep the keys in the order they were sent. A parse error gives
        // a non-object instead of throwing, and the next check reports the raw text.
        auto data = nlohmann::ordered_json::parse(form["data"], nullptr, false);
        EXPECT_TRUE(data.is_object()) << form["data"];
        std::vector<std::string> keys;
        for (const auto& [key, value] : data.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, kFieldOrder);
        // Dumped and reparsed as plain json, so the comparison with expectSubmission ignores key
        // order, which was checked above.
        return json::parse(data.dump());
    }
    /// The expected submission, with the escaped keys written as the app escapes them.
    static json expectSubmission(const std::map<std::string, std::string>& values) {
        // Every key of kFieldOrder appears, and a key missing from values becomes an empty string.
        // Escaped keys pass through escapeValue even when empty; for example, couponNo becomes
        // escapeValue("") when no coupon is given.
        json out = json::object();
        for (const auto& key : kFieldOrder) {
            auto it = values.find(key);
            const std::string value = it == values.end() ? std::string() : it->second;
            out[key] = kEscaped.count(key) ? vomo::RequestEncoder::escapeValue(value) : value;
        }
        return out;
    }
    // The fixture clock's seconds since 1970, as decimal text. It must match the deliveryTime the
    // commit sends, so one test reads it before tapping.
    std::string now() { return std::to_string(static_cast<long>(clock().secondsSince1970())); }
};

TEST_F(OrderConfirmCommitTest, AnOrdinaryOrderNeedsADeliveryTypeFirst) {
    cacheLocation(savedLocation());
    auto screen = open();
    // No choose() call is made, so the ordinary order has no delivery type yet.
    tapCommit(*screen);
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    EXPECT_EQ(AlertView::frontAlert()->title(), "提示");
    EXPECT_EQ(AlertView::frontAlert()->message(), "请选择配送方式");
    // The refusal sends nothing and leaves the button enabled for another try.
    EXPECT_TRUE(requestsTo(kCommitPath).empty());
    EXPECT_TRUE(screen->commitButton->isEnabled());
}

TEST_F(OrderConfirmCommitTest, TheEnteredAddressIsCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        bool lifeService;
        bool pickUp;
        std::map<std::string, std::string> record;
        std::string message;
    };
    const std::map<std::string, std::string> complete = {
        {"detailAddress", "A座1201"}, {"realName", "张三"}, {"cellPhone", "13900000000"}};
    // Copies the complete record and overwrites one key, blank by default. For example,
    // without("cellPhone", "1390000000") leaves ten digits, which are refused, while the
    // eleven-digit complete value passes.
    const auto without = [&](const char* key, const std::string& value = "") {
        auto record = complete;
        record[key] = value;
        return record;
    };
    const std::vector<Case> cases = {
        {"no detail", false, false, without("detailAddress"), "请填写楼层或门牌号"},
        {"no name", false, false, without("realName"), "请填写收货人姓名"},
        {"no phone", false, false, without("cellPhone"), "请填写收货人手机号"},
        {"ten digits", false, false, without("cellPhone", "1390000000"), "请正确填写收货人手机号"},
        {"pick-up, no name", false, true, without("realName"), "请填写提货人姓名"},
        {"pick-up, no phone", false, true, without("cellPhone"), "请填写提货人手机号"},
        {"pick-up, ten digits", false, true, without("cellPhone", "1390000000"), "请正确填写收货人手机号"},
        {"life service, no detail", true, false, without("detailAddress"), "请填写楼层或门牌号"},
        {"life service, no name", true, false, without("realName"), "请填写收货人姓名"},
        {"life service, ten digits", true, false, without("cellPhone", "1390000000"),
         "请正确填写收货人手机号"},
    };
    cacheLocation(locatedPlace());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        // Each case answers the order request with the order kind it needs, before the screen is
        // opened.
        server.reply(vomo::test::kOrderPath, Reply::text(jsonp(c.lifeService ? vomo::test::kLifeServiceOrder
                                                                             : vomo::test::kOrdinaryOrder)));
        auto screen = open();
        // Life-service orders reach these checks without a delivery type being chosen.
        if (!c.lifeService) {
            choose(*screen, c.pickUp ? "上门自提" : "商家配送", c.pickUp ? "1" : "0", "4");
        }
        for (const auto& [key, value] : c.record) {
            // Writes the entry values straight into the screen's address record, bypassing the
            // form cells.
            screen->addressInfoDic[key] = value;
        }
        tapCommit(*screen);
        ASSERT_NE(AlertView::frontAlert(), nullptr);
        EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
        EXPECT_EQ(AlertView::frontAlert()->message(), c.message);
        EXPECT_EQ(AlertView::frontAlert()->buttonTitleAtIndex(0), "知道了");
        EXPECT_TRUE(screen->commitButton->isEnabled());
        // Only order loads reached the server, so neither an address save nor a commit was
        // attempted.
        EXPECT_TRUE(server.requests().size() == requestsTo(vomo::test::kOrderPath).size());
    }
}

TEST_F(OrderConfirmCommitTest, AKnownContactCommitsStraightWithItsAddress) {
    cacheLocation(savedLocation());
    auto screen = open();
    choose(*screen, "商家配送", "0", "2");
    // Section 2, row 3 holds the buyer-message cell, and typing into it fills buyerMessage.
    auto& message = cellAt<vomo::BuyerMessageCell>(*screen, {2, 3});
    ASSERT_TRUE(ScreenDriver::typeInto(message.buyerMsgTF.get(), "请放门口"));
    const auto location = savedLocation();
    // The saved addressNo goes with the commit and no isDefault is sent. An ordinary order sends a
    // single space as serviceTimeText.
    auto expected = expectSubmission({{"outletId", "1001"},
                                      {"organId", "ORG1"},
                                      {"addressNo", "1"},
                                      {"deliveryType", "0"},
                                      {"deliveryTime", now()},
                                      {"contactName", "李青禾"},
                                      {"cellphone", "13800138000"},
                                      {"paymentType", "2"},
                                      {"buyerMessage", "请放门口"},
                                      {"address", "国贸中心 A座1201"},
                                      {"province", "460000"},
                                      {"provinceName", "460000"},
                                      {"city", "460100"},
                                      {"cityName", "460100"},
                                      {"district", "460106"},
                                      {"districtName", "460106"},
                                      {"lat", coordinate(location.latitude)},
                                      {"lng", coordinate(location.longitude)},
                                      {"serviceTimeText", " "},
                                      {"isLifeService", "false"}});
    tapCommit(*screen);
    EXPECT_EQ(lastSubmission(), expected);
    // A known contact is not saved again.
    EXPECT_TRUE(requestsTo(kSaveAddressPath).empty());

    // Picked up at the shop: the shop's address, no region and no coordinates; the coupon's number.
    server.clearRequests();
    auto second = open();
    choose(*second, "上门自提", "1", "4");
    // The coupon's number is sent as couponNo, escaped like the other text keys.
    auto coupon = std::make_shared<vomo::CouponModel>();
    coupon->couponNo = "CP0003";
    coupon->couponsNo = "CP0003";
    second->couponModel = coupon;
    tapCommit(*second);
    // The coordinates still go out, as zero values formatted like any other, and addressNo is left
    // empty.
    auto pickUp = expectSubmission({{"couponNo", "CP0003"},
                                    {"outletId", "1001"},
                                    {"organId", "ORG1"},
                                    {"deliveryType", "1"},
                                    {"deliveryTime", now()},
                                    {"contactName", "李青禾"},
                                    {"cellphone", "13800138000"},
                                    {"paymentType", "4"},
                                    {"address", "国贸路1号"},
                                    {"lat", "0.000000"},
                                    {"lng", "0.000000"},
                                    {"serviceTimeText", " "},
                                    {"isLifeService", "false"}});
    EXPECT_EQ(lastSubmission(), pickUp);
}

TEST_F(OrderConfirmCommitTest, AnEnteredAddressIsSavedThenCommitted) {
    struct Case {
        const char* name;
        std::shared_ptr<LocationModel> handedOver;
        bool toggled;
        std::string isDefault;
    };
    const std::vector<Case> cases = {
        {"toggle clear: the default address", nullptr, false, "1"},
        {"toggle set: not the default", nullptr, true, "0"},
    };
    const auto place = locatedPlace();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        // Cached again for each case, so every opening starts from the entry form.
        cacheLocation(place);
        auto screen = open(c.handedOver);
        choose(*screen, "商家配送", "0", "4");
        // With no address handed over, the toggle inverts the default flag: cleared gives
        // isDefault "1", and set gives "0".
        screen->setDefaultBtnHasClick = c.toggled;
        screen->addressInfoDic["detailAddress"] = "A座1201";
        screen->addressInfoDic["realName"] = "张三";
        screen->addressInfoDic["cellPhone"] = "13900000000";
        const std::string time = now();
        tapCommit(*screen);

        // Exactly one save comes before the commit. Its data names the phone cellphone, escapes
        // the text fields, and joins the form's detail to the located address with a space.
        auto saved = requestsTo(kSaveAddressPath);
        ASSERT_EQ(saved.size(), 1u);
        auto data = json::parse(saved[0].form()["data"]);
        EXPECT_EQ(data["address"], vomo::RequestEncoder::escapeValue("国贸中心 A座1201"));
        EXPECT_EQ(data["realName"], vomo::RequestEncoder::escapeValue("张三"));
        EXPECT_EQ(data["cellphone"], "13900000000");
        EXPECT_EQ(data["province"], vomo::RequestEncoder::escapeValue("460000"));
        EXPECT_EQ(data["lat"], coordinate(place.latitude));

        // addressNo 77 is the number the save reply returned, so the commit depends on the save
        // finishing first.
        auto expected = expectSubmission({{"outletId", "1001"},
                                          {"organId", "ORG1"},
                                          {"addressNo", "77"},
                                          {"deliveryType", "0"},
                                          {"deliveryTime", time},
                                          {"contactName", "张三"},
                                          {"cellphone", "13900000000"},
                                          {"paymentType", "4"},
                                          {"address", "国贸中心 A座1201"},
                                          {"isDefault", c.isDefault},
                                          {"province", "460000"},
                                          // The cached location keeps no province name.
                                          {"city", "460100"},
                                          {"cityName", "海口市"},
                                          {"district", "460106"},
                                          {"districtName", "龙华区"},
                                          {"lat", coordinate(place.latitude)},
                                          {"lng", coordinate(place.longitude)},
                                          {"serviceTimeText", " "},
                                          {"isLifeService", "true"}});
        EXPECT_EQ(lastSubmission(), expected);
    }
}

TEST_F(OrderConfirmCommitTest, AHandedOverAddressKeepsItsDefaultFlag) {
    // The cart handed over an address whose contact has no phone yet: the entry form completes it.
    auto handed = std::make_shared<LocationModel>(locatedPlace());
    handed->realName = "张三";
    // The handed-over flag "0" wins over a cleared toggle, which alone would give "1".
    handed->isdefault = "0";
    auto place = locatedPlace();
    cacheLocation(place);
    // The name comes from the handed-over address, while the detail and the phone come from the
    // form.
    auto screen = open(handed);
    choose(*screen, "商家配送", "0", "4");
    screen->addressInfoDic["detailAddress"] = "A座1201";
    screen->addressInfoDic["cellPhone"] = "13900000000";
    screen->setDefaultBtnHasClick = false;
    tapCommit(*screen);
    auto sent = lastSubmission();
    EXPECT_EQ(sent["isDefault"], "0");
    EXPECT_EQ(sent["contactName"], vomo::RequestEncoder::escapeValue("张三"));
    EXPECT_EQ(sent["address"], vomo::RequestEncoder::escapeValue("国贸中心 A座1201"));
}

TEST_F(OrderConfirmCommitTest, APickUpFromTheEntryFormSavesNothing) {
    cacheLocation(locatedPlace());
    auto screen = open();
    choose(*screen, "上门自提", "1", "4");
    screen->addressInfoDic["realName"] = "张三";
    screen->addressInfoDic["cellPhone"] = "13900000000";
    tapCommit(*screen);
    // A pick-up skips the save even though the contact was entered by hand.
    EXPECT_TRUE(requestsTo(kSaveAddressPath).empty());
    const auto place = locatedPlace();
    // Unlike the known-contact pick-up, this one sends the located place's coordinates, and no
    // addressNo is sent.
    auto expected = expectSubmission({{"outletId", "1001"},
                                      {"organId", "ORG1"},
                                      {"deliveryType", "1"},
                                      {"deliveryTime", now()},
                                      {"contactName", "张三"},
                                      {"cellphone", "13900000000"},
                                      {"paymentType", "4"},
                                      {"address", "国贸路1号"},
                                      {"lat", coordinate(place.latitude)},
                                      {"lng", coordinate(place.longitude)},
                                      {"isLifeService", "false"}});
    EXPECT_EQ(lastSubmission(), expected);
}

TEST_F(OrderConfirmCommitTest, APhoneNumberRefusedAsTheTapEndsItsEditingIsToldOnce) {
    cacheLocation(locatedPlace());
    auto screen = open();
    choose(*screen, "商家配送", "0", "4");
    screen->addressInfoDic["detailAddress"] = "A座1201";
    screen->addressInfoDic["realName"] = "张三";
    auto& form = cellAt<vomo::CartDeliveryAddressCell2>(*screen, {0, 0});
    // Types ten digits into the form's phone field and leaves editing open, so the commit tap
    // itself ends the editing.
    ASSERT_TRUE(ScreenDriver::typeInto(form.phoneTF.get(), "1390000000"));
    tapCommit(*screen);
    // Exactly one alert shows, even though both the end of editing and the commit's own check meet
    // the bad number.
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(AlertView::frontAlert()->message(), "请正确填写收货人手机号");
    EXPECT_TRUE(requestsTo(kSaveAddressPath).empty());
    EXPECT_TRUE(requestsTo(kCommitPath).empty());
    EXPECT_TRUE(screen->commitButton->isEnabled());
    // The alert must be dismissed before the next tap.
    ASSERT_TRUE(ScreenDriver::tapAlertButton("知道了"));

    // Put right while still typing, the number goes with the order.
    form.phoneTF->setText("");
    ASSERT_TRUE(ScreenDriver::typeInto(form.phoneTF.get(), "13900000001"));
    tapCommit(*screen);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    // The corrected number, still in the field, reaches the submission.
    EXPECT_EQ(lastSubmission()["cellphone"], "13900000001");
}

TEST_F(OrderConfirmCommitTest, ASecondAttemptSendsTheSameAddress) {
    cacheLocation(locatedPlace());
    auto screen = open();
    choose(*screen, "商家配送", "0", "4");
    screen->addressInfoDic["detailAddress"] = "A座1201";
    screen->addressInfoDic["realName"] = "张三";
    screen->addressInfoDic["cellPhone"] = "13900000000";
    // A commit answered with code -1 shows the server's msg and leaves the screen in place.
    server.reply(kCommitPath, Reply::text(jsonp(R"({"code":"-1","msg":"商品库存不足"})")));
    tapCommit(*screen);
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    EXPECT_EQ(AlertView::frontAlert()->message(), "商品库存不足");
    ScreenDriver::tapAlertButton("确定");
    // Taken from the failed attempt. The retry must not join the detail onto the address a second
    // time.
    const auto first = lastSubmission()["address"];
    server.reply(kCommitPath, Reply::text(jsonp(kCommitted)));
    tapCommit(*screen);
    EXPECT_EQ(lastSubmission()["address"], first);
    EXPECT_EQ(first, vomo::RequestEncoder::escapeValue("国贸中心 A座1201"));
}

TEST_F(OrderConfirmCommitTest, ARefusedAddressSaveStopsBeforeTheCommit) {
    struct Case {
        const char* name;
        Reply reply;
        std::string message;
    };
    // Covers a transport failure, a login demand, a refusal and a reply without code. Only the
    // transport case leaves the message unchecked.
    const std::vector<Case> cases = {
        {"transport", Reply::text("down", 500), ""},
        {"login needed", Reply::text(jsonp(R"({"code":"onlogin","msg":"x"})")), "未登录，请先登录"},
        {"refused", Reply::text(jsonp(R"({"code":"-1","msg":"地址超出范围"})")), "地址超出范围"},
        {"no code", Reply::text(jsonp(R"({"obj":{"addressNo":"9"}})")), "数据加载失败"},
    };
    cacheLocation(locatedPlace());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        server.clearRequests();
        server.reply(kSaveAddressPath, c.reply);
        auto screen = open();
        choose(*screen, "商家配送", "0", "4");
        screen->addressInfoDic["detailAddress"] = "A座1201";
        screen->addressInfoDic["realName"] = "张三";
        screen->addressInfoDic["cellPhone"] = "13900000000";
        tapCommit(*screen);
        // Any failed save stops the flow before the commit.
        EXPECT_TRUE(requestsTo(kCommitPath).empty());
        ASSERT_NE(AlertView::frontAlert(), nullptr);
        EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
        if (!c.message.empty()) {
            EXPECT_EQ(AlertView::frontAlert()->message(), c.message);
        }
        EXPECT_TRUE(screen->commitButton->isEnabled());
        // The screen stays on top with its button enabled, ready for another try.
        EXPECT_EQ(stack->topViewController(), screen);
    }
}

TEST_F(OrderConfirmCommitTest, OnlyACommitAnsweredZeroOpensTheResultPage) {
    struct Case {
        const char* name;
        Reply reply;
        std::string message;  // empty: the result page opens
    };
    // Status 603 and the login codes map to fixed messages. Without a code the reply's msg is
    // shown, falling back to a fixed text when msg is missing too. Code 0 counts as a success
    // whether it is sent as a number or a string.
    const std::vector<Case> cases = {
        {"too often", Reply::text("busy", 603), "抱歉，操作过频繁，请稍后再试"},
        {"code 1", Reply::text(jsonp(R"({"code":1,"msg":"请登录"})")), "未登录，请先登录"},
        {"onlogin", Reply::text(jsonp(R"({"code":"onlogin","msg":"x"})")), "未登录，请先登录"},
        {"no code", Reply::text(jsonp(R"({"msg":"系统繁忙"})")), "系统繁忙"},
        {"no code, no msg", Reply::text(jsonp(R"({"obj":{}})")), "数据加载失败"},
        {"refused", Reply::text(jsonp(R"({"code":"-1","msg":"优惠券已变更，请重新选择"})")),
         "优惠券已变更，请重新选择"},
        {"committed, code as number", Reply::text(jsonp(R"({"code":0,"obj":{"orderNo":"VO1"}})")), ""},
    };
    cacheLocation(savedLocation());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        server.reply(kCommitPath, c.reply);
        auto screen = open();
        choose(*screen, "商家配送", "0", "4");
        int posted = 0;
        // Counts CommitOrderSuccess posts; the observer handle is held for the whole case.
        auto observer = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "CommitOrderSuccess", nullptr, [&](const auto&) { ++posted; });
        tapCommit(*screen);
        if (c.message.empty()) {
            EXPECT_EQ(AlertView::frontAlert(), nullptr);
            auto result = std::dynamic_pointer_cast<vomo::CommitOrderState>(stack->topViewController());
            ASSERT_NE(result, nullptr);
            // The result page receives the commit reply plus orderTime, the clock's seconds at
            // commit.
            EXPECT_EQ(result->dic["obj"]["orderNo"], "VO1");
            EXPECT_EQ(result->dic["orderTime"], clock().secondsSince1970());
            EXPECT_EQ(posted, 1);
            // A successful commit inside a stack sets isNeedsToSetNavStack.
            EXPECT_TRUE(screen->isNeedsToSetNavStack);
        } else {
            ASSERT_NE(AlertView::frontAlert(), nullptr);
            EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
            EXPECT_EQ(AlertView::frontAlert()->message(), c.message);
            EXPECT_EQ(stack->topViewController(), screen);
            EXPECT_EQ(posted, 0);
        }
        EXPECT_TRUE(screen->commitButton->isEnabled());
    }
}

TEST_F(OrderConfirmCommitTest, ACommittedOrderLeavesNoConfirmationBehindIt) {
    cacheLocation(savedLocation());
    auto first = open();
    // A second confirmation of the same stack (the shop page's cart bar pushes one as well).
    auto second = std::dynamic_pointer_cast<OrderConfirm>(
        platform::ui::Storyboard::storyboardWithName("Third")->instantiateViewControllerWithIdentifier(
            "OrderConfirm"));
    // The second screen shares the first screen's merchant model and is pushed on top of it.
    second->setMerchantModel(first->merchantModel);
    stack->pushViewController(second, false);
    ASSERT_TRUE(settle());
    choose(*second, "商家配送", "0", "4");
    tapCommit(*second);
    // Runs the loop until idle so that the stack has been rearranged after the commit.
    loop().runUntilIdle();
    const auto& screens = stack->viewControllers();
    // Neither confirmation remains: the result page sits second, and no OrderConfirm view is
    // shown.
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<vomo::CommitOrderState>(screens[1]), nullptr);
    const auto shown = ScreenDriver::dump();
    EXPECT_NE(shown.find("View <CommitOrderState>"), std::string::npos);
    EXPECT_EQ(shown.find("View <OrderConfirm>"), std::string::npos) << shown;
    ASSERT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();
    // Going back from the result page lands on the first controller left in the stack.
    EXPECT_EQ(stack->topViewController(), screens.front());

    // Out of any stack a commit opens nothing.
    cacheLocation(savedLocation());
    auto alone = open();
    choose(*alone, "商家配送", "0", "4");
    // Replaces the stack's controllers with a plain one, so alone is no longer in any stack.
    stack->setViewControllers({std::make_shared<platform::ui::ViewController>()}, false);
    ASSERT_TRUE(settle());
    // Calls the commit handler directly, since alone is off screen and cannot be tapped.
    alone->commitOrderStraight(*alone->commitButton);
    ASSERT_TRUE(settle());
    // With no stack to rearrange, the flag stays false.
    EXPECT_FALSE(alone->isNeedsToSetNavStack);
}

}  // namespace
