/*
 * Tests the shopping cart screen end to end through CartFixture, which supplies a local test
 * server, a tab bar and an event loop. Each test scripts replies for the cart and user-info paths,
 * opens the cart tab, lets the loop settle, and then checks the screen's fields, its table cells
 * and its error overlay. SetUp installs a two-shop cart reply and a logged-in reply, so a test
 * sees goods unless it registers another cart reply before the load. Helpers reach the cart
 * through tab index 1, read the overlay's parts by tag, and return the query of the last cart
 * request. The table-driven tests build a new window between cases, so each case opens the cart
 * from a new window.
 */
#include "app/Cart/ShoppingCart.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Cart/CartItemFooterCell.h"
#include "app/Cart/CartItemHeaderCell.h"
#include "app/Cart/CartListItemCell.h"
#include "app/Checkout/OrderConfirm.h"
#include "app/Common/CartDeliveryAddressCell.h"
#include "app/Common/DeliveryAddressText.h"
#include "app/Common/VomoCustomStepper.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Network/ReplyDecoder.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "tests/app/Common/CartFixture.h"

namespace {

using platform::ui::AlertView;
using platform::ui::Button;
using platform::ui::IndexPath;
using platform::ui::Label;
using platform::ui::NavigationController;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::LocationModel;
using vomo::ShoppingCart;

// Two shops: one with a buyable checked goods (relative picture) and a sold-out one (absolute picture),
// one whose single goods is over its purchase limit and carries a promotion tag.
constexpr const char* kTwoShops = R"({"code":"0","msg":"","obj":[
  {"outletInfo":{"outletId":"S1","outletName":"青禾超市"},"priceTotalApp":"37.50","cartItems":[
    {"prodNo":"P1","outletId":"S1","prodName":"椰子","picUrl":"goods/p1.png","currentPrice":12.5,
     "quantity":3,"buyState":1,"showBuyState":"0"},
    {"prodNo":"P2","outletId":"S1","prodName":"芒果","picUrl":"https://127.0.0.1:1/cdn/p2.png","currentPrice":8,
     "quantity":1,"buyState":0,"showBuyState":"6"}]},
  {"outletInfo":{"outletId":"S2","outletName":"万绿园店"},"priceTotalApp":"0.00","cartItems":[
    {"prodNo":"P3","outletId":"S2","prodName":"牛奶","picUrl":"goods/p3.png","currentPrice":5.5,
     "quantity":7,"buyState":0,"showBuyState":"5","tag":{"type":1,"typeName":"限购"},
     "promotionTip":"每人限购5件"}]}]})";
// User-info reply with code "0" and an obj; the "logged in" settle case expects no alert and a
// pushed confirmation for it.
constexpr const char* kLoggedIn = R"({"code":"0","obj":{"mobile":"13800138000"}})";

// Builds a location with contact name, phone, address and place name filled in; only the
// coordinates vary. Tests clear or change fields afterwards to reach the other address cases. The
// shared pointer lets tests compare identity with what the screen or the confirmation screen
// holds.
std::shared_ptr<LocationModel> place(double latitude, double longitude) {
    auto location = std::make_shared<LocationModel>();
    location->realName = "李青禾";
    location->cellphone = "13800138000";
    location->address = "海口市龙华区";
    location->addressName = "国贸中心";
    location->latitude = latitude;
    location->longitude = longitude;
    return location;
}

// Shared helpers for every cart test. They depend on the cart being the root of the tab bar's
// second navigation stack.
class ShoppingCartTest : public vomo::test::CartFixture {
  protected:
    void SetUp() override {
        CartFixture::SetUp();
        // These replies are defaults. Tests register another reply on kCartPath or kUserInfoPath
        // before opening or reopening the cart, and the next request receives that reply.
        server.reply(kCartPath, Reply::text(jsonp(kTwoShops)));
        server.reply(kUserInfoPath, Reply::text(jsonp(kLoggedIn)));
    }

