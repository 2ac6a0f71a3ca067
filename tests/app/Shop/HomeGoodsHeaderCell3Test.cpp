/*
 * Checks the goods header cell through views found by tag. setDataArray adds a badge image view
 * (tag 3000 plus index) and a words label (tag 8000 plus index) for each entry and sets the count
 * label. setExpand turns the arrow, and a button tap reports to the delegate. The count label,
 * arrow and button are the three views present with no rows and after prepareForReuse, so subview
 * counts show how many row views were added.
 */
#include "app/Shop/HomeGoodsHeaderCell3.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <numbers>
#include <vector>

#include "app/Shop/HomeGoodsHeaderCell3Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

namespace ui = platform::ui;
using vomo::HomeGoodsHeaderCell3;

// Keeps the expand flag of each tap in order, and fails the case when the sender does not carry
// kButtonTag.
struct HeaderRecorder : vomo::HomeGoodsHeaderCell3Delegate {
    std::vector<bool> flags;
    void homeGoodsHeaderCell3BtnClick(ui::Button& sender, const ui::TouchEvent&, bool expand) override {
        EXPECT_EQ(sender.tag, HomeGoodsHeaderCell3::kButtonTag);
        flags.push_back(expand);
    }
};

std::string countText(HomeGoodsHeaderCell3& cell) {
    // The reference cast throws std::bad_cast if the view tagged kCountTag is not a Label.
    return dynamic_cast<ui::Label&>(*cell.contentView().viewWithTag(HomeGoodsHeaderCell3::kCountTag)).text();
}

std::string badgeName(HomeGoodsHeaderCell3& cell, long index) {
    auto& badge = dynamic_cast<ui::ImageView&>(*cell.contentView().viewWithTag(3000 + index));
    // An image view with no image gives the empty name, which is how an entry of unknown type
    // shows.
    return badge.image() ? badge.image()->name() : "";
}

TEST(HomeGoodsHeaderCell3Test, ListsEachTagWithTheBadgeOfItsType) {
    HomeGoodsHeaderCell3 cell;
    cell.setDataArray(nlohmann::json::array());
    EXPECT_EQ(countText(cell), "共0个活动");
    EXPECT_EQ(cell.contentView().subviews().size(), 3u);

    // Type arrives as a number or a numeric string, and "2" gets the same badge as 2; types 1 and
    // 7 still get a row, but with no badge image.
    cell.setDataArray(
        nlohmann::json::parse(R"([{"type":0,"words":"满39包邮"},{"type":"2","words":"每人限购2件"},
        {"type":3,"words":"满100减20"},{"type":1,"words":"新店"},{"type":7,"words":"未知"}])"));
    EXPECT_EQ(countText(cell), "共5个活动");
    const std::vector<std::string> badges = {"包邮", "限购", "满减", "", ""};
    // The first row starts at 12, the second 33 lower and each later one 20 lower. The words label
    // sits 1 above the row top and the badge 0.2 below, so row 2 has its words at 64 and its badge
    // at 65.2.
    const std::vector<double> tops = {12, 45, 65, 85, 105};
    for (long i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(badgeName(cell, i), badges[static_cast<std::size_t>(i)]);
        auto* words = dynamic_cast<ui::Label*>(cell.contentView().viewWithTag(8000 + i));
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->frame().origin.y, tops[static_cast<std::size_t>(i)] - 1);
        EXPECT_DOUBLE_EQ(cell.contentView().viewWithTag(3000 + i)->frame().origin.y,
                         tops[static_cast<std::size_t>(i)] + 0.2);
    }
    EXPECT_EQ(dynamic_cast<ui::Label&>(*cell.contentView().viewWithTag(8001)).text(), "每人限购2件");

    // Filled again without reuse, each tag shows once.
    cell.setDataArray(nlohmann::json::parse(R"([{"type":3,"words":"满50减5"}])"));
    EXPECT_EQ(countText(cell), "共1个活动");
    // Three fixed views plus one badge and one label: the five earlier rows are gone.
    EXPECT_EQ(cell.contentView().subviews().size(), 5u);
    EXPECT_EQ(badgeName(cell, 0), "满减");
}

TEST(HomeGoodsHeaderCell3Test, TheArrowTurnsAndTheTapReportsTheOppositeFlag) {
    struct Case {
        bool given;
        bool turned;
        bool reported;
    };
    // given is passed to setExpand: true turns the arrow by pi and the tap reports false, while
    // false leaves the arrow unturned and the tap reports true.
    for (const Case c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(c.given);
        HomeGoodsHeaderCell3 cell;
        auto recorder = std::make_shared<HeaderRecorder>();
        cell.delegate = recorder;
        cell.setExpand(c.given);
        const auto transform = cell.contentView().viewWithTag(HomeGoodsHeaderCell3::kArrowTag)->transform();
        EXPECT_EQ(transform, c.turned ? ui::AffineTransform::makeRotation(std::numbers::pi)
                                      : ui::AffineTransform::identity());
        ASSERT_TRUE(
            dynamic_cast<ui::Button&>(*cell.contentView().viewWithTag(HomeGoodsHeaderCell3::kButtonTag))
                .tap());
        EXPECT_EQ(recorder->flags, std::vector<bool>{c.reported});
    }
}

TEST(HomeGoodsHeaderCell3Test, ReuseLeavesOnlyTheFixedViewsAndTheyStillWork) {
    HomeGoodsHeaderCell3 cell;
    auto recorder = std::make_shared<HeaderRecorder>();
    cell.delegate = recorder;
    cell.setDataArray(nlohmann::json::parse(R"([{"type":0,"words":"满39包邮"},{"type":2,"words":"限购"}])"));
    cell.setExpand(true);
    cell.prepareForReuse();

    ASSERT_EQ(cell.contentView().subviews().size(), 3u);
    EXPECT_EQ(cell.contentView().viewWithTag(3000), nullptr);
    EXPECT_EQ(cell.contentView().viewWithTag(8000), nullptr);
    EXPECT_EQ(countText(cell), "");
    // Frames follow the main screen's width: on a 375-wide screen the arrow's x is 346 and the
    // count label's x is 263, 83 to its left.
    const double width = ui::Screen::mainScreen().bounds().width();
    auto* arrow =
        dynamic_cast<ui::ImageView*>(cell.contentView().viewWithTag(HomeGoodsHeaderCell3::kArrowTag));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->frame(), ui::Rect(width - 29, 18, 15, 7));
    EXPECT_EQ(arrow->image()->name(), "b2carrow_down");
    EXPECT_EQ(cell.contentView().viewWithTag(HomeGoodsHeaderCell3::kCountTag)->frame(),
              ui::Rect(width - 29 - 83, 12, 70, 20));
    dynamic_cast<ui::Button&>(*cell.contentView().viewWithTag(HomeGoodsHeaderCell3::kButtonTag)).tap();
    // The tap still reports false, as an expanded cell does, so the flag set by setExpand outlives
    // prepareForReuse even though the arrow shows its down image.
    EXPECT_EQ(recorder->flags, std::vector<bool>{false});
}

}  // namespace
