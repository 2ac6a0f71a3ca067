/*
 * Checks how Utils finds the table row of a control inside a cell. One way climbs a fixed number
 * of superviews, chosen by the device's system version. The other finds the row under a touch
 * point. The fixture fills a 320 by 480 table with three rows whose cells each hold a button in
 * the content view and another one level deeper. It sets the system version through the device
 * info and restores it after every test.
 */
#include <gtest/gtest.h>

#include "app/Models/Utils.h"
#include "platform/foundation/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchEvent.h"

namespace {

using platform::ui::Button;
using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;
using vomo::Utils;

/// Three rows; each cell holds a button straight in its content view and another one level deeper, the
/// way the platform's 7.x cells nested their content.
class ButtonRows : public platform::ui::TableViewDataSource {
  public:
    // Every section reports three rows.
    long numberOfRowsInSection(TableView&, long) override { return 3; }
    // Creates a fresh cell and records its two buttons by row, so tests can reach the controls of
    // the cells the table built.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath p) override {
        auto cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "");
        auto shallow = Button::create();
        auto wrapper = View::create();
        auto deep = Button::create();
        cell->contentView().addSubview(shallow);
        cell->contentView().addSubview(wrapper);
        wrapper->addSubview(deep);
        // Maps keyed by row are overwritten whenever the table asks for that row again.
        shallowButtons[p.row] = shallow;
        deepButtons[p.row] = deep;
        return cell;
    }
    std::map<long, std::shared_ptr<Button>> shallowButtons;
    std::map<long, std::shared_ptr<Button>> deepButtons;
};

class UtilsTableRowTest : public ::testing::Test {
  protected:
    // Loading and laying out the table builds the cells, which fills the button maps before any
    // test runs.
    void SetUp() override {
        table = TableView::create(platform::ui::Rect(0, 0, 320, 480));
        table->setDataSource(&rows);
        table->reloadData();
        table->layoutIfNeeded();
    }
    // Detaches the data source from the table and resets the device info changed by
    // setSystemVersion, so no version leaks into the next test.
    void TearDown() override {
        table->setDataSource(nullptr);
        platform::foundation::Device::reset();
    }
    // Copies the current device info and changes only its system version.
    static void setSystemVersion(const std::string& version) {
        platform::foundation::DeviceInfo info = platform::foundation::Device::current();
        info.systemVersion = version;
        platform::foundation::Device::setCurrent(info);
    }

    ButtonRows rows;
    std::shared_ptr<TableView> table;
};

TEST_F(UtilsTableRowTest, TappedControlFindsItsCellAtTheDepthOfTheSystemVersion) {
    struct Case {
        const char* version;
        bool deep;
        std::optional<IndexPath> want;
    };
    // Three levels up from a shallow control is the table, and two up from a deep one is the content
    // view: neither is a cell.
    const std::vector<Case> cases = {
        {"8.0", false, IndexPath{0, 1}},  {"10.2", false, IndexPath{0, 1}}, {"9.3.5", false, IndexPath{0, 1}},
        {"7.1.2", true, IndexPath{0, 1}}, {"7.1.2", false, std::nullopt},   {"8.0", true, std::nullopt},
        {"6.1", false, std::nullopt},     {"6.1", true, std::nullopt},
    };
    // Version "10.2" finding a shallow control shows versions are compared by number, not as text,
    // because "10.2" sorts before "8.0" as text. Versions 8 and later climb three levels, 7.x
    // climbs four, and 6.1 finds no cell either way.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.deep ? " deep" : " shallow"));
        setSystemVersion(c.version);
        // Both buttons sit in row 1, so a found row is always {0, 1}.
        const View* sender = c.deep ? rows.deepButtons.at(1).get() : rows.shallowButtons.at(1).get();
        EXPECT_EQ(Utils::findIndexPathForTableView(*table, sender), c.want);
    }
}

TEST_F(UtilsTableRowTest, ControlOutsideTheTablesCellsHasNoRow) {
    setSystemVersion("9.3.5");
    auto loose = Button::create();
    table->addSubview(loose);
    // A control placed in the table but outside any cell, and a null sender, both give no row.
    EXPECT_EQ(Utils::findIndexPathForTableView(*table, loose.get()), std::nullopt);
    EXPECT_EQ(Utils::findIndexPathForTableView(*table, nullptr), std::nullopt);

    ButtonRows otherRows;
    auto other = TableView::create(platform::ui::Rect(0, 0, 320, 480));
    other->setDataSource(&otherRows);
    other->reloadData();
    // A control in a cell of another table gives no row in this one, but is found in its own
    // table.
    EXPECT_EQ(Utils::findIndexPathForTableView(*table, otherRows.shallowButtons.at(0).get()), std::nullopt);
    EXPECT_EQ(Utils::findIndexPathForTableView(*other, otherRows.shallowButtons.at(0).get()),
              (IndexPath{0, 0}));
    other->setDataSource(nullptr);
}

TEST_F(UtilsTableRowTest, TouchFindsTheRowUnderIt) {
    platform::ui::TouchEvent touch;
    touch.view = rows.shallowButtons.at(2).get();
    touch.location = platform::ui::Point{1, 1};
    // The touch point is read in the touched view's coordinates, so (1, 1) in the row 2 button
    // resolves to row 2.
    EXPECT_EQ(Utils::findIndexPathWithView(*table, touch), (IndexPath{0, 2}));

    touch.view = table.get();
    touch.location = platform::ui::Point{10, 44 * 3 + 10};  // below the last row
    EXPECT_EQ(Utils::findIndexPathWithView(*table, touch), std::nullopt);
}

}  // namespace