    NavigationController& cartStack() {
        // The cart tab is index 1. Its root (front) is the cart screen, while screens pushed from
        // the cart show up as topViewController.
        return dynamic_cast<NavigationController&>(*tabs->viewControllers()[1]);
    }
    std::shared_ptr<ShoppingCart> cart() {
        // Returns null if the root is not a ShoppingCart, so callers that dereference it assume
        // the cart tab was built.
        return std::dynamic_pointer_cast<ShoppingCart>(cartStack().viewControllers().front());
    }
    /// Shows the tab bar and opens the cart tab; the cart loads.
    std::shared_ptr<ShoppingCart> openCart() {
        // The tabs must be showing before a tab is selected, or the cart never appears and never
        // loads.
        showTabs();
        tabs->setSelectedIndex(1);
        // EXPECT rather than ASSERT, because gtest ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(settle());
        return cart();
    }
    /// Leaves the cart tab and comes back; the cart loads again.
    void reopen() {
        // Selecting another tab and then the cart again makes the cart load once more with
        // whatever reply is registered at that moment.
        tabs->setSelectedIndex(0);
        tabs->setSelectedIndex(1);
        EXPECT_TRUE(settle());
    }
    template <typename Cell>
    Cell& cellAt(ShoppingCart& screen, IndexPath indexPath) {
        // Row 0 of a shop section is its header, the goods rows follow, and the last row is its
        // footer. Section 0 holds only the address row.
        auto cell = screen.mTableView->cellForRowAtIndexPath(indexPath);
        EXPECT_NE(cell, nullptr);
        // A dynamic_cast to a reference throws std::bad_cast when the row holds a different cell
        // type, which fails the test rather than returning a wrong cell.
        return dynamic_cast<Cell&>(*cell);
    }
    static std::string errorText(ShoppingCart& screen) {
        // The overlay's label and button are found by the tag constants exported by ShoppingCart,
        // not by walking its subviews.
        return static_cast<Label*>(screen.errorTipView->viewWithTag(ShoppingCart::kErrorLabelTag))->text();
    }
    static std::string errorButtonTitle(ShoppingCart& screen) {
        return static_cast<Button*>(screen.errorTipView->viewWithTag(ShoppingCart::kErrorButtonTag))
            ->currentTitle();
    }
    static bool addressPartsHidden(ShoppingCart& screen) {
        // The address parts use consecutive tags from kAddressBarTag through kAddressCaptionTag.
        // The helper returns true only when every view in that range is hidden, so a tag missing
        // inside the range would break it.
        for (long tag = ShoppingCart::kAddressBarTag; tag <= ShoppingCart::kAddressCaptionTag; ++tag) {
            if (!screen.errorTipView->viewWithTag(tag)->isHidden()) {
                return false;
            }
        }
        return true;
    }
    std::string lastCartData() {
        // The query holds the cart request's data. It is empty when no request reached the cart
        // path.
        auto requests = requestsTo(kCartPath);
        return requests.empty() ? std::string{} : requests.back().query;
    }
};

