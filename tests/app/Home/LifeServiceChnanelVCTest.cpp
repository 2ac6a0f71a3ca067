/*
 * Runs LifeServiceChnanelVC against the test server. The page first loads a floor list, made of a
 * banner floor and a grid of child channels, and then a paged shop list. The tests check the
 * request bodies, the table's sections, rows and heights, the error tip, paging, and where each
 * tap leads. The JSON builders shape the replies. The fixture queues them before the page is
 * pushed, because pushing starts the floor load. The shop request follows the floor reply, so a
 * refused floor reply leaves the shop path unused.
 */
#include "app/Home/LifeServiceChnanelVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/IndexTableViewCellMore.h"
#include "app/Home/IndexActivityVC.h"
#include "app/Home/IndexBannerCell.h"
#include "app/Home/IndexChannelListCell.h"
#include "app/Home/IndexChannelVC.h"
#include "app/Home/LifeServiceCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/FloorCellData.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::LifeServiceChnanelVC;
using Reply = vomo::test::TestServer::Reply;

// Each path has its own queue of replies and its own record of sent bodies, and pagesAsked and the
// waits count these.
constexpr const char* kLifeServiceFloorPath = "/dezi/app/index_page/getChannelFloorPage.ihtml";
constexpr const char* kLifeServiceShopPath = "/dezi/app/index_page/toChannelOutletPage.ihtml";

// Builds a grid item with a relative picture path. State defaults to "1"; "2" marks a channel the
// page will not open.
json lifeServiceGridItem(const std::string& title, const std::string& to, json params,
                         const std::string& state = "1") {
    return {{"imgUrl", "life/" + title + ".png"}, {"title", title}, {"word", title + "的说明"}, {"to", to},
            {"params", std::move(params)},        {"state", state}};
}

/// Five child channels led by 青禾外卖, one of every target, and a banner floor whose second item has no
/// picture.
json lifeServiceGrid() {
    // The fifth item is written by hand. It has no word and no state, an absolute picture URL, and
    // a webUrl for its web target.
    return json::array({lifeServiceGridItem("青禾外卖", "channelPage", {{"channelId", "CH03"}}),
                        lifeServiceGridItem("烘焙甜点", "promotionPage", {{"promotionId", "PR03"}}),
                        lifeServiceGridItem("上门推拿", "productDetail", json::object()),
                        lifeServiceGridItem("家电维修", "channelPage", {{"channelId", "CH04"}}, "2"),
                        {{"imgUrl", "http://cdn.example/guide.png"},
                         {"title", "服务指南"},
                         {"to", "web"},
                         {"webUrl", "http://127.0.0.1:1/wap/helpcenter.html"},
                         {"params", json::object()}}});
}

// The config holds the page title. The banner's first item has an empty imgUrl and is expected to
// be dropped; the grid floor follows the banner.
json lifeServiceFloors(json grid = lifeServiceGrid()) {
    return {{"code", "0"},
            {"obj",
             {{"config", {{"title", "生活服务"}}},
              {"data",
               {{{"floorStyle", "banner"},
                 {"floorCellData",
                  {{{"imgUrl", ""}, {"title", "无图"}, {"to", "web"}, {"webUrl", "http://127.0.0.1:1/x"}},
                   {{"imgUrl", "banner/life-1.png"},
                    {"title", "日常保洁"},
                    {"to", "productDetail"},
                    {"params", {{"productId", "SKU100301"}}}}}}},
                {{"floorStyle", "childChannel"}, {"floorCellData", std::move(grid)}}}}}}};
}

// salesVolumeOfMonth is a number while the other counts are strings. The badge text goes in
// lifeChannelTitle.
json lifeServiceShop(const std::string& id, bool lifeService, const std::string& badge = "") {
    return {{"shopId", id},
            {"shopName", "店" + id},
            {"imgUrl", "shop/" + id + ".png"},
            {"distance", "350"},
            {"productQuantity", "12"},
            {"salesVolumeOfMonth", 7},
            {"isLifeService", lifeService},
            {"lifeChannelTitle", badge}};
}

// hasNext 1 keeps the load-more footer, and total fills the shop count in the title row.
json lifeServiceShops(json shops, int hasNext = 0, const std::string& total = "3") {
    return {
        {"code", "0"},
        {"obj",
         {{"data", std::move(shops)}, {"total", total}, {"hasNext", hasNext}, {"channelTitle", "生活服务"}}}};
}

class LifeServiceChnanelVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // A fixed stored location gives every request body the same coordinates.
        vomo::AppCacheManager::resetClassInitialization();
        vomo::LocationModel place;
        place.latitude = 20.03;
        place.longitude = 110.34;
        vomo::AppCacheManager::cacheUserLocationModelTofile(place);
    }

    /// The page on screen for CH01, its first loads answered (no shop reply: the floors failed).
    std::shared_ptr<LifeServiceChnanelVC> open(const Reply& floors, const Reply* shops) {
        if (!tabs) {
            showTabs({});
        }
        // Replies are queued before the page exists, because pushing it starts the floor load at
        // once. A null shops pointer queues no shop reply, for floors that fail.
        server.replyOnce(kLifeServiceFloorPath, floors);
        if (shops != nullptr) {
            server.replyOnce(kLifeServiceShopPath, *shops);
        }
        auto page = std::dynamic_pointer_cast<LifeServiceChnanelVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "LifeServiceChnanelVC"));
        page->channelId = "CH01";
        stack(0).pushViewController(page, false);
        settle();
        return page;
    }
    std::shared_ptr<LifeServiceChnanelVC> openWithShops(json shops, int hasNext = 0) {
        const auto reply = jsonp(lifeServiceShops(std::move(shops), hasNext));
        return open(jsonp(lifeServiceFloors()), &reply);
    }
    // One row count per section, for example {1, 3, 4} for banner, grid and shops.
    static std::vector<long> rows(LifeServiceChnanelVC& page) {
        std::vector<long> out;
        for (long s = 0; s < page.mTableView->numberOfSections(); ++s) {
            out.push_back(page.mTableView->numberOfRowsInSection(s));
        }
        return out;
    }
    static double height(LifeServiceChnanelVC& page, long section, long row) {
        return page.mTableView->rectForRowAtIndexPath(IndexPath{section, row}).height();
    }
    template <class Cell>
    static std::shared_ptr<Cell> cell(LifeServiceChnanelVC& page, long section, long row) {
        auto found =
            std::dynamic_pointer_cast<Cell>(page.mTableView->cellForRowAtIndexPath(IndexPath{section, row}));
        EXPECT_NE(found, nullptr) << section << "," << row;
        return found;
    }
    /// The shop ids of the shop rows, in order.
    static std::vector<std::string> listed(LifeServiceChnanelVC& page) {
        std::vector<std::string> out;
        for (const auto& seller : page.sellerArray) {
            out.push_back(seller->shopId.value_or(""));
        }
        return out;
    }
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> out;
        for (const auto& data : dataSentTo(kLifeServiceShopPath)) {
            out.push_back(data.value("pageNo", ""));
        }
        return out;
    }
    void loadMore(LifeServiceChnanelVC& page, const Reply& reply) {
        server.replyOnce(kLifeServiceShopPath, reply);
        // The count taken before the call lets the wait tell the new request from earlier ones to
        // the same path.
        const auto sent = dataSentTo(kLifeServiceShopPath).size();
        page.loadMore();
        ASSERT_TRUE(waitForRequests(kLifeServiceShopPath, sent + 1));
        settle();
    }
    void refresh(LifeServiceChnanelVC& page, const Reply& floors, const Reply* shops) {
        server.replyOnce(kLifeServiceFloorPath, floors);
        if (shops != nullptr) {
            server.replyOnce(kLifeServiceShopPath, *shops);
        }
        // A pull-down asks for floors first, so the wait is on the floor path.
        const auto sent = dataSentTo(kLifeServiceFloorPath).size();
        page.refreshData();
        ASSERT_TRUE(waitForRequests(kLifeServiceFloorPath, sent + 1));
        settle();
    }
    static bool footerShown(LifeServiceChnanelVC& page) {
        return !ui::RefreshAutoFooter::footerOf(*page.mTableView)->isHidden();
    }
    /// The screen a tap put over the page (null when it stayed), which is then taken away.
    template <class Screen>
    std::shared_ptr<Screen> opened() {
        // Lets transitions and queued work finish. If the page is still on top, nothing opened and
        // null comes back. Otherwise the new screen is popped so the next tap starts from the
        // page, and a wrong type fails with its class name.
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        auto top = stack(0).topViewController();
        if (std::dynamic_pointer_cast<LifeServiceChnanelVC>(top)) {
            return nullptr;
        }
        stack(0).popViewControllerAnimated(false);
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        auto screen = std::dynamic_pointer_cast<Screen>(top);
        EXPECT_NE(screen, nullptr) << top->className();
        return screen;
    }
};

