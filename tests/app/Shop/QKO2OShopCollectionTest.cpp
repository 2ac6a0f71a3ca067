/*
 * Exercises the shop collection screens. QKO2OShopCollectionMasterVC loads a collection and builds
 * a strip of category tabs with a drop-down grid. The QKO2OShopCollectVC pages under it list shops
 * with their goods and add goods to the cart. open caches a location, answers every collection
 * load with one reply and pushes the master onto a fresh navigation controller. loads reads back
 * each request's collection and category numbers, and the tests check geometry, filtering, error
 * views, the grid, cart badges and the pages that taps push.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/App/InterfaceFiles.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/ButtonBadge.h"
#include "app/Common/HYPageView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/QKO2OShopCollectVC.h"
#include "app/Shop/QKO2OShopCollectVCCell.h"
#include "app/Shop/QKO2OShopCollectVCCellMore.h"
#include "app/Shop/QKO2OShopCollectionMasterVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Common/AppScreenFixture.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using vomo::QKO2OShopCollectionMasterVC;
using vomo::QKO2OShopCollectVC;
using Reply = vomo::test::TestServer::Reply;
namespace ui = platform::ui;

constexpr const char* kPath = "//dezi/app/index_page/toCommodityCateSetPage.ihtml";
constexpr const char* kCollectCartPath = "/dezi/cart2/addprotocart.ihtml";

// Stock defaults to "9". A stock of "0" makes a good that the page refuses to add to the cart.
json goods(const std::string& id, const std::string& picture, const std::string& stock = "9") {
    return {{"productId", id}, {"productName", "商品" + id}, {"imgUrl", picture},
            {"price", "9.90"}, {"marketPrice", "12.00"},     {"stock", stock}};
}

/// Two named categories and a nameless one; a shop of four goods, two shops without goods and a shop of one.
json collection() {
    return {
        {"code", "0"},
        {"obj",
         {{"productCategoryCollectTitle", "好物分类"},
          {"categoryList",
           {{{"categoryNo", "A"}, {"categoryName", "饮料"}},
            {{"categoryNo", "B"}, {"categoryName", "零食"}},
            {{"categoryNo", "X"}}}},
          {"shopProductList",
           {{{"shopId", "S1"},
             {"shopName", "一号店"},
             {"productList",
              {goods("P1", "goods/1.png"), goods("P2", "http://cdn.example/2.png", "0"),
               goods("P3", "goods/3.png"), goods("P4", "goods/4.png")}}},
            {{"shopId", "S2"}, {"shopName", "没货店"}, {"productList", json::array()}},
            {{"shopId", "S3"}, {"shopName", "空店"}},
            {{"shopId", "S4"}, {"shopName", "四号店"}, {"productList", {goods("P5", "goods/5.png")}}}}}}}};
}

// Replies are served as text wrapped in "0(" and ")".
Reply jsonp(const json& body) {
    return Reply::text("0(" + body.dump() + ")");
}

class QKO2OShopCollectionTest : public vomo::test::AppScreenFixture {
  protected:
    void registerInterfaceFiles() override { vomo::InterfaceFiles::registerAll(); }

    // Settles before releasing, so pending loads and pushes finish while the master is still
    // alive.
    void TearDown() override {
        EXPECT_TRUE(settle());
        master.reset();
        navigation.reset();
        AppScreenFixture::TearDown();
    }

    /// Pushes the collection "PC01" titled "精选分类", every load answered by `reply`.
    void open(const Reply& reply, bool located = true) {
        // Without a cached location the master sends no load at all.
        if (located) {
            vomo::LocationModel place;
            place.latitude = 20.03;
            place.longitude = 110.34;
            vomo::AppCacheManager::cacheUserLocationModelTofile(place);
        }
        server.reply(kPath, reply);
        master = std::dynamic_pointer_cast<QKO2OShopCollectionMasterVC>(
            ui::Storyboard::storyboardWithName("Second")->instantiateViewControllerWithIdentifier(
                "QKO2OShopCollectionMasterVC"));
        ASSERT_NE(master, nullptr);
        master->productCategoryCollectNo = "PC01";
        master->setTitle("精选分类");
        // A blank root sits under the master, so the master is pushed rather than being the root,
        // and later pushes from its pages land on this same stack.
        navigation =
            std::make_shared<vomo::BWCustomNavigationController>(std::make_shared<ui::ViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        navigation->pushViewController(master, false);
        ASSERT_TRUE(settle());
        window->layoutIfNeeded();
        // Settled again after a forced layout, so anything the layout pass starts has finished
        // before the test looks.
        ASSERT_TRUE(settle());
    }

    /// The first category's page.
    std::shared_ptr<QKO2OShopCollectVC> page() const {
        // Null while no strip exists, as happens with only nameless categories or when no load was
        // sent.
        if (!master->pageView || master->pageView->strongArray().empty()) {
            return nullptr;
        }
        return std::dynamic_pointer_cast<QKO2OShopCollectVC>(master->pageView->strongArray().front());
    }

    /// "collection current" of every load so far.
    std::vector<std::string> loads() const {
        std::vector<std::string> out;
        for (const auto& request : requestsTo(kPath)) {
            // Parsed without exceptions, and a missing key shows as "?". The master's own load has
            // an empty category, which gives "PC01 ".
            const auto data = json::parse(request.form()["data"], nullptr, false);
            out.push_back(data.value("productCategoryCollectNo", "?") + " " +
                          data.value("currentCategoryNo", "?"));
        }
        return out;
    }

    // 34000 and 34001 are the cart buttons of the first and second good in a row, and 4000 is the
    // detail button of the first.
    ui::Button& pageButton(const IndexPath& path, long tag) {
        auto cell = page()->mTableView->cellForRowAtIndexPath(path);
        return *static_cast<ui::Button*>(cell->contentView().viewWithTag(tag));
    }

    ui::ViewController* top() const { return window->rootViewController()->topestViewController(); }

    static bool shows(const std::string& text) { return ui::ScreenDriver::findViewByText(text) != nullptr; }

    std::shared_ptr<QKO2OShopCollectionMasterVC> master;
    std::shared_ptr<vomo::BWCustomNavigationController> navigation;
};

TEST_F(QKO2OShopCollectionTest, GridGeometry) {
    struct Case {
        std::size_t count;
        long rows;
    };
    // Three buttons fit in a row, rounded up, so 4 categories need 2 rows and 7 need 3.
    for (const Case& c : std::vector<Case>{{1, 1}, {3, 1}, {4, 2}, {7, 3}}) {
        EXPECT_EQ(QKO2OShopCollectionMasterVC::gridRows(c.count), c.rows) << c.count;
    }
    // Buttons (375 − 80) / 3 wide, a point more than the gap apart, 45 points a row.
    const double xs[] = {20, 139.333, 258.667};
    const double ys[] = {10, 55, 100};
    // For i = 4, column 1 gives x 20 + 119.333 = 139.333 and row 1 gives y 10 + 45 = 55.
    for (std::size_t i = 0; i < 7; ++i) {
        const auto frame = QKO2OShopCollectionMasterVC::gridButtonFrame(i, 375);
        EXPECT_NEAR(frame.x(), xs[i % 3], 0.001) << i;
        EXPECT_EQ(frame.y(), ys[i / 3]) << i;
        EXPECT_NEAR(frame.width(), 98.333, 0.001);
        EXPECT_EQ(frame.height(), 35);
    }
}

TEST_F(QKO2OShopCollectionTest, NamedCategoriesMakeTabsAndAPageOfShopsWithGoods) {
    open(jsonp(collection()));
    // The master's own load goes out with an empty category, and then the first page loads
    // category "A".
    EXPECT_EQ(loads(), (std::vector<std::string>{"PC01 ", "PC01 A"}));
    // The reply's collection title replaces the one set before opening.
    EXPECT_EQ(master->title(), "好物分类");
    // The category without a name is dropped, which leaves two tabs and two grid buttons.
    ASSERT_EQ(master->cateModels.size(), 2u);
    ASSERT_NE(master->pageView, nullptr);
    // The first page is made at once, the second when it becomes current.
    EXPECT_EQ(master->pageView->viewControllerNames(),
              (std::vector<std::string>{vomo::HYPageView::kAlreadyCreated,
                                        QKO2OShopCollectionMasterVC::kPageClassName}));
    EXPECT_EQ(master->pageView->frame().origin.y, 64);
    ASSERT_EQ(master->gridButtons().size(), 2u);
    EXPECT_EQ(master->dropDownView->frame(), ui::Rect(0, 108, 375, 55));

    auto shown = page();
    ASSERT_NE(shown, nullptr);
    // A page's parameter is the category number it loads.
    EXPECT_EQ(shown->parameter, "A");
    EXPECT_EQ(shown->mTableView->contentInset.bottom, 108);
    // Shops without goods get no section; four goods make two rows, the second of one.
    ASSERT_EQ(shown->shopInfoDicsArray.size(), 2u);
    EXPECT_EQ(shown->shopInfoDicsArray[1]["shopId"], "S4");
    auto& table = *shown->mTableView;
    ASSERT_EQ(table.numberOfSections(), 2);
    // Each section starts with a shop row, and goods follow three to a row. S1's four goods fill
    // rows 1 and 2, and S4's single good fills row 1.
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(shown->dataArray[0][1].size(), 1u);
    // The shop row is 40 tall, and a goods row about 162.17.
    EXPECT_EQ(shown->heightForRowAtIndexPath(table, IndexPath{0, 0}), 40);
    EXPECT_NEAR(shown->heightForRowAtIndexPath(table, IndexPath{0, 2}), 162.17, 0.005);
    // Pictures become addresses; an address stays as it came.
    EXPECT_EQ(shown->dataArray[0][0][0]->imgUrl, std::string(kImageBase) + "goods/1.png");
    EXPECT_EQ(shown->dataArray[0][0][1]->imgUrl, "http://cdn.example/2.png");

    auto shopRow = std::dynamic_pointer_cast<vomo::QKO2OShopCollectVCCellMore>(
        table.cellForRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_NE(shopRow, nullptr);
    EXPECT_EQ(shopRow->titleLbl->text(), "四号店");
    EXPECT_NE(
        std::dynamic_pointer_cast<vomo::QKO2OShopCollectVCCell>(table.cellForRowAtIndexPath(IndexPath{0, 2})),
        nullptr);
}

TEST_F(QKO2OShopCollectionTest, WithoutACachedLocationNothingIsSent) {
    open(jsonp(collection()), false);
    EXPECT_TRUE(requestsTo(kPath).empty());
    EXPECT_EQ(master->pageView, nullptr);
    EXPECT_TRUE(master->errorTipView->isHidden());
}

TEST_F(QKO2OShopCollectionTest, NamelessCategoriesBuildNoStrip) {
    auto reply = collection();
    reply["obj"]["categoryList"] = {{{"categoryNo", "X"}}, {{"categoryNo", "Y"}, {"categoryName", nullptr}}};
    open(jsonp(reply));
    EXPECT_EQ(master->pageView, nullptr);
    EXPECT_EQ(master->dropDownView, nullptr);
    EXPECT_EQ(master->title(), "精选分类");
    // Only the master's own load is sent, since no page is built to load a category.
    EXPECT_EQ(requestsTo(kPath).size(), 1u);
}

TEST_F(QKO2OShopCollectionTest, TheCollectionsReplyDecidesItsErrorView) {
    struct Case {
        const char* name;
        Reply reply;
        bool errorShown;
        bool buttonShown;
        std::string label;
        bool cat;
        bool cartButton;
    };
    auto empty = collection();
    empty["obj"]["shopProductList"] = json::array();
    // The error label shows the reply's msg, or a default when there is none. Failed codes add no
    // cart bar items, while a closed connection and an empty shop list still add two. Only the
    // empty list shows the cat image, and it has no retry button.
    const std::vector<Case> cases = {
        {"failed", jsonp({{"code", "-1"}, {"msg", "系统繁忙"}}), true, true, "系统繁忙", false, false},
        {"failed, no message", jsonp({{"code", -1}}), true, true, "数据加载失败", false, false},
        {"no reply", Reply::closed(), true, true, "", false, true},
        {"no shops", jsonp(empty), true, false, "您附近没有活动商品哦~", true, true},
        {"shops", jsonp(collection()), false, true, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.reply);
        EXPECT_EQ(master->errorTipView->isHidden(), !c.errorShown);
        if (c.errorShown) {
            EXPECT_EQ(master->errorBtn->isHidden(), !c.buttonShown);
            if (c.name != std::string("no reply")) {
                EXPECT_EQ(master->errorLbl->text(), c.label);
            }
        }
        EXPECT_EQ(master->catImage() != nullptr && !master->catImage()->isHidden(), c.cat);
        EXPECT_EQ(master->navigationItem().rightBarButtonItems().size(), c.cartButton ? 2u : 0u);
        // Released and settled, so the next case opens a new master.
        master.reset();
        ASSERT_TRUE(settle());
    }
}

TEST_F(QKO2OShopCollectionTest, TheGridOpensClosesAndMarksTheCurrentCategory) {
    open(jsonp(collection()));
    auto& arrow = *master->pageView->rightButton;
    auto* label = master->dropDownView->viewWithTag(QKO2OShopCollectionMasterVC::kGridLabelTag);
    ASSERT_NE(label, nullptr);
    // The grid counts as open only when the background button, the drop-down and its label are all
    // visible.
    auto open = [&] {
        return !master->backgroundBtn->isHidden() && !master->dropDownView->isHidden() && !label->isHidden();
    };
    // The arrow counts as turned when its transform's a is -1, a half turn.
    auto turned = [&] { return std::abs(arrow.transform().a + 1) < 1e-9; };

    ASSERT_TRUE(arrow.tap());
    EXPECT_TRUE(open());
    EXPECT_TRUE(turned());
    const auto& buttons = master->gridButtons();
    // Only the current category's grid button has an image.
    EXPECT_NE(buttons[0]->imageForState(ui::Control::Normal), nullptr);
    EXPECT_EQ(buttons[1]->imageForState(ui::Control::Normal), nullptr);

    // A choice moves the strip and closes the grid, arrow included; reopened, the grid marks the choice.
    ASSERT_TRUE(buttons[1]->tap());
    ASSERT_TRUE(settle());
    EXPECT_EQ(master->pageView->selectIndex, 1);
    EXPECT_FALSE(open());
    EXPECT_FALSE(turned());
    master->showOrHihe();
    EXPECT_TRUE(open());
    EXPECT_EQ(buttons[0]->imageForState(ui::Control::Normal), nullptr);
    EXPECT_NE(buttons[1]->imageForState(ui::Control::Normal), nullptr);
    // The chosen button's title is red and the others' titles are black.
    EXPECT_EQ(buttons[1]->titleColorForState(ui::Control::Normal),
              ui::Color::colorWithRed(0.893, 0.089, 0.191));
    EXPECT_EQ(buttons[0]->titleColorForState(ui::Control::Normal), ui::Color::blackColor());

    // Tapping the background closes the grid and turns the arrow back.
    ASSERT_TRUE(master->backgroundBtn->tap());
    EXPECT_FALSE(open());
    EXPECT_FALSE(turned());
}

TEST_F(QKO2OShopCollectionTest, AddingToTheCartSetsTheCollectionsBadge) {
    struct Case {
        const char* name;
        json reply;
        std::optional<std::string> badge;
        const char* alert;
        bool login;
    };
    // A numeric count shows as is, and the fractional string "2.6" is cut to "2". No count leaves
    // the badge unset. Code "-6" raises an alert, and code "1" presents sign-in without showing
    // its message.
    const std::vector<Case> cases = {
        {"whole",
         {{"code", "0"}, {"msg", "添加成功"}, {"obj", {{"prodQuantityApp", 3}}}},
         "3",
         nullptr,
         false},
        {"fraction",
         {{"code", 0}, {"msg", "添加成功"}, {"obj", {{"prodQuantityApp", "2.6"}}}},
         "2",
         nullptr,
         false},
        {"no quantity",
         {{"code", "0"}, {"msg", "添加成功"}, {"obj", json::object()}},
         std::nullopt,
         nullptr,
         false},
        {"stock", {{"code", "-6"}, {"msg", "库存不足"}}, std::nullopt, "温馨提示", false},
        {"login", {{"code", "1"}, {"msg", "请先登录"}}, std::nullopt, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(jsonp(collection()));
        ui::AlertView::resetRecord();
        // replyOnce gives each case its own reply for its single cart request.
        server.replyOnce(kCollectCartPath, jsonp(c.reply));
        ASSERT_TRUE(pageButton(IndexPath{0, 1}, 34000).tap());
        ASSERT_TRUE(settle());
        // The request names P1, the first good of shop S1, with its picture already turned into a
        // full address.
        const auto data = json::parse(requestsTo(kCollectCartPath).back().form()["data"]);
        EXPECT_EQ(data["proNo"], "P1");
        EXPECT_EQ(data["picUrl"], std::string(kImageBase) + "goods/1.png");
        EXPECT_EQ(master->rightBtn1Badge->badgeValue(), c.badge);
        if (!c.login) {
            EXPECT_TRUE(shows(c.reply["msg"].get<std::string>()));
        }
        auto alert = ui::AlertView::frontAlert();
        EXPECT_EQ(alert ? alert->title().value_or("") : "", c.alert ? c.alert : "");
        EXPECT_EQ(dynamic_cast<vomo::test::StandInSignIn*>(top()) != nullptr, c.login);
        // The sign-in page is dismissed before the master is dropped.
        if (c.login) {
            top()->dismissViewControllerAnimated(false);
        }
        ui::AlertView::resetRecord();
        master.reset();
        ASSERT_TRUE(settle());
    }
}

TEST_F(QKO2OShopCollectionTest, GoodsOutOfStockSendNothing) {
    open(jsonp(collection()));
    // Button 34001 belongs to P2, whose stock is "0": no cart request is sent and a message is
    // shown instead.
    ASSERT_TRUE(pageButton(IndexPath{0, 1}, 34001).tap());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(requestsTo(kCollectCartPath).empty());
    EXPECT_TRUE(shows("没库存了"));
}

TEST_F(QKO2OShopCollectionTest, GoodsAndShopsOpenOnTheCollectionsStack) {
    open(jsonp(collection()));
    // The detail button of P4, the only good in S1's second goods row, pushes its detail page onto
    // the collection's navigation controller with pushFromWhere 3.
    ASSERT_TRUE(pageButton(IndexPath{0, 2}, 4000).tap());
    ASSERT_TRUE(settle());
    auto* detail = dynamic_cast<vomo::GoodsDetail*>(navigation->topViewController().get());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "P4");
    EXPECT_EQ(detail->pushFromWhere, 3);
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(settle());

    auto shopRow = std::dynamic_pointer_cast<vomo::QKO2OShopCollectVCCellMore>(
        page()->mTableView->cellForRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_NE(shopRow, nullptr);
    // The shop row's button opens that shop's home, here S4's.
    ASSERT_TRUE(shopRow->moreBtn->tap());
    ASSERT_TRUE(settle());
    auto* home = dynamic_cast<vomo::SellerHome*>(navigation->topViewController().get());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->outletId, "S4");
}

TEST_F(QKO2OShopCollectionTest, ThePagesReplyDecidesItsErrorView) {
    open(jsonp(collection()));
    auto shown = page();
    ASSERT_NE(shown, nullptr);
    struct Case {
        const char* name;
        json reply;
        long status;  // 0: the error view stays hidden
        std::string button;
        std::string label;
        bool login;
    };
    const std::vector<Case> cases = {
        {"login text", {{"code", "onlogin"}, {"msg", "请登录"}}, 201, "登录", "请登录", true},
        {"login number", {{"code", 1}, {"msg", "登录已过期"}}, 201, "登录", "登录已过期", true},
        {"failed", {{"code", "-1"}}, 300, "重新加载", "数据加载失败", false},
        {"added", {{"code", "0"}, {"msg", "添加成功"}}, 0, "", "", false},
        {"no reply", nullptr, 300, "重新加载", "网络不给力", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in each case, so a status left by the previous reply cannot satisfy the check.
        shown->errorStatus = 0;
        std::optional<platform::foundation::Error> error;
        if (c.reply.is_null()) {
            // A null body comes with a timeout error, and its description becomes the label.
            error = platform::foundation::Error{"NSURLErrorDomain", -1001, "网络不给力"};
        }
        // Login codes, whether "onlogin" or the number 1, give status 201, a login button and the
        // sign-in page. Other failures and no reply give 300 with a reload button. Code "0" keeps
        // the view hidden and shows a success toast.
        shown->pageReplyHandle(c.reply, error);
        ASSERT_TRUE(settle());
        EXPECT_EQ(shown->errorTipView->isHidden(), c.status == 0);
        EXPECT_EQ(shown->errorStatus, c.status);
        if (c.status != 0) {
            EXPECT_EQ(shown->errorBtn->titleForState(ui::Control::Normal), c.button);
            EXPECT_EQ(shown->errorLbl->text(), c.label);
            // In front of the table.
            EXPECT_EQ(shown->view()->subviews().back(), shown->errorTipView);
        }
        EXPECT_EQ(dynamic_cast<vomo::test::StandInSignIn*>(top()) != nullptr, c.login);
        if (c.login) {
            top()->dismissViewControllerAnimated(false);
            ASSERT_TRUE(settle());
        }
    }
    EXPECT_TRUE(shows("加入购物车成功"));
}

TEST_F(QKO2OShopCollectionTest, APageReloadsAfterALogin) {
    open(jsonp(collection()));
    auto shown = page();
    ASSERT_NE(shown, nullptr);
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // A logout does not reload, so the count stays at the two loads from opening.
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "logoutsuccess"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(loads().size(), 2u);
    // Shown by hand, to check that the reload after login hides it.
    shown->errorTipView->setHidden(false);
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(settle());
    EXPECT_EQ(loads(), (std::vector<std::string>{"PC01 ", "PC01 A", "PC01 A"}));
    EXPECT_TRUE(shown->errorTipView->isHidden());
    // The reload replaces the page's shops rather than adding them again.
    EXPECT_EQ(shown->shopInfoDicsArray.size(), 2u);
}

}  // namespace