TEST_F(ShoppingCartTest, TheReplyReaderDecidesTheErrorViewAndTheAddressParts) {
    // One row per reply shape. Status 200 means goods with the overlay hidden, 201 a login prompt,
    // 202 an empty cart and 300 a failed load. Status 0 is an unrecognised code that leaves the
    // overlay hidden with its initial texts.
    struct Case {
        const char* name;
        bool located;
        Reply reply;
        long status;
        bool viewHidden;
        std::string label;
        std::string button;
    };
    // The expected label for an unreadable reply comes from the decoder itself, so the case does
    // not depend on its wording.
    const std::string parseError = vomo::ReplyDecoder::parseError().localizedDescription();
    const std::vector<Case> cases = {
        {"code 1", true, Reply::text(jsonp(R"({"code":1,"msg":"请先登录"})")), 201, false, "请先登录",
         "登录"},
        // "onlogin" reads as code 0 too; it must not turn into an empty cart.
        {"onlogin", true, Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")), 201, false,
         "未登录，请先登录", "登录"},
        {"goods", true, Reply::text(jsonp(kTwoShops)), 200, true, "数据加载中", "重新加载"},
        {"empty list", true, Reply::text(jsonp(R"({"code":"0","obj":[]})")), 202, false, "购物车中没有商品",
         "去逛逛"},
        {"no obj", false, Reply::text(jsonp(R"({"code":0})")), 202, false, "购物车中没有商品", "去逛逛"},
        {"shops without goods", true,
         Reply::text(jsonp(R"({"code":"0","obj":[{"outletInfo":{"outletId":"S1"},"cartItems":[]}]})")), 202,
         false, "购物车中没有商品", "去逛逛"},
        {"code -1", true, Reply::text(jsonp(R"({"code":"-1","msg":"服务忙"})")), 300, false, "数据加载失败",
         "重新加载"},
        {"no reply, located", true, Reply::text(""), 300, false, "数据加载中", "重新加载"},
        {"no reply, no location", false, Reply::text(""), 300, false, "位置信息异常，请重新定位", "重新加载"},
        {"unreadable reply", true, Reply::text("0(not json)"), 300, false, parseError, "重新加载"},
        {"other code", true, Reply::text(jsonp(R"({"code":"7","obj":[]})")), 0, true, "数据加载中",
         "数据加载中"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the cached location so each case decides for itself whether a location exists. An
        // empty reply gives a different label with and without one.
        vomo::AppCacheManager::clearUserLocaiton(vomo::AppCacheManager::kUserLocationFile);
        if (c.located) {
            cacheLocation(*place(20.03, 110.34));
        }
        server.reply(kCartPath, c.reply);
        auto screen = openCart();
        EXPECT_EQ(screen->errorStatus, c.status);
        EXPECT_EQ(screen->errorTipView->isHidden(), c.viewHidden);
        EXPECT_EQ(errorText(*screen), c.label);
        EXPECT_EQ(errorButtonTitle(*screen), c.button);
        // Status 0 keeps the overlay hidden, so its address parts are not checked. Otherwise they
        // are hidden on the login prompt and whenever no location is cached.
        if (c.status != 0) {
            EXPECT_EQ(addressPartsHidden(*screen), c.status == 201 || !c.located);
        }
        // When the address parts show, they carry the cached contact name and the place name
        // (addressName), not the street address.
        if (c.located && c.status != 201 && c.status != 0) {
            EXPECT_EQ(
                static_cast<Label*>(screen->errorTipView->viewWithTag(ShoppingCart::kRealNameTag))->text(),
                "李青禾");
            EXPECT_EQ(
                static_cast<Label*>(screen->errorTipView->viewWithTag(ShoppingCart::kAddressTag))->text(),
                "国贸中心");
        }
        // A new window, settled before the next case, so no screen from the previous case is still
        // shown when the next openCart runs.
        window.reset();
        window = platform::ui::Window::create();
        ASSERT_TRUE(settle());
    }
}

// A 500 reply gives status 300 and a label ending in "(500)". Tapping reload makes a second
// request, and with the goods reply the table has 3 sections: the address section plus one per
// shop.
TEST_F(ShoppingCartTest, ATransportFailureShowsItsDescriptionAndReloadLoadsAgain) {
    cacheLocation(*place(20.03, 110.34));
    server.reply(kCartPath, Reply::text("busy", 500));
    auto screen = openCart();
    EXPECT_EQ(screen->errorStatus, 300);
    const auto label = errorText(*screen);
    // Guards the substr below: with fewer than 5 characters, size() - 5 wraps around and substr
    // would throw std::out_of_range.
    ASSERT_GE(label.size(), 5u);
    EXPECT_EQ(label.substr(label.size() - 5), "(500)");

    server.reply(kCartPath, Reply::text(jsonp(kTwoShops)));
    ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsTo(kCartPath).size(), 2u);
    EXPECT_EQ(screen->errorStatus, 200);
    EXPECT_TRUE(screen->errorTipView->isHidden());
    EXPECT_EQ(screen->mTableView->numberOfSections(), 3);
}

