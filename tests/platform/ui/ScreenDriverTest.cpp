/*
 * Drives ScreenDriver against a real hierarchy: a key window rooted in a two-tab controller whose
 * first tab holds a home screen with a login-like sample screen pushed on top. Tests read what is
 * visible as indented text through dump, and find views by text, tag, accessibility name, class or
 * predicate. They also drive taps, typing, going back, tab switches, pulls and picker spins,
 * checking each action's boolean result and its effect. A shown alert or a covering presentation
 * blocks what lies under it. TearDown finishes pending transitions and resets the alert record and
 * the shared application so no state leaks into the next test.
 */
#include "platform/ui/ScreenDriver.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopTest.h"

namespace platform::ui {
namespace {

/// A small login-like screen: a label, a phone field, a hidden hint and a button that counts taps.
class SampleScreen : public ViewController, public TextFieldDelegate {
  public:
    std::shared_ptr<TextField> phone = TextField::create(Rect(20, 100, 280, 40));
    std::shared_ptr<Button> submit = Button::create(Button::ButtonType::Custom, Rect(20, 160, 280, 44));
    int submits = 0;
    std::vector<std::string> fieldCalls;

    // The field keeps a plain delegate pointer to this screen, so it is cleared here to stop calls
    // into the screen once it is destroyed.
    ~SampleScreen() override { phone->delegate = nullptr; }

    void textFieldDidBeginEditing(TextField&) override { fieldCalls.push_back("begin"); }
    // Called once per typed character: typing "13\n" gives "change 1" then "change 3", and
    // returning true lets each one in.
    bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string& s) override {
        fieldCalls.push_back("change " + s);
        return true;
    }
    // Resigning here is what produces the "end" call that follows "return" in the typing test.
    bool textFieldShouldReturn(TextField& f) override {
        fieldCalls.push_back("return");
        f.resignFirstResponder();
        return true;
    }
    void textFieldDidEndEditing(TextField&) override { fieldCalls.push_back("end"); }

  protected:
    void viewDidLoad() override {
        setTitle("登录");
        auto title = Label::create(Rect(20, 64, 280, 30));
        title->setText("请输入手机号");
        view()->addSubview(title);
        phone->placeholder = "手机号";
        // Tag 1002 is what findViewByTag looks for, and dump prints it as "#1002".
        phone->tag = 1002;
        phone->delegate = this;
        view()->addSubview(phone);
        submit->setTitle("提交", Control::Normal);
        // dump prints this identifier as "@submit", and findViewByAccessibilityName matches it.
        submit->accessibilityIdentifier = "submit";
        // The counter moves only on TouchUpInside, so submits counts the taps the driver actually
        // delivers to the button.
        submit->addTarget(this, "submit:", Control::TouchUpInside, [this](Control&) { ++submits; });
        view()->addSubview(submit);
        auto hint = Label::create();
        hint->setText("提交");
        // Hidden, with the same text as the button, so the text search must skip it.
        hint->setHidden(true);
        view()->addSubview(hint);
    }
};

class ScreenDriverTest : public vomo::test::LoopTest {
  protected:
    void SetUp() override {
        LoopTest::SetUp();
        home = std::make_shared<ViewController>();
        home->setTitle("首页");
        tabs = std::make_shared<TabBarController>();
        homeNav = std::make_shared<NavigationController>(home);
        homeNav->tabBarItem().title = "首页";
        auto cartNav = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        cartNav->tabBarItem().title = "购物车";
        // The badge shows in dump as "购物车 (2)".
        cartNav->tabBarItem().setBadgeValue("2");
        tabs->setViewControllers({homeNav, cartNav});
        window = Window::create();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        screen = std::make_shared<SampleScreen>();
        // Pushed without animation, so every test starts with the sample screen on top and the
        // home screen behind it.
        homeNav->pushViewController(screen, false);
    }
    void TearDown() override {
        // Pending transitions are completed before the shared alert and application state are
        // reset.
        ViewController::finishPendingTransitions();
        AlertView::resetRecord();
        Application::sharedApplication().reset();
        LoopTest::TearDown();
    }

