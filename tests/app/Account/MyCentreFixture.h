#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "app/App/InterfaceFiles.h"
#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "app/Common/WebPageScreen.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/CookieStore.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ImageCache.h"
#include "platform/services/ChatService.h"
#include "platform/services/ShareService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace vomo::test {

/// The login page as the account screens see it: it only records which of its pages it was opened on.
class FakeSignIn : public platform::ui::ViewController, public SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

/// The web page screen: it only records the address it was given.
/// The login page shown over `presenter`, at the top of the stack it presented, or nullptr.
inline std::shared_ptr<FakeSignIn> presentedLogin(const platform::ui::ViewController& presenter) {
    auto presented =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(presenter.presentedViewController());
    return presented ? std::dynamic_pointer_cast<FakeSignIn>(presented->topViewController()) : nullptr;
}

/// The web page screen: it only records the address it was given.
class FakeWebPage : public platform::ui::ViewController, public WebPageScreen {
  public:
    void setUrlString(const std::string& url) override { urlString = url; }
    std::string urlString;
};

class FakeAddressList : public platform::ui::ViewController {};

/// A fresh phone with the app's interface files, the back end and the image CDN at an in-process server,
/// stand-ins for the login, web and address screens, and the share and chat services reset.
class MyCentreFixture : public LoopTest {
  protected:
    static constexpr const char* kUserInfoPath = "/dezi/member/getmemberdetailinfo.ihtml";
    static constexpr const char* kLogoutPath = "/wap/sso-v1/exit.ihtml";
    static constexpr const char* kRecordsPath = "/xn/record/getRecord.ihtml";
    static constexpr const char* kDeletePath = "/xn/record/delRecord.ihtml";
    static constexpr const char* kImageBase = "http://127.0.0.1:1/img/";

    void SetUp() override {
        LoopTest::SetUp();
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        // Pictures come from a port nobody listens on: they fail at once and never reach a later test's
        // server.
        setenv("VOMO_IMAGE_BASE_URL", kImageBase, 1);
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::ui::AlertView::resetRecord();
        platform::services::ShareService::shared().reset();
        platform::services::ChatService::shared().reset();
        InterfaceFiles::registerAll();
        auto fourth = platform::ui::Storyboard::registerStoryboard("Fourth");
        fourth->registerViewController("signinvcNav", [](platform::ui::Storyboard&) {
            return std::make_shared<BWCustomNavigationController>(std::make_shared<FakeSignIn>());
        });
        auto first = platform::ui::Storyboard::registerStoryboard("First");
        first->registerViewController(
            "HomeBannerItemWebVC", [](platform::ui::Storyboard&) { return std::make_shared<FakeWebPage>(); });
        first->registerViewController("AddressManagerVC", [](platform::ui::Storyboard&) {
            return std::make_shared<FakeAddressList>();
        });
        server.setDefaultReply(TestServer::Reply::text("0({\"code\":\"-1\",\"msg\":\"unexpected\"})"));
        window = platform::ui::Window::create();
    }
    void TearDown() override {
        // The screens' answers come while the server, the home and the addresses are still theirs.
        settleRequests();
        window.reset();
        // A screen whose request is still on its way lives until its reply (it holds itself in the
        // completion): let every reply come in from this test's server, so that no screen outlives the
        // test and answers the next test's notifications with requests of its own.
        runUntil([] { return platform::net::HttpClient::requestsInFlight() == 0; }, 5);
        loop().runUntilIdle();
        platform::ui::Storyboard::removeAll();
        platform::ui::Nib::removeAll();
        platform::ui::AlertView::resetRecord();
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::net::ImageCache::shared().clearMemory();
        platform::services::ShareService::shared().reset();
        platform::services::ChatService::shared().reset();
        platform::ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
        unsetenv("VOMO_BASE_URL");
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }

    /// Puts `root` in the key window and lets it appear.
    void show(const std::shared_ptr<platform::ui::ViewController>& root) {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }

    static platform::foundation::UserDefaults& defaults() {
        return platform::foundation::UserDefaults::standard();
    }

    TempHome home;
    TestServer server;
    platform::foundation::LogCapture log;
    std::shared_ptr<platform::ui::Window> window;
};

}  // namespace vomo::test
