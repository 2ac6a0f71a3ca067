/*
 * Tests the home search page. SetUp answers every nearby-search request with an empty product
 * list, and `open` pushes the page from the "First" storyboard onto the first tab. The history is
 * stored oldest first and shown newest first in the panel's table. Typing a keyword or picking one
 * from the history pushes a SellerGoodsListVC in nearby-search mode, and that keyword moves to the
 * newest end of the stored history.
 */
#include "app/Home/IndexSearchVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/GoodsSearchHistory.h"
#include "app/Common/GoodsSearchHistoryPanel.h"
#include "app/Models/AppCacheManager.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using ui::IndexPath;
using vomo::IndexSearchVC;

constexpr const char* kIndexSearchNearbyPath = "/dezi/app/index_page/getBannerSearchData.ihtml";

class IndexSearchVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        vomo::AppCacheManager::resetClassInitialization();
        // `reply`, unlike `replyOnce`, answers every request to this path, so the list can search
        // as often as it likes.
        server.reply(kIndexSearchNearbyPath,
                     jsonp({{"code", "0"}, {"obj", {{"productList", nlohmann::json::array()}}}}));
    }

    std::shared_ptr<IndexSearchVC> open() {
        showTabs({});
        auto page = std::dynamic_pointer_cast<IndexSearchVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "IndexSearchVC"));
        stack(0).pushViewController(page, false);
        settle();
        return page;
    }
    std::shared_ptr<vomo::SellerGoodsListVC> goodsList() {
        // Pending pushes are finished first, so the top controller is the list if one was opened.
        ui::ViewController::finishPendingTransitions();
        return std::dynamic_pointer_cast<vomo::SellerGoodsListVC>(stack(0).topViewController());
    }
    static std::vector<std::string> historyShown(IndexSearchVC& page) {
        auto& table = *page.searchPanel->searchResultsTBView;
        std::vector<std::string> out;
        for (long r = 0; r < table.numberOfRowsInSection(0); ++r) {
            out.push_back(table.cellForRowAtIndexPath(IndexPath{0, r})->textLabel().text());
        }
        return out;
    }
};

TEST_F(IndexSearchVCTest, OpensWithTheKeyboardAndTheSharedHistoryNewestFirst) {
    // The stored order is oldest first, so the panel should show "椰子" above "牛奶".
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶", "椰子"});
    auto page = open();
    const auto& bar = *page->searchPanel->mSearchBar;
    EXPECT_EQ(page->navigationItem().title(), "");
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.placeholder, "搜索商品");
    EXPECT_EQ(bar.text(), "");
    EXPECT_TRUE(bar.isEditing());
    EXPECT_FALSE(page->searchPanel->searchResultsTBView->isHidden());
    EXPECT_EQ(historyShown(*page), (std::vector<std::string>{"椰子", "牛奶"}));
}

TEST_F(IndexSearchVCTest, ATypedKeywordOpensTheNearbyGoodsListAndBecomesTheNewestEntry) {
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶", "椰子"});
    auto page = open();
    // The newline submits the keyword.
    page->searchPanel->mSearchBar->typeText("面包\n");
    settle();

    auto list = goodsList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->queryKeyWord, "面包");
    EXPECT_EQ(list->handelRequestGoodsType, vomo::GoodsListNearbySearch);
    EXPECT_EQ(page->handelRequestGoodsType, vomo::GoodsListNearbySearch);
    // The new keyword is appended at the newest end.
    EXPECT_EQ(vomo::GoodsSearchHistory::load(), (std::vector<std::string>{"牛奶", "椰子", "面包"}));
    // A single request shows the list searches as soon as it is pushed.
    EXPECT_EQ(dataSentTo(kIndexSearchNearbyPath).size(), 1u) << "the list searches at once";

    // Coming back: the search was cancelled as the page went.
    stack(0).popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(page->searchPanel->mSearchBar->text(), "");
    EXPECT_FALSE(page->searchPanel->mSearchBar->isEditing());
    EXPECT_TRUE(page->searchPanel->searchResultsTBView->isHidden());
}

TEST_F(IndexSearchVCTest, APickedKeywordOpensTheListWithItAndMovesItToTheNewestPlace) {
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶", "椰子", "面包"});
    auto page = open();
    // Rows newest first: the third row is the oldest keyword.
    ASSERT_EQ(historyShown(*page), (std::vector<std::string>{"面包", "椰子", "牛奶"}));
    // Row 2 is the oldest keyword. Picking it moves it to the end instead of adding a duplicate.
    page->searchPanel->searchResultsTBView->tapRowAtIndexPath(IndexPath{0, 2});
    settle();

    auto list = goodsList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->queryKeyWord, "牛奶");
    EXPECT_EQ(list->handelRequestGoodsType, vomo::GoodsListNearbySearch);
    EXPECT_EQ(vomo::GoodsSearchHistory::load(), (std::vector<std::string>{"椰子", "面包", "牛奶"}));
}

TEST_F(IndexSearchVCTest, TheHistoryFooterIsSixtyHighEvenWithNoKeywords) {
    auto page = open();
    auto& table = *page->searchPanel->searchResultsTBView;
    ASSERT_EQ(table.numberOfRowsInSection(0), 0);
    // The footer keeps its 60-point height even when the history is empty.
    EXPECT_EQ(table.rectForFooterInSection(0).size.height, 60);
}

}  // namespace