    std::shared_ptr<ViewController> home;
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<NavigationController> homeNav;
    std::shared_ptr<Window> window;
    std::shared_ptr<SampleScreen> screen;
};

TEST_F(ScreenDriverTest, DumpsTheVisibleScreen) {
    // With no other buttons, the cancel title is the alert's only button; dump prints it in
    // parentheses on a last "[alert]" line after the tab bar.
    AlertView::create("温馨提示", "请正确填写收货人手机号", {}, "知道了")->show();
    // Two spaces of indent per level. The navigation bar line shows the back item's title after
    // "<" and the screen's title between bars, and the tab bar puts the selected tab in brackets.
    EXPECT_EQ(ScreenDriver::dump(),
              "View <TabBarController>\n"
              "  View <NavigationController>\n"
              "    View <SampleScreen>\n"
              "      Label \"请输入手机号\"\n"
              "      TextField \"\" placeholder \"手机号\" #1002\n"
              "      Button \"提交\" @submit\n"
              "    NavigationBar: < 首页 | 登录 |\n"
              "TabBar: [首页] | 购物车 (2)\n"
              "[alert] 温馨提示 | 请正确填写收货人手机号 | (知道了)\n");
}

TEST_F(ScreenDriverTest, FindsOnlyWhatTheShopperCanSee) {
    // The hidden hint says "提交" too; only the button is found.
    auto found = ScreenDriver::findViewsByText("提交");
    // Exactly one match: the visible button, not the hidden label with the same text.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], screen->submit.get());
    EXPECT_EQ(ScreenDriver::findViewByTag(1002), screen->phone.get());
    EXPECT_EQ(ScreenDriver::findViewByAccessibilityName("submit"), screen->submit.get());
    EXPECT_EQ(ScreenDriver::findViewsByClass("TextField").size(), 1u);
    // The home screen under the pushed one is not on screen.
    EXPECT_EQ(ScreenDriver::findViewByText("首页"), nullptr);
}

TEST_F(ScreenDriverTest, TapsControlsThroughTheirInnerViewsButNotUnderAnAlert) {
    // tapText finds the button by its title and delivers the tap, so submits becomes 1.
    EXPECT_TRUE(ScreenDriver::tapText("提交"));
    EXPECT_EQ(screen->submits, 1);

    AlertView::create("温馨提示", "msg", {}, "确定")->show();
    // While the alert is up, tap, goBack and switchTab all return false and nothing under the
    // alert changes.
    EXPECT_FALSE(ScreenDriver::tap(screen->submit.get()));
    EXPECT_FALSE(ScreenDriver::goBack());
    EXPECT_FALSE(ScreenDriver::switchTab(1));
    EXPECT_EQ(screen->submits, 1);
    // Tapping the alert's button by title closes it; then no alert is left, so tapping an alert
    // button by index 0 fails.
    EXPECT_TRUE(ScreenDriver::tapAlertButton("确定"));
    EXPECT_FALSE(ScreenDriver::tapAlertButton(0));
    // With the alert gone, taps reach the button again and submits becomes 2.
    EXPECT_TRUE(ScreenDriver::tap(screen->submit.get()));
    EXPECT_EQ(screen->submits, 2);
}

TEST_F(ScreenDriverTest, TypesIntoAFieldWithTheDelegateCallsInOrder) {
    // The newline is treated as a return, not as text. The field ends with "13", and the delegate
    // hears begin, one change per character, return, then end caused by the resign.
    EXPECT_TRUE(ScreenDriver::typeInto(ScreenDriver::findViewByTag(1002), "13\n"));
    EXPECT_EQ(screen->phone->text(), "13");
    EXPECT_EQ(screen->fieldCalls,
              (std::vector<std::string>{"begin", "change 1", "change 3", "return", "end"}));
    // A button is not a text field, so typing into it fails.
    EXPECT_FALSE(ScreenDriver::typeInto(screen->submit.get(), "x"));
}

TEST_F(ScreenDriverTest, ATapOnASearchBarInTheNavigationBarBeginsEditing) {
    auto bar = SearchBar::create(Rect(0, 0, 200, 44));
    bar->placeholder = "搜索附近商品";
    screen->navigationItem().setTitleView(bar);
    // The predicate search also reaches the navigation bar's title view, not only the screen's own
    // view tree.
    auto* found = ScreenDriver::findView([](const View& v) { return dynamic_cast<const SearchBar*>(&v); });
    ASSERT_EQ(found, bar.get());
    // A tap on the search bar starts editing it.
    EXPECT_TRUE(ScreenDriver::tap(found));
    EXPECT_TRUE(bar->isEditing());
}

TEST_F(ScreenDriverTest, GoesBackAndSwitchesTabs) {
    // The pop is checked only after the loop goes idle, so the transition has finished.
    EXPECT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();
    EXPECT_EQ(homeNav->topViewController(), home);
    EXPECT_FALSE(ScreenDriver::goBack());  // nothing behind the root

    EXPECT_TRUE(ScreenDriver::switchTab(1));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // There are only two tabs, so index 2 is refused.
    EXPECT_FALSE(ScreenDriver::switchTab(2));
    // After the switch, the brackets in the tab bar line move to the second tab.
    EXPECT_NE(ScreenDriver::dump().find("TabBar: 首页 | [购物车 (2)]"), std::string::npos);
}

TEST_F(ScreenDriverTest, ASecondTapOnTheSelectedTabGoesBackToItsFirstScreen) {
    EXPECT_TRUE(ScreenDriver::switchTab(1));
    // Returning to the first tab keeps its stack, so the sample screen is still on top.
    EXPECT_TRUE(ScreenDriver::switchTab(0));
    loop().runUntilIdle();
    EXPECT_EQ(homeNav->topViewController(), screen) << "coming back to a tab keeps its stack";
    // Switching to the tab that is already selected pops its stack back to the home screen.
    EXPECT_TRUE(ScreenDriver::switchTab(0));
    loop().runUntilIdle();
    EXPECT_EQ(homeNav->topViewController(), home);
    EXPECT_EQ(tabs->selectedIndex(), 0);
}

TEST_F(ScreenDriverTest, GoingBackClosesAPopUpMenuByItsBackdrop) {
    // A menu presented over the screen without a bar, closed by a tap outside its panel.
    class Menu : public ViewController {
      protected:
        void viewDidLoad() override {
            // The panel covers only part of the menu's view; the rest serves as a backdrop for the
            // tap recogniser.
            view()->addSubview(View::create(Rect(235, 64, 130, 125)));
            auto close = std::make_shared<TapGestureRecognizer>();
            // Any tap the recogniser receives dismisses the menu, and goBack takes this way out
            // when the menu has no bar.
            close->addTarget([this](GestureRecognizer&) { dismissViewControllerAnimated(false); });
            view()->addGestureRecognizer(close);
        }
    };
    auto menu = std::make_shared<Menu>();
    menu->modalPresentationStyle = ViewController::ModalPresentationStyle::Custom;
    screen->presentViewController(menu, false);
    // Although the sample screen presents the menu, the presentation is recorded on the tab
    // controller.
    ASSERT_EQ(tabs->presentedViewController(), menu);
    EXPECT_TRUE(ScreenDriver::goBack());
    loop().runUntilIdle();
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(homeNav->topViewController(), screen) << "the screen under the menu stays";

    // A presented screen with neither bar nor backdrop has no way back.
    auto bare = std::make_shared<ViewController>();
    screen->presentViewController(bare, false);
    // The bare controller offers no bar item and no backdrop recogniser, so goBack fails and the
    // controller stays presented.
    EXPECT_FALSE(ScreenDriver::goBack());
    EXPECT_EQ(tabs->presentedViewController(), bare);
}

TEST_F(ScreenDriverTest, GoingBackTakesTheWayOutEachKindOfScreenOffers) {
    // Each case opens a page over the sample screen; `back` must leave `left` on top, or fail and leave the
    // page there.
    struct Case {
        const char* what;
        std::function<void(ViewController& page)> open;
        // Whether goBack should remove the page and leave the sample screen on top.
        bool goes;
        // Expected taps on the address button. When this is nonzero, goBack still reports success
        // although the page stays.
        int addressTaps;
    };
    int addressTaps = 0;
    // Builds a plain bar button item whose action runs the given callback.
    auto item = [](const char* title, std::function<void()> action) {
        return BarButtonItem::initWithTitle(title, BarButtonItem::Style::Plain,
                                            [action](BarButtonItem&) { action(); });
    };
    // Replaces the back button with a negative fixed space and a custom-view address button, so
    // the page offers no back item of its own.
    auto homePageItems = [&](ViewController& page) {
        auto address = Button::create(Button::ButtonType::Custom, Rect(0, 0, 120, 30));
        address->setTitle("送至: 国贸中心", Control::Normal);
        address->addTarget(this, "address:", Control::TouchUpInside, [&](Control&) { ++addressTaps; });
        page.navigationItem().setLeftBarButtonItems(
            {BarButtonItem::fixedSpace(-7), BarButtonItem::initWithCustomView(address)});
    };
    // Recovers the owning shared_ptr from the page reference, so the page made in the loop can be
    // pushed or presented.
    auto held = [](ViewController& page) {
        return std::static_pointer_cast<ViewController>(page.shared_from_this());
    };
    const Case cases[] = {
        {"a presented page closed by its right item",
         [&](ViewController& page) {
             page.navigationItem().setRightBarButtonItem(
                 item("确定", [&page] { page.dismissViewControllerAnimated(false); }));
             // Wrapped in a navigation controller so the page's right item appears in a bar.
             screen->presentViewController(std::make_shared<NavigationController>(held(page)), false);
         },
         true, 0},
        {"a presented page whose right item does not close it",
         [&](ViewController& page) {
             // The right item does nothing, so goBack cannot leave the page and returns false.
             page.navigationItem().setRightBarButtonItem(item("提交", [] {}));
             screen->presentViewController(std::make_shared<NavigationController>(held(page)), false);
         },
         false, 0},
        {"a pushed page that hides the bar",
         [&](ViewController& page) {
             homeNav->pushViewController(held(page), false);
             homeNav->setNavigationBarHidden(true, false);
         },
         true, 0},
        {"a pushed home page with its address on the left, where the stack lets a swipe back",
         [&](ViewController& page) {
             homePageItems(page);
             homeNav->pushViewController(held(page), false);
             // Clearing the pop gesture's delegate lets the stack take a swipe back. The next case
             // keeps the saved delegate, where the swipe is refused and the driver taps the
             // address button instead.
             homeNav->interactivePopGestureRecognizer()->delegate = nullptr;
         },
         true, 0},
        {"the same page where the stack refuses the swipe: its view is tapped",
         [&](ViewController& page) {
             homePageItems(page);
             homeNav->pushViewController(held(page), false);
         },
         false, 1},
    };
    // Saved so each case can put back the pop gesture's delegate it started with.
    auto* systemPopDelegate = homeNav->interactivePopGestureRecognizer()->delegate;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addressTaps = 0;
        auto page = std::make_shared<ViewController>();
        c.open(*page);
        // Lets push and present transitions finish before going back.
        loop().runUntilIdle();
        // The screen expected on top after a successful back.
        ViewController* left = screen.get();
        // goBack reports true either when the page leaves or when it taps the address button, the
        // only way the page offers.
        EXPECT_EQ(ScreenDriver::goBack(), c.goes || c.addressTaps > 0);
        loop().runUntilIdle();
        EXPECT_EQ(window->rootViewController()->topestViewController() == left, c.goes);
        EXPECT_EQ(addressTaps, c.addressTaps);
        // Back to the sample screen for the next case.
        tabs->dismissViewControllerAnimated(false);
        homeNav->setNavigationBarHidden(false, false);
        homeNav->popToViewController(screen.get(), false);
        homeNav->interactivePopGestureRecognizer()->delegate = systemPopDelegate;
        ViewController::finishPendingTransitions();
    }
}