// Of the four shop records, the one without outletInfo and the one with an empty cartItems get no
// section. The two records with goods share a name, yet each keeps its own section, title and
// goods.
TEST_F(ShoppingCartTest, OnlyShopsWithARecordAndGoodsGetASectionAndShopsOfOneNameKeepTheirGoods) {
    server.reply(kCartPath, Reply::text(jsonp(R"({"code":"0","obj":[
      {"outletInfo":{"outletId":"A","outletName":"青禾超市"},"priceTotalApp":"1.00","cartItems":[
        {"prodNo":"PA","prodName":"苹果","buyState":1}]},
      {"cartItems":[{"prodNo":"PX","prodName":"无店"}]},
      {"outletInfo":{"outletId":"E","outletName":"空店"},"cartItems":[]},
      {"outletInfo":{"outletId":"B","outletName":"青禾超市"},"priceTotalApp":"2.00","cartItems":[
        {"prodNo":"PB1","prodName":"香蕉","buyState":0},{"prodNo":"PB2","prodName":"梨","buyState":1}]}]})")));
    auto screen = openCart();
    auto& table = *screen->mTableView;
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(screen->sectionTitleArray, (std::vector<std::string>{"青禾超市", "青禾超市"}));
    // Header + 1 goods + footer = 3 rows for shop A. Header + 2 goods + footer = 4 rows for shop
    // B.
    ASSERT_EQ(table.numberOfRowsInSection(1), 3);
    ASSERT_EQ(table.numberOfRowsInSection(2), 4);
    EXPECT_EQ(cellAt<vomo::CartListItemCell>(*screen, {1, 1}).goodsTitle->text(), "苹果");
    EXPECT_EQ(cellAt<vomo::CartListItemCell>(*screen, {2, 1}).goodsTitle->text(), "香蕉");
    EXPECT_EQ(cellAt<vomo::CartListItemCell>(*screen, {2, 2}).goodsTitle->text(), "梨");
    // The footer total is priceTotalApp with a "¥" prefix, so "1.00" shows as "¥1.00".
    EXPECT_EQ(cellAt<vomo::CartItemFooterCell>(*screen, {1, 2}).totalPrice->text(), "¥1.00");
    EXPECT_EQ(cellAt<vomo::CartItemFooterCell>(*screen, {2, 3}).totalPrice->text(), "¥2.00");

    // Header and footer records carry the shop's check flags: all, some, none checked.
    const auto& mixed = *screen->rowListForSection(2);
    // Front is the header record and back the footer record. Shop B has PB1 unchecked (buyState 0)
    // and PB2 checked (buyState 1), so neither flag is set.
    EXPECT_FALSE(mixed.front()->allSelected);
    EXPECT_FALSE(mixed.front()->allUnSelected);
    // Shop A's only goods is checked, so allSelected holds. The header image is "选择" when all
    // goods are checked and "选择2" when they are not, as the two headers below show.
    EXPECT_TRUE(screen->rowListForSection(1)->back()->allSelected);
    EXPECT_EQ(cellAt<vomo::CartItemHeaderCell>(*screen, {1, 0}).checkImg->image()->name(), "选择");
    EXPECT_EQ(cellAt<vomo::CartItemHeaderCell>(*screen, {2, 0}).checkImg->image()->name(), "选择2");
    EXPECT_EQ(cellAt<vomo::CartItemHeaderCell>(*screen, {2, 0}).editBtn->currentTitle(), "编辑");
}

TEST_F(ShoppingCartTest, GoodsRowsFollowTheirBuyStates) {
    // showBuyState picks the row's markers, while buyState alone picks the check image: 1 gives
    // "选择" and 0 gives "选择2".
    struct Case {
        const char* showBuyState;
        int buyState;
        bool invalidMarker;
        const char* markerImage;
        bool soldOutMarker;
        bool checkBox;
        bool quantityEnabled;
        bool overrunShown;
        const char* checkImage;
    };
    // "1" and "3" show the invalid marker, hide the check box and lock the quantity. "6" shows the
    // sold-out marker. "5" shows the over-limit marker and label and keeps the quantity editable.
    const std::vector<Case> cases = {
        {"0", 1, false, "", false, true, true, false, "选择"},
        {"0", 0, false, "", false, true, true, false, "选择2"},
        {"1", 0, true, "购物车_失效", false, false, false, false, "选择2"},
        {"3", 1, true, "购物车_失效", false, false, false, false, "选择"},
        {"6", 0, false, "", true, false, false, false, "选择2"},
        {"5", 0, true, "购物车_限购", false, false, true, true, "选择2"},
    };
    std::string items;
    // Builds one shop's cartItems with one goods per case, named P<i> and with quantity 2. Case i
    // lands in row i + 1 because row 0 is the shop header.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        items += std::string(i == 0 ? "" : ",") + R"({"prodNo":"P)" + std::to_string(i) +
                 R"(","prodName":"货)" + std::to_string(i) + R"(","quantity":2,"showBuyState":")" +
                 cases[i].showBuyState + R"(","buyState":)" + std::to_string(cases[i].buyState) + "}";
    }
    server.reply(kCartPath,
                 Reply::text(jsonp(R"({"code":"0","obj":[{"outletInfo":{"outletId":"S1","outletName":"店"},)"
                                   R"("cartItems":[)" +
                                   items + "]}]}")));
    auto screen = openCart();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string("showBuyState ") + c.showBuyState + ", buyState " +
                     std::to_string(c.buyState));
        // Rows are indexed as long, so the size_t index is cast before 1 is added.
        auto& cell = cellAt<vomo::CartListItemCell>(*screen, {1, static_cast<long>(i) + 1});
        EXPECT_EQ(!cell.invalidOrOverrunBtn->isHidden(), c.invalidMarker);
        if (c.invalidMarker) {
            EXPECT_EQ(cell.invalidOrOverrunBtn->currentImage()->name(), c.markerImage);
        }
        EXPECT_EQ(!cell.robbedBtn->isHidden(), c.soldOutMarker);
        EXPECT_EQ(!cell.checkBtn->isHidden(), c.checkBox);
        EXPECT_EQ(!cell.checkImg->isHidden(), c.checkBox);
        EXPECT_EQ(cell.stepper->tTextF->isEnabled(), c.quantityEnabled);
        EXPECT_EQ(!cell.overrunLab->isHidden(), c.overrunShown);
        EXPECT_EQ(cell.checkImg->image()->name(), c.checkImage);
        EXPECT_EQ(cell.stepper->tTextF->text(), "2");
        // The delete button stays hidden because no shop is in edit mode.
        EXPECT_TRUE(cell.deleteBtn->isHidden());
    }
}

