#pragma once

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Account/XnKeFuMessageVC.h"
#include "app/Cart/CartScreens.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "app/Shop/SellerHome.h"
#include "app/Shop/ShopScreens.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/services/ChatService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// The login page as the shop home opens it: it records which of its pages it was opened on.
class FakeShopSignIn : public platform::ui::ViewController, public SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

/// A fresh phone for the shop home: an empty data folder, the back end at an in-process server answering
/// "-1" to anything not scripted, pictures from a port nobody listens on, the shops' and the cart's
/// interface files, a stand-in login page, and a tab bar of a home tab and the cart tab.
class ShopHomeFixture : public LoopTest {
  protected:
    static constexpr const char* kShopHomePath = "//deziMall/outlet/index/shopHome.ihtml";
    static constexpr const char* kFloorsPath = "//deziMall/outlet/index/shopHomeFloor.ihtml";
    static constexpr const char* kPromotionsPath = "/deziMall/outlet/index/shopActivityProductList.ihtml";
    static constexpr const char* kCategoriesPath = "/panocommodity/category/getallcategorytree.ihtml";
    static constexpr const char* kGoodsSearchPath = "/mall/panocommodity/searchShopProduct.ihtml";
    static constexpr const char* kAddToCartPath = "/dezi/cart2/addprotocart.ihtml";
    static constexpr const char* kChatRecordPath = "/xn/record/addRecord.ihtml";
    static constexpr const char* kImageBase = "http://127.0.0.1:1/img/";

    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        setenv("VOMO_IMAGE_BASE_URL", kImageBase, 1);
        platform::ui::AlertView::resetRecord();
        platform::services::ChatService::shared().reset();
        platform::ui::Storyboard::removeAll();
        ShopScreens::registerInterfaceFiles();
        CartScreens::registerInterfaceFiles();
        platform::ui::Storyboard::registerStoryboard("Fourth")->registerViewController(
            "signinvcNav", [](platform::ui::Storyboard&) {
                return std::make_shared<BWCustomNavigationController>(std::make_shared<FakeShopSignIn>());
            });
        platform::ui::Storyboard::storyboardWithName("Fourth")->registerViewController(
            "XnKeFuMessageVC", [](platform::ui::Storyboard&) { return std::make_shared<XnKeFuMessageVC>(); });
        server.setDefaultReply(TestServer::Reply::text("0({\"code\":\"-1\",\"msg\":\"unexpected\"})"));
        window = platform::ui::Window::create();
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        EXPECT_TRUE(settle());
        screen.reset();
        window.reset();
        tabs.reset();
        loop().runUntilIdle();
        platform::ui::Storyboard::removeAll();
        platform::ui::AlertView::resetRecord();
        platform::net::ImageCache::shared().clearMemory();
        platform::services::ChatService::shared().reset();
        platform::ui::Application::sharedApplication().reset();
        unsetenv("VOMO_BASE_URL");
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }

    /// A tab bar of a home tab (a plain root) and the cart tab, in the key window, showing the home tab.
    void showTabs() {
        tabs = std::make_shared<platform::ui::TabBarController>();
        homeStack =
            std::make_shared<BWCustomNavigationController>(std::make_shared<platform::ui::ViewController>());
        auto cartTab =
            platform::ui::Storyboard::storyboardWithName("Third")->instantiateInitialViewController();
        tabs->setViewControllers({homeStack, cartTab});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }

    /// Opens the shop home of `outletId` on the home tab and lets its first replies come.
    void open(const std::string& outletId = "S1") {
        if (!tabs) {
            showTabs();
        }
        auto made =
            platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                "SellerHome");
        screen = std::dynamic_pointer_cast<SellerHome>(made);
        ASSERT_NE(screen, nullptr);
        screen->outletId = outletId;
        homeStack->pushViewController(screen, false);
        ASSERT_TRUE(settle());
    }

    /// Runs the loop until no request this case's screens sent is still owed its completion.
    bool settle() {
        const bool done =
            runUntil([&] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; });
        loop().runUntilIdle();
        return done;
    }

    std::vector<TestServer::Request> requestsTo(const std::string& path) const {
        std::vector<TestServer::Request> out;
        for (auto& request : server.requests()) {
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }
    /// The JSON data tail of a GET request.
    static nlohmann::json dataOf(const TestServer::Request& request) {
        return nlohmann::json::parse(request.form()["data"], nullptr, false);
    }

    static TestServer::Reply jsonp(const nlohmann::json& body) {
        return TestServer::Reply::text("0(" + body.dump() + ")");
    }

    /// A shop home reply: the shop with its opening periods, tags, banners and tabs.
    static nlohmann::json shopHome(
        const nlohmann::json& periods = nlohmann::json::array({{{"timeStart", "08:00"},
                                                                {"timeOver", "22:00"}}}),
        const nlohmann::json& tags = nlohmann::json::array(),
        const nlohmann::json& banners = nlohmann::json::array(),
        const nlohmann::json& groups = nlohmann::json::array(
            {{{"groupName", "首页"}}, {{"groupName", "全部商品"}}, {{"groupName", "活动"}}})) {
        return {{"code", "0"},
                {"msg", ""},
                {"obj",
                 {{"outletInfo",
                   {{"outletId", "S1"},
                    {"outletName", "青禾超市"},
                    {"telephone", "0898-66001001"},
                    {"url", "shop/S1.png"},
                    {"xnSettingId", "kf_S1"},
                    {"businessLicenseUrl", "http://cdn.example/licence.png"},
                    {"salesVolumeOfMonth", "128"},
                    {"businessTimes", periods},
                    {"promotionTags", tags}}},
                  {"banners", banners},
                  {"showGroup", groups}}}};
    }

    /// Taps the view that assistive technology names `name`.
    static bool tapNamed(const std::string& name) {
        auto* view = platform::ui::ScreenDriver::findViewByAccessibilityName(name);
        return view != nullptr && platform::ui::ScreenDriver::tap(view);
    }
    /// Whether a loading spinner covers the shop home.
    bool spinnerShown() const {
        for (const auto& view : screen->view()->subviews()) {
            auto hud = std::dynamic_pointer_cast<platform::ui::ProgressHud>(view);
            if (hud && hud->mode() == platform::ui::ProgressHud::Mode::Indeterminate && !hud->isHidden()) {
                return true;
            }
        }
        return false;
    }
    /// The texts of the toasts on the shop home, oldest first.
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& view : screen->view()->subviews()) {
            auto hud = std::dynamic_pointer_cast<platform::ui::ProgressHud>(view);
            if (hud && hud->mode() == platform::ui::ProgressHud::Mode::Text) {
                out.push_back(hud->labelText());
            }
        }
        return out;
    }
    static platform::foundation::UserDefaults& defaults() {
        return platform::foundation::UserDefaults::standard();
    }

    TempHome home;
    TestServer server;
    platform::foundation::LogCapture log;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::TabBarController> tabs;
    std::shared_ptr<platform::ui::NavigationController> homeStack;
    std::shared_ptr<SellerHome> screen;
    std::size_t inFlightBefore = 0;
};

}  // namespace vomo::test
