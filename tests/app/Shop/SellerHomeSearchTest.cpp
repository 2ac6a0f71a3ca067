/*
 * Tests the shop home's search bar and its search history. AppCacheManager keeps the history as a
 * word list in a file under the test home's caches. Each case seeds the history or leaves it
 * unset, opens the screen, then types a word or taps a history row. It then checks whether
 * SellerGoodsListVC was pushed with that word, what the stored history holds afterwards, and that
 * the screen leaves search mode. listOpened pops the goods list after reading it, so cases can run
 * one after another on the same stack.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Models/AppCacheManager.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "tests/app/Shop/ShopHomeFixture.h"

namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using vomo::AppCacheManager;

using Words = std::vector<std::string>;

class SellerHomeSearchTest : public vomo::test::ShopHomeFixture {
  protected:
    void openWithHistory(const std::optional<Words>& words) {
        // With no words given, nothing is written and whatever the cache already holds stays.
        if (words) {
            AppCacheManager::cacheGoodsSearchHistoryTofile(*words);
        }
        server.reply(kShopHomePath, jsonp(shopHome()));
        open();
    }
    /// Types `text` into the search bar and presses its search key.
    void search(const std::string& text) {
        // Tapping the bar starts editing, which shows the history table; pressing search submits
        // the typed text unchanged.
        ASSERT_TRUE(screen->mSearchBar->tap());
        ASSERT_TRUE(screen->mSearchBar->typeText(text));
        screen->mSearchBar->pressSearch();
        loop().runUntilIdle();
    }
    /// The word the shop goods list was opened with, or none when it was not opened; back to the shop.
    std::optional<std::string> listOpened() {
        // The goods list must be in keyword mode (type 1) for this shop. It is popped before
        // returning, so the shop home is on top again.
        auto list = std::dynamic_pointer_cast<vomo::SellerGoodsListVC>(homeStack->topViewController());
        if (!list) {
            return std::nullopt;
        }
        EXPECT_EQ(list->handelRequestGoodsType, 1);
        EXPECT_EQ(list->outletId, "S1");
        const auto word = list->queryKeyWord;
        homeStack->popViewControllerAnimated(false);
        loop().runUntilIdle();
        return word;
    }
    static Words stored() {
        // The placeholder makes "nothing stored" show in a failure message differently from an
        // empty list.
        return AppCacheManager::getGoodsSearchHistory().value_or(Words{"(nothing stored)"});
    }
    /// The history rows, top first.
    Words rows() const {
        Words out;
        auto& table = *screen->searchResultsTBView;
        // Rows are read from the table's cells in display order, so row 0 is the top row.
        for (long row = 0; row < table.numberOfRowsInSection(0); ++row) {
            out.push_back(table.cellForRowAtIndexPath(IndexPath{0, row})->textLabel().text());
        }
        return out;
    }
    // Ten words, 词0 to 词9; with these stored, a new word pushes out the oldest.
    static Words tenWords() {
        Words words;
        for (int i = 0; i < 10; ++i) {
            words.push_back("词" + std::to_string(i));
        }
        return words;
    }
};

TEST_F(SellerHomeSearchTest, TheBarShowsOnceTheShopHasAnswered) {
    // The shop reply is an error code, yet the search bar is still shown once it has been read.
    server.reply(kShopHomePath, jsonp({{"code", "20001"}, {"msg", "未配置"}}));
    showTabs();
    auto made =
        platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
            "SellerHome");
    screen = std::dynamic_pointer_cast<vomo::SellerHome>(made);
    screen->outletId = "S1";
    homeStack->pushViewController(screen, false);
    // Before the reply is read, the bar is hidden and the navigation title view is myTitleView.
    EXPECT_TRUE(screen->mSearchBar->isHidden());
    EXPECT_EQ(screen->navigationItem().titleView(), screen->myTitleView);
    EXPECT_EQ(screen->mSearchBar->placeholder, "搜索本店商品");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(screen->mSearchBar->isHidden());
    EXPECT_TRUE(screen->searchResultsTBView->isHidden());
}

TEST_F(SellerHomeSearchTest, SubmittedWords) {
    struct Case {
        const char* name;
        std::optional<Words> before;
        std::string typed;
        std::optional<std::string> opened;
        Words after;
    };
    // 词1 to 词9 then 椰子: adding an eleventh word drops 词0, the first stored.
    Words tenPlusOne = tenWords();
    tenPlusOne.erase(tenPlusOne.begin());
    tenPlusOne.push_back("椰子");
    // Text made only of blanks, ASCII or ideographic, opens nothing and leaves the history alone.
    // Other text is stored and searched exactly as typed, without trimming. A new word goes at the
    // end, and a word already stored leaves the history in its old order.
    const std::vector<Case> cases = {
        {"blanks", Words{"苹果"}, "   ", std::nullopt, {"苹果"}},
        {"ideographic blank", Words{"苹果"}, "\u3000", std::nullopt, {"苹果"}},
        {"kept as typed", std::nullopt, " 苹果 ", " 苹果 ", {" 苹果 "}},
        {"new word", Words{"苹果"}, "椰子", "椰子", {"苹果", "椰子"}},
        {"ten words and a new one", tenWords(), "椰子", "椰子", tenPlusOne},
        {"a word stored already", tenWords(), "词3", "词3", tenWords()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first keeps one case's stored words from carrying into the next.
        AppCacheManager::clearGoodsSearchHistory(AppCacheManager::kGoodsSearchHistoryFile);
        openWithHistory(c.before);
        search(c.typed);
        EXPECT_EQ(listOpened(), c.opened);
        if (c.opened) {
            EXPECT_EQ(screen->queryKeyWord, *c.opened);
        }
        EXPECT_EQ(stored(), c.after);
        homeStack->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(settle());
    }
}

TEST_F(SellerHomeSearchTest, EditingShowsTheHistoryNewestFirst) {
    // Stored oldest first, so the rows are expected in reverse.
    openWithHistory(Words{"苹果", "香蕉", "椰子"});
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().back()->customView(), screen->rightBarBtn);
    ASSERT_TRUE(screen->mSearchBar->tap());
    EXPECT_FALSE(screen->searchResultsTBView->isHidden());
    EXPECT_EQ(rows(), (Words{"椰子", "香蕉", "苹果"}));
    EXPECT_EQ(screen->searchResultsTBView->headerTitle(0), "搜索历史");
    EXPECT_EQ(screen->searchResultsTBView->heightForRow(IndexPath{0, 0}), 44);
    EXPECT_EQ(screen->searchResultsTBView->heightForFooter(0), 60);
    // While editing, the last right bar item is the cancel item instead of the usual button.
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().back(), screen->cancelSearchBarItem);

    ASSERT_TRUE(screen->mSearchBar->typeText("梨"));
    // Cancel empties the bar, ends editing, hides the history table and brings back the usual
    // right button.
    ASSERT_TRUE(ScreenDriver::tapText("取消"));
    EXPECT_TRUE(screen->searchResultsTBView->isHidden());
    EXPECT_EQ(screen->mSearchBar->text(), "");
    EXPECT_FALSE(screen->mSearchBar->isEditing());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().back()->customView(), screen->rightBarBtn);
}

TEST_F(SellerHomeSearchTest, PickingAWordFromTheHistory) {
    struct Case {
        const char* name;
        Words before;
        long row;
        std::string opened;
        Words after;
        bool written;
    };
    // A picked word moves to the end of the stored list, so the bottom row's 苹果 moves after 椰子.
    // The top row is already last, so the list is unchanged but still rewritten. A history of one
    // word is not rewritten at all.
    const std::vector<Case> cases = {
        {"the top row", {"苹果", "香蕉", "椰子"}, 0, "椰子", {"苹果", "香蕉", "椰子"}, true},
        {"the bottom row", {"苹果", "香蕉", "椰子"}, 2, "苹果", {"香蕉", "椰子", "苹果"}, true},
        {"the only word", {"椰子"}, 0, "椰子", {"椰子"}, false},
    };
    // The history file itself; its write time tells whether a pick rewrote it.
    const auto file = std::filesystem::path(home.path()) / "Library/Caches/AppCache" /
                      AppCacheManager::kGoodsSearchHistoryFile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openWithHistory(c.before);
        ASSERT_TRUE(screen->mSearchBar->tap());
        // A write from now on shows in the file's time.
        const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        std::filesystem::last_write_time(file, old);
        ASSERT_TRUE(ScreenDriver::tapRow(screen->searchResultsTBView.get(), IndexPath{0, c.row}));
        loop().runUntilIdle();
        EXPECT_EQ(listOpened(), c.opened);
        EXPECT_EQ(stored(), c.after);
        // The file's time differs from the time set back only when the pick wrote the file.
        EXPECT_EQ(std::filesystem::last_write_time(file) != old, c.written);
        EXPECT_TRUE(screen->searchResultsTBView->isHidden()) << "leaving ends the search";
        homeStack->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(settle());
    }
}

TEST_F(SellerHomeSearchTest, ClearingEmptiesTheHistory) {
    openWithHistory(Words{"苹果", "椰子"});
    ASSERT_TRUE(screen->mSearchBar->tap());
    // Clearing removes the rows, the header title and the footer holding the clear button. It also
    // deletes the stored history, so reading it gives nullopt.
    ASSERT_TRUE(ScreenDriver::tapText("清除搜索历史"));
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(screen->searchResultsTBView->headerTitle(0).has_value());
    EXPECT_EQ(screen->searchResultsTBView->footerView(0), nullptr);
    EXPECT_EQ(AppCacheManager::getGoodsSearchHistory(), std::nullopt);
    EXPECT_EQ(ScreenDriver::findViewByText("清除搜索历史"), nullptr);
}

TEST_F(SellerHomeSearchTest, LeavingTheScreenEndsSearchMode) {
    openWithHistory(Words{"苹果"});
    ASSERT_TRUE(screen->mSearchBar->tap());
    ASSERT_TRUE(screen->mSearchBar->typeText("椰"));
    // Covering the shop home with another screen ends search mode as Cancel does.
    homeStack->pushViewController(std::make_shared<platform::ui::ViewController>(), false);
    loop().runUntilIdle();
    EXPECT_TRUE(screen->searchResultsTBView->isHidden());
    EXPECT_EQ(screen->mSearchBar->text(), "");
    EXPECT_FALSE(screen->mSearchBar->isEditing());
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems().back()->customView(), screen->rightBarBtn);
}

// Another screen's search while the shop home is open is kept when the shop home searches.
TEST_F(SellerHomeSearchTest, WordsOfOtherScreensAreKept) {
    openWithHistory(Words{"苹果"});
    // The file is rewritten after the screen has opened, as another screen would do.
    AppCacheManager::cacheGoodsSearchHistoryTofile(Words{"苹果", "香蕉"});
    search("椰子");
    EXPECT_EQ(listOpened(), "椰子");
    // The new word is added to the file's current list, so 香蕉 from the other screen stays.
    EXPECT_EQ(stored(), (Words{"苹果", "香蕉", "椰子"}));
}

}  // namespace
