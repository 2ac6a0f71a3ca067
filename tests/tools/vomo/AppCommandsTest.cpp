/*
 * Exercises AppCommands by parsing a command line and executing it against a live UI tree. The
 * tree is a window whose tab bar holds "我的" (a navigation stack over a places screen) and "首页" (a
 * blank screen). Each test adds views, services or pages, runs commands, then checks the returned
 * Outcome and the handlers' record. Waiting happens on the fixture's loop and its test clock
 * through the Settler, so delays such as a button appearing after a second advance test time, not
 * real time. Global singletons touched by a test are reset at its end or in TearDown.
 */
#include "tools/vomo/AppCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AlipayService.h"
#include "platform/services/LocationManager.h"
#include "platform/services/LocationSystem.h"
#include "platform/services/MapScript.h"
#include "platform/services/ShareService.h"
#include "platform/services/UserLocationService.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TestServer.h"
#include "tools/vomo/CommandParser.h"

namespace vomo::tools {
namespace {

namespace ui = platform::ui;
using ui::Rect;

/// An address-list-like screen: a title label over its button, a field, a list of places and a save
/// button that shows up a second after the screen.
class PlacesScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
  public:
    // Every handler appends a word here, in the order it fired; the tests compare against this
    // list.
    std::vector<std::string> taps;
    std::shared_ptr<ui::TextField> name = ui::TextField::create(Rect(20, 100, 280, 40));
    std::shared_ptr<ui::TableView> table = ui::TableView::create(Rect(0, 200, 320, 200));
    // Backs the table's rows; tests replace it and call reloadData.
    std::vector<std::string> rows = {"国贸中心", "万绿园"};

    // Clears the table's back-pointers, since the table can outlive this screen through the view
    // tree.
    ~PlacesScreen() override {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "place");
        // The row index is used directly, so it must lie within `rows`.
        cell->textLabel().setText(rows[static_cast<std::size_t>(path.row)]);
        return cell;
    }
    // Records the row's text, so a test can tell which row was picked.
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override {
        taps.push_back("row " + rows[static_cast<std::size_t>(path.row)]);
    }

  protected:
    void viewDidLoad() override {
        setTitle("收货地址");
        auto add = ui::Button::create(ui::Button::ButtonType::Custom, Rect(20, 60, 120, 30));
        add->setTitle("新增地址", ui::Control::Normal);
        add->addTarget(this, "add:", ui::Control::TouchUpInside,
                       [this](ui::Control&) { taps.push_back("add"); });
        view()->addSubview(add);
        // Shares the button's frame and is added after it, so it lies in front; a tap on "新增地址"
        // must still reach the button underneath.
        auto over = ui::Label::create(Rect(20, 60, 120, 30));
        over->setText("新增地址");
        view()->addSubview(over);
        // Has no title, so it can be found only by tag 77 or by its accessibility label.
        auto tagged = ui::Button::create(ui::Button::ButtonType::Custom, Rect(200, 60, 40, 30));
        tagged->tag = 77;
        tagged->accessibilityLabel = "定位";
        tagged->addTarget(this, "locate:", ui::Control::TouchUpInside,
                          [this](ui::Control&) { taps.push_back("locate"); });
        view()->addSubview(tagged);
        name->placeholder = "收货人姓名";
        view()->addSubview(name);
        table->setDataSource(this);
        table->setDelegate(this);
        view()->addSubview(table);
        // The delayed callback adds the button only if the screen's view still exists when it
        // fires.
        std::weak_ptr<ui::View> root = view();
        // The save button appears one loop-second after load, so `tap 保存` must wait for it.
        platform::foundation::MainLoop::main().postAfter(1.0, [this, root] {
            if (auto v = root.lock()) {
                auto save = ui::Button::create(ui::Button::ButtonType::Custom, Rect(20, 420, 280, 40));
                save->setTitle("保存", ui::Control::Normal);
                save->addTarget(this, "save:", ui::Control::TouchUpInside,
                                [this](ui::Control&) { taps.push_back("save " + name->text()); });
                v->addSubview(save);
            }
        });
    }
};

