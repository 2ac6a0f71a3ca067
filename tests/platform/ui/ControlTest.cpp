/*
 * Tests Control target-action wiring and which taps reach a control. It also tests Button's
 * per-state values and sizing, and Label's sizeToFit with plain and attributed text, using
 * TextMetric for expected line heights. The text widths here follow a pattern: a CJK character is
 * as wide as the font size, and digits and "¥" are half of it. The last test covers how
 * AttributedString clips ranges and lets later runs win.
 */
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "platform/ui/TextMetric.h"

namespace platform::ui {
namespace {

TEST(ControlActions, SeveralTargetsRunInOrderAndRepeatedWiringFiresOnce) {
    auto button = Button::create();
    std::vector<std::string> calls;
    int a = 0, b = 0;
    for (int i = 0; i < 3; ++i) {  // a reused cell wires its button each time it is filled
        // Adding the same target, action and event again keeps one entry, so "a" fires once.
        button->addTarget(&a, "btnClick:", Control::TouchUpInside, [&](Control&) { calls.push_back("a"); });
    }
    button->addTarget(&b, "btnClick:", Control::TouchUpInside, [&](Control&) { calls.push_back("b"); });
    button->addTarget(&b, "down:", Control::TouchDown, [&](Control&) { calls.push_back("b-down"); });

    // A tap sends TouchDown actions before TouchUpInside ones. Within an event, actions fire in
    // the order they were added.
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(calls, (std::vector<std::string>{"b-down", "a", "b"}));

    calls.clear();
    // removeTarget drops all of a's actions. sendActionsForControlEvents fires an event without
    // any tap.
    button->removeTarget(&a);
    button->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    // actionsForTarget filters by event, so only b's TouchDown action is listed.
    EXPECT_EQ(button->actionsForTarget(&b, Control::TouchDown), (std::vector<std::string>{"down:"}));
}

TEST(ControlActions, TapsReachOnlyEnabledVisibleControls) {
    auto root = View::create(Rect(0, 0, 100, 100));
    auto button = Button::create(Button::ButtonType::Custom, Rect(0, 0, 50, 50));
    root->addSubview(button);
    int taps = 0;
    // A null target is allowed; the action is still called.
    button->addTarget(nullptr, "t", Control::TouchUpInside, [&](Control&) { ++taps; });

    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> reset;
    };
    // Each case is undone before the next, so only one condition blocks at a time. A hidden
    // ancestor blocks the tap just as the button's own state does.
    const Case cases[] = {
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"hidden", [&] { button->setHidden(true); }, [&] { button->setHidden(false); }},
        {"parent hidden", [&] { root->setHidden(true); }, [&] { root->setHidden(false); }},
        {"no interaction", [&] { button->userInteractionEnabled = false; },
         [&] { button->userInteractionEnabled = true; }},
    };
    for (const auto& c : cases) {
        c.set();
        EXPECT_FALSE(button->tap()) << c.what;
        c.reset();
    }
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(button->tap());
    EXPECT_EQ(taps, 1);
}

TEST(ControlActions, TheEventCarriesTheTouchLocation) {
    auto root = View::create(Rect(0, 0, 320, 480));
    auto container = View::create(Rect(10, 100, 200, 44));
    auto button = Button::create(Button::ButtonType::Custom, Rect(20, 2, 40, 40));
    root->addSubview(container);
    container->addSubview(button);
    Point seen;
    button->addTarget(nullptr, "btnClick:event:", Control::TouchUpInside,
                      [&](Control&, const TouchEvent& e) { seen = e.locationInView(root.get()); });
    button->tap();
    // The touch lands at the button's centre. In root terms that is the container origin (10,100),
    // plus the button origin (20,2), plus half the 40x40 size (20,20), giving (50,122).
    EXPECT_EQ(seen, (Point{50, 122}));
}

TEST(ControlActions, AnActionMayFreeItsOwnControl) {
    auto root = View::create();
    std::weak_ptr<Button> watched;
    {
        auto button = Button::create();
        watched = button;
        root->addSubview(button);
        button->addTarget(nullptr, "close", Control::TouchUpInside,
                          [&](Control& c) { c.removeFromSuperview(); });
    }
    // After the scope only root owns the button. The action removes it from its superview and so
    // frees it during the tap; the test expects tap to come through this and the weak pointer to
    // expire.
    watched.lock()->tap();
    EXPECT_TRUE(watched.expired());
}

