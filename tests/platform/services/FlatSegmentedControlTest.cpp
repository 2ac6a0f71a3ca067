/*
 * Checks FlatSegmentedControl, a row of equal-width segment buttons built from title and image
 * pairs plus a callback. Each tap in range, even on the segment already selected, calls the
 * callback with its index, while selecting from code only changes the selected index and the title
 * colours.
 */
#include "platform/ui/FlatSegmentedControl.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::ui {
namespace {

TEST(FlatSegmentedControlTest, EveryTapIsReportedAlsoOnTheSelectedSegment) {
    struct Case {
        const char* what;
        std::vector<long> taps;
        std::vector<long> reported;
        long selected;
    };
    // Segment 0 starts selected; taps at 3 and -1 lie outside the three segments and neither
    // report nor move the selection.
    const Case cases[] = {
        {"the same segment twice", {1, 1}, {1, 1}, 1},
        {"the first segment, already selected", {0}, {0}, 0},
        {"moving around", {2, 0, 0, 1}, {2, 0, 0, 1}, 1},
        {"out of range", {3, -1}, {}, 0},
    };
    for (const auto& c : cases) {
        std::vector<long> reported;
        FlatSegmentedControl control(Rect(0, 64, 320, 40),
                                     {{"综合", ""}, {"价格", "icon-sort"}, {"距离", "icon-sort"}},
                                     [&](long index) { reported.push_back(index); });
        for (long tap : c.taps) {
            control.tapSegment(tap);
        }
        EXPECT_EQ(reported, c.reported) << c.what;
        EXPECT_EQ(control.selectedIndex(), c.selected) << c.what;
    }
}

TEST(FlatSegmentedControlTest, SegmentsAreButtonsTheShopperTaps) {
    std::vector<long> reported;
    auto control = std::make_shared<FlatSegmentedControl>(
        Rect(0, 64, 300, 40),
        std::vector<FlatSegmentItem>{{"综合", ""}, {"价格", "icon-sort"}, {"距离", "icon-sort"}},
        [&](long index) { reported.push_back(index); });
    control->setTextColor(Color::colorWithRGB255(135, 127, 141));
    control->setSelectedTextColor(Color::colorWithRGB255(243, 106, 107));
    const auto& segments = control->segments();
    ASSERT_EQ(segments.size(), 3u);
    // 300 split three ways gives 100 per segment, so segment 2 sits at x 200 in the control's own
    // coordinates.
    EXPECT_EQ(segments[2]->frame(), Rect(200, 0, 100, 40));
    EXPECT_EQ(segments[1]->currentImage()->name(), "icon-sort");
    EXPECT_TRUE(segments[2]->tap());
    EXPECT_TRUE(segments[2]->tap());
    EXPECT_EQ(reported, (std::vector<long>{2, 2}));
    EXPECT_EQ(segments[2]->currentTitleColor(), Color::colorWithRGB255(243, 106, 107));
    EXPECT_EQ(segments[0]->currentTitleColor(), Color::colorWithRGB255(135, 127, 141));
    // Recolours segment 0 as selected without calling the callback.
    control->setSelectedIndex(0);
    EXPECT_EQ(reported.size(), 2u) << "selecting in code reports nothing";
    EXPECT_EQ(segments[0]->currentTitleColor(), Color::colorWithRGB255(243, 106, 107));
}

}  // namespace
}  // namespace platform::ui
