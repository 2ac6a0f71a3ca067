/*
 * Drives a two-column drop-down menu through its tap methods and checks what reaches its data
 * source and delegate, which column stays open, the button titles, colours and frames, and the
 * backdrop. Menu serves as both data source and delegate and records each chosen index path and
 * each open or close height it is told. Each table case builds a fresh Menu and DropDownMenu,
 * attaches the data source and delegate before any tap, replays a list of Act steps and compares
 * the records afterward.
 */
#include "platform/ui/DropDownMenu.h"

#include "platform/foundation/MainLoop.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

/// Column 0: categories, "水果" with two items; column 1: four sort orders, no items.
struct Menu : DropDownMenuDataSource, DropDownMenuDelegate {
    // Three categories make column 0 drop three rows, 3 × 44 = 132 points tall.
    std::vector<std::string> categories{"全部", "水果", "饮料"};
    std::vector<std::string> fruit{"苹果", "香蕉"};
    // Four sort orders give column 1 a dropped height of 4 × 44 = 176.
    std::vector<std::string> sorts{"默认排序", "销量优先", "价格从高到低", "价格从低到高"};
    // Each index path the menu reports chosen, in order; a row tap without an item carries item
    // -1.
    std::vector<DropDownIndexPath> chosen;

    long numberOfColumnsInMenu(DropDownMenu&) override { return 2; }
    // Any column other than 0 is answered with the sort orders.
    long numberOfRowsInColumn(DropDownMenu&, long column) override {
        return static_cast<long>(column == 0 ? categories.size() : sorts.size());
    }
    std::string titleForRowAtIndexPath(DropDownMenu&, const DropDownIndexPath& p) override {
        // at() throws on a row outside the list, so a menu asking for an unknown row fails the
        // test instead of reading past the end.
        return (p.column == 0 ? categories : sorts).at(static_cast<std::size_t>(p.row));
    }
    std::string imageNameForRowAtIndexPath(DropDownMenu&, const DropDownIndexPath& p) override {
        // Image names depend on the row only, so both columns share the same names.
        return "ic_filter_category_" + std::to_string(p.row);
    }
    long numberOfItemsInRow(DropDownMenu&, long row, long column) override {
        // Only category row 1 has items; every other row, in either column, has none and so closes
        // the menu when chosen.
        return column == 0 && row == 1 ? static_cast<long>(fruit.size()) : 0;
    }
    std::string titleForItemsInRowAtIndexPath(DropDownMenu&, const DropDownIndexPath& p) override {
        // Column and row are ignored because only category row 1 has items to ask for.
        return fruit.at(static_cast<std::size_t>(p.item));
    }
    void didSelectRowAtIndexPath(DropDownMenu&, const DropDownIndexPath& p) override { chosen.push_back(p); }
    /// What the menu told of its opening and closing, as "open 132" or "closed 0".
    std::vector<std::string> heights;
    // The height is truncated to an int so the records compare as exact strings.
    void menuDIdTappedAndMenuHeight(DropDownMenu&, double height, bool isExpand) override {
        heights.push_back(std::string(isExpand ? "open " : "closed ") +
                          std::to_string(static_cast<int>(height)));
    }
};

// One scripted step; the long is the column, row or item index, and Hide ignores it.
enum class Act { Column, Row, Item, Hide };

// Checks, case by case, which taps reach didSelectRowAtIndexPath, which column is left open and
// what the two column buttons show. A row with items reports the row with item -1 and stays open
// without retitling its column; a chosen item or a row without items retitles the column and
// closes it. Taps after hideMenu and out-of-range rows or items report nothing.
TEST(DropDownMenuTest, ChoicesReachTheDelegateIncludingRowOnlyTaps) {
    struct Case {
        const char* what;
        std::vector<std::pair<Act, long>> acts;
        std::vector<DropDownIndexPath> chosen;
        // The column left open, or nullopt once closed.
        std::optional<long> open;
        std::string title0, title1;
    };
    const Case cases[] = {
        {"a row without items",
         {{Act::Column, 0}, {Act::Row, 2}},
         {{0, 2, -1}},
         std::nullopt,
         "饮料",
         "默认排序"},
        {"a row with items stays open",
         {{Act::Column, 0}, {Act::Row, 1}},
         {{0, 1, -1}},
         0,
         "全部",
         "默认排序"},
        {"then an item",
         {{Act::Column, 0}, {Act::Row, 1}, {Act::Item, 1}},
         {{0, 1, -1}, {0, 1, 1}},
         std::nullopt,
         "香蕉",
         "默认排序"},
        {"a sort order",
         {{Act::Column, 1}, {Act::Row, 3}},
         {{1, 3, -1}},
         std::nullopt,
         "全部",
         "价格从低到高"},
        {"the same column twice closes",
         {{Act::Column, 0}, {Act::Column, 0}},
         {},
         std::nullopt,
         "全部",
         "默认排序"},
        {"another column switches", {{Act::Column, 0}, {Act::Column, 1}}, {}, 1, "全部", "默认排序"},
        {"hidden by code",
         {{Act::Column, 1}, {Act::Hide, 0}, {Act::Row, 2}},
         {},
         std::nullopt,
         "全部",
         "默认排序"},
        {"out of range", {{Act::Column, 0}, {Act::Row, 9}, {Act::Item, 0}}, {}, 0, "全部", "默认排序"},
    };
    for (const auto& c : cases) {
        Menu data;
        // Origin (0, 64), width 320, column bar height 44; the backdrop is on by default.
        DropDownMenu menu(Point{0, 64}, 320, 44);
        menu.setDataSource(&data);
        menu.setDelegate(&data);
        for (const auto& [act, n] : c.acts) {
            switch (act) {
                case Act::Column:
                    menu.tapColumn(n);
                    break;
                case Act::Row:
                    menu.tapRow(n);
                    break;
                case Act::Item:
                    menu.tapItem(n);
                    break;
                case Act::Hide:
                    menu.hideMenu();
                    break;
            }
        }
        EXPECT_EQ(data.chosen, c.chosen) << c.what;
        EXPECT_EQ(menu.openColumn(), c.open) << c.what;
        EXPECT_EQ(menu.columnButtons()[0]->currentTitle(), c.title0) << c.what;
        EXPECT_EQ(menu.columnButtons()[1]->currentTitle(), c.title1) << c.what;
    }
}