class AppCommandsTest : public test::LoopTest {
  protected:
    // Builds the tab bar with "我的" at index 0 and "首页" at index 1, then runs the loop until idle
    // so that screens are loaded before any command runs.
    void SetUp() override {
        LoopTest::SetUp();
        screen = std::make_shared<PlacesScreen>();
        auto nav = std::make_shared<ui::NavigationController>(screen);
        nav->tabBarItem().title = "我的";
        auto home = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        home->tabBarItem().title = "首页";
        tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({nav, home});
        window = ui::Window::create();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        loop().runUntilIdle();
    }
    // Clears process-wide UI state (pending transitions, the alert record, the application) so
    // that the next test starts clean.
    void TearDown() override {
        ui::ViewController::finishPendingTransitions();
        ui::AlertView::resetRecord();
        ui::Application::sharedApplication().reset();
        LoopTest::TearDown();
    }
    // A line that fails to parse is reported with the line itself.
    CommandExecutor::Outcome run(const std::string& line) {
        auto parsed = CommandParser::parse(line);
        EXPECT_TRUE(parsed.command) << line;
        return commands.execute(*parsed.command);
    }

    // Declared before `commands`, which keeps a reference to it; members are built in declaration
    // order.
    Settler settler{loop()};
    AppCommands commands{settler, 3};
    std::shared_ptr<PlacesScreen> screen;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<ui::Window> window;
};

TEST_F(AppCommandsTest, TapFindsControlsByTextTagOrNameAndWaitsForOnesStillToCome) {
    // The command finds the label's text and the tap goes through to the button, hence "add"
    // rather than nothing.
    EXPECT_TRUE(run("tap 新增地址").ok) << "the label in front hands the tap to the button";
    EXPECT_TRUE(run("tap #77").ok);
    EXPECT_TRUE(run("tap 定位").ok);
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"add", "locate", "locate"}));

    // Test time before the typing; the tap below must advance it by at least the one-second delay.
    const double before = clock().now();
    EXPECT_TRUE(run("type 收货人姓名 李青禾").ok);
    EXPECT_TRUE(run("tap 保存").ok) << "the button shows up a second later";
    EXPECT_GE(clock().now() - before, 1.0);
    EXPECT_EQ(screen->taps.back(), "save 李青禾");

    auto missing = run("tap 删除");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, "nothing on screen shows \"删除\"");
    // The navigation title is on screen but takes no tap.
    EXPECT_FALSE(run("tap 收货地址").ok) << "a title takes no tap";

    // Tab titles are tappable; index 1 is "首页" because of the order passed to setViewControllers.
    EXPECT_TRUE(run("tap 首页").ok) << "a tab by its title";
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_TRUE(run("tab 我的").ok);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_FALSE(run("tab 附近").ok);
}

