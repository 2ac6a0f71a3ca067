/*
 * Checks how IndexVC locates the shopper and what it shows. The permission state, the services
 * switch, the system version and any cached place decide flashLbl's title, the alert and whether a
 * locator starts. A geocoded position is saved as the chosen and the last located place and
 * reloads the floors; failures show an error tip with a retry button. The version check sent on
 * load and its update alert are also checked. LocationSystem, MapScript, Device and Bundle are
 * scripted per case, and the location files are cleared where a case needs a known start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/CurrentPlaceLocator.h"
#include "app/Home/IndexVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/LogCapture.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/Home/IndexVCFixture.h"

namespace {

namespace fd = platform::foundation;
namespace services = platform::services;
namespace ui = platform::ui;
using nlohmann::json;
using vomo::AppCacheManager;
using vomo::IndexVC;
using vomo::LocationModel;
using Reply = vomo::test::TestServer::Reply;

constexpr const char* kVersionPath = "/QK_AppVersion/system/appUpgradedVersion/checkVersion.do";
constexpr const char* kServicesOffMessage =
    "您没有开启定位服务，请开启定位服务: 设置 > 隐私 > 定位服务 > 开启";
constexpr const char* kNotAuthorisedMessage =
    "您没有授权“青禾到家”使用定位服务，请授权使用定位服务: 设置 > 隐私 > 定位服务 > 青禾到家";
// The phone's position in most cases; geocode() puts every nearby place there too.
const services::LocationCoordinate2D kGuomao{20.0301, 110.3412};

// One banner floor, enough for the first load to finish.
json oneBannerFloor() {
    return json::array(
        {{{"floorStyle", "banner"},
          {"floorCellData", json::array({{{"title", "b"}, {"imgUrl", "b.png"}, {"to", "none"}}})}}});
}

// A reverse-geocode answer with fixed province, district and street, `city` as the geocoder's city
// and one nearby place per name.
services::ReverseGeoCodeResult geocode(const std::string& address, const std::string& city,
                                       std::vector<std::string> places) {
    services::ReverseGeoCodeResult result;
    result.address = address;
    result.addressDetail = {"海南省", city, "琼海市", "嘉积大道", "3号"};
    for (const auto& name : places) {
        result.poiList.push_back({name, "嘉积大道3号", city, kGuomao});
    }
    result.location = kGuomao;
    return result;
}

class IndexVCLocatingTest : public vomo::test::IndexVCFixture {
  protected:
    void SetUp() override {
        IndexVCFixture::SetUp();
        server.reply(kFloorPath, floors(oneBannerFloor()));
        // Each case starts on system version 9.3.5 unless it sets another.
        setSystem("iOS", "9.3.5");
    }
    void TearDown() override {
        IndexVCFixture::TearDown();
        // Device info changed by setSystem is undone after each case.
        fd::Device::reset();
    }

    static void setSystem(const std::string& name, const std::string& version) {
        fd::DeviceInfo info = fd::Device::current();
        info.systemName = name;
        info.systemVersion = version;
        fd::Device::setCurrent(info);
    }
    // Saves a place under `name` as the chosen place that getUserLocationModelFromCache returns.
    static void cachePlace(const std::string& name) {
        LocationModel place;
        place.city = "海口市";
        place.name = name;
        place.address = name + "路";
        place.latitude = 20.05;
        place.longitude = 110.3;
        AppCacheManager::cacheUserLocationModelTofile(place);
    }
    static std::vector<std::shared_ptr<ui::AlertView>> alerts() { return ui::AlertView::shownAlerts(); }
    static std::vector<std::string> buttonsOf(const ui::AlertView& alert) {
        std::vector<std::string> titles;
        for (long i = 0; i < alert.numberOfButtons(); ++i) {
            titles.push_back(alert.buttonTitleAtIndex(i));
        }
        return titles;
    }
    /// The home page with its first floors in, then the shopper allows locating, the phone at `position`.
    std::shared_ptr<IndexVC> showLocatedHome(std::optional<services::LocationCoordinate2D> position) {
        services::MapScript::shared().setUserPosition(position);
        auto page = showHome();
        // Permission is granted only after the page is up, so the page reacts to the change.
        services::LocationSystem::shared().setAuthorizationStatus(
            services::kAuthorizationStatusAuthorizedWhenInUse);
        settle();
        return page;
    }
};

struct PermissionCase {
    const char* system;
    int status;
    bool servicesOn;
    bool cached;
    const char* title;
    long alertTag;  // 0: no alert
    int permissionRequests;
    bool locates;
};

TEST_F(IndexVCLocatingTest, ThePermissionDecidesTheTitleTheAlertAndWhetherToLocate) {
    // With status 0 the page asks once for in-use permission on 9.3.5 and 7.5, but not on 6.1.
    // Statuses 1 and 2 alert only with no place cached: status 2 with services off gives the
    // services-off alert, and services on gives the not-authorised one. Status 1 with services off
    // alerts nothing. Only statuses 3 and 4 start locating, even with services off.
    const PermissionCase cases[] = {
        {"9.3.5", 0, true, false, "请选择区域", 0, 1, false},
        {"7.5", 0, true, false, "请选择区域", 0, 1, false},
        {"6.1", 0, true, false, "请选择区域", 0, 0, false},
        {"9.3.5", 1, true, false, "您没有授权使用定位服务", IndexVC::kNotAuthorisedAlertTag, 0, false},
        {"7.5", 1, false, false, "请选择区域", 0, 0, false},
        {"9.3.5", 1, true, true, "国贸中心", 0, 0, false},
        {"7.5", 2, true, false, "您没有授权使用定位服务", IndexVC::kNotAuthorisedAlertTag, 0, false},
        {"9.3.5", 2, false, false, "请选择区域", IndexVC::kServicesOffAlertTag, 0, false},
        {"9.3.5", 2, false, true, "国贸中心", 0, 0, false},
        {"7.5", 2, true, true, "国贸中心", 0, 0, false},
        // Granted: a cached location keeps its title; without one the fix names the page.
        {"9.3.5", 3, true, true, "国贸中心", 0, 0, true},
        {"7.5", 4, false, true, "国贸中心", 0, 0, true},
        {"9.3.5", 4, true, false, "万绿园", 0, 0, true},
    };
    // Puts 万绿园 at the exact position set for the phone below, so a granted page without a cached
    // place takes its title from it.
    ASSERT_FALSE(services::MapScript::shared().loadPlacesJson(
        R"({"places":[{"name":"万绿园","address":"滨海大道61号","province":"海南省","city":"海口市",
            "district":"龙华区","streetName":"滨海大道","streetNumber":"61号","latitude":20.0452,
            "longitude":110.3301}]})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " status " + std::to_string(c.status) +
                     (c.servicesOn ? " on" : " off") + (c.cached ? " cached" : ""));
        setSystem("iOS", c.system);
        auto& system = services::LocationSystem::shared();
        system.reset();
        system.setAuthorizationStatus(c.status);
        system.setLocationServicesEnabled(c.servicesOn);
        services::MapScript::shared().setUserPosition(services::LocationCoordinate2D{20.0452, 110.3301});
        // Both location files are cleared, so only `cached` decides whether a place is known.
        AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile);
        AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile3);
        if (c.cached) {
            LocationModel place;
            place.city = "海口市";
            place.address = "国贸大道1号";
            place.name = "国贸中心";
            AppCacheManager::cacheUserLocationModelTofile(place);
        }
        ui::AlertView::resetRecord();
        // Dropping the window makes showHome build a fresh page.
        window.reset();
        auto page = showHome();
        settle();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->flashLbl->text(), c.title);
        EXPECT_EQ(system.whenInUseRequestCount(), c.permissionRequests);
        EXPECT_EQ(page->locator != nullptr, c.locates);
        if (c.locates) {
            // Locating starts the map service once, with a distance filter of 1.0.
            EXPECT_EQ(page->locator->locService().startCount(), 1);
            EXPECT_DOUBLE_EQ(page->locator->locService().distanceFilter(), 1.0);
        }
        if (c.alertTag == 0) {
            EXPECT_TRUE(alerts().empty());
            continue;
        }
        ASSERT_EQ(alerts().size(), 1u);
        const auto& alert = *alerts().front();
        EXPECT_EQ(alert.tag(), c.alertTag);
        EXPECT_EQ(alert.title(), "温馨提示");
        EXPECT_EQ(alert.message(),
                  c.alertTag == IndexVC::kServicesOffAlertTag ? kServicesOffMessage : kNotAuthorisedMessage);
        EXPECT_EQ(buttonsOf(alert), (std::vector<std::string>{"取消", "设置"}));
        // "设置" only closes the alert.
        const auto opened = ui::Application::sharedApplication().openedURLs().size();
        ASSERT_TRUE(ui::AlertView::frontAlert()->tapButtonWithTitle("设置"));
        loop().runUntilIdle();
        EXPECT_EQ(ui::AlertView::frontAlert(), nullptr);
        EXPECT_EQ(ui::Application::sharedApplication().openedURLs().size(), opened);
    }
}

TEST_F(IndexVCLocatingTest, TheGrantedPermissionLogsAndStartsTheMapServiceOnce) {
    fd::LogCapture log;
    auto page = showLocatedHome(std::nullopt);
    // Each line appears once: the first grant sets up the system manager and the map service a
    // single time.
    EXPECT_EQ(log.count("initSystemLocationManager"), 1);
    EXPECT_EQ(log.count("kCLAuthorizationStatusAuthorizedWhenInUse initBaiduMapSetting"), 1);
    // The map service found no fix: without a cached place the title says so, the error view stays hidden.
    EXPECT_EQ(log.count("百度地图定位location error"), 1);
    EXPECT_EQ(page->errorStatus, IndexVC::kErrorGeocodeFailed);
    EXPECT_EQ(page->flashLbl->text(), "定位错误");
    EXPECT_TRUE(page->errorTipView->isHidden());

    // Moving to always-allowed logs the other branch, but the start count stays 1.
    services::LocationSystem::shared().setAuthorizationStatus(services::kAuthorizationStatusAuthorizedAlways);
    settle();
    EXPECT_EQ(log.count("kCLAuthorizationStatusAuthorized initBaiduMapSetting"), 1);
    EXPECT_EQ(page->locator->locService().startCount(), 1);
}

TEST_F(IndexVCLocatingTest, TheSystemsLocatingFailureOnlyTitlesThePage) {
    fd::LogCapture log;
    auto page = showHome();
    services::LocationSystem::shared().failWithError(fd::Error{"kCLErrorDomain", 0, "定位服务不可用"});
    settle();
    // A failure of the system's own locating sets kErrorLocateFailed and the title but leaves the
    // error tip hidden; the log line carries the error's domain, code and description.
    EXPECT_EQ(page->errorStatus, IndexVC::kErrorLocateFailed);
    EXPECT_EQ(page->flashLbl->text(), "定位错误");
    EXPECT_TRUE(page->errorTipView->isHidden());
    EXPECT_EQ(log.count("iOS 系统定位失败error :Error Domain=kCLErrorDomain Code=0 \"定位服务不可用\""), 1);
}

struct GeocodeCase {
    const char* name;
    const char* address;
    const char* city;
    std::vector<std::string> places;
    bool cached;
    const char* placeName;  // nullptr: nothing is recorded
    const char* recordCity;
    const char* title;
};

TEST_F(IndexVCLocatingTest, AGeocodedFixBecomesTheChosenAndTheLastLocatedPlace) {
    // For a county-level city, the geocoder's city "省直辖县级行政单位" goes to cityCode and the district
    // 琼海市 becomes the city; the first nearby place names the record. With no places, the full
    // address names it. A cached place keeps its name and nothing is recorded. No address gives
    // the error title.
    const GeocodeCase cases[] = {
        {"county-level city",
         "海南省琼海市嘉积大道3号",
         "省直辖县级行政单位",
         {"嘉积中学", "万泉河"},
         false,
         "嘉积中学",
         "琼海市",
         "嘉积中学"},
        {"no places around",
         "海南省海口市国贸大道1号",
         "海口市",
         {},
         false,
         "海南省海口市国贸大道1号",
         "海口市",
         "海南省海口市国贸大道1号"},
        {"a cached place wins",
         "海南省海口市国贸大道1号",
         "海口市",
         {"国贸中心"},
         true,
         nullptr,
         nullptr,
         "金贸花园"},
        {"no address", "", "", {}, false, nullptr, nullptr, "定位错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile);
        AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile3);
        if (c.cached) {
            cachePlace("金贸花园");
        }
        services::MapScript::shared().setReverseGeoCodeResult(geocode(c.address, c.city, c.places));
        window.reset();
        // Requests are cleared so that only this case's floor loads are counted.
        server.clearRequests();
        auto page = showLocatedHome(kGuomao);
        const auto chosen = AppCacheManager::getUserLocationModelFromCache();
        const auto located = AppCacheManager::getUserLocationModelFromCache3();
        EXPECT_EQ(page->flashLbl->text(), c.title);
        if (c.placeName == nullptr) {
            EXPECT_EQ(located, nullptr);
            // Nothing located: only the first floor load is sent.
            EXPECT_EQ(requestsTo(kFloorPath).size(), 1u) << "only the first load";
            if (c.cached) {
                ASSERT_NE(chosen, nullptr);
                EXPECT_EQ(chosen->name, "金贸花园");
                EXPECT_EQ(page->locationModel->name, "金贸花园");
            } else {
                EXPECT_EQ(chosen, nullptr);
                EXPECT_EQ(page->errorStatus, IndexVC::kErrorGeocodeFailed);
                EXPECT_TRUE(page->errorTipView->isHidden());
            }
            continue;
        }
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(located, nullptr);
        // The page's model and both cached files hold the same fields.
        for (const auto& record : {page->locationModel, chosen, located}) {
            EXPECT_EQ(record->province, "海南省");
            EXPECT_EQ(record->city, c.recordCity);
            EXPECT_EQ(record->cityCode, c.city);
            EXPECT_EQ(record->district, "琼海市");
            EXPECT_EQ(record->streetName, "嘉积大道");
            EXPECT_EQ(record->address, c.placeName);
            EXPECT_EQ(record->addressName, c.placeName);
            EXPECT_EQ(record->name, c.placeName);
            EXPECT_NEAR(record->latitude, kGuomao.latitude, 1e-5);
        }
        // The floors of the located place follow. The two loads travel on connections of their own, so
        // the server may take the second first.
        const auto sent = requestsTo(kFloorPath);
        ASSERT_EQ(sent.size(), 2u);
        // The second load sends the position as six-decimal strings; 110.3412 goes out as
        // "110.341202".
        const json locatedFloors = {{"latitude", "20.030100"}, {"longitude", "110.341202"}};
        EXPECT_TRUE(dataOf(sent.front()) == locatedFloors || dataOf(sent.back()) == locatedFloors)
            << dataOf(sent.front()) << " then " << dataOf(sent.back());
    }
}

TEST_F(IndexVCLocatingTest, AFixAtZeroIsReportedAndStillGeocoded) {
    auto page = showLocatedHome(std::nullopt);
    ASSERT_NE(page->locator, nullptr);
    // Capture starts after the page is up, so only the zero position's lines are counted.
    fd::LogCapture log;
    // A position of exactly (0, 0) sets kErrorLocateFailed and a GPRS title and raises a
    // one-button alert, yet the point still goes to the geocoder.
    page->locator->didUpdateUserLocation(page->locator->locService(), services::UserLocation{{0, 0}});
    EXPECT_EQ(page->errorStatus, IndexVC::kErrorLocateFailed);
    EXPECT_EQ(page->flashLbl->text(), "系统错误，请检查GPRS信号");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts().front()->title(), "温馨提示");
    EXPECT_EQ(alerts().front()->message(), "定位失败，您可能需要重启手机以正常启用定位服务");
    EXPECT_EQ(buttonsOf(*alerts().front()), (std::vector<std::string>{"知道了"}));
    ASSERT_TRUE(page->locator->geocoder().lastPoint().has_value());
    EXPECT_EQ(page->locator->geocoder().lastPoint()->latitude, 0);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"我的经纬度 lat 0.000000,long 0.000000", "反geo检索发送成功"}));

    // With a cached place, the same fix says nothing.
    cachePlace("国贸中心");
    window.reset();
    ui::AlertView::resetRecord();
    page = showLocatedHome(std::nullopt);
    page->locator->didUpdateUserLocation(page->locator->locService(), services::UserLocation{{0, 0}});
    // The cached place keeps its title, and no alert is raised.
    EXPECT_TRUE(alerts().empty());
    EXPECT_EQ(page->flashLbl->text(), "国贸中心");
}

TEST_F(IndexVCLocatingTest, ARefusedGeocodeOffersToLocateAgainUntilItWorks) {
    auto& map = services::MapScript::shared();
    // Every geocode request fails to send, so the page offers to locate again.
    map.setReverseGeoCodeSendFails(true);
    auto page = showLocatedHome(kGuomao);
    auto expectOffer = [&] {
        EXPECT_EQ(page->errorStatus, IndexVC::kErrorGeocodeFailed);
        EXPECT_EQ(page->flashLbl->text(), "定位错误");
        EXPECT_FALSE(page->errorTipView->isHidden());
        EXPECT_FALSE(page->errorBtn->isHidden());
        EXPECT_EQ(page->errorBtn->titleForState(ui::Control::Normal), "重新定位");
        EXPECT_EQ(page->errorLbl->text(), "定位错误，请检查网络设置或重新定位");
    };
    expectOffer();
    // Nothing is saved as the chosen place.
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);

    // Each way locating again can fail leaves the button to try once more.
    struct Again {
        const char* name;
        bool sendFails;
        std::optional<services::LocationCoordinate2D> position;
        std::optional<services::ReverseGeoCodeResult> result;
    };
    // Three ways a retry fails: the request is refused again, the map finds no position, or the
    // answer has no address.
    const Again failures[] = {
        {"refused again", true, kGuomao, std::nullopt},
        {"no fix", false, std::nullopt, std::nullopt},
        {"no address", false, kGuomao, geocode("", "", {})},
    };
    for (const auto& again : failures) {
        SCOPED_TRACE(again.name);
        map.setReverseGeoCodeSendFails(again.sendFails);
        map.setUserPosition(again.position);
        map.setReverseGeoCodeResult(again.result);
        ASSERT_TRUE(ui::ScreenDriver::tap(page->errorBtn.get()));
        // Tapping hides the button at once; it returns with the offer once the attempt fails.
        EXPECT_TRUE(page->errorBtn->isHidden());
        settle();
        expectOffer();
        // Only a geocode answer ends the request to locate again.
        EXPECT_EQ(page->needInvokeLocationAgain, !again.result.has_value());
    }

    map.setReverseGeoCodeSendFails(false);
    map.setUserPosition(kGuomao);
    map.setReverseGeoCodeResult(geocode("海南省海口市国贸大道1号", "海口市", {"国贸中心"}));
    ASSERT_TRUE(ui::ScreenDriver::tap(page->errorBtn.get()));
    settle();
    EXPECT_FALSE(page->needInvokeLocationAgain);
    EXPECT_EQ(page->flashLbl->text(), "国贸中心");
    EXPECT_TRUE(page->errorTipView->isHidden());
    ASSERT_NE(AppCacheManager::getUserLocationModelFromCache3(), nullptr);
    // One start on the first grant plus one per tap; four taps make five.
    EXPECT_EQ(page->locator->locService().startCount(), 5);
}

TEST_F(IndexVCLocatingTest, LocatingAgainWithACachedPlaceReloadsItsFloors) {
    cachePlace("金贸花园");
    services::MapScript::shared().setReverseGeoCodeSendFails(true);
    auto page = showLocatedHome(kGuomao);
    // A cached place keeps the page as it is.
    EXPECT_TRUE(page->errorTipView->isHidden());
    // With a cached place the tip stays hidden, so errorStatus is set by hand to the geocode
    // failure before the retry.
    page->errorStatus = IndexVC::kErrorGeocodeFailed;
    services::MapScript::shared().setReverseGeoCodeSendFails(false);
    server.clearRequests();
    page->errorBtnClick(nullptr);
    settle();
    EXPECT_FALSE(page->needInvokeLocationAgain);
    EXPECT_EQ(page->flashLbl->text(), "金贸花园");
    // One floor request: the retry reloads the floors while the cached choice and title stay.
    EXPECT_EQ(requestsTo(kFloorPath).size(), 1u);
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache()->name, "金贸花园");
}

// One version reply, the alert it should raise, its buttons and the one tapped.
struct VersionCase {
    const char* name;
    Reply reply;
    long tag;  // 0: no alert
    std::vector<std::string> buttons;
    const char* button;  // the shopper's answer
    bool opens;
};

TEST_F(IndexVCLocatingTest, ANewerBuildIsOfferedOncePerLoad) {
    // A version reply with the given updateType, a download address and release notes.
    auto versionReply = [](const char* type) {
        return Reply::text(json{{"code", "0"},
                                {"obj",
                                 {{"updateType", type},
                                  {"url", "https://apps.vomo.example/download"},
                                  {"updateInfo", "修复了已知问题"}}}}
                               .dump());
    };
    // updateType "1" offers an optional update with 忽略 and 更新, and "2" a required one with only
    // 更新. "0", a 404 and a reply that is not JSON show nothing.
    const VersionCase cases[] = {
        {"offered, ignored",
         versionReply("1"),
         IndexVC::kUpdateOfferedAlertTag,
         {"忽略", "更新"},
         "忽略",
         false},
        {"offered, taken",
         versionReply("1"),
         IndexVC::kUpdateOfferedAlertTag,
         {"忽略", "更新"},
         "更新",
         true},
        {"required", versionReply("2"), IndexVC::kUpdateRequiredAlertTag, {"更新"}, "更新", true},
        {"up to date", versionReply("0"), 0, {}, nullptr, false},
        {"no service", Reply::text("not found", 404), 0, {}, nullptr, false},
        {"not JSON", Reply::text("<html></html>"), 0, {}, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kVersionPath, c.reply);
        ui::AlertView::resetRecord();
        window.reset();
        auto page = showHome();
        const auto& opened = ui::Application::sharedApplication().openedURLs();
        const auto openedBefore = opened.size();
        if (c.tag == 0) {
            EXPECT_TRUE(alerts().empty());
            continue;
        }
        ASSERT_EQ(alerts().size(), 1u);
        auto alert = alerts().front();
        EXPECT_EQ(alert->tag(), c.tag);
        EXPECT_EQ(alert->title(), "检测到新版本");
        EXPECT_EQ(alert->message(), "修复了已知问题");
        EXPECT_EQ(buttonsOf(*alert), c.buttons);
        EXPECT_EQ(page->appUpdateUrl, "https://apps.vomo.example/download");
        ASSERT_TRUE(alert->tapButtonWithTitle(c.button));
        // Either button closes the alert; only 更新 opens appUpdateUrl.
        EXPECT_FALSE(alert->isVisible());
        ASSERT_EQ(opened.size(), openedBefore + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(opened.back(), "https://apps.vomo.example/download");
        }
        // Coming back to the page asks nothing again.
        navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
        loop().runUntilIdle();
        navigation->popViewControllerAnimated(false);
        loop().runUntilIdle();
        settle();
        EXPECT_EQ(alerts().size(), 1u);
    }
}

TEST_F(IndexVCLocatingTest, TheVersionCheckTellsTheBuildTheSystemAndTheScreen) {
    setSystem("iPhone OS", "9.3.5");
    fd::BundleInfo bundle;
    bundle.shortVersion = "2.3.1";
    bundle.build = "231";
    fd::Bundle::setCurrent(bundle);
    showHome();
    std::vector<vomo::test::TestServer::Request> sent;
    for (const auto& request : server.requests()) {
        if (request.path == kVersionPath) {
            sent.push_back(request);
        }
    }
    ASSERT_EQ(sent.size(), 1u);
    // osVersion carries the system name without its space ("iPhone OS" gives "iPhoneOS"). The
    // screen goes as width X height with one decimal, 375.0X667.0. Version and build come from the
    // bundle set above.
    const auto query = sent.front().form();
    EXPECT_EQ(query.at("appKey"), "k590317264805");
    EXPECT_EQ(query.at("sdkVersion"), "1.0");
    EXPECT_EQ(query.at("appVersion"), "2.3.1");
    EXPECT_EQ(query.at("build"), "231");
    EXPECT_EQ(query.at("osVersion"), "iPhoneOS");
    EXPECT_EQ(query.at("screen"), "375.0X667.0");
}

}  // namespace
