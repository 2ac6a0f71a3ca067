/*
 * Checks how BaseViewController shows a server reply's failure on its error tip view: it hides the
 * view on success, shows a login button for login codes and a reload button for other failures,
 * and routes the button tap through errorBtnClick. A second group checks the custom navigation bar
 * mask, blur and hairline, which appear only on stacks rooted at IndexVC. The last test checks
 * swipe-back on BWCustomNavigationController. Each test builds a fresh window through the fixture,
 * and the event loop is run until idle so that view loading and presentation finish before
 * anything is checked.
 */
#include "app/Common/BaseViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/Common/BWCustomNavigationController.h"
#include "app/Common/SignInPage.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/LogCapture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

using platform::foundation::Error;
using platform::ui::ScreenDriver;

// Stands in for the sign-in page that the "Fourth" storyboard hands out. It records the URL type
// given to it and keeps -1 until setURLType is called, so a 0 proves the login path set it.
class FakeSignIn : public platform::ui::ViewController, public vomo::SignInPage {
  public:
    void setURLType(long type) override { urlType = type; }
    long urlType = -1;
};

// Counts reload requests when the status is a failed load and asks for the login page when the
// status is login-needed, so each test can tell from one tap which branch was taken.
class Screen : public vomo::BaseViewController {
  public:
    int reloads = 0;
    void errorBtnClick(platform::ui::Responder* sender) override {
        if (errorStatus == kErrorLoadFailed) {
            ++reloads;
        } else if (errorStatus == kErrorLoginNeeded) {
            modalToLogin(sender);
        }
    }
};

// The home page's class name is what marks a stack as the home tab's.
class IndexVC : public platform::ui::ViewController {};

// Owns the temporary home, the window and the navigation controller of the screen under test. It
// also owns the registration of "Fourth" that the login path needs.
class BaseViewControllerTest : public vomo::test::LoopTest {
  protected:
    // Registers "signinvcNav" in "Fourth" so that the login button can present a navigation
    // controller whose top is a FakeSignIn. The alert record is cleared so alerts from earlier
    // tests are not counted.
    void SetUp() override {
        LoopTest::SetUp();
        platform::ui::AlertView::resetRecord();
        auto fourth = platform::ui::Storyboard::registerStoryboard("Fourth");
        fourth->registerViewController("signinvcNav", [](platform::ui::Storyboard&) {
            return std::make_shared<vomo::BWCustomNavigationController>(std::make_shared<FakeSignIn>());
        });
        window = platform::ui::Window::create();
    }
    // Undoes SetUp in reverse order: the window goes first, then the registered storyboards, then
    // the alert record.
    void TearDown() override {
        window.reset();
        platform::ui::Storyboard::removeAll();
        platform::ui::AlertView::resetRecord();
        LoopTest::TearDown();
    }

