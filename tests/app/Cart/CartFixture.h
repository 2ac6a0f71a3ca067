#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Cart/CartScreens.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "app/Location/LocationPickerFiles.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Shop/ShopScreens.h"
#include "platform/foundation/LogCapture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// The login page as the cart opens it: it records which of its pages it was opened on.
class FakeCartSignIn : public platform::ui::ViewController, public SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

/// A fresh phone for the cart and checkout screens: an empty data folder, the back end at an in-process
/// server answering "-1" to anything not scripted, pictures from a port nobody listens on, the cart's,
/// the shops' and the pickers' interface files, a stand-in login page, and a tab bar whose second tab is
/// the cart tab of "Third".
class CartFixture : public LoopTest {
  protected:
    static constexpr const char* kCartPath = "/dezi/cart2/myAllcart.ihtml";
    static constexpr const char* kUserInfoPath = "/dezi/member/getmemberdetailinfo.ihtml";
    static constexpr const char* kImageBase = "http://127.0.0.1:1/img/";

    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        setenv("VOMO_IMAGE_BASE_URL", kImageBase, 1);
        platform::services::MapScript::shared().reset();
        platform::services::LocationSystem::shared().reset();
        platform::ui::AlertView::resetRecord();
        platform::ui::Storyboard::removeAll();
        CartScreens::registerInterfaceFiles();
        ShopScreens::registerInterfaceFiles();
        LocationPickerFiles::registerAll();
        platform::ui::Storyboard::registerStoryboard("Fourth")->registerViewController(
            "signinvcNav", [](platform::ui::Storyboard&) {
                return std::make_shared<BWCustomNavigationController>(std::make_shared<FakeCartSignIn>());
            });
        server.setDefaultReply(TestServer::Reply::text("0({\"code\":\"-1\",\"msg\":\"unexpected\"})"));
        window = platform::ui::Window::create();
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        // A screen's request holds the screen until its reply; let every reply come so nothing outlives
        // the case.
        EXPECT_TRUE(settle());
        window.reset();
        tabs.reset();
        loop().runUntilIdle();
        platform::ui::Storyboard::removeAll();
        platform::ui::AlertView::resetRecord();
        platform::net::ImageCache::shared().clearMemory();
        platform::services::MapScript::shared().reset();
        platform::services::LocationSystem::shared().reset();
        platform::ui::Application::sharedApplication().reset();
        unsetenv("VOMO_BASE_URL");
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }

    /// A tab bar of a plain home tab and the cart tab, in the key window, showing the home tab.
    void showTabs() {
        tabs = std::make_shared<platform::ui::TabBarController>();
        auto cartTab =
            platform::ui::Storyboard::storyboardWithName("Third")->instantiateInitialViewController();
        tabs->setViewControllers(
            {std::make_shared<BWCustomNavigationController>(std::make_shared<platform::ui::ViewController>()),
             cartTab});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }

    /// Runs the loop until no request this case's screens sent is still owed its completion.
    bool settle() {
        const bool done =
            runUntil([&] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; });
        loop().runUntilIdle();
        return done;
    }

    /// The requests the server received for `path`.
    std::vector<TestServer::Request> requestsTo(const std::string& path) const {
        std::vector<TestServer::Request> out;
        for (auto& request : server.requests()) {
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }

    static std::string jsonp(const std::string& json) { return "0(" + json + ")"; }

    static void cacheLocation(const LocationModel& location) {
        AppCacheManager::cacheUserLocationModelTofile(location);
    }

    TempHome home;
    TestServer server;
    platform::foundation::LogCapture log;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::TabBarController> tabs;
    std::size_t inFlightBefore = 0;
};

}  // namespace vomo::test
