/*
 * Drives SellerGoodsListVC against a fake server and checks, for its four list modes (all goods of
 * a shop, a shop keyword, a shop category and a nearby search), the requests it sends and what it
 * shows. The builders below produce the JSON each endpoint answers. The fixture's open helper
 * pushes a configured list onto the first tab's stack and settles it. Static helpers read rows,
 * names, the footer and the loading indicator back from the list. Each test queues replies with
 * reply or replyOnce before the action that sends the request, then reads the request data back
 * with dataSentTo, in the order sent.
 */
#include "app/Shop/SellerGoodsListVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/GoodsListCell.h"
#include "app/Common/GoodsSearchHistory.h"
#include "app/Common/GoodsSearchHistoryPanel.h"
#include "app/Common/IndexActivityCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/GoodsDetail.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDownMenu.h"
#include "platform/ui/FlatSegmentedControl.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using ui::IndexPath;
using vomo::SellerGoodsListVC;
using Reply = vomo::test::TestServer::Reply;

// Endpoint paths the fake server answers: the nearby search, the shop search shared by the three
// shop modes, the category tree and adding to the cart.
constexpr const char* kNearbyPath = "/dezi/app/index_page/getBannerSearchData.ihtml";
constexpr const char* kShopPath = "/mall/panocommodity/searchShopProduct.ihtml";
constexpr const char* kCategoryPath = "/panocommodity/category/getallcategorytree.ihtml";
constexpr const char* kAddToCartPath = "/dezi/cart2/addprotocart.ihtml";

/// `count` nearby goods "p<first>" ... as the nearby search lists them.
nlohmann::json products(int first, int count) {
    // Goods are numbered first through first+count-1, so products(11, 10) gives p11 to p20; price
    // is a string such as "3.5", and stock "9" keeps every good in stock.
    auto list = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) {
        list.push_back({{"productId", "p" + std::to_string(i)},
                        {"productName", "椰子" + std::to_string(i)},
                        {"imgUrl", "goods/p" + std::to_string(i) + ".png"},
                        {"price", std::to_string(i) + ".5"},
                        {"stock", "9"}});
    }
    return list;
}

// Wraps the goods in the nearby reply shape, with productList and an integer hasNext under obj;
// hasNext 1 tells the list another page exists.
nlohmann::json nearbyPage(int first, int count, int hasNext) {
    return {
        {"code", "0"}, {"msg", ""}, {"obj", {{"productList", products(first, count)}, {"hasNext", hasNext}}}};
}

/// `count` shop goods "g<first>" ... as the shop searches list them.
nlohmann::json shopGoods(int first, int count) {
    // Each row carries distinct commoNo, commoSkuNo and productId values (C3, S3 and g3 for i =
    // 3), so a test can tell which field a request or a detail screen uses; salePrice is numeric,
    // 10+i.
    auto rows = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) {
        rows.push_back({{"commoSkuNo", "S" + std::to_string(i)},
                        {"commoNo", "C" + std::to_string(i)},
                        {"productId", "g" + std::to_string(i)},
                        {"commoName", "商品" + std::to_string(i)},
                        {"salePrice", 10 + i},
                        {"defaultPic", "goods/g" + std::to_string(i) + ".png"},
                        {"stock", "5"}});
    }
    return rows;
}

/// A shop page with the goods where `mode` reads them, and nowhere else.
nlohmann::json shopPage(long mode, int first, int count, nlohmann::json hasNext) {
    nlohmann::json place = {{"rows", shopGoods(first, count)}, {"hasNext", hasNext}};
    // GoodsListShopKeyword gets rows and hasNext straight under obj; every other mode gets them
    // under obj.pageFinder. hasNext is json so a test can pass a non-integer such as "x".
    nlohmann::json obj = mode == vomo::GoodsListShopKeyword ? place : nlohmann::json{{"pageFinder", place}};
    return {{"code", "0"}, {"msg", ""}, {"obj", obj}};
}

// Two top-level categories: C1 with one child C11 (left empty when withChilds is false) and C2
// with no children.
nlohmann::json categories(bool withChilds = true) {
    return {{"code", "0"},
            {"obj",
             {{{"oprtCatName", "水果"},
               {"oprtCatNo", "C1"},
               {"oprtCatPno", ""},
               {"childs", withChilds ? nlohmann::json{{{"oprtCatName", "热带水果"}, {"oprtCatNo", "C11"}}}
                                     : nlohmann::json::array()}},
              {{"oprtCatName", "饮料"},
               {"oprtCatNo", "C2"},
               {"oprtCatPno", ""},
               {"childs", nlohmann::json::array()}}}}};
}