TEST_F(ScreenDriverTest, GoingBackUsesAReplacedBackButton) {
    int backs = 0;
    screen->navigationItem().setLeftBarButtonItem(
        BarButtonItem::initWithTitle("取消", BarButtonItem::Style::Plain, [&](BarButtonItem&) { ++backs; }));
    // goBack taps the replacing left item instead of popping, so backs is 1 and the screen stays
    // on top.
    EXPECT_TRUE(ScreenDriver::goBack());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(homeNav->topViewController(), screen);
    EXPECT_TRUE(ScreenDriver::tapBarButtonItem("取消"));
    // No item has that title, so the tap fails and backs is not incremented.
    EXPECT_FALSE(ScreenDriver::tapBarButtonItem("完成"));
    EXPECT_EQ(backs, 2);
}

TEST_F(ScreenDriverTest, AFullScreenPresentationHidesTheTabsAndTheScreenUnderIt) {
    auto login = std::make_shared<ViewController>();
    // The presented navigation controller covers the tabs: the sample screen's field can no longer
    // be found, switching tabs fails, and dump has no tab bar line.
    screen->presentViewController(std::make_shared<NavigationController>(login), false);
    EXPECT_EQ(ScreenDriver::findViewByTag(1002), nullptr);
    EXPECT_FALSE(ScreenDriver::switchTab(1));
    EXPECT_EQ(ScreenDriver::dump().find("TabBar"), std::string::npos);
}

