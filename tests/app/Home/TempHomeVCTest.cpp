/*
 * Tests the page that lists shops for the delivery location. It takes its place from the cached
 * location or, without one, from the geocoded position, sends the city to the shops search path,
 * and shows the reply either as rows or as an error view whose text and button depend on the
 * status. Each case caches or geocodes a place, queues replies on the shared test server and opens
 * the page on the first tab through open(). It then reads the title button, the table rows, the
 * error view and the data each shops request carried. The permission question starts unanswered,
 * and cases change it through LocationSystem to start locating.
 */
#include "app/Home/TempHomeVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Common/NearbyMerchantsCell.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "tests/app/Shop/ShopFixture.h"

namespace {

namespace fd = platform::foundation;
namespace services = platform::services;
namespace ui = platform::ui;
using nlohmann::json;
using ui::IndexPath;
using vomo::TempHomeVC;
using Reply = vomo::test::TestServer::Reply;

// Every shops request goes to this path; citiesAsked() and the request counts read only requests
// sent here.
constexpr const char* kTempHomeShopsPath = "/dezi/panoinfo/searchOutlets.ihtml";
// One place for the map script's geocoder; its name is what the page and the cache take once a fix
// at these coordinates is geocoded.
constexpr const char* kTempHomePlaces =
    R"({"places":[{"name":"万绿园","address":"滨海大道61号","province":"海南省","city":"海口市",
        "district":"龙华区","streetName":"滨海大道","streetNumber":"61号","latitude":20.0452,
        "longitude":110.3301}]})";
// The cityName value a shops request carries for a place in the cached city, as the tests compare
// it.
constexpr const char* kHaikouOnce = "%E6%B5%B7%E5%8F%A3%E5%B8%82";

// Builds one shop of a reply. sendPrice defaults to 20, and a null sendPrice leaves the key out,
// which is how a missing price is sent. For example ("1", "A店") gives outletId "1", url
// "shop/1.png", fullAddress "A店地址" and sendPrice 20.
json tempHomeShop(const std::string& id, const std::string& name, json sendPrice = 20) {
    json shop = {{"outletId", id},
                 {"outletName", name},
                 {"url", "shop/" + id + ".png"},
                 {"fullAddress", name + "地址"}};
    if (!sendPrice.is_null()) {
        shop["sendPrice"] = sendPrice;
    }
    return shop;
}

/// The shops as the page's own back end sends them, under "obj"."pageFinder"."rows".
json pageFinderReply(json rows) {
    return {{"code", "0"}, {"obj", {{"pageFinder", {{"rows", std::move(rows)}}}}}};
}
/// The shops as the sample back end sends them, "obj" itself.
json listReply(json rows) {
    return {{"code", "0"}, {"obj", std::move(rows)}};
}

