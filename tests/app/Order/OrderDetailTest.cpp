/*
 * Tests the order detail screen against a fake server, driving it as the order list would. Each
 * case queues a reply for the detail path and pushes the screen with open(). It then waits with
 * settle() until requests in flight fall back to the count taken in SetUp, and reads table cells,
 * footers, the bottom bar and alerts. order() builds a baseline order, orderWith() derives
 * variants from it, and detailReply()/rawReply() wrap bodies in the "0(...)" text form the screen
 * reads. ListStandIn is the screen's delegate and records each cancel notice. TearDown cancels the
 * screen's request manager before releasing the screen and its navigation controller.
 */
#include "app/Order/OrderDetail.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Checkout/SelectPayTypeTableVC.h"
#include "app/Common/AmountOfMoneyCell.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/CartDeliveryAddressCell.h"
#include "app/Common/MyOrderItemCell.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/PaymentAndDistributionTempCell.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Network/RequestManager.h"
#include "app/Order/ApplyforRefundVC.h"
#include "app/Order/BottomBarView.h"
#include "app/Order/LifeServiceSellerInfoCell.h"
#include "app/Order/OrderDetailDelegate.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/VisualEffectView.h"
#include "tests/app/Account/MyCentreFixture.h"

namespace {

using nlohmann::json;
using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::OrderDetail;
using Reply = vomo::test::TestServer::Reply;

/// The alert an order action ends with: "温馨提示" saying `message` (nullptr: an error's description, any
/// text), tagged `tag`.
void expectActionAlert(const std::shared_ptr<AlertView>& alert, const char* message, long tag) {
    // ASSERT inside a void helper only leaves this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the whole case when no alert is up.
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    // A null message means the text comes from an error's description and is not known in advance,
    // so the else branch only requires that it is not empty. value_or("") makes an absent message
    // count as empty.
    if (message != nullptr) {
        EXPECT_EQ(alert->message(), message);
    } else {
        EXPECT_FALSE(alert->message().value_or("").empty());
    }
    // The tag marks which outcome the alert belongs to: the cases below expect 9999 after a cancel
    // succeeds, 2222 after a service is confirmed, and 0 otherwise.
    EXPECT_EQ(alert->tag(), tag);
}

// The fake server matches requests on these exact paths, and detailRequests() and requestsTo()
// filter on them.
constexpr const char* kDetailPath = "/dezi/order/trade/toDetailOrderV2.ihtml";
constexpr const char* kCancelPath = "/dezi/order/trade/orderCancelOper.ihtml";
constexpr const char* kServiceFinishPath = "/dezi/order/trade/updateServiceFinish.ihtml";

/// An unpaid order of a shop that delivers: two goods (the second with a badge), every amount, no coupon.
json order() {
    // Derived values the tests rely on: feeTotal 30.5 is the total shown as "¥30.50", and
    // priceTotal 28 is the goods total. The delivery line is deliveryFeeTotal minus
    // discountDeliveryFeeTotal, 6 - 1.5 = 4.5, shown as "+¥4.5". basicState "0" with paymentState
    // "0" words the header as unpaid.
    return {
        {"orderNo", "SO1"},
        {"outletId", "1001"},
        {"basicState", "0"},
        {"paymentState", "0"},
        {"paymentType", "4"},
        {"deliveryType", "0"},
        {"serviceState", "0"},
        {"createTime", "2026-05-20 10:00:00"},
        {"serviceAppointmentTime", ""},
        {"feeTotal", 30.5},
        {"priceTotal", 28},
        {"discountTotal", 3},
        {"deliveryFeeTotal", 6},
        {"discountDeliveryFeeTotal", 1.5},
        {"orderItems",
         {{{"prodNo", "P1"},
           {"prodName", "椰子汁"},
           {"prodPic", "goods/1.png"},
           {"price", 12.5},
           {"quantity", 2}},
          {{"prodNo", "P2"},
           {"prodName", "芒果"},
           {"prodPic", "http://127.0.0.1:1/cdn/2.png"},
           {"price", 3},
           {"quantity", 1},
           {"tag", {{"type", "1"}, {"typeName", "秒杀"}}}}}},
        {"outletInfo",
         {{"outletId", "1001"},
          {"outletName", "青禾便利店"},
          {"telephone", "0898-6601"},
          {"fullAddress", "国贸路1号"}}},
        {"orderAddress", {{"realName", "李青禾"}, {"cellphone", "13800138000"}, {"address", "国贸中心 A座"}}},
        {"afterSaleReason", {{{"reasonCode", "1"}, {"reasonText", "商品质量问题"}}}},
    };
}

/// The order with `changes` merged into it (a null value removes the key).
json orderWith(const json& changes) {
    // Starts from a fresh order() on each call, so no case can change what another case starts
    // from.
    json obj = order();
    for (const auto& [key, value] : changes.items()) {
        // A null value deletes the key, so a case can test a missing field; there is no way here
        // to send an explicit JSON null.
        if (value.is_null()) {
            obj.erase(key);
        } else {
            obj[key] = value;
        }
    }
    return obj;
}

Reply detailReply(const json& obj) {
    // The body is text of the form 0({"code":"0","msg":"","obj":{...}}), so the screen must strip
    // the "0(" and ")" around the JSON before parsing it.
    return Reply::text("0(" + json{{"code", "0"}, {"msg", ""}, {"obj", obj}}.dump() + ")");
}

// Same wrapper without the envelope, so a case sets code and msg itself, including a numeric code
// or none at all.
Reply rawReply(const json& body) {
    return Reply::text("0(" + body.dump() + ")");
}

/// The order list as the detail sees it: it only counts the cancels it is told of.
class ListStandIn : public vomo::OrderDetailDelegate {
  public:
    // Appends every notice in order, so comparing the whole vector also catches a repeated notice
    // or a false.
    void cancelOrderSuccess(bool cancelled) override { told.push_back(cancelled); }
    std::vector<bool> told;
};

class OrderDetailTest : public vomo::test::MyCentreFixture {
  protected:
    // The base SetUp runs first so the fake server and loop exist before the in-flight baseline is
    // read.
    void SetUp() override {
        MyCentreFixture::SetUp();
        // Requests an earlier case left running do not count.
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        // The manager is reached through screen, so it has to be cancelled before screen.reset()
        // drops the last handle to it.
        if (screen && screen->requestManager) {
            screen->requestManager->cancel();
        }
        // The screen is released before the navigation controller, and the base teardown runs
        // last.
        screen.reset();
        navigation.reset();
        MyCentreFixture::TearDown();
    }