TEST_F(ShoppingCartTest, GoodsRowsShowPricePictureAndPromotionBadge) {
    auto screen = openCart();
    auto& plain = cellAt<vomo::CartListItemCell>(*screen, {1, 1});
    // currentPrice 12.5 is shown with two decimals between "¥" and "元".
    EXPECT_EQ(plain.price->text(), "¥12.50元");
    // A relative picUrl is joined onto kImageBase.
    EXPECT_EQ(plain.goodsImg->imageAddress, std::string(kImageBase) + "goods/p1.png");
    EXPECT_FALSE(plain.goodsTitle->isHidden());
    EXPECT_TRUE(plain.seckillView->isHidden());
    EXPECT_TRUE(plain.overrunLab->isHidden());
    // A picture path that is already an address is used as it is.
    EXPECT_EQ(cellAt<vomo::CartListItemCell>(*screen, {1, 2}).goodsImg->imageAddress,
              "https://127.0.0.1:1/cdn/p2.png");

    // P3 carries a tag, so its plain title is hidden. The badge view shows the tag's typeName, and
    // the state title is the goods name after ten leading spaces.
    auto& tagged = cellAt<vomo::CartListItemCell>(*screen, {2, 1});
    EXPECT_TRUE(tagged.goodsTitle->isHidden());
    EXPECT_FALSE(tagged.seckillView->isHidden());
    EXPECT_EQ(tagged.goodsStateTitle->text(), "          牛奶");
    EXPECT_EQ(tagged.stateBtn->currentTitle(), "限购");
    // The over-limit label shows promotionTip, and it is visible because showBuyState is "5".
    EXPECT_EQ(tagged.overrunLab->text(), "每人限购5件");
    EXPECT_FALSE(tagged.overrunLab->isHidden());
    EXPECT_EQ(tagged.price->text(), "¥5.50元");
}

TEST_F(ShoppingCartTest, TheSettleButtonFollowsTheShopsGoods) {
    // Shop A has only an over-limit goods, shop B one over-limit and one normal checked goods, and
    // shop C one unchecked goods.
    server.reply(kCartPath, Reply::text(jsonp(R"({"code":"0","obj":[
      {"outletInfo":{"outletId":"A","outletName":"只有限购"},"cartItems":[
        {"prodNo":"P1","buyState":1,"showBuyState":"5"}]},
      {"outletInfo":{"outletId":"B","outletName":"一件限购"},"cartItems":[
        {"prodNo":"P2","buyState":1,"showBuyState":"5"},{"prodNo":"P3","buyState":1,"showBuyState":"0"}]},
      {"outletInfo":{"outletId":"C","outletName":"未选"},"cartItems":[
        {"prodNo":"P4","buyState":0,"showBuyState":"0"}]}]})")));
    auto screen = openCart();
    // With only over-limit goods checked, the button is visible but disabled and has a white
    // title.
    auto& single = *cellAt<vomo::CartItemFooterCell>(*screen, {1, 2}).settleAccountsBtn;
    EXPECT_FALSE(single.isHidden());
    EXPECT_FALSE(single.isEnabled());
    EXPECT_EQ(single.currentTitleColor(), platform::ui::Color::whiteColor());
    auto& mixed = *cellAt<vomo::CartItemFooterCell>(*screen, {2, 3}).settleAccountsBtn;
    EXPECT_FALSE(mixed.isHidden());
    // One normal checked goods enables the button with a red title. A shop with nothing checked
    // hides the button.
    EXPECT_TRUE(mixed.isEnabled());
    EXPECT_EQ(mixed.currentTitleColor(), platform::ui::Color::redColor());
    EXPECT_TRUE(cellAt<vomo::CartItemFooterCell>(*screen, {3, 2}).settleAccountsBtn->isHidden());
    // The accessibility label joins the button text and the shop name with a space.
    EXPECT_EQ(mixed.accessibilityLabel, "去结算 一件限购");

    // In the shop's edit mode the button is hidden whatever is checked.
    screen->rowListForSection(2)->back()->isEdit = true;
    screen->mTableView->reloadData();
    EXPECT_TRUE(cellAt<vomo::CartItemFooterCell>(*screen, {2, 3}).settleAccountsBtn->isHidden());
}