/// A home-page-like row: a carousel of two pictures, a menu entry (a view with a tap recogniser holding its
/// name) and a goods tile (a button holding its price), all inside one table row.
class FloorRow : public ui::TableViewDataSource,
                 public ui::BannerCarouselDataSource,
                 public ui::BannerCarouselDelegate {
  public:
    std::vector<std::string> taps;
    std::shared_ptr<ui::TableView> table = ui::TableView::create(Rect(0, 64, 320, 400));

    // Only the data source is set on the table, so only it needs clearing.
    ~FloorRow() override { table->setDataSource(nullptr); }
    long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
    // Builds fresh subviews on every call and replaces `carousel` with the new one.
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "floor");
        carousel = ui::BannerCarousel::create(Rect(0, 0, 320, 128));
        carousel->setDataSource(this);
        carousel->setDelegate(this);
        carousel->reloadData();
        cell->contentView().addSubview(carousel);
        // A plain view with a tap recogniser and no control, so it can be found only through the
        // label it contains.
        auto entry = ui::View::create(Rect(0, 130, 80, 80));
        auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
        recognizer->addTarget([this](ui::GestureRecognizer&) { taps.push_back("entry"); });
        entry->addGestureRecognizer(recognizer);
        auto name = ui::Label::create(Rect(0, 60, 80, 20));
        name->setText("生活服务");
        entry->addSubview(name);
        cell->contentView().addSubview(entry);
        // The tile has no title; it is found through the price label inside it.
        auto tile = ui::Button::create(ui::Button::ButtonType::Custom, Rect(100, 130, 100, 120));
        tile->addTarget(this, "tile:", ui::Control::TouchUpInside,
                        [this](ui::Control&) { taps.push_back("tile"); });
        auto price = ui::Label::create(Rect(6, 90, 90, 20));
        price->setText("¥12.50");
        tile->addSubview(price);
        cell->contentView().addSubview(tile);
        return cell;
    }
    long numberOfPagesInCarousel(ui::BannerCarousel&) override { return 2; }
    // Page 0 shows b1.jpg and page 1 shows b2.jpg.
    std::string urlOfPage(ui::BannerCarousel&, long index) override {
        return "http://127.0.0.1:9/o2o_img/home/b" + std::to_string(index + 1) + ".jpg";
    }
    void didSelectPage(ui::BannerCarousel&, long index) override {
        taps.push_back("page " + std::to_string(index));
    }

  private:
    std::shared_ptr<ui::BannerCarousel> carousel;
};

TEST_F(AppCommandsTest, TapReachesCarouselPagesMenuEntriesAndTilesInsideARow) {
    // Lives on the stack, so the table is taken off the screen at the end before the row goes
    // away.
    FloorRow row;
    row.table->setDataSource(&row);
    screen->view()->addSubview(row.table);
    row.table->reloadData();

    // b2.jpg is page 1, hence "page 1" first in the record below.
    EXPECT_TRUE(run("tap b2.jpg").ok) << "a page by its picture's file name";
    EXPECT_TRUE(run("tap http://127.0.0.1:9/o2o_img/home/b1.jpg").ok) << "or its whole address";
    EXPECT_FALSE(run("tap 2.jpg").ok) << "a part of a file name is not its name";
    EXPECT_TRUE(run("tap 生活服务").ok);
    EXPECT_TRUE(run("tap ¥12.50").ok);
    EXPECT_EQ(row.taps, (std::vector<std::string>{"page 1", "page 0", "entry", "tile"}));
    // Taps on views inside the cell reach those views without selecting the row.
    EXPECT_FALSE(row.table->indexPathForSelectedRow()) << "the row itself was not selected";
    row.table->removeFromSuperview();
}

TEST_F(AppCommandsTest, TypesIntoTheFieldBeingEditedAndPicksRows) {
    // `type` without a field name needs a field already being edited.
    EXPECT_FALSE(run("type 13800138000").ok) << "no field is being edited yet";
    // Tapping the field by its placeholder starts editing it.
    EXPECT_TRUE(run("tap 收货人姓名").ok);
    // The field ends up holding just 李, so the escaped newline is not kept as text.
    EXPECT_TRUE(run(R"(type "李\n")").ok);
    EXPECT_EQ(screen->name->text(), "李");
    // No field has that placeholder, so the command fails.
    EXPECT_FALSE(run("type 手机号 1").ok);

    // One number is a row of section 0; two numbers are section, then row: "row 1" picks 万绿园 and
    // "row 0 0" picks 国贸中心.
    EXPECT_TRUE(run("row 1").ok);
    EXPECT_TRUE(run("row 0 0").ok);
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"row 万绿园", "row 国贸中心"}));
    // Only rows 0 and 1 exist.
    auto outside = run("row 2");
    EXPECT_FALSE(outside.ok);
    EXPECT_NE(outside.message.find("no row"), std::string::npos) << outside.message;
    EXPECT_FALSE(run("row x").ok);
}