    /// Pushes the detail of SO1 as the order list does, with the shop's name and telephone, and lets it
    /// load what the server answers.
    void open(const Reply& answer, std::optional<std::string> outletName = std::string("青禾便利店"),
              std::optional<std::string> telephone = std::string("0898-6601")) {
        // The reply is queued before the push because the push itself starts the load; a reply
        // queued afterwards would miss it.
        server.reply(kDetailPath, answer);
        navigation = std::make_shared<vomo::BWCustomNavigationController>(
            std::make_shared<platform::ui::ViewController>());
        show(navigation);
        // Taken from the "Fourth" storyboard so its outlets, such as mTableView and errorTipView,
        // are connected; RowsDrawnBeforeTheFirstReply instead builds the screen directly.
        screen = std::dynamic_pointer_cast<OrderDetail>(
            platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateViewControllerWithIdentifier(
                "OrderDetail"));
        ASSERT_NE(screen, nullptr);
        // These fields are set before the push because the load that starts on appearance reads
        // orderNo.
        screen->orderNo = "SO1";
        // Passing nullopt here is how a case tests a missing shop name, for example the section
        // title "*本单由 提供".
        screen->outletName = std::move(outletName);
        screen->outletTelephone = std::move(telephone);
        list = std::make_shared<ListStandIn>();
        screen->delegate = list;
        navigation->pushViewController(screen, false);
        // open() returns void so that this ASSERT can stop the test when the load never finishes.
        ASSERT_TRUE(settle());
    }
    /// Runs until no request is in flight and the loop is idle.
    bool settle() {
        // Waits for the count to fall to the baseline rather than to zero, since requests from an
        // earlier case may still be counted. runUntilIdle then lets the reply handlers finish
        // their UI work.
        const bool done =
            runUntil([&] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; });
        loop().runUntilIdle();
        // Returns runUntil's result so callers can ASSERT on it.
        return done;
    }
    std::vector<std::string> detailRequests() const {
        // Collects the "data" form field of each detail request in the order the server received
        // them, so the size of the result is the number of loads.
        std::vector<std::string> data;
        for (const auto& request : server.requests()) {
            if (request.path == kDetailPath) {
                data.push_back(request.form()["data"]);
            }
        }
        return data;
    }
    template <typename Cell>
    std::shared_ptr<Cell> cell(long section, long row = 0) const {
        // dynamic_pointer_cast gives null when the row holds another cell class, and the EXPECT
        // reports the section and row in that case.
        auto made = std::dynamic_pointer_cast<Cell>(
            screen->mTableView->cellForRowAtIndexPath(IndexPath{section, row}));
        EXPECT_NE(made, nullptr) << section << "," << row;
        return made;
    }
    bool loadingShown() const {
        // Only direct subviews of the screen's view are checked, by class name "ProgressHud" and
        // visibility.
        for (const auto& view : screen->view()->subviews()) {
            if (view->className() == "ProgressHud" && view->isVisible()) {
                return true;
            }
        }
        return false;
    }
    bool errorShown() const { return screen->errorTipView->isVisible(); }

    std::vector<std::string> requestsTo(const std::string& path) const {
        // Same filter as detailRequests() for any path.
        std::vector<std::string> data;
        for (const auto& request : server.requests()) {
            if (request.path == path) {
                data.push_back(request.form()["data"]);
            }
        }
        return data;
    }
    std::string lastAlertMessage() const {
        const auto& alerts = AlertView::shownAlerts();
        // "(none)" tells "no alert at all" apart from an alert whose message is empty.
        return alerts.empty() ? std::string("(none)") : alerts.back()->message().value_or("");
    }

    // Requests in flight when SetUp ran; settle() waits for this count, not for zero.
    std::size_t inFlightBefore = 0;
    std::shared_ptr<ListStandIn> list;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<OrderDetail> screen;
};

TEST_F(OrderDetailTest, LoadsTheOrderAndLaysOutFiveSections) {
    open(detailReply(order()));
    // The detail request carries exactly the order number as its JSON data.
    EXPECT_EQ(detailRequests(), std::vector<std::string>{R"({"orderNo":"SO1"})"});
    EXPECT_EQ(screen->title(), "订单详情");
    EXPECT_FALSE(errorShown());
    EXPECT_FALSE(loadingShown());
    auto& table = *screen->mTableView;
    // 49 matches the bottom bar's height checked in TheBottomBarTakesEachReplyWithAnAmount, so the
    // last rows can scroll clear of the bar.
    EXPECT_EQ(screen->mTableView->contentInset.bottom, 49);
    EXPECT_EQ(screen->mTableView->scrollIndicatorInsets.bottom, 49);
    ASSERT_EQ(table.numberOfSections(), 5);
    // Row heights by section: address 101, payment 62, goods header 44 plus 90 for each of the two
    // items, shop 108, amounts 201. Every footer is 15 except section 4, whose 70 holds the refund
    // button.
    const std::vector<std::vector<double>> heights = {{101}, {62}, {44, 90, 90}, {108}, {201}};
    for (long section = 0; section < 5; ++section) {
        const auto& rows = heights[static_cast<std::size_t>(section)];
        ASSERT_EQ(table.numberOfRowsInSection(section), static_cast<long>(rows.size())) << section;
        for (long row = 0; row < static_cast<long>(rows.size()); ++row) {
            EXPECT_EQ(table.heightForRow(IndexPath{section, row}), rows[static_cast<std::size_t>(row)]);
        }
        EXPECT_EQ(table.heightForFooter(section), section == 4 ? 70 : 15) << section;
    }
    EXPECT_EQ(table.heightForHeader(0), 40);
    // Compared with a small bound rather than zero, so any tiny positive height passes.
    EXPECT_LT(table.heightForHeader(1), 0.001);
    // The reasons array is a pointer that may be null; null is counted as size 0.
    EXPECT_EQ(screen->afterSaleReasonArr ? screen->afterSaleReasonArr->size() : 0u, 1u);
    // In this data the telephone passed to open() and the one in outletInfo are the same, so this
    // line cannot tell which source phoneStr uses.
    EXPECT_EQ(screen->phoneStr, "0898-6601");

    auto goods = cell<vomo::MyOrderItemCell>(2, 2);
    // The eight leading spaces leave room for the badge, whose title comes from the item's tag
    // typeName.
    EXPECT_EQ(goods->nameLbl2->text(), "        芒果");
    EXPECT_FALSE(goods->seckillV->isHidden());
    EXPECT_EQ(goods->stateBtn->currentTitle(), "秒杀");
    EXPECT_EQ(goods->imgView->imageAddress, "http://127.0.0.1:1/cdn/2.png") << "a web address stays as it is";
    // A relative picture path is prefixed with kImageBase; the absolute one on the second item is
    // kept as it is.
    EXPECT_EQ(cell<vomo::MyOrderItemCell>(2, 1)->imgView->imageAddress,
              std::string(kImageBase) + "goods/1.png");
    // The quantity 2 is printed with two decimals.
    EXPECT_EQ(cell<vomo::MyOrderItemCell>(2, 1)->numLbl->text(), "数量 x 2.00");

    auto shop = cell<vomo::LifeServiceSellerInfoCell>(3);
    EXPECT_EQ(shop->sellerLab->text(), "青禾便利店");
    EXPECT_EQ(shop->addressLab->text(), "国贸路1号");

    // Every appearance titles the page again.
    screen->setTitle("x");
    // A push followed by a pop makes the screen appear again, and that appearance must restore the
    // title that setTitle("x") overwrote.
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->title(), "订单详情");
}

