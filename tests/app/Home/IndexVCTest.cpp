/*
 * Tests the home page controller against a stubbed server. Each test queues floor, recommendation
 * or address replies on the fixture's server, shows the page, lets its requests settle, and then
 * checks the request bodies, the error view, the table's sections, rows and heights, and the cells
 * built for each floor style. The helpers build reply payloads: goods and flash-sale items, and
 * floor lists mixing known and unknown styles. Other helpers write a place into the cache that the
 * page reads when it appears. Later tests drive the page through its own entry points: reloading,
 * paging, picking a place, posting notifications, and advancing the clock to end a sale.
 */
#include "app/Home/IndexVC.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Home/IndexBlockCell.h"
#include "app/Home/IndexNormalCell.h"
#include "app/Home/IndexSeckillBlockCell.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/FloorCellData.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "tests/app/Home/IndexVCFixture.h"

namespace {

namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::AppCacheManager;
using vomo::IndexVC;
using vomo::LocationModel;
using Reply = vomo::test::TestServer::Reply;

// Expected row and header heights below are computed from this width, so it has to equal the width
// the page lays out at; for example, a banner row is 375 * 0.4 = 150.
constexpr double kScreenWidth = 375;

// Builds count goods items whose titles and product ids are prefix followed by the index, so
// goods(3, "promo") yields promo0, promo1 and promo2, all sharing one price and one picture.
json goods(int count, const std::string& prefix) {
    auto items = json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back({{"title", prefix + std::to_string(i)},
                         {"price", "12.5"},
                         {"imgUrl", prefix + ".png"},
                         {"to", "productDetail"},
                         {"params", {{"productId", prefix + std::to_string(i)}}}});
    }
    return items;
}

// Builds count flash-sale items in state "1" that share one remaining-time string; the tests read
// that string as milliseconds, so "3000" ends three seconds after the reply arrives.
json saleItems(int count, const std::string& timeRemain) {
    auto items = json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back(
            {{"title", "秒杀" + std::to_string(i)},
             {"imgUrl", "s.png"},
             {"secKill", {{"secKillState", "1"}, {"timeRemain", timeRemain}, {"timeRemainName", "距结束"}}}});
    }
    return items;
}

/// Every floor style the page knows, and one it does not.
json mixedFloors() {
    // The position in this array is what the page records per style: banner 0, secKill 1, channel
    // 2, promotion 3, nearbyCoupon 4, s004 5, and the unknown style at 6.
    return json::array({
        {{"floorStyle", "banner"}, {"floorCellData", goods(2, "banner")}},
        {{"floorStyle", "secKill"}, {"floorCellData", saleItems(1, "5000")}},
        {{"floorStyle", "channel"}, {"floorCellData", goods(9, "channel")}},
        {{"floorStyle", "promotion"},
         {"floorTitle", "本周特惠"},
         {"floorIcon", "floor/hot.png"},
         {"to", "promotionPage"},
         {"params", {{"promotionId", "12"}}},
         {"floorCellData", goods(3, "promo")},
         {"bannerData", goods(2, "promoBanner")}},
        {{"floorStyle", "nearbyCoupon"}, {"floorCellData", json::array({{{"imgUrl", "c.png"}}})}},
        {{"floorStyle", "s004"}, {"floorCellData", saleItems(4, "3725000")}},
        {{"floorStyle", "xyz"}, {"floorCellData", goods(1, "x")}},
    });
}

// The smallest successful floor list, a single banner floor with one item, used wherever a test
// only needs the page to load.
json bannerOnly() {
    return json::array({{{"floorStyle", "banner"}, {"floorCellData", goods(1, "banner")}}});
}

// Writes the place through cacheUserLocationModelTofile with a fixed city; the tests then expect
// the page to show name as its title and to send these coordinates.
void cacheLocation(double latitude, double longitude, const std::string& name) {
    LocationModel place;
    place.city = "海口市";
    place.name = name;
    place.latitude = latitude;
    place.longitude = longitude;
    AppCacheManager::cacheUserLocationModelTofile(place);
}