TEST(ButtonStates, PerStateValuesFallBackToNormal) {
    auto button = Button::create();
    button->setTitle("编辑", Control::Normal);
    button->setTitle("完成", Control::Selected);
    button->setTitleColor(Color::redColor(), Control::Selected);
    button->setBackgroundImage(Image::imageNamed("加入购物车"), Control::Normal);
    button->setBackgroundImage(Image::imageNamed("加入购物车_灰"), Control::Disabled);

    // States with no value of their own fall back to Normal.
    EXPECT_EQ(button->currentTitle(), "编辑");
    EXPECT_EQ(button->displayText(), "编辑");
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "完成");
    EXPECT_EQ(button->currentTitleColor(), Color::redColor());
    EXPECT_EQ(button->titleLabel().text(), "完成");
    // Selected and highlighted at once: the selected value.
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "完成");
    button->setHighlighted(false);
    button->setSelected(false);
    // No Normal title color was set, so the custom button's default, white, applies.
    EXPECT_EQ(button->currentTitleColor(), Color::whiteColor());  // the custom button's default

    EXPECT_EQ(button->currentBackgroundImage()->name(), "加入购物车");
    button->setEnabled(false);
    EXPECT_EQ(button->currentBackgroundImage()->name(), "加入购物车_灰");
    EXPECT_EQ(button->currentTitle(), "编辑");

    button->setTitle(std::nullopt, Control::Normal);
    // Clearing the Normal title leaves currentTitle empty, not missing.
    EXPECT_EQ(button->currentTitle(), "");
}

TEST(ButtonStates, SizeToFitMeasuresTitleImageAndInsets) {
    Image::registerNamedImage("arrow-test", Size{10, 6});
    auto button = Button::create(Button::ButtonType::Custom, Rect(5, 5, 1, 1));
    button->titleLabel().font = Font::systemFontOfSize(15);
    button->setTitle("全部分类", Control::Normal);
    button->setImage(Image::imageNamed("arrow-test"), Control::Normal);
    button->contentEdgeInsets = EdgeInsets{0, 40, 0, 0};
    button->sizeToFit();
    // Width is the left inset 40, plus four characters at 15 points (60), plus the 10-point image,
    // for 110. Height is one 15-point line.
    EXPECT_EQ(button->frame(), Rect(5, 5, 40 + 60 + 10, TextMetric::lineHeight(15)));
}

TEST(LabelFitting, SizeToFitFollowsLinesAndAttributedFonts) {
    auto label = Label::create(Rect(10, 10, 100, 20));
    label->font = Font::systemFontOfSize(14);
    label->setText("张三 13800000000");
    label->sizeToFit();
    // A space's width is not a whole number of points: the frame is compared to a hair.
    const Rect fitted = label->frame();
    // Two CJK characters at 14 are 28, a space is 0.28 of the font size, and eleven digits at 7
    // are 77. A 14-point line is 17 high.
    const Rect expected(10, 10, 28 + 0.28 * 14 + 77, 17);
    EXPECT_NEAR(fitted.x(), expected.x(), 1e-9);
    EXPECT_NEAR(fitted.y(), expected.y(), 1e-9);
    EXPECT_NEAR(fitted.width(), expected.width(), 1e-9);
    EXPECT_DOUBLE_EQ(fitted.height(), expected.height());

    label->setFrame(Rect(0, 0, 56, 0));
    label->numberOfLines = 0;
    label->setText("一二三四五六七八");
    label->sizeToFit();
    // At 14 points, four characters fill 56, so eight characters take two lines: 2 x 17 = 34.
    EXPECT_EQ(label->frame().size, (Size{56, 34}));

    AttributedString price("¥12.50");
    price.addFont(Font::systemFontOfSize(17), TextRange{0, 1});
    price.addFont(Font::systemFontOfSize(12), TextRange{4, 2});
    label->numberOfLines = 1;
    label->font = Font::systemFontOfSize(15);
    label->setAttributedText(price);
    EXPECT_EQ(label->text(), "¥12.50");
    label->sizeToFit();
    // Each run uses its own font: "¥" at 17 is 8.5, "12." at 15 is 3 x 7.5, "50" at 12 is 2 x 6.
    // The height is that of the largest font, 17.
    EXPECT_EQ(label->frame().size, (Size{8.5 + 3 * 7.5 + 2 * 6, TextMetric::lineHeight(17)}));

    label->setText("plain");
    // Setting plain text drops the attributed text.
    EXPECT_FALSE(label->attributedText().has_value());
}

TEST(AttributedStrings, RangesAreClippedAndLaterRunsWin) {
    AttributedString s("原价¥99");
    s.addForegroundColor(Color::grayColor(), TextRange{0, 5});
    s.addForegroundColor(Color::redColor(), TextRange{2, 1});
    s.addStrikethrough(1, TextRange{2, 100});
    EXPECT_EQ(s.foregroundColorAt(0), Color::grayColor());
    EXPECT_EQ(s.foregroundColorAt(2), Color::redColor());
    EXPECT_EQ(s.strikethroughStyleAt(4), 1);
    EXPECT_EQ(s.strikethroughStyleAt(1), 0);
    // The string is five characters long, so a range of {2,100} is clipped to {2,3}. Where runs
    // overlap, the later color wins at index 2.
    EXPECT_EQ(s.runs().back().range, (TextRange{2, 3}));
    // No font run was added, so fontAt reports none.
    EXPECT_FALSE(s.fontAt(0).has_value());
}

}  // namespace
}  // namespace platform::ui