// Adds helpers that open a list in a given mode and read its table back; server, tabs, stack,
// settle, dataSentTo, waitForRequests and presentedLogin come from ShopFixture.
class SellerGoodsListVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Resets AppCacheManager's class initialization after the fixture's own setup, so each
        // test starts from a freshly initialized cache manager.
        vomo::AppCacheManager::resetClassInitialization();
    }

    std::shared_ptr<SellerGoodsListVC> open(long mode, const std::string& keyword = "",
                                            const std::string& cateNo = "") {
        // Shows the tab bar on the first call only, so stack(0) exists to push onto.
        if (!tabs) {
            showTabs({});
        }
        auto list = std::dynamic_pointer_cast<SellerGoodsListVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "SellerGoodsListVC"));
        // Mode, keyword, shop and category are set before the push, because the first request is
        // checked as soon as open returns; outletId is always O1, which is why every shop request
        // carries it.
        list->handelRequestGoodsType = mode;
        list->queryKeyWord = keyword;
        list->outletId = "O1";
        list->cateNo = cateNo;
        // Pushed without animation and then settled, so a reply queued beforehand is already shown
        // when open returns.
        stack(0).pushViewController(list, false);
        settle();
        return list;
    }
    // Caches the location the nearby search takes its latitude and longitude from.
    static void placeAt(double latitude, double longitude) {
        vomo::LocationModel place;
        place.latitude = latitude;
        place.longitude = longitude;
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
    }
    // Counts table rows, not goods: each row holds two goods, so seven goods give four rows.
    static long rows(SellerGoodsListVC& list) { return list.mTableView->numberOfRowsInSection(0); }
    // Hidden footer means the list no longer offers a further page to load.
    static bool footerShown(SellerGoodsListVC& list) {
        return !ui::RefreshAutoFooter::footerOf(*list.mTableView)->isHidden();
    }
    /// The names shown in the list, row by row.
    static std::vector<std::string> names(SellerGoodsListVC& list) {
        std::vector<std::string> shown;
        for (long row = 0; row < rows(list); ++row) {
            auto cell = list.mTableView->cellForRowAtIndexPath(IndexPath{0, row});
            // Each cell has two slots; slot i is the view tagged 3000+i and its name label is
            // tagged 5000+i. A hidden slot, such as the second one in the last row of an odd
            // count, is skipped.
            for (long i = 0; i < 2; ++i) {
                auto* place = cell->viewWithTag(3000 + i);
                if (place != nullptr && !place->isHidden()) {
                    shown.push_back(dynamic_cast<ui::Label&>(*cell->viewWithTag(5000 + i)).text());
                }
            }
        }
        return shown;
    }
    // One (sortFieldName, sortType) pair per request sent to path, in order; a missing field
    // becomes an empty string.
    std::vector<std::pair<std::string, std::string>> sortsSent(const std::string& path) const {
        std::vector<std::pair<std::string, std::string>> sent;
        for (const auto& data : dataSentTo(path)) {
            sent.emplace_back(data.value("sortFieldName", ""), data.value("sortType", ""));
        }
        return sent;
    }
    bool loadingShown(SellerGoodsListVC& list) {
        for (const auto& view : list.view()->subviews()) {
            // The loading indicator is found as a visible direct subview of the list's view whose
            // class name is ProgressHud.
            if (view->className() == "ProgressHud" && view->isVisible()) {
                return true;
            }
        }
        return false;
    }
};

