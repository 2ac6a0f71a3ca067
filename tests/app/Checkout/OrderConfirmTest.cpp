/*
 * Tests the order confirmation screen end to end against a fake server. It checks how each load
 * reply sets the error view and bottom bar, and what ordinary and life-service orders fill in. It
 * also covers which amounts a partial reply keeps, that no row's content spills outside its cell,
 * and address row heights and cleaning. Further tests cover dropping unconfirmed options on
 * leaving, and navigation from goods rows and the error button. A second fixture drives the
 * payment and distribution picker from the summary row and checks what a confirmed, refused or
 * life-service choice hands back.
 */
#include "app/Checkout/OrderConfirm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Checkout/CartDeliveryAddressCell2.h"
#include "app/Checkout/LifeServiceModel.h"
#include "app/Checkout/SelectPaymentAndDistribution.h"
#include "app/Checkout/SelectPaymentAndDistributionDelegate.h"
#include "app/Common/AmountOfMoneyCell.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/CartDeliveryAddressCell.h"
#include "app/Common/DeliveryAddressText.h"
#include "app/Common/MyOrderItemCell.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/PaymentAndDistributionTempCell.h"
#include "app/Models/CouponModel.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Checkout/OrderConfirmFixture.h"
#include "tests/app/Checkout/OrderFixtures.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using platform::ui::NavigationController;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::LocationModel;
using vomo::OrderConfirm;

using vomo::test::kOrderPath;
using vomo::test::ordinaryWith;

/// What `cell` shows outside the room its content has (the content view, which leaves the disclosure mark
/// its place), as "Kind \"text\"" lines; what a clipping cell or content view cuts off does not show.
std::vector<std::string> protruding(platform::ui::TableViewCell& cell) {
    // Forces layout first so every frame reflects the current content before anything is measured.
    cell.setNeedsLayout();
    cell.layoutIfNeeded();
    auto& content = cell.contentView();
    // room is the area the content may use. clip is what can actually be seen: the content bounds
    // when the content view clips, the cell's bounds when only the cell clips, and an effectively
    // unbounded rect when neither clips.
    const platform::ui::Rect room = content.bounds();
    platform::ui::Rect clip = room;
    if (!content.clipsToBounds()) {
        // The cell's bounds are converted into content coordinates so every rectangle below is in
        // one coordinate space.
        clip = cell.clipsToBounds() ? cell.convertRectToView(cell.bounds(), &content)
                                    : platform::ui::Rect{-1e9, -1e9, 2e9, 2e9};
    }
    std::vector<std::string> out;
    std::function<void(const platform::ui::View&)> visit = [&](const platform::ui::View& view) {
        // Returning here skips hidden or fully transparent views together with all their subviews.
        if (view.isHidden() || view.alpha() <= 0) {
            return;
        }
        const auto* image = dynamic_cast<const platform::ui::ImageView*>(&view);
        // Only views that show text or a set image count; empty containers may extend past the
        // content without being reported.
        const bool shows = !view.displayText().empty() || (image != nullptr && image->image());
        if (shows) {
            const auto r = view.convertRectToView(view.bounds(), &content);
            // Intersects the view's rect with clip, so a view clipped away entirely is never
            // reported.
            const double top = std::max(r.minY(), clip.minY());
            const double bottom = std::min(r.maxY(), clip.maxY());
            const double left = std::max(r.minX(), clip.minX());
            const double right = std::min(r.maxX(), clip.maxX());
            const bool visible = top < bottom && left < right;
            // Half a point of slack on each side absorbs rounding. Example: with content 0 to 44
            // high and no clipping, a label spanning 40 to 46 is reported, but one spanning 0 to
            // 44.4 is not.
            if (visible && (top < room.minY() - 0.5 || bottom > room.maxY() + 0.5 ||
                            left < room.minX() - 0.5 || right > room.maxX() + 0.5)) {
                out.push_back(view.className() + " \"" + view.displayText() + "\"");
            }
        }
        // Subviews are visited even when their parent shows nothing, since a plain container can
        // hold labels.
        for (const auto& sub : view.subviews()) {
            visit(*sub);
        }
    };
    // Only the content view's descendants are checked, not the content view itself.
    for (const auto& sub : content.subviews()) {
        visit(*sub);
    }
    return out;
}

