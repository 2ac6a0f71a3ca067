/*
 * Drives NearbyShopActivityVC through the fake server and the tab and navigation stacks of
 * ShopFixture. Each test queues replies for the nearby-list path, opens the screen from the
 * "First" storyboard into tab 0 and settles before reading the table. The tests cover how a reply
 * becomes sections (banner, summary, then per shop a header row and rows of three goods) and how
 * pages add up or restart on a login or a pull-down. They also cover the error and empty states
 * that errorTipsHandle picks, cart adds and the badge, where each tap leads, and that a reply
 * arriving after the screen is covered is not read. SetUp caches a location because without one
 * the screen sends no request.
 */
#include "app/Promotion/NearbyShopActivityVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/ButtonBadge.h"
#include "app/Common/IndexChannelBannerCell.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Models/ShopListModel.h"
#include "app/Promotion/NearbyShopActivityCell.h"
#include "app/Promotion/NearbyShopActivityCellMore.h"
#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"
#include "tests/support/RowInView.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::NearbyShopActivityVC;

// Request paths the fake server answers; replies are queued per path with replyOnce, or with reply
// for every request.
constexpr const char* kNearbyPath = "/dezi/app/index_page/toPurchaseLimitCommodityPage.ihtml";
constexpr const char* kCartAddPath = "/dezi/cart2/addprotocart.ihtml";

namespace nearbylist {
// Known to the cart button by its class name only, as the real cart is.
class ShoppingCart : public ui::ViewController {};
}  // namespace nearbylist

/// A shop entry "S<id>" with `count` goods "G<id>-<n>" (no "productList" at all for a negative count).
json nearbyShop(const std::string& id, int count) {
    // For example nearbyShop("5", 2) gives shopId "S5" and goods "G5-0" and "G5-1", each priced
    // "9.90" with a stock of "5".
    json shop = {{"shopId", "S" + id}, {"shopName", "店" + id}};
    if (count < 0) {
        return shop;
    }
    // A count of 0 still writes an empty array, unlike the absent key a negative count leaves; the
    // empty-state test uses both forms.
    shop["productList"] = json::array();
    for (int n = 0; n < count; ++n) {
        const std::string name = "G" + id + "-" + std::to_string(n);
        shop["productList"].push_back({{"productId", name},
                                       {"productName", name},
                                       {"imgUrl", "goods/" + name + ".png"},
                                       {"price", "9.90"},
                                       {"marketPrice", "12.00"},
                                       {"stock", "5"}});
    }
    return shop;
}

// Wraps rows in a successful reply with fixed counts and a relative banner address; hasNext is
// json so callers can pass a number, a string, or a value other than 0 and 1.
json nearbyPage(json rows, json hasNext = 0) {
    return {{"code", "0"},
            {"obj",
             {{"rows", std::move(rows)},
              {"hasNext", std::move(hasNext)},
              {"shopNum", 4},
              {"productNum", "16"},
              {"bannerImgUrl", "banner/limit.png"}}}};
}

class NearbyShopActivityVCTest : public vomo::test::ShopFixture {
  protected:
    // Caches the location that every request carries; WithoutACachedLocationNothingIsAsked clears
    // it again to show the request is skipped.
    void SetUp() override {
        ShopFixture::SetUp();
        vomo::LocationModel place;
        place.latitude = 20.030119;
        place.longitude = 110.341239;
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
    }
    /// The screen pushed over `root` (a plain screen when none) in tab 0, after its first reply.
    std::shared_ptr<NearbyShopActivityVC> open(std::shared_ptr<ui::ViewController> root = nullptr) {
        // Tabs are built once per test, so a later open, for example after back(), pushes onto the
        // same tab 0 stack and ignores root.
        if (!tabs) {
            showTabs({root});
        }
        auto screen = std::dynamic_pointer_cast<NearbyShopActivityVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "NearbyShopActivityVC"));
        // The title set here is what the navigation item later shows.
        screen->setTitileStr("附近限购");
        stack(0).pushViewController(screen, false);
        settle();
        return screen;
    }
    // Reads counts from the table itself, so the banner and summary sections are included.
    static std::vector<long> rowsPerSection(NearbyShopActivityVC& screen) {
        std::vector<long> rows;
        for (long s = 0; s < screen.mTableView->numberOfSections(); ++s) {
            rows.push_back(screen.mTableView->numberOfRowsInSection(s));
        }
        return rows;
    }
    static std::vector<std::string> shopNames(NearbyShopActivityVC& screen) {
        std::vector<std::string> names;
        for (const auto& shop : screen.shopsArray) {
            names.push_back(shop->shopName.value_or(""));
        }
        return names;
    }
    // rowInView puts the row on screen before the tagged view is looked up; the reference cast
    // throws std::bad_cast if that view is not a button.
    static ui::Button& buttonIn(NearbyShopActivityVC& screen, IndexPath indexPath, long tag) {
        auto cell = vomo::test::rowInView(*screen.mTableView, indexPath);
        return dynamic_cast<ui::Button&>(*cell->viewWithTag(tag));
    }
    static bool footerShown(NearbyShopActivityVC& screen) {
        // The footer is made with the table; whether it is hidden tells if the screen expects
        // another page.
        return !ui::RefreshAutoFooter::footerOf(*screen.mTableView)->isHidden();
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        for (const auto& data : dataSentTo(kNearbyPath)) {
            // A request without pageNo reads as "?", so a missing field fails the comparison
            // instead of throwing.
            pages.push_back(data.value("pageNo", "?"));
        }
        return pages;
    }
    void back() {
        stack(0).popViewControllerAnimated(false);
        settle();
    }
};