TEST_F(ShoppingCartTest, TheCartIsAskedForTheChosenLocationOrForNone) {
    openCart();
    // With no cached location the cart is asked for lat and lng "0.000000". %22 is the
    // percent-encoded quote around each value.
    EXPECT_NE(lastCartData().find("%22lat%22:%220.000000%22,%22lng%22:%220.000000%22"), std::string::npos)
        << lastCartData();

    cacheLocation(*place(20.03, 110.34));
    reopen();
    // The expected text is built with formatFloat on float literals, so it carries the same
    // single-precision rounding as the query.
    const std::string expected = "%22lat%22:%22" + platform::foundation::formatFloat(20.03F) +
                                 "%22,%22lng%22:%22" + platform::foundation::formatFloat(110.34F) + "%22";
    EXPECT_NE(lastCartData().find(expected), std::string::npos) << lastCartData();
}

TEST_F(ShoppingCartTest, TheLocatedPlaceBecomesTheChosenLocationWhenNoneIsChosen) {
    auto located = place(20.05, 110.33);
    // A located place without a contact name, stored through the located-place cache rather than
    // as the chosen location.
    located->realName.reset();
    vomo::AppCacheManager::cacheUserLocationModelTofile3(*located);
    openCart();
    // Opening the cart with no chosen location copies the located place into the chosen-location
    // cache, and the request uses its coordinates.
    auto chosen = vomo::AppCacheManager::getUserLocationModelFromCache();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->addressName, "国贸中心");
    // The tolerance covers the float rounding seen in the query text.
    EXPECT_NEAR(chosen->latitude, 20.05, 1e-5);
    EXPECT_NE(lastCartData().find("%22lat%22:%22" + platform::foundation::formatFloat(20.05F)),
              std::string::npos);
}

TEST_F(ShoppingCartTest, TheAddressRowShowsTheCleanedLocation) {
    auto location = place(20.03, 110.34);
    // "&nbsp;" inside the place name must be removed before display, height and caching.
    location->addressName = "国贸&nbsp;中心";
    cacheLocation(*location);
    auto screen = openCart();
    auto& row = cellAt<vomo::CartDeliveryAddressCell>(*screen, {0, 0});
    EXPECT_EQ(row.name->text(), "李青禾");
    EXPECT_EQ(row.phone->text(), "13800138000");
    // With a contact, the address line is the street address followed by the cleaned place name.
    EXPECT_EQ(row.adress->text(), "海口市龙华区国贸中心");
    EXPECT_FALSE(row.nameLab->isHidden());
    EXPECT_DOUBLE_EQ(row.adress->frame().origin.y, vomo::CartDeliveryAddressCell::kCartAddressLineTop);
    // The row height is 55 plus the text height of the cleaned place name, so a changed cleaning
    // rule changes the height as well.
    EXPECT_DOUBLE_EQ(screen->mTableView->heightForRow({0, 0}),
                     55 + vomo::DeliveryAddressText::heightOfText("国贸中心"));
    // The cleaned name is written back onto the screen's cached location model.
    EXPECT_EQ(screen->locationModelFromCache->addressName, "国贸中心");

    // A place located on the map has its name for address as well: written once.
    location->address = "国贸中心";
    location->addressName = "国贸中心";
    cacheLocation(*location);
    reopen();
    EXPECT_EQ(cellAt<vomo::CartDeliveryAddressCell>(*screen, {0, 0}).adress->text(), "国贸中心");

    // A place without a contact and without a place name: its name, and the address line moves up.
    auto bare = std::make_shared<LocationModel>();
    // No contact and no addressName: the row falls back to name with its trailing "&nbsp;"
    // stripped, hides the name label and moves both address lines up.
    bare->name = "万绿园&nbsp;";
    bare->address = "滨海大道";
    bare->latitude = 20.04;
    bare->longitude = 110.32;
    cacheLocation(*bare);
    reopen();
    auto& moved = cellAt<vomo::CartDeliveryAddressCell>(*screen, {0, 0});
    EXPECT_EQ(moved.adress->text(), "万绿园");
    EXPECT_EQ(moved.name->text(), "");
    EXPECT_TRUE(moved.nameLab->isHidden());
    EXPECT_DOUBLE_EQ(moved.adress->frame().origin.y,
                     vomo::CartDeliveryAddressCell::kCartAddressLineTopWithoutName);
    EXPECT_DOUBLE_EQ(moved.addressLbl2->frame().origin.y,
                     vomo::CartDeliveryAddressCell::kCartAddressLineTopWithoutName);
    // The test's own model keeps its street address.
    EXPECT_EQ(bare->address, "滨海大道");
}