class OrderConfirmTest : public vomo::test::OrderConfirmFixture {};

TEST_F(OrderConfirmTest, TheReplyReaderDecidesTheErrorViewAndTheBottomBar) {
    struct Case {
        const char* name;
        Reply reply;
        long status;
        bool errorShown;
        std::string button;
        std::string label;
        bool barShown;
    };
    // Statuses: 201 for a login reply (code onlogin or numeric 1), with a login button. 300 for an
    // empty or unparsable reply, with the platform's read-error message. 202 for code -1, with a
    // no-data label. 0 otherwise. Only code 0 shows the commit bar; an unknown code shows neither
    // the error view nor the bar.
    const std::vector<Case> cases = {
        {"onlogin", Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")), 201, true, "登录",
         "未登录，请先登录", false},
        {"code 1", Reply::text(jsonp(R"({"code":1,"msg":"请登录"})")), 201, true, "登录", "请登录", false},
        {"no reply", Reply::text(""), 300, true, "重新加载", "", false},
        {"not an object", Reply::text(jsonp(R"([{"code":"0"}])")), 300, true, "重新加载",
         "The data couldn't be read because it isn't in the correct format.", false},
        {"code -1", Reply::text(jsonp(R"({"code":"-1","msg":"x"})")), 202, true, "重新加载", "没有数据",
         false},
        {"code 0", Reply::text(jsonp(vomo::test::kOrdinaryOrder)), 0, false, "", "", true},
        {"other code", Reply::text(jsonp(R"({"code":"9","msg":"x"})")), 0, false, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kOrderPath, c.reply);
        auto screen = open();
        EXPECT_EQ(screen->errorStatus, c.status);
        EXPECT_EQ(!screen->errorTipView->isHidden(), c.errorShown);
        if (c.errorShown) {
            EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
            EXPECT_EQ(screen->errorLbl->text(), c.label);
        }
        EXPECT_EQ(!screen->commitButton->isHidden(), c.barShown);
        EXPECT_EQ(!screen->amountLabel->isHidden(), c.barShown);
        // The badge stays hidden whatever the reply.
        EXPECT_TRUE(screen->badgeLabel->isHidden());
    }
}

