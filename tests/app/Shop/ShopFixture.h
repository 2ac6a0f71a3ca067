#pragma once

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App/InterfaceFiles.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieArchive.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/services/ChatService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// The login page as the goods screens open it: it only records which of its pages it was opened on.
class ShopFakeSignIn : public platform::ui::ViewController, public SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

/// A fresh phone for the goods screens: the app's interface files, the back end at an in-process server
/// (every request it was not told about answers "-1"), pictures from a port nobody listens on, a login
/// page stand-in and a tab bar of four plain stacks in the key window.
class ShopFixture : public LoopTest {
  protected:
    static constexpr const char* kImageBase = "http://127.0.0.1:1/img/";

    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        setenv("VOMO_IMAGE_BASE_URL", kImageBase, 1);
        platform::ui::AlertView::resetRecord();
        platform::services::ChatService::shared().reset();
        InterfaceFiles::registerAll();
        platform::ui::Storyboard::registerStoryboard("Fourth")->registerViewController(
            "signinvcNav", [](platform::ui::Storyboard&) {
                return std::make_shared<BWCustomNavigationController>(std::make_shared<ShopFakeSignIn>());
            });
        server.setDefaultReply(TestServer::Reply::text("0({\"code\":\"-1\",\"msg\":\"unexpected\"})"));
        window = platform::ui::Window::create();
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        // A screen's request may hold it until its reply; let every reply come so nothing outlives the case.
        runUntil([&] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; });
        platform::ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        tabs.reset();
        window.reset();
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
        for (const auto& request : server.requests()) {
            if (request.path == path) {
                sent.push_back(nlohmann::json::parse(request.form()["data"], nullptr, false));
            }
        }
        return sent;
    }
    bool waitForRequests(const std::string& path, std::size_t count) {
        return runUntil([&] { return dataSentTo(path).size() >= count && settled(); });
    }
    bool settled() const { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; }
    /// Settles every request in flight and the main loop.
    bool settle() {
        const bool done = runUntil([&] { return settled(); });
        loop().runUntilIdle();
        return done;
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

    TempHome home;
    TestServer server;
    platform::foundation::LogCapture log;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::TabBarController> tabs;
    std::size_t inFlightBefore = 0;
};

}  // namespace vomo::test