TEST_F(AppCommandsTest, ARowBelowTheVisiblePartIsScrolledIntoViewBeforeItIsTapped) {
    // Twelve rows of 44 points in a list 200 points high: the picture after a tap must show the row.
    screen->rows.clear();
    for (int i = 0; i < 12; ++i)
        screen->rows.push_back("地点" + std::to_string(i));
    screen->table->reloadData();
    loop().runUntilIdle();
    auto& table = *screen->table;
    // The row is built and its text (what `tap` touches) lies within the visible part.
    auto shown = [&table](long row) {
        auto cell = table.cellForRowAtIndexPath(ui::IndexPath{0, row});
        if (!cell)
            return false;
        const ui::Label& text = cell->textLabel();
        const Rect rect = text.convertRectToView(text.bounds(), &table);
        return rect.minY() >= table.contentOffset().y - 1e-9 &&
               rect.maxY() <= table.contentOffset().y + table.bounds().height() + 1e-9;
    };
    // Row 10 begins at 10 × 44 = 440 points, well below the 200 visible, so the first case must
    // scroll down.
    ASSERT_FALSE(shown(10));
    struct Case {
        const char* command;
        long row;
    };
    // Row 1 comes after row 10, so the table must also scroll back up.
    const Case cases[] = {{"tap 地点10", 10}, {"row 0 1", 1}, {"row 11", 11}, {"tap 地点3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(run(c.command).ok);
        EXPECT_TRUE(shown(c.row)) << "offset " << table.contentOffset().y;
    }
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"row 地点10", "row 地点1", "row 地点11", "row 地点3"}));
}

TEST_F(AppCommandsTest, AnEntryOnAnotherPageOfAPagingMenuIsTappedWithTheMenuRestingOnThatPage) {
    // A home-menu-like strip: two pages 320 points wide, eight entries of 80 points on each.
    auto menu = ui::ScrollView::create(Rect(0, 64, 320, 160));
    menu->pagingEnabled = true;
    menu->setContentSize(ui::Size{640, 160});
    std::vector<std::string> taps;
    for (int k = 0; k < 16; ++k) {
        // Eight entries per page in two rows of four. For example, k = 14 lies on page 1, column
        // 2, lower row: x = 320 + 160 = 480 and y = 80.
        const double x = (k / 8) * 320 + (k % 4) * 80;
        auto entry = ui::View::create(Rect(x, k % 8 < 4 ? 0 : 80, 80, 80));
        auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
        recognizer->addTarget([&taps, k](ui::GestureRecognizer&) { taps.push_back(std::to_string(k)); });
        entry->addGestureRecognizer(recognizer);
        auto name = ui::Label::create(Rect(0, 60, 80, 20));
        name->setText("入口" + std::to_string(k));
        entry->addSubview(name);
        menu->addSubview(entry);
    }
    screen->view()->addSubview(menu);

    struct Case {
        const char* command;
        double offset;
    };
    // The first entry of the second page is what a least move would show half-way; then the way back.
    const Case cases[] = {{"tap 入口8", 320}, {"tap 入口14", 320}, {"tap 入口5", 0}, {"tap 入口11", 320}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(run(c.command).ok);
        EXPECT_EQ(menu->contentOffset().x, c.offset);
        EXPECT_EQ(menu->contentOffset().y, 0);
    }
    EXPECT_EQ(taps, (std::vector<std::string>{"8", "14", "5", "11"}));
    menu->removeFromSuperview();
}