TEST_F(OrderConfirmTest, AnOrdinaryOrderLoadsItsOptionsGoodsAndAmounts) {
    auto screen = open();
    auto requests = requestsTo(kOrderPath);
    ASSERT_EQ(requests.size(), 1u);
    // The request query carries outlet 1001 inside URL-encoded JSON.
    EXPECT_NE(requests[0].query.find("%22outlet%22:%221001%22"), std::string::npos) << requests[0].query;

    EXPECT_EQ(option(*screen, "paymentType"), "在线支付");
    EXPECT_EQ(option(*screen, "postPayType"), "4");
    EXPECT_EQ(option(*screen, "usePayType"), "4,2");
    EXPECT_EQ(option(*screen, "distribution"), "请选择");
    // Right after loading, the working options equal the confirmed copy.
    EXPECT_EQ(*screen->firstDic, *screen->paymentAndDistributionDic);
    EXPECT_FALSE(screen->lifeModel->isLifeService);
    // The ordinary reply lists two supported delivery types.
    EXPECT_EQ(screen->lifeModel->supportDeliverTypeArr.size(), 2u);
    EXPECT_EQ(screen->merchantModel->outletName, "青禾便利店");
    EXPECT_TRUE(screen->useCouponBool);

    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥30.50元");
    EXPECT_EQ(screen->feeTotal, "¥30.50");
    // The delivery fee prints without decimals (+¥5), while the totals have two.
    EXPECT_EQ(screen->deliveryFee, "+¥5");
    EXPECT_TRUE(screen->tipInfoView->isHidden());
    EXPECT_TRUE(screen->commitButton->isEnabled());

    auto& table = *screen->mTableView;
    ASSERT_EQ(table.numberOfSections(), 5);
    // Section sizes: address (2 rows), summary, goods header plus two goods plus message, coupon,
    // and amounts.
    const long rows[] = {2, 1, 4, 1, 1};
    for (long section = 0; section < 5; ++section) {
        EXPECT_EQ(table.numberOfRowsInSection(section), rows[section]) << "section " << section;
    }
    EXPECT_EQ(table.headerTitle(0), "*本单由- 青禾便利店 提供");
    // Header height 40, then fixed row heights: summary 62, goods header 44, goods 90, message 50
    // and amounts 108.
    EXPECT_DOUBLE_EQ(table.heightForHeader(0), 40);
    EXPECT_DOUBLE_EQ(table.heightForRow({1, 0}), 62);
    EXPECT_DOUBLE_EQ(table.heightForRow({2, 0}), 44);
    EXPECT_DOUBLE_EQ(table.heightForRow({2, 1}), 90);
    EXPECT_DOUBLE_EQ(table.heightForRow({2, 3}), 50);
    EXPECT_DOUBLE_EQ(table.heightForRow({4, 0}), 108);

    auto& header = cellAt<vomo::OrderConfirmGoodsItemHeaderCell>(*screen, {2, 0});
    EXPECT_EQ(header.merchantNameLbl->text(), "青禾便利店");
    EXPECT_TRUE(header.confirmBtn->isHidden());
    auto& plain = cellAt<vomo::MyOrderItemCell>(*screen, {2, 1});
    EXPECT_EQ(plain.nameLbl->text(), "椰子汁");
    // Goods image addresses are resolved against kImageBase.
    EXPECT_EQ(plain.imgView->imageAddress, std::string(kImageBase) + "goods/1.png");
    auto& badged = cellAt<vomo::MyOrderItemCell>(*screen, {2, 2});
    // The badged item's name is padded with ten spaces, and its badge view is shown.
    EXPECT_EQ(badged.nameLbl2->text(), "          芒果");
    EXPECT_FALSE(badged.seckillV->isHidden());

    auto& amounts = cellAt<vomo::AmountOfMoneyCell>(*screen, {4, 0});
    EXPECT_EQ(amounts.totalPayLbl->text(), "¥30.50");
    EXPECT_EQ(amounts.distributionPriceLbl->text(), "+¥5");
    EXPECT_EQ(amounts.goodsTotalPriceLbl->text(), "¥30.50");
    // The discount prints with two decimals (-¥5.00), unlike the delivery fee.
    EXPECT_EQ(amounts.discountPriceLbl->text(), "-¥5.00");
}

TEST_F(OrderConfirmTest, ALifeServiceOrderTakesItsFirstDateAndSlot) {
    server.reply(kOrderPath, Reply::text(jsonp(vomo::test::kLifeServiceOrder)));
    auto screen = open();
    EXPECT_TRUE(screen->lifeModel->isLifeService);
    // Four service-time entries are read from the reply.
    EXPECT_EQ(screen->lifeModel->supportServiceTimeArr.size(), 4u);
    EXPECT_EQ(option(*screen, "paymentType"), "在线支付");
    // The first date and slot of the reply are taken by default; the displayed date and the posted
    // date are kept as separate options.
    EXPECT_EQ(option(*screen, "serviceData"), "05月21日");
    EXPECT_EQ(option(*screen, "postServiceDate"), "2026-05-21");
    EXPECT_EQ(option(*screen, "serviceTime"), "09:00-11:00");
    EXPECT_EQ(option(*screen, "usePayType"), "");
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥80.00元");
    // Neither delivery amount in the reply: no fee.
    EXPECT_EQ(screen->deliveryFee, "+¥0");
    EXPECT_EQ(screen->mTableView->headerTitle(0), "*本单由- 青禾家政 提供");
}