TEST_F(OrderDetailTest, TheAddressRowForDeliveryAndPickUp) {
    // One row of expectations for the address cell, given the order changes and the telephone
    // passed to open().
    struct Case {
        const char* what;
        json changes;
        std::optional<std::string> telephone;
        const char* head;
        const char* name;
        const char* nameTitle;
        const char* addressTitle;
        const char* address;
    };
    // "&nbsp;" is removed outright, not replaced by a space: "A&nbsp;B&nbsp;" becomes "AB". For
    // pick-up, the name gets the "提货人:" prefix and the address becomes "提货地址:" + cleaned address +
    // " (店铺电话" + telephone + ")". A numeric deliveryType 1 also counts as pick-up. A missing type
    // falls back to the delivery labels.
    const std::vector<Case> cases = {
        {"delivered",
         {{"orderAddress", {{"realName", "李青禾"}, {"cellphone", "138"}, {"address", "A&nbsp;B&nbsp;"}}}},
         "0898-6601",
         "收货地址",
         "李青禾",
         "收货人:",
         "收货地址:",
         "AB"},
        {"picked up",
         {{"deliveryType", "1"},
          {"orderAddress", {{"realName", "李青禾"}, {"cellphone", "138"}, {"address", "南京路&nbsp;100号"}}}},
         "0898-6601",
         "提货地址",
         "提货人:李青禾",
         "提货人:",
         "提货地址:",
         "提货地址:南京路100号 (店铺电话0898-6601)"},
        {"picked up, nothing known",
         {{"deliveryType", 1}, {"orderAddress", nullptr}},
         std::nullopt,
         "提货地址",
         "提货人:",
         "提货人:",
         "提货地址:",
         "提货地址: (店铺电话)"},
        {"no delivery type",
         {{"deliveryType", nullptr}, {"orderAddress", nullptr}},
         "x",
         "收货地址",
         "",
         "收货人:",
         "收货地址:",
         ""},
    };
    // open() replaces screen, navigation and list on each pass, so each case starts from a newly
    // pushed screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(detailReply(orderWith(c.changes)), std::string("青禾便利店"), c.telephone);
        auto address = cell<vomo::CartDeliveryAddressCell>(0);
        EXPECT_EQ(address->headLbl->text(), c.head);
        EXPECT_EQ(address->name->text(), c.name);
        EXPECT_EQ(address->nameTitleLbl->text(), c.nameTitle);
        EXPECT_EQ(address->addressTitleLbl->text(), c.addressTitle);
        EXPECT_EQ(address->adress->text(), c.address);
        // Cleaned once when the reply was read, not each time the row is drawn.
        EXPECT_EQ(screen->orderAddress->address.value_or("").find("&nbsp;"), std::string::npos);
    }
}