TEST_F(NearbyShopActivityVCTest, ShopsMakeSectionsOfAHeaderAndTheirGoodsThreeToARow) {
    // Shops of 1, 3, 5 and 7 goods, with one without goods between the first two.
    server.replyOnce(kNearbyPath,
                     jsonp(nearbyPage({nearbyShop("1", 1), nearbyShop("E", 0), nearbyShop("3", 3),
                                       nearbyShop("5", 5), nearbyShop("7", 7)})));
    auto screen = open();
    ASSERT_EQ(dataSentTo(kNearbyPath).size(), 1u);
    const auto sent = dataSentTo(kNearbyPath)[0];
    EXPECT_EQ(sent["pageNo"], "1");
    EXPECT_EQ(sent["pageSize"], "10");
    EXPECT_NEAR(std::stod(sent["latitude"].get<std::string>()), 20.030119, 1e-5);
    EXPECT_NEAR(std::stod(sent["longitude"].get<std::string>()), 110.341239, 1e-4);
    EXPECT_EQ(screen->navigationItem().title(), "附近限购");
    EXPECT_TRUE(screen->errorTipView->isHidden());

    // The shop without goods is left out and the two lists stay aligned.
    EXPECT_EQ(rowsPerSection(*screen), (std::vector<long>{1, 1, 2, 2, 3, 4}));
    EXPECT_EQ(shopNames(*screen), (std::vector<std::string>{"店1", "店3", "店5", "店7"}));
    ASSERT_EQ(screen->dataArray.size(), 4u);
    // dataArray holds each shop's goods cut into rows of three, so shop 5's second row has G5-3
    // and G5-4, and shop 7's third row only G7-6.
    EXPECT_EQ(screen->dataArray[2][1].size(), 2u);
    EXPECT_EQ(screen->dataArray[3][2].size(), 1u);
    EXPECT_EQ(screen->dataArray[3][2][0].productId, "G7-6");
    // Relative image addresses come back joined to kImageBase.
    EXPECT_EQ(screen->dataArray[0][0][0].imgUrl, std::string(kImageBase) + "goods/G1-0.png");

    auto& table = *screen->mTableView;
    // The banner is 0.4 of the 375-point screen width high, the summary 36, a header 40, and a
    // goods row 0.496 of the width plus 57.
    EXPECT_EQ(table.heightForRow(IndexPath{0, 0}), 375 * 0.4);
    EXPECT_EQ(table.heightForRow(IndexPath{1, 0}), 36);
    EXPECT_EQ(table.heightForRow(IndexPath{4, 0}), 40);
    EXPECT_EQ(table.heightForRow(IndexPath{4, 2}), 375 * 0.496 + 57);
    // Only the shops after the first are set apart by a 13-point grey strip.
    EXPECT_EQ(table.heightForHeader(2), ui::TableView::kNoHeight);
    EXPECT_EQ(table.heightForHeader(3), 13);
    EXPECT_EQ(table.heightForHeader(5), 13);

    auto banner =
        std::dynamic_pointer_cast<vomo::IndexChannelBannerCell>(vomo::test::rowInView(table, {0, 0}));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->bannerImgV->imageAddress, std::string(kImageBase) + "banner/limit.png");
    // The picture fills its row, whatever size the row was made at.
    EXPECT_EQ(banner->bannerImgV->frame(), (ui::Rect{0, 0, 375, 375 * 0.4}));
    auto summary =
        std::dynamic_pointer_cast<vomo::IndexTableViewCellMore>(vomo::test::rowInView(table, {1, 0}));
    ASSERT_NE(summary, nullptr);
    // The summary fills in the reply's shopNum 4 and productNum "16", so it counts the shops the
    // reply names, not the ones shown.
    EXPECT_EQ(summary->moreTitleLbl->text(), "附近4个门店，共16件限购商品");
    auto header =
        std::dynamic_pointer_cast<vomo::NearbyShopActivityCellMore>(vomo::test::rowInView(table, {3, 0}));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titleLbl->text(), "店3");
    // The header holds the very model object stored in shopsArray, since the shared pointers
    // compare equal, so its button hands on that shop.
    EXPECT_EQ(header->shopListModel, screen->shopsArray[1]);
    auto goods =
        std::dynamic_pointer_cast<vomo::NearbyShopActivityCell>(vomo::test::rowInView(table, {4, 2}));
    ASSERT_NE(goods, nullptr);
    // Row 2 of shop 5 is its last goods row, so the bottom bar shows; it has only G5-3 and G5-4,
    // so the third slot is hidden, and names carry two leading spaces.
    EXPECT_FALSE(goods->bottomBar().isHidden());
    EXPECT_EQ(goods->slots()[1].name->text(), "  G5-4");
    EXPECT_TRUE(goods->slots()[2].goods->isHidden());
}

