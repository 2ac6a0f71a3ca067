/*
 * Tests the address switcher that the home page presents modally from the storyboard. The fixture
 * stubs address-list and city-list replies on the test server and loads map-script places. It
 * presents the picker's navigation controller from a Host, which writes delegate hand-overs and
 * the address-changed notification into one event list. Tests then drive the locate row, the
 * saved-address section, the search bar, the city button and the bottom bar. Most cases check what
 * the host received, which of the two location caches were written, and whether the picker
 * dismissed itself.
 */
#include "app/Location/SwitchAddressVC.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/CurrentPlaceLocator.h"
#include "app/Location/AddNewAddressVC.h"
#include "app/Location/AddressManagerVC.h"
#include "app/Location/SelectDeliveryAddressCell.h"
#include "app/Location/SwitchAddressVCDelegate.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "tests/app/Location/LocationFixture.h"

namespace {

using platform::services::LocationSystem;
using platform::services::MapScript;
using platform::ui::AlertView;
using platform::ui::IndexPath;
using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::AppCacheManager;
using vomo::LocationModel;
using vomo::SwitchAddressVC;

constexpr const char* kAddressListPath = "/dezi/member/getmemberaddress.ihtml";
// The city list is only requested when the city button is tapped. Its replies count under
// kCitiesLog.
constexpr const char* kCitiesPath = "/dezi/panoinfo/appGetUpshopCitys.ihtml";
// The running total of list replies; present() waits for two more than the count before it.
constexpr const char* kAddressListLog = "requestUserAddressListsCompletion";
constexpr const char* kCitiesLog = "requestGetSupportCitiesCompletion";

// Two saved addresses; the first names its province and city by tree node only.
constexpr const char* kTwoAddresses = R"({"code":"0","msg":"","obj":[
  {"addressNo":"1","province":"root_46","provinceName":"海南省","city":"root_4601","cityName":"海口市",
   "district":"美兰区","districtName":"美兰区root","address":"海甸岛五西路8号","realName":"王芳",
   "cellphone":"13800138000","isdefault":"1","lat":20.05,"lng":110.33},
  {"addressNo":"2","province":"海南省","city":"海口市","district":"龙华区","address":"滨海大道1号",
   "realName":"李雷","cellphone":"13900139000","isdefault":"0","lat":20.04,"lng":110.32}]})";
// SetUp installs this reply, so a test that does not stub its own list sees the logged-out layout.
constexpr const char* kNotLoggedIn = R"({"code":"onlogin","msg":"未登录，请先登录"})";

// Two places of the served city and where the phone is: next to the first.
constexpr const char* kPlaces = R"({
  "position": {"latitude": 20.0301, "longitude": 110.3501},
  "places": [
    {"name": "国兴大厦", "address": "国兴大道5号", "province": "海南省", "city": "海口市",
     "district": "美兰区", "streetName": "国兴大道", "latitude": 20.0300, "longitude": 110.3500},
    {"name": "万绿园", "address": "滨海大道", "province": "海南省", "city": "海口市",
     "district": "龙华区", "latitude": 20.0450, "longitude": 110.3200}]})";

// Records hand-overs and their order; the fixture's observer writes into the same events vector.
class Host : public platform::ui::ViewController, public vomo::SwitchAddressVCDelegate {
  public:
    void passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) override {
        events.push_back("delegate");
        models.push_back(model);
    }
    std::vector<std::string> events;
    std::vector<std::shared_ptr<LocationModel>> models;
};

class SwitchAddressVCTest : public vomo::test::LocationFixture {
  protected:
    void SetUp() override {
        LocationFixture::SetUp();
        // Installed before any presentation, so it is the default reply until a test overrides it.
        server.reply(kAddressListPath, Reply::text(jsonp(kNotLoggedIn)));
        host = std::make_shared<Host>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        changed = platform::foundation::NotificationCenter::defaultCenter().addObserver(
            "UserHasChangeAddress", nullptr, [this](const auto&) { host->events.push_back("notification"); });
        // loadPlacesJson returns an error only on failure, so an empty optional means the places
        // in kPlaces are loaded for locating and searching.
        ASSERT_FALSE(MapScript::shared().loadPlacesJson(kPlaces).has_value());
    }

