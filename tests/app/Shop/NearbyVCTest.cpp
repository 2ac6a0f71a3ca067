/*
 * Drives NearbyVC inside the shop fixture's tabs against a test server answering the searchOutlets
 * path. Each case caches a place through AppCacheManager, opens the page as the second tab and
 * waits for its request. It then checks the fields sent, the rows the table shows and the error
 * view's state. shopsReply builds the code, msg and obj envelope that the fixture's jsonp wraps.
 * Later replies are queued with replyOnce before a reload is set off by a tap, a pull, a
 * notification or a direct call.
 */
#include "app/Shop/NearbyVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/NearbyMerchantsCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using ui::IndexPath;
using vomo::NearbyVC;
using Reply = vomo::test::TestServer::Reply;

constexpr const char* kShopsPath = "/dezi/panoinfo/searchOutlets.ihtml";
// 海口市 and 三亚市 as the request writes them into its data, escaped once.
constexpr const char* kHaikouEscaped = "%E6%B5%B7%E5%8F%A3%E5%B8%82";
constexpr const char* kSanyaEscaped = "%E4%B8%89%E4%BA%9A%E5%B8%82";

nlohmann::json nearbyShop(const std::string& id, const std::string& name) {
    // url is relative; the log later shows it joined to kImageBase.
    return {{"outletId", id}, {"outletName", name}, {"url", "shop/" + id + ".png"}, {"sendPrice", 29}};
}

nlohmann::json shopsReply(nlohmann::json shops) {
    return {{"code", "0"}, {"msg", ""}, {"obj", std::move(shops)}};
}

class NearbyVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // AppCacheManager's class state is reset after the fixture's own setup, before any case
        // caches a place.
        vomo::AppCacheManager::resetClassInitialization();
    }

    static void placeAt(const std::string& city, double latitude, double longitude) {
        vomo::LocationModel place;
        place.city = city;
        place.latitude = latitude;
        place.longitude = longitude;
        // The page reads this cached place when it builds its request.
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
    }

    /// The page as the root of the second tab, loaded with `first` as the answer to its first request.
    std::shared_ptr<NearbyVC> open(const Reply& first) {
        // Queued before the page exists, so the request made while the tab appears is the one that
        // gets this reply.
        server.replyOnce(kShopsPath, first);
        auto page = std::make_shared<NearbyVC>();
        showTabs({nullptr, page}, 1);
        EXPECT_TRUE(waitForRequests(kShopsPath, 1));
        settle();
        return page;
    }

    static std::vector<std::string> names(NearbyVC& page) {
        std::vector<std::string> out;
        for (long r = 0; r < page.mTableView->numberOfRowsInSection(0); ++r) {
            auto cell = std::dynamic_pointer_cast<vomo::NearbyMerchantsCell>(
                page.mTableView->cellForRowAtIndexPath(IndexPath{0, r}));
            // Only section 0 is read; a row that is not a NearbyMerchantsCell shows as "?".
            out.push_back(cell ? cell->titleLbl->text() : "?");
        }
        return out;
    }
};

TEST_F(NearbyVCTest, AsksForTheFirstThousandShopsOfTheCachedCityAndRowsAreNinetyHigh) {
    placeAt("海口市", 20.0301, 110.3412);
    auto page = open(
        jsonp(shopsReply({nearbyShop("1001", "青禾便利店(国贸店)"), nearbyShop("1002", "鲜果园(龙华店)")})));

    const auto sent = dataSentTo(kShopsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("cityName", ""), kHaikouEscaped);
    // Coordinates go out with six decimals: 20.0301 keeps its digits at that width, 110.3412 does
    // not.
    EXPECT_EQ(sent[0].value("latitude", ""), "20.030100");
    EXPECT_EQ(sent[0].value("longitude", ""), "110.341202") << "the coordinates go as single precision";
    EXPECT_EQ(sent[0].value("pageNo", ""), "1");
    // A single request from page 1 with size 1000.
    EXPECT_EQ(sent[0].value("pageSize", ""), "1000");

    EXPECT_EQ(names(*page), (std::vector<std::string>{"青禾便利店(国贸店)", "鲜果园(龙华店)"}));
    EXPECT_FALSE(page->mTableView->isHidden());
    EXPECT_TRUE(page->errorTipView->isHidden());
    for (long r = 0; r < 2; ++r) {
        EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{0, r}).size.height, 90);
    }
    auto cell = std::dynamic_pointer_cast<vomo::NearbyMerchantsCell>(
        page->mTableView->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->descLbl->isHidden());
    // The second row's picture address is logged as the image base joined to its relative url.
    EXPECT_TRUE(log.contains(std::string("img url :") + kImageBase + "shop/1002.png"));
}