TEST_F(OrderConfirmTest, RepliesWithoutAmountsOrNoticeLeaveWhatTheyDoNotCarry) {
    // settleState 1 with a notice shows the notice and greys out the commit button.
    server.reply(kOrderPath,
                 Reply::text(jsonp(ordinaryWith({{"settleState", "1"}, {"tipInfo", "还差0.20元起送"}}))));
    auto screen = open();
    EXPECT_FALSE(screen->tipInfoView->isHidden());
    EXPECT_EQ(screen->tipInfoLab->text(), "还差0.20元起送");
    EXPECT_FALSE(screen->commitButton->isHidden());
    EXPECT_FALSE(screen->commitButton->isEnabled());
    // The disabled state is also shown by a non-red background.
    EXPECT_NE(screen->commitButton->backgroundColor(), platform::ui::Color::redColor());

    // A reply with amounts but no notice keeps the state it had: the button stays grey.
    screen->couponModel = std::make_shared<vomo::CouponModel>();
    // A reply with amounts is expected to clear any coupon, which is why one is set first. The
    // large feeTotal checks that it prints in full with two decimals.
    reload(*screen,
           ordinaryWith({{"tipInfo", nullptr}, {"settleState", nullptr}, {"feeTotal", 123456789.01}}));
    EXPECT_EQ(screen->settleState, "1");
    EXPECT_FALSE(screen->commitButton->isEnabled());
    EXPECT_EQ(screen->tipInfoLab->text(), "还差0.20元起送");
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥123456789.01元");
    EXPECT_EQ(screen->couponModel, nullptr);

    // A reply without amounts touches none of them.
    auto coupon = std::make_shared<vomo::CouponModel>();
    // With feeTotal removed, even deliveryFeeTotal 20 and settle state 0 change nothing: the
    // amounts, the coupon and the greyed button all stay as they were.
    screen->couponModel = coupon;
    reload(*screen,
           ordinaryWith(
               {{"feeTotal", nullptr}, {"deliveryFeeTotal", "20"}, {"settleState", "0"}, {"tipInfo", ""}}));
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥123456789.01元");
    EXPECT_EQ(screen->feeTotal, "¥123456789.01");
    EXPECT_EQ(screen->deliveryFee, "+¥5");
    EXPECT_EQ(screen->couponModel, coupon);
    EXPECT_FALSE(screen->commitButton->isEnabled());
    EXPECT_FALSE(screen->tipInfoView->isHidden());
}

TEST_F(OrderConfirmTest, EveryRowKeepsWhatItShowsInsideItsRow) {
    struct Case {
        const char* name;
        const char* reply;
        const char* distribution;
        bool coupon;
        bool savedAddress;
    };
    // Covers both address cell kinds, a shown coupon, pick-up and a life-service order.
    const std::vector<Case> cases = {
        {"ordinary order, entry form", vomo::test::kOrdinaryOrder, nullptr, false, false},
        {"delivered, with a coupon", vomo::test::kOrdinaryOrder, "商家配送", true, true},
        {"picked up", vomo::test::kOrdinaryOrder, "上门自提", false, true},
        {"life service", vomo::test::kLifeServiceOrder, nullptr, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a name and phone, the cached location leads to the entry form.
        LocationModel cached;
        if (c.savedAddress) {
            cached.realName = "李青禾";
            cached.cellphone = "13800138000";
        }
        cached.address = "国贸中心 A座1201";
        cacheLocation(cached);
        server.reply(kOrderPath, Reply::text(jsonp(c.reply)));
        auto screen = open();
        if (c.distribution != nullptr) {
            (*screen->paymentAndDistributionDic)["distribution"] = c.distribution;
        }
        if (c.coupon) {
            auto coupon = std::make_shared<vomo::CouponModel>();
            coupon->couponValue = 3;
            screen->couponModel = coupon;
        }
        // Options and coupon are set directly, so the table is reloaded and the window laid out
        // before any cell is measured.
        screen->mTableView->reloadData();
        window->layoutIfNeeded();
        auto& table = *screen->mTableView;
        for (long section = 0; section < table.numberOfSections(); ++section) {
            for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
                auto cell = table.cellForRowAtIndexPath({section, row});
                ASSERT_NE(cell, nullptr);
                // Any reported view appears in the failure message with its class and text.
                EXPECT_EQ(protruding(*cell), std::vector<std::string>{})
                    << "row " << section << "," << row << " " << cell->className();
            }
        }
    }
}

TEST_F(OrderConfirmTest, AnOrderWithoutGoodsHasNoGoodsSection) {
    server.reply(kOrderPath, Reply::text(jsonp(ordinaryWith({{"orderItems", json::array()}}))));
    auto screen = open();
    // An empty orderItems list leaves section 2 without rows, not even the header or message row;
    // the address section keeps its two rows.
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(2), 0);
    EXPECT_EQ(screen->mTableView->numberOfRowsInSection(0), 2);
}