// Runs each mode once with a cleared request log; the category tree is answered on every open, and
// one reply per case goes to that mode's own path.
TEST_F(SellerGoodsListVCTest, EachModeSendsItsRequestAndReadsItsListFromItsPlace) {
    struct Case {
        long mode;
        const char* keyword;
        const char* cateNo;
        const char* path;
        nlohmann::json reply;
        nlohmann::json data;
        std::vector<std::string> names;
    };
    // The keyword "丢掉" in the all-goods and category cases is expected to be dropped, since those
    // requests send an empty queryWord. Keywords that are sent arrive percent-encoded, under
    // queryWord for the shop and keyword for the nearby search.
    const std::vector<Case> cases = {
        {vomo::GoodsListAllGoods,
         "丢掉",
         "",
         kShopPath,
         shopPage(0, 1, 2, 0),
         {{"outletId", "O1"},
          {"pageNo", "1"},
          {"recsPerPage", "10"},
          {"queryWord", ""},
          {"sortFieldName", "default"},
          {"sortType", "desc"}},
         {"商品1", "商品2"}},
        {vomo::GoodsListShopKeyword,
         "牛奶",
         "",
         kShopPath,
         shopPage(1, 3, 1, 0),
         {{"outletId", "O1"},
          {"pageNo", "1"},
          {"recsPerPage", "10"},
          {"queryWord", "%E7%89%9B%E5%A5%B6"},
          {"sortFieldName", "default"},
          {"sortType", "desc"}},
         {"商品3"}},
        {vomo::GoodsListShopCategory,
         "丢掉",
         "C2",
         kShopPath,
         shopPage(2, 4, 2, 0),
         {{"outletId", "O1"},
          {"pageNo", "1"},
          {"recsPerPage", "10"},
          {"catNo", "C2"},
          {"queryWord", ""},
          {"sortFieldName", "default"},
          {"sortType", "desc"}},
         {"商品4", "商品5"}},
        {vomo::GoodsListNearbySearch,
         "牛奶",
         "",
         kNearbyPath,
         nearbyPage(1, 3, 0),
         {{"latitude", "20.030001"},
          {"longitude", "110.339996"},
          {"pageNo", "1"},
          {"pageSize", "10"},
          {"keyword", "%E7%89%9B%E5%A5%B6"},
          {"sortFieldName", "default"},
          {"sortType", "desc"}},
         {"椰子1", "椰子2", "椰子3"}},
    };
    // The expected strings carry single-precision rounding at six decimals: 20.03 is sent as
    // 20.030001 and 110.34 as 110.339996.
    placeAt(20.03, 110.34);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Clears the log so dataSentTo counts only this case's requests.
        server.clearRequests();
        server.reply(kCategoryPath, jsonp(categories()));
        server.replyOnce(c.path, jsonp(c.reply));
        auto list = open(c.mode, c.keyword, c.cateNo);
        ASSERT_EQ(dataSentTo(c.path).size(), 1u);
        EXPECT_EQ(dataSentTo(c.path)[0], c.data);
        // The numbers compared are the raw mode values: categories are expected only for modes 0
        // and 2, and mode 3 alone gets the nearby placeholder, a topConstraint of 40, a sort bar
        // and no price label in the cart toolbar.
        EXPECT_EQ(dataSentTo(kCategoryPath).size(), c.mode == 0 || c.mode == 2 ? 1u : 0u);
        EXPECT_EQ(names(*list), c.names);
        EXPECT_FALSE(list->searchPanel->mSearchBar->isHidden());
        EXPECT_EQ(list->searchPanel->mSearchBar->placeholder, c.mode == 3 ? "搜索附近商品" : "搜索本店商品");
        EXPECT_EQ(list->topConstraint, c.mode == 3 ? 40 : 0);
        EXPECT_EQ(list->sortBar != nullptr, c.mode == 3);
        EXPECT_EQ(list->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kPriceTag) != nullptr,
                  c.mode != 3);
        if (c.mode == vomo::GoodsListShopKeyword) {
            // The keyword is escaped once before the whole tail is escaped again.
            EXPECT_NE(server.requests().back().query.find("%25E7%2589%259B%25E5%25A5%25B6"),
                      std::string::npos);
        }
        // Popping back to the root between cases lets the next open start a new list on the same
        // stack.
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(SellerGoodsListVCTest, TheNearbySearchWithoutAKeywordWaitsForOne) {
    // With no keyword the nearby mode sends nothing and opens its search panel on the cached
    // history, so two stored words give two rows.
    vomo::AppCacheManager::cacheGoodsSearchHistoryTofile({"牛奶", "椰子"});
    auto list = open(vomo::GoodsListNearbySearch);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(list->searchPanel->mSearchBar->isEditing());
    EXPECT_FALSE(list->searchPanel->searchResultsTBView->isHidden());
    EXPECT_EQ(list->searchPanel->searchResultsTBView->numberOfRowsInSection(0), 2);

    // No delivery location chosen: latitude and longitude 0.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(1, 2, 0)));
    // The trailing newline submits the search.
    list->searchPanel->mSearchBar->typeText("椰子\n");
    ASSERT_TRUE(waitForRequests(kNearbyPath, 1));
    settle();
    const auto sent = dataSentTo(kNearbyPath)[0];
    EXPECT_EQ(sent["latitude"], "0.000000");
    EXPECT_EQ(sent["longitude"], "0.000000");
    EXPECT_EQ(sent["pageNo"], "1");
    EXPECT_EQ(list->queryKeyWord, "椰子");
    EXPECT_TRUE(list->searchPanel->searchResultsTBView->isHidden());
    EXPECT_EQ(names(*list), (std::vector<std::string>{"椰子1", "椰子2"}));
    // Searching a word already in the history leaves the stored history unchanged in both order
    // and length.
    EXPECT_EQ(vomo::GoodsSearchHistory::load(), (std::vector<std::string>{"牛奶", "椰子"}));

    // A keyword picked from the history goes into the bar and is searched.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(5, 1, 0)));
    // Tapping the bar reopens the panel so a history row can be tapped.
    list->searchPanel->mSearchBar->tap();
    list->searchPanel->searchResultsTBView->tapRowAtIndexPath(IndexPath{0, 1});
    ASSERT_TRUE(waitForRequests(kNearbyPath, 2));
    settle();
    EXPECT_EQ(list->searchPanel->mSearchBar->text(), "牛奶");
    EXPECT_EQ(dataSentTo(kNearbyPath)[1]["keyword"], "%E7%89%9B%E5%A5%B6");
    EXPECT_EQ(names(*list), std::vector<std::string>{"椰子5"});
}