TEST_F(OrderDetailTest, ThePaymentAndDeliveryRow) {
    // paymentType and deliveryType are JSON values so a case can send strings, numbers or nothing.
    struct Case {
        json paymentType;
        json deliveryType;
        bool lifeService;
        const char* heading;
        const char* payment;
        const char* delivery;
    };
    // Payment codes: 4 is online, 3 is paying at the shop, 2 is cash on delivery. Delivery codes:
    // 0 is the shop delivering, 1 is pick-up, 2 is express. Numeric codes read like their text,
    // and unknown or missing codes leave both labels empty. A life-service shop changes the
    // heading, and the delivery label shows serviceAppointmentTime.
    const std::vector<Case> cases = {
        {"4", "0", false, "支付方式和配送方式", "在线支付", "商家配送"},
        {"3", "1", false, "支付方式和配送方式", "到店支付", "上门自提"},
        {"2", "2", false, "支付方式和配送方式", "货到付款", "快递"},
        {4, 0, false, "支付方式和配送方式", "在线支付", "商家配送"},
        {"9", "7", false, "支付方式和配送方式", "", ""},
        {nullptr, nullptr, false, "支付方式和配送方式", "", ""},
        {"4", "0", true, "支付方式和服务时间", "在线支付", "05月21日 09:00-12:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paymentType.dump() + " " + c.deliveryType.dump() + (c.lifeService ? " life" : ""));
        // The shop is copied from the baseline and only gets isLifeService when the case asks for
        // it.
        json shop = order()["outletInfo"];
        if (c.lifeService) {
            shop["isLifeService"] = true;
        }
        open(detailReply(orderWith({{"paymentType", c.paymentType},
                                    {"deliveryType", c.deliveryType},
                                    {"outletInfo", shop},
                                    {"serviceAppointmentTime", "05月21日 09:00-12:00"}})));
        auto row = cell<vomo::PaymentAndDistributionTempCell>(1);
        EXPECT_EQ(row->paymentTypeSeviceLab->text(), c.heading);
        EXPECT_EQ(row->paymentTypeLbl->text(), c.payment);
        EXPECT_EQ(row->distributionTypeLbl->text(), c.delivery);
        // The flag is read from outletInfo.isLifeService into merchantModel.
        EXPECT_EQ(screen->merchantModel->isLifeService, c.lifeService);
    }
}

TEST_F(OrderDetailTest, TheHeaderRowWordsTheOrderByItsOwnTable) {
    struct Case {
        json basicState;
        json paymentState;
        const char* text;  // "" keeps the row's text
    };
    // When basicState is "0", paymentState chooses the word: 0 unpaid, 1 paid, 2 partly paid, 3
    // refunded, any other value keeps the row's text. Any other basicState ignores paymentState: 1
    // done, 2 cancelled, 3 after-sale running, 4 processing, 5 after-sale done, 6 keeps the text.
    // Missing fields default to unpaid.
    const std::vector<Case> cases = {
        {"0", "0", "未支付"}, {"0", "1", "已支付"},         {"0", "2", "部分支付"}, {"0", "3", "已退款"},
        {"0", "7", ""},       {"1", "0", "已完成"},         {"2", "1", "已取消"},   {"3", "1", "售后中"},
        {"4", "0", "处理中"}, {"4", "1", "处理中"},         {"5", "3", "已售后"},   {"6", "1", ""},
        {4, 2, "处理中"},     {nullptr, nullptr, "未支付"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basicState.dump() + " " + c.paymentState.dump());
        open(detailReply(orderWith({{"basicState", c.basicState}, {"paymentState", c.paymentState}})));
        auto header = cell<vomo::OrderConfirmGoodsItemHeaderCell>(2);
        EXPECT_EQ(header->payStateLbl->text(), c.text);
        // The confirm button in the header row is hidden in every state.
        EXPECT_TRUE(header->confirmBtn->isHidden());
        EXPECT_EQ(header->merchantNameLbl->text(), "青禾便利店");
        // Colour is only checked for the completed state.
        if (std::string(c.text) == "已完成") {
            EXPECT_EQ(header->payStateLbl->textColor, platform::ui::Color::blackColor());
        }
    }
}

TEST_F(OrderDetailTest, TheAmountsRow) {
    struct Case {
        const char* what;
        json changes;
        const char* total;
        const char* goods;
        const char* discount;  // "" keeps the row's own text
        const char* delivery;
    };
    // couponsFee replaces discountTotal in the discount label, but only while discountTotal is
    // present; without it the label keeps its own text. A numeric discount 3 prints "-¥3", while a
    // text "2.50" prints as given. The delivery line subtracts: 6 with no discount gives "+¥6",
    // and "8" - "3" gives "+¥5". Totals always get two decimals.
    const std::vector<Case> cases = {
        {"every amount", json::object(), "¥30.50", "¥28.00", "-¥3", "+¥4.5"},
        {"a coupon first", {{"couponsFee", 5}}, "¥30.50", "¥28.00", "-¥5", "+¥4.5"},
        {"a coupon without discountTotal",
         {{"couponsFee", 5}, {"discountTotal", nullptr}},
         "¥30.50",
         "¥28.00",
         "",
         "+¥4.5"},
        {"plain forms",
         {{"discountTotal", "2.50"}, {"discountDeliveryFeeTotal", nullptr}},
         "¥30.50",
         "¥28.00",
         "-¥2.50",
         "+¥6"},
        {"amount to pay",
         {{"feeTotal", 12.5}, {"deliveryFeeTotal", "8"}, {"discountDeliveryFeeTotal", "3"}},
         "¥12.50",
         "¥28.00",
         "-¥3",
         "+¥5"},
        {"no amounts",
         {{"feeTotal", nullptr},
          {"priceTotal", nullptr},
          {"discountTotal", nullptr},
          {"deliveryFeeTotal", nullptr},
          {"orderNo", nullptr},
          {"createTime", nullptr}},
         "",
         "",
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(detailReply(orderWith(c.changes)));
        auto amounts = cell<vomo::AmountOfMoneyCell>(4);
        EXPECT_EQ(amounts->totalPayLbl->text(), c.total);
        EXPECT_EQ(amounts->goodsTotalPriceLbl->text(), c.goods);
        EXPECT_EQ(amounts->discountPriceLbl->text(), c.discount);
        EXPECT_EQ(amounts->distributionPriceLbl->text(), c.delivery);
        // Only the "no amounts" case removes orderNo, and it also removes createTime, so both
        // labels are expected to be empty there.
        const bool numbered = c.changes.contains("orderNo");
        EXPECT_EQ(amounts->orderNoLbl->text(), numbered ? "" : "SO1");
        EXPECT_EQ(amounts->orderTimeLbl->text(), numbered ? "" : "2026-05-20 10:00:00");
    }
}

TEST_F(OrderDetailTest, AnOrderWithoutGoodsAndTheSectionTitle) {
    // Without orderItems only the header row remains. With no shop name passed to open(), the
    // title has nothing between its two parts.
    open(detailReply(orderWith({{"orderItems", nullptr}})), std::nullopt);
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2), 1) << "the header row only";
    EXPECT_EQ(screen->sectionTitle(), "*本单由 提供");
    EXPECT_EQ(cell<vomo::OrderConfirmGoodsItemHeaderCell>(2)->merchantNameLbl->text(), "")
        << "the row keeps its own text";

    // With a name the title reads "*本单由- " + name + " 提供"; the hyphen appears only when a name is
    // known.
    open(detailReply(order()), std::string("万绿园店"));
    EXPECT_EQ(screen->mTableView->dataSource()->titleForHeaderInSection(*screen->mTableView, 0),
              "*本单由- 万绿园店 提供");
    // Only section 0 has a title; section 1 returns an empty result.
    EXPECT_FALSE(screen->mTableView->dataSource()->titleForHeaderInSection(*screen->mTableView, 1));
}