    // Each call puts a new Screen inside a new navigation controller as the window's root,
    // replacing the previous root. The loop runs until idle so the screen has loaded and appeared,
    // which gives every table case a screen with no earlier error state.
    std::shared_ptr<Screen> showScreen() {
        auto screen = std::make_shared<Screen>();
        navigation = std::make_shared<vomo::BWCustomNavigationController>(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
        return screen;
    }

    vomo::test::TempHome home;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<vomo::BWCustomNavigationController> navigation;
};

// One reply and its expected outcome. The shown field says whether the error view is visible,
// status is the expected errorStatus, and button and label are the expected title and message,
// checked only when shown is true.
struct EnvelopeCase {
    const char* name;
    const char* reply;  // null: no reply at all
    std::optional<Error> error;
    bool shown;
    long status;
    const char* button;
    const char* label;
};

// In the table, "0" and "10001" leave the view hidden with status 0. "onlogin" and 1 (string or
// number) give status 201 with the login title. Any other code gives 300 with the reload title,
// using msg when present and otherwise the default failure text. With no reply, the Error's
// description becomes the message.
TEST_F(BaseViewControllerTest, ReadsTheReplyEnvelopeIntoTheErrorView) {
    const Error timeout{"NSURLErrorDomain", -1001, "请求超时，请稍后再试"};
    const EnvelopeCase cases[] = {
        {"success", R"({"code":"0","obj":{}})", std::nullopt, false, 0, "", ""},
        {"location not served", R"({"code":"10001"})", std::nullopt, false, 0, "", ""},
        {"login with message", R"({"code":"onlogin","msg":"请先登录"})", std::nullopt, true, 201, "登录",
         "请先登录"},
        {"code 1 without message", R"({"code":"1"})", std::nullopt, true, 201, "登录", ""},
        {"numeric code 1", R"({"code":1,"msg":"m"})", std::nullopt, true, 201, "登录", "m"},
        {"failure without message", R"({"code":"-1"})", std::nullopt, true, 300, "重新加载", "数据加载失败"},
        {"numeric failure with message", R"({"code":-1,"msg":"库存不足"})", std::nullopt, true, 300,
         "重新加载", "库存不足"},
        {"no reply, timeout", nullptr, timeout, true, 300, "重新加载", "请求超时，请稍后再试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = showScreen();
        // A null reply becomes a default-constructed json, which is null, and the Error passed
        // next to it is what the view has to read.
        const auto reply = c.reply ? nlohmann::json::parse(c.reply) : nlohmann::json();
        screen->errorTipsHandle(reply, c.error);
        EXPECT_EQ(!screen->errorTipView->isHidden(), c.shown);
        EXPECT_EQ(screen->errorStatus, c.status);
        if (c.shown) {
            EXPECT_EQ(screen->errorBtn->currentTitle(), c.button);
            EXPECT_EQ(screen->errorLbl->text(), c.label);
            // Finding the button title through the screen driver proves the button is really on
            // screen, not only set.
            EXPECT_NE(ScreenDriver::findViewByText(c.button), nullptr);
        }
    }
}

// Hiding the view on success does not reset errorStatus: the 300 from the earlier failure stays.
TEST_F(BaseViewControllerTest, ASuccessfulReplyHidesAnEarlierErrorAndKeepsItsStatus) {
    auto screen = showScreen();
    screen->errorTipsHandle(nlohmann::json::parse(R"({"code":"-1"})"), std::nullopt);
    ASSERT_FALSE(screen->errorTipView->isHidden());
    screen->errorTipsHandle(nlohmann::json::parse(R"({"code":"0"})"), std::nullopt);
    EXPECT_TRUE(screen->errorTipView->isHidden());
    EXPECT_EQ(screen->errorStatus, 300);
}

TEST_F(BaseViewControllerTest, ErrorViewCoversTheScreenJustBelowItsTopmostSubview) {
    // Adds two subviews of its own in loadView so the test can see where the error view is
    // inserted among them.
    class WithTop : public vomo::BaseViewController {
      protected:
        void loadView() override {
            ViewController::loadView();
            view()->addSubview(platform::ui::View::create());
            view()->addSubview(top = platform::ui::View::create());
        }

      public:
        std::shared_ptr<platform::ui::View> top;
    };
    // The screen is never shown. Calling view() loads it, which runs loadView and builds the error
    // view.
    auto screen = std::make_shared<WithTop>();
    const auto& subviews = screen->view()->subviews();
    // Three subviews: the first one added, then the error view, then the last one added. The error
    // view lands just below the topmost subview.
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[1], screen->errorTipView);
    EXPECT_EQ(subviews[2], screen->top);
    EXPECT_EQ(screen->errorTipView->frame().size.width, screen->view()->bounds().size.width);
    EXPECT_EQ(screen->errorBtn->frame().size.width, 160);
    EXPECT_EQ(screen->errorLbl->tag, 10000);
    // The message sits 40 points above the top of the 160-wide button.
    EXPECT_DOUBLE_EQ(screen->errorLbl->center().y, screen->errorBtn->frame().origin.y - 40);
    EXPECT_TRUE(screen->requestManager != nullptr);
}

// A login-needed reply makes the tap present a navigation controller on the screen's own
// navigation controller. That controller's top is the FakeSignIn, with URL type 0.
TEST_F(BaseViewControllerTest, LoginButtonPresentsTheLoginPageOnItsLoginPage) {
    auto screen = showScreen();
    screen->errorTipsHandle(nlohmann::json::parse(R"({"code":"onlogin"})"), std::nullopt);
    ASSERT_TRUE(ScreenDriver::tapText("登录"));
    loop().runUntilIdle();
    auto presented =
        std::dynamic_pointer_cast<platform::ui::NavigationController>(navigation->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto* login = dynamic_cast<FakeSignIn*>(presented->topViewController().get());
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->urlType, 0);
    // The login branch must not count as a reload.
    EXPECT_EQ(screen->reloads, 0);
}

// A connection error with a null reply gives status 300, so the tap reloads and presents nothing.
TEST_F(BaseViewControllerTest, ReloadButtonAsksTheScreenToReload) {
    auto screen = showScreen();
    screen->errorTipsHandle(nlohmann::json(), Error{"NSURLErrorDomain", -1004, "无法连接服务器"});
    ASSERT_TRUE(ScreenDriver::tapText("重新加载"));
    EXPECT_EQ(screen->reloads, 1);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

// Only the first tab is rooted at IndexVC. Screens pushed on that stack get the custom bar, and
// screens on the other stack get no mask at all.
TEST_F(BaseViewControllerTest, CustomBarOnlyOnStacksRootedAtTheHomePage) {
    auto tabs = std::make_shared<platform::ui::TabBarController>();
    auto home = std::make_shared<vomo::BWCustomNavigationController>(std::make_shared<IndexVC>());
    auto mine = std::make_shared<vomo::BWCustomNavigationController>(
        std::make_shared<platform::ui::ViewController>());
    tabs->setViewControllers({home, mine});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();

    auto onHome = std::make_shared<Screen>();
    home->pushViewController(onHome, false);
    auto onMine = std::make_shared<Screen>();
    mine->pushViewController(onMine, false);
    // Calling view() loads both screens, including the one on the tab that is not selected.
    onHome->view();
    onMine->view();
    loop().runUntilIdle();

    EXPECT_TRUE(onHome->needCustomNaviBar());
    ASSERT_NE(onHome->navigationBarMask(), nullptr);
    // The mask is 64 high, and its blur stays hidden until setNeedBarBlurEffect(true) is called.
    EXPECT_EQ(onHome->navigationBarMask()->frame().size.height, 64);
    EXPECT_TRUE(onHome->blurView()->isHidden());
    onHome->setNeedBarBlurEffect(true);
    EXPECT_FALSE(onHome->blurView()->isHidden());

    EXPECT_FALSE(onMine->needCustomNaviBar());
    EXPECT_EQ(onMine->navigationBarMask(), nullptr);
}

TEST_F(BaseViewControllerTest, CustomBarColourAndBlurOperations) {
    // Setting the global back-title offset to zero first lets the later check prove that loading
    // the screen moved it.
    platform::ui::BarButtonItem::appearance().backButtonTitlePositionAdjustment = {0, 0};
    auto home = std::make_shared<vomo::BWCustomNavigationController>(std::make_shared<IndexVC>());
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    auto screen = std::make_shared<Screen>();
    // The log capture starts before the push so it catches the setNaviBarAlpha line written while
    // the screen loads.
    platform::foundation::LogCapture log;
    home->pushViewController(screen, false);
    loop().runUntilIdle();
    ASSERT_TRUE(screen->needCustomNaviBar());

    // Loading: back titles move out of sight for the whole app, the bar is white, and the system bar
    // shows nothing of its own.
    EXPECT_EQ(platform::ui::BarButtonItem::appearance().backButtonTitlePositionAdjustment,
              (platform::ui::Point{0, -60}));
    EXPECT_TRUE(log.contains("setNaviBarAlpha alpha:1.000000"));
    auto mask = screen->navigationBarMask();
    EXPECT_EQ(mask->backgroundColor(), platform::ui::Color::whiteColor());
    auto* blur = dynamic_cast<platform::ui::VisualEffectView*>(screen->blurView().get());
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->blurStyle(), platform::ui::VisualEffectView::BlurStyle::Light);
    const auto& bar = *home->navigationBar();
    ASSERT_TRUE(bar.overlayColor.has_value());
    EXPECT_EQ(bar.overlayColor->alpha, 0);
    ASSERT_NE(bar.shadowImage, nullptr);

    // The background stays half transparent whatever alpha is asked; the blur and the hairline take it.
    const auto red = platform::ui::Color::redColor();
    // With red at 0.3, the mask keeps alpha 0.5 and takes the colour, while the blur and the
    // hairline take the 0.3.
    screen->setNaviBarBackgroundColor(red, 0.3);
    EXPECT_TRUE(log.contains("setNaviBarAlpha alpha:0.300000"));
    EXPECT_EQ(mask->alpha(), 0.5);
    EXPECT_EQ(mask->backgroundColor(), red);
    EXPECT_EQ(screen->blurView()->alpha(), 0.3);
    EXPECT_EQ(screen->line()->alpha(), 0.3);

    // Turning the blur off makes the background opaque again.
    screen->setNeedBarBlurEffect(true);
    EXPECT_EQ(mask->alpha(), 0.5);
    // Turning the blur off hides it and brings the mask back to alpha 1.0.
    screen->setNeedBarBlurEffect(false);
    EXPECT_TRUE(screen->blurView()->isHidden());
    EXPECT_EQ(mask->alpha(), 1.0);

    const auto blue = platform::ui::Color::blueColor();
    // setNaviColor stores the colour, paints the mask with it and sets the blur's alpha back to
    // 1.0.
    screen->setNaviColor(blue);
    EXPECT_EQ(screen->naviColor(), blue);
    EXPECT_EQ(mask->backgroundColor(), blue);
    EXPECT_EQ(screen->blurView()->alpha(), 1.0);
}

// swipeBack returns false when only the root is on the stack. With a pushed screen it returns true
// and pops back to the root.
TEST_F(BaseViewControllerTest, SwipeBackPopsAPushedScreenButNotTheRoot) {
    auto root = showScreen();
    EXPECT_FALSE(navigation->swipeBack());
    auto pushed = std::make_shared<Screen>();
    navigation->pushViewController(pushed, false);
    loop().runUntilIdle();
    EXPECT_TRUE(navigation->swipeBack());
    loop().runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_FALSE(navigation->swipeBack());
}

}  // namespace
