/*
 * Tests WindowSession against a real SDL window on a virtual X display. SDL events pushed into the
 * queue are taken by pump() and reach the platform UI as taps, typing, scrolling and keys. The
 * fixture builds a tab bar over a navigation stack whose root is ListScreen, then opens the
 * session. After each event it finishes pending transitions and drains the loop, so every effect
 * is in place before a check. TearDown resets the shared alert, keyboard and application state so
 * nothing carries into the next test, and every test is skipped when Xvfb is absent.
 */
#include "tools/vomo/WindowSession.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/ScreenChrome.h"
#include "platform/render/ScreenRenderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/tools/vomo/XWindowEvents.h"
#include "tests/tools/vomo/XvfbDisplay.h"

namespace vomo::tools {
namespace {

namespace ui = platform::ui;
using ui::Rect;

/// A shop-like screen: a button that counts taps, one that is disabled, one covered by a panel, one
/// hidden, a field, and a list of 30 rows whose taps push a detail screen.
class ListScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    // Buttons whose TouchUpInside fires append their title to taps. Two are made unreachable in
    // viewDidLoad: one is disabled and one is hidden.
    std::shared_ptr<ui::Button> add = button("加入购物车", Rect(20, 70, 150, 40));
    std::shared_ptr<ui::Button> disabled = button("已售完", Rect(200, 70, 150, 40));
    std::shared_ptr<ui::Button> covered = button("被遮住", Rect(20, 120, 150, 40));
    std::shared_ptr<ui::Button> hidden = button("隐藏", Rect(200, 120, 150, 40));
    std::shared_ptr<ui::TextField> field = ui::TextField::create(Rect(20, 170, 335, 40));
    // The list spans y 220 to 600 in the screen.
    std::shared_ptr<ui::TableView> table = ui::TableView::create(Rect(0, 220, 375, 380));
    std::vector<std::string> taps;

    // viewDidLoad registered this screen as the table's data source and delegate. Unsetting both
    // stops the table, which is also a subview, from calling into a destroyed screen.
    ~ListScreen() override {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }

    long numberOfRowsInSection(ui::TableView&, long) override { return 30; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, ui::IndexPath path) override {
        // Cells are reused by the identifier row, and a new one is made only when none is free.
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "row");
        cell->textLabel().setText("商品 " + std::to_string(path.row));
        return cell;
    }
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
        auto detail = std::make_shared<ui::ViewController>();
        detail->setTitle("商品 " + std::to_string(path.row));
        // The push is not animated, and the tests finish pending transitions, so the stack holds
        // the detail at once.
        navigationController()->pushViewController(detail, false);
    }

  protected:
    void viewDidLoad() override {
        setTitle("商品列表");
        view()->setBackgroundColor(ui::Color::whiteColor());
        for (auto& b : {add, disabled, covered, hidden})
            view()->addSubview(b);
        disabled->setEnabled(false);
        hidden->setHidden(true);
        // The panel is added after the buttons, so it lies above them. Its frame (0,115,180,50)
        // covers all of the covered button's frame (20,120,150,40) and takes the hit test there.
        auto panel = ui::View::create(Rect(0, 115, 180, 50));
        panel->setBackgroundColor(ui::Color::colorWithWhite(0.9));
        view()->addSubview(panel);
        field->placeholder = "搜索商品";
        view()->addSubview(field);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
    }

  private:
    std::shared_ptr<ui::Button> button(const std::string& title, const Rect& frame) {
        auto b = ui::Button::create(ui::Button::ButtonType::System, frame);
        b->setTitle(title, ui::Control::Normal);
        // Capturing title by value makes each button record the title it was made with.
        b->addTarget(this, "tap:", ui::Control::TouchUpInside,
                     [this, title](ui::Control&) { taps.push_back(title); });
        return b;
    }
};