TEST_F(OrderDetailTest, RowsDrawnBeforeTheFirstReply) {
    // The detail reply is held back, so the table is drawn while the screen still has no order.
    server.reply(kDetailPath, Reply::heldBack(detailReply(order())));
    navigation = std::make_shared<vomo::BWCustomNavigationController>(
        std::make_shared<platform::ui::ViewController>());
    show(navigation);
    // Built directly rather than from the storyboard, with no shop name, telephone or delegate
    // set.
    screen = std::make_shared<OrderDetail>();
    screen->orderNo = "SO1";
    navigation->pushViewController(screen, false);
    loop().runUntilIdle();
    ASSERT_TRUE(loadingShown());
    // Lays the table out, as the window does before the screen is read, so its rows exist to be
    // checked.
    screen->mTableView->layoutIfNeeded();  // as the window does before the screen is read
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2), 1);
    // Before any reply the rows show defaults: the header reads as unpaid and the address row uses
    // the delivery heading.
    EXPECT_EQ(cell<vomo::OrderConfirmGoodsItemHeaderCell>(2)->payStateLbl->text(), "未支付");
    EXPECT_EQ(cell<vomo::CartDeliveryAddressCell>(0)->headLbl->text(), "收货地址");
    EXPECT_EQ(cell<vomo::AmountOfMoneyCell>(4)->orderNoLbl->text(), "");
    EXPECT_EQ(cell<vomo::LifeServiceSellerInfoCell>(3)->sellerLab->text(), "");
    // The request must reach the server before releaseHeld, so that there is a held reply to
    // release.
    ASSERT_TRUE(runUntil([&] { return detailRequests().size() == 1; }));
    server.releaseHeld();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(loadingShown());
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2), 3);
}

TEST_F(OrderDetailTest, TheScreensOwnReaderOfTheReply) {
    struct Case {
        const char* what;
        Reply answer;
        bool shown;
        long status;
        const char* button;
        const char* label;  // nullptr: the error's description
    };
    // "onlogin" gives status 201 with a login button and the server's msg. "-1", text or numeric,
    // gives 202 with a reload button and the fixed "没有数据", ignoring msg. An empty body gives 300
    // with an empty label, and an HTTP 500 gives 300 with the error's description. Code "1" is not
    // an error for this screen.
    const std::vector<Case> cases = {
        {"login needed", rawReply({{"code", "onlogin"}, {"msg", "未登录，请先登录"}}), true, 201, "登录",
         "未登录，请先登录"},
        {"nothing here", rawReply({{"code", "-1"}, {"msg", "订单不存在"}}), true, 202, "重新加载",
         "没有数据"},
        {"no reply", Reply::text(""), true, 300, "重新加载", ""},
        {"transport failure", Reply::text("", 500), true, 300, "重新加载", nullptr},
        {"code 1 is no login request here", rawReply({{"code", "1"}, {"msg", "x"}}), false, 0, "", ""},
        {"a numeric -1 reads as its text", rawReply({{"code", -1}}), true, 202, "重新加载", "没有数据"},
        {"an order", detailReply(order()), false, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.answer);
        EXPECT_EQ(errorShown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(screen->errorStatus, c.status);
            EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
            if (c.label != nullptr) {
                EXPECT_EQ(screen->errorLbl->text(), c.label);
            } else {
                EXPECT_FALSE(screen->errorLbl->text().empty());
            }
        }
        // The rows show what the reply carried, whatever its code.
        EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2),
                  c.answer.body.find("椰子汁") != std::string::npos ? 3 : 1);
    }
}

TEST_F(OrderDetailTest, TheErrorButtonLoadsAgainOrOpensTheLogin) {
    // Code "-1" leaves the error view at status 202, whose button loads again.
    open(rawReply({{"code", "-1"}}));
    server.reply(kDetailPath, detailReply(order()));
    ASSERT_TRUE(screen->errorBtn->tap());
    ASSERT_TRUE(settle());
    EXPECT_EQ(detailRequests().size(), 2u);
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2), 3);

    server.reply(kDetailPath, rawReply({{"code", "onlogin"}, {"msg", "请先登录"}}));
    screen->refreshData();
    ASSERT_TRUE(settle());
    ASSERT_EQ(screen->errorStatus, 201);
    ASSERT_TRUE(screen->errorBtn->tap());
    loop().runUntilIdle();
    // refreshData made the third request; tapping the button at status 201 makes none and presents
    // the login page instead.
    EXPECT_EQ(detailRequests().size(), 3u) << "the login page opens instead of a load";
    auto login = vomo::test::presentedLogin(*screen);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->urlType, 0);
}

TEST_F(OrderDetailTest, ALoginLoadsAgainALogoutDoesNot) {
    open(detailReply(order()));
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // A logout notice and one without the LoginOrLogout key are both ignored; only "loginsuccess"
    // loads the order again.
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "logoutsuccess"}});
    center.post("UserLoginOrLogoutSuccess", nullptr, json::object());
    ASSERT_TRUE(settle());
    EXPECT_EQ(detailRequests().size(), 1u);
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(detailRequests().size(), 2u);
    // Pulling the table down loads again, and the refresh header must stop once the reply arrives.
    ASSERT_TRUE(ScreenDriver::pullDown(screen->mTableView.get()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(detailRequests().size(), 3u);
    EXPECT_FALSE(platform::ui::RefreshHeader::headerOf(*screen->mTableView)->isRefreshing());
}

TEST_F(OrderDetailTest, ALoadCutOffByLeavingShowsNothingAndRunsAgainOnReturn) {
    open(detailReply(order()));
    // The held-back reply is an error, so any place it surfaced would show up as the error view or
    // an alert.
    const Reply held = Reply::heldBack(rawReply({{"code", "-1"}}));
    server.reply(kDetailPath, held);
    screen->refreshData();
    ASSERT_TRUE(runUntil([&] { return detailRequests().size() == 2; }));
    // Off to another page while the load runs: it is cancelled, and its reply (an error) shows nowhere.
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    server.releaseHeld();
    ASSERT_TRUE(settle());
    // advance(1) lets any delayed work fire before the checks, so a late alert would still be
    // caught.
    advance(1);
    loop().runUntilIdle();
    EXPECT_FALSE(errorShown());
    EXPECT_FALSE(loadingShown());
    EXPECT_TRUE(AlertView::shownAlerts().empty());
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2), 3) << "the rows stay as they were";

    server.reply(kDetailPath, detailReply(orderWith({{"orderItems", json::array()}})));
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());
    // On return, only the load that was cut off runs again; the new reply has no goods, hence one
    // row.
    EXPECT_EQ(detailRequests().size(), 3u) << "the cut-off load runs again";
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2), 1);
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());
    // A second push and pop after a finished load makes no request, so appearing alone does not
    // load.
    EXPECT_EQ(detailRequests().size(), 3u) << "a finished load is not repeated";

    // Leaving for good: nothing follows either.
    server.reply(kDetailPath, held);
    screen->refreshData();
    ASSERT_TRUE(runUntil([&] { return detailRequests().size() == 4; }));
    // The weak pointer checks that nothing, including the held request, keeps the screen alive
    // once it is popped and the fixture drops its handle.
    std::weak_ptr<OrderDetail> gone = screen;
    navigation->popViewControllerAnimated(false);
    screen.reset();
    server.releaseHeld();
    ASSERT_TRUE(settle());
    advance(1);
    loop().runUntilIdle();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(AlertView::shownAlerts().empty());
}