TEST_F(AppCommandsTest, TextsInRowsNotBuiltAreFoundByScrollingTheListAsAShopperWould) {
    // Sixty rows of 44 points in a list 200 points high: only the rows in view are built and listed.
    screen->rows.clear();
    for (int i = 0; i < 60; ++i)
        screen->rows.push_back("地点" + std::to_string(i));
    screen->table->reloadData();
    loop().runUntilIdle();
    auto& table = *screen->table;
    // Row 40 starts 1760 points down and has not been built, so its text is not on the screen
    // description yet.
    ASSERT_EQ(table.cellForRowAtIndexPath(ui::IndexPath{0, 40}), nullptr);
    EXPECT_EQ(commands.screen().find("地点40"), std::string::npos);

    struct Case {
        const char* command;
        long row;  // the row that must be built afterwards
        bool atTop;
    };
    // Down from where the list is; then from its top back down, for a text above.
    const Case cases[] = {{"see 地点40", 40, false}, {"tap 地点55", 55, false}, {"see 地点3", 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(run(c.command).ok);
        auto cell = table.cellForRowAtIndexPath(ui::IndexPath{0, c.row});
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(commands.screen().find(cell->textLabel().text()), std::string::npos);
        EXPECT_EQ(table.contentOffset().y == table.minimumContentOffset().y, c.atTop)
            << table.contentOffset().y;
    }
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"row 地点55"}));

    // A text in no row fails, and the list goes back to where it was.
    table.setContentOffset(ui::Point{0, 600});
    EXPECT_FALSE(run("see 地点99").ok);
    EXPECT_FALSE(run("tap 地点99").ok);
    EXPECT_EQ(table.contentOffset().y, 600);
}

// The accessory bar shows only while its field is being edited, and then lies in front of the
// screen. The same title is reached on the screen before the field is tapped and on the bar after.
TEST_F(AppCommandsTest, TheBarOverTheKeyboardTakesTapsInFrontOfTheScreen) {
    auto bar = ui::View::create(Rect(0, 0, 320, 30));
    auto done = ui::Button::create(ui::Button::ButtonType::Custom, Rect(250, 3, 70, 26));
    done->setTitle("完成", ui::Control::Normal);
    done->addTarget(screen.get(), "done:", ui::Control::TouchUpInside,
                    [this](ui::Control&) { screen->taps.push_back("bar done"); });
    bar->addSubview(done);
    screen->name->inputAccessoryView = bar;
    auto shown = ui::Button::create(ui::Button::ButtonType::Custom, Rect(20, 460, 120, 30));
    shown->setTitle("完成", ui::Control::Normal);
    shown->addTarget(screen.get(), "shown:", ui::Control::TouchUpInside,
                     [this](ui::Control&) { screen->taps.push_back("screen done"); });
    screen->view()->addSubview(shown);

    EXPECT_TRUE(run("tap 完成").ok) << "no field is being edited: the screen's button";
    EXPECT_TRUE(run("tap 收货人姓名").ok);
    EXPECT_TRUE(run("tap 完成").ok);
    EXPECT_EQ(screen->taps, (std::vector<std::string>{"screen done", "bar done"}));
    // Ends editing and detaches the bar so that the fixture's screen is left as it was.
    screen->name->resignFirstResponder();
    screen->name->inputAccessoryView.reset();
}

TEST_F(AppCommandsTest, AnAlertTakesTheTapsUntilItIsAnswered) {
    ui::AlertView::create("温馨提示", "确定删除该地址？", {}, "取消", {"确定"})->show();
    // An alert that is showing blocks taps on the screen beneath, and the failure message says so.
    auto blocked = run("tap 新增地址");
    EXPECT_FALSE(blocked.ok);
    EXPECT_NE(blocked.message.find("alert"), std::string::npos) << blocked.message;
    // The screen description includes the alert's message.
    EXPECT_NE(commands.screen().find("确定删除该地址"), std::string::npos);
    // Answers the alert by button index, which dismisses it.
    EXPECT_TRUE(run("alert 1").ok);
    EXPECT_EQ(ui::AlertView::frontAlert(), nullptr);
    ui::AlertView::create("温馨提示", "已保存", {}, "确定")->show();
    // With an alert up, a tap on one of its buttons answers it.
    EXPECT_TRUE(run("tap 确定").ok);
    EXPECT_FALSE(run("alert 确定").ok) << "no alert left";
    // None of the screen's own handlers ran while the alerts were showing.
    EXPECT_TRUE(screen->taps.empty());
}