TEST_F(ScreenDriverTest, ATapRecogniserTakesTapsAndItsDelegateSeesTheTouchedView) {
    // A pop-up menu: a backdrop that closes it, except for touches inside the panel.
    struct OutsidePanel : GestureRecognizerDelegate {
        View* panel = nullptr;
        // Refuses any touch inside the panel, so only taps on the backdrop outside it reach the
        // recogniser.
        bool shouldReceiveTouch(GestureRecognizer&, View& touched) override {
            return !touched.isDescendantOfView(panel);
        }
    } filter;
    auto backdrop = View::create(Rect(0, 0, 375, 667));
    auto panel = View::create(Rect(235, 64, 130, 125));
    auto row = Label::create(Rect(0, 5, 130, 40));
    row->userInteractionEnabled = true;
    panel->addSubview(row);
    auto spot = View::create(Rect(10, 300, 50, 50));
    backdrop->addSubview(panel);
    backdrop->addSubview(spot);
    filter.panel = panel.get();
    int closes = 0;
    auto recognizer = std::make_shared<TapGestureRecognizer>();
    recognizer->delegate = &filter;
    recognizer->addTarget([&](GestureRecognizer&) { ++closes; });
    backdrop->addGestureRecognizer(recognizer);
    screen->view()->addSubview(backdrop);

    // The row is inside the panel, so the delegate refuses the touch: tap returns false and closes
    // stays 0.
    EXPECT_FALSE(ScreenDriver::tap(row.get()));
    EXPECT_EQ(closes, 0);
    // The spot sits outside the panel, so the recogniser fires once.
    EXPECT_TRUE(ScreenDriver::tap(spot.get()));
    EXPECT_EQ(closes, 1);
    // The delegate points at a local object, so it is cleared before that object goes out of
    // scope.
    recognizer->delegate = nullptr;
}