TEST(DropDownMenuTest, ListsAreButtonsWithTitlesAndImages) {
    Menu data;
    auto menu = std::make_shared<DropDownMenu>(Point{0, 64}, 320, 44);
    menu->setDataSource(&data);
    menu->setDelegate(&data);
    EXPECT_EQ(menu->frame(), Rect(0, 64, 320, 44));
    EXPECT_TRUE(menu->rowButtons().empty());
    ASSERT_TRUE(menu->columnButtons()[0]->tap());
    ASSERT_EQ(menu->rowButtons().size(), 3u);
    EXPECT_EQ(menu->rowButtons()[2]->currentTitle(), "饮料");
    EXPECT_EQ(menu->rowButtons()[2]->currentImage()->name(), "ic_filter_category_2");
    // Row buttons start one bar height (44) below the menu's top and take half of the 320 width,
    // leaving the other half for items.
    EXPECT_EQ(menu->rowButtons()[0]->frame(), Rect(0, 44, 160, 44)) << "two levels share the width";
    ASSERT_TRUE(menu->rowButtons()[1]->tap());
    ASSERT_EQ(menu->itemButtons().size(), 2u);
    EXPECT_EQ(menu->itemButtons()[0]->currentTitle(), "苹果");
    // Choosing an item closes the menu, which clears both lists, and stores the full path (column
    // 0, row 1, item 0).
    ASSERT_TRUE(menu->itemButtons()[0]->tap());
    EXPECT_TRUE(menu->rowButtons().empty());
    EXPECT_TRUE(menu->itemButtons().empty());
    EXPECT_EQ(menu->selectedIndexPath(0), (DropDownIndexPath{0, 1, 0}));
    // Opening the column again shows the chosen row's items.
    menu->tapColumn(0);
    ASSERT_EQ(menu->itemButtons().size(), 2u);
    // The stored item is shown selected when its list is rebuilt.
    EXPECT_TRUE(menu->itemButtons()[0]->isSelected());
}

// The menu lies on white: a title left in a custom button's white would not be seen.
TEST(DropDownMenuTest, TitlesAreReadableOnTheMenusWhite) {
    // No delegate is set here: taps open lists and choose rows without one.
    Menu data;
    auto menu = std::make_shared<DropDownMenu>(Point{0, 64}, 320, 44);
    menu->setDataSource(&data);
    ASSERT_TRUE(menu->columnButtons()[0]->tap());
    ASSERT_TRUE(menu->rowButtons()[1]->tap());
    // Two column buttons, three category rows and the two items of row 1 make seven.
    std::vector<std::shared_ptr<Button>> buttons = menu->columnButtons();
    buttons.insert(buttons.end(), menu->rowButtons().begin(), menu->rowButtons().end());
    buttons.insert(buttons.end(), menu->itemButtons().begin(), menu->itemButtons().end());
    ASSERT_EQ(buttons.size(), 7u);
    // Mean of the three channels; below 0.7 counts as dark enough to read on white.
    const auto lightness = [](const Color& c) { return (c.red + c.green + c.blue) / 3; };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button->currentTitle());
        // Both the normal and the selected title colour must be set explicitly and be dark.
        for (unsigned state : {Control::Normal, Control::Selected}) {
            const auto colour = button->titleColorForState(state);
            ASSERT_TRUE(colour.has_value());
            EXPECT_LT(lightness(*colour), 0.7);
        }
    }
    for (const auto& list : {menu->rowButtons(), menu->itemButtons()}) {
        for (const auto& button : list) {
            EXPECT_EQ(button->backgroundColor(), Color::whiteColor()) << button->currentTitle();
        }
    }
    // Column 0 is open and column 1 is not, so their current title colours must differ.
    EXPECT_NE(menu->columnButtons()[0]->currentTitleColor(), menu->columnButtons()[1]->currentTitleColor())
        << "the open column stands out";
    EXPECT_NE(menu->rowButtons()[1]->currentTitleColor(), menu->rowButtons()[0]->currentTitleColor())
        << "the chosen row stands out";
}