TEST_F(ShoppingCartTest, SettleChecksTheLoginBeforeOpeningTheConfirmation) {
    struct Case {
        const char* name;
        Reply reply;
        std::string alert;
        std::string alertButton;
    };
    // Logged in pushes the confirmation screen. "onlogin" and code 1 show the login alert. A 500
    // shows an alert whose message contains "(500)" and a different button.
    const std::vector<Case> cases = {
        {"logged in", Reply::text(jsonp(kLoggedIn)), "", ""},
        {"onlogin", Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录"})")), "您还未登录，请先登录",
         "知道了"},
        {"code 1", Reply::text(jsonp(R"({"code":1})")), "您还未登录，请先登录", "知道了"},
        {"transport failure", Reply::text("busy", 500), "*", "确定"},
    };
    cacheLocation(*place(20.03, 110.34));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlertView::resetRecord();
        server.reply(kUserInfoPath, c.reply);
        auto screen = openCart();
        auto chosen = place(20.1, 110.1);
        // Choosing an address empties the list to the address row, so reopen loads the shops again
        // before the footer is tapped.
        screen->passSwitchAddressVCModel(chosen);
        reopen();
        // Row 3 of section 1 is the footer of shop S1, which has two goods rows.
        auto& button = *cellAt<vomo::CartItemFooterCell>(*screen, {1, 3}).settleAccountsBtn;
        ASSERT_TRUE(ScreenDriver::tap(&button));
        // The button is disabled from the tap until the login request is answered, which blocks a
        // second tap while the request is pending.
        EXPECT_FALSE(button.isEnabled());
        ASSERT_TRUE(settle());
        EXPECT_TRUE(button.isEnabled());
        if (c.alert.empty()) {
            EXPECT_EQ(AlertView::frontAlert(), nullptr);
            auto confirm = std::dynamic_pointer_cast<vomo::OrderConfirm>(cartStack().topViewController());
            ASSERT_NE(confirm, nullptr);
            EXPECT_EQ(confirm->title(), "订单结算");
            ASSERT_NE(confirm->merchantModel, nullptr);
            EXPECT_EQ(confirm->merchantModel->outletId, "S1");
            // Compared by pointer: the confirmation screen receives the same location object that
            // was passed in through the delegate method.
            EXPECT_EQ(confirm->locationModel, chosen);
        } else {
            ASSERT_NE(AlertView::frontAlert(), nullptr);
            EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
            if (c.alert != "*") {
                EXPECT_EQ(AlertView::frontAlert()->message(), c.alert);
            } else {
                EXPECT_EQ(AlertView::frontAlert()->message().value_or("").find("(500)") != std::string::npos,
                          true);
            }
            EXPECT_EQ(AlertView::frontAlert()->buttonTitleAtIndex(0), c.alertButton);
            // On any alert nothing is pushed, and the cart remains the only screen in its stack.
            EXPECT_EQ(cartStack().viewControllers().size(), 1u);
        }
        window.reset();
        window = platform::ui::Window::create();
        ASSERT_TRUE(settle());
    }
}