TEST_F(ScreenDriverTest, PullsAListDownAndBringsItsEndIntoView) {
    // Records the lowest and highest offsets seen while scrolling, and the offset at each release.
    struct Offsets : ScrollViewDelegate {
        std::vector<double> released;
        double lowest = 0;
        double highest = 0;
        void scrollViewDidScroll(ScrollView& s) override {
            lowest = std::min(lowest, s.contentOffset().y);
            highest = std::max(highest, s.contentOffset().y);
        }
        void scrollViewDidEndDragging(ScrollView& s, bool) override {
            released.push_back(s.contentOffset().y);
        }
    } offsets;
    auto list = ScrollView::create(Rect(0, 64, 375, 554));
    list->setContentSize(Size{375, 1000});
    list->setDelegate(&offsets);
    screen->view()->addSubview(list);

    // With no inset, pulling down by 100 moves the offset to -100.
    EXPECT_TRUE(ScreenDriver::pullDown(list.get(), 100));
    EXPECT_EQ(offsets.lowest, -100);
    // The footer's 60 points are brought into view past the content end, so the highest offset is
    // 1000 - 554 + 60 = 506, matching the second release.
    EXPECT_TRUE(ScreenDriver::showFooter(list.get(), 60));
    // The end of the content (1000 - 554) and 60 more came into view.
    EXPECT_EQ(offsets.highest, 1000 - 554 + 60);
    EXPECT_EQ(offsets.released, (std::vector<double>{-100, 506}));

    list->setHidden(true);
    // A hidden list cannot be pulled.
    EXPECT_FALSE(ScreenDriver::pullDown(list.get()));
    // Cleared before the local delegate goes out of scope.
    list->setDelegate(nullptr);
}

TEST_F(ScreenDriverTest, APullRefreshesAndTheEndOfTheListLoadsMore) {
    auto list = ScrollView::create(Rect(0, 64, 375, 554));
    list->setContentSize(Size{375, 1000});
    screen->view()->addSubview(list);
    int refreshes = 0;
    int loads = 0;
    // The header's callback counts refreshes after a pull, and the footer's counts loads when the
    // end of the list comes into view.
    RefreshHeader::install(
        *list, RefreshHeader::headerWithRefreshingTarget(this, "refreshData", [&] { ++refreshes; }));
    RefreshAutoFooter::install(
        *list, RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [&] { ++loads; }));

    EXPECT_TRUE(ScreenDriver::pullDown(list.get()));
    loop().runUntilIdle();
    EXPECT_EQ(refreshes, 1);
    // The header is told the refresh is over before the footer is shown.
    RefreshHeader::headerOf(*list)->endRefreshing();
    loop().runUntilIdle();
    EXPECT_TRUE(ScreenDriver::showFooter(list.get()));
    loop().runUntilIdle();
    EXPECT_EQ(loads, 1);
}

