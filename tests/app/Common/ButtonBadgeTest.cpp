/*
 * Checks ButtonBadge, which adds a red label to a button's top-right corner on the first value it
 * is given. The label bounces when a later value differs, and it shrinks and is taken off for "0",
 * an empty string or no value. Removal finishes only when the event loop runs, so a value arriving
 * in between keeps the label. Colour, origin and padding set before the first value are replaced
 * by the label's defaults, while those set afterwards are kept.
 */
#include "app/Common/ButtonBadge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Rect;

// A 40 by 40 button with a badge wrapped around it. bounced() looks for the "bounceAnimation" key
// on the current label's layer, and settle() runs the loop so that a pending removal completes.
class ButtonBadgeTest : public vomo::test::LoopTest {
  protected:
    std::shared_ptr<Button> button = Button::create(Button::ButtonType::Custom, Rect(300, 20, 40, 40));
    vomo::ButtonBadge badge{button};

    bool bounced() const {
        return badge.badge() && badge.badge()->layer().animationForKey("bounceAnimation") != nullptr;
    }
    void settle() { loop().runUntilIdle(); }
};

TEST_F(ButtonBadgeTest, FirstValueShowsARedBadgeAtTheTopRightWithoutBouncing) {
    // The button clips at first. Showing the badge turns clipping off so the label, which sits
    // partly outside the button, stays visible.
    button->setClipsToBounds(true);
    badge.setBadgeValue("5");
    auto label = badge.badge();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->superview(), button.get());
    EXPECT_EQ(label->text(), "5");
    EXPECT_EQ(label->textColor, Color::whiteColor());
    EXPECT_EQ(label->backgroundColor(), Color::redColor());
    EXPECT_EQ(label->font, platform::ui::Font::systemFontOfSize(9));
    // 9-point text is 11 high: 11 + 6 padding either way, the badge never narrower than high.
    EXPECT_EQ(label->frame(), Rect(30, -8, 17, 17));
    // The corner radius is half of the 17-point height, which makes a round badge.
    EXPECT_EQ(label->layer().cornerRadius, 8.5);
    EXPECT_TRUE(label->clipsToBounds());
    EXPECT_FALSE(button->clipsToBounds());
    EXPECT_FALSE(bounced());
}