// With nothing cached the request still goes out, and both coordinates print as zero.
TEST_F(NearbyVCTest, WithoutACachedLocationItStillAsksAtZeroZero) {
    auto page = open(jsonp(shopsReply(nlohmann::json::array({nearbyShop("1001", "青禾便利店(国贸店)")}))));
    const auto sent = dataSentTo(kShopsPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("latitude", ""), "0.000000");
    EXPECT_EQ(sent[0].value("longitude", ""), "0.000000");
    EXPECT_EQ(names(*page), (std::vector<std::string>{"青禾便利店(国贸店)"}));
}

TEST_F(NearbyVCTest, TheEnvelopeDecidesTheErrorViewAndEveryReplyReplacesTheList) {
    struct Case {
        const char* name;
        Reply reply;
        long status;  // 0: the error view stays hidden
        std::string label;
        std::string button;
        std::vector<std::string> rows;
    };
    // Status 201 comes from code 1 and keeps the rows of obj, with a 登录 button. Status 300 is a
    // failed or empty body. Status 202 is a refusal showing msg, or an empty list showing 没有数据.
    // Records nested under pageFinder.rows are not read, so the list ends up empty.
    const std::vector<Case> cases = {
        {"login needed",
         jsonp({{"code", 1}, {"msg", "请先登录"}, {"obj", {nearbyShop("1001", "A店")}}}),
         201,
         "请先登录",
         "登录",
         {"A店"}},
        // A body that is not JSON comes as no reply with the parse error; an empty one as neither.
        {"not JSON", Reply::text("<html>502</html>"), 300, "?", "重新加载", {}},
        {"empty body", Reply::text(""), 300, "", "重新加载", {}},
        {"refused", jsonp({{"code", "-1"}, {"msg", "城市未开通"}}), 202, "城市未开通", "重新加载", {}},
        {"nothing there", jsonp(shopsReply(nlohmann::json::array())), 202, "没有数据", "重新加载", {}},
        {"shops",
         jsonp(shopsReply({nearbyShop("1001", "A店"), nearbyShop("1002", "B店")})),
         0,
         "",
         "",
         {"A店", "B店"}},
        {"shops under pageFinder",
         jsonp(shopsReply({{"pageFinder", {{"rows", {nearbyShop("1001", "A店")}}}}})),
         0,
         "",
         "",
         {}},
    };
    // Each case opens a fresh page and drops the tabs at its end, so no page carries over to the
    // next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placeAt("海口市", 20.0301, 110.3412);
        // A list shown before the reply: each reply replaces it, whatever it says.
        auto page = open(jsonp(shopsReply(nlohmann::json::array({nearbyShop("1009", "旧店")}))));
        ASSERT_EQ(names(*page), (std::vector<std::string>{"旧店"}));
        server.replyOnce(kShopsPath, c.reply);
        page->loadData(std::string("海口市"));
        settle();
        if (c.status == 0) {
            EXPECT_TRUE(page->errorTipView->isHidden());
            EXPECT_EQ(page->errorStatus, 0);
        } else {
            EXPECT_FALSE(page->errorTipView->isHidden());
            EXPECT_EQ(page->errorStatus, c.status);
            EXPECT_EQ(page->errorBtn->currentTitle(), c.button);
            // "?" stands for any non-empty text, since the parse error's wording is not fixed
            // here.
            if (c.label == "?") {
                EXPECT_FALSE(page->errorLbl->text().empty()) << "the error's description";
            } else {
                EXPECT_EQ(page->errorLbl->text(), c.label);
            }
        }
        EXPECT_EQ(names(*page), c.rows);
        // The table stays visible even while the error view shows.
        EXPECT_FALSE(page->mTableView->isHidden());
        tabs.reset();
        settle();
    }
}

// Status 201 labels the button 登录, yet a tap only sends the request again: a second request is
// awaited and no login screen is presented.
TEST_F(NearbyVCTest, TheErrorButtonReloadsWhateverTheStatusAndNeverOpensTheLogin) {
    placeAt("海口市", 20.0301, 110.3412);
    auto page = open(jsonp({{"code", 1}, {"msg", "请先登录"}}));
    ASSERT_EQ(page->errorStatus, 201);
    server.replyOnce(kShopsPath, jsonp(shopsReply(nlohmann::json::array({nearbyShop("1001", "A店")}))));
    ASSERT_TRUE(ui::ScreenDriver::tap(page->errorBtn.get()));
    ASSERT_TRUE(waitForRequests(kShopsPath, 2));
    settle();
    EXPECT_EQ(presentedLogin(), nullptr);
    EXPECT_TRUE(page->errorTipView->isHidden());
    EXPECT_EQ(names(*page), (std::vector<std::string>{"A店"}));
}

