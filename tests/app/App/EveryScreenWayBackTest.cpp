#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Account/XnKeFuMessageVC.h"
#include "app/App/AppDelegate.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/QKO2OSellerHomeInfoVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/ChatService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/app/App/LaunchFixture.h"

namespace vomo {
namespace {

namespace ui = platform::ui;
using ui::ScreenDriver;
using ui::Storyboard;
using ui::ViewController;

/// Every screen the app can open, opened over the home tab as the app opens it, must let the shopper go
/// back to where they were: by its back button, a close or cancel item, or the backdrop of a pop-up. The
/// interface files' scenes and segues come from the app's own registry, so a new scene is walked too.
///
/// The server holds every answer until the screen has been judged: a screen whose answer lands first may
/// close itself (the login page's load failure, dismissed, closes it), and which comes first would depend
/// on how loaded the machine is.
class EveryScreenWayBackTest : public test::LaunchFixture {
  protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // The sign-on pages too, rather than a name that does not resolve here, as fast or slow as the
        // resolver is.
        setenv("VOMO_SSO_BASE_URL", server.baseUrl().c_str(), 1);
        // Logged in, as a shopper who can consult a shop.
        auto& defaults = platform::foundation::UserDefaults::standard();
        defaults.setBool(true, "UserHasLogin");
        defaults.setString("10086", "UserId");
        defaults.setString("13800000000", "UserName");
        delegate = std::make_shared<AppDelegate>();
        ui::Application::sharedApplication().setDelegate(delegate);
        ASSERT_TRUE(ui::Application::sharedApplication().launch());
        ASSERT_TRUE(ScreenDriver::tapText("跳过"));
        loop().runUntilIdle();
        tabs = std::dynamic_pointer_cast<ui::TabBarController>(delegate->window->rootViewController());
        ASSERT_NE(tabs, nullptr);
        for (const auto& tab : tabs->viewControllers()) {
            auto* stack = dynamic_cast<ui::NavigationController*>(tab.get());
            ASSERT_NE(stack, nullptr);
            tabRootClasses.insert(stack->viewControllers().front()->className());
        }
        loop().runUntilIdle();
        settleRequests();
        answerAlerts();
        server.setDefaultReply(test::TestServer::Reply::heldBack(notFound()));
    }
    void TearDown() override {
        server.setDefaultReply(notFound());
        backToTheHomeTab();
        settleRequests();
        ui::AlertView::resetRecord();
        platform::services::ChatService::shared().reset();
        delegate.reset();
        tabs.reset();
        LaunchFixture::TearDown();
        unsetenv("VOMO_SSO_BASE_URL");
    }

    static test::TestServer::Reply notFound() { return test::TestServer::Reply::text("not found", 404); }

    /// Lets the answers held so far, and those the screens ask for on taking them, come and be taken in.
    void letTheAnswersCome() {
        for (int round = 0; round < 1000; ++round) {
            server.releaseHeld();
            if (settleRequests(0.01))
                return;
        }
        ADD_FAILURE() << "requests still unanswered after 10 s";
    }

    /// The home tab's stack.
    ui::NavigationController& home() {
        return dynamic_cast<ui::NavigationController&>(*tabs->viewControllers()[0]);
    }
    ViewController* onTop() { return delegate->window->rootViewController()->topestViewController(); }

    /// Whether `screen` is what a tab shows first (the tab bar itself, a tab's stack, or a tab's first
    /// screen's class).
    bool isTabRoot(ViewController& screen) {
        if (dynamic_cast<ui::TabBarController*>(&screen) != nullptr)
            return true;
        if (auto* stack = dynamic_cast<ui::NavigationController*>(&screen))
            return !stack->viewControllers().empty() && isTabRoot(*stack->viewControllers().front());
        return tabRootClasses.count(screen.className()) > 0;
    }

    void answerAlerts() {
        // A screen opened without its data may say so; the shopper dismisses it.
        for (int i = 0; i < 5; ++i) {
            auto alert = ui::AlertView::frontAlert();
            if (!alert)
                return;
            alert->tapButtonAtIndex(alert->cancelButtonIndex() >= 0 ? alert->cancelButtonIndex() : 0);
            loop().runUntilIdle();
        }
    }

    void backToTheHomeTab() {
        ViewController::finishPendingTransitions();
        answerAlerts();
        tabs->dismissViewControllerAnimated(false);
        tabs->setSelectedIndex(0);
        home().popToRootViewControllerAnimated(false);
        ViewController::finishPendingTransitions();
        letTheAnswersCome();
        answerAlerts();
    }