TEST_F(SellerGoodsListVCTest, TheSortBarFlipsEachKeysOrderAndTheMenuKeepsTheOrderForItsFirstRows) {
    server.reply(kNearbyPath, jsonp(nearbyPage(1, 2, 0)));
    auto list = open(vomo::GoodsListNearbySearch, "椰子");
    // A key's first tap sends it descending and a second tap flips it to ascending; switching keys
    // starts the new key descending, so five requests go out: the first page plus one per tap.
    for (const char* title : {"价格", "价格", "距离", "价格"}) {
        ASSERT_TRUE(ui::ScreenDriver::tapText(title));
        settle();
    }
    EXPECT_EQ(
        sortsSent(kNearbyPath),
        (std::vector<std::pair<std::string, std::string>>{
            {"default", "desc"}, {"price", "desc"}, {"price", "asc"}, {"dist", "desc"}, {"price", "desc"}}));
    // The 综合 segment returns to default, desc.
    ASSERT_TRUE(ui::ScreenDriver::tapText("综合"));
    settle();
    EXPECT_EQ(sortsSent(kNearbyPath).back(), (std::pair<std::string, std::string>{"default", "desc"}));
    stack(0).popToRootViewControllerAnimated(false);
    settle();

    server.reply(kCategoryPath, jsonp(categories()));
    server.reply(kShopPath, jsonp(shopPage(0, 1, 2, 0)));
    auto shop = open(vomo::GoodsListAllGoods);
    auto menu = shop->menu.lock();
    ASSERT_NE(menu, nullptr);
    // The menu's second column holds sort choices: row 3 sends price asc and row 1 sends saleNum
    // asc.
    menu->tapColumn(1);
    menu->tapRow(3);
    settle();
    menu->tapColumn(1);
    menu->tapRow(1);
    settle();
    EXPECT_EQ(sortsSent(kShopPath), (std::vector<std::pair<std::string, std::string>>{
                                        {"default", "desc"}, {"price", "asc"}, {"saleNum", "asc"}}));
}

TEST_F(SellerGoodsListVCTest, PagesComeTwoGoodsToARowAndThePageMovesOnOnlyWhenThereIsAnother) {
    // Seven goods give four rows, each half the screen plus 60 high.
    server.reply(kCategoryPath, jsonp(categories()));
    // Seven goods with hasNext 1: four rows, ceil(7/2), and _page advances from 1 to 2, the page
    // to ask for next.
    server.replyOnce(kShopPath, jsonp(shopPage(0, 1, 7, 1)));
    auto list = open(vomo::GoodsListAllGoods);
    EXPECT_EQ(rows(*list), 4);
    // 247.5 is half of a 375-point-wide screen, 187.5, plus 60.
    EXPECT_EQ(list->mTableView->heightForRow(IndexPath{0, 3}), 247.5);
    EXPECT_EQ(names(*list).size(), 7u);
    EXPECT_EQ(list->_page, 2);
    EXPECT_TRUE(footerShown(*list));

    // The second page brings nine goods in all, giving five rows; hasNext 0 keeps _page at 2 and
    // hides the footer.
    server.replyOnce(kShopPath, jsonp(shopPage(0, 8, 2, 0)));
    ASSERT_TRUE(ui::ScreenDriver::showFooter(list->mTableView.get()));
    ASSERT_TRUE(waitForRequests(kShopPath, 2));
    settle();
    EXPECT_EQ(dataSentTo(kShopPath)[1]["pageNo"], "2");
    EXPECT_EQ(rows(*list), 5);
    EXPECT_EQ(list->_page, 2);
    EXPECT_FALSE(footerShown(*list));

    // Another value of "hasNext" changes neither.
    list->loadMore();
    // The string "x" is the hasNext value that reaches this case.
    server.replyOnce(kShopPath, jsonp(shopPage(0, 20, 1, "x")));
    settle();
    EXPECT_EQ(list->_page, 2);
    EXPECT_FALSE(footerShown(*list));
}

TEST_F(SellerGoodsListVCTest, ANewListStartsWithItsFirstRowUnderTheBarsOverIt) {
    // Both lambdas convert to window coordinates, so a row and a bar with different parents can be
    // compared.
    auto bottomOf = [](ui::View& view) { return view.convertRectToView(view.bounds(), nullptr).maxY(); };
    auto firstRowTop = [](SellerGoodsListVC& list) {
        auto& table = *list.mTableView;
        return table.convertRectToView(table.rectForRowAtIndexPath(IndexPath{0, 0}), nullptr).y();
    };

    // The nearby search: under the sort bar, also for a new search after the shopper scrolled down; the
    // goods pass under the bar, which hides them.
    server.reply(kNearbyPath, jsonp(nearbyPage(1, 10, 1)));
    auto nearby = open(vomo::GoodsListNearbySearch, "椰子");
    ASSERT_EQ(rows(*nearby), 5);
    ASSERT_NE(nearby->sortBar, nullptr);
    ASSERT_TRUE(nearby->sortBar->backgroundColor().has_value());
    EXPECT_EQ(nearby->sortBar->backgroundColor()->alpha, 1);
    EXPECT_EQ(firstRowTop(*nearby), bottomOf(*nearby->sortBar));
    // After scrolling 300 points down, a new sort must put the first row back under the bar rather
    // than keep the offset.
    nearby->mTableView->setContentOffset({0, 300});
    nearby->sortBar->tapSegment(1);
    settle();
    EXPECT_EQ(firstRowTop(*nearby), bottomOf(*nearby->sortBar));
    stack(0).popViewControllerAnimated(false);
    settle();

    // A keyword of a shop: under the navigation bar; all goods of a shop: under its drop-down menu.
    server.reply(kShopPath, jsonp(shopPage(vomo::GoodsListShopKeyword, 1, 3, 0)));
    auto keyword = open(vomo::GoodsListShopKeyword, "牛奶");
    ASSERT_EQ(rows(*keyword), 2);
    EXPECT_EQ(firstRowTop(*keyword), bottomOf(*keyword->navigationController()->navigationBar()));
    stack(0).popViewControllerAnimated(false);
    settle();

    server.reply(kCategoryPath, jsonp(categories()));
    // Built for the all-goods mode, so the rows go under pageFinder where that mode reads them.
    server.reply(kShopPath, jsonp(shopPage(vomo::GoodsListAllGoods, 1, 3, 0)));
    auto shop = open(vomo::GoodsListAllGoods);
    ASSERT_EQ(rows(*shop), 2);
    auto menu = shop->menu.lock();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(firstRowTop(*shop), bottomOf(*menu));
}