/// Two sections of addresses; a row tap is recorded.
class AddressList : public TableViewDataSource, public TableViewDelegate {
  public:
    std::vector<IndexPath> selected;
    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override { return section == 0 ? 1 : 2; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath p) override {
        // Reuses a cell with the "Cell" identifier when one is available, otherwise creates one.
        auto cell = table.dequeueReusableCellWithIdentifier("Cell");
        if (!cell)
            cell = TableViewCell::create(TableViewCell::Style::Default, "Cell");
        // Row 0 of section 1 is labelled "地址1", since the number is the row plus one.
        cell->textLabel().setText(p.section == 0 ? "定位" : "地址" + std::to_string(p.row + 1));
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, long section) override {
        if (section == 1)
            return "我的收货地址";
        return std::nullopt;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return 44; }
    void didSelectRowAtIndexPath(TableView& table, IndexPath p) override {
        selected.push_back(p);
        // The row is deselected right away, so the selection is recorded but not left on.
        table.deselectRowAtIndexPath(p, true);
    }
};

TEST_F(ScreenDriverTest, DumpsTablesBySectionAndTapsRows) {
    AddressList rows;
    auto table = TableView::create(Rect(0, 64, 375, 603));
    table->setDataSource(&rows);
    table->setDelegate(&rows);
    auto host = std::make_shared<ViewController>();
    host->view()->addSubview(table);
    homeNav->pushViewController(host, false);

    // Tables list their rows under section headings, each with its index path, reuse identifier
    // and text; a section title appears in quotes. The host has no title, so the bar shows the
    // sample screen's title as the back title and an empty title.
    EXPECT_EQ(ScreenDriver::dump(),
              "View <TabBarController>\n"
              "  View <NavigationController>\n"
              "    View <ViewController>\n"
              "      TableView sections=2\n"
              "        section 0\n"
              "          (0,0) TableViewCell Cell \"定位\"\n"
              "            TableViewCellContentView\n"
              "              Label \"定位\"\n"
              "        section 1 \"我的收货地址\"\n"
              "          (1,0) TableViewCell Cell \"地址1\"\n"
              "            TableViewCellContentView\n"
              "              Label \"地址1\"\n"
              "          (1,1) TableViewCell Cell \"地址2\"\n"
              "            TableViewCellContentView\n"
              "              Label \"地址2\"\n"
              "    NavigationBar: < 登录 |  |\n"
              "TabBar: [首页] | 购物车 (2)\n");

    // A tap on a cell's label selects its row.
    EXPECT_TRUE(ScreenDriver::tapText("地址2"));
    // tapRow selects directly by index path, after tapText selected (1,1) through a cell's label.
    EXPECT_TRUE(ScreenDriver::tapRow(table.get(), IndexPath{0, 0}));
    EXPECT_EQ(rows.selected, (std::vector<IndexPath>{IndexPath{1, 1}, IndexPath{0, 0}}));
    // Data source and delegate point at a local object, so they are cleared before it goes out of
    // scope.
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

/// A grid of four items; an item tap is recorded.
class DriverGrid : public CollectionViewDataSource, public CollectionViewDelegate {
  public:
    std::vector<IndexPath> selected;
    // Keeps every cell made, so the test holds a reference to each one.
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    long numberOfItemsInSection(CollectionView&, long) override { return 4; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, IndexPath p) override {
        auto cell = std::make_shared<CollectionViewCell>();
        auto label = Label::create(Rect(0, 0, 50, 20));
        // The item index ends the label text, so the item at index 2 reads "类目2".
        label->setText("类目" + std::to_string(p.item()));
        cell->contentView().addSubview(label);
        cells.push_back(cell);
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView&, IndexPath p) override { selected.push_back(p); }
};

TEST_F(ScreenDriverTest, TapsCollectionItemsDirectlyOrThroughTheirViews) {
    DriverGrid grid;
    auto collection = CollectionView::create(Rect(0, 64, 375, 300), CollectionViewFlowLayout{});
    collection->setDataSource(&grid);
    collection->setDelegate(&grid);
    screen->view()->addSubview(collection);
    // reloadData builds the cells, so their labels exist before tapText searches for them.
    collection->reloadData();

    EXPECT_TRUE(ScreenDriver::tapText("类目2"));
    EXPECT_TRUE(ScreenDriver::tapItem(collection.get(), IndexPath{0, 3}));
    // The tap through the label selects (0,2); the direct tap selects (0,3).
    EXPECT_EQ(grid.selected, (std::vector<IndexPath>{IndexPath{0, 2}, IndexPath{0, 3}}));
    collection->setDataSource(nullptr);
    collection->setDelegate(nullptr);
}

TEST_F(ScreenDriverTest, TurnsAPickerOnScreenToTheRowOfAGivenTitle) {
    // One column of titles, or of row views when the picker is asked for views.
    struct Rows : PickerViewDataSource, PickerViewDelegate {
        std::vector<std::string> names;
        bool asViews = false;
        std::vector<long> heard;
        long numberOfComponentsInPickerView(PickerView&) override { return 1; }
        long numberOfRowsInComponent(PickerView&, long) override { return static_cast<long>(names.size()); }
        std::optional<std::string> titleForRow(PickerView&, long row, long) override {
            return names[static_cast<std::size_t>(row)];
        }
        // Returns no view unless asViews is set; otherwise each row is a label with the row's
        // name.
        std::shared_ptr<View> viewForRow(PickerView&, long row, long, std::shared_ptr<View>) override {
            if (!asViews)
                return nullptr;
            auto label = Label::create();
            label->setText(names[static_cast<std::size_t>(row)]);
            return label;
        }
        void didSelectRow(PickerView&, long row, long) override { heard.push_back(row); }
    };
    struct Case {
        const char* name;
        bool asViews;
        Rect frame;  // in a 375 x 667 screen
        bool hidden;
        bool turns;
    };
    // A 216-point picker at y 600 still overlaps the 667-point screen, while one at y 697 lies
    // wholly below it and cannot be turned.
    const std::vector<Case> cases = {
        {"titles", false, Rect(0, 451, 375, 216), false, true},
        {"row views", true, Rect(0, 451, 375, 216), false, true},
        {"partly below the screen", false, Rect(0, 600, 375, 216), false, true},
        {"slid below the screen", false, Rect(0, 697, 375, 216), false, false},
        {"hidden", false, Rect(0, 451, 375, 216), true, false},
    };
    for (const auto& c : cases) {
        auto holder = View::create(Rect(0, 0, 375, 667));
        auto picker = PickerView::create(c.frame);
        Rows rows;
        rows.names = {"质量问题", "描述不符", "卖家缺货"};
        rows.asViews = c.asViews;
        picker->dataSource = &rows;
        picker->delegate = &rows;
        picker->reloadAllComponents();
        picker->setHidden(c.hidden);
        holder->addSubview(picker);
        screen->view()->addSubview(holder);
        // Searches the pickers on screen for a row with this title. On success, row 2 is selected
        // and the delegate hears row 2.
        EXPECT_EQ(ScreenDriver::spinPickerToRow("卖家缺货"), c.turns) << c.name;
        EXPECT_EQ(picker->selectedRowInComponent(0), c.turns ? 2 : 0) << c.name;
        EXPECT_EQ(rows.heard, c.turns ? std::vector<long>{2} : std::vector<long>{}) << c.name;
        // No row has this title, so the spin fails in every case.
        EXPECT_FALSE(ScreenDriver::spinPickerToRow("尺码不符")) << c.name;
        picker->dataSource = nullptr;
        picker->delegate = nullptr;
        // Removing the holder leaves no picker on screen for the next case.
        holder->removeFromSuperview();
    }

    auto picker = PickerView::create(Rect(0, 451, 375, 216));
    Rows rows;
    rows.names = {"质量问题", "卖家缺货"};
    picker->dataSource = &rows;
    picker->delegate = &rows;
    picker->reloadAllComponents();
    screen->view()->addSubview(picker);
    // The alert is shown over the picker, so the spin below must fail.
    AlertView::create("温馨提示", "请选择", {}, "确定")->show();
    EXPECT_FALSE(ScreenDriver::spinPickerToRow("卖家缺货")) << "an alert takes every touch";
    EXPECT_TRUE(rows.heard.empty());
    picker->dataSource = nullptr;
    picker->delegate = nullptr;
}

}  // namespace
}  // namespace platform::ui
