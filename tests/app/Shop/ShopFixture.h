#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App/InterfaceFiles.h"
#include "app/Common/BWCustomNavigationController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieArchive.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/Common/AppScreenFixture.h"

namespace vomo::test {

using ShopFakeSignIn = StandInSignIn;

/// A fresh phone for the goods screens (see `AppScreenFixture`) with all the app's interface files and a
/// tab bar of four plain stacks in the key window.
class ShopFixture : public AppScreenFixture {
  protected:
    void registerInterfaceFiles() override { InterfaceFiles::registerAll(); }

    /// A tab bar of four stacks with the given roots (plain screens where none is given), shown in the key
    /// window with tab `selected` chosen.
    void showTabs(std::vector<std::shared_ptr<platform::ui::ViewController>> roots, long selected = 0) {
        tabs = std::make_shared<platform::ui::TabBarController>();
        std::vector<std::shared_ptr<platform::ui::ViewController>> stacks;
        for (std::size_t i = 0; i < 4; ++i) {
            auto root =
                i < roots.size() && roots[i] ? roots[i] : std::make_shared<platform::ui::ViewController>();
            stacks.push_back(std::make_shared<BWCustomNavigationController>(root));
        }
        tabs->setViewControllers(stacks);
        tabs->setSelectedIndex(selected);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }
    platform::ui::NavigationController& stack(long tab) {
        return dynamic_cast<platform::ui::NavigationController&>(
            *tabs->viewControllers()[static_cast<std::size_t>(tab)]);
    }
    /// The class names of a stack's screens, bottom first.
    std::vector<std::string> stackNames(long tab) {
        std::vector<std::string> names;
        for (const auto& controller : stack(tab).viewControllers()) {
            names.push_back(controller->className());
        }
        return names;
    }
    /// The server's requests to `path`, each read as its "data" JSON.
    std::vector<nlohmann::json> dataSentTo(const std::string& path) const {
        std::vector<nlohmann::json> sent;
        for (const auto& request : requestsTo(path)) {
            sent.push_back(nlohmann::json::parse(request.form()["data"], nullptr, false));
        }
        return sent;
    }
    bool waitForRequests(const std::string& path, std::size_t count) {
        return runUntil([&] { return dataSentTo(path).size() >= count && settled(); });
    }
    static void logIn() {
        platform::net::Cookie cookie;
        cookie.name = "VOMOSESSION";
        cookie.value = "s1";
        cookie.domain = "127.0.0.1";
        auto& defaults = platform::foundation::UserDefaults::standard();
        defaults.setData(platform::net::CookieArchive::archive({cookie}), "UserSessionCookies");
        defaults.setBool(true, "UserHasLogin");
        defaults.setString("13800138000", "UserName");
        defaults.setString("m1", "UserId");
    }
    static TestServer::Reply jsonp(const nlohmann::json& reply) {
        return TestServer::Reply::text("0(" + reply.dump() + ")");
    }
    /// The login page when one is presented over the tabs.
    ShopFakeSignIn* presentedLogin() {
        auto* navigation =
            dynamic_cast<platform::ui::NavigationController*>(tabs->presentedViewController().get());
        return navigation ? dynamic_cast<ShopFakeSignIn*>(navigation->topViewController().get()) : nullptr;
    }
};

}  // namespace vomo::test