class WindowSessionTest : public test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        if (!test::XvfbDisplay::installed())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it): the window is not tried";
        display = std::make_unique<test::XvfbDisplay>();
        ASSERT_TRUE(display->running()) << display->error();
        screen = std::make_shared<ListScreen>();
        // The list screen is the root of the first tab; the second tab holds an empty screen.
        stack = std::make_shared<ui::NavigationController>(screen);
        stack->tabBarItem().title = "首页";
        auto cart = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        cart->tabBarItem().title = "购物车";
        tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({stack, cart});
        window = ui::Window::create();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        std::string error;
        // The UI is set up before the session opens; open reports a failure through error.
        session = WindowSession::open(error);
        ASSERT_TRUE(session) << error;
    }
    void TearDown() override {
        // The session is released first, while the virtual display it draws on is still running,
        // and the display is stopped last.
        session.reset();
        ui::ViewController::finishPendingTransitions();
        ui::AlertView::resetRecord();
        ui::Keyboard::shared().reset();
        ui::Application::sharedApplication().reset();
        display.reset();
        LoopTest::TearDown();
    }

    /// Hands `event` to the window as the display would, and lets the session take it.
    void send(SDL_Event event) {
        // The event is stamped with the current SDL time, as a real event would be.
        event.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        // pump must return true, meaning the session is still open. The transitions and the loop
        // are then run to the end, so pushes, pops and posted work are done before the caller
        // checks.
        ASSERT_TRUE(session->pump());
        ui::ViewController::finishPendingTransitions();
        loop().runUntilIdle();
    }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e;
        // Zeroed first, so every field of the event union that is not set stays 0.
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            // The motion event carries the left button as held, so a move between press and
            // release is seen as a drag.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        send(e);
    }
    void click(double x, double y) {
        mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(x), static_cast<int>(y));
        mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x), static_cast<int>(y));
    }
    void clickOn(const ui::View& view) {
        // Passing nullptr converts the view's bounds into window coordinates, so the click lands
        // at the view's middle.
        const Rect r = view.convertRectToView(view.bounds(), nullptr);
        click(r.midX(), r.midY());
    }
    void drag(int x, int fromY, int toY) {
        mouse(SDL_MOUSEBUTTONDOWN, x, fromY);
        // A drag is a press, one move to the halfway point, and a release; drag(187, 560, 360)
        // moves the pointer 200 points up.
        mouse(SDL_MOUSEMOTION, x, (fromY + toY) / 2);
        mouse(SDL_MOUSEBUTTONUP, x, toY);
    }
    void key(SDL_Keycode code) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = code;
        send(e);
    }
    void text(const char* typed) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        // Copying at most size - 1 bytes keeps the last byte zeroed by memset, so even a long text
        // stays terminated.
        std::strncpy(e.text.text, typed, sizeof e.text.text - 1);
        send(e);
    }

    std::unique_ptr<test::XvfbDisplay> display;
    std::shared_ptr<ListScreen> screen;
    std::shared_ptr<ui::NavigationController> stack;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<WindowSession> session;
};

TEST_F(WindowSessionTest, AClickTapsWhatTheHitTestFindsAndNothingHiddenDisabledOrCovered) {
    clickOn(*screen->add);
    clickOn(*screen->disabled);
    clickOn(*screen->covered);
    click(screen->hidden->frame().midX(), screen->hidden->frame().midY());
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"加入购物车"}));
    // The window shows what the renderer draws.
    platform::render::ScreenRenderer renderer;
    // A separate renderer drawing the same UI must produce exactly what the window shows.
    EXPECT_EQ(session->shown(), renderer.renderScreen(2));
}

TEST_F(WindowSessionTest, TypingGoesToTheFieldBeingEdited) {
    // Text sent while no field is being edited is dropped.
    text("x");
    EXPECT_EQ(screen->field->text(), "") << "no field is being edited";
    clickOn(*screen->field);
    ASSERT_TRUE(screen->field->isEditing());
    text("138");
    text("00");
    key(SDLK_BACKSPACE);
    // The two text events append "138" then "00" to give "13800", and backspace removes the last
    // character, leaving "1380".
    EXPECT_EQ(screen->field->text(), "1380");
}

TEST_F(WindowSessionTest, ADragAndTheWheelScrollTheListUnderThePointer) {
    drag(187, 560, 360);
    // Dragging from y 560 to 360 inside the list scrolls it by the 200 points moved.
    EXPECT_EQ(screen->table->contentOffset().y, 200);
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;  // towards the top
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = 187;
    // The wheel acts on the view under mouseX and mouseY, here inside the list.
    e.wheel.mouseY = 400;
    send(e);
    // Two wheel notches moved the list from 200 to 120, which is 40 points per notch.
    EXPECT_EQ(screen->table->contentOffset().y, 120);
    // A drag that starts off the list moves nothing.
    drag(187, 80, 20);
    EXPECT_EQ(screen->table->contentOffset().y, 120);
}