// The fixture supplies the stub server, the window and navigation stack, showHome, settle and the
// clock; this subclass only adds a way to name the cell at a row.
class IndexVCTest : public vomo::test::IndexVCFixture {
  protected:
    // Returns the runtime class name of the cell the table builds at path, or "none" when the
    // table builds none, so a missing row fails as a readable mismatch.
    std::string cellClass(IndexVC& home, IndexPath path) {
        auto cell = home.mTableView->cellForRowAtIndexPath(path);
        return cell ? cell->className() : std::string("none");
    }
};

// With nothing cached, the page asks for floors at 0,0 and shows the select-an-area prompt; the
// expected strings carry six decimals with single-precision rounding, so 114.515 is sent as
// 114.514999.
TEST_F(IndexVCTest, AsksForTheFloorsOfTheCachedLocationOrOfNone) {
    server.reply(kFloorPath, floors(bannerOnly()));
    auto home = showHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->flashLbl->text(), "请选择区域");
    auto sent = requestsTo(kFloorPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(dataOf(sent[0]), (json{{"latitude", "0.000000"}, {"longitude", "0.000000"}}));
    // The recommendations follow at once for the same place (no promotion floor).
    auto recommend = requestsTo(kRecommendPath);
    ASSERT_EQ(recommend.size(), 1u);
    EXPECT_EQ(
        dataOf(recommend[0]),
        (json{{"latitude", "0.000000"}, {"longitude", "0.000000"}, {"pageNo", "1"}, {"pageSize", "10"}}));

    // Only the last-located place is cached: it becomes the chosen one.
    window.reset();
    server.clearRequests();
    LocationModel located;
    located.city = "石家庄市";
    located.address = "中山东路";
    located.latitude = 38.042;
    located.longitude = 114.515;
    AppCacheManager::cacheUserLocationModelTofile3(located);
    home = showHome();
    EXPECT_EQ(home->flashLbl->text(), "中山东路");
    sent = requestsTo(kFloorPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(dataOf(sent[0]), (json{{"latitude", "38.042000"}, {"longitude", "114.514999"}}));
    ASSERT_NE(AppCacheManager::getUserLocationModelFromCache(), nullptr);
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache()->address, "中山东路");
}

// One floor reply and the page state it must leave: errorStatus, the error label and button title,
// whether the error view shows, whether cell {0,0} is rebuilt, and the section count afterwards.
struct ReplyCase {
    const char* name;
    Reply reply;
    long status;
    const char* label;
    const char* button;
    bool errorShown;
    bool redrawn;
    long sections;
};