TEST_F(AppCommandsTest, WaitSeeAndTheWordsItDoesNotKnow) {
    const double before = clock().now();
    EXPECT_TRUE(run("wait 2.5").ok);
    // `wait` advances the test clock by exactly the given number of seconds.
    EXPECT_DOUBLE_EQ(clock().now() - before, 2.5);
    EXPECT_TRUE(run("see 万绿园").ok);
    EXPECT_FALSE(run("see 人民广场").ok);
    // Unknown words, bad numbers and missing or unknown arguments are all refused.
    for (const char* bad : {"fly", "wait soon", "wait -1", "tab", "pay later", "share maybe", "fill x",
                            "location", "location no"}) {
        EXPECT_FALSE(run(bad).ok) << bad;
    }
    EXPECT_EQ(run("quit").then, CommandExecutor::Outcome::Then::Quit);
    EXPECT_EQ(run("relaunch").then, CommandExecutor::Outcome::Then::Relaunch);
    EXPECT_TRUE(run("show").showScreen);
}

TEST_F(AppCommandsTest, TabOnTheTabShownGoesBackToItsFirstScreen) {
    // "我的订单" pushed onto "我的", as the centre's order list is.
    auto orders = std::make_shared<ui::ViewController>();
    orders->setTitle("我的订单");
    auto& mine = dynamic_cast<ui::NavigationController&>(*tabs->viewControllers()[0]);
    mine.pushViewController(orders, false);
    EXPECT_TRUE(run("tab 首页").ok);
    EXPECT_TRUE(run("tab 我的").ok);
    // Coming back to a tab keeps whatever was pushed on its stack.
    EXPECT_EQ(mine.topViewController(), orders) << "the first tap only comes back to the tab";
    // A second `tab` on the tab already shown pops that stack to its first screen;
    // finishPendingTransitions completes the pop before the check.
    const auto again = run("tab 我的");
    EXPECT_TRUE(again.ok) << again.message;
    ui::ViewController::finishPendingTransitions();
    EXPECT_EQ(mine.topViewController(), screen);
    EXPECT_TRUE(run("see 新增地址").ok);
}

TEST_F(AppCommandsTest, SceneOpensAnInterfaceFileScreenOnTheCurrentTab) {
    // A file with one screen and one navigation stack, as the app registers its scenes.
    class Older : public ui::ViewController {};
    // The storyboard registration is global, so removeAll at the end clears it for later tests.
    auto file = ui::Storyboard::registerStoryboard("Older");
    file->registerViewController("OlderVC", [](ui::Storyboard&) { return std::make_shared<Older>(); });
    file->registerViewController("OlderNav", [](ui::Storyboard&) {
        return std::make_shared<ui::NavigationController>(std::make_shared<Older>());
    });

    EXPECT_TRUE(run("tab 首页").ok);
    // Runs while "首页" is selected, so the screen is pushed onto that tab's stack at index 1.
    const auto scene = run("scene Older OlderVC");
    EXPECT_TRUE(scene.ok) << scene.message;
    ui::ViewController::finishPendingTransitions();
    auto& home = dynamic_cast<ui::NavigationController&>(*tabs->viewControllers()[1]);
    ASSERT_EQ(home.viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<Older>(home.topViewController()));
    EXPECT_EQ(dynamic_cast<ui::NavigationController&>(*tabs->viewControllers()[0]).viewControllers().size(),
              1u)
        << "only the current tab's stack grows";

    for (const char* bad :
         {"scene Older NoSuchVC", "scene Nowhere OlderVC", "scene Older OlderNav", "scene Older", "scene"}) {
        const auto outcome = run(bad);
        EXPECT_FALSE(outcome.ok) << bad;
        EXPECT_FALSE(outcome.message.empty()) << bad;
    }
    EXPECT_EQ(home.viewControllers().size(), 2u) << "a refused scene pushes nothing";
    EXPECT_NE(AppCommands::help().find("scene FILE IDENTIFIER"), std::string::npos);
    ui::Storyboard::removeAll();
}