TEST_F(LifeServiceChnanelVCTest, FloorsThenShopsMakeTheSectionsRowsAndHeights) {
    auto page = openWithShops({lifeServiceShop("L1", true, "家政保洁"), lifeServiceShop("G1", false),
                               lifeServiceShop("L2", true, "推拿按摩")});
    ASSERT_EQ(dataSentTo(kLifeServiceFloorPath).size(), 1u);
    // Coordinates go out as six-decimal strings with single-precision rounding: 20.03 becomes
    // 20.030001 and 110.34 becomes 110.339996.
    EXPECT_EQ(dataSentTo(kLifeServiceFloorPath)[0],
              (json{{"latitude", "20.030001"}, {"longitude", "110.339996"}, {"channelId", "CH01"}}));
    // The shop body adds pageNo 1 and pageSize 10 to the floor body.
    EXPECT_EQ(dataSentTo(kLifeServiceShopPath)[0], (json{{"latitude", "20.030001"},
                                                         {"longitude", "110.339996"},
                                                         {"channelId", "CH01"},
                                                         {"pageNo", "1"},
                                                         {"pageSize", "10"}}));
    EXPECT_EQ(page->title(), "生活服务");
    // Five grid items in pairs make three rows (2, 2, 1). The shop section is a title row plus one
    // row per shop, 1 + 3 = 4.
    EXPECT_EQ(rows(*page), (std::vector<long>{1, 3, 4})) << "banner, three grid rows, title and three shops";
    // Row heights: banner 150, grid row 80, shop title 44, shop row 78.
    EXPECT_EQ(height(*page, 0, 0), 150);
    EXPECT_EQ(height(*page, 1, 2), 80);
    EXPECT_EQ(height(*page, 2, 0), 44);
    EXPECT_EQ(height(*page, 2, 3), 78);

    // A banner item without a picture has no page, so the one page opens its own item.
    auto banner = cell<vomo::IndexBannerCell>(*page, 0, 0);
    // Only the banner item with a picture remains, with kImageBase put before its path. Dropping
    // it from both arrays keeps their indexes matched.
    ASSERT_EQ(banner->bannerURLsArray,
              std::vector<std::string>{std::string(kImageBase) + "banner/life-1.png"});
    ASSERT_EQ(banner->bannerArray.size(), 1u);
    EXPECT_EQ(banner->bannerArray[0]->title, "日常保洁");

    // The last grid row holds only the odd fifth item, and its absolute picture URL is kept
    // unchanged.
    auto last = cell<vomo::LifeServiceCell>(*page, 1, 2);
    ASSERT_EQ(last->dataArray().size(), 1u);
    EXPECT_EQ(last->dataArray()[0]->title, "服务指南");
    EXPECT_EQ(last->dataArray()[0]->imgUrl, "http://cdn.example/guide.png");
    EXPECT_EQ(page->mTableView->separatorStyle, ui::TableView::SeparatorStyle::None);

    // 青禾外卖 leads the grid: a small triangle under it heads the shops.
    EXPECT_EQ(page->modelTittle, "青禾外卖");
    // Only the shop section has a 7-high header, holding the 13 by 7 triangle. Other sections
    // report kNoHeight.
    EXPECT_EQ(page->heightForHeaderInSection(*page->mTableView, 2), 7);
    EXPECT_EQ(page->heightForHeaderInSection(*page->mTableView, 1), ui::TableView::kNoHeight);
    auto header = page->viewForHeaderInSection(*page->mTableView, 2);
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->subviews().size(), 1u);
    const auto triangle = header->subviews()[0]->frame();
    EXPECT_DOUBLE_EQ(triangle.x(), 37.0125);
    EXPECT_EQ(triangle.size, (ui::Size{13, 7}));
    EXPECT_EQ(triangle.y(), 0);

    EXPECT_EQ(cell<vomo::IndexTableViewCellMore>(*page, 2, 0)->moreTitleLbl->text(), "附近商家3个");
    // Each row shows its own shop's badge or distance.
    struct Row {
        long row;
        const char* name;
        bool badge;
        const char* badgeTitle;
    };
    for (const Row& r :
         {Row{1, "店L1", true, "家政保洁"}, Row{2, "店G1", false, ""}, Row{3, "店L2", true, "推拿按摩"}}) {
        SCOPED_TRACE(r.name);
        auto shopRow = cell<vomo::IndexChannelListCell>(*page, 2, r.row);
        EXPECT_EQ(shopRow->shopNameLab->text(), r.name);
        EXPECT_EQ(shopRow->goodNoLab->text(), "12个商品");
        EXPECT_EQ(shopRow->salesVolumeOfMonthLab->text(), "月售7单");
        EXPECT_EQ(shopRow->nearByLab->text(), "350m");
        // A life-service shop hides its distance and shows its badge; an ordinary shop does the
        // reverse.
        EXPECT_EQ(shopRow->nearByLab->isHidden(), r.badge);
        EXPECT_EQ(shopRow->lifeChannelTitleBtn->isHidden(), !r.badge);
        EXPECT_EQ(shopRow->lifeChannelTitleBtn->titleForState(ui::Control::Normal).value_or(""),
                  r.badgeTitle);
    }
    EXPECT_EQ(page->sellerArray[0]->imgUrl, std::string(kImageBase) + "shop/L1.png");
}