TEST_F(IndexVCTest, EachFloorReplyEndsInItsErrorViewOrTable) {
    // A "10001" code gives status 202 and the change-address button, and it keeps the banner table
    // untouched. Codes "-1" and "2" both give status 300 with the generic failure label, even when
    // the reply carries its own message. An empty floor list shows no error and leaves zero
    // sections.
    const ReplyCase cases[] = {
        {"not served", jsonp({{"code", "10001"}, {"msg", "x"}}), 202, "当前位置未开通到家服务", "切换地址",
         true, false, 1},
        {"refused with a message", jsonp({{"code", "-1"}, {"msg", "系统繁忙"}}), 300, "数据加载失败",
         "重新加载", true, true, 1},
        {"other code", jsonp({{"code", "2"}}), 300, "数据加载失败", "重新加载", true, true, 1},
        {"no floors", floors(json::array()), 0, "", "", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two replies are queued per case: the banner list is consumed by showHome, and c.reply by
        // the explicit getHomeFloorData below.
        server.replyOnce(kFloorPath, floors(bannerOnly()));
        server.replyOnce(kFloorPath, c.reply);
        auto home = showHome();
        ASSERT_EQ(home->mTableView->numberOfSections(), 1);
        auto before = home->mTableView->cellForRowAtIndexPath({0, 0});
        home->getHomeFloorData();
        settle();
        EXPECT_EQ(home->errorTipView->isHidden(), !c.errorShown);
        if (c.errorShown) {
            EXPECT_EQ(home->errorStatus, c.status);
            EXPECT_EQ(home->errorLbl->text(), c.label);
            EXPECT_EQ(home->errorBtn->currentTitle(), c.button);
        }
        EXPECT_EQ(home->mTableView->numberOfSections(), c.sections);
        if (c.sections > 0) {
            // Comparing cell pointers tells a rebuilt table from one left as it was; only the
            // "10001" case keeps the earlier cell.
            EXPECT_EQ(home->mTableView->cellForRowAtIndexPath({0, 0}) != before, c.redrawn);
        }
        // Dropping the window discards this page, so the next case starts with a fresh one.
        window.reset();
    }
}

TEST_F(IndexVCTest, AFailedLoadShowsItsErrorAndTheButtonLoadsAgain) {
    // A closed connection fails the first load only; the persistent banner reply then serves the
    // reload that the button triggers.
    server.replyOnce(kFloorPath, Reply::closed());
    server.reply(kFloorPath, floors(bannerOnly()));
    auto home = showHome();
    EXPECT_FALSE(home->errorTipView->isHidden());
    EXPECT_EQ(home->errorStatus, 300);
    EXPECT_FALSE(home->errorLbl->text().empty());
    // A transport failure uses its own error text rather than the generic label shown for a bad
    // reply code.
    EXPECT_NE(home->errorLbl->text(), "数据加载失败") << "the transport error's own text";
    EXPECT_EQ(home->mTableView->numberOfSections(), 0);

    ASSERT_TRUE(home->errorBtn->tap());
    settle();
    EXPECT_TRUE(home->errorTipView->isHidden());
    EXPECT_EQ(home->mTableView->numberOfSections(), 1);
}

// A not-served reply shows its label and a 120-point-wide image named "cat". Tapping the
// change-address button presents a navigation stack topped by the address picker.
TEST_F(IndexVCTest, ThePlaceNotServedOffersThePicker) {
    server.reply(kFloorPath, jsonp({{"code", "10001"}}));
    auto home = showHome();
    EXPECT_TRUE(ui::ScreenDriver::findViewByText("当前位置未开通到家服务") != nullptr);
    auto* cat = ui::ScreenDriver::findView([](const ui::View& v) {
        auto* image = dynamic_cast<const ui::ImageView*>(&v);
        return image && image->image() && image->image()->name() == "cat";
    });
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->frame().size.width, 120);
    ASSERT_TRUE(ui::ScreenDriver::tapText("切换地址"));
    loop().runUntilIdle();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<vomo::SwitchAddressVC>(stack->topViewController()), nullptr);
}