    /// Presents "First"/"SwitchAddressNav" from the host, as the home page does, and waits for the two
    /// address replies of its first showing.
    std::shared_ptr<SwitchAddressVC> present() {
        auto navigation =
            platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "SwitchAddressNav");
        // The storyboard entry is a navigation controller, and its top controller is the picker
        // under test.
        auto* stack = dynamic_cast<platform::ui::NavigationController*>(navigation.get());
        EXPECT_NE(stack, nullptr);
        auto picker = std::dynamic_pointer_cast<SwitchAddressVC>(stack->topViewController());
        EXPECT_NE(picker, nullptr);
        // The delegate is set before presenting, so every later hand-over reaches the host.
        picker->delegate = host;
        // The count is taken first because replies accumulate across presentations within one
        // test. The first showing issues two list requests.
        const int before = replies(kAddressListLog);
        host->presentViewController(navigation, true);
        EXPECT_TRUE(waitForReplies(kAddressListLog, before + 2));
        loop().runUntilIdle();
        return picker;
    }
    // Drains pending work first, so a dismissal the picker has queued is finished before
    // presentedViewController is read.
    bool dismissed() {
        loop().runUntilIdle();
        return host->presentedViewController() == nullptr;
    }
    void tapLocateMe(SwitchAddressVC& picker) {
        // Row 0 of section 0 is the locate row, which is always present whether or not the shopper
        // is logged in.
        ASSERT_TRUE(ScreenDriver::tapRow(picker.mTableView.get(), IndexPath{0, 0}));
        loop().runUntilIdle();
    }
    /// Runs the loop until the host was handed a place.
    bool handedOver() {
        // Returns runUntil's result so callers can assert on it. Callers clear host->models
        // between cases so this waits for a fresh hand-over.
        return runUntil([&] { return !host->models.empty(); });
    }

    std::shared_ptr<Host> host;
    platform::foundation::NotificationCenter::Token changed;
};

TEST_F(SwitchAddressVCTest, LoggedInShopperSeesSavedAddressesUnderTheLocateRow) {
    server.reply(kAddressListPath, Reply::text(jsonp(kTwoAddresses)));
    auto picker = present();
    auto& table = *picker->mTableView;
    // When logged in, section 1 holds the saved addresses under its header, and section 0 keeps
    // only the locate row.
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    EXPECT_EQ(table.headerTitle(1), "我的收货地址");
    ASSERT_EQ(table.numberOfRowsInSection(1), 2);
    // The default address (isdefault "1") gets the first check image and the other address gets
    // the second.
    const char* marks[] = {"选择", "选择2"};
    const char* names[] = {"王芳", "李雷"};
    for (long row = 0; row < 2; ++row) {
        auto cell = std::dynamic_pointer_cast<vomo::SelectDeliveryAddressCell>(
            table.cellForRowAtIndexPath(IndexPath{1, row}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->name->text(), names[row]);
        EXPECT_EQ(cell->checkImg->image()->name(), marks[row]);
        EXPECT_TRUE(cell->cartQuantity->isHidden());
        // Delivery range belongs to a shop; choosing where one is has no range to be out of.
        EXPECT_TRUE(cell->outOfRangeLbl->isHidden());
    }
    EXPECT_FALSE(picker->toolbarCntrView->isHidden());
    EXPECT_TRUE(picker->loginBtn->isHidden());
    EXPECT_NE(ScreenDriver::findViewByText("收货地址管理"), nullptr);
    EXPECT_NE(ScreenDriver::findViewByText("新建地址"), nullptr);
}

TEST_F(SwitchAddressVCTest, ShopperNotLoggedInSeesOnlyTheLocateRowAndTheLoginButton) {
    auto picker = present();
    EXPECT_EQ(picker->mTableView->numberOfSections(), 1);
    EXPECT_FALSE(picker->loginBtn->isHidden());
    EXPECT_TRUE(picker->toolbarCntrView->isHidden());
    EXPECT_TRUE(picker->errorTipView->isHidden());
    ASSERT_TRUE(ScreenDriver::tapText("立即登录"));
    loop().runUntilIdle();
    // The login page is presented two levels deep: over the picker's navigation controller, which
    // is itself presented by the host. It opens with urlType 0.
    auto login = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        host->presentedViewController()->presentedViewController());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(dynamic_cast<vomo::test::FakeSignInPage&>(*login->topViewController()).urlType, 0);
}

