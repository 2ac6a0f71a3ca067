#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Account/XnKeFuMessageVC.h"
#include "app/Cart/CartScreens.h"
#include "app/Checkout/CheckoutScreens.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Shop/SellerHome.h"
#include "app/Shop/ShopScreens.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/app/Common/AppScreenFixture.h"

namespace vomo::test {

using FakeShopSignIn = StandInSignIn;

/// A fresh phone for the shop home (see `AppScreenFixture`) with the shops' and the cart's interface
/// files, the chat page, and a tab bar of a home tab and the cart tab.
class ShopHomeFixture : public AppScreenFixture {
  protected:
    static constexpr const char* kShopHomePath = "//deziMall/outlet/index/shopHome.ihtml";
    static constexpr const char* kFloorsPath = "//deziMall/outlet/index/shopHomeFloor.ihtml";
    static constexpr const char* kPromotionsPath = "/deziMall/outlet/index/shopActivityProductList.ihtml";
    static constexpr const char* kCategoriesPath = "/panocommodity/category/getallcategorytree.ihtml";
    static constexpr const char* kGoodsSearchPath = "/mall/panocommodity/searchShopProduct.ihtml";
    static constexpr const char* kAddToCartPath = "/dezi/cart2/addprotocart.ihtml";
    static constexpr const char* kChatRecordPath = "/xn/record/addRecord.ihtml";

    void registerInterfaceFiles() override {
        ShopScreens::registerInterfaceFiles();
        CartScreens::registerInterfaceFiles();
        CheckoutScreens::registerInterfaceFiles();
        platform::ui::Storyboard::registerStoryboard("Fourth")->registerViewController(
            "XnKeFuMessageVC", [](platform::ui::Storyboard&) { return std::make_shared<XnKeFuMessageVC>(); });
    }
    void TearDown() override {
        EXPECT_TRUE(settle());
        screen.reset();
        AppScreenFixture::TearDown();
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

    std::shared_ptr<platform::ui::NavigationController> homeStack;
    std::shared_ptr<SellerHome> screen;
};

}  // namespace vomo::test
