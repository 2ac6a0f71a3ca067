/*
 * Tests the home page view controller through the shop fixture's tab stack, fake server and settle
 * loop. SetUp pins the device system version and sets location authorization to not determined, so
 * every test starts before the permission prompt. TearDown restores the device. open() shows the
 * tabs, builds the page from the "First" storyboard, pushes it on the first tab and settles.
 * Because of this, caches, map places and authorization must be arranged before calling it if the
 * page should read them while it loads. The helpers read the address button's title and the texts
 * of the search-history rows.
 */
#include "app/Home/HomeVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/GoodsSearchHistory.h"
#include "app/Common/ScreenWidth.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Device.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace fd = platform::foundation;
namespace services = platform::services;
namespace ui = platform::ui;
using ui::IndexPath;
using vomo::GoodsSearchHistory;
using vomo::HomeVC;

class HomeVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Done after the base SetUp so the cache manager's one-time class initialization runs
        // again for each test instead of carrying over.
        vomo::AppCacheManager::resetClassInitialization();
        fd::DeviceInfo info = fd::Device::current();
        // A fixed system version keeps page behaviour from depending on the machine running the
        // tests.
        info.systemVersion = "9.3.5";
        fd::Device::setCurrent(info);
        // With the status not yet determined, opening the page asks for when-in-use permission,
        // which the first test counts.
        services::LocationSystem::shared().setAuthorizationStatus(
            services::kAuthorizationStatusNotDetermined);
    }
    void TearDown() override {
        ShopFixture::TearDown();
        // Undoes the device info written in SetUp.
        fd::Device::reset();
    }

    std::shared_ptr<HomeVC> open() {
        // The tabs must exist before stack(0) can take the page.
        showTabs({});
        auto page = std::dynamic_pointer_cast<HomeVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier("HomeVC"));
        stack(0).pushViewController(page, false);
        // Lets the page's load-time work, such as locating and layout, finish before the caller
        // inspects it.
        settle();
        return page;
    }
    static std::string title(HomeVC& page) { return page.addrBtn->currentTitle(); }
    // Builds each row of section 0 through the table's data source and collects the label texts in
    // display order.
    static std::vector<std::string> historyShown(HomeVC& page) {
        auto& table = *page.searchResultsTBView;
        std::vector<std::string> out;
        for (long r = 0; r < table.numberOfRowsInSection(0); ++r) {
            out.push_back(table.cellForRowAtIndexPath(IndexPath{0, r})->textLabel().text());
        }
        return out;
    }
};

TEST_F(HomeVCTest, TheAddressTitleGoesFromLocatingToTheGeocodedPosition) {
    // Loads one place at exactly the coordinates set as the user position next, so reverse
    // geocoding that position finds its street. The call is expected to return false.
    ASSERT_FALSE(services::MapScript::shared().loadPlacesJson(
        R"({"places":[{"name":"万绿园","address":"滨海大道61号","province":"海南省","city":"海口市",
            "district":"龙华区","streetName":"滨海大道","streetNumber":"61号","latitude":20.0452,
            "longitude":110.3301}]})"));
    services::MapScript::shared().setUserPosition(services::LocationCoordinate2D{20.0452, 110.3301});
    auto page = open();
    EXPECT_EQ(title(*page), "正在定位...");
    EXPECT_EQ(services::LocationSystem::shared().whenInUseRequestCount(), 1);

    // Permission is granted only after the page is open, so locating starts from the authorization
    // change, and settle runs the reverse geocode.
    services::LocationSystem::shared().setAuthorizationStatus(
        services::kAuthorizationStatusAuthorizedWhenInUse);
    settle();
    const std::string shown = title(*page);
    // rfind with position 0 checks that the title starts with the prefix. The next checks require
    // more text after the prefix and the loaded street name.
    ASSERT_EQ(shown.rfind("位置: ", 0), 0u) << shown;
    EXPECT_GT(shown.size(), std::string("位置: ").size());
    EXPECT_NE(shown.find("滨海大道"), std::string::npos) << shown;
    EXPECT_TRUE(log.contains("反geo检索发送成功"));
    EXPECT_EQ(server.requestCount(), 0u) << "the page asks the back end for nothing";
}

TEST_F(HomeVCTest, ARefusedPermissionSaysSoInTheTitleAndAnAlert) {
    // Denial set before opening: the title shows the refusal, exactly one alert appears, and the
    // page keeps no locator.
    services::LocationSystem::shared().setAuthorizationStatus(services::kAuthorizationStatusDenied);
    auto page = open();
    EXPECT_EQ(title(*page), "您没有开启定位服务");
    ASSERT_EQ(ui::AlertView::shownAlerts().size(), 1u);
    const auto& alert = *ui::AlertView::shownAlerts().front();
    EXPECT_EQ(alert.title(), "温馨提示");
    EXPECT_EQ(alert.message(), "定位失败，请开启定位服务:设置 > 隐私 > 定位服务");
    EXPECT_FALSE(page->locator);
}