TEST_F(AppCommandsTest, PaymentAndShareOutcomesFollowTheCommands) {
    namespace services = platform::services;
    auto& alipay = services::AlipayService::defaultService();
    auto& share = services::ShareService::shared();
    // Routes payment results through the callback so that payNow reads them straight away.
    alipay.setRoute(services::AlipayService::Route::Callback);
    // Starts a payment, runs the loop until its callback fires, and returns the resultStatus, or
    // "(none)" if no callback came.
    auto payNow = [&] {
        std::string status = "(none)";
        alipay.payOrder("order=1", "",
                        [&](const nlohmann::json& result) { status = result.value("resultStatus", ""); });
        loop().runUntilIdle();
        return status;
    };
    auto shareNow = [&] {
        int code = 0;
        share.postSNSWithTypes({services::SharePlatform::WechatSession}, "text", "icon", false, false,
                               nullptr, [&](int response) { code = response; });
        loop().runUntilIdle();
        return code;
    };
    EXPECT_EQ(payNow(), "9000") << "success until a command says otherwise";
    EXPECT_EQ(shareNow(), services::kShareResponseSuccess);
    const std::pair<const char*, const char*> payments[] = {
        {"cancel", "6001"}, {"fail", "4000"}, {"success", "9000"}};
    // Each `pay` word sets the status that the next payment reports: cancel gives 6001, fail 4000
    // and success 9000.
    for (const auto& [word, status] : payments) {
        EXPECT_TRUE(run(std::string("pay ") + word).ok);
        EXPECT_EQ(payNow(), status) << word;
    }
    EXPECT_TRUE(run("share fail").ok);
    EXPECT_EQ(shareNow(), services::kShareResponseFailed);
    EXPECT_TRUE(run("share success").ok);
    EXPECT_EQ(shareNow(), services::kShareResponseSuccess);
    // Both services are process-wide, so their settings are reset before the next test.
    alipay.reset();
    share.reset();
}

TEST_F(AppCommandsTest, LocationCommandsSetWhatThePhoneAnswersNext) {
    namespace services = platform::services;
    struct Recorder : services::LocationManagerDelegate, services::UserLocationServiceDelegate {
        std::vector<int> statuses;
        int fixes = 0;
        int failures = 0;
        void didChangeAuthorizationStatus(services::LocationManager&, int status) override {
            statuses.push_back(status);
        }
        void didFailWithError(services::LocationManager&, const platform::foundation::Error&) override {}
        void didUpdateUserLocation(services::UserLocationService&, const services::UserLocation&) override {
            ++fixes;
        }
        void didFailToLocateUserWithError(services::UserLocationService&,
                                          const platform::foundation::Error&) override {
            ++failures;
        }
    };
    auto& system = services::LocationSystem::shared();
    auto& map = services::MapScript::shared();
    map.setUserPosition(services::LocationCoordinate2D{20.0301, 110.3412});
    // The app asks once; the answer decides what it is told.
    auto ask = [&] {
        Recorder recorder;
        system.setAuthorizationStatus(services::kAuthorizationStatusNotDetermined);
        services::LocationManager manager(&recorder);
        loop().runUntilIdle();
        manager.requestWhenInUseAuthorization();
        loop().runUntilIdle();
        services::UserLocationService locator;
        locator.setDelegate(&recorder);
        locator.startUserLocationService();
        loop().runUntilIdle();
        return recorder;
    };
    // Clears location state left by earlier runs before any command sets it.
    system.reset();
    EXPECT_TRUE(run("location deny").ok);
    auto denied = ask();
    EXPECT_EQ(denied.statuses, (std::vector<int>{0, services::kAuthorizationStatusDenied}));
    EXPECT_EQ(denied.fixes, 0);

    EXPECT_TRUE(run("location allow").ok);
    auto allowed = ask();
    EXPECT_EQ(allowed.statuses, (std::vector<int>{0, services::kAuthorizationStatusAuthorizedWhenInUse}));
    EXPECT_EQ(allowed.fixes, 1);

    // Permission stays as granted by the previous command, but locating now fails, so the failure
    // count rises instead of the fix count.
    EXPECT_TRUE(run("location fail").ok);
    auto noFix = ask();
    EXPECT_EQ(noFix.fixes, 0);
    EXPECT_EQ(noFix.failures, 1);

    // `location off` turns location services off system-wide, and `allow` turns them back on,
    // leaving no locate error set on the map.
    EXPECT_TRUE(run("location off").ok);
    EXPECT_FALSE(system.locationServicesEnabled());
    EXPECT_TRUE(run("location allow").ok);
    EXPECT_TRUE(system.locationServicesEnabled());
    EXPECT_FALSE(map.locateError().has_value());
    system.reset();
    map.reset();
}

