/*
 * Drives GoodsSearchHistoryPanel through a real window and navigation stack, and checks both the
 * stored keyword history and the history table it shows. Each test seeds the history file through
 * AppCacheManager. open() then builds a fresh SearchScreen whose viewDidLoad sets the panel up, so
 * the panel loads whatever the file held at that moment. Taps on the bar, its search key, table
 * rows and the footer's clear button go through the panel to the SearchScreen delegate, which
 * records each search and ends editing. The file keeps keywords oldest first, while the table
 * lists them newest first.
 */
#include "app/Common/GoodsSearchHistoryPanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/GoodsSearchHistory.h"
#include "app/Common/GoodsSearchHistoryPanelDelegate.h"
#include "app/Models/AppCacheManager.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

using platform::ui::IndexPath;
using vomo::GoodsSearchHistory;
using vomo::GoodsSearchHistoryPanel;
using Words = std::vector<std::string>;

/// A search screen as the panel sees it: it keeps a panel and writes down what the panel asks of it. Its
/// own list comes first in its view, as in the shops' screens, so that list takes the bars' insets.
class SearchScreen : public platform::ui::ViewController, public vomo::GoodsSearchHistoryPanelDelegate {
  public:
    std::shared_ptr<platform::ui::TableView> list;
    std::shared_ptr<GoodsSearchHistoryPanel> panel;
    // Each search the panel reports, in order: the keyword, and true if it came from a tapped
    // history row or false if it was typed.
    std::vector<std::pair<std::string, bool>> searches;
    // Counts goodsSearchHistoryPanelWillShow calls; each tap that starts editing raises it by one.
    int shown = 0;
    int cancels = 0;

    void goodsSearchHistoryPanelSearch(GoodsSearchHistoryPanel& from, const std::string& keyword,
                                       bool picked) override {
        searches.emplace_back(keyword, picked);
        // Ending the search here hides the history table and leaves editing, so after any search
        // the next tap on the bar reopens the history.
        from.cancelSearchBar();
    }
    void goodsSearchHistoryPanelWillShow(GoodsSearchHistoryPanel&) override { ++shown; }
    void goodsSearchHistoryPanelDidCancel(GoodsSearchHistoryPanel&) override { ++cancels; }

  protected:
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        // The list is added before the panel is made, so it is the view's first subview.
        list = platform::ui::TableView::create(view()->bounds());
        view()->addSubview(list);
        panel = GoodsSearchHistoryPanel::create(*this, this);
        // The panel is set up in the same steps a shop screen takes; the placeholder is written
        // only once initMysearchBar has run.
        panel->initCancelSearchBarItem();
        panel->initMysearchBar();
        panel->mSearchBar->placeholder = "搜索附近商品";
        panel->initSearchHistoryData();
        panel->adjustSearchResultsTBView();
    }
};

class GoodsSearchHistoryPanelTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Reset for every test, so AppCacheManager's one-time class setup runs again here rather
        // than carrying over from an earlier test.
        vomo::AppCacheManager::resetClassInitialization();
        window = platform::ui::Window::create();
    }
    void TearDown() override {
        // The window goes first and the loop is drained after it, so anything its release leaves
        // queued runs while LoopTest is still set up.
        window.reset();
        loop().runUntilIdle();
        LoopTest::TearDown();
    }

    // Each call replaces the window's root and drops the previous screen; draining the loop lets
    // the view, the panel and its history load before the caller acts.
    std::shared_ptr<SearchScreen> open() {
        auto screen = std::make_shared<SearchScreen>();
        window->setRootViewController(std::make_shared<platform::ui::NavigationController>(screen));
        window->makeKeyAndVisible();
        loop().runUntilIdle();
        return screen;
    }
    /// The history table's rows, top to bottom.
    static Words rows(const SearchScreen& screen) {
        Words shown;
        auto& table = *screen.panel->searchResultsTBView;
        for (long row = 0; row < table.numberOfRowsInSection(0); ++row) {
            shown.push_back(table.cellForRowAtIndexPath(IndexPath{0, row})->textLabel().text());
        }
        return shown;
    }
    static bool clearButtonShown(const SearchScreen& screen) {
        // The clear button lives in section 0's footer, so a missing footer or one without
        // subviews counts as no button.
        auto footer = screen.panel->searchResultsTBView->footerView(0);
        return footer && !footer->subviews().empty();
    }
    static Words numbered(int from, int to) {
        // Both ends are included: numbered(1, 10) gives k1 through k10, ten keywords, which fills
        // the list in the first two cases.
        Words words;
        for (int i = from; i <= to; ++i) {
            words.push_back("k" + std::to_string(i));
        }
        return words;
    }

    // Kept for the fixture's whole life, so it stays in place while each test writes and reads the
    // history file.
    vomo::test::TempHome home;
    std::shared_ptr<platform::ui::Window> window;
};