TEST_F(OrderConfirmTest, TheAddressRowHeightFollowsTheAddressModeAndPickUp) {
    auto screen = open();
    const auto contact = [](std::optional<std::string> address) {
        auto location = std::make_shared<LocationModel>();
        location->realName = "李青禾";
        location->address = std::move(address);
        return location;
    };
    // 180 characters: long enough that its measured height plus 65 exceeds the short address's 95,
    // which the assertion below checks.
    const std::string longAddress(60 * 3, 'x');
    struct Case {
        const char* name;
        std::shared_ptr<LocationModel> cached;
        std::shared_ptr<LocationModel> saved;
        bool pickUp;
        double height;
    };
    // Expected heights: a contact with pick-up 70; a contact with no address 44; a short address
    // 95; a long address its measured text height plus 65. A picked address gives 120, or 70 on
    // pick-up; the entry form gives 210, or 120 on pick-up.
    const std::vector<Case> cases = {
        {"cached contact, pick-up", contact("国贸中心"), nullptr, true, 70},
        {"cached contact, no address", contact(std::nullopt), nullptr, false, 44},
        {"cached contact, short address", contact("国贸中心"), nullptr, false, 95},
        {"cached contact, long address", contact(longAddress), nullptr, false,
         vomo::DeliveryAddressText::heightOfText(longAddress) + 65},
        {"picked address", std::make_shared<LocationModel>(), contact("金贸"), false, 120},
        {"picked address, pick-up", nullptr, contact("金贸"), true, 70},
        {"entry form", std::make_shared<LocationModel>(), nullptr, false, 210},
        {"entry form, pick-up", nullptr, nullptr, true, 120},
    };
    ASSERT_GT(vomo::DeliveryAddressText::heightOfText(longAddress) + 65, 95);
    // One screen serves all cases; only the two models and the distribution option change between
    // them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->locationModelFromCache = c.cached;
        screen->locationModelFromSavedAddress = c.saved;
        (*screen->paymentAndDistributionDic)["distribution"] = c.pickUp ? "上门自提" : "商家配送";
        // addressRowHeight is called directly, without reloading the table.
        EXPECT_DOUBLE_EQ(screen->addressRowHeight(), c.height);
    }
}

TEST_F(OrderConfirmTest, TheCachedAddressIsCleanedForDisplayButSentAsRead) {
    LocationModel cached;
    cached.address = "海口&nbsp;国贸";
    cached.addressName = "A座";
    cacheLocation(cached);
    auto screen = open();
    // The record keeps the raw address with the place name appended, entity included. The cached
    // model shown on screen has the entity removed, giving 海口国贸A座. No contact in the cache leaves
    // realName empty.
    EXPECT_EQ(screen->addressInfoDic["address"], "海口&nbsp;国贸A座");
    EXPECT_EQ(screen->addressInfoDic["realName"], "");
    EXPECT_EQ(screen->locationModelFromCache->address, "海口国贸A座");

    // A place located on the map carries its name as its address too: shown and sent once.
    LocationModel located;
    located.address = "国贸中心";
    located.addressName = "国贸中心";
    cacheLocation(located);
    auto here = open();
    // When address and place name match, the name is kept once, not doubled.
    EXPECT_EQ(here->addressInfoDic["address"], "国贸中心");
    EXPECT_EQ(here->locationModelFromCache->address, "国贸中心");
    EXPECT_EQ(cellAt<vomo::CartDeliveryAddressCell2>(*here, {0, 0}).addressLbl->text(), "国贸中心");

    // An address handed over with a contact fills the record instead.
    auto handed = std::make_shared<LocationModel>();
    handed->realName = "李青禾";
    handed->cellphone = "13800138000";
    handed->address = "金贸花园 3栋502";
    handed->addressNo = "2";
    handed->isdefault = "0";
    // A location handed over at open fills address, detail, phone, address number and default flag
    // in the record from its own fields.
    auto second = open(handed);
    EXPECT_EQ(second->addressInfoDic["address"], "金贸花园 3栋502");
    EXPECT_EQ(second->addressInfoDic["detailAddress"], "金贸花园 3栋502");
    EXPECT_EQ(second->addressInfoDic["cellPhone"], "13800138000");
    EXPECT_EQ(second->addressInfoDic["addressNo"], "2");
    EXPECT_EQ(second->addressInfoDic["isDefault"], "0");
}