// Sections follow the floor order of the reply, but the secKill floor gets no section and the
// unknown style is dropped, which leaves five sections out of seven floors.
TEST_F(IndexVCTest, TheFloorsBecomeSectionsByTheirPositionInTheReply) {
    server.reply(kFloorPath, floors(mixedFloors()));
    auto home = showHome();
    const auto& s = home->sections;
    using Entry = std::pair<std::string, std::string>;
    EXPECT_EQ(
        s.allSectionIndexArr,
        (std::vector<Entry>{
            {"banner", "0"}, {"channel", "2"}, {"promotion", "3"}, {"nearbyCoupon", "4"}, {"s004", "5"}}));
    EXPECT_EQ(s.afterSeckillDic.count("1"), 1u) << "kept though it has no section";
    // The floors include a promotion, so no recommendation request is made at load time.
    EXPECT_TRUE(requestsTo(kRecommendPath).empty()) << "a promotion floor holds the recommendations back";

    auto& table = *home->mTableView;
    ASSERT_EQ(table.numberOfSections(), 5);
    struct RowCase {
        IndexPath path;
        const char* kind;
        double height;
    };
    // Promotion rows trace as 44 for the title row, 375 * 0.33 + 64 = 187.75 for the goods block,
    // and 375 * 0.246 = 92.25 for its pictures; the s004 sale row is 375 * 0.41 / 0.95.
    const RowCase rows[] = {
        {{0, 0}, "IndexBannerCell", kScreenWidth * 0.4},
        {{1, 0}, "IndexMenuCell", 180},
        {{2, 0}, "IndexNormalCell", 44},
        {{2, 1}, "IndexBlockCell", kScreenWidth * 0.33 + 64},
        {{2, 2}, "IndexBlockBannerCell", kScreenWidth * 0.246},
        {{3, 0}, "IndexNearbyCouponsCell", kScreenWidth * 0.246},
        {{4, 0}, "IndexSeckillBlockCell", kScreenWidth * 0.41 / 0.95},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        EXPECT_EQ(cellClass(*home, r.path), r.kind);
        EXPECT_EQ(table.heightForRow(r.path), r.height);
    }
    // The promotion section holds three rows: a title row, one block for all three goods, and one
    // row for its banner pictures.
    EXPECT_EQ(table.numberOfRowsInSection(2), 3);
    // DBL_MIN serves as a header height of effectively zero; only the promotion section gets a
    // 5-point gap above it.
    EXPECT_EQ(table.heightForHeader(0), DBL_MIN);
    EXPECT_EQ(table.heightForHeader(1), DBL_MIN);
    EXPECT_EQ(table.heightForHeader(2), 5);
    EXPECT_EQ(table.heightForFooter(4), DBL_MIN);

    // The title row takes its label and icon from the floor itself, resolves the icon under
    // /o2o_img on the server, and carries the first goods item as its model.
    auto header = std::dynamic_pointer_cast<vomo::IndexNormalCell>(table.cellForRowAtIndexPath({2, 0}));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->titileLbl->text(), "本周特惠");
    EXPECT_EQ(header->imgV->imageAddress, server.url("/o2o_img/floor/hot.png"));
    ASSERT_NE(header->model, nullptr);
    EXPECT_EQ(header->model->title, "promo0");
    auto sale = std::dynamic_pointer_cast<vomo::IndexSeckillBlockCell>(table.cellForRowAtIndexPath({4, 0}));
    ASSERT_NE(sale, nullptr);
    // A remaining time of 3725000 ms is 3725 s, which is 1 h 2 min 5 s, so the three labels read
    // 01, 02 and 05.
    EXPECT_EQ(sale->hourLabel->text() + sale->minLabel->text() + sale->secLabel->text(), "010205");
    auto block = std::dynamic_pointer_cast<vomo::IndexBlockCell>(table.cellForRowAtIndexPath({2, 1}));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->dataArray.size(), 3u);
}

// With no banner floor, section 0's header becomes a default picture of banner height, 150. A
// channel floor of 4 goods gets a 92-point row here, while the 9-goods floor above got 180.
TEST_F(IndexVCTest, WithoutABannerFloorTheDefaultPictureHeadsThePage) {
    server.reply(kFloorPath,
                 floors(json::array({{{"floorStyle", "channel"}, {"floorCellData", goods(4, "c")}},
                                     {{"floorStyle", "promotion"}, {"bannerData", goods(1, "pb")}},
                                     {{"floorStyle", "nearbyCoupon"}, {"floorCellData", json::array()}}})));
    auto home = showHome();
    auto& table = *home->mTableView;
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.heightForHeader(0), kScreenWidth * 0.4);
    auto headerView = table.headerView(0);
    ASSERT_NE(headerView, nullptr);
    auto* picture = dynamic_cast<ui::ImageView*>(headerView->subviews().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image()->name(), "青禾到家轮播图默认");
    EXPECT_EQ(table.heightForRow({0, 0}), 92);
    // A promotion floor with pictures but no goods: its header and its pictures, no empty goods row.
    EXPECT_EQ(table.numberOfRowsInSection(1), 2);
    EXPECT_EQ(cellClass(*home, {1, 1}), "IndexBlockBannerCell");
    // An empty nearby-coupon floor takes no room and its tap does nothing.
    EXPECT_EQ(table.heightForRow({2, 0}), 0);
    // tapRowAtIndexPath still returns true for the zero-height coupon row; the comment above
    // states that the tap does nothing.
    EXPECT_TRUE(table.tapRowAtIndexPath({2, 0}));
}

