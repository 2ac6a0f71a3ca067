/*
 * Checks the home tab's first screen, HomePlaceholderVC, through what a user sees. It covers the
 * address button's title taken from the cached user location, the address picker the button opens,
 * what picking a saved address does, and a place without a city being dropped. The fixture adds
 * the interface files to LaunchFixture's fresh phone and notes how many HTTP requests are already
 * in flight, so teardown waits only for this case's own. showHome builds the "First" storyboard's
 * navigation stack into a new key window and returns its top screen. Each case writes or clears
 * the location cache before calling it.
 */
#include "app/App/HomePlaceholderVC.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/App/InterfaceFiles.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/App/LaunchFixture.h"

namespace {

using platform::ui::ScreenDriver;
using Reply = vomo::test::TestServer::Reply;
using vomo::AppCacheManager;
using vomo::LocationModel;

class HomePlaceholderVCTest : public vomo::test::LaunchFixture {
  protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        vomo::InterfaceFiles::registerAll();
        // TearDown waits until the in-flight count falls back to this baseline.
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        // The picker's requests hold it until their replies come. (Requests another case left behind are
        // not this case's to wait for.)
        EXPECT_TRUE(
            runUntil([&] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; }));
        // Runs completions that the last replies queued, then drops the window, so the screens go
        // before the base teardown resets the bundle, storyboards and cookies.
        loop().runUntilIdle();
        window.reset();
        LaunchFixture::TearDown();
    }

    /// The home tab's stack as the "First" file makes it, on screen.
    std::shared_ptr<vomo::HomePlaceholderVC> showHome() {
        auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(
            platform::ui::Storyboard::storyboardWithName("First")->instantiateInitialViewController());
        EXPECT_NE(stack, nullptr);
        window = platform::ui::Window::create();
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        // Lets the window's loading and appearance run before the top controller is read.
        loop().runUntilIdle();
        // Null when the stack's top is some other controller; callers assert on it.
        return std::dynamic_pointer_cast<vomo::HomePlaceholderVC>(stack->topViewController());
    }

    std::shared_ptr<platform::ui::Window> window;
    std::size_t inFlightBefore = 0;
};

// A nullopt field is left unset in the cached model, cached false writes no cache at all, and
// title is the button text expected.
struct ButtonCase {
    const char* name;
    std::optional<std::string> addressName;
    std::optional<std::string> address;
    bool cached;
    const char* title;
};

TEST_F(HomePlaceholderVCTest, AddressButtonShowsTheCachedLocation) {
    // A non-empty name wins and an empty name falls back to the address. With neither usable, or
    // with nothing cached, the button shows the same fallback text.
    const ButtonCase cases[] = {
        {"address name first", "国兴大厦", "国兴大道5号", true, "国兴大厦"},
        {"empty name, the address", "", "国兴大道5号", true, "国兴大道5号"},
        {"neither", std::nullopt, "", true, "选择地址"},
        {"nothing cached", std::nullopt, std::nullopt, false, "选择地址"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared first, so a location cached by the previous case cannot decide this one's title.
        AppCacheManager::clearUserLocaiton(AppCacheManager::kUserLocationFile);
        if (c.cached) {
            LocationModel cached;
            cached.city = "海口市";
            cached.addressName = c.addressName;
            cached.address = c.address;
            AppCacheManager::cacheUserLocationModelTofile(cached);
        }
        auto home = showHome();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->addressBtn->currentTitle(), c.title);
    }
}

TEST_F(HomePlaceholderVCTest, PickedSavedAddressBecomesTheShownAndCachedLocation) {
    // The JSONP reply holds one saved address that carries an address but no address name, which
    // is why the button later shows the street address.
    server.reply("/dezi/member/getmemberaddress.ihtml",
                 Reply::text(R"(0({"code":"0","obj":[{"addressNo":"1","province":"海南省","city":"海口市",
                   "address":"海甸岛五西路8号","realName":"王芳","cellphone":"13800138000","isdefault":"1",
                   "lat":20.05,"lng":110.33}]}))"));
    LocationModel cached;
    cached.city = "海口市";
    cached.addressName = "人民广场";
    AppCacheManager::cacheUserLocationModelTofile(cached);
    auto home = showHome();

    // The button is found by its title, which is the cached address name.
    ASSERT_TRUE(ScreenDriver::tapText("人民广场"));
    loop().runUntilIdle();
    auto stack =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(home->presentedViewController());
    ASSERT_NE(stack, nullptr);
    auto picker = std::dynamic_pointer_cast<vomo::SwitchAddressVC>(stack->topViewController());
    ASSERT_NE(picker, nullptr);
    // The picker holds its delegate weakly; locking it must yield the home screen itself, seen
    // through its delegate base.
    EXPECT_EQ(picker->delegate.lock().get(), static_cast<vomo::SwitchAddressVCDelegate*>(home.get()));
    ASSERT_NE(picker->locationModel, nullptr);
    EXPECT_EQ(picker->locationModel->addressName, "人民广场");

    // Two sections appear once the saved-address reply has been drawn; row 0 of section 1 is the
    // one saved address.
    ASSERT_TRUE(runUntil([&] { return picker->mTableView->numberOfSections() == 2; }));
    ASSERT_TRUE(ScreenDriver::tapRow(picker->mTableView.get(), platform::ui::IndexPath{1, 0}));
    loop().runUntilIdle();
    // Picking dismisses the presented stack, and both the button and the cache take the picked
    // address.
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(home->addressBtn->currentTitle(), "海甸岛五西路8号");
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache()->address, "海甸岛五西路8号");
}

TEST_F(HomePlaceholderVCTest, PlaceWithoutACityIsIgnored) {
    auto home = showHome();
    auto place = std::make_shared<LocationModel>();
    place->city = "";
    place->addressName = "无名之地";
    // Passed straight to the delegate method without the picker; with an empty city, neither the
    // button nor the empty cache changes.
    home->passSwitchAddressVCModel(place);
    EXPECT_EQ(home->addressBtn->currentTitle(), "选择地址");
    EXPECT_EQ(AppCacheManager::getUserLocationModelFromCache(), nullptr);
}

}  // namespace