// Each step gives a value and says whether a label should then exist and whether it bounced. After
// "0", "" or no value, the next value builds a new label, so "3" and "2" do not bounce.
TEST_F(ButtonBadgeTest, ValueSequenceBouncesOnChangeAndHidesAtZero) {
    struct Step {
        std::optional<std::string> value;
        bool shown;
        bool bounce;
    };
    const std::vector<Step> steps = {
        {"5", true, false},
        {"6", true, true},
        {"6", true, false},
        {"128", true, true},
        {"0", false, false},
        {"3", true, false},
        {std::string(), false, false},
        {"2", true, false},
        {std::nullopt, false, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // Animations are removed before each step so bounced() sees only the animation from the
        // step being checked.
        if (badge.badge())
            badge.badge()->layer().removeAllAnimations();
        badge.setBadgeValue(s.value);
        settle();
        EXPECT_EQ(badge.badge() != nullptr, s.shown) << "step " << i;
        EXPECT_EQ(bounced(), s.bounce) << "step " << i;
        if (s.shown) {
            EXPECT_EQ(badge.badge()->text(), *s.value) << "step " << i;
            EXPECT_GE(badge.badge()->frame().width(), badge.badge()->frame().height());
        }
    }
    // After the final removal, nothing of the badge is left on the button.
    EXPECT_TRUE(button->subviews().empty());
}

// The bounce scales from 1.5 down to 1 over 0.2 seconds along the recorded timing curve.
TEST_F(ButtonBadgeTest, BounceIsTheRecordedScaleFromOneAndAHalf) {
    badge.setBadgeValue("5");
    badge.setBadgeValue("6");
    const auto* bounce = badge.badge()->layer().animationForKey("bounceAnimation");
    ASSERT_NE(bounce, nullptr);
    EXPECT_EQ(bounce->keyPath, "transform.scale");
    EXPECT_EQ(bounce->fromValue, 1.5);
    EXPECT_EQ(bounce->toValue, 1);
    EXPECT_EQ(bounce->duration, 0.2);
    EXPECT_EQ(bounce->timingControlPoints, (std::vector<double>{0.4, 1.3, 1, 1}));
    // Three characters are wider than high: 13.5 + 6.
    badge.setBadgeValue("128");
    EXPECT_EQ(badge.badge()->frame(), Rect(30, -8, 19.5, 17));
}

// The hide-at-zero rule applies only to a label that already exists. The first "0" builds a label
// and shows it, and the second "0" removes it once the loop settles.
TEST_F(ButtonBadgeTest, ZeroOnAFreshButtonShowsZeroBecauseDefaultsComeWithTheLabel) {
    badge.setBadgeValue("0");
    ASSERT_NE(badge.badge(), nullptr);
    EXPECT_EQ(badge.badge()->text(), "0");
    EXPECT_TRUE(badge.shouldHideBadgeAtZero());
    badge.setBadgeValue("0");
    settle();
    EXPECT_EQ(badge.badge(), nullptr);
}

// Removal records one 0.2-second animation that scales the label to 0. The badge keeps the label
// until the loop runs, and then it is cleared and detached from the button.
TEST_F(ButtonBadgeTest, RemovalShrinksThenTakesTheLabelOff) {
    badge.setBadgeValue("5");
    auto label = badge.badge();
    platform::ui::View::clearRecordedAnimations();
    badge.setBadgeValue("");
    ASSERT_EQ(platform::ui::View::recordedAnimations().size(), 1u);
    EXPECT_EQ(platform::ui::View::recordedAnimations()[0].duration, 0.2);
    EXPECT_EQ(label->transform().a, 0);
    EXPECT_EQ(badge.badge(), label);
    settle();
    EXPECT_EQ(badge.badge(), nullptr);
    EXPECT_EQ(label->superview(), nullptr);
}

// "7" arrives after "0" has started the shrink but before the loop runs. The label stays attached,
// shows 7 and is back at scale 1.
TEST_F(ButtonBadgeTest, ValueArrivingWhileTheBadgeShrinksKeepsIt) {
    badge.setBadgeValue("5");
    badge.setBadgeValue("0");
    badge.setBadgeValue("7");
    settle();
    ASSERT_NE(badge.badge(), nullptr);
    EXPECT_EQ(badge.badge()->superview(), button.get());
    EXPECT_EQ(badge.badge()->text(), "7");
    EXPECT_EQ(badge.badge()->transform().a, 1);
}

// Before "1", the blue colour and origin 4 are lost to the defaults of red and -8. After that,
// green, origin 2.5 and padding 4 hold: 11 + 4 gives a 15 by 15 frame.
TEST_F(ButtonBadgeTest, SettingsBeforeTheFirstValueAreReplacedAndAfterItKept) {
    badge.setBadgeBGColor(Color::blueColor());
    badge.setBadgeOriginY(4);
    badge.setBadgeValue("1");
    EXPECT_EQ(badge.badge()->backgroundColor(), Color::redColor());
    EXPECT_EQ(badge.badge()->frame().y(), -8);
    badge.setBadgeBGColor(Color::greenColor());
    badge.setBadgeOriginY(2.5);
    badge.setBadgePadding(4);
    badge.setBadgeValue("2");
    EXPECT_EQ(badge.badge()->backgroundColor(), Color::greenColor());
    EXPECT_EQ(badge.badge()->frame(), Rect(30, 2.5, 15, 15));
}

// With animation switched off, the value still updates but no bounce is added.
TEST_F(ButtonBadgeTest, AnimationSwitchOffStopsTheBounce) {
    badge.setBadgeValue("1");
    badge.setShouldAnimateBadge(false);
    badge.setBadgeValue("2");
    EXPECT_FALSE(bounced());
    EXPECT_EQ(badge.badge()->text(), "2");
}

}  // namespace