TEST_F(SwitchAddressVCTest, TransportErrorOnTheAddressListAlertsAndKeepsTheList) {
    server.reply(kAddressListPath, Reply::text(jsonp(kTwoAddresses)));
    auto picker = present();
    // The list is already shown when this 500 reply arrives for a pull-down refresh. The picker
    // alerts, keeps its two addresses and sets errorStatus to 300.
    server.reply(kAddressListPath, Reply::text("busy", 500));
    ASSERT_TRUE(ScreenDriver::pullDown(picker->mTableView.get()));
    ASSERT_TRUE(runUntil([] { return AlertView::frontAlert() != nullptr; }));
    EXPECT_EQ(AlertView::frontAlert()->title(), "温馨提示");
    EXPECT_EQ(AlertView::frontAlert()->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(picker->consigneeAddrArray.size(), 2u);
    EXPECT_EQ(picker->errorStatus, 300);
}

TEST_F(SwitchAddressVCTest, PickingASavedAddressCachesOnlyTheCurrentLocationAnnouncesThenHandsItOver) {
    server.reply(kAddressListPath, Reply::text(jsonp(kTwoAddresses)));
    auto picker = present();
    // No loop is run after the tap, so the notification, the hand-over and the cache write all
    // happen within the tap itself.
    ASSERT_TRUE(ScreenDriver::tapRow(picker->mTableView.get(), IndexPath{1, 0}));
    ASSERT_EQ(host->models.size(), 1u);
    // For a saved address the notification comes before the delegate call. Locating yields the
    // opposite order.
    EXPECT_EQ(host->events, (std::vector<std::string>{"notification", "delegate"}));
    const auto& chosen = *host->models[0];
    // The province is the record's provinceName, because the province field holds only a tree-node
    // id.
    EXPECT_EQ(chosen.province, "海南省");
    EXPECT_EQ(chosen.city, "海口市");
    EXPECT_EQ(chosen.district, "美兰区");  // its own value holds no "root", whatever its name says
    EXPECT_DOUBLE_EQ(chosen.latitude, 20.05);
    EXPECT_DOUBLE_EQ(chosen.longitude, 110.33);
    auto cached = AppCacheManager::getUserLocationModelFromCache();
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->address, "海甸岛五西路8号");
    // Picking a saved address writes the first cache only; the third cache stays empty.
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache3(), nullptr);
    EXPECT_TRUE(dismissed());
}

TEST_F(SwitchAddressVCTest, BottomBarOpensTheAddressListReportingHereAndTheFormForANewAddress) {
    server.reply(kAddressListPath, Reply::text(jsonp(kTwoAddresses)));
    auto picker = present();
    auto* stack = picker->navigationController();
    ASSERT_TRUE(ScreenDriver::tapText("收货地址管理"));
    loop().runUntilIdle();
    auto list = std::dynamic_pointer_cast<vomo::AddressManagerVC>(stack->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->delegate.lock().get(), static_cast<vomo::AddressManagerVCDelegate*>(picker.get()));
    // Popping without animation returns to the picker, so the bottom bar is reachable again.
    stack->popViewControllerAnimated(false);
    loop().runUntilIdle();

    ASSERT_TRUE(ScreenDriver::tapText("新建地址"));
    loop().runUntilIdle();
    auto form = std::dynamic_pointer_cast<vomo::AddNewAddressVC>(stack->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->addOrEdit, 1);
}

// status is passed to setAuthorizationStatus. locates says whether the location service should
// start. permissionRequests is the expected count of when-in-use requests.
struct PermissionCase {
    const char* name;
    int status;
    bool servicesOn;
    long alertTag;  // 0: none
    bool locates;
    int permissionRequests;
};