TEST_F(LifeServiceChnanelVCTest, MissingCountsShowNothingAndFloorsWithoutItemsStillBringTheShops) {
    // A shop with only an id and a name tests the default for every missing field.
    json bare = {{"shopId", "B1"}, {"shopName", "无数店"}};
    json emptyFloors = {{"code", "0"},
                        {"obj", {{"config", {{"title", "生活服务"}}}, {"data", json::array()}}}};
    json noTotal = {{"code", "0"}, {"obj", {{"data", {bare}}, {"hasNext", 0}}}};
    const auto shops = jsonp(noTotal);
    auto page = open(jsonp(emptyFloors), &shops);
    // An empty floor list still leads to the shop request.
    EXPECT_EQ(dataSentTo(kLifeServiceShopPath).size(), 1u) << "the shops come without floors too";
    EXPECT_EQ(rows(*page), std::vector<long>{2});
    // A missing total leaves the count blank. A missing product count shows empty text, and a
    // missing sales count shows 0.
    EXPECT_EQ(cell<vomo::IndexTableViewCellMore>(*page, 0, 0)->moreTitleLbl->text(), "附近商家个");
    auto row = cell<vomo::IndexChannelListCell>(*page, 0, 1);
    EXPECT_EQ(row->goodNoLab->text(), "");
    EXPECT_EQ(row->nearByLab->text(), "");
    EXPECT_EQ(row->salesVolumeOfMonthLab->text(), "月售0单");
    // A missing isLifeService flag counts as false, so the distance label stays visible.
    EXPECT_FALSE(row->nearByLab->isHidden()) << "no flag: not a life service";

    // Floors that come back after a load without them are drawn in front of the shops.
    const auto one = jsonp(lifeServiceShops(json::array({lifeServiceShop("G1", false)})));
    refresh(*page, jsonp(lifeServiceFloors()), &one);
    // Floors that arrive on refresh go in front of the shops, and the shop list is replaced, not
    // appended.
    EXPECT_EQ(rows(*page), (std::vector<long>{1, 3, 2}));
    EXPECT_EQ(listed(*page), std::vector<std::string>{"G1"});
}