TEST_F(NearbyShopActivityVCTest, TheBannerAddressAndTheSummaryTakeWhatTheReplyGives) {
    struct Case {
        const char* what;
        json obj;
        std::string banner;
        std::string summary;
    };
    // An absolute banner address is kept as given, a missing one leaves bannerImgUrlStr empty so
    // the cell shows a bundled image, missing counts print "(null)", and numeric counts print as
    // they are.
    const std::vector<Case> cases = {
        {"an absolute banner",
         {{"bannerImgUrl", "http://cdn.example/b.png"}},
         "http://cdn.example/b.png",
         ""},
        {"no banner and no counts", json::object(), "", "附近(null)个门店，共(null)件限购商品"},
        {"counts as numbers", {{"shopNum", 2}, {"productNum", 7}}, "", "附近2个门店，共7件限购商品"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from one shop with two goods, and update adds or replaces only the keys
        // the case gives.
        json obj = {{"rows", {nearbyShop("1", 2)}}, {"hasNext", 0}};
        obj.update(c.obj);
        server.replyOnce(kNearbyPath, jsonp({{"code", "0"}, {"obj", obj}}));
        auto screen = open();
        EXPECT_EQ(screen->bannerImgUrlStr, c.banner);
        auto banner = std::dynamic_pointer_cast<vomo::IndexChannelBannerCell>(
            screen->mTableView->cellForRowAtIndexPath({0, 0}));
        // Only the cases without a banner address check the placeholder picture, and an empty
        // summary means it is not checked.
        if (c.banner.empty()) {
            ASSERT_NE(banner->bannerImgV->image(), nullptr);
            EXPECT_EQ(banner->bannerImgV->image()->name(), "缓存小横幅2");
        }
        if (!c.summary.empty()) {
            auto summary = std::dynamic_pointer_cast<vomo::IndexTableViewCellMore>(
                screen->mTableView->cellForRowAtIndexPath({1, 0}));
            EXPECT_EQ(summary->moreTitleLbl->text(), c.summary);
        }
        // Popping the screen lets the next case open a fresh one on the same stack.
        back();
    }
}

TEST_F(NearbyShopActivityVCTest, WithoutACachedLocationNothingIsAsked) {
    // With the cached file gone the lookup returns null, and the screen then sends nothing, shows
    // no error and keeps no shops.
    vomo::AppCacheManager::clearUserLocaiton(vomo::AppCacheManager::kUserLocationFile);
    ASSERT_EQ(vomo::AppCacheManager::getUserLocationModelFromCache(), nullptr);
    auto screen = open();
    EXPECT_TRUE(requestsTo(kNearbyPath).empty());
    EXPECT_TRUE(screen->errorTipView->isHidden());
    EXPECT_TRUE(screen->shopsArray.empty());
}

TEST_F(NearbyShopActivityVCTest, PagesAddUpAndALoginStartsAgainFromTheFirst) {
    server.replyOnce(kNearbyPath, jsonp(nearbyPage({nearbyShop("1", 2), nearbyShop("2", 4)}, 1)));
    auto screen = open();
    // Page 1 came back with hasNext 1, so the next page to ask for is 2 and the footer shows.
    EXPECT_EQ(screen->_page, 2);
    EXPECT_TRUE(footerShown(*screen));

    // Away to a shop and back: the shops and the page to ask for next stay.
    ASSERT_TRUE(ui::ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{3, 0}));
    settle();
    auto home = std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->outletId, "S2");
    back();
    EXPECT_EQ(screen->_page, 2);

    // hasNext given as the string "1" counts like the number 1, so the page after this reply is 3
    // and the new shop is appended.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array({nearbyShop("3", 1)}), "1")));
    ASSERT_TRUE(ui::ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(waitForRequests(kNearbyPath, 2));
    settle();
    EXPECT_EQ(shopNames(*screen), (std::vector<std::string>{"店1", "店2", "店3"}));
    EXPECT_EQ(screen->_page, 3);

    // A login after two pages: the first page again, replacing the shops.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array({nearbyShop("9", 1)}), 0)));
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "logoutsuccess"}});
    settle();
    // A logout does not reload; the count is still the two earlier requests.
    EXPECT_EQ(requestsTo(kNearbyPath).size(), 2u);
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "loginsuccess"}});
    settle();
    // The login asks for page 1 and its reply replaces the shops; hasNext 0 hides the footer, and
    // three sections remain: banner, summary and the one shop.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(shopNames(*screen), (std::vector<std::string>{"店9"}));
    EXPECT_FALSE(footerShown(*screen));
    EXPECT_EQ(screen->mTableView->numberOfSections(), 3);

    // A pull-down asks for the first page too; a "hasNext" other than 0 or 1 leaves the counter.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array({nearbyShop("8", 1)}), 2)));
    ASSERT_TRUE(ui::ScreenDriver::pullDown(screen->mTableView.get()));
    ASSERT_TRUE(waitForRequests(kNearbyPath, 4));
    settle();
    EXPECT_EQ(pagesAsked().back(), "1");
    // The reload still asked for page 1 and replaced the shops, and the footer shows even though
    // the counter did not move.
    EXPECT_EQ(screen->_page, 1);
    EXPECT_TRUE(footerShown(*screen));
    EXPECT_EQ(shopNames(*screen), (std::vector<std::string>{"店8"}));
}

