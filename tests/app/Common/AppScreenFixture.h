#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "platform/foundation/LogCapture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/services/ChatService.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// The login page as a screen under test opens it: it only records which of its pages it was opened on.
class StandInSignIn : public platform::ui::ViewController, public SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

/// A fresh phone for a subsystem's screens: an empty data folder, the back end at an in-process server
/// (every request it was not told about answers "-1"), pictures from a port nobody listens on (they fail
/// at once and never reach a later case's server), the interface files the subsystem names, the stand-in
/// login page, the platform's alerts and services reset, and an empty key window. Every request the
/// case's screens sent has its reply before the case ends, so that no screen outlives it.
class AppScreenFixture : public LoopTest {
  protected:
    static constexpr const char* kImageBase = "http://127.0.0.1:1/img/";

    /// Registers the interface files the screens under test use; every file was removed before, and the
    /// stand-in login page is registered over them after.
    virtual void registerInterfaceFiles() = 0;

    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        setenv("VOMO_IMAGE_BASE_URL", kImageBase, 1);
        resetPlatform();
        platform::ui::Storyboard::removeAll();
        registerInterfaceFiles();
        platform::ui::Storyboard::registerStoryboard("Fourth")->registerViewController(
            "signinvcNav", [](platform::ui::Storyboard&) {
                return std::make_shared<BWCustomNavigationController>(std::make_shared<StandInSignIn>());
            });
        server.setDefaultReply(TestServer::Reply::text("0({\"code\":\"-1\",\"msg\":\"unexpected\"})"));
        window = platform::ui::Window::create();
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        // A screen's request holds the screen until its reply; let every reply come so nothing outlives
        // the case.
        EXPECT_TRUE(settle());
        platform::ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        tabs.reset();
        window.reset();
        loop().runUntilIdle();
        platform::ui::Storyboard::removeAll();
        platform::net::ImageCache::shared().clearMemory();
        resetPlatform();
        platform::ui::Application::sharedApplication().reset();
        unsetenv("VOMO_BASE_URL");
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }

    /// Whether every request this case's screens sent has had its completion.
    bool settled() const { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; }
    /// Runs the loop until `settled`, then until idle.
    bool settle() {
        const bool done = runUntil([&] { return settled(); });
        loop().runUntilIdle();
        return done;
    }

    /// The requests the server received for `path`, in order.
    std::vector<TestServer::Request> requestsTo(const std::string& path) const {
        std::vector<TestServer::Request> out;
        for (auto& request : server.requests()) {
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }

    TempHome home;
    TestServer server;
    platform::foundation::LogCapture log;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::TabBarController> tabs;
    std::size_t inFlightBefore = 0;

  private:
    static void resetPlatform() {
        platform::ui::AlertView::resetRecord();
        platform::services::ChatService::shared().reset();
        platform::services::MapScript::shared().reset();
        platform::services::LocationSystem::shared().reset();
    }
};

}  // namespace vomo::test