TEST_F(WindowSessionTest, ADragPastTheListsEdgePullsToRefreshOrLoadsMore) {
    struct Case {
        const char* what;
        double startOffset;  // where the list rests before the drag
        int fromY;
        int toY;
        std::vector<std::string> sent;
    };
    // 30 rows of 44 points in a list 380 high: the content ends at an offset of 940.
    const std::vector<Case> cases = {
        {"a drag down at the top pulls to refresh", 0, 300, 500, {"refresh"}},
        {"a drag up at the end loads more", 900, 560, 300, {"more"}},
        {"a drag within the content does neither", 400, 560, 360, {}},
    };
    std::vector<std::string> sent;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        // The header and footer are installed again in each case, and both record into sent by
        // reference.
        ui::RefreshHeader::install(*screen->table, ui::RefreshHeader::headerWithRefreshingTarget(
                                                       this, "refresh", [&] { sent.push_back("refresh"); }));
        ui::RefreshAutoFooter::install(*screen->table, ui::RefreshAutoFooter::footerWithRefreshingTarget(
                                                           this, "more", [&] { sent.push_back("more"); }));
        // From 900, a drag up of 260 points passes the 940 end, so the footer fires. From 400, a
        // drag of 200 ends at 600, still inside the content. From 0, a drag down pulls past the
        // top, so the header fires.
        screen->table->setContentOffset({0, c.startOffset});
        drag(187, c.fromY, c.toY);
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(WindowSessionTest, AWalkThroughRowsTabsTheBackButtonEscapeAndAnAlert) {
    // The third row (44 points each) of the list, then back by the bar's back button.
    click(100, 220 + 44 * 2 + 20);
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->topViewController()->title(), "商品 2");
    const auto back = stack->navigationBar()->backButtonFrame();
    ASSERT_TRUE(back);
    // 20 is added to the frame's middle y to place the click in window coordinates.
    click(back->midX(), 20 + back->midY());
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    // 220 + 20 falls inside the first row, and Escape then pops its detail just as the back button
    // did.
    click(100, 220 + 20);
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    key(SDLK_ESCAPE);
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    // The tab bar at the bottom: the cart's tab, then home again.
    click(375 * 3 / 4, 667 - 20);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    click(375 / 4, 667 - 20);
    EXPECT_EQ(tabs->selectedIndex(), 0);

    // While an alert is up only its buttons take clicks.
    ui::AlertView::create("提示", "确定删除吗？", {}, "取消", {"确定"})->show();
    clickOn(*screen->add);
    EXPECT_TRUE(screen->taps.empty());
    ASSERT_TRUE(ui::AlertView::frontAlert());
    const auto layout = platform::render::ScreenChrome::alertLayout(*ui::AlertView::frontAlert());
    // buttons[1] is the second button in the alert's layout. Once it closes the alert, the screen
    // takes clicks again.
    click(layout.buttons[1].midX(), layout.buttons[1].midY());
    EXPECT_FALSE(ui::AlertView::frontAlert()) << "the alert's right button closed it";
    clickOn(*screen->add);
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"加入购物车"}));
}

TEST_F(WindowSessionTest, TheFirstClickActsThoughItBringsTheFocusToTheWindow) {
    // Under a plain X server the window gets the focus with the first click: focus and press come
    // together, as the display sends them here.
    session->pump();
    const Rect r = screen->add->convertRectToView(screen->add->bounds(), nullptr);
    // The click goes through the X server to the window titled vomo, at pixel coordinates: points
    // multiplied by the session's scale.
    ASSERT_TRUE(test::XWindowEvents::focusAndClick("vomo", static_cast<int>(r.midX() * session->scale()),
                                                   static_cast<int>(r.midY() * session->scale())));
    // Those events arrive asynchronously, so this pumps and drains the loop up to 50 times,
    // stopping as soon as a tap is recorded.
    for (int i = 0; i < 50 && screen->taps.empty(); ++i) {
        session->pump();
        loop().runUntilIdle();
    }
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"加入购物车"}));
}

TEST_F(WindowSessionTest, TheScreenIsDrawnAgainOnlyAfterInputOrWhatTheLoopRan) {
    // attach lets the session redraw from the loop, and refreshes() counts its draws.
    session->attach(loop());
    advance(0.2);  // the window's first events, and what opening it left to run
    const long drawn = session->refreshes();
    advance(1);
    EXPECT_EQ(session->refreshes(), drawn) << "sixty frames with nothing happening draw nothing";
    // One empty posted task is enough to cause exactly one redraw.
    loop().post([] {});
    advance(0.05);
    EXPECT_EQ(session->refreshes(), drawn + 1) << "a task ran: the screen may have changed";
    clickOn(*screen->add);
    // A click is several events, each of which may cause a draw, so only an increase is required.
    EXPECT_GT(session->refreshes(), drawn + 1);
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"加入购物车"}));
}

TEST_F(WindowSessionTest, ClosingTheWindowEndsTheSession) {
    bool told = false;
    session->onClose = [&told] { told = true; };
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    // An SDL_QUIT in the queue stands for the window being closed: pump calls onClose, returns
    // false, and the session then reports closed.
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(session->pump());
    EXPECT_TRUE(told);
    EXPECT_TRUE(session->closed());
}

}  // namespace
}  // namespace vomo::tools