TEST_F(NearbyShopActivityVCTest, TheReplyReaderDecidesTheErrorView) {
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array({nearbyShop("1", 2)}))));
    auto screen = open();
    // A transport error with no reply; the label should show its description.
    const platform::foundation::Error offline{"NSURLErrorDomain", -1009, "似乎已断开与互联网的连接。"};
    struct Case {
        const char* what;
        json reply;
        std::optional<platform::foundation::Error> error;
        long status;
        std::string button;
        std::string label;
        bool login;
    };
    // Status 201 goes with the login button and a presented login screen, 300 with a reload
    // button, and 0 with a hidden view and blank texts; "onlogin" and code 1 both lead to login,
    // while a code such as "-7" leads to nothing.
    const std::vector<Case> cases = {
        {"onlogin", {{"code", "onlogin"}, {"msg", "请先登录"}}, {}, 201, "登录", "请先登录", true},
        {"login needed", {{"code", 1}, {"msg", "请登录"}}, {}, 201, "登录", "请登录", true},
        {"a failure", {{"code", "-1"}, {"msg", "系统繁忙"}}, {}, 300, "重新加载", "系统繁忙", false},
        {"a failure without a message", {{"code", -1}}, {}, 300, "重新加载", "数据加载失败", false},
        {"no reply", nullptr, offline, 300, "重新加载", "似乎已断开与互联网的连接。", false},
        {"another code", {{"code", "-7"}, {"msg", "限购"}}, {}, 0, "", "", false},
        {"success", {{"code", "0"}}, {}, 0, "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a visible view with blank texts, so the status 0 cases prove that
        // the reader hides the view and writes nothing.
        screen->errorStatus = 0;
        screen->errorTipView->setHidden(false);
        screen->errorBtn->setTitle("", ui::Control::Normal);
        screen->errorLbl->setText("");
        screen->errorTipsHandle(c.reply, c.error);
        // Lets posted work, such as presenting the login screen, finish before the checks.
        loop().runUntilIdle();
        EXPECT_EQ(screen->errorStatus, c.status);
        EXPECT_EQ(screen->errorTipView->isHidden(), c.status == 0);
        EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
        EXPECT_EQ(screen->errorLbl->text(), c.label);
        EXPECT_EQ(presentedLogin() != nullptr, c.login);
        if (c.login) {
            // Dismissing the login screen keeps presentedLogin clear for the next case.
            tabs->dismissViewControllerAnimated(false);
            settle();
        }
        // A reader never touches the shops.
        EXPECT_EQ(screen->shopsArray.size(), 1u);
    }

    // A failed page keeps the shops; the button asks again for the same page.
    server.replyOnce(kNearbyPath, vomo::test::TestServer::Reply::text("busy", 503));
    // A 503 text reply to loadMore gives status 300 while the loaded shop stays.
    screen->loadMore();
    settle();
    ASSERT_EQ(screen->errorStatus, 300);
    EXPECT_EQ(screen->shopsArray.size(), 1u);
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array({nearbyShop("2", 1)}))));
    ASSERT_TRUE(ui::ScreenDriver::tap(screen->errorBtn.get()));
    settle();
    // The first reply's hasNext 0 left the next page at 1, so the failed loadMore and the retry
    // both asked for page 1, and the retry's shop was appended.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(shopNames(*screen), (std::vector<std::string>{"店1", "店2"}));
    EXPECT_TRUE(screen->errorTipView->isHidden());
}