class TempHomeVCTest : public vomo::test::ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        vomo::AppCacheManager::resetClassInitialization();
        fd::DeviceInfo info = fd::Device::current();
        // Pins the reported system version for every case; TearDown puts the device back with
        // Device::reset after the fixture's own teardown.
        info.systemVersion = "9.3.5";
        fd::Device::setCurrent(info);
        // Until a case says otherwise the shopper has not answered the permission question.
        services::LocationSystem::shared().setAuthorizationStatus(
            services::kAuthorizationStatusNotDetermined);
    }
    void TearDown() override {
        ShopFixture::TearDown();
        fd::Device::reset();
    }

    // A delivery place with fixed coordinates whose address is its name plus "路"; only the name
    // and the city vary between cases.
    static vomo::LocationModel place(const std::string& name, const std::string& city) {
        vomo::LocationModel model;
        model.name = name;
        model.address = name + "路";
        model.city = city;
        model.latitude = 20.0301;
        model.longitude = 110.3412;
        return model;
    }

    // Shows the tab screens, then pushes a new page from the "First" storyboard onto the first
    // tab's stack without animation and settles before handing the page back.
    std::shared_ptr<TempHomeVC> open() {
        showTabs({});
        auto page = std::dynamic_pointer_cast<TempHomeVC>(
            ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "TempHomeVC"));
        stack(0).pushViewController(page, false);
        settle();
        return page;
    }

    static std::string title(TempHomeVC& page) { return page.addrBtn->currentTitle(); }
    // Titles of every row in section 0, read through cell(); each row must be a
    // NearbyMerchantsCell, because the result of the cast is dereferenced.
    static std::vector<std::string> rows(TempHomeVC& page) {
        std::vector<std::string> out;
        for (long r = 0; r < page.mTableView->numberOfRowsInSection(0); ++r) {
            out.push_back(cell(page, r)->titleLbl->text());
        }
        return out;
    }
    static std::shared_ptr<vomo::NearbyMerchantsCell> cell(TempHomeVC& page, long row) {
        return std::dynamic_pointer_cast<vomo::NearbyMerchantsCell>(
            page.mTableView->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    // The cityName of each shops request in the order sent, with "?" where a request has none, so
    // its size is also the number of shops requests.
    std::vector<std::string> citiesAsked() const {
        std::vector<std::string> out;
        for (const auto& data : dataSentTo(kTempHomeShopsPath)) {
            out.push_back(data.value("cityName", "?"));
        }
        return out;
    }
};

TEST_F(TempHomeVCTest, ACachedLocationNamesThePageAndLoadsItsShopsBeforeThePermissionIsKnown) {
    vomo::AppCacheManager::cacheUserLocationModelTofile(place("国贸中心", "海口市"));
    server.reply(kTempHomeShopsPath,
                 jsonp(pageFinderReply(json::array({tempHomeShop("1001", "青禾便利店(国贸店)")}))));
    auto page = open();

    // Opening the page asks for when-in-use permission once, and the cached place loads shops
    // without waiting for the answer.
    EXPECT_EQ(services::LocationSystem::shared().whenInUseRequestCount(), 1) << "the question is still open";
    EXPECT_EQ(citiesAsked(), std::vector<std::string>{kHaikouOnce});
    EXPECT_EQ(dataSentTo(kTempHomeShopsPath)[0].value("pageSize", ""), "1000");
    // The title button shows the prefix "送至: " before the cached place's name.
    EXPECT_EQ(title(*page), "送至: 国贸中心");
    EXPECT_FALSE(page->mTableView->isHidden());
    EXPECT_EQ(rows(*page), std::vector<std::string>{"青禾便利店(国贸店)"});
    EXPECT_EQ(page->errorStatus, TempHomeVC::kShopsLoaded);

    // Allowed now: locating runs, but the cached location stays the page's.
    ASSERT_FALSE(services::MapScript::shared().loadPlacesJson(kTempHomePlaces));
    services::MapScript::shared().setUserPosition(services::LocationCoordinate2D{20.0452, 110.3301});
    services::LocationSystem::shared().setAuthorizationStatus(
        services::kAuthorizationStatusAuthorizedWhenInUse);
    settle();
    // Granting permission creates the locator, yet the title, the cache and the request count stay
    // as they were.
    ASSERT_TRUE(page->locator);
    EXPECT_EQ(title(*page), "送至: 国贸中心");
    EXPECT_EQ(vomo::AppCacheManager::getUserLocationModelFromCache()->name, "国贸中心");
    EXPECT_EQ(citiesAsked().size(), 1u);
    // The shops came before locating began: its spinner must not stay over the page.
    EXPECT_EQ(ui::ProgressHud::HUDForView(*page->view()), nullptr);
}

TEST_F(TempHomeVCTest, WithoutACachedLocationTheTitleWaitsAndNothingLoads) {
    auto page = open();
    // With no place, the title shows "...", the table stays hidden and no shops request goes out.
    EXPECT_EQ(title(*page), "...");
    EXPECT_TRUE(page->mTableView->isHidden());
    EXPECT_TRUE(citiesAsked().empty());
}

TEST_F(TempHomeVCTest, TheReplyDecidesTheStatusTheErrorViewAndTheRows) {
    // One reply of the shops search, with the status, error label, error button and rows it should
    // leave behind.
    struct Case {
        const char* name;
        Reply reply;
        long status;
        std::string label;   // empty: the error view stays hidden
        std::string button;  // empty: hidden
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases = {
        {"rows under pageFinder",
         jsonp(pageFinderReply({tempHomeShop("1", "A店"), tempHomeShop("2", "B店")})),
         TempHomeVC::kShopsLoaded,
         "",
         "",
         {"A店", "B店"}},
        {"rows as obj",
         jsonp(listReply(json::array({tempHomeShop("3", "C店")}))),
         TempHomeVC::kShopsLoaded,
         "",
         "",
         {"C店"}},
        {"no rows", jsonp(pageFinderReply(json::array())), 202, TempHomeVC::kNoShopsText, "切换地址", {}},
        {"refused", jsonp({{"code", "-1"}, {"msg", "x"}}), 202, TempHomeVC::kNoShopsText, "切换地址", {}},
        // Any other code keeps the status of the load before and replaces the rows all the same.
        {"login needed",
         jsonp({{"code", "1"}, {"obj", json::array()}}),
         TempHomeVC::kShopsLoaded,
         "",
         "",
         {}},
        // A failed load keeps the rows.
        {"not JSON", Reply::text("<html>"), 300, "?", "重新加载", {"旧店"}},
    };
    // Each case first loads one shop, "旧店", so that it shows whether a reply keeps the rows or
    // replaces them; a label of "?" accepts any non-empty error text.
    vomo::AppCacheManager::cacheUserLocationModelTofile(place("国贸中心", "海口市"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // replyOnce serves the seed reply to the page's first load only; the case's own reply is
        // queued after it for refreshData.
        server.replyOnce(kTempHomeShopsPath, jsonp(listReply(json::array({tempHomeShop("9", "旧店")}))));
        auto page = open();
        ASSERT_EQ(rows(*page), std::vector<std::string>{"旧店"});
        server.replyOnce(kTempHomeShopsPath, c.reply);
        page->refreshData();
        settle();
        EXPECT_EQ(page->errorStatus, c.status);
        // The error view is shown exactly when the case names a label.
        EXPECT_EQ(page->errorTipView->isHidden(), c.label.empty());
        if (!c.label.empty()) {
            if (c.label == "?") {
                EXPECT_FALSE(page->errorLbl->text().empty());
            } else {
                EXPECT_EQ(page->errorLbl->text(), c.label);
            }
            EXPECT_EQ(page->errorBtn->currentTitle(), c.button);
        }
        EXPECT_EQ(rows(*page), c.rows);
        // Dropping the tabs and settling closes this page, so the next case's open() starts from
        // new tabs.
        tabs.reset();
        settle();
    }
}

TEST_F(TempHomeVCTest, TheErrorViewOfEachStatusAndWhereItsButtonLeads) {
    vomo::AppCacheManager::cacheUserLocationModelTofile(place("国贸中心", "海口市"));
    // An empty row list gives status 202, whose button leads to the address picker.
    server.reply(kTempHomeShopsPath, jsonp(pageFinderReply(json::array())));
    auto page = open();
    ASSERT_EQ(page->errorStatus, 202);
    // 202: the button opens the address picker.
    ASSERT_TRUE(ui::ScreenDriver::tap(page->errorBtn.get()));
    settle();
    // The picker is presented modally over the tabs, wrapped in its own navigation controller with
    // SwitchAddressVC on top.
    auto* picker = dynamic_cast<ui::NavigationController*>(tabs->presentedViewController().get());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(dynamic_cast<vomo::SwitchAddressVC*>(picker->topViewController().get()));
    tabs->dismissViewControllerAnimated(false);
    settle();

    // From here on, the error view is driven directly: errorStatus and errorHandle are given each
    // status without a real locate failure or load.
    page->errorStatus = TempHomeVC::kSystemLocateFailed;
    page->errorHandle(TempHomeVC::kSystemLocateFailed, {});
    EXPECT_EQ(page->errorLbl->text(), "定位错误，请检查GPRS信号或重启手机");
    EXPECT_TRUE(page->errorBtn->isHidden());
    page->errorHandle(TempHomeVC::kLocateFailed, {});
    EXPECT_EQ(page->errorLbl->text(), "定位错误，请检查网络设置或重新定位");
    EXPECT_EQ(page->errorBtn->currentTitle(), "重新定位");
    EXPECT_FALSE(page->errorBtn->isHidden());
    page->errorHandle(300, {});
    EXPECT_EQ(page->errorLbl->text(), "数据加载失败");
    page->errorHandle(TempHomeVC::kShopsLoaded, {});
    EXPECT_TRUE(page->errorTipView->isHidden());
}

TEST_F(TempHomeVCTest, RowsShowNameAddressAndFreeDeliveryAndOpenTheShopHome) {
    vomo::AppCacheManager::cacheUserLocationModelTofile(place("国贸中心", "海口市"));
    // Three free-delivery thresholds: 20 becomes "满20.00元免运费" with two decimals, while 0 and a
    // missing price both leave the description empty.
    server.reply(kTempHomeShopsPath,
                 jsonp(listReply({tempHomeShop("1", "A店", 20), tempHomeShop("2", "B店", 0),
                                  tempHomeShop("3", "C店", nullptr)})));
    auto page = open();
    ASSERT_EQ(rows(*page).size(), 3u);
    EXPECT_EQ(cell(*page, 0)->descLbl->text(), "满20.00元免运费");
    EXPECT_EQ(cell(*page, 0)->addressLbl->text(), "A店地址");
    EXPECT_EQ(cell(*page, 1)->descLbl->text(), "");
    EXPECT_EQ(cell(*page, 2)->descLbl->text(), "") << "no (null) for a missing price";
    // Every row is 90 high; the third row is measured.
    EXPECT_EQ(page->mTableView->rectForRowAtIndexPath(IndexPath{0, 2}).size.height, 90);

    // Tapping row 1 opens the shop home of outlet "2", with the same model as the page's second
    // entry. Pending transitions are finished so that the push has landed on the first tab's
    // stack.
    ASSERT_TRUE(ui::ScreenDriver::tapRow(page->mTableView.get(), IndexPath{0, 1}));
    loop().runUntilIdle();
    ui::ViewController::finishPendingTransitions();
    auto shopHome = std::dynamic_pointer_cast<vomo::SellerHome>(stack(0).topViewController());
    ASSERT_TRUE(shopHome);
    EXPECT_EQ(shopHome->outletId, "2");
    EXPECT_EQ(shopHome->merchantBasicInfoModel, page->merchantsArray[1]);
}

TEST_F(TempHomeVCTest, APickedPlaceLoadsTwiceEndsWithoutThePrefixAndAReloadBringsItBack) {
    vomo::AppCacheManager::cacheUserLocationModelTofile(place("国贸中心", "海口市"));
    server.reply(kTempHomeShopsPath, jsonp(listReply(json::array({tempHomeShop("1", "A店")}))));
    auto page = open();

    // A place without a city is ignored.
    auto noCity = std::make_shared<vomo::LocationModel>(place("无名", ""));
    page->passSwitchAddressVCModel(noCity);
    settle();
    // Still only the opening request.
    EXPECT_EQ(citiesAsked().size(), 1u);
    EXPECT_EQ(title(*page), "送至: 国贸中心");

    // The picker calls back, then tells everyone.
    auto picked = std::make_shared<vomo::LocationModel>(place("大东海", "三亚市"));
    // When addressName is set, it is what the title shows straight after the picker's call.
    picked->addressName = "大东海广场";
    page->passSwitchAddressVCModel(picked);
    EXPECT_EQ(title(*page), "送至: 大东海广场");
    fd::NotificationCenter::defaultCenter().post("UserHasChangeAddress");
    settle();
    // The callback and the notification each load once, so 1 + 2 = 3 requests. Afterwards the
    // title is the bare place name and the cache holds the picked place.
    EXPECT_EQ(citiesAsked().size(), 3u);
    EXPECT_EQ(title(*page), "大东海");
    EXPECT_EQ(vomo::AppCacheManager::getUserLocationModelFromCache()->name, "大东海");

    // A failed load, then its button: the prefix is back.
    server.replyOnce(kTempHomeShopsPath, Reply::text("<html>"));
    // The failed refresh is request 4 and the error button's reload is request 5; the reload
    // restores the "送至: " prefix and hides the error view.
    page->refreshData();
    settle();
    ASSERT_EQ(page->errorStatus, 300);
    ASSERT_TRUE(ui::ScreenDriver::tap(page->errorBtn.get()));
    settle();
    EXPECT_EQ(citiesAsked().size(), 5u);
    EXPECT_EQ(title(*page), "送至: 大东海");
    EXPECT_TRUE(page->errorTipView->isHidden());
}

TEST_F(TempHomeVCTest, WithoutACachedLocationTheGeocodedFixBecomesTheDeliveryLocation) {
    // Without a cache, the page geocodes the given position against the loaded place, caches the
    // result as the delivery location and loads shops for it.
    ASSERT_FALSE(services::MapScript::shared().loadPlacesJson(kTempHomePlaces));
    services::MapScript::shared().setUserPosition(services::LocationCoordinate2D{20.0452, 110.3301});
    server.reply(kTempHomeShopsPath, jsonp(listReply(json::array({tempHomeShop("1", "A店")}))));
    services::LocationSystem::shared().setAuthorizationStatus(
        services::kAuthorizationStatusAuthorizedWhenInUse);
    auto page = open();

    EXPECT_EQ(title(*page), "送至: 万绿园");
    auto cached = vomo::AppCacheManager::getUserLocationModelFromCache();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->name, "万绿园");
    EXPECT_EQ(citiesAsked(), std::vector<std::string>{kHaikouOnce});
    EXPECT_EQ(rows(*page), std::vector<std::string>{"A店"});
}

TEST_F(TempHomeVCTest, APositionAtZeroZeroWarnsAndStillAsksForItsAddress) {
    // A fix at (0,0) raises the locate-failure alert, yet the log shows the reverse geocode
    // request still being sent.
    services::MapScript::shared().setUserPosition(services::LocationCoordinate2D{0, 0});
    services::LocationSystem::shared().setAuthorizationStatus(
        services::kAuthorizationStatusAuthorizedWhenInUse);
    auto page = open();
    ASSERT_FALSE(ui::AlertView::shownAlerts().empty());
    EXPECT_EQ(ui::AlertView::shownAlerts().front()->message(),
              "定位失败，您可能需要重启手机以正常启用定位服务");
    EXPECT_TRUE(log.contains("反geo检索发送"));
}

}  // namespace