TEST_F(OrderDetailTest, RowTapsOpenTheShopAndTheGoods) {
    open(detailReply(order()));
    // Row 0 of section 2 is the header, which opens the shop page with the order's outletId.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{2, 0}));
    loop().runUntilIdle();
    auto shop = std::dynamic_pointer_cast<vomo::SellerHome>(navigation->topViewController());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->outletId, "1001");
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    // Row 2 is the second goods, opened by its prodNo with pushFromWhere 3.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{2, 2}));
    loop().runUntilIdle();
    auto goods = std::dynamic_pointer_cast<vomo::GoodsDetail>(navigation->topViewController());
    ASSERT_NE(goods, nullptr);
    EXPECT_EQ(goods->commoSkuNo, "P2");
    EXPECT_EQ(goods->pushFromWhere, 3);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    // Rows in every other section do nothing; the screen stays on top.
    for (const IndexPath& other : {IndexPath{0, 0}, IndexPath{1, 0}, IndexPath{3, 0}, IndexPath{4, 0}}) {
        ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), other));
        loop().runUntilIdle();
        EXPECT_EQ(navigation->topViewController(), screen) << other.section;
    }
}

TEST_F(OrderDetailTest, TheCallButtonAsksBeforeDialling) {
    open(detailReply(order()));
    auto& application = platform::ui::Application::sharedApplication();
    const auto dialled = application.openedURLs().size();
    // 取消 must dial nothing; 呼叫 must open exactly one URL.
    for (const auto& [button, dials] :
         std::vector<std::pair<std::string, bool>>{{"取消", false}, {"呼叫", true}}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(cell<vomo::LifeServiceSellerInfoCell>(3)->cellPhoneBtn->tap());
        auto alert = AlertView::frontAlert();
        ASSERT_NE(alert, nullptr);
        // The alert is titled with the shop's telephone, has no message, and lists 呼叫 before 取消.
        EXPECT_EQ(alert->title(), "0898-6601");
        EXPECT_FALSE(alert->message());
        EXPECT_EQ(alert->tag(), 1001);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), "呼叫");
        EXPECT_EQ(alert->buttonTitleAtIndex(1), "取消");
        ASSERT_TRUE(alert->tapButtonWithTitle(button));
        EXPECT_EQ(application.openedURLs().size(), dialled + (dials ? 1 : 0));
    }
    EXPECT_EQ(application.openedURLs().back(), "tel://0898-6601");
}

TEST_F(OrderDetailTest, TheBottomBarTakesEachReplyWithAnAmount) {
    json shop = order()["outletInfo"];
    shop["isLifeService"] = true;
    // A paid life-service order that is processing with serviceState "1" is the one state these
    // cases use to show the confirm button.
    open(detailReply(orderWith(
        {{"paymentState", "1"}, {"basicState", "4"}, {"serviceState", "1"}, {"outletInfo", shop}})));
    auto& bar = *screen->bottomBarView;
    ASSERT_EQ(bar.superview(), screen->view().get());
    const auto bounds = screen->view()->bounds();
    // The bar is pinned to the bottom of the screen's view at full width, 49 tall.
    EXPECT_EQ(bar.frame(), (platform::ui::Rect{0, bounds.size.height - 49, bounds.size.width, 49}));
    ASSERT_FALSE(bar.subviews().empty());
    // The first subview is a light blur behind the bar's other contents.
    auto blur = std::dynamic_pointer_cast<platform::ui::VisualEffectView>(bar.subviews().front());
    ASSERT_NE(blur, nullptr) << "a light blur behind the bar's contents";
    EXPECT_EQ(blur->blurStyle(), platform::ui::VisualEffectView::BlurStyle::Light);
    EXPECT_TRUE(bar.isLifeService);
    EXPECT_EQ(bar.serviceState, "1");
    EXPECT_FALSE(bar.confirmBtn->isHidden());
    // The bar's total comes from feeTotal with two decimals.
    EXPECT_EQ(bar.totalPriceLbl->text(), "¥30.50");

    // A reply without an amount leaves the bar as it was.
    server.reply(kDetailPath, detailReply(orderWith({{"feeTotal", nullptr}, {"serviceState", "3"}})));
    screen->refreshData();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(bar.confirmBtn->isHidden());
    EXPECT_EQ(bar.serviceState, "1");
    server.reply(
        kDetailPath,
        detailReply(orderWith({{"serviceState", "3"}, {"paymentState", "1"}, {"outletInfo", shop}})));
    screen->refreshData();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(bar.confirmBtn->isHidden());
}