TEST_F(NearbyShopActivityVCTest, RepliesWithoutGoodsEndInTheEmptyStateWhoseButtonGoesBack) {
    // On this first load even a failure reply ends in status 202, whereas errorTipsHandle called
    // on a loaded screen gives 300 for the same reply.
    const std::vector<std::pair<const char*, json>> cases = {
        {"no rows", nearbyPage(json::array())},
        {"rows absent", {{"code", "0"}, {"obj", {{"hasNext", 0}}}}},
        {"shops without goods", nearbyPage({nearbyShop("1", 0), nearbyShop("2", -1)})},
        {"a failure", {{"code", "-1"}, {"msg", "系统繁忙"}}},
    };
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        server.replyOnce(kNearbyPath, jsonp(reply));
        auto screen = open();
        EXPECT_EQ(screen->errorStatus, 202);
        EXPECT_FALSE(screen->errorTipView->isHidden());
        EXPECT_EQ(screen->errorBtn->currentTitle(), "到首页逛逛");
        EXPECT_EQ(screen->errorLbl->text(), "附近没有限购活动");
        ASSERT_NE(screen->emptyImage(), nullptr);
        EXPECT_FALSE(screen->emptyImage()->isHidden());
        // The picture is a 120-point square centred on the 375-point width, with its top 130 above
        // the label's top.
        EXPECT_EQ(screen->emptyImage()->frame(),
                  (ui::Rect{375.0 / 2 - 60, screen->errorLbl->frame().origin.y - 130, 120, 120}));
        EXPECT_TRUE(screen->shopsArray.empty());
        // The banner and summary sections stay even with no shops.
        EXPECT_EQ(screen->mTableView->numberOfSections(), 2);
        // The button goes back to the page that opened the list.
        ASSERT_TRUE(ui::ScreenDriver::tap(screen->errorBtn.get()));
        settle();
        // Only the root is left on tab 0's stack, so the list screen was popped.
        EXPECT_EQ(stack(0).viewControllers().size(), 1u);
    }

    // The picture is made once, however often the state comes, and hidden under another error.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array())));
    auto screen = open();
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array())));
    // A second empty reply brings the same state again on the same screen.
    screen->refreshData();
    settle();
    long cats = 0;
    for (const auto& view : screen->errorTipView->subviews()) {
        auto* picture = dynamic_cast<ui::ImageView*>(view.get());
        // Counts the image views showing the "cat" picture among the error view's subviews.
        cats += picture != nullptr && picture->image() && picture->image()->name() == "cat" ? 1 : 0;
    }
    EXPECT_EQ(cats, 1);
    // A timeout handed to the reader switches to status 300 and hides the picture, which stays in
    // place to be shown again.
    screen->errorTipsHandle(nullptr, platform::foundation::Error{"NSURLErrorDomain", -1001, "请求超时。"});
    EXPECT_TRUE(screen->emptyImage()->isHidden());
    EXPECT_EQ(screen->errorStatus, 300);
}