TEST_F(LifeServiceChnanelVCTest, ShopPagesAppendByThePageAskedAndAPullDownStartsOver) {
    auto page = openWithShops({lifeServiceShop("A", false), lifeServiceShop("B", false)}, 1);
    EXPECT_TRUE(footerShown(*page));
    // Each page loaded moves the counter to the page the next load-more will ask for.
    EXPECT_EQ(page->page, 2);
    loadMore(*page, jsonp(lifeServiceShops(json::array({lifeServiceShop("C", false)}), 1)));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B", "C"}));

    // A pull-down after two pages: the first page alone, even without a total in the channel config.
    const auto first =
        jsonp(lifeServiceShops({lifeServiceShop("A", false), lifeServiceShop("B", false)}, 1, "12"));
    // The refresh asks for page 1 again, replaces the list, and sets the counter back to 2.
    refresh(*page, jsonp(lifeServiceFloors()), &first);
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(page->page, 2);

    // Coming back from a shop home keeps the counter: the next load-more adds page 2.
    stack(0).pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    stack(0).popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(page->title(), "生活服务");
    // hasNext 0 hides the footer, and the new total of 12 shows in the title row.
    loadMore(*page, jsonp(lifeServiceShops(json::array({lifeServiceShop("C", false)}), 0, "12")));
    EXPECT_EQ(pagesAsked().back(), "2");
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(footerShown(*page));
    EXPECT_EQ(cell<vomo::IndexTableViewCellMore>(*page, 2, 0)->moreTitleLbl->text(), "附近商家12个");

    // A failed page leaves the list as it was.
    loadMore(*page, Reply::text("busy", 503));
    loadMore(*page, jsonp({{"code", "9"}}));
    EXPECT_EQ(listed(*page), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(page->errorTipView->isHidden());
}

TEST_F(LifeServiceChnanelVCTest, AnEmptyShopListSaysNoShopServesHereUnlessTheAirlineIsInTheGrid) {
    struct Case {
        bool airline;
        bool message;
    };
    // Each run pops its page so the next one starts afresh.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.airline);
        auto grid = lifeServiceGrid();
        if (c.airline) {
            grid.push_back(lifeServiceGridItem("岚川航空", "web", json::object()));
        }
        const auto none = jsonp(lifeServiceShops(json::array()));
        auto page = open(jsonp(lifeServiceFloors(grid)), &none);
        // An empty shop list sets kErrorNothingHere and drops the shop section in both runs. Only
        // whether the tip shows depends on the airline item.
        EXPECT_EQ(page->errorStatus, LifeServiceChnanelVC::kErrorNothingHere);
        EXPECT_EQ(rows(*page), (std::vector<long>{1, 3})) << "no shop section";
        EXPECT_EQ(page->errorTipView->isHidden(), !c.message);
        if (c.message) {
            EXPECT_EQ(page->errorLbl->text(), "附近无服务商家");
            EXPECT_TRUE(page->errorBtn->isHidden());
            // The tip is 300 down and 375 wide. The 120-wide picture sits at x 127.5, which is
            // (375 − 120) / 2, and 50 down. The label starts at 50 + 120 + 30 = 200.
            EXPECT_EQ(page->errorTipView->frame().y(), 300);
            EXPECT_EQ(page->errorTipView->frame().width(), 375);
            bool cat = false;
            for (const auto& sub : page->errorTipView->subviews()) {
                auto picture = std::dynamic_pointer_cast<ui::ImageView>(sub);
                cat = cat || (picture && picture->frame() == ui::Rect{127.5, 50, 120, 120});
            }
            EXPECT_TRUE(cat);
            EXPECT_EQ(page->errorLbl->frame().y(), 200) << "30 below the cat";
        }
        stack(0).popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(LifeServiceChnanelVCTest, ARefusalOffersAReloadThatStartsFromTheFirstPage) {
    // Floor code -1 shows the tip with a reload button and sends no shop request.
    auto page = open(jsonp({{"code", "-1"}}), nullptr);
    EXPECT_TRUE(dataSentTo(kLifeServiceShopPath).empty()) << "a refused floor load asks for no shops";
    EXPECT_FALSE(page->errorTipView->isHidden());
    EXPECT_EQ(page->errorStatus, LifeServiceChnanelVC::kErrorLoadFailed);
    EXPECT_EQ(page->errorLbl->text(), "数据加载失败");
    EXPECT_EQ(page->errorBtn->titleForState(ui::Control::Normal), "重新加载");

    // The counter is set to 3 to show that reload asks for page 1 anyway.
    page->page = 3;
    server.replyOnce(kLifeServiceFloorPath, jsonp(lifeServiceFloors()));
    // The shop refusal's msg goes into the error label, while the floors just loaded stay in the
    // table.
    server.replyOnce(kLifeServiceShopPath, jsonp({{"code", "-1"}, {"msg", "频道不存在"}}));
    page->errorBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    ASSERT_TRUE(waitForRequests(kLifeServiceShopPath, 1));
    settle();
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"1"});
    EXPECT_EQ(page->errorLbl->text(), "频道不存在") << "the shop refusal says why";
    EXPECT_FALSE(page->errorTipView->isHidden());
    EXPECT_EQ(rows(*page), (std::vector<long>{1, 3})) << "the floors stay under it";

    // Another code or no reply at all leaves the page as it was.
    refresh(*page, jsonp({{"code", "10001"}}), nullptr);
    refresh(*page, Reply::text("busy", 503), nullptr);
    EXPECT_EQ(rows(*page), (std::vector<long>{1, 3}));
    EXPECT_EQ(dataSentTo(kLifeServiceShopPath).size(), 1u);
}