TEST_F(OrderConfirmTest, AChoiceNotConfirmedIsDroppedWhenThePageDisappears) {
    auto screen = open();
    auto working = screen->paymentAndDistributionDic;
    (*working)["distribution"] = "上门自提";
    // Tapping a goods row pushes its detail page, so the confirmation disappears from view.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {2, 1}));
    loop().runUntilIdle();
    ASSERT_NE(std::dynamic_pointer_cast<vomo::GoodsDetail>(stack->topViewController()), nullptr);
    // The screen swaps in a new dictionary equal to the confirmed one rather than resetting the
    // old one in place.
    EXPECT_NE(screen->paymentAndDistributionDic, working);
    EXPECT_EQ(*screen->paymentAndDistributionDic, *screen->firstDic);
    EXPECT_EQ(option(*screen, "distribution"), "请选择");
    // Whoever still holds the old dictionary keeps its edits.
    EXPECT_EQ((*working)["distribution"], "上门自提");
}

TEST_F(OrderConfirmTest, GoodsRowsOpenTheShopAndTheGoods) {
    auto screen = open();
    // The goods header row opens the shop home page for outlet 1001.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {2, 0}));
    loop().runUntilIdle();
    auto shop = std::dynamic_pointer_cast<vomo::SellerHome>(stack->topViewController());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->outletId, "1001");
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {2, 2}));
    loop().runUntilIdle();
    auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(stack->topViewController());
    ASSERT_NE(detail, nullptr);
    // The second goods row opens the detail for SKU P2 with pushFromWhere 3.
    EXPECT_EQ(detail->commoSkuNo, "P2");
    EXPECT_EQ(detail->pushFromWhere, 3);
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    // The message row and the amounts open nothing.
    for (IndexPath row : {IndexPath{2, 3}, IndexPath{4, 0}}) {
        ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), row));
        loop().runUntilIdle();
        EXPECT_EQ(stack->topViewController(), screen);
    }
}

TEST_F(OrderConfirmTest, TheErrorButtonLogsInOrLoadsTheSameShopAgain) {
    server.reply(kOrderPath, Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")));
    auto screen = open();
    // After a login-needed reply, the error button presents a sign-in flow modally and sends no
    // new order request.
    ASSERT_TRUE(ScreenDriver::tap(screen->errorBtn.get()));
    loop().runUntilIdle();
    auto login = std::dynamic_pointer_cast<NavigationController>(stack->presentedViewController());
    ASSERT_NE(login, nullptr);
    // The sign-in screen is expected with urlType 0.
    EXPECT_EQ(dynamic_cast<vomo::test::FakeCartSignIn&>(*login->topViewController()).urlType, 0);
    EXPECT_EQ(requestsTo(kOrderPath).size(), 1u);
    stack->dismissViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    // A server error gives status 300 and the reload button; tapping it sends a third request with
    // the same query as the first.
    server.reply(kOrderPath, Reply::text("busy", 500));
    screen->refreshData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->errorStatus, 300);
    server.reply(kOrderPath, Reply::text(jsonp(vomo::test::kOrdinaryOrder)));
    // Tapped by its visible caption, as the shopper would.
    ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
    ASSERT_TRUE(settle());
    auto requests = requestsTo(kOrderPath);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].query, requests[0].query);
    EXPECT_TRUE(screen->errorTipView->isHidden());
    EXPECT_FALSE(screen->commitButton->isHidden());
}

}  // namespace