TEST_F(GoodsSearchHistoryPanelTest, SearchesPicksAndClearingKeepTheListRules) {
    // Each case seeds the file with start, runs act on a fresh screen, then checks the file
    // against stored and the reopened table against rowsShown.
    struct Case {
        const char* what;
        Words start;
        std::function<void(SearchScreen&)> act;
        Words stored;
        Words rowsShown;
    };
    // Types a keyword as a user does: tap to start editing, set the text, press the search key.
    auto search = [](const char* keyword) {
        return [keyword](SearchScreen& screen) {
            screen.panel->mSearchBar->tap();
            screen.panel->mSearchBar->setText(keyword);
            screen.panel->mSearchBar->pressSearch();
        };
    };
    // Rows count from the newest, so pick(2) on a stored a, b, c, d taps b.
    auto pick = [](long row) {
        return [row](SearchScreen& screen) {
            screen.panel->mSearchBar->tap();
            screen.panel->searchResultsTBView->tapRowAtIndexPath(IndexPath{0, row});
        };
    };
    // Traced: for the pick case the table shows d, c, b, a; b moves to the end of the file, giving
    // a, c, d, b, and so to the top of the table. In a full list k11 pushes k1 out, while k5
    // leaves k1 to k10 where they were.
    const std::vector<Case> cases = {
        {"a new keyword in a full list drops the oldest",
         numbered(1, 10),
         search("k11"),
         numbered(2, 11),
         {"k11", "k10", "k9", "k8", "k7", "k6", "k5", "k4", "k3", "k2"}},
        {"a known keyword keeps its place",
         numbered(1, 10),
         search("k5"),
         numbered(1, 10),
         {"k10", "k9", "k8", "k7", "k6", "k5", "k4", "k3", "k2", "k1"}},
        {"a pick moves the keyword to the top",
         {"a", "b", "c", "d"},
         pick(2),
         {"a", "c", "d", "b"},
         {"b", "d", "c", "a"}},
        {"the only keyword picked stays", {"a"}, pick(0), {"a"}, {"a"}},
        {"a keyword another screen cleared meanwhile is recorded again",
         {"a", "b"},
         [](SearchScreen& screen) {
             screen.panel->mSearchBar->tap();
             // The file is emptied while the table still shows b, a; tapping row 1, a, then saves
             // a onto the empty file, giving just a.
             GoodsSearchHistory::clear();
             screen.panel->searchResultsTBView->tapRowAtIndexPath(IndexPath{0, 1});
         },
         {"a"},
         {"a"}},
        {"case counts", {"a"}, search("A"), {"a", "A"}, {"A", "a"}},
        {"keywords are kept as typed", {"a"}, search(" a"), {"a", " a"}, {" a", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before open(), so the new screen loads this case's start list.
        vomo::AppCacheManager::cacheGoodsSearchHistoryTofile(c.start);
        auto screen = open();
        c.act(*screen);
        EXPECT_EQ(GoodsSearchHistory::load(), c.stored);
        // Every act reports exactly one search, and the delegate has ended editing before the
        // reopening tap below.
        ASSERT_EQ(screen->searches.size(), 1u);
        // The history shows the stored list when it opens again.
        screen->panel->mSearchBar->tap();
        EXPECT_FALSE(screen->panel->searchResultsTBView->isHidden());
        EXPECT_EQ(rows(*screen), c.rowsShown);
        EXPECT_TRUE(clearButtonShown(*screen));
    }
}

TEST_F(GoodsSearchHistoryPanelTest, APickedKeywordIsSearchedAsPicked) {
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶", "椰子"});
    auto screen = open();
    screen->panel->mSearchBar->tap();
    // 椰子 was stored last, so it is row 0 and the older 牛奶 is row 1.
    ASSERT_EQ(rows(*screen), (Words{"椰子", "牛奶"}));
    screen->panel->searchResultsTBView->tapRowAtIndexPath(IndexPath{0, 1});
    EXPECT_EQ(screen->searches, (std::vector<std::pair<std::string, bool>>{{"牛奶", true}}));
    // The delegate's cancelSearchBar hid the table, and the tapped row is left unselected.
    EXPECT_TRUE(screen->panel->searchResultsTBView->isHidden());
    EXPECT_FALSE(screen->panel->searchResultsTBView->indexPathForSelectedRow().has_value());
}

TEST_F(GoodsSearchHistoryPanelTest, ClearingEmptiesTheTableAndTakesTheButtonAway) {
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"a", "b", "c"});
    auto screen = open();
    screen->panel->mSearchBar->tap();
    auto& table = *screen->panel->searchResultsTBView;
    // Scrolled away from the top first, so the check after clearing shows the table was scrolled
    // back.
    table.setContentOffset({0, 80});
    auto footer = table.footerView(0);
    ASSERT_NE(footer, nullptr);
    platform::ui::Button* clear = nullptr;
    // The last Button among the footer's subviews is taken as the clear button.
    for (const auto& view : footer->subviews()) {
        if (auto* button = dynamic_cast<platform::ui::Button*>(view.get())) {
            clear = button;
        }
    }
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->currentTitle(), GoodsSearchHistoryPanel::kClearTitle);
    EXPECT_EQ(table.heightForFooter(0), 60);
    clear->tap();

    // Clearing removes the stored history altogether: the cache gives nullopt, not an empty list.
    EXPECT_EQ(vomo::AppCacheManager::getGoodsSearchHistory(), std::nullopt);
    EXPECT_TRUE(rows(*screen).empty());
    EXPECT_EQ(table.footerView(0), nullptr);
    // The footer view is gone but section 0 keeps its 60-point footer height.
    EXPECT_EQ(table.heightForFooter(0), 60);
    // An offset of minus the top inset is the fully scrolled-up position.
    EXPECT_EQ(table.contentOffset().y, -table.contentInset.top);
}

