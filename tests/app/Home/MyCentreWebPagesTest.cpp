/*
 * Opens the "my" centre screen from the "Fourth" storyboard against a local test server, taps each
 * information row and checks that the pushed web screen loads that row's page. SetUp points the
 * app's base URL at the server and gives every unregistered path a not-logged-in JSONP reply.
 * TearDown lets pending requests finish before the window goes and the environment is reset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Account/MyMelaVC.h"
#include "app/App/InterfaceFiles.h"
#include "app/Home/HomeBannerItemWebVC.h"
#include "platform/net/CookieStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestServer.h"

namespace {

using platform::ui::IndexPath;
using vomo::HomeBannerItemWebVC;
using Reply = vomo::test::TestServer::Reply;

// The "my" centre's information rows open the app's web page screen on the back end's pages.
class MyCentreWebPagesTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        // Requests the app builds from its base URL go to the test server; the image base points
        // at another address.
        setenv("VOMO_BASE_URL", server.url("/").c_str(), 1);
        setenv("VOMO_IMAGE_BASE_URL", "http://127.0.0.1:1/img/", 1);
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::ui::AlertView::resetRecord();
        // Any path without its own reply gets this answer, so the centre's user info request comes
        // back as not logged in.
        server.setDefaultReply(Reply::text("0({\"code\":\"onlogin\",\"msg\":\"未登录，请先登录\"})"));
        // Storyboards are looked up by name below, so the interface files are registered before
        // any window or screen is made.
        vomo::InterfaceFiles::registerAll();
        window = platform::ui::Window::create();
    }
    void TearDown() override {
        // The screens' answers come while the server, the home and the addresses are still theirs.
        settleRequests();
        window.reset();
        loop().runUntilIdle();
        platform::ui::Storyboard::removeAll();
        platform::ui::AlertView::resetRecord();
        platform::net::CookieStore::shared().deleteAllCookies();
        platform::ui::Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
        unsetenv("VOMO_BASE_URL");
        unsetenv("VOMO_IMAGE_BASE_URL");
        LoopTest::TearDown();
    }

    vomo::test::TempHome home;
    vomo::test::TestServer server;
    std::shared_ptr<platform::ui::Window> window;
};

TEST_F(MyCentreWebPagesTest, InformationRowsShowTheBackEndsPages) {
    // Each row of section 3 with the path it opens and the title its page carries. Paths keep
    // their doubled slash because the server is keyed by that string and the expected address is
    // built from it.
    const struct {
        long row;
        const char* path;
        const char* title;
    } rows[] = {
        {1, "//wap/helpcenter.html", "帮助中心"},
        {2, "//wap/aboutus.html", "关于我们"},
    };
    for (const auto& r : rows) {
        // The page's title and its only text both equal the row's title, which the loop below
        // waits for and reads back.
        server.reply(r.path,
                     Reply::html(std::string("<title>") + r.title + "</title><p>" + r.title + "</p>"));
    }
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
        platform::ui::Storyboard::storyboardWithName("Fourth")->instantiateInitialViewController());
    ASSERT_NE(navigation, nullptr);
    auto centre = std::dynamic_pointer_cast<vomo::MyMelaVC>(navigation->topViewController());
    ASSERT_NE(centre, nullptr);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The rows are laid out once the user info has come back.
    ASSERT_TRUE(runUntil([&] {
        // A request sent and the network indicator off again means the user info request has
        // finished.
        return server.requestCount() >= 1 &&
               !platform::ui::Application::sharedApplication().isNetworkActivityIndicatorVisible();
    }));
    loop().runUntilIdle();

    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        // Each pass starts from the centre, because the previous web screen has been popped.
        ASSERT_TRUE(platform::ui::ScreenDriver::tapRow(centre->mTableView.get(), IndexPath{3, r.row}));
        loop().runUntilIdle();
        auto web = std::dynamic_pointer_cast<HomeBannerItemWebVC>(navigation->topViewController());
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->urlString, server.url(r.path));
        // The page loads asynchronously, so every check drains queued work first, until the
        // screen's title matches.
        ASSERT_TRUE(runUntil([&] {
            loop().runUntilIdle();
            return web->title() == r.title;
        }));
        EXPECT_EQ(web->mWebView->textLines().back(), r.title);
        // Popping without animation and draining the loop puts the centre back on top for the next
        // row.
        navigation->popViewControllerAnimated(false);
        loop().runUntilIdle();
    }
}

}  // namespace