TEST_F(SwitchAddressVCTest, PermissionStatusAndLocationServicesDecideBetweenAlertAndLocating) {
    // Not determined asks for permission once and shows no alert. Restricted or denied with
    // services on shows the not-authorised alert. Denied with services off shows the services-off
    // alert. Restricted with services off does nothing. Both granted statuses start locating.
    const PermissionCase cases[] = {
        {"not determined asks", 0, true, 0, false, 1},
        {"restricted, services on", 1, true, SwitchAddressVC::kNotAuthorisedAlertTag, false, 0},
        {"restricted, services off", 1, false, 0, false, 0},
        {"denied, services on", 2, true, SwitchAddressVC::kNotAuthorisedAlertTag, false, 0},
        {"denied, services off", 2, false, SwitchAddressVC::kServicesOffAlertTag, false, 0},
        {"always", 3, true, 0, true, 0},
        {"when in use", 4, true, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared location system and the alert record are reset each case, so counts and
        // frontAlert reflect only this case's tap.
        LocationSystem::shared().reset();
        LocationSystem::shared().setAuthorizationStatus(c.status);
        LocationSystem::shared().setLocationServicesEnabled(c.servicesOn);
        AlertView::resetRecord();
        auto picker = present();
        tapLocateMe(*picker);
        auto alert = AlertView::frontAlert();
        // A missing alert compares as tag 0, which matches the "none" marker in the table.
        EXPECT_EQ(alert ? alert->tag() : 0, c.alertTag);
        if (alert) {
            EXPECT_EQ(alert->title(), "温馨提示");
            EXPECT_EQ(alert->message(),
                      c.alertTag == SwitchAddressVC::kServicesOffAlertTag
                          ? "您没有开启定位服务，请开启定位服务: 设置 > 隐私 > 定位服务 > 开启"
                          : "您没有授权“青禾到家”使用定位服务，请授权使用定位服务: 设置 > 隐私 > 定位服务 > "
                            "青禾到家");
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
            EXPECT_EQ(alert->buttonTitleAtIndex(1), "设置");
            // Cancel closes the alert, so it does not carry over into the next case.
            alert->tapButtonAtIndex(0);
        }
        EXPECT_EQ(picker->locator->locService().startCount(), c.locates ? 1 : 0);
        EXPECT_EQ(LocationSystem::shared().whenInUseRequestCount(), c.permissionRequests);
        // Dismissed without animation so the next case can present a fresh picker from the host.
        host->dismissViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

TEST_F(SwitchAddressVCTest, CancelAsksAgainOnTheNextTapWhileSettingsWaitsForTheShopper) {
    LocationSystem::shared().setAuthorizationStatus(2);
    auto picker = present();
    tapLocateMe(*picker);
    ASSERT_TRUE(ScreenDriver::tapAlertButton("取消"));
    // Cancelling drops locationManager, so the next tap goes through the permission check again
    // and shows the alert again.
    EXPECT_EQ(picker->locationManager, nullptr);
    tapLocateMe(*picker);
    ASSERT_NE(AlertView::frontAlert(), nullptr);
    ASSERT_TRUE(ScreenDriver::tapAlertButton("设置"));
    // Settings opens the system settings URL exactly once.
    EXPECT_EQ(platform::ui::Application::sharedApplication().openedURLs(),
              std::vector<std::string>{platform::ui::Application::openSettingsURLString});
    // While the picker waits for the shopper to come back from settings, another tap shows no new
    // alert.
    const auto shown = AlertView::shownAlerts().size();
    tapLocateMe(*picker);
    EXPECT_EQ(AlertView::shownAlerts().size(), shown);

    // The shopper allows locating on the settings page and comes back.
    LocationSystem::shared().setAuthorizationStatus(4);
    ASSERT_TRUE(handedOver());
    EXPECT_EQ(host->models[0]->addressName, "国兴大厦");
}

TEST_F(SwitchAddressVCTest, LocatedPositionIsCachedInBothArchivesHandedOverAndAnnounced) {
    LocationSystem::shared().setAuthorizationStatus(4);
    auto picker = present();
    tapLocateMe(*picker);
    ASSERT_TRUE(handedOver());
    // For a located position the delegate call comes before the notification, the reverse of a
    // saved-address pick.
    EXPECT_EQ(host->events, (std::vector<std::string>{"delegate", "notification"}));
    const auto& chosen = *host->models[0];
    EXPECT_EQ(chosen.province, "海南省");
    EXPECT_EQ(chosen.city, "海口市");
    EXPECT_EQ(chosen.district, "美兰区");
    EXPECT_EQ(chosen.streetName, "国兴大道");
    // Both address and name take the nearby place's name, not its street address.
    EXPECT_EQ(chosen.address, "国兴大厦");
    EXPECT_EQ(chosen.name, "国兴大厦");
    // The coordinates are the phone's own position (20.0301), not the place's (20.0300). The
    // picker keeps the same point in bdLocationPoint.
    EXPECT_DOUBLE_EQ(chosen.latitude, 20.0301);
    EXPECT_DOUBLE_EQ(chosen.longitude, 110.3501);
    EXPECT_DOUBLE_EQ(picker->bdLocationPoint.latitude, 20.0301);
    // The location service is stopped after the first fix.
    EXPECT_FALSE(picker->locator->locService().isRunning());
    // Locating writes both caches with the same place.
    for (const auto& cached : {AppCacheManager::getUserLocationModelFromCache(),
                               AppCacheManager::getUserLocationModelFromCache3()}) {
        ASSERT_NE(cached, nullptr);
        EXPECT_EQ(cached->addressName, "国兴大厦");
        EXPECT_EQ(cached->city, "海口市");
    }
    EXPECT_TRUE(dismissed());
}

// result is the reverse-geocode answer the map script returns. An empty district optional means no
// district is expected on the model.
struct GeocodeCase {
    const char* name;
    platform::services::ReverseGeoCodeResult result;
    const char* city;
    const char* address;
    std::optional<std::string> district;
};

TEST_F(SwitchAddressVCTest, ReverseGeocodeResultBecomesTheLocatedPlace) {
    using platform::services::MapPoiInfo;
    // In the first case the city slot holds a province-level county placeholder, so the picker
    // takes the district as the city and keeps it as the district too. In the second case the
    // district is empty, giving nullopt, and the first nearby POI names the place.
    const GeocodeCase cases[] = {
        {"county under the province takes its district as city",
         {"海南省琼海市嘉积镇", {"海南省", "省直辖县级行政单位", "琼海市", "", ""}, {}, {19.25, 110.47}},
         "琼海市",
         "海南省琼海市嘉积镇",
         "琼海市"},
        {"first nearby place names it",
         {"海南省海口市美兰区",
          {"海南省", "海口市", "", "", ""},
          {MapPoiInfo{"东湖公园", "东湖路", "海口市", {}}},
          {20.03, 110.35}},
         "海口市",
         "东湖公园",
         std::nullopt},
    };
    LocationSystem::shared().setAuthorizationStatus(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // models is cleared each round because handedOver() waits only until models is non-empty.
        host->models.clear();
        MapScript::shared().setReverseGeoCodeResult(c.result);
        auto picker = present();
        tapLocateMe(*picker);
        ASSERT_TRUE(handedOver());
        EXPECT_EQ(host->models[0]->city, c.city);
        EXPECT_EQ(picker->selectedCity, c.city);
        EXPECT_EQ(host->models[0]->address, c.address);
        EXPECT_EQ(host->models[0]->addressName, c.address);
        EXPECT_EQ(host->models[0]->district, c.district);
        // The latitude comes from the geocode result's location rather than from the phone's fix.
        EXPECT_DOUBLE_EQ(host->models[0]->latitude, c.result.location.latitude);
        EXPECT_TRUE(dismissed());
    }
}

TEST_F(SwitchAddressVCTest, SearchedPlaceIsHandedOverWithItsOwnCityAddressAndPoint) {
    LocationModel current;
    current.city = "海口市";
    AppCacheManager::cacheUserLocationModelTofile(current);
    // The geocode of the place answers with somewhere else: only its province is taken.
    MapScript::shared().setReverseGeoCodeResult(platform::services::ReverseGeoCodeResult{
        "海南省三亚市", {"海南省", "三亚市", "吉阳区", "", ""}, {}, {18.25, 109.5}});
    auto picker = present();
    // The city button starts with the city read from the cached current location.
    EXPECT_EQ(picker->cityBtn->currentTitle(), "海口市");

    ASSERT_TRUE(ScreenDriver::typeInto(picker->mSearchBar.get(), "大厦"));
    // Typing dims the background to 0.3. Pressing search clears the text and removes the dimming.
    EXPECT_EQ(picker->bgClickBtn->alpha(), 0.3);
    picker->mSearchBar->pressSearch();
    ASSERT_TRUE(runUntil([&] { return !picker->searchResultsTableView->isHidden(); }));
    EXPECT_EQ(picker->mSearchBar->text(), "");
    EXPECT_EQ(picker->bgClickBtn->alpha(), 0);
    // One place matches, and its row shows the place name with the street address as detail.
    ASSERT_EQ(picker->searchResultsTableView->numberOfRowsInSection(0), 1);
    auto row = picker->searchResultsTableView->cellForRowAtIndexPath(IndexPath{0, 0});
    EXPECT_EQ(row->textLabel().text(), "国兴大厦");
    EXPECT_EQ(row->detailTextLabel()->text(), "国兴大道5号");

    ASSERT_TRUE(ScreenDriver::tapRow(picker->searchResultsTableView.get(), IndexPath{0, 0}));
    ASSERT_TRUE(handedOver());
    const auto& chosen = *host->models[0];
    // Only the province comes from the geocode answer, Hainan here. District, address, name and
    // point all come from the searched place, which is why the city stays Haikou and the latitude
    // is 20.03.
    EXPECT_EQ(chosen.province, "海南省");
    EXPECT_EQ(chosen.city, "海口市");
    EXPECT_EQ(chosen.district, "吉阳区");
    EXPECT_EQ(chosen.address, "国兴大道5号");
    EXPECT_EQ(chosen.addressName, "国兴大厦");
    EXPECT_DOUBLE_EQ(chosen.latitude, 20.03);
    EXPECT_DOUBLE_EQ(chosen.longitude, 110.35);
    // Handing over a searched place clears selectIndexPath, and the place is written to the third
    // cache.
    EXPECT_EQ(picker->selectIndexPath, std::nullopt);
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache3()->addressName, "国兴大厦");
    EXPECT_TRUE(dismissed());
}

TEST_F(SwitchAddressVCTest, SearchFindingNothingKeepsTheShownResultsTappable) {
    LocationModel current;
    current.city = "海口市";
    AppCacheManager::cacheUserLocationModelTofile(current);
    auto picker = present();
    // The trailing newline submits the search. The first search finds one place. The second finds
    // none, and the earlier result stays listed and tappable.
    ASSERT_TRUE(ScreenDriver::typeInto(picker->mSearchBar.get(), "万绿\n"));
    ASSERT_TRUE(runUntil([&] { return !picker->searchResultsTableView->isHidden(); }));
    ASSERT_TRUE(ScreenDriver::typeInto(picker->mSearchBar.get(), "没有的地方\n"));
    loop().runUntilIdle();
    ASSERT_EQ(picker->searchPOIArr.size(), 1u);
    ASSERT_TRUE(ScreenDriver::tapRow(picker->searchResultsTableView.get(), IndexPath{0, 0}));
    ASSERT_TRUE(handedOver());
    EXPECT_EQ(host->models[0]->addressName, "万绿园");
}

struct FailedGeocodeCase {
    const char* name;
    // true makes the geocode request fail to send; false sends it and gets a not-found answer.
    bool sendFails;
};

// A searched place whose address cannot be resolved is forgotten, so locating afterwards hands over the
// phone's own position.
TEST_F(SwitchAddressVCTest, RelocateAfterAFailedSearchedPlaceHandsOverTheCurrentPosition) {
    LocationModel current;
    current.city = "海口市";
    AppCacheManager::cacheUserLocationModelTofile(current);
    LocationSystem::shared().setAuthorizationStatus(4);
    const FailedGeocodeCase cases[] = {{"no address found", false}, {"geocode not sent", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->models.clear();
        auto picker = present();
        ASSERT_TRUE(ScreenDriver::typeInto(picker->mSearchBar.get(), "万绿\n"));
        ASSERT_TRUE(runUntil([&] { return !picker->searchResultsTableView->isHidden(); }));
        if (c.sendFails) {
            MapScript::shared().setReverseGeoCodeSendFails(true);
        } else {
            MapScript::shared().setReverseGeoCodeResult(platform::services::ReverseGeoCodeResult{},
                                                        platform::services::kMapSearchResultNotFound);
        }
        ASSERT_TRUE(ScreenDriver::tapRow(picker->searchResultsTableView.get(), IndexPath{0, 0}));
        loop().runUntilIdle();
        // Both failures set the geocode error, show the relocate message and clear the selection.
        // Only a not-found answer retitles the city button; a failed send leaves the cached city.
        EXPECT_EQ(picker->errorStatus, SwitchAddressVC::kErrorGeocodeFailed);
        EXPECT_EQ(picker->errorLbl->text(), "定位错误，请检查网络设置或重新定位");
        EXPECT_EQ(picker->selectIndexPath, std::nullopt);
        EXPECT_EQ(picker->cityBtn->currentTitle(), c.sendFails ? "海口市" : "定位错误");
        EXPECT_TRUE(host->models.empty());

        // Clears both forced outcomes so the relocation that follows can succeed.
        MapScript::shared().setReverseGeoCodeSendFails(false);
        MapScript::shared().setReverseGeoCodeResult(std::nullopt);
        // The relocate button hides the error views at once. Locating then hands over the phone's
        // position with the nearest place's name.
        ASSERT_TRUE(ScreenDriver::tapText("重新定位"));
        EXPECT_TRUE(picker->errorBtn->isHidden());
        EXPECT_TRUE(picker->errorLbl->isHidden());
        ASSERT_TRUE(handedOver());
        EXPECT_EQ(host->models[0]->addressName, "国兴大厦");
        EXPECT_DOUBLE_EQ(host->models[0]->latitude, 20.0301);
        EXPECT_TRUE(dismissed());
    }
}

TEST_F(SwitchAddressVCTest, LocatingFailureOfTheSystemMarksTheCityButton) {
    auto picker = present();
    tapLocateMe(*picker);
    // A system location error sets the locate-failed status and puts the error title on the city
    // button.
    LocationSystem::shared().failWithError(platform::foundation::Error{"kCLErrorDomain", 0, "定位失败"});
    loop().runUntilIdle();
    EXPECT_EQ(picker->errorStatus, SwitchAddressVC::kErrorLocateFailed);
    EXPECT_EQ(picker->cityBtn->currentTitle(), "定位错误");
}

TEST_F(SwitchAddressVCTest, CityListFailureAlertsAndRetries) {
    // The first city request gets a 503 and later requests get the list. The obj value is a JSON
    // string that itself encodes the array.
    server.replyOnce(kCitiesPath, Reply::text("down", 503));
    server.reply(
        kCitiesPath,
        Reply::text(jsonp(
            R"({"code":"0","obj":"[{\"cityName\":\"海口市\",\"cityCode\":\"4601\"},{\"cityName\":\"三亚市\"}]"})")));
    auto picker = present();
    ASSERT_TRUE(ScreenDriver::tap(picker->cityBtn.get()));
    ASSERT_TRUE(runUntil([] { return AlertView::frontAlert() != nullptr; }));
    auto alert = AlertView::frontAlert();
    EXPECT_EQ(alert->tag(), SwitchAddressVC::kCitiesFailedAlertTag);
    EXPECT_EQ(alert->message(), "加载城市列表失败，请重试");
    // A failed city list alerts with the cities-failed tag and the list stays hidden. Retry
    // requests it again.
    EXPECT_TRUE(picker->citiesTableView->isHidden());

    ASSERT_TRUE(ScreenDriver::tapAlertButton("重试"));
    ASSERT_TRUE(waitForReplies(kCitiesLog, 1));
    loop().runUntilIdle();
    EXPECT_FALSE(picker->citiesTableView->isHidden());
    ASSERT_EQ(picker->citiesTableView->numberOfRowsInSection(0), 2);
    // The second city has no cityCode and is still listed.
    EXPECT_EQ(picker->citiesTableView->cellForRowAtIndexPath(IndexPath{0, 1})->textLabel().text(), "三亚市");
    EXPECT_NE(ScreenDriver::findViewByText("*切换城市搜索(目前服务只覆盖了以下城市)"), nullptr);

    // A city only decides where the next search looks.
    ASSERT_TRUE(ScreenDriver::tapRow(picker->citiesTableView.get(), IndexPath{0, 1}));
    EXPECT_EQ(picker->selectedCity, "三亚市");
    EXPECT_EQ(picker->cityBtn->currentTitle(), "三亚市");
    // The list hides only after a short delay, so virtual time is advanced before checking.
    advance(0.1);
    loop().runUntilIdle();
    EXPECT_TRUE(picker->citiesTableView->isHidden());
    EXPECT_TRUE(host->models.empty());
    ASSERT_TRUE(ScreenDriver::typeInto(picker->mSearchBar.get(), "大厦\n"));
    loop().runUntilIdle();
    // The next search is scoped to the chosen city, and no results are shown.
    EXPECT_EQ(picker->poiSearch->lastOption()->city, "三亚市");
    EXPECT_TRUE(picker->searchResultsTableView->isHidden());
}

TEST_F(SwitchAddressVCTest, CityButtonClosesAnOpenListAndAnEmptyReplyShowsAnEmptyList) {
    server.reply(kCitiesPath, Reply::text(jsonp(R"({"code":"0","obj":"[]"})")));
    auto picker = present();
    ASSERT_TRUE(ScreenDriver::tap(picker->cityBtn.get()));
    ASSERT_TRUE(waitForReplies(kCitiesLog, 1));
    loop().runUntilIdle();
    EXPECT_FALSE(picker->citiesTableView->isHidden());
    EXPECT_EQ(picker->citiesTableView->numberOfRowsInSection(0), 0);
    // An empty array still shows the list with its header row.
    EXPECT_NE(picker->citiesTableView->headerView(0), nullptr);

    ASSERT_TRUE(ScreenDriver::tap(picker->cityBtn.get()));
    loop().runUntilIdle();
    EXPECT_TRUE(picker->citiesTableView->isHidden());
    // The second tap only closes the list. The total is the two list requests from the first
    // showing plus the one city request.
    EXPECT_EQ(server.requests().size(), 3u);  // two address lists and one city list
}

TEST_F(SwitchAddressVCTest, AddressReloadsOnLoginAndNewAddressNotifications) {
    auto picker = present();
    server.reply(kAddressListPath, Reply::text(jsonp(kTwoAddresses)));
    auto& center = platform::foundation::NotificationCenter::defaultCenter();
    // The logout post adds no request and the login post adds one, making three replies. The
    // new-address post adds a fourth, which the total of four requests confirms.
    center.post("UserLoginOrLogoutSuccess", nullptr, nlohmann::json{{"LoginOrLogout", "logoutsuccess"}});
    center.post("UserLoginOrLogoutSuccess", nullptr, nlohmann::json{{"LoginOrLogout", "loginsuccess"}});
    ASSERT_TRUE(waitForReplies(kAddressListLog, 3));
    EXPECT_EQ(picker->consigneeAddrArray.size(), 2u);
    EXPECT_FALSE(picker->toolbarCntrView->isHidden());
    center.post("UserAddNewAddressSuccess");
    ASSERT_TRUE(waitForReplies(kAddressListLog, 4));
    EXPECT_EQ(server.requests().size(), 4u);
}

}  // namespace
