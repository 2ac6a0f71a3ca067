#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "app/Location/AddressScreens.h"
#include "app/Location/LocationPickerFiles.h"
#include "platform/foundation/LogCapture.h"
#include "platform/net/HttpClient.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// The login page as the pickers open it.
class FakeSignInPage : public platform::ui::ViewController, public SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

/// A fresh phone for the location screens: empty data folder, the back end at an in-process server, the
/// map world and the location settings as on a new install, the pickers and the address screens in the
/// interface files and a login page to open.
class LocationFixture : public LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.baseUrl().c_str(), 1);
        platform::services::MapScript::shared().reset();
        platform::services::LocationSystem::shared().reset();
        platform::ui::AlertView::resetRecord();
        platform::ui::Storyboard::removeAll();
        AddressScreens::registerInterfaceFiles();
        LocationPickerFiles::registerAll();
        platform::ui::Storyboard::registerStoryboard("Fourth")->registerViewController(
            "signinvcNav", [](platform::ui::Storyboard&) {
                return std::make_shared<BWCustomNavigationController>(std::make_shared<FakeSignInPage>());
            });
        window = platform::ui::Window::create();
        inFlightBefore = platform::net::HttpClient::requestsInFlight();
    }
    void TearDown() override {
        // A screen's request holds the screen until its reply; let every reply come so nothing outlives the
        // case.
        EXPECT_TRUE(settle());
        window.reset();
        platform::ui::Storyboard::removeAll();
        platform::ui::AlertView::resetRecord();
        platform::services::MapScript::shared().reset();
        platform::services::LocationSystem::shared().reset();
        platform::ui::Application::sharedApplication().reset();
        unsetenv("VOMO_BASE_URL");
        LoopTest::TearDown();
    }

    /// How many replies of request `logName` the screens have been handed (each logs its dictionary just
    /// before the screen's completion runs).
    int replies(const std::string& logName) const {
        int count = 0;
        for (const auto& line : log.lines()) {
            if (line.rfind(logName + "->resultDic", 0) == 0) {
                ++count;
            }
        }
        return count;
    }
    bool waitForReplies(const std::string& logName, int count) {
        return runUntil([&] { return replies(logName) >= count; });
    }
    /// Runs the loop until no request this case's screens sent is still owed its completion.
    bool settle() {
        const bool done =
            runUntil([&] { return platform::net::HttpClient::requestsInFlight() <= inFlightBefore; });
        loop().runUntilIdle();
        return done;
    }
    static std::string jsonp(const std::string& json) { return "0(" + json + ")"; }

    TempHome home;
    TestServer server;
    platform::foundation::LogCapture log;
    std::shared_ptr<platform::ui::Window> window;
    std::size_t inFlightBefore = 0;
};

}  // namespace vomo::test
