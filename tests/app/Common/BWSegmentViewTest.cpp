/*
 * Tests a row of title items that split the view's width and keep one selected, reporting each tap
 * to a delegate with the index and the item selected before. Taps records each report as
 * "index<tag of the previous item", or "none" when there was no previous item. RepeatItems, as
 * data source, marks every item as able to be selected again, which decides whether a tap on the
 * item already selected is reported.
 */
#include "app/Common/BWSegmentView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/BWSegmentViewDataSource.h"
#include "app/Common/BWSegmentViewDelegate.h"
#include "app/Common/BWSegmentViewItem.h"

namespace {

using platform::ui::Color;
using platform::ui::Rect;
using vomo::BWSegmentViewItem;

class Taps : public vomo::BWSegmentViewDelegate {
  public:
    std::vector<std::string> taps;
    void didTapCurrentMenuItem(BWSegmentViewItem&, long index, BWSegmentViewItem* last) override {
        taps.push_back(std::to_string(index) + "<" + (last ? std::to_string(last->tag) : "none"));
    }
};

class RepeatItems : public vomo::BWSegmentViewDataSource {
  public:
    std::shared_ptr<BWSegmentViewItem> menuItem(std::shared_ptr<BWSegmentViewItem> item, long) override {
        item->setCanRepeatSelected(true);
        return item;
    }
};

class BWSegmentViewTest : public ::testing::Test {
  protected:
    // The items are the view's subviews, in title order.
    BWSegmentViewItem& item(long i) {
        return static_cast<BWSegmentViewItem&>(*view->subviews()[static_cast<std::size_t>(i)]);
    }
    std::shared_ptr<vomo::BWSegmentView> view = vomo::BWSegmentView::create(Rect(0, 0, 300, 40));
    Taps taps;
};

TEST_F(BWSegmentViewTest, ItemsShareTheWidthAndTheFirstIsSelected) {
    view->setTitles({"综合", "销量", "价格"});
    ASSERT_EQ(view->subviews().size(), 3u);
    for (long i = 0; i < 3; ++i) {
        // 300 points over three titles gives 100 each at x 0, 100 and 200; only the first starts
        // selected, in red.
        EXPECT_EQ(item(i).frame(), Rect(100.0 * static_cast<double>(i), 0, 100, 40));
        EXPECT_EQ(item(i).isClicked(), i == 0);
        EXPECT_EQ(item(i).currentTitleColor(), i == 0 ? Color::redColor() : Color::darkGrayColor());
    }
    EXPECT_EQ(view->selectedItem(), &item(0));
}

TEST_F(BWSegmentViewTest, TapsMoveTheSelectionAndRepeatTapsDependOnTheItems) {
    struct Case {
        bool repeatable;
        std::vector<long> taps;
        std::vector<std::string> reports;
        bool firstRepeatSelected;
    };
    // Without repeats, a second tap on item 1 is not reported. With repeats, each tap on the
    // selected item is reported with itself as the previous item. One tap leaves item 0
    // repeat-selected, a second tap clears it, and moving away and back also leaves it clear.
    const std::vector<Case> cases = {
        {false, {1, 1, 0}, {"1<0", "0<1"}, false},
        {true, {0, 0}, {"0<0", "0<0"}, false},
        {true, {0}, {"0<0"}, true},
        {true, {1, 0}, {"1<0", "0<1"}, false},
    };
    for (const Case& c : cases) {
        RepeatItems repeat;
        // Each case gets a new view so no selection carries over, and the reports are cleared
        // after setTitles so only the case's own taps count.
        view = vomo::BWSegmentView::create(Rect(0, 0, 300, 40));
        view->delegate = &taps;
        if (c.repeatable)
            view->dataSource = &repeat;
        view->setTitles({"综合", "销量", "价格"});
        taps.taps.clear();
        for (long t : c.taps)
            item(t).tap();
        EXPECT_EQ(taps.taps, c.reports);
        const long last = c.taps.back();
        EXPECT_EQ(view->selectedItem(), &item(last));
        for (long i = 0; i < 3; ++i)
            EXPECT_EQ(item(i).currentTitleColor(), i == last ? Color::redColor() : Color::darkGrayColor());
        EXPECT_EQ(item(0).isRepeatSelected(), c.firstRepeatSelected);
    }
}

}  // namespace