TEST_F(AppCommandsTest, FillsAndSubmitsTheWebPageOnScreenAndFollowsItsLinks) {
    // Serves three pages: a login form, the page its form posts to, and a sign-up page linked from
    // the login page.
    test::TestServer server;
    server.reply("/login", test::TestServer::Reply::html(R"(<title>登录</title>
<form method="post" action="/sso-login.do"><input name="mobile" type="tel"><input name="password" type="password">
<button type="submit">登录</button></form><a href="/reg">注册新用户</a>)"));
    server.reply("/sso-login.do", test::TestServer::Reply::html("<title>欢迎</title>"));
    server.reply("/reg", test::TestServer::Reply::html("<title>注册</title>"));
    auto web = ui::WebView::create(Rect(0, 64, 320, 400));
    screen->view()->addSubview(web);
    platform::net::HttpRequest request;
    request.url = server.url("/login");
    web->loadRequest(request);

    // `fill` sets a form input by its name; the page has no input named email, so that one fails.
    EXPECT_TRUE(run("fill mobile 13800138000").ok);
    EXPECT_TRUE(run("fill password 123456").ok);
    EXPECT_FALSE(run("fill email a@b").ok);
    const std::string shown = commands.screen();
    EXPECT_NE(shown.find("Web page \"登录\" " + server.url("/login")), std::string::npos) << shown;
    EXPECT_NE(shown.find("mobile (tel) = \"13800138000\""), std::string::npos) << shown;
    // The screen description masks the password's value with asterisks.
    EXPECT_NE(shown.find("password (password) = \"******\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("link \"注册新用户\" -> /reg"), std::string::npos) << shown;

    // The form's submit button is found by its text, and the body is the form-encoded fields in
    // page order.
    EXPECT_TRUE(run("tap 登录").ok) << "the page's button submits its form";
    EXPECT_EQ(server.lastRequest().body, "mobile=13800138000&password=123456");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "欢迎")
        << "settled on the reply";
    // The page now showing has no link with that text; goBack returns to the login page, where the
    // link exists.
    EXPECT_FALSE(run("link 注册新用户").ok) << "the new page has no such link";
    web->goBack();
    EXPECT_TRUE(run("link 注册新用户").ok);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "注册");
    web->goBack();
    EXPECT_TRUE(run("tap 注册新用户").ok) << "a tap on a link follows it";
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "注册");
    // The sign-up page has no form, so there is nothing to submit.
    EXPECT_FALSE(run("submit").ok) << "the page has no form";
}

}  // namespace
}  // namespace vomo::tools
