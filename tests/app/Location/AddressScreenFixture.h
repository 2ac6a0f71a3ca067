#pragma once

#include <cctype>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "app/Location/AddressScreens.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// The login page the address screens present ("Fourth"/"signinvcNav").
class FakeSignIn : public platform::ui::ViewController, public SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

/// The address screens on a phone of their own: a fresh data folder, the back end at an in-process server,
/// "First" holding the address screens, "Fourth" a stand-in login page, and a window whose navigation stack
/// has a plain screen at its root for the screens under test to be pushed onto.
class AddressScreenFixture : public LoopTest {
  protected:
    using Reply = TestServer::Reply;

    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.baseUrl().c_str(), 1);
        platform::ui::AlertView::resetRecord();
        platform::ui::Keyboard::shared().reset();
        AddressScreens::registerInterfaceFiles();
        platform::ui::Storyboard::registerStoryboard("Fourth")->registerViewController(
            "signinvcNav", [](platform::ui::Storyboard&) {
                return std::make_shared<BWCustomNavigationController>(std::make_shared<FakeSignIn>());
            });
        root = std::make_shared<platform::ui::ViewController>();
        navigation = std::make_shared<BWCustomNavigationController>(root);
        window = platform::ui::Window::create();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }
    void TearDown() override {
        if (navigation && navigation->presentedViewController()) {
            navigation->dismissViewControllerAnimated(false);
        }
        window.reset();
        navigation.reset();
        root.reset();
        loop().runUntilIdle();
        platform::ui::Keyboard::shared().reset();
        platform::ui::Storyboard::removeAll();
        platform::ui::AlertView::resetRecord();
        unsetenv("VOMO_BASE_URL");
        LoopTest::TearDown();
    }

    /// A screen of "First" by identifier, pushed without animation.
    template <typename Screen>
    std::shared_ptr<Screen> push(const std::string& identifier) {
        auto screen = std::dynamic_pointer_cast<Screen>(
            platform::ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier(
                identifier));
        if (screen) {
            navigation->pushViewController(screen, false);
            loop().runUntilIdle();
        }
        return screen;
    }

    /// Waits until the server has received `count` requests in all, with a bound.
    bool requestsArrived(std::size_t count) {
        return runUntil([&] { return server.requestCount() >= count; });
    }
    /// Waits until the server has received `count` requests and the screen's loading indicator has gone
    /// (its reply has been read), with a bound.
    bool settled(platform::ui::View& view, std::size_t count) {
        return runUntil([&] {
            return server.requestCount() >= count && platform::ui::ProgressHud::HUDForView(view) == nullptr;
        });
    }

    static std::string jsonp(const std::string& json) { return "0(" + json + ")"; }

    /// The data tail of a request as the back end reads it: the JSON object with every text value
    /// percent-decoded once more (the texts the app escapes before forming the JSON).
    static nlohmann::json data(const TestServer::Request& request) {
        auto form = request.form();
        auto parsed = nlohmann::json::parse(form["data"], nullptr, false);
        if (!parsed.is_object()) {
            return nlohmann::json();
        }
        for (auto& [key, value] : parsed.items()) {
            if (value.is_string()) {
                value = percentDecoded(value.get<std::string>());
            }
        }
        return parsed;
    }

    static std::string percentDecoded(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '%' && i + 2 < text.size() &&
                std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
                out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += text[i];
            }
        }
        return out;
    }

    TempHome home;
    TestServer server;
    std::shared_ptr<platform::ui::ViewController> root;
    std::shared_ptr<BWCustomNavigationController> navigation;
    std::shared_ptr<platform::ui::Window> window;
};

}  // namespace vomo::test
