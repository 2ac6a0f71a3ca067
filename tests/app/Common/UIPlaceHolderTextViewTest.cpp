/*
 * Tests a text view that shows a light grey placeholder label while its text is empty. The label
 * fades in and out as text appears or disappears, whether it was typed or set in code. No label is
 * created when the placeholder is empty. The fixture resigns first responder on teardown, so
 * typing state does not leak between tests.
 */
#include "app/Common/UIPlaceHolderTextView.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Rect;
using platform::ui::View;

class UIPlaceHolderTextViewTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        view->forceResignFirstResponder();
        LoopTest::TearDown();
    }
    std::shared_ptr<vomo::UIPlaceHolderTextView> view =
        vomo::UIPlaceHolderTextView::create(Rect(0, 0, 300, 100));
};

// Typing, deleting and a forced layout pass still create no label, because the placeholder was
// never set.
TEST_F(UIPlaceHolderTextViewTest, EmptyPlaceholderNeverMakesALabel) {
    view->layoutIfNeeded();
    view->typeText("a");
    view->deleteBackward();
    view->setNeedsLayout();
    view->layoutIfNeeded();
    EXPECT_EQ(view->placeHolderLabel(), nullptr);
    EXPECT_TRUE(view->subviews().empty());
}

TEST_F(UIPlaceHolderTextViewTest, PlaceholderFadesWithTypingAndWithTextSetInCode) {
    view->setPlaceholder("请输入退款原因");
    view->layoutIfNeeded();
    auto label = view->placeHolderLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->tag, 999);
    EXPECT_EQ(label->text(), "请输入退款原因");
    EXPECT_EQ(label->frame().origin, (platform::ui::Point{8, 8}));
    EXPECT_EQ(label->textColor, platform::ui::Color::lightGrayColor());
    // The label is the first subview, so it sits behind anything added later.
    EXPECT_EQ(view->subviews().front(), label);
    EXPECT_EQ(label->alpha(), 1);

    struct Step {
        std::function<void()> act;
        double alpha;
    };
    // Alpha follows emptiness, not the last action: after "ab", one delete leaves "a" (0) and the
    // second delete empties the text (1).
    const std::vector<Step> steps = {
        {[&] { view->typeText("a"); }, 0},       {[&] { view->typeText("b"); }, 0},
        {[&] { view->deleteBackward(); }, 0},    {[&] { view->deleteBackward(); }, 1},
        {[&] { view->setText("货不对板"); }, 0}, {[&] { view->setText(""); }, 1},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        View::clearRecordedAnimations();
        steps[i].act();
        EXPECT_EQ(label->alpha(), steps[i].alpha) << "step " << i;
        ASSERT_FALSE(View::recordedAnimations().empty());
        // Each change, including setText, runs a 0.25s animation.
        EXPECT_EQ(View::recordedAnimations().back().duration, 0.25);
    }
}

}  // namespace