namespace {

// Endpoint the picker saves a chosen delivery type to.
constexpr const char* kSavePath = "/dezi/order/trade/setDeliveryType.ihtml";

class OrderConfirmOptionsTest : public OrderConfirmTest {
  protected:
    /// Opens the picker from the summary row.
    std::shared_ptr<vomo::SelectPaymentAndDistribution> openPicker(OrderConfirm& screen) {
        EXPECT_TRUE(ScreenDriver::tapRow(screen.mTableView.get(), {1, 0}));
        loop().runUntilIdle();
        // Advancing by 0.2 lets the push finish before the top controller is read.
        advance(0.2);
        auto picker =
            std::dynamic_pointer_cast<vomo::SelectPaymentAndDistribution>(stack->topViewController());
        EXPECT_NE(picker, nullptr);
        return picker;
    }
    std::string summary(OrderConfirm& screen) {
        auto& row = cellAt<vomo::PaymentAndDistributionTempCell>(screen, {1, 0});
        // Joins the payment and distribution captions with " | " so one comparison checks both.
        return row.paymentTypeLbl->text() + " | " + row.distributionTypeLbl->text();
    }
};

TEST_F(OrderConfirmOptionsTest, TheSummaryRowOpensThePickerWithTheWorkingOptions) {
    auto screen = open();
    EXPECT_EQ(summary(*screen), "在线支付 | 请选择");
    auto& row = cellAt<vomo::PaymentAndDistributionTempCell>(*screen, {1, 0});
    EXPECT_TRUE(row.merchantNameLbl->isHidden());
    auto working = screen->paymentAndDistributionDic;
    auto picker = openPicker(*screen);
    ASSERT_NE(picker, nullptr);
    // The picker shares the screen's working dictionary itself, not a copy. It also gets order
    // number D0001, the life-service model and the screen as delegate.
    EXPECT_EQ(picker->dic, working);
    EXPECT_EQ(picker->orderNo, "D0001");
    EXPECT_EQ(picker->lifeService, screen->lifeModel);
    EXPECT_EQ(picker->delegate.lock().get(),
              static_cast<vomo::SelectPaymentAndDistributionDelegate*>(screen.get()));
    // Opening the picker leaves the tip info and settle state empty.
    EXPECT_EQ(screen->tipInfo, "");
    EXPECT_EQ(screen->settleState, "");

    // Backing out hands nothing back: the confirmation keeps its confirmed options.
    ASSERT_TRUE(ScreenDriver::tapText("上门自提"));
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());
    EXPECT_EQ(option(*screen, "distribution"), "请选择");
    EXPECT_EQ(summary(*screen), "在线支付 | 请选择");
    EXPECT_EQ(screen->deliveryFee, "+¥5");
}