TEST_F(OrderDetailTest, TheRefundFooterAndItsTitle) {
    struct Case {
        json basicState;
        json paymentState;
        json paymentType;
        json deliveryType;
        bool lifeService;
        bool shown;
        const char* title;
    };
    // Only section 4 gets a footer. basicState "0" shows it unless paymentState is "0"; a missing
    // paymentState shows it. Cash on delivery leaves the title empty. basicState "1" shows it
    // unless refunded ("3"). For "4", the title depends on payment and delivery: online with
    // delivery or pick-up gives return/refund, cash with delivery gives return, others give empty,
    // and life service gives refund. States 2, 3, 5 and missing give none.
    const std::vector<Case> cases = {
        {"0", "0", "4", "0", false, false, ""},
        {"0", "1", "4", "0", false, true, "申请退款"},
        {"0", "1", "2", "0", false, true, ""},
        {"0", nullptr, "4", "0", false, true, "申请退款"},
        {"1", "1", "4", "0", false, true, "申请退货/退款"},
        {"1", "3", "4", "0", false, false, ""},
        {"1", nullptr, "2", "1", false, true, "申请退货/退款"},
        {"4", "1", "4", "0", false, true, "申请退货/退款"},
        {"4", "1", "4", "1", false, true, "申请退货/退款"},
        {"4", "0", "2", "0", false, true, "申请退货"},
        {"4", "1", "4", "2", false, true, ""},
        {"4", "0", "2", "1", false, true, ""},
        {"4", "1", "4", "0", true, true, "申请退款"},
        {"2", "0", "4", "0", false, false, ""},
        {"3", "1", "4", "0", false, false, ""},
        {"5", "3", "4", "0", false, false, ""},
        {nullptr, "1", "4", "0", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basicState.dump() + " " + c.paymentState.dump() + " " + c.paymentType.dump() + " " +
                     c.deliveryType.dump() + (c.lifeService ? " life" : ""));
        json shop = order()["outletInfo"];
        if (c.lifeService) {
            shop["isLifeService"] = true;
        }
        open(detailReply(orderWith({{"basicState", c.basicState},
                                    {"paymentState", c.paymentState},
                                    {"paymentType", c.paymentType},
                                    {"deliveryType", c.deliveryType},
                                    {"outletInfo", shop}})));
        auto& table = *screen->mTableView;
        auto footer = table.delegate()->viewForFooterInSection(table, 4);
        EXPECT_EQ(footer != nullptr, c.shown);
        if (footer) {
            // The footer is 70 tall and holds a single button, 40 tall and 50 narrower than the
            // footer.
            EXPECT_EQ(footer->frame().size.height, 70);
            ASSERT_EQ(footer->subviews().size(), 1u);
            auto button = std::dynamic_pointer_cast<platform::ui::Button>(footer->subviews().front());
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->currentTitle(), c.title);
            EXPECT_EQ(button->frame().size.height, 40);
            EXPECT_EQ(button->frame().size.width, footer->frame().size.width - 50);
        }
        for (long other : {0L, 1L, 2L, 3L}) {
            EXPECT_EQ(table.delegate()->viewForFooterInSection(table, other), nullptr);
        }
    }
}

TEST_F(OrderDetailTest, TheRefundButtonHandsTheOrderToTheForm) {
    // The shop name passed to open() differs from the reply's, so the form's outletName shows
    // which source is used.
    open(detailReply(orderWith({{"basicState", "4"}, {"paymentState", "1"}})), std::string("万绿园店"));
    auto& table = *screen->mTableView;
    auto footer = table.delegate()->viewForFooterInSection(table, 4);
    ASSERT_NE(footer, nullptr);
    auto button = std::dynamic_pointer_cast<platform::ui::Button>(footer->subviews().front());
    ASSERT_TRUE(button->tap());
    loop().runUntilIdle();
    auto form = std::dynamic_pointer_cast<vomo::ApplyforRefundVC>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->dic, nullptr);
    // The form gets the whole parsed reply, envelope included, not just the order object.
    EXPECT_EQ((*form->dic)["obj"]["orderNo"], "SO1");
    EXPECT_EQ((*form->dic)["code"], "0");
    ASSERT_NE(form->afterSaleReasonArr, nullptr);
    EXPECT_EQ((*form->afterSaleReasonArr)[0]["reasonText"], "商品质量问题");
    EXPECT_EQ(form->outletName, "万绿园店");

    // An order without reasons hands none.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());
    server.reply(kDetailPath, detailReply(orderWith({{"basicState", "4"}, {"afterSaleReason", nullptr}})));
    screen->refreshData();
    ASSERT_TRUE(settle());
    // Called directly with a null sender, since the reply here gives the refund button nothing
    // more to test.
    screen->pushToApplyRefund(nullptr);
    loop().runUntilIdle();
    form = std::dynamic_pointer_cast<vomo::ApplyforRefundVC>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    // With no afterSaleReason in the reply the form gets a null array, not an empty one.
    EXPECT_EQ(form->afterSaleReasonArr, nullptr);
}

TEST_F(OrderDetailTest, PayingOpensThePaymentPageWithTheAmountToPay) {
    open(detailReply(orderWith({{"feeTotal", 25}, {"priceTotal", 40}})));
    auto& bar = *screen->bottomBarView;
    ASSERT_FALSE(bar.goPayBtn->isHidden());
    ASSERT_TRUE(bar.goPayBtn->tap());
    loop().runUntilIdle();
    auto payment = std::dynamic_pointer_cast<vomo::SelectPayTypeTableVC>(navigation->topViewController());
    ASSERT_NE(payment, nullptr);
    EXPECT_EQ(payment->orderNo, "SO1");
    // The price is feeTotal (25), not priceTotal (40), formatted with two decimals.
    EXPECT_EQ(payment->price, "25.00");
}