TEST_F(NearbyShopActivityVCTest, AddingToTheCartAndTheBadge) {
    auto page = nearbyPage({nearbyShop("1", 1), nearbyShop("2", 3)});
    // G2-2 is sold out; it sits in row 1 of section 3 beside G2-0 and G2-1, where tag 34002 is its
    // cart button and 34001 that of G2-1.
    page["obj"]["rows"][1]["productList"][2]["stock"] = "0";
    server.replyOnce(kNearbyPath, jsonp(page));
    auto screen = open();
    // There is no badge until the first cart reply arrives.
    ASSERT_EQ(screen->cartBadge().badge(), nullptr);

    // Sold out: refused here, nothing sent.
    ASSERT_TRUE(ui::ScreenDriver::tap(&buttonIn(*screen, {3, 1}, 34002)));
    settle();
    // A sold-out notice appears and no cart request goes out.
    EXPECT_NE(ui::ScreenDriver::findViewByText("没库存了"), nullptr);
    EXPECT_TRUE(requestsTo(kCartAddPath).empty());
    // Moves the test clock on so the notice is gone before the cases look for the added notice.
    advance(4);
    loop().runUntilIdle();

    struct Case {
        const char* what;
        json reply;
        std::optional<std::string> badge;
        bool added;
        std::string alert;
    };
    // A quantity sent as a string or a number is shown without its fraction (3.7 gives "3"); a
    // reply without one, or a refusal, keeps the last value, and a refusal shows the server's
    // message in an alert.
    const std::vector<Case> cases = {
        {"added, a whole quantity", {{"code", "0"}, {"obj", {{"prodQuantityApp", "2"}}}}, "2", true, ""},
        {"added, a fraction cut", {{"code", 0}, {"obj", {{"prodQuantityApp", 3.7}}}}, "3", true, ""},
        {"added without a quantity", {{"code", "0"}, {"obj", json::object()}}, "3", true, ""},
        {"over the limit", {{"code", -7}, {"msg", "每人限购2件"}}, "3", false, "每人限购2件"},
        {"not enough stock", {{"code", "-6"}, {"msg", "库存不足"}}, "3", false, "库存不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::AlertView::resetRecord();
        server.replyOnce(kCartAddPath, jsonp(c.reply));
        ASSERT_TRUE(ui::ScreenDriver::tap(&buttonIn(*screen, {3, 1}, 34001)));
        settle();
        // Every tap sends one G2-1 with its full image address and sellType "1", whatever the
        // reply turns out to be.
        EXPECT_EQ(dataSentTo(kCartAddPath).back(),
                  (json{{"proNo", "G2-1"},
                        {"picUrl", std::string(kImageBase) + "goods/G2-1.png"},
                        {"num", "1"},
                        {"sellType", "1"}}));
        EXPECT_EQ(screen->cartBadge().badgeValue(), c.badge);
        ASSERT_NE(screen->cartBadge().badge(), nullptr);
        // Once the badge exists it is red, refusals included.
        EXPECT_EQ(screen->cartBadge().badgeBGColor(), ui::Color::redColor());
        EXPECT_EQ(ui::ScreenDriver::findViewByText("已加入购物车") != nullptr, c.added);
        auto alert = ui::AlertView::frontAlert();
        EXPECT_EQ(alert ? alert->title().value_or("") + " | " + alert->message().value_or("") : "",
                  c.alert.empty() ? "" : "温馨提示 | " + c.alert);
        if (alert) {
            // Dismissing the alert leaves frontAlert empty for the next case.
            alert->tapButtonAtIndex(0);
        }
        advance(4);
        loop().runUntilIdle();
    }
}

TEST_F(NearbyShopActivityVCTest, TapsFindTheirShopAndGoods) {
    // reply, unlike replyOnce, keeps answering the list path for the whole test.
    server.reply(kNearbyPath, jsonp(nearbyPage({nearbyShop("1", 1), nearbyShop("2", 5)})));
    auto screen = open();

    struct Case {
        const char* what;
        IndexPath row;
        long tag;
        std::string screenClass;
        std::string target;
    };
    // Tag 4001 is the second goods slot, and row 2 of the second shop holds G2-3 and G2-4. The bar
    // sits on each shop's last goods row, and tag 0 means the header's moreBtn.
    const std::vector<Case> cases = {
        {"a goods of the second shop's second row", {3, 2}, 4001, "GoodsDetail", "G2-4"},
        {"the first shop's bar", {2, 1}, vomo::NearbyShopActivityCell::kBottomTag, "NearbyShopGoodsVC", "S1"},
        {"the second shop's bar under its second row",
         {3, 2},
         vomo::NearbyShopActivityCell::kBottomTag,
         "NearbyShopGoodsVC",
         "S2"},
        {"进店逛逛 of the second shop", {3, 0}, 0, "SellerHome", "S2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = screen->mTableView->cellForRowAtIndexPath(c.row);
        ASSERT_NE(cell, nullptr);
        ui::Button* button =
            c.tag != 0 ? dynamic_cast<ui::Button*>(cell->viewWithTag(c.tag))
                       : std::dynamic_pointer_cast<vomo::NearbyShopActivityCellMore>(cell)->moreBtn.get();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(ui::ScreenDriver::tap(button));
        settle();
        auto top = stack(0).topViewController();
        ASSERT_EQ(top->className(), c.screenClass);
        if (auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(top)) {
            EXPECT_EQ(detail->commoSkuNo, c.target);
            // A goods detail opened from this list gets pushFromWhere 4.
            EXPECT_EQ(detail->pushFromWhere, 4);
        } else if (auto goods = std::dynamic_pointer_cast<vomo::NearbyShopGoodsVC>(top)) {
            EXPECT_EQ(goods->shopId, c.target);
        } else if (auto home = std::dynamic_pointer_cast<vomo::SellerHome>(top)) {
            EXPECT_EQ(home->outletId, c.target);
        }
        back();
    }

    // Rows other than a shop's header lead nowhere when selected.
    ui::ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{1, 0});
    ui::ScreenDriver::tapRow(screen->mTableView.get(), IndexPath{3, 1});
    settle();
    EXPECT_EQ(stack(0).topViewController(), screen);

    // The cart button, from another tab's stack: the cart tab, and this stack cut to its root.
    ASSERT_TRUE(ui::ScreenDriver::tap(ui::ScreenDriver::findViewByAccessibilityName("购物车")));
    settle();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(stack(0).viewControllers().size(), 1u);
    // Dropping the tabs makes the next open build new ones with a ShoppingCart as tab 0's root.
    tabs.reset();
    settle();

    // Over the cart itself: back to it.
    screen = open(std::make_shared<nearbylist::ShoppingCart>());
    // With the cart as the root of this stack, the button stays on tab 0 and pops back to that
    // root.
    screen->rightBtn1->tap();
    settle();
    EXPECT_EQ(tabs->selectedIndex(), 0);
    ASSERT_EQ(stack(0).viewControllers().size(), 1u);
    EXPECT_EQ(stack(0).viewControllers()[0]->className(), "ShoppingCart");
}

TEST_F(NearbyShopActivityVCTest, LeavingCancelsTheRequestAndItsReplyIsNotRead) {
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(json::array({nearbyShop("1", 1)}))));
    auto screen = open();
    // heldBack keeps this reply until releaseHeld, so it arrives only after the screen has been
    // covered.
    server.replyOnce(kNearbyPath, vomo::test::TestServer::Reply::heldBack(
                                      jsonp(nearbyPage({nearbyShop("2", 1), nearbyShop("3", 1)}))));
    screen->refreshData();
    ASSERT_TRUE(runUntil([&] { return requestsTo(kNearbyPath).size() == 2; }));
    // Pushing another screen over the list is what counts as leaving it.
    stack(0).pushViewController(std::make_shared<ui::ViewController>(), false);
    loop().runUntilIdle();
    server.releaseHeld();
    // settle must finish, and the released reply must leave the first page's shop as the only one.
    EXPECT_TRUE(settle());
    EXPECT_EQ(shopNames(*screen), (std::vector<std::string>{"店1"}));
}

}  // namespace