TEST_F(NearbyVCTest, AChangeOfPlaceReloadsForTheNewCityWhileAPullKeepsTheOldRecord) {
    placeAt("海口市", 20.0301, 110.3412);
    auto page = open(jsonp(shopsReply(nlohmann::json::array({nearbyShop("1001", "青禾便利店(国贸店)")}))));

    // The cache changes without the notification: a pull-down still asks for the kept city.
    placeAt("三亚市", 18.2242, 109.5282);
    server.replyOnce(kShopsPath,
                     jsonp(shopsReply(nlohmann::json::array({nearbyShop("1001", "青禾便利店(国贸店)")}))));
    ASSERT_TRUE(ui::ScreenDriver::pullDown(page->mTableView.get()));
    ASSERT_TRUE(waitForRequests(kShopsPath, 2));

    server.replyOnce(kShopsPath,
                     jsonp(shopsReply(nlohmann::json::array({nearbyShop("2001", "青禾便利店(大东海店)")}))));
    // Unlike the pull, the notification reads the cached place again, so the third request names
    // the new city.
    platform::foundation::NotificationCenter::defaultCenter().post("UserHasChangeAddress");
    ASSERT_TRUE(waitForRequests(kShopsPath, 3));
    settle();

    const auto sent = dataSentTo(kShopsPath);
    EXPECT_EQ(sent[1].value("cityName", ""), kHaikouEscaped);
    EXPECT_EQ(sent[2].value("cityName", ""), kSanyaEscaped);
    // 18.2242 passed through single precision prints as 18.224199.
    EXPECT_EQ(sent[2].value("latitude", ""), "18.224199");
    EXPECT_EQ(names(*page), (std::vector<std::string>{"青禾便利店(大东海店)"}));
}

TEST_F(NearbyVCTest, OfTwoOverlappingLoadsTheReplyThatComesLastDecides) {
    placeAt("海口市", 20.0301, 110.3412);
    auto page = open(jsonp(shopsReply(nlohmann::json::array({nearbyShop("1001", "A店")}))));

    // The pull-down's reply is held; the change of place's comes at once, then the held one.
    server.replyOnce(
        kShopsPath,
        Reply::heldBack(jsonp(shopsReply(nlohmann::json::array({nearbyShop("1002", "迟到的店")})))));
    page->refreshData();
    // Waiting for the pull's request to be sent before queuing the next reply makes the held reply
    // go to the pull and the immediate one to the notification's load.
    ASSERT_TRUE(runUntil([&] { return dataSentTo(kShopsPath).size() == 2; }));
    server.replyOnce(kShopsPath, jsonp(shopsReply(nlohmann::json::array({nearbyShop("1003", "先到的店")}))));
    platform::foundation::NotificationCenter::defaultCenter().post("UserHasChangeAddress");
    ASSERT_TRUE(runUntil([&] { return names(*page) == std::vector<std::string>{"先到的店"}; }));

    // No reply is dropped for being older: the held one, released after the newer list is shown,
    // overwrites it.
    server.releaseHeld();
    settle();
    EXPECT_EQ(names(*page), (std::vector<std::string>{"迟到的店"}));
}

TEST_F(NearbyVCTest, ARowOpensItsShopHomeWithTheShopRecord) {
    placeAt("海口市", 20.0301, 110.3412);
    auto page = open(jsonp(shopsReply({nearbyShop("1001", "A店"), nearbyShop("1002", "B店")})));
    // The shop home loads when it is shown; its answer does not matter here.
    ASSERT_TRUE(ui::ScreenDriver::tapRow(page->mTableView.get(), IndexPath{0, 1}));
    loop().runUntilIdle();
    // Completes the push so the shop home is the top view controller.
    ui::ViewController::finishPendingTransitions();

    auto shopHome = std::dynamic_pointer_cast<vomo::SellerHome>(stack(1).topViewController());
    ASSERT_TRUE(shopHome);
    EXPECT_EQ(shopHome->outletId, "1002");
    // The shop home gets the same record the page holds at index 1, and the row's selection is
    // cleared afterwards.
    EXPECT_EQ(shopHome->merchantBasicInfoModel, page->merchantsArray[1]);
    EXPECT_EQ(page->mTableView->indexPathForSelectedRow(), std::nullopt);
}

TEST_F(NearbyVCTest, TheThirdTabsRootIsTheNearbyPage) {
    server.reply(kShopsPath, jsonp(shopsReply(nlohmann::json::array())));
    auto stackOfTab = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::Storyboard::storyboardWithName("Second")->instantiateInitialViewController());
    ASSERT_TRUE(stackOfTab);
    EXPECT_TRUE(std::dynamic_pointer_cast<NearbyVC>(stackOfTab->viewControllers().front()));
    EXPECT_EQ(stackOfTab->tabBarItem().title, "附近");
}

}  // namespace