TEST_F(SellerGoodsListVCTest, TheNearbyPagesMoveOnOnlyWithAPageThatArrived) {
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(1, 10, 1)));
    auto list = open(vomo::GoodsListNearbySearch, "椰子");
    EXPECT_EQ(list->_page, 2);
    EXPECT_EQ(rows(*list), 5);

    // A page that failed is asked for again.
    server.replyOnce(kNearbyPath, Reply::closed());
    ASSERT_TRUE(ui::ScreenDriver::showFooter(list->mTableView.get()));
    ASSERT_TRUE(waitForRequests(kNearbyPath, 2));
    settle();
    EXPECT_EQ(list->_page, 2);
    EXPECT_EQ(rows(*list), 5);
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(11, 10, 1)));
    // The error button asks for page 2 again; ten more goods make ten rows, and _page becomes 3.
    list->errorBtn->tap();
    ASSERT_TRUE(waitForRequests(kNearbyPath, 3));
    settle();
    EXPECT_EQ(dataSentTo(kNearbyPath)[1]["pageNo"], "2");
    EXPECT_EQ(dataSentTo(kNearbyPath)[2]["pageNo"], "2");
    EXPECT_EQ(rows(*list), 10);
    EXPECT_EQ(list->_page, 3);

    // An empty later page ends the paging and keeps the goods.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(0, 0, 0)));
    // Unlike the empty first page below, an empty page 3 shows no error tip.
    list->loadMore();
    settle();
    EXPECT_EQ(rows(*list), 10);
    EXPECT_FALSE(footerShown(*list));
    EXPECT_FALSE(list->errorTipView->isVisible());

    // An empty first page says there is nothing near.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(0, 0, 0)));
    // Pulling down restarts at page 1, so the empty reply now counts as a first page, clears the
    // rows and shows the nearby message.
    ASSERT_TRUE(ui::ScreenDriver::pullDown(list->mTableView.get()));
    settle();
    EXPECT_EQ(dataSentTo(kNearbyPath).back()["pageNo"], "1");
    EXPECT_TRUE(list->errorTipView->isVisible());
    EXPECT_EQ(list->errorLbl->text(), "抱歉，附近无商品数据哦~");
    EXPECT_EQ(rows(*list), 0);
}