TEST_F(LifeServiceChnanelVCTest, GridItemsAndShopRowsOpenTheirScreens) {
    auto page = openWithShops(json::array({lifeServiceShop("S7", true, "家政保洁")}));
    // Grid rows are in section 1. slot picks the left (0) or right (1) button of the row.
    auto tapSlot = [&](long row, long slot) {
        auto grid = cell<vomo::LifeServiceCell>(*page, 1, row);
        dynamic_cast<ui::Button&>(*grid->viewWithTag(vomo::LifeServiceCell::kButtonTag + slot))
            .sendActionsForControlEvents(ui::Control::TouchUpInside);
    };
    // A channelPage target opens IndexChannelVC with params.channelId.
    tapSlot(0, 0);
    auto channel = opened<vomo::IndexChannelVC>();
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->channelId, "CH03");
    tapSlot(0, 1);
    auto activity = opened<vomo::IndexActivityVC>();
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->promotionId, "PR03");
    // productDetail with empty params opens GoodsDetail with an empty commoSkuNo and pushFromWhere
    // 4.
    tapSlot(1, 0);
    auto detail = opened<vomo::GoodsDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "") << "no parameters, no goods number";
    EXPECT_EQ(detail->pushFromWhere, 4);
    // The state "2" item opens nothing. The cell handed it over, so the page holds it back.
    tapSlot(1, 1);
    EXPECT_EQ(opened<ui::ViewController>(), nullptr) << "a channel not open yet";
    // A web target opens GoodsTuwenDetailVC with the webUrl and the item's title.
    tapSlot(2, 0);
    auto web = opened<vomo::GoodsTuwenDetailVC>();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->pushFromWhere, 0);
    EXPECT_EQ(web->htmlString, "http://127.0.0.1:1/wap/helpcenter.html");
    EXPECT_EQ(web->titileStr, "服务指南");

    // The banner's only item carries a productId, which becomes commoSkuNo.
    page->indexBannerCellBtnClick(cell<vomo::IndexBannerCell>(*page, 0, 0)->bannerArray[0]);
    detail = opened<vomo::GoodsDetail>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->commoSkuNo, "SKU100301");

    // Row 0 of the shop section is the title row, so shop rows start at 1.
    page->didSelectRowAtIndexPath(*page->mTableView, IndexPath{2, 0});
    EXPECT_EQ(opened<ui::ViewController>(), nullptr) << "the title row";
    page->didSelectRowAtIndexPath(*page->mTableView, IndexPath{2, 1});
    auto home = opened<vomo::SellerHome>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->outletId, "S7");
}

TEST_F(LifeServiceChnanelVCTest, LeavingCancelsTheLoadsAndALoginReloads) {
    showTabs({});
    // The floor reply is held back so the load is still pending when the page is covered.
    server.replyOnce(kLifeServiceFloorPath, Reply::heldBack(jsonp(lifeServiceFloors())));
    auto page = std::dynamic_pointer_cast<LifeServiceChnanelVC>(
        ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
            "LifeServiceChnanelVC"));
    page->channelId = "CH01";
    stack(0).pushViewController(page, false);
    ASSERT_TRUE(runUntil([&] { return dataSentTo(kLifeServiceFloorPath).size() == 1; }));
    // Covering the page cancels its loads. The released reply must then fill nothing and start no
    // shop request.
    stack(0).pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    server.releaseHeld();
    settle();
    EXPECT_TRUE(page->sectionArray.empty()) << "the cancelled reply is not applied";
    EXPECT_TRUE(dataSentTo(kLifeServiceShopPath).empty());
    stack(0).popViewControllerAnimated(false);
    settle();

    server.replyOnce(kLifeServiceFloorPath, jsonp(lifeServiceFloors()));
    server.replyOnce(kLifeServiceShopPath,
                     jsonp(lifeServiceShops(json::array({lifeServiceShop("A", false)}))));
    // A logout notice does not reload. A login notice reloads floors and then shops.
    platform::foundation::NotificationCenter::defaultCenter().post("UserLoginOrLogoutSuccess", nullptr,
                                                                   json{{"LoginOrLogout", "logoutsuccess"}});
    settle();
    EXPECT_EQ(dataSentTo(kLifeServiceFloorPath).size(), 1u) << "a logout changes nothing";
    platform::foundation::NotificationCenter::defaultCenter().post("UserLoginOrLogoutSuccess", nullptr,
                                                                   json{{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(waitForRequests(kLifeServiceShopPath, 1));
    settle();
    EXPECT_EQ(listed(*page), std::vector<std::string>{"A"});
}

}  // namespace