TEST_F(OrderConfirmOptionsTest, ADeliveryTypeTheBackEndTookShowsItsAmountsAndNotice) {
    cacheLocation([] {
        LocationModel cached;
        cached.realName = "李青禾";
        cached.address = "国贸中心 A座1201";
        return cached;
    }());
    auto screen = open();
    // The save reply gives fee 6 less discount 1, plus a notice with settle state 1. The screen is
    // expected to show the new total and notice and disable commit, yet keep the delivery fee at
    // +¥5.
    server.reply(kSavePath, Reply::text(jsonp(R"({"code":"0","obj":{"feeTotal":"33.50","deliveryFeeTotal":"6",
        "discountDeliveryFeeTotal":"1","tipInfo":"超出配送范围","settleState":"1"}})")));
    openPicker(*screen);
    ASSERT_TRUE(ScreenDriver::tapText("商家配送"));
    ASSERT_TRUE(ScreenDriver::tapText("保存修改"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(summary(*screen), "在线支付 | 商家配送");
    EXPECT_EQ(*screen->firstDic, *screen->paymentAndDistributionDic);
    EXPECT_EQ(screen->tipInfoLab->text(), "超出配送范围");
    EXPECT_FALSE(screen->tipInfoView->isHidden());
    EXPECT_FALSE(screen->commitButton->isEnabled());
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥33.50元");
    EXPECT_EQ(screen->feeTotal, "¥33.50");
    EXPECT_EQ(screen->deliveryFee, "+¥5");
    EXPECT_EQ(cellAt<vomo::AmountOfMoneyCell>(*screen, {4, 0}).distributionPriceLbl->text(), "+¥5");

    // Pick-up: no delivery fee whatever the reply says, the shop's name and address, the pick-up captions.
    server.reply(kSavePath, Reply::text(jsonp(R"({"code":"0","obj":{"feeTotal":"28.50","deliveryFeeTotal":"6",
        "discountDeliveryFeeTotal":"0","tipInfo":"","settleState":"0"}})")));
    // Second save, with pick-up: the fee becomes +¥0, the total 28.50, the notice clears and
    // commit is enabled. The summary row grows to the shop address height plus 115, and the
    // address row drops to 70.
    openPicker(*screen);
    ASSERT_TRUE(ScreenDriver::tapText("上门自提"));
    ASSERT_TRUE(ScreenDriver::tapText("保存修改"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->deliveryFee, "+¥0");
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥28.50元");
    EXPECT_TRUE(screen->commitButton->isEnabled());
    EXPECT_TRUE(screen->tipInfoView->isHidden());
    auto& row = cellAt<vomo::PaymentAndDistributionTempCell>(*screen, {1, 0});
    EXPECT_FALSE(row.merchantNameLbl->isHidden());
    // The shop name and phone are joined by three spaces.
    EXPECT_EQ(row.merchantNameLbl->text(), "青禾便利店   0898-6601");
    EXPECT_EQ(row.merchantAddressLbl->text(), "国贸路1号");
    EXPECT_DOUBLE_EQ(screen->mTableView->heightForRow({1, 0}),
                     vomo::DeliveryAddressText::heightOfText("国贸路1号") + 115);
    EXPECT_DOUBLE_EQ(screen->mTableView->heightForRow({0, 0}), 70);
    auto& address = cellAt<vomo::CartDeliveryAddressCell>(*screen, {0, 0});
    EXPECT_EQ(address.nameTitleLbl->text(), "提货人:");
    EXPECT_TRUE(address.adress->isHidden());
}

TEST_F(OrderConfirmOptionsTest, ARefusedDeliveryTypeLeavesTheConfirmationAsItWas) {
    auto screen = open();
    // A refusing save reply shows its message and keeps the picker open. After going back, the
    // confirmation still has its loaded amounts and no delivery type.
    server.reply(kSavePath, Reply::text(jsonp(R"({"code":"1","msg":"订单已失效，请重新结算"})")));
    auto picker = openPicker(*screen);
    ASSERT_TRUE(ScreenDriver::tapText("商家配送"));
    ASSERT_TRUE(ScreenDriver::tapText("保存修改"));
    ASSERT_TRUE(settle());
    ASSERT_NE(platform::ui::AlertView::frontAlert(), nullptr);
    EXPECT_EQ(platform::ui::AlertView::frontAlert()->message(), "订单已失效，请重新结算");
    ASSERT_TRUE(ScreenDriver::tapAlertButton("确定"));
    EXPECT_EQ(stack->topViewController(), picker);
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥30.50元");
    EXPECT_EQ(screen->deliveryFee, "+¥5");
    EXPECT_TRUE(screen->commitButton->isEnabled());
    EXPECT_EQ(summary(*screen), "在线支付 | 请选择");
}

TEST_F(OrderConfirmOptionsTest, ALifeServiceShopShowsTheChosenDateAndSlot) {
    server.reply(kOrderPath, Reply::text(jsonp(vomo::test::kLifeServiceOrder)));
    auto screen = open();
    auto& row = cellAt<vomo::PaymentAndDistributionTempCell>(*screen, {1, 0});
    EXPECT_EQ(row.paymentTypeSeviceLab->text(), "支付方式和服务时间");
    EXPECT_EQ(summary(*screen), "在线支付 | 05月21日,09:00-11:00");
    EXPECT_TRUE(row.merchantNameLbl->isHidden());
    auto picker = openPicker(*screen);
    EXPECT_EQ(picker->title(), "支付和服务时间");
    // A new date and slot are confirmed locally, with no save request. The summary joins date and
    // slot with a comma, and the posted date follows the chosen day.
    ASSERT_TRUE(ScreenDriver::tapText("05月22日"));
    ASSERT_TRUE(ScreenDriver::tapText("15:00-17:00"));
    ASSERT_TRUE(ScreenDriver::tapText("确定"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(summary(*screen), "在线支付 | 05月22日,15:00-17:00");
    EXPECT_EQ(option(*screen, "postServiceDate"), "2026-05-22");
    EXPECT_EQ(screen->amountLabel->text(), "应付金额:¥80.00元");
    EXPECT_TRUE(requestsTo(kSavePath).empty());
}

}  // namespace