// Recommended items are cut into rows of three and never refilled across pages: 10 items give
// 3,3,3,1, and the next 5 items append 3,2 instead of topping up the last row.
TEST_F(IndexVCTest, RecommendationsComeInRowsOfThreePageByPage) {
    server.reply(kFloorPath, floors(bannerOnly()));
    server.replyOnce(kRecommendPath, recommendations(10, 1));
    server.replyOnce(kRecommendPath, recommendations(5, 0, 10));
    auto home = showHome();
    auto rowSizes = [&] {
        std::vector<std::size_t> sizes;
        for (const auto& row : *home->sections.recommendArray) {
            sizes.push_back(row.size());
        }
        return sizes;
    };
    // After the first page, _page is already 2, and a recommend floor is added after banner under
    // the key "1".
    EXPECT_EQ(rowSizes(), (std::vector<std::size_t>{3, 3, 3, 1}));
    EXPECT_EQ(home->_page, 2);
    EXPECT_EQ(home->sections.allFloorArr, (std::vector<std::string>{"banner", "recommend"}));
    EXPECT_EQ(home->sections.afterRecommendDic.count("1"), 1u);
    auto& table = *home->mTableView;
    // The section has one title row of height 44 and four item rows of (375 - 3) / 3 + 64 = 188.
    ASSERT_EQ(table.numberOfRowsInSection(1), 5);
    EXPECT_EQ(table.heightForRow({1, 0}), 44);
    EXPECT_EQ(table.heightForRow({1, 4}), (kScreenWidth - 3) / 3 + 64);
    EXPECT_NE(ui::ScreenDriver::findViewByText("为你推荐"), nullptr);

    // loadMore asks for pageNo 2. That page's reply is built with 0 as its second argument, and
    // afterwards the footer reports no more data.
    home->loadMore();
    settle();
    EXPECT_EQ(dataOf(requestsTo(kRecommendPath).back())["pageNo"], "2");
    EXPECT_EQ(rowSizes(), (std::vector<std::size_t>{3, 3, 3, 1, 3, 2}));
    EXPECT_EQ(home->sections.allFloorArr.size(), 2u) << "later pages add rows, not sections";
    EXPECT_EQ(table.numberOfRowsInSection(1), 7);
    EXPECT_EQ(ui::RefreshAutoFooter::footerOf(table)->state(), ui::RefreshState::NoMoreData);

    // A pull-down starts over: the footer pages again.
    server.replyOnce(kRecommendPath, recommendations(2, 1));
    // refreshData replaces the rows with the new first page, so a list that held six rows now
    // holds one row of two, and the footer can page again.
    home->refreshData();
    settle();
    EXPECT_EQ(rowSizes(), (std::vector<std::size_t>{2}));
    EXPECT_NE(ui::RefreshAutoFooter::footerOf(table)->state(), ui::RefreshState::NoMoreData);
}

// When a promotion floor is present, the first recommendation page is requested only by loadMore,
// and the recommend floor is then appended after the promotion.
TEST_F(IndexVCTest, APromotionFloorHoldsTheRecommendationsUntilThePullUp) {
    server.reply(
        kFloorPath,
        floors(json::array(
            {{{"floorStyle", "promotion"}, {"floorTitle", "特惠"}, {"floorCellData", goods(2, "p")}}})));
    server.replyOnce(kRecommendPath, recommendations(1, 0));
    auto home = showHome();
    EXPECT_TRUE(requestsTo(kRecommendPath).empty());
    EXPECT_FALSE(home->sections.hasStyle("recommend"));
    home->loadMore();
    settle();
    EXPECT_EQ(requestsTo(kRecommendPath).size(), 1u);
    EXPECT_EQ(home->sections.allFloorArr, (std::vector<std::string>{"promotion", "recommend"}));
}