TEST_F(GoodsSearchHistoryPanelTest, TheNewestKeywordShowsRightUnderTheNavigationBar) {
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶", "椰子"});
    auto screen = open();
    auto& table = *screen->panel->searchResultsTBView;
    auto bar = screen->navigationController()->navigationBar();
    ASSERT_NE(bar, nullptr);
    // Both rectangles are converted to window coordinates by passing nullptr, so they compare
    // although the bar and table sit in different views.
    const double barBottom = bar->convertRectToView(bar->bounds(), nullptr).maxY();
    auto firstRowTop = [&table] {
        return table.convertRectToView(table.rectForRowAtIndexPath(IndexPath{0, 0}), nullptr).y();
    };
    // Every time the history opens, also after it was scrolled the last time.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        screen->panel->mSearchBar->tap();
        ASSERT_EQ(rows(*screen), (Words{"椰子", "牛奶"}));
        EXPECT_EQ(firstRowTop(), barBottom);
        // Leaving the table scrolled by 30 before cancelling checks that the second opening still
        // puts the newest row under the bar.
        table.setContentOffset({0, 30});
        screen->panel->cancelSearchBar();
    }
}

TEST_F(GoodsSearchHistoryPanelTest, TwoPanelsAliveKeepEachOthersKeywords) {
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"old"});
    auto first = open();
    // Pushed without animation; draining the loop loads its view, so both panels have read ["old"]
    // before either saves.
    auto second = std::make_shared<SearchScreen>();
    first->navigationController()->pushViewController(second, false);
    loop().runUntilIdle();
    // Both loaded ["old"]; each saves its own keyword.
    first->panel->mSearchBar->setText("first");
    // The first screen is covered, so its search calls the search-button handler directly instead
    // of going through a tap.
    first->panel->searchBarSearchButtonClicked(*first->panel->mSearchBar);
    second->panel->mSearchBar->tap();
    second->panel->mSearchBar->setText("second");
    second->panel->mSearchBar->pressSearch();
    // The second panel loaded ["old"] before first was saved, yet first survives its save: saving
    // adds to what the file holds rather than writing the panel's own copy back.
    EXPECT_EQ(GoodsSearchHistory::load(), (Words{"old", "first", "second"}));
    second->panel->mSearchBar->tap();
    EXPECT_EQ(rows(*second), (Words{"second", "first", "old"}));
}

TEST_F(GoodsSearchHistoryPanelTest, TheCancelButtonShowsOnlyWhileTheBarIsEdited) {
    auto screen = open();
    auto& item = *screen->panel->cancelSearchBarItem;
    EXPECT_EQ(screen->navigationItem().rightBarButtonItem().get(), &item);
    EXPECT_EQ(screen->navigationItem().titleView(), screen->panel->myTitleView);
    // Idle, the title is blanks: twelve spaces before any editing, eleven once editing has ended,
    // as the later checks pin.
    EXPECT_EQ(item.title(), std::string(12, ' '));

    screen->panel->mSearchBar->tap();
    EXPECT_EQ(screen->shown, 1);
    EXPECT_EQ(item.title(), "  取消 ");
    EXPECT_FALSE(screen->panel->searchResultsTBView->isHidden());

    // The trailing newline acts as the search key, so this is a typed search with picked false.
    screen->panel->mSearchBar->typeText("椰子\n");
    EXPECT_EQ(screen->searches, (std::vector<std::pair<std::string, bool>>{{"椰子", false}}));
    EXPECT_EQ(item.title(), std::string(11, ' '));
    EXPECT_FALSE(screen->panel->mSearchBar->isEditing());

    screen->panel->mSearchBar->tap();
    EXPECT_EQ(item.title(), "  取消 ");
    ASSERT_TRUE(item.tap());
    EXPECT_EQ(screen->cancels, 1);
    EXPECT_EQ(item.title(), std::string(11, ' '));
    EXPECT_TRUE(screen->panel->searchResultsTBView->isHidden());
    EXPECT_FALSE(screen->panel->mSearchBar->isEditing());
    // Cancelling records nothing; only the keyword searched earlier is in the file.
    EXPECT_EQ(GoodsSearchHistory::load(), (Words{"椰子"}));
}

}  // namespace