    /// Opens a screen with `open` over the screen on top, then goes back as the driver's `back` does, as soon
    /// as the screen shows (its requests are answered once it is judged, by the next `backToTheHomeTab`).
    /// Empty when that came back to the opener, else what went wrong.
    std::string goesBack(const std::function<void(ViewController& opener)>& open) {
        ViewController* opener = onTop();
        open(*opener);
        ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        answerAlerts();
        ViewController* opened = onTop();
        if (opened == opener)
            return "nothing opened";
        const std::string name = opened->className();
        if (!ScreenDriver::goBack())
            return name + ": there is no way back on this screen";
        ViewController::finishPendingTransitions();
        loop().runUntilIdle();
        answerAlerts();
        if (onTop() != opener)
            return name + ": going back shows " + onTop()->className();
        return "";
    }
    /// Pushes `screen` onto the home tab's stack, or presents it over the home tab's first screen.
    std::string goesBack(const std::shared_ptr<ViewController>& screen, bool present) {
        backToTheHomeTab();
        return goesBack([&](ViewController& opener) {
            if (present) {
                opener.presentViewController(screen, false);
            } else {
                home().pushViewController(screen, false);
            }
        });
    }

    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ui::TabBarController> tabs;
    std::set<std::string> tabRootClasses;
};

TEST_F(EveryScreenWayBackTest, EveryInterfaceFileSceneAndSegueHasAWayBackOrIsATabRoot) {
    std::size_t walked = 0;
    for (const auto& name : Storyboard::storyboardNames()) {
        auto file = Storyboard::storyboardWithName(name);
        ASSERT_NE(file, nullptr);
        if (file->hasInitialViewController()) {
            auto initial = file->instantiateInitialViewController();
            ASSERT_NE(initial, nullptr) << name;
            if (!isTabRoot(*initial)) {
                EXPECT_EQ(goesBack(initial, true), "") << name << " (initial)";
                ++walked;
            }
        }
        for (const auto& identifier : file->viewControllerIdentifiers()) {
            auto scene = file->instantiateViewControllerWithIdentifier(identifier);
            ASSERT_NE(scene, nullptr) << name << "/" << identifier;
            if (isTabRoot(*scene))
                continue;
            const bool stackOfItsOwn = dynamic_cast<ui::NavigationController*>(scene.get()) != nullptr;
            EXPECT_EQ(goesBack(scene, stackOfItsOwn), "") << name << "/" << identifier;
            ++walked;
        }
        for (const auto& [source, identifier] : file->segueKeys()) {
            const auto* segue = file->segueFor(source, identifier);
            ASSERT_NE(segue, nullptr);
            auto destination = file->makeSegueDestination(*segue);
            ASSERT_NE(destination, nullptr) << name << " segue " << identifier;
            if (isTabRoot(*destination))
                continue;
            EXPECT_EQ(goesBack(destination, segue->kind != Storyboard::SegueKind::Push), "")
                << name << " segue " << identifier << " from " << (source.empty() ? "any screen" : source);
            ++walked;
        }
    }
    EXPECT_GT(walked, 0u) << "the interface files were registered at launch";
}

TEST_F(EveryScreenWayBackTest, EveryScreenOpenedInCodeHasAWayBack) {
    // What the app's screens open in code rather than from an interface file: the chat library's screen
    // and the pop-up menus.
    struct Opener {
        const char* what;
        const char* file;
        const char* identifier;
        std::function<void(ViewController&)> open;
    };
    const Opener openers[] = {
        {"the goods detail's online consult", "First", "GoodsDetail",
         [](ViewController& page) {
             auto& detail = dynamic_cast<GoodsDetail&>(page);
             detail.commoSkuNo = "8800123";
             detail.xnSettingIdStr = "kf_1234_1418000000000";
             detail.outletIdStr = "6001";
             detail.consultationBtnClick();
         }},
        {"the goods detail's menu", "First", "GoodsDetail",
         [](ViewController& page) { dynamic_cast<GoodsDetail&>(page).rightBtnClick(); }},
        {"the shop home's online consult", "First", "SellerHome",
         [](ViewController& page) {
             auto& shop = dynamic_cast<SellerHome&>(page);
             shop.outletIdStr = "6001";
             shop.xnSettingIdStr = "kf_1234_1418000000000";
             shop.onlineAdviceClick();
         }},
        {"the shop home's menu", "First", "SellerHome",
         [](ViewController& page) { dynamic_cast<SellerHome&>(page).rightBtnClick(); }},
        {"the shop information's online consult", "Second", "QKO2OSellerHomeInfoVC",
         [](ViewController& page) {
             auto& info = dynamic_cast<QKO2OSellerHomeInfoVC&>(page);
             info.outletIdStr = "6001";
             info.xnSettingIdStr = "kf_1234_1418000000000";
             info.onlineAdviceClick();
         }},
        {"a row of the messages page", "Fourth", "XnKeFuMessageVC",
         [](ViewController& page) {
             auto& messages = dynamic_cast<XnKeFuMessageVC&>(page);
             messages.xnSettingIdStr = "kf_1234_1418000000000";
             messages.openSDKByShowGoods();
         }},
    };
    for (const auto& o : openers) {
        SCOPED_TRACE(o.what);
        backToTheHomeTab();
        auto page =
            Storyboard::storyboardWithName(o.file)->instantiateViewControllerWithIdentifier(o.identifier);
        ASSERT_NE(page, nullptr);
        home().pushViewController(page, false);
        ViewController::finishPendingTransitions();
        letTheAnswersCome();
        answerAlerts();
        ASSERT_EQ(onTop(), page.get());
        EXPECT_EQ(goesBack([&](ViewController&) { o.open(*page); }), "");
    }
}

}  // namespace
}  // namespace vomo
