/*
 * Checks several small controls, one behaviour per test: a page control's taps and clamping, an
 * activity indicator's hiding, a toolbar's left-to-right placement of custom views and spaces, a
 * blur view's content view following its frame, and a picker driven by one object that is both its
 * data source and its delegate. Each test builds its own control and shares no state with the
 * others. The picker is reloaded only after its data source and delegate are set.
 */
#include <gtest/gtest.h>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VisualEffectView.h"

namespace platform::ui {
namespace {

TEST(PageControls, TapsMoveOnePageAndReportTheChange) {
    auto dots = PageControl::create(Rect(0, 0, 100, 37));
    // Three pages give valid indices 0 to 2, and the control starts on page 0.
    dots->setNumberOfPages(3);
    int changes = 0;
    // The closure counts each ValueChanged the control sends; only user taps are expected to send
    // one.
    dots->addTarget(nullptr, "pageChanged:", Control::ValueChanged, [&](Control&) { ++changes; });
    dots->tap();
    dots->tap();
    dots->tap();  // already on the last page: no change
    // Taps go from 0 to 1 to 2, and the third tap at the last page neither moves nor reports, so
    // there are two changes.
    EXPECT_EQ(dots->currentPage(), 2);
    EXPECT_EQ(changes, 2);
    // Shrinking to one page pulls the current page back to 0, the only valid index.
    dots->setNumberOfPages(1);
    EXPECT_EQ(dots->currentPage(), 0);
    dots->setCurrentPage(-4);
    EXPECT_EQ(dots->currentPage(), 0);
    // Neither clamp came from a tap, so the count stays at 2: page changes made in code are not
    // reported.
    EXPECT_EQ(changes, 2);
}

TEST(ActivityIndicators, HideWhenStoppedUnlessToldOtherwise) {
    auto spinner = ActivityIndicatorView::create(ActivityIndicatorView::Style::Gray);
    // A new indicator is hidden because it is not animating and hides when stopped by default.
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    EXPECT_TRUE(spinner->isAnimating());
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    // Turning hidesWhenStopped off shows the stopped indicator at once, with no new start.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

TEST(Toolbars, PlaceCustomViewsAndSpacesFromTheLeft) {
    auto bar = Toolbar::create(Rect(0, 0, 320, 40));
    auto cancel = Button::create(Button::ButtonType::Custom, Rect(0, 0, 50, 30));
    cancel->setTitle("取消", Control::Normal);
    auto done = Button::create(Button::ButtonType::Custom, Rect(0, 0, 50, 30));
    done->setTitle("完成", Control::Normal);
    auto cancelItem = BarButtonItem::initWithCustomView(cancel);
    auto doneItem = BarButtonItem::initWithCustomView(done);
    bar->setItems({cancelItem, BarButtonItem::flexibleSpace(), doneItem});
    EXPECT_EQ(cancel->superview(), bar.get());
    // The first item sits 12 points from the left edge, and y 5 centres the 30-point button in the
    // 40-point bar: (40 - 30) / 2 = 5.
    EXPECT_EQ(cancel->frame(), Rect(12, 5, 50, 30));
    // The flexible space takes the remaining width and pushes done to the right edge: 320 - 12 -
    // 50 = 258.
    EXPECT_EQ(done->frame(), Rect(320 - 12 - 50, 5, 50, 30));

    // A negative fixed space pulls the next item left, so done starts at 12 - 16 = -4; cancel is
    // no longer an item and leaves the bar.
    bar->setItems({BarButtonItem::fixedSpace(-16), doneItem});
    EXPECT_EQ(cancel->superview(), nullptr);
    EXPECT_EQ(done->frame().x(), 12 - 16);
}

TEST(VisualEffectViews, KeepTheirContentViewFilled) {
    auto blur = VisualEffectView::create(VisualEffectView::BlurStyle::Light, Rect(0, 0, 320, 49));
    // The frame changes after creation, and the content view follows only after layoutIfNeeded: it
    // is 375 by 49 at its own origin, not at y 519.
    blur->setFrame(Rect(0, 519, 375, 49));
    blur->layoutIfNeeded();
    EXPECT_EQ(blur->contentView().frame(), Rect(0, 0, 375, 49));
}

// One object serves as the picker's data source and delegate, counts the labels it creates, and
// records each row the picker reports as selected.
class Reasons : public PickerViewDataSource, public PickerViewDelegate {
  public:
    std::vector<std::string> rows{"不想要了", "地址错误", "其他"};
    std::vector<long> selected;
    int labelsMade = 0;
    long numberOfComponentsInPickerView(PickerView&) override { return 1; }
    long numberOfRowsInComponent(PickerView&, long) override { return static_cast<long>(rows.size()); }
    std::shared_ptr<View> viewForRow(PickerView&, long row, long, std::shared_ptr<View> reusing) override {
        // A reused view is kept only if it is a Label; anything else, null included, gets a new
        // label and bumps the count.
        auto label = std::dynamic_pointer_cast<Label>(reusing);
        if (!label) {
            label = Label::create();
            ++labelsMade;
        }
        // The row indexes rows directly with no bounds check, so the picker must ask only for rows
        // below the count it was given.
        label->setText(rows[static_cast<std::size_t>(row)]);
        return label;
    }
    void didSelectRow(PickerView&, long row, long) override { selected.push_back(row); }
};

TEST(PickerViews, SpinsReachTheDelegateAndRowViewsAreReused) {
    auto picker = PickerView::create(Rect(0, 0, 320, 216));
    Reasons reasons;
    picker->dataSource = &reasons;
    picker->delegate = &reasons;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker->viewOfRow(1, 0)->displayText(), "地址错误");

    // Selecting from code does not reach the delegate.
    picker->selectRow(2, 0, false);
    EXPECT_TRUE(reasons.selected.empty());
    // A spin counts as a user action, so row 1 is reported and selected; row 3 is past rows 0 to
    // 2, returns false and reports nothing.
    EXPECT_TRUE(picker->spinToRow(1, 0));
    EXPECT_FALSE(picker->spinToRow(3, 0));
    EXPECT_EQ(reasons.selected, (std::vector<long>{1}));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);

    reasons.rows.pop_back();
    picker->reloadAllComponents();
    EXPECT_EQ(reasons.labelsMade, 3);  // the first two rows reused their labels
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 2);
    // A component that does not exist reports -1.
    EXPECT_EQ(picker->selectedRowInComponent(5), -1);
}

}  // namespace
}  // namespace platform::ui