TEST_F(OrderDetailTest, CancellingTheOrder) {
    struct Case {
        const char* what;
        Reply answer;
        const char* alert;  // nullptr: the error's description
        bool cancelled;
    };
    // Code "0", text or numeric, cancels: the alert shows msg with tag 9999, and after 确定 the
    // delegate is told true and the screen is popped. Code "1" shows msg and stays. "-1" or no
    // code shows the fixed "取消订单失败". "onlogin" shows msg, and a transport failure shows the
    // error's description.
    const std::vector<Case> cases = {
        {"cancelled", rawReply({{"code", "0"}, {"msg", "订单已取消"}}), "订单已取消", true},
        {"cancelled, numeric code", rawReply({{"code", 0}, {"msg", "好"}}), "好", true},
        {"refused", rawReply({{"code", "1"}, {"msg", "商家已接单，不能取消订单"}}),
         "商家已接单，不能取消订单", false},
        {"refused, numeric", rawReply({{"code", 1}, {"msg", "不能取消"}}), "不能取消", false},
        {"failed", rawReply({{"code", "-1"}, {"msg", "x"}}), "取消订单失败", false},
        {"no code", rawReply({{"msg", "x"}}), "取消订单失败", false},
        {"login needed", rawReply({{"code", "onlogin"}, {"msg", "未登录，请先登录"}}), "未登录，请先登录",
         false},
        {"transport failure", Reply::text("", 500), nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // open() clears neither alerts nor recorded requests, so each case resets both or
        // frontAlert and requestsTo would see the previous case.
        AlertView::resetRecord();
        server.clearRequests();
        server.reply(kCancelPath, c.answer);
        open(detailReply(order()));
        auto cancel = screen->bottomBarView->cancelBtn;
        ASSERT_FALSE(cancel->isHidden());
        ASSERT_TRUE(cancel->tap());
        // The cancel button is disabled while the request runs, so a second tap cannot send
        // another cancel.
        EXPECT_FALSE(cancel->isEnabled()) << "while the request runs";
        ASSERT_TRUE(settle());
        for (const auto& data : requestsTo(kCancelPath)) {
            // Each cancel sends the order number with an empty reason and remark.
            EXPECT_EQ(data, R"({"orderNo":"SO1","cancelReason":"","remark":""})");
        }
        auto alert = AlertView::frontAlert();
        ASSERT_NO_FATAL_FAILURE(expectActionAlert(alert, c.alert, c.cancelled ? 9999 : 0));
        EXPECT_EQ(cancel->isHidden(), c.cancelled);
        // After a failed cancel the button is shown and enabled again so the shopper can retry.
        EXPECT_EQ(cancel->isEnabled(), !c.cancelled) << "the shopper can try again";
        ASSERT_TRUE(alert->tapButtonWithTitle("确定"));
        loop().runUntilIdle();
        EXPECT_EQ(list->told, c.cancelled ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_EQ(navigation->topViewController() == screen, !c.cancelled);
    }
}

TEST_F(OrderDetailTest, ConfirmingThatTheServiceWasCarriedOut) {
    struct Case {
        const char* what;
        Reply answer;
        const char* alert;  // nullptr: the error's description
        bool confirmed;
    };
    // Success reads its text from obj, not msg: "ok" in msg is ignored. No code gives the fixed
    // "数据加载失败".
    const std::vector<Case> cases = {
        {"confirmed", rawReply({{"code", "0"}, {"msg", "ok"}, {"obj", "服务已完成"}}), "服务已完成", true},
        {"confirmed, numeric code", rawReply({{"code", 0}, {"obj", "好"}}), "好", true},
        {"refused", rawReply({{"code", "1"}, {"msg", "m"}, {"obj", "商家还未接单，不能确认服务完成"}}),
         "商家还未接单，不能确认服务完成", false},
        {"login needed", rawReply({{"code", "onlogin"}, {"msg", "未登录，请先登录"}}), "未登录，请先登录",
         false},
        {"no code", rawReply({{"obj", "x"}}), "数据加载失败", false},
        {"transport failure", Reply::text("", 500), nullptr, false},
    };
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    int refreshes = 0;
    // Counts RefreshMyOrderList posts; a confirmed service must post exactly one, after 确定 is
    // tapped.
    auto observer = center.addObserver("RefreshMyOrderList", nullptr,
                                       [&](const platform::foundation::Notification&) { ++refreshes; });
    json shop = order()["outletInfo"];
    shop["isLifeService"] = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AlertView::resetRecord();
        server.clearRequests();
        refreshes = 0;
        server.reply(kServiceFinishPath, c.answer);
        open(detailReply(orderWith(
            {{"paymentState", "1"}, {"basicState", "4"}, {"serviceState", "1"}, {"outletInfo", shop}})));
        auto confirm = screen->bottomBarView->confirmBtn;
        ASSERT_FALSE(confirm->isHidden());
        ASSERT_TRUE(confirm->tap());
        ASSERT_TRUE(settle());
        for (const auto& data : requestsTo(kServiceFinishPath)) {
            // The confirm request carries the order number and the shop's outletId.
            EXPECT_EQ(data, R"({"orderNo":"SO1","outletId":"1001"})");
        }
        auto alert = AlertView::frontAlert();
        ASSERT_NO_FATAL_FAILURE(expectActionAlert(alert, c.alert, c.confirmed ? 2222 : 0));
        EXPECT_EQ(confirm->isHidden(), c.confirmed);
        // Unlike cancel, the confirm button is enabled after every outcome.
        EXPECT_TRUE(confirm->isEnabled());
        ASSERT_TRUE(alert->tapButtonWithTitle("确定"));
        loop().runUntilIdle();
        EXPECT_EQ(refreshes, c.confirmed ? 1 : 0);
        EXPECT_EQ(navigation->topViewController() == screen, !c.confirmed);
        // Confirming a service never tells the delegate of a cancel.
        EXPECT_TRUE(list->told.empty());
    }
}

TEST_F(OrderDetailTest, ACancelCutOffByLeavingCanBeTriedAgain) {
    open(detailReply(order()));
    // The cancel succeeds on the server, but its reply is held until the screen has been left.
    server.reply(kCancelPath, Reply::heldBack(rawReply({{"code", "0"}, {"msg", "订单已取消"}})));
    auto cancel = screen->bottomBarView->cancelBtn;
    ASSERT_TRUE(cancel->tap());
    ASSERT_TRUE(runUntil([&] { return requestsTo(kCancelPath).size() == 1; }));
    navigation->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    server.releaseHeld();
    ASSERT_TRUE(settle());
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());
    // A reply that arrives while away is dropped: no alert, no delegate call, and the button is
    // usable again.
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(loadingShown());
    // On return the detail loads again, so the order is shown in whatever state the server now
    // reports.
    EXPECT_EQ(detailRequests().size(), 2u) << "the order is shown as it now is";
    EXPECT_TRUE(AlertView::shownAlerts().empty());
    EXPECT_TRUE(list->told.empty());
}

TEST_F(OrderDetailTest, OtherTagsOfTheBar) {
    open(detailReply(order()));
    auto tabs = std::make_shared<platform::ui::TabBarController>();
    auto cart = std::make_shared<vomo::BWCustomNavigationController>(
        std::make_shared<platform::ui::ViewController>());
    show(tabs);
    // navigation is tab 0 and the cart is tab 1.
    tabs->setViewControllers({navigation, cart});
    loop().runUntilIdle();
    ASSERT_EQ(tabs->selectedIndex(), 0);
    auto other = platform::ui::Button::create();
    // Tag 10002 is sent through the bar's handler and leaves both the screen and the tab as they
    // are.
    other->tag = 10002;
    screen->bottomBarViewBtnClick(*other);
    loop().runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(tabs->selectedIndex(), 0);

    // A control tagged 10001 (none of the bar's) leads to the cart tab and leaves the order behind.
    other->tag = 10001;
    screen->bottomBarViewBtnClick(*other);
    loop().runUntilIdle();
    // Tag 10001 selects tab 1 and pops navigation back to its root controller.
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

}  // namespace
