/*
 * Tests the lower listing of the shop home, which is table section 1, against a scripted test
 * server. It covers three things: floors on the home tab, promotions on the promotions tab, and
 * the all-goods tab with its category and sort drop-down menu. Free functions build canned JSON
 * bodies, which the fixture queues with server.reply or replyOnce before the screen or a tab asks
 * for them. Each test then reads back the listing as strings and row heights, and the request
 * bodies the screen sent. SellerHomeMenuTest extends the listing fixture, so each menu test starts
 * on the all-goods tab with a built menu and a first goods page loaded.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/HomeGoodsHeaderCell.h"
#include "app/Common/SimpleTab.h"
#include "app/Shop/HomeGoodsHeaderCell2.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell1.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell2.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDownMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/Shop/ShopHomeFixture.h"

namespace {

using nlohmann::json;
using platform::ui::DropDownIndexPath;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;

/// `count` goods named "<stem>0", "<stem>1", ...
json goods(int count, const std::string& stem = "g") {
    // Each good's name and image path share the stem and index, and its price rises from 10 with
    // the index. For example, goods(2, "f") gives f0 at 10 and f1 at 11, both with stock "5" as a
    // string.
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back({{"productId", stem + std::to_string(i)},
                        {"commoName", stem + std::to_string(i)},
                        {"imgUrl", "goods/" + stem + std::to_string(i) + ".png"},
                        {"price", 10 + i},
                        {"stock", "5"}});
    }
    return list;
}

// A null hasNext leaves the key out of "obj" altogether, so a reply with no paging flag can be
// tested apart from a 0. The default of 0 means the floors end with this page.
json floorsReply(const json& rows, const json& hasNext = 0) {
    json obj = {{"rows", rows}};
    if (!hasNext.is_null()) {
        obj["hasNext"] = hasNext;
    }
    return {{"code", "0"}, {"obj", obj}};
}

// With nested set, the page sits under "pageFinder" inside "obj" instead of being "obj" itself.
// Both shapes are read by the screen's goods search.
json goodsPage(const json& rows, int hasNext = 0, bool nested = false) {
    json page = {{"rows", rows}, {"hasNext", hasNext}};
    return {{"code", "0"}, {"obj", nested ? json{{"pageFinder", page}} : page}};
}

// Fixture for the listing section; screen, server and the request helpers come from
// ShopHomeFixture.
class SellerHomeListingTest : public vomo::test::ShopHomeFixture {
  protected:
    /// Opens the shop with one floor of `floorGoods` goods (the floors "hasNext" given).
    void openWithFloors(const json& floors, const json& hasNext = 0, const json& groups = nullptr) {
        // When groups is given, it goes to shopHome as the fourth argument after three empty
        // arrays; TabsGoByPositionNotByTitle uses it to give the tabs other titles. The floors
        // reply is standing, so every later floors request gets it too.
        server.reply(kShopHomePath,
                     jsonp(groups.is_null() ? shopHome()
                                            : shopHome(json::array(), json::array(), json::array(), groups)));
        server.reply(kFloorsPath, jsonp(floorsReply(floors, hasNext)));
        open();
    }
    /// The listing as "H:<title>" for title rows and "<n>" for a row of n goods.
    std::vector<std::string> listing() const {
        // A title row shows floorTitle followed by words, so a floor yields its title, a promotion
        // yields its words, and a header with neither gives "H:". The check after the loop fails
        // the test whenever the table's row count disagrees with the screen's dataArray.
        std::vector<std::string> out;
        for (const auto& row : screen->dataArray) {
            if (row.header) {
                out.push_back("H:" + platform::foundation::textForKey(*row.header, "floorTitle") +
                              platform::foundation::textForKey(*row.header, "words"));
            } else {
                out.push_back(std::to_string(row.goods.size()));
            }
        }
        EXPECT_EQ(screen->mTableView->numberOfRowsInSection(1), static_cast<long>(out.size()));
        return out;
    }
    // Heights come from the table's delegate, row by row, for the rows section 1 reports.
    std::vector<double> listingHeights() const {
        std::vector<double> out;
        for (long row = 0; row < screen->mTableView->numberOfRowsInSection(1); ++row) {
            out.push_back(screen->mTableView->heightForRow(IndexPath{1, row}));
        }
        return out;
    }
    // Request bodies in the order they were sent, so index 0 is the first request to that path.
    std::vector<json> dataSentTo(const std::string& path) const {
        std::vector<json> out;
        for (const auto& request : requestsTo(path)) {
            out.push_back(dataOf(request));
        }
        return out;
    }
    bool tapTab(const std::string& title) {
        // When no view shows the title, the && skips settle and the tap reports false.
        const bool tapped = ScreenDriver::tapText(title);
        return tapped && settle();
    }
    double sectionHeader() const { return screen->mTableView->heightForHeader(1); }
    // The load-more footer attached to the listing table; being shown is how these tests read
    // "there is a next page".
    bool footerShown() const {
        return !platform::ui::RefreshAutoFooter::footerOf(*screen->mTableView)->isHidden();
    }
};

TEST_F(SellerHomeListingTest, FloorsBecomeTitleRowsAndRowsOfTwo) {
    // The first floor has five goods, the second has an empty list, and the third has no title.
    openWithFloors(json::array({{{"floorTitle", "水果"}, {"productList", goods(5, "f")}},
                                {{"floorTitle", "零食"}, {"productList", json::array()}},
                                {{"productList", goods(2, "n")}}}));
    // The five goods of 水果 go two per row, giving 2, 2, 1. The empty list of 零食 gives its title
    // alone, and the untitled floor gives "H:" and one row.
    EXPECT_EQ(listing(), (std::vector<std::string>{"H:水果", "2", "2", "1", "H:零食", "H:", "2"}));
    // Title rows are 40 high and goods rows 247.5, whether the row holds one good or two.
    EXPECT_EQ(listingHeights(), (std::vector<double>{40, 247.5, 247.5, 247.5, 40, 40, 247.5}));
    const auto floorsData = dataSentTo(kFloorsPath);
    ASSERT_EQ(floorsData.size(), 1u);
    // The first floors request asks for page 1 of 10, with all values sent as strings.
    EXPECT_EQ(floorsData[0], (json{{"outletId", "S1"}, {"pageNo", "1"}, {"pageSize", "10"}}));

    auto title = std::dynamic_pointer_cast<vomo::HomeGoodsHeaderCell2>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->titleLbl->text(), "水果");
    ASSERT_NE(title->imgView->image(), nullptr);
    EXPECT_EQ(title->imgView->image()->name(), "店铺分类背景");
    auto row = std::dynamic_pointer_cast<vomo::QKO2OSellerHomeGoodsCell1>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{1, 3}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reuseIdentifier(), "QKO2OSellerHomeGoodsCell1");
    ASSERT_EQ(row->dataArray.size(), 1u);
    EXPECT_EQ(row->dataArray[0]->commoName, "f4");
    EXPECT_EQ(row->dataArray[0]->imgUrl, std::string(kImageBase) + "goods/f4.png");
    EXPECT_EQ(row->delegate.lock().get(),
              static_cast<vomo::QKO2OSellerHomeGoodsCell1Delegate*>(screen.get()));
}

TEST_F(SellerHomeListingTest, PagingFollowsHasNext) {
    // One case per hasNext value: whether the footer is shown after the reply, and the page the
    // next load would ask for.
    struct Case {
        json hasNext;
        bool footer;
        long page;
    };
    // A hasNext of 1 shows the footer and moves the page to 2. A 0 or a missing flag hides the
    // footer and keeps page 1. A 2 shows the footer but leaves page 1, and the string "1" acts
    // like the number 1.
    for (const Case& c :
         std::vector<Case>{{1, true, 2}, {0, false, 1}, {nullptr, false, 1}, {2, true, 1}, {"1", true, 2}}) {
        SCOPED_TRACE(c.hasNext.dump());
        server.reply(kShopHomePath, jsonp(shopHome()));
        server.reply(kFloorsPath,
                     jsonp(floorsReply(json::array({{{"floorTitle", "水果"}, {"productList", goods(1)}}}),
                                       c.hasNext)));
        showTabs();
        // The screen is built by hand instead of by open(), so the footer can be set before the
        // floors reply is read.
        auto made =
            platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "SellerHome");
        screen = std::dynamic_pointer_cast<vomo::SellerHome>(made);
        screen->outletId = "S1";
        // The footer is shown before the reply, so that "leaves it" can be told from "hides it".
        screen->view();
        platform::ui::RefreshAutoFooter::footerOf(*screen->mTableView)->setHidden(false);
        // Pushing the screen starts the shop and floors requests that settle then waits on.
        homeStack->pushViewController(screen, false);
        ASSERT_TRUE(settle());
        EXPECT_EQ(footerShown(), c.footer);
        EXPECT_EQ(screen->page, c.page);
        // Returning to the root clears the stack for the next case's fresh screen.
        homeStack->popToRootViewControllerAnimated(false);
    }
}

TEST_F(SellerHomeListingTest, LoadMoreAppendsTheNextFloorsPage) {
    server.reply(kShopHomePath, jsonp(shopHome()));
    // replyOnce queues two floors pages in order. The first says there is more (hasNext 1) and the
    // second says it is the last.
    server.replyOnce(
        kFloorsPath,
        jsonp(floorsReply(json::array({{{"floorTitle", "水果"}, {"productList", goods(2)}}}), 1)));
    server.replyOnce(
        kFloorsPath,
        jsonp(floorsReply(json::array({{{"floorTitle", "饮料"}, {"productList", goods(1)}}}), 0)));
    open();
    // Showing the footer triggers the load-more, which asks for the queued second page.
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(settle());
    // The second page's floor is appended after the first's rows, not put in their place.
    EXPECT_EQ(listing(), (std::vector<std::string>{"H:水果", "2", "H:饮料", "1"}));
    const auto sent = dataSentTo(kFloorsPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["pageNo"], "2");
    // The last page's hasNext 0 hides the footer again.
    EXPECT_FALSE(footerShown());
}

TEST_F(SellerHomeListingTest, PromotionsAreTitleRowsAndRowsOfThree) {
    // No floors are loaded here, so everything listed after the tab change comes from the
    // promotions reply.
    openWithFloors(json::array());
    // type is a number in one row and a string in the other; both end up as title rows.
    server.reply(
        kPromotionsPath,
        jsonp({{"code", "0"},
               {"obj",
                {{"hasNext", 0},
                 {"rows",
                  json::array(
                      {{{"type", 2}, {"words", "每人限购"}, {"typeName", "限购"}, {"productList", goods(7)}},
                       {{"type", "3"}, {"words", "满50减10"}, {"productList", json::array()}}})}}}}));
    ASSERT_TRUE(tapTab("活动"));
    // The promotions tab switches the listing to style 3 with three goods per row.
    EXPECT_EQ(screen->tableViewStyle, 3);
    EXPECT_EQ(screen->cellItemColumns, 3);
    // Seven goods in rows of three give 3, 3, 1. The second promotion, with no goods, gives only
    // its title, which is its words.
    EXPECT_EQ(listing(), (std::vector<std::string>{"H:每人限购", "3", "3", "1", "H:满50减10"}));
    // Promotion titles are 50 high and goods rows 200.
    EXPECT_EQ(listingHeights(), (std::vector<double>{50, 200, 200, 200, 50}));
    // The promotions request names the shop by shopId instead of outletId.
    EXPECT_EQ(dataSentTo(kPromotionsPath),
              (std::vector<json>{{{"shopId", "S1"}, {"pageNo", "1"}, {"pageSize", "10"}}}));
    auto title = std::dynamic_pointer_cast<vomo::HomeGoodsHeaderCell>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->titleLbl->text(), "每人限购");
    // The title cell keeps only type and words of its promotion; typeName and productList are not
    // in its dataDic.
    EXPECT_EQ(title->dataDic, (json{{"type", 2}, {"words", "每人限购"}}));
    EXPECT_FALSE(title->imgView->isHidden());
    auto row = std::dynamic_pointer_cast<vomo::QKO2OSellerHomeGoodsCell2>(
        screen->mTableView->cellForRowAtIndexPath(IndexPath{1, 1}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->dataArray.size(), 3u);
    // typeName is written to the log when the promotions reply is read.
    EXPECT_EQ(log.contains("SellerHome loadpromotion model1.typeName :限购"), true);
}

TEST_F(SellerHomeListingTest, PromotionsRefusedShowTheirMessageAndFailuresKeepTheListing) {
    openWithFloors(json::array({{{"floorTitle", "水果"}, {"productList", goods(2)}}}));
    // A code other than "0" from promotions shows its msg as a toast and leaves the listing empty.
    server.replyOnce(kPromotionsPath, jsonp({{"code", "1"}, {"msg", "暂无活动"}}));
    ASSERT_TRUE(tapTab("活动"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"暂无活动"});
    EXPECT_TRUE(listing().empty());

    // A failed floors page leaves what the listing showed and says why.
    ASSERT_TRUE(tapTab("首页"));
    // Back on the home tab, the one floor is listed again: its title and one row of two goods.
    ASSERT_EQ(listing().size(), 2u);
    // From here the floors path answers with a 500 and a body that is not JSON.
    server.reply(kFloorsPath, Reply::text("broken", 500));
    screen->isLoadMore = true;
    screen->loadMoreData();
    ASSERT_TRUE(settle());
    // The failed load-more keeps the rows already shown, shows one non-empty toast and leaves no
    // spinner.
    EXPECT_EQ(listing(), (std::vector<std::string>{"H:水果", "2"}));
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_FALSE(toasts()[0].empty());
    EXPECT_FALSE(spinnerShown());
}

TEST_F(SellerHomeListingTest, TabsGoByPositionNotByTitle) {
    // Four groups give four tabs titled A to D, so no tab carries one of the default titles.
    const json groups =
        json::array({{{"groupName", "A"}}, {{"groupName", "B"}}, {{"groupName", "C"}}, {{"groupName", "D"}}});
    openWithFloors(json::array({{{"floorTitle", "水果"}, {"productList", goods(1)}}}), 0, groups);
    server.reply(kCategoriesPath, jsonp({{"code", "0"}, {"obj", json::array()}}));
    server.reply(kGoodsSearchPath, jsonp(goodsPage(goods(3))));
    server.reply(kPromotionsPath, jsonp({{"code", "0"}, {"obj", {{"rows", json::array()}}}}));
    struct Case {
        std::string tab;
        long mode;
        long columns;
        std::string path;  // the request the tab sends
    };
    // Each case gives the style, columns and request expected from the tab's position. Second is
    // goods search in two columns, third is promotions in three, fourth sends nothing in style 3
    // with two columns, and first is the floors in style 0.
    const std::vector<Case> cases = {{"B", 1, 2, kGoodsSearchPath},
                                     {"C", 3, 3, kPromotionsPath},
                                     {"D", 3, 2, ""},
                                     {"A", 0, 2, kFloorsPath}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        // Only requests sent after this point count for this tab.
        const auto before = server.requests().size();
        ASSERT_TRUE(tapTab(c.tab));
        EXPECT_EQ(screen->tableViewStyle, c.mode);
        EXPECT_EQ(screen->cellItemColumns, c.columns);
        // Every tab change starts paging over at page 1.
        EXPECT_EQ(screen->page, 1);
        std::vector<std::string> paths;
        for (std::size_t i = before; i < server.requests().size(); ++i) {
            paths.push_back(server.requests()[i].path);
        }
        if (c.path.empty()) {
            EXPECT_TRUE(paths.empty());
            EXPECT_TRUE(listing().empty());
        } else {
            EXPECT_NE(std::find(paths.begin(), paths.end(), c.path), paths.end());
        }
    }
    // After the loop, the first tab lists the floor from the standing floors reply again.
    EXPECT_EQ(listing(), (std::vector<std::string>{"H:水果", "1"}));
}

TEST_F(SellerHomeListingTest, AShopWithoutCategoriesHasNoMenu) {
    // The categories reply is an empty array, so there is nothing to build a menu from.
    openWithFloors(json::array());
    server.reply(kCategoriesPath, jsonp({{"code", "0"}, {"obj", json::array()}}));
    server.reply(kGoodsSearchPath, jsonp(goodsPage(goods(5), 0, true)));
    ASSERT_TRUE(tapTab("全部商品"));
    // With no categories, the list holds only the added 全部分类 entry with an empty category number.
    ASSERT_EQ(screen->categoryOneLevelArray.size(), 1u);
    EXPECT_EQ(screen->categoryOneLevelArray[0].oprtCatName, "全部分类");
    EXPECT_EQ(screen->categoryOneLevelArray[0].oprtCatNo, "");
    EXPECT_EQ(screen->dropMenu, nullptr);
    // Without a menu, the section header keeps the plain height of 44 used on other tabs.
    EXPECT_EQ(sectionHeader(), 44);
    // The goods page nested in "pageFinder" is read as well.
    EXPECT_EQ(listing(), (std::vector<std::string>{"2", "2", "1"}));
    // Here 0.46 × 375 + 75 = 172.5 + 75 = 247.5 for each of the three rows of the five goods.
    EXPECT_EQ(listingHeights(), (std::vector<double>(3, 0.46 * 375 + 75)));
    auto row = screen->mTableView->cellForRowAtIndexPath(IndexPath{1, 0});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->reuseIdentifier(), "QKO2OSellerHomeGoodsCell22");
    // Without a menu every visit of the tab asks for the categories again.
    ASSERT_TRUE(tapTab("首页"));
    ASSERT_TRUE(tapTab("全部商品"));
    ASSERT_EQ(requestsTo(kCategoriesPath).size(), 2u);
    EXPECT_EQ(dataSentTo(kCategoriesPath)[0], (json{{"outletId", "S1"}}));
}

// Every menu test starts from SetUp. The shop is open with no floors, the categories are 水果 (two
// children) and 饮料 (none), and the all-goods tab shows a first page of twelve goods that has more
// to come.
class SellerHomeMenuTest : public SellerHomeListingTest {
  protected:
    void SetUp() override {
        SellerHomeListingTest::SetUp();
        openWithFloors(json::array());
        server.reply(
            kCategoriesPath,
            jsonp({{"code", "0"},
                   {"obj",
                    json::array(
                        {{{"oprtCatName", "水果"},
                          {"oprtCatNo", "C1"},
                          {"childs", json::array({{{"oprtCatName", "热带水果"}, {"oprtCatNo", "C11"}},
                                                  {{"oprtCatName", "进口水果"}, {"oprtCatNo", "C12"}}})}},
                         {{"oprtCatName", "饮料"}, {"oprtCatNo", "C2"}, {"childs", json::array()}}})}}));
        server.reply(kGoodsSearchPath, jsonp(goodsPage(goods(12), 1)));
        // Opening the tab requests the categories and the first goods page, then builds the menu.
        ASSERT_TRUE(tapTab("全部商品"));
        ASSERT_NE(screen->dropMenu, nullptr);
    }
    /// The data of the goods searches sent since `from`.
    std::vector<json> searchesSince(std::size_t from) const {
        // from is clamped to the number of searches, so a too-large index gives an empty list
        // instead of iterating past the end.
        auto all = dataSentTo(kGoodsSearchPath);
        return std::vector<json>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
    }
};

TEST_F(SellerHomeMenuTest, TheMenuIsBuiltOnceAndSizesTheHeader) {
    auto* menu = screen->dropMenu.get();
    // Three entries: the added 全部分类, then 水果 and 饮料.
    EXPECT_EQ(screen->categoryOneLevelArray.size(), 3u);
    // The menu sits at y 44 inside the section header, below its 44-high top part, so the header
    // is 88 in all.
    EXPECT_EQ(menu->frame(), platform::ui::Rect(0, 44, 375, 44));
    EXPECT_FALSE(menu->showsBackdrop());
    EXPECT_EQ(menu->superview(), screen->sectionHeaderView.get());
    ASSERT_EQ(menu->columnButtons().size(), 2u);
    EXPECT_EQ(menu->columnButtons()[0]->currentTitle(), "全部分类");
    EXPECT_EQ(menu->columnButtons()[1]->currentTitle(), "默认排序");
    EXPECT_EQ(sectionHeader(), 88);
    EXPECT_EQ(screen->sectionHeaderView->frame().height(), 88);
    // The all-goods request went out with an empty word and no sort yet.
    ASSERT_FALSE(searchesSince(0).empty());
    EXPECT_EQ(searchesSince(0).front(), (json{{"outletId", "S1"},
                                              {"pageNo", "1"},
                                              {"recsPerPage", "10"},
                                              {"queryWord", ""},
                                              {"sortFieldName", "(null)"},
                                              {"sortType", "(null)"}}));

    // Opening the sorts drops four rows below the bar; the header grows, its view keeps 88.
    menu->tapColumn(1);
    EXPECT_EQ(screen->tableViewStyle, 2);
    EXPECT_TRUE(screen->isDropMenuExpand);
    EXPECT_EQ(sectionHeader(), 4 * 44 + 88);
    menu->tapColumn(1);
    EXPECT_EQ(screen->tableViewStyle, 1);
    EXPECT_EQ(sectionHeader(), 88);

    // Other tabs hide the menu and have a plain header; coming back shows the same menu.
    ASSERT_TRUE(tapTab("首页"));
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(sectionHeader(), 44);
    ASSERT_TRUE(tapTab("全部商品"));
    EXPECT_EQ(screen->dropMenu.get(), menu);
    EXPECT_FALSE(menu->isHidden());
    // Coming back reuses the menu built before, without a new categories request.
    EXPECT_EQ(requestsTo(kCategoriesPath).size(), 1u);

    // A pull-down drops the menu; the all-goods tab then builds a new one.
    ASSERT_TRUE(ScreenDriver::pullDown(screen->mTableView.get()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen->dropMenu, nullptr);
    EXPECT_EQ(screen->tableViewStyle, 0);
    ASSERT_TRUE(tapTab("全部商品"));
    EXPECT_NE(screen->dropMenu, nullptr);
    // The rebuilt menu needed a second categories request.
    EXPECT_EQ(requestsTo(kCategoriesPath).size(), 2u);
}

TEST_F(SellerHomeMenuTest, EachPickSendsItsRequest) {
    struct Pick {
        long column;
        long row;
        long item;                 // -1: the row itself
        std::optional<json> sent;  // the search's data, none: nothing sent
    };
    // Builds the body a pick should send. catNo is added only for a non-empty category, and the
    // other keys are always present. JSON objects compare by key and value, so the insertion order
    // does not matter.
    auto data = [](const std::string& cat, const std::string& sort, const std::string& type) {
        json d = {{"outletId", "S1"}, {"pageNo", "1"}, {"recsPerPage", "10"}};
        if (!cat.empty()) {
            d["catNo"] = cat;
        }
        d["queryWord"] = "";
        d["sortFieldName"] = sort;
        d["sortType"] = type;
        return d;
    };
    // 水果 has children, so tapping its row only opens them and the menu stays expanded. 饮料 has
    // none, so tapping it searches at once. A sort pick keeps the chosen category, and 全部分类 drops
    // catNo but keeps the last sort, default/asc.
    const std::vector<Pick> picks = {
        {0, 1, -1, std::nullopt},                    // 水果 opens its children
        {0, 1, 1, data("C12", "(null)", "(null)")},  // 进口水果
        {0, 2, -1, data("C2", "(null)", "(null)")},  // 饮料 has no children
        {1, 2, -1, data("C2", "price", "desc")},     // 价格从高到低, in the chosen category
        {1, 1, -1, data("C2", "saleNum", "desc")},   // 按销量排序 keeps the order
        {1, 3, -1, data("C2", "price", "asc")},      // 价格从低到高
        {1, 0, -1, data("C2", "default", "asc")},    // 默认排序
        {0, 0, -1, data("", "default", "asc")},      // 全部分类: all goods again
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(std::to_string(pick.column) + "," + std::to_string(pick.row) + "," +
                     std::to_string(pick.item));
        const auto before = dataSentTo(kGoodsSearchPath).size();
        // Setting page 3 and isLoadMore before each pick shows that a pick resets them: the search
        // asks for page 1 and isLoadMore is false afterwards.
        screen->page = 3;
        screen->isLoadMore = true;
        auto* menu = screen->dropMenu.get();
        // The column is tapped only when it is not already open, because tapping the open column
        // closes it again.
        if (menu->openColumn() != pick.column) {
            menu->tapColumn(pick.column);
        }
        if (pick.item < 0) {
            menu->tapRow(pick.row);
        } else {
            menu->tapItem(pick.item);
        }
        ASSERT_TRUE(settle());
        const auto sent = searchesSince(before);
        if (pick.sent) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], *pick.sent);
            // A pick that searches also closes the menu, leaving style 1.
            EXPECT_FALSE(screen->isLoadMore);
            EXPECT_EQ(screen->tableViewStyle, 1);
        } else {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(screen->isDropMenuExpand);
        }
    }
    // Menu picks never switch to keyword searching or set a word.
    EXPECT_EQ(screen->handelRequestGoodsType, 0);
    EXPECT_EQ(screen->queryKeyWord, "");
}

TEST_F(SellerHomeMenuTest, LoadMoreAsksForTheNextPageOfTheChosenGoods) {
    // SetUp's twelve goods give six rows of two, and their hasNext of 1 moved the page to 2.
    ASSERT_EQ(listing().size(), 6u);
    EXPECT_EQ(screen->page, 2);
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(settle());
    // The standing reply gives twelve more goods, which are appended as six more rows.
    EXPECT_EQ(listing().size(), 12u);
    auto sent = dataSentTo(kGoodsSearchPath);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()["pageNo"], "2");
    EXPECT_FALSE(sent.back().contains("catNo"));

    // In a category the pull-up stays in it.
    screen->dropMenu->tapColumn(0);
    screen->dropMenu->tapRow(2);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(ScreenDriver::showFooter(screen->mTableView.get()));
    ASSERT_TRUE(settle());
    sent = dataSentTo(kGoodsSearchPath);
    EXPECT_EQ(sent.back()["catNo"], "C2");
    EXPECT_EQ(sent.back()["pageNo"], "2");

    // A keyword listing goes on with its word.
    screen->handelRequestGoodsType = 1;
    screen->queryKeyWord = "椰子";
    screen->loadMoreData();
    ASSERT_TRUE(settle());
    sent = dataSentTo(kGoodsSearchPath);
    // The keyword is sent percent-encoded as UTF-8 in queryWord.
    EXPECT_EQ(sent.back()["queryWord"], "%E6%A4%B0%E5%AD%90");
}

}  // namespace