// Two floor loads are in flight at once, and the slower reply is delayed 0.3 s. In both arrival
// orders the page must request recommendations once and list 4 items once, as rows 3 and 1.
TEST_F(IndexVCTest, OverlappingLoadsListTheFirstPageOnce) {
    // Each pass shows a fresh page, so the replies queued for one order never reach the other.
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "the older reply first" : "the newer reply first");
        server.replyOnce(kFloorPath, floors(bannerOnly()));
        auto home = showHome();
        server.clearRequests();
        auto slow = floors(bannerOnly());
        slow.delaySeconds = 0.3;
        server.replyOnce(kFloorPath, olderFirst ? floors(bannerOnly()) : slow);
        server.replyOnce(kFloorPath, olderFirst ? slow : floors(bannerOnly()));
        server.replyOnce(kRecommendPath, recommendations(4, 0));
        home->getHomeFloorData();
        home->getHomeFloorData();
        settle();
        EXPECT_EQ(requestsTo(kRecommendPath).size(), 1u);
        ASSERT_EQ(home->sections.recommendArray->size(), 2u);
        EXPECT_EQ(home->sections.recommendArray->front().size(), 3u);
        window.reset();
    }
}

TEST_F(IndexVCTest, TheAddressTitleOpensThePickerAndThePickedPlaceIsLoaded) {
    // The member-address reply is wrapped in a JSONP-style callback, "0(...)"; its single address
    // is the one the picker lists at row {1, 0}.
    server.reply("/dezi/member/getmemberaddress.ihtml",
                 Reply::text(R"(0({"code":"0","obj":[{"addressNo":"1","province":"海南省","city":"海口市",
                   "address":"海甸岛五西路8号","realName":"王芳","cellphone":"13800138000","isdefault":"1",
                   "lat":20.05,"lng":110.33}]}))"));
    server.reply(kFloorPath, floors(bannerOnly()));
    cacheLocation(20.03, 110.34, "人民广场");
    auto home = showHome();
    EXPECT_EQ(home->flashLbl->text(), "人民广场");

    ASSERT_TRUE(ui::ScreenDriver::tapText("人民广场"));
    loop().runUntilIdle();
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(home->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto picker = std::dynamic_pointer_cast<vomo::SwitchAddressVC>(stack->topViewController());
    ASSERT_NE(picker, nullptr);
    // The picker is handed the page as its delegate and the cached place as its starting model.
    EXPECT_EQ(picker->delegate.lock().get(), static_cast<vomo::SwitchAddressVCDelegate*>(home.get()));
    ASSERT_NE(picker->locationModel, nullptr);
    EXPECT_EQ(picker->locationModel->name, "人民广场");

    server.clearRequests();
    // The tap waits until the picker's table has both sections, since the address section comes
    // from an asynchronous request.
    ASSERT_TRUE(runUntil([&] { return picker->mTableView->numberOfSections() == 2; }));
    ASSERT_TRUE(ui::ScreenDriver::tapRow(picker->mTableView.get(), IndexPath{1, 0}));
    loop().runUntilIdle();
    settle();
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(home->flashLbl->text(), "海甸岛五西路8号");
    const auto sent = requestsTo(kFloorPath);
    ASSERT_FALSE(sent.empty());
    // Picking an address dismisses the picker, titles the page with the street address, and loads
    // floors for that address's coordinates after single-precision rounding.
    EXPECT_EQ(dataOf(sent.back()), (json{{"latitude", "20.049999"}, {"longitude", "110.330002"}}));
    EXPECT_EQ(requestsTo(kRecommendPath).size(), 1u) << "the two reports of one pick list page 1 once";

    // The arrow opens the picker too.
    auto arrow = home->locationRigthImageView;
    // The arrow image beside the title is a second tap target for the same picker.
    ASSERT_TRUE(ui::ScreenDriver::tap(arrow.get()));
    loop().runUntilIdle();
    EXPECT_NE(home->presentedViewController(), nullptr);
}