TEST_F(SellerGoodsListVCTest, RepliesDecideTheErrorViewAndThePriceLabel) {
    // status is the list's errorStatus: 201 for the login reply, 202 for a refused or empty reply,
    // 300 for no reply, and 0 whenever no error view is expected.
    struct Case {
        const char* what;
        Reply reply;
        long status;
        bool errorShown;
        const char* button;
        const char* message;
        const char* price;
        bool login;
    };
    // withTotal adds priceTotalApp, which the toolbar's price label shows with a ¥ prefix; without
    // it the label stays hidden.
    nlohmann::json withTotal = shopPage(1, 1, 2, 0);
    withTotal["obj"]["priceTotalApp"] = "36.00";
    // Code 1 presents the login and a 登录 button, while code "onlogin" shows neither a login nor an
    // error view. "Not find any results." is replaced by a fixed message; other -1 messages are
    // shown as sent.
    const std::vector<Case> cases = {
        {"login", jsonp({{"code", 1}, {"msg", "请先登录"}}), 201, true, "登录", "请先登录", nullptr, true},
        {"nothing found", jsonp({{"code", "-1"}, {"msg", "Not find any results."}}), 202, true, "重新加载",
         "很遗憾，没有商品。", nullptr, false},
        {"refused", jsonp({{"code", "-1"}, {"msg", "店铺已关闭"}}), 202, true, "重新加载", "店铺已关闭",
         nullptr, false},
        {"goods", jsonp(shopPage(1, 1, 2, 0)), 0, false, nullptr, nullptr, nullptr, false},
        {"empty obj", jsonp({{"code", "0"}, {"obj", nlohmann::json::object()}}), 202, true, "重新加载",
         "没有数据", nullptr, false},
        {"no obj", jsonp({{"code", "0"}, {"msg", ""}}), 0, false, nullptr, nullptr, nullptr, false},
        {"cart total", jsonp(withTotal), 0, false, nullptr, nullptr, "¥36.00", false},
        {"no reply", Reply::closed(), 300, true, "重新加载", nullptr, nullptr, false},
        {"not logged in", jsonp({{"code", "onlogin"}, {"msg", "未登录，请先登录"}}), 0, false, nullptr,
         nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.replyOnce(kShopPath, c.reply);
        // Each case opens a fresh keyword list, since the previous one was popped at the end of
        // its case.
        auto list = open(vomo::GoodsListShopKeyword, "椰子");
        EXPECT_EQ(list->errorStatus, c.status);
        EXPECT_EQ(list->errorTipView->isVisible(), c.errorShown);
        if (c.button != nullptr) {
            EXPECT_EQ(list->errorBtn->currentTitle(), c.button);
        }
        if (c.message != nullptr) {
            EXPECT_EQ(list->errorLbl->text(), c.message);
        }
        auto& price =
            dynamic_cast<ui::Label&>(*list->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kPriceTag));
        EXPECT_EQ(!price.isHidden(), c.price != nullptr);
        if (c.price != nullptr) {
            EXPECT_EQ(price.text(), c.price);
        }
        EXPECT_EQ(presentedLogin() != nullptr, c.login);
        // Only non-login error views are retried: the retry answers one good, 商品1, and the error
        // view goes away.
        if (c.errorShown && !c.login) {
            // The button repeats the request.
            server.replyOnce(kShopPath, jsonp(shopPage(1, 1, 1, 0)));
            const auto sent = dataSentTo(kShopPath).size();
            list->errorBtn->tap();
            ASSERT_TRUE(waitForRequests(kShopPath, sent + 1));
            settle();
            EXPECT_FALSE(list->errorTipView->isVisible());
            EXPECT_EQ(names(*list), std::vector<std::string>{"商品1"});
        }
        // Dismisses any presented login before popping, so the next case's presentedLogin check
        // starts clear.
        tabs->dismissViewControllerAnimated(false);
        stack(0).popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(SellerGoodsListVCTest, CategoriesMakeTheMenuOnceAndChoosingOneListsIt) {
    server.reply(kShopPath, jsonp(shopPage(0, 1, 2, 1)));
    // An empty category array makes no menu, and the list still keeps one first-level entry of its
    // own.
    server.replyOnce(kCategoryPath, jsonp({{"code", "0"}, {"obj", nlohmann::json::array()}}));
    auto bare = open(vomo::GoodsListAllGoods);
    EXPECT_TRUE(bare->menu.expired());
    EXPECT_EQ(bare->categoryOneLevelArray.size(), 1u);
    // With no menu the insets are 64 on top and 49 below; the menu adds 44 on top, which gives the
    // 108 expected later.
    EXPECT_EQ(bare->mTableView->contentInset.top, 64);
    EXPECT_EQ(bare->mTableView->contentInset.bottom, 49);
    stack(0).popToRootViewControllerAnimated(false);
    settle();
    bare.reset();

    server.reply(kCategoryPath, jsonp(categories()));
    auto list = open(vomo::GoodsListAllGoods);
    auto menu = list->menu.lock();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(list->mTableView->contentInset.top, 108);
    // Three entries: the list's own first entry plus C1 and C2.
    EXPECT_EQ(list->categoryOneLevelArray.size(), 3u);
    EXPECT_EQ(list->_page, 2);

    // A login loads the categories again: the same rows, one menu.
    platform::foundation::NotificationCenter::defaultCenter().post("UserLoginOrLogoutSuccess", nullptr,
                                                                   {{"LoginOrLogout", "loginsuccess"}});
    settle();
    // Three category requests: one from the first list, one from this list's open and one from the
    // login.
    EXPECT_EQ(dataSentTo(kCategoryPath).size(), 3u);
    EXPECT_EQ(list->categoryOneLevelArray.size(), 3u);
    EXPECT_EQ(dataSentTo(kShopPath).back()["pageNo"], "1");
    int menus = 0;
    // Counts DropDownMenu subviews to show that the reload added no second menu.
    for (const auto& view : list->view()->subviews()) {
        menus += view->className() == "DropDownMenu" ? 1 : 0;
    }
    EXPECT_EQ(menus, 1);

    // Opening a category's items changes nothing; an item lists that category.
    const auto sent = dataSentTo(kShopPath).size();
    // Row 1 of column 0 is C1, which has a child, so it only opens its items; item 0 is C11.
    menu->tapColumn(0);
    menu->tapRow(1);
    settle();
    EXPECT_EQ(dataSentTo(kShopPath).size(), sent);
    EXPECT_EQ(list->_page, 2);
    menu->tapItem(0);
    settle();
    EXPECT_EQ(list->handelRequestGoodsType, vomo::GoodsListShopCategory);
    EXPECT_EQ(dataSentTo(kShopPath).back()["catNo"], "C11");
    EXPECT_EQ(dataSentTo(kShopPath).back()["pageNo"], "1");
    // A category without items lists at once; "全部" goes back to all goods.
    menu->tapColumn(0);
    // Row 2 is C2, which has no children and lists at once; row 0 is the list's own entry, which
    // returns to all goods and drops catNo.
    menu->tapRow(2);
    settle();
    EXPECT_EQ(dataSentTo(kShopPath).back()["catNo"], "C2");
    menu->tapColumn(0);
    menu->tapRow(0);
    settle();
    EXPECT_EQ(list->handelRequestGoodsType, vomo::GoodsListAllGoods);
    EXPECT_FALSE(dataSentTo(kShopPath).back().contains("catNo"));

    // Paging a category sends its sort with every page.
    menu->tapColumn(1);
    // Column 1 row 2 picks price desc before C2 is chosen; the page-2 request keeps both.
    menu->tapRow(2);
    settle();
    menu->tapColumn(0);
    menu->tapRow(2);
    settle();
    list->loadMore();
    settle();
    const auto last = dataSentTo(kShopPath).back();
    EXPECT_EQ(last["catNo"], "C2");
    EXPECT_EQ(last["pageNo"], "2");
    EXPECT_EQ(last["sortFieldName"], "price");
    EXPECT_EQ(last["sortType"], "desc");
}

TEST_F(SellerGoodsListVCTest, AFailedCategoryLoadHidesTheSearchAndItsButtonLoadsThemAgain) {
    // A closed category request sets loadCategoryFail and hides the search bar. No shop request
    // goes out until the categories arrive, which is why the retried request is index 0.
    server.replyOnce(kCategoryPath, Reply::closed());
    auto list = open(vomo::GoodsListShopCategory, "", "C2");
    EXPECT_TRUE(list->loadCategoryFail);
    EXPECT_TRUE(list->errorTipView->isVisible());
    EXPECT_TRUE(list->searchPanel->mSearchBar->isHidden());
    server.reply(kCategoryPath, jsonp(categories()));
    // Built for mode 2, so the single good sits under pageFinder and is named 商品1.
    server.replyOnce(kShopPath, jsonp(shopPage(2, 1, 1, 0)));
    list->errorBtn->tap();
    ASSERT_TRUE(waitForRequests(kShopPath, 1));
    settle();
    EXPECT_FALSE(list->loadCategoryFail);
    EXPECT_EQ(dataSentTo(kShopPath)[0]["catNo"], "C2");
    EXPECT_EQ(names(*list), std::vector<std::string>{"商品1"});
    EXPECT_FALSE(list->searchPanel->mSearchBar->isHidden());
}

TEST_F(SellerGoodsListVCTest, GoodsOpenTheirDetailAndGoToTheCart) {
    logIn();
    server.reply(kNearbyPath, jsonp(nearbyPage(1, 3, 0)));
    auto nearby = open(vomo::GoodsListNearbySearch, "椰子");
    // Row 1 of the nearby list holds p3 in its first slot, after p1 and p2 in row 0; nearby rows
    // are IndexActivityCell with background 239, 239, 244.
    auto row = std::dynamic_pointer_cast<vomo::IndexActivityCell>(
        nearby->mTableView->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->backgroundColor(), ui::Color::colorWithRGB255(239, 239, 244));

    server.replyOnce(
        kAddToCartPath,
        jsonp({{"code", "0"}, {"msg", ""}, {"obj", {{"priceTotalApp", "3.5"}, {"prodQuantityApp", 1}}}}));
    // Tag 7000 is slot 0's add-to-cart button; the request sends the productId as proNo,
    // kImageBase joined to imgUrl as picUrl, one unit and sellType 1.
    dynamic_cast<ui::Button&>(*row->viewWithTag(7000)).tap();
    ASSERT_TRUE(waitForRequests(kAddToCartPath, 1));
    settle();
    EXPECT_EQ(dataSentTo(kAddToCartPath)[0],
              (nlohmann::json{{"proNo", "p3"},
                              {"picUrl", std::string(kImageBase) + "goods/p3.png"},
                              {"num", "1"},
                              {"sellType", "1"}}));
    EXPECT_NE(ui::ScreenDriver::findViewByText("已加入购物车"), nullptr);

    // Tag 3000 is slot 0 itself; it pushes GoodsDetail with the productId as commoSkuNo and
    // pushFromWhere 4 for the nearby list.
    dynamic_cast<ui::Button&>(*row->viewWithTag(3000)).tap();
    settle();
    auto detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(stack(0).topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "p3");
    EXPECT_EQ(detail->pushFromWhere, 4);
    stack(0).popToRootViewControllerAnimated(false);
    settle();

    server.reply(kCategoryPath, jsonp(categories()));
    server.reply(kShopPath, jsonp(shopPage(0, 1, 4, 0)));
    auto shop = open(vomo::GoodsListAllGoods);
    // Row 1 of the shop list holds g3 and g4; tag 7001 adds g4 and sends its commoNo C4, not its
    // productId.
    auto second = shop->mTableView->cellForRowAtIndexPath(IndexPath{0, 1});
    // A code -7 reply shows its message in an alert, which is then tapped away.
    server.replyOnce(kAddToCartPath, jsonp({{"code", "-7"}, {"msg", "该商品每人限购2件"}}));
    dynamic_cast<ui::Button&>(*second->viewWithTag(7001)).tap();
    ASSERT_TRUE(waitForRequests(kAddToCartPath, 2));
    settle();
    EXPECT_EQ(dataSentTo(kAddToCartPath)[1]["proNo"], "C4");
    EXPECT_EQ(dataSentTo(kAddToCartPath)[1]["picUrl"], std::string(kImageBase) + "goods/g4.png");
    ASSERT_NE(ui::AlertView::frontAlert(), nullptr);
    EXPECT_EQ(ui::AlertView::frontAlert()->message(), "该商品每人限购2件");
    ui::AlertView::frontAlert()->tapButtonAtIndex(0);

    // From the shop list the detail gets productId g3 and pushFromWhere 2.
    dynamic_cast<ui::Button&>(*second->viewWithTag(3000)).tap();
    settle();
    detail = std::dynamic_pointer_cast<vomo::GoodsDetail>(stack(0).topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "g3");
    EXPECT_EQ(detail->pushFromWhere, 2);
    stack(0).popViewControllerAnimated(false);
    settle();

    // The cart button goes to the cart tab and leaves this stack at its root.
    dynamic_cast<ui::Button&>(*shop->toolbarCntrView->viewWithTag(vomo::GoodsCartToolbar::kCartTag)).tap();
    settle();
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(stack(0).viewControllers().size(), 1u);
}

TEST_F(SellerGoodsListVCTest, OutOfStockGoodsAreNeverSent) {
    auto soldOut = nearbyPage(1, 1, 0);
    // Setting stock "0" on the only good makes its add button show a message instead of sending a
    // request.
    soldOut["obj"]["productList"][0]["stock"] = "0";
    server.reply(kNearbyPath, jsonp(soldOut));
    auto list = open(vomo::GoodsListNearbySearch, "椰子");
    auto row = list->mTableView->cellForRowAtIndexPath(IndexPath{0, 0});
    dynamic_cast<ui::Button&>(*row->viewWithTag(7000)).tap();
    settle();
    EXPECT_NE(ui::ScreenDriver::findViewByText("没库存了"), nullptr);
    EXPECT_TRUE(dataSentTo(kAddToCartPath).empty());
}

TEST_F(SellerGoodsListVCTest, LeavingCancelsAndPutsTheRefreshingAwaySoThePageCanBeAskedForAgain) {
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(1, 10, 1)));
    auto list = open(vomo::GoodsListNearbySearch, "椰子");
    // A silent reply holds the page-2 request open, so the loading indicator and the footer's
    // refreshing state can be observed.
    server.replyOnce(kNearbyPath, Reply::silence());
    ASSERT_TRUE(ui::ScreenDriver::showFooter(list->mTableView.get()));
    ASSERT_TRUE(runUntil([&] { return server.requestCount() == 2; }));
    EXPECT_TRUE(loadingShown(*list));
    EXPECT_TRUE(ui::RefreshAutoFooter::footerOf(*list->mTableView)->isRefreshing());

    // Pushing another controller over the list cancels its request, as the log line and the
    // cleared indicator and footer show.
    auto other = std::make_shared<ui::ViewController>();
    stack(0).pushViewController(other, false);
    loop().runUntilIdle();
    EXPECT_TRUE(log.contains("SellerGoodsListVC request cancel"));
    EXPECT_FALSE(loadingShown(*list));
    EXPECT_FALSE(ui::RefreshAutoFooter::footerOf(*list->mTableView)->isRefreshing());
    // Releases the held request only after the cancel, then settles.
    server.releaseSilent();
    settle();

    // Coming back sends nothing by itself, so there are still two requests; the footer asks for
    // page 2 again because _page never advanced, and 10 plus 2 goods give six rows.
    stack(0).popViewControllerAnimated(false);
    loop().runUntilIdle();
    EXPECT_EQ(server.requestCount(), 2u);
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(11, 2, 0)));
    ASSERT_TRUE(ui::ScreenDriver::showFooter(list->mTableView.get()));
    ASSERT_TRUE(waitForRequests(kNearbyPath, 3));
    settle();
    EXPECT_EQ(dataSentTo(kNearbyPath)[2]["pageNo"], "2");
    EXPECT_EQ(rows(*list), 6);
}

TEST_F(SellerGoodsListVCTest, ALoginRepeatsTheListFromItsFirstPage) {
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(1, 10, 1)));
    auto list = open(vomo::GoodsListNearbySearch, "椰子");
    // loadMore fetches page 2: twenty goods, ten rows.
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(11, 10, 1)));
    list->loadMore();
    settle();
    ASSERT_EQ(rows(*list), 10);
    server.replyOnce(kNearbyPath, jsonp(nearbyPage(1, 10, 1)));
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // A logout and then a login together bring one more request, for page 1, and the list drops
    // back to its first five rows with _page 2.
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "logoutsuccess"}});
    center.post("UserLoginOrLogoutSuccess", nullptr, {{"LoginOrLogout", "loginsuccess"}});
    settle();
    ASSERT_EQ(dataSentTo(kNearbyPath).size(), 3u);
    EXPECT_EQ(dataSentTo(kNearbyPath)[2]["pageNo"], "1");
    EXPECT_EQ(rows(*list), 5);
    EXPECT_EQ(list->_page, 2);
}

}  // namespace