TEST_F(ShoppingCartTest, CommitAndAddressChangesLeaveOnlyTheAddressRowUntilTheNextLoad) {
    // Posting either notification reduces the table to the address section with its one row. The
    // next load restores the shop sections.
    for (const char* name : {"CommitOrderSuccess", "UserHasChangeAddress"}) {
        SCOPED_TRACE(name);
        auto screen = openCart();
        ASSERT_EQ(screen->mTableView->numberOfSections(), 3);
        platform::foundation::NotificationCenter::defaultCenter().post(name);
        EXPECT_EQ(screen->mTableView->numberOfSections(), 1);
        EXPECT_EQ(screen->mTableView->numberOfRowsInSection(0), 1);
        reopen();
        EXPECT_EQ(screen->mTableView->numberOfSections(), 3);
    }
}

TEST_F(ShoppingCartTest, AnAddressChosenHereEmptiesTheListAndIsPassedOnAtCheckout) {
    cacheLocation(*place(20.03, 110.34));
    auto screen = openCart();
    // Tapping the address row presents the address picker inside its own navigation controller.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {0, 0}));
    loop().runUntilIdle();
    auto presented = std::dynamic_pointer_cast<NavigationController>(screen->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto picker = std::dynamic_pointer_cast<vomo::SwitchAddressVC>(presented->topViewController());
    ASSERT_NE(picker, nullptr);
    // The screen is cast to the delegate base type, so that under multiple inheritance the two
    // pointers name the same subobject. delegate is weak and is locked to compare.
    EXPECT_EQ(picker->delegate.lock().get(), static_cast<vomo::SwitchAddressVCDelegate*>(screen.get()));
    // The picker opens without a preselected location.
    EXPECT_EQ(picker->locationModel, nullptr);
    screen->dismissViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    auto chosen = place(20.1, 110.1);
    screen->passSwitchAddressVCModel(chosen);
    // The chosen location is kept for checkout, and the list is reduced to the address row until
    // the next load.
    EXPECT_EQ(screen->locationModel, chosen);
    EXPECT_EQ(screen->mTableView->numberOfSections(), 1);
}

TEST_F(ShoppingCartTest, RowTapsOpenTheShopAndTheGoods) {
    auto screen = openCart();
    // Tapping the shop name pushes the shop screen for its outletId and stores that shop's record
    // as the screen's merchantModel.
    ASSERT_TRUE(ScreenDriver::tapText("青禾超市"));
    loop().runUntilIdle();
    auto shop = std::dynamic_pointer_cast<vomo::SellerHome>(cartStack().topViewController());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->outletId, "S1");
    EXPECT_EQ(screen->merchantModel->outletName, "青禾超市");
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());

    // Tapping a goods name pushes its detail screen with the prodNo as commoSkuNo and
    // pushFromWhere set to 1.
    ASSERT_TRUE(ScreenDriver::tapText("椰子"));
    loop().runUntilIdle();
    auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(cartStack().topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "P1");
    EXPECT_EQ(detail->pushFromWhere, 1);
    ASSERT_TRUE(ScreenDriver::goBack());
    ASSERT_TRUE(settle());

    // The footer row opens nothing.
    ASSERT_TRUE(ScreenDriver::tapRow(screen->mTableView.get(), {1, 3}));
    loop().runUntilIdle();
    EXPECT_EQ(cartStack().viewControllers().size(), 1u);
}

TEST_F(ShoppingCartTest, TheErrorButtonLogsInGoesShoppingOrReloads) {
    server.reply(kCartPath, Reply::text(jsonp(R"({"code":"onlogin","msg":"未登录，请先登录"})")));
    auto screen = openCart();
    // On the login prompt the error button presents the sign-in screen inside a navigation
    // controller, with urlType 0.
    ASSERT_TRUE(ScreenDriver::tapText("登录"));
    loop().runUntilIdle();
    auto login = std::dynamic_pointer_cast<NavigationController>(screen->presentedViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(dynamic_cast<vomo::test::FakeCartSignIn&>(*login->topViewController()).urlType, 0);
    screen->dismissViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    server.reply(kCartPath, Reply::text(jsonp(R"({"code":"0","obj":[]})")));
    reopen();
    // On an empty cart the error button switches to tab 0 at once; the assertion runs without
    // running the loop.
    ASSERT_TRUE(ScreenDriver::tapText("去逛逛"));
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

}  // namespace