// The screen that holds the menu sizes its header by what the menu tells it.
TEST(DropDownMenuTest, TapsTellTheDelegateTheHeightOfTheDroppedLists) {
    struct Case {
        const char* what;
        std::vector<std::pair<Act, long>> acts;
        std::vector<std::string> heights;
    };
    // Tapping category row 1 repeats "open 132" because its list stays dropped, and the item tap
    // then closes it; switching columns reports the new column's height with no close in between.
    const Case cases[] = {
        {"open and close by the column", {{Act::Column, 1}, {Act::Column, 1}}, {"open 176", "closed 0"}},
        {"a choice closes", {{Act::Column, 0}, {Act::Row, 2}}, {"open 132", "closed 0"}},
        {"a row's items keep it open",
         {{Act::Column, 0}, {Act::Row, 1}, {Act::Item, 0}},
         {"open 132", "open 132", "closed 0"}},
        {"another column", {{Act::Column, 0}, {Act::Column, 1}}, {"open 132", "open 176"}},
        {"closed from code tells nothing", {{Act::Column, 0}, {Act::Hide, 0}}, {"open 132"}},
    };
    for (const auto& c : cases) {
        Menu data;
        // The fourth argument false builds the menu without a backdrop, as the bare menu in the
        // backdrop test shows.
        DropDownMenu menu(Point{0, 44}, 320, 44, false);
        menu.setDataSource(&data);
        menu.setDelegate(&data);
        for (const auto& [act, n] : c.acts) {
            switch (act) {
                case Act::Column:
                    menu.tapColumn(n);
                    break;
                case Act::Row:
                    menu.tapRow(n);
                    break;
                case Act::Item:
                    menu.tapItem(n);
                    break;
                case Act::Hide:
                    menu.hideMenu();
                    break;
            }
        }
        EXPECT_EQ(data.heights, c.heights) << c.what;
        // droppedHeight must agree with the rows on screen: 44 per row button while a column is
        // open, 0 otherwise; after opening column 1 that is 4 × 44 = 176.
        EXPECT_EQ(menu.droppedHeight(),
                  menu.openColumn() ? 44.0 * static_cast<double>(menu.rowButtons().size()) : 0.0)
            << c.what;
    }
}

TEST(DropDownMenuTest, TheBackdropCoversWhatIsBelowAndClosesTheMenu) {
    Menu data;
    auto menu = std::make_shared<DropDownMenu>(Point{0, 64}, 320, 44);
    menu->setDataSource(&data);
    menu->setDelegate(&data);
    // The backdrop is created only when a column opens, not at construction.
    EXPECT_TRUE(menu->showsBackdrop());
    EXPECT_EQ(menu->backdrop(), nullptr);
    menu->tapColumn(1);
    ASSERT_NE(menu->backdrop(), nullptr);
    // The backdrop starts at the menu's own bar height, 44, below the column buttons.
    EXPECT_EQ(menu->backdrop()->frame().minY(), 44);
    // The lists lie over the backdrop.
    const auto& children = menu->subviews();
    // Index of a view among the menu's subviews; a lower index is drawn beneath later ones.
    const auto at = [&](const View* view) {
        return std::find_if(children.begin(), children.end(),
                            [&](const auto& c) { return c.get() == view; }) -
               children.begin();
    };
    EXPECT_LT(at(menu->backdrop().get()), at(menu->rowButtons().front().get()));
    // The backdrop's first gesture recognizer must be a tap recognizer; tapping it closes the
    // menu.
    auto* tap = dynamic_cast<TapGestureRecognizer*>(menu->backdrop()->gestureRecognizers().front().get());
    ASSERT_NE(tap, nullptr);
    ASSERT_TRUE(tap->simulateTap());
    EXPECT_FALSE(menu->openColumn().has_value());
    EXPECT_EQ(menu->backdrop(), nullptr);
    // Unlike hideMenu, a backdrop tap reports the close to the delegate.
    EXPECT_EQ(data.heights, (std::vector<std::string>{"open 176", "closed 0"}));

    // Only the data source is attached, so nothing more is added to the heights checked above.
    auto bare = std::make_shared<DropDownMenu>(Point{0, 44}, 320, 44, false);
    bare->setDataSource(&data);
    bare->tapColumn(0);
    EXPECT_EQ(bare->backdrop(), nullptr);
    EXPECT_EQ(bare->rowButtons().size(), 3u);
    // The closed menu's backdrop goes on the loop's next turn.
    foundation::MainLoop::main().runUntilIdle();
}

}  // namespace
}  // namespace platform::ui