TEST_F(IndexVCTest, FollowsTheChosenPlaceTheLoginAndTheLogout) {
    server.reply(kFloorPath, floors(bannerOnly()));
    auto home = showHome();
    auto floorRequests = [&] { return requestsTo(kFloorPath).size(); };
    ASSERT_EQ(floorRequests(), 1u);
    auto& center = platform::foundation::NotificationCenter::defaultCenter();

    // A place without a city is ignored: no request, no title change, and nothing cached.
    auto noCity = std::make_shared<LocationModel>();
    noCity->city = "";
    noCity->addressName = "无名之地";
    home->passSwitchAddressVCModel(noCity);
    EXPECT_EQ(floorRequests(), 1u);
    EXPECT_EQ(home->flashLbl->text(), "请选择区域");
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);

    auto picked = std::make_shared<LocationModel>();
    picked->city = "海口市";
    picked->addressName = "万绿园";
    picked->name = "万绿园北门";
    picked->latitude = 20.04;
    // An accepted place is titled by addressName, not by name, and it reloads floors for its
    // latitude.
    home->passSwitchAddressVCModel(picked);
    settle();
    EXPECT_EQ(floorRequests(), 2u);
    EXPECT_EQ(home->flashLbl->text(), "万绿园");
    EXPECT_EQ(dataOf(requestsTo(kFloorPath).back())["latitude"], "20.040001");

    // The change-address notification reloads from the cached place and resets _page to 1.
    cacheLocation(20.05, 110.3, "国贸中心");
    center.post("UserHasChangeAddress");
    settle();
    EXPECT_EQ(floorRequests(), 3u);
    EXPECT_EQ(home->flashLbl->text(), "国贸中心");
    EXPECT_EQ(home->_page, 1);

    // Only the values "loginsuccess" and "logoutsuccess" are acted on; any other value leaves
    // isLoginOutBool false and sends nothing.
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "something"}});
    EXPECT_EQ(floorRequests(), 3u);
    EXPECT_FALSE(home->isLoginOutBool);
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "loginsuccess"}});
    settle();
    EXPECT_EQ(floorRequests(), 4u);
    EXPECT_TRUE(home->isLoginOutBool);

    // A logout sends no request right away; the reload waits for the page's next appearance.
    center.post("UserLoginOrLogoutSuccess", nullptr, json{{"LoginOrLogout", "logoutsuccess"}});
    settle();
    EXPECT_EQ(floorRequests(), 4u);
    // The logout removed the chosen place; the next appearance loads again, without the indicator.
    AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile);
    // Leaving the page sets isHideWaitViewBool; coming back reloads the floors and clears it, and
    // with the place cleared the title falls back to the select-an-area prompt.
    auto other = std::make_shared<platform::ui::ViewController>();
    navigation->pushViewController(other, false);
    loop().runUntilIdle();
    EXPECT_TRUE(home->isHideWaitViewBool);
    navigation->popViewControllerAnimated(false);
    loop().runUntilIdle();
    settle();
    EXPECT_EQ(floorRequests(), 5u);
    EXPECT_FALSE(home->isHideWaitViewBool);
    EXPECT_EQ(home->flashLbl->text(), "请选择区域");
}

// A two-item s004 floor whose sale ends 3 s after each reply, with that same reply served on every
// reload.
TEST_F(IndexVCTest, AFlashSaleThatEndsReloadsThePageOnce) {
    server.reply(kFloorPath,
                 floors(json::array({{{"floorStyle", "s004"}, {"floorCellData", saleItems(2, "3000")}}})));
    auto home = showHome();
    auto floorRequests = [&] { return requestsTo(kFloorPath).size(); };
    ASSERT_EQ(floorRequests(), 1u);
    // The row leaves the screen: its countdown stops, yet the end of the sale still reloads the page.
    home->mTableView->scrollRowOutOfView({0, 0});
    advance(3);
    settle();
    EXPECT_EQ(floorRequests(), 2u);
    // The reply's new sale: the block on screen and the page's own timer report its end once between them.
    advance(2);
    settle();
    // Two seconds after the reload, the new sale has one second left, so no request is made yet.
    EXPECT_EQ(floorRequests(), 2u);
    advance(2);
    settle();
    // At four seconds the new sale has ended and exactly one reload follows, even though both the
    // visible block and the page timer saw the end.
    EXPECT_EQ(floorRequests(), 3u);
    advance(0.5);
    settle();
    // Half a second later there is still no extra request; a second reload from the other timer
    // would raise the count to 4.
    EXPECT_EQ(floorRequests(), 3u);
}

}  // namespace