TEST_F(HomeVCTest, TheSampleBlocksAndTheirSizes) {
    auto page = open();
    auto& table = *page->mTableView;
    ASSERT_EQ(table.numberOfSections(), 2);
    // A height of 185 is the two-line value that classifyRowHeight gives for the six categories
    // checked below.
    EXPECT_EQ(table.rectForRowAtIndexPath(IndexPath{0, 0}).size.height, 185) << "six categories, two lines";
    EXPECT_EQ(table.rectForRowAtIndexPath(IndexPath{1, 0}).size.height, 44);
    EXPECT_EQ(table.rectForFooterInSection(0).size.height, 20);
    // The header is half the screen width plus 40 points high.
    EXPECT_EQ(page->mTBHeaderView->frame().size.height, vomo::screenWidth() * 0.5 + 40);
    EXPECT_EQ(page->cycleScrollView->numberOfPages(), 3);
    EXPECT_EQ(page->cycleScrollView->autoPlayInterval, 5);
    // Samples both ends of each band: counts 1 and 4 give one line (103), 5 and 8 give two (185),
    // and 9 gives three (267), so each extra line of four categories adds 82.
    const std::vector<std::pair<std::size_t, double>> heights = {
        {1, 103}, {4, 103}, {5, 185}, {8, 185}, {9, 267}};
    for (const auto& [count, height] : heights) {
        EXPECT_EQ(HomeVC::classifyRowHeight(count), height) << count;
    }
    ASSERT_EQ(page->classifyNaviArray.size(), 6u);
    EXPECT_EQ(page->classifyNaviArray[0].mTitle, "美食");
    EXPECT_EQ(page->classifyNaviArray[5].mTitle, "KTV");
    EXPECT_EQ(page->dataArr1[4].prodName, "家用电器家用电器家用电器家用电器");
    EXPECT_EQ(page->dataArr1[5].currentPrice, 999999);

    // The pull-down has nothing to load and ends at once.
    ASSERT_TRUE(ui::ScreenDriver::pullDown(page->mTableView.get()));
    settle();
    EXPECT_FALSE(ui::RefreshHeader::headerOf(*page->mTableView)->isRefreshing());

    // A category does nothing; a goods opens the shop home without a shop.
    ASSERT_TRUE(ui::ScreenDriver::tapText("美食"));
    settle();
    EXPECT_EQ(stack(0).topViewController(), page);
    // Any request the shop page makes gets a "shop does not exist" reply; the shop page is still
    // pushed, with an empty outlet id.
    server.setDefaultReply(jsonp({{"code", "-1"}, {"msg", "店铺不存在"}}));
    ASSERT_TRUE(ui::ScreenDriver::tap(ui::ScreenDriver::findViewByText("水果水果水果水果水果水果")));
    settle();
    // Completes the push animation so the top controller read next is the pushed shop page.
    ui::ViewController::finishPendingTransitions();
    auto shopHome = std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController());
    ASSERT_TRUE(shopHome);
    EXPECT_EQ(shopHome->outletId, "");
}

TEST_F(HomeVCTest, TheHistoryIsTheSharedOneAndASearchKeepsWhatAnotherScreenSaved) {
    // Saved before the page opens; "面包" is recorded only after the page has read the list.
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶"});
    auto page = open();
    // Another screen saves a keyword after this page read the list.
    GoodsSearchHistory::recordSearch("面包");

    // The bar on the page does not edit: the second bar over the history does.
    page->mSearchBar->tap();
    settle();
    EXPECT_FALSE(page->mSearchBar->isEditing());
    EXPECT_TRUE(page->mSearchBar2->isEditing());
    EXPECT_FALSE(page->searchResultsTBView->isHidden());
    // Both words show, newest first, so starting a search reads the shared history again.
    EXPECT_EQ(historyShown(*page), (std::vector<std::string>{"面包", "牛奶"}));
    EXPECT_EQ(page->titleForHeaderInSection(*page->searchResultsTBView, 0), "搜索历史");
    EXPECT_EQ(page->searchResultsTBView->rectForHeaderInSection(0).size.height, 30);
    EXPECT_EQ(page->searchResultsTBView->rectForFooterInSection(0).size.height, 60);

    // Picking a word moves it to the newest place and searches nothing.
    page->searchResultsTBView->tapRowAtIndexPath(IndexPath{0, 1});
    settle();
    EXPECT_EQ(GoodsSearchHistory::load(), (std::vector<std::string>{"面包", "牛奶"}));
    EXPECT_TRUE(page->searchResultsTBView->isHidden());
    EXPECT_EQ(stack(0).topViewController(), page);

    server.setDefaultReply(jsonp({{"code", "-1"}, {"msg", "店铺不存在"}}));
    page->mSearchBar->tap();
    // The newline submits the typed word. It is appended to the stored history, the bar is
    // cleared, and the shop page is pushed.
    page->mSearchBar2->typeText("椰子\n");
    settle();
    EXPECT_EQ(GoodsSearchHistory::load(), (std::vector<std::string>{"面包", "牛奶", "椰子"}));
    EXPECT_EQ(page->mSearchBar2->text(), "");
    EXPECT_TRUE(page->searchResultsTBView->isHidden());
    ui::ViewController::finishPendingTransitions();
    EXPECT_TRUE(std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController()));
}

TEST_F(HomeVCTest, TheClearButtonEmptiesTheStoredHistory) {
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶", "面包"});
    auto page = open();
    page->mSearchBar->tap();
    settle();
    ASSERT_TRUE(ui::ScreenDriver::tapText("清除搜索历史"));
    settle();
    EXPECT_TRUE(GoodsSearchHistory::load().empty());
    EXPECT_TRUE(historyShown(*page).empty());
    // With no history left, the section has no header title.
    EXPECT_EQ(page->titleForHeaderInSection(*page->searchResultsTBView, 0), std::nullopt);
}

}  // namespace
