/*
 * Tests a bottom toolbar whose type picks which controls it keeps. Every type has a main
 * right-hand button (btn2). Some types add a second button, a quantity stepper, an amount label or
 * a select-all control. The helper sets the main screen width, creates the bar at the bottom of a
 * 667 high screen, sets the type and lays it out. A control counts as present when its direct
 * superview is the bar.
 */
#include "app/Common/VomoCustomToolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Common/VomoCustomStepper.h"
#include "app/Common/VomoCustomToolbarDelegate.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Color;
using platform::ui::Rect;
using platform::ui::View;

class ToolbarTaps : public vomo::VomoCustomToolbarDelegate {
  public:
    // Each tap is stored as the button's tag paired with the type the bar reports.
    std::vector<std::pair<long, long>> taps;
    void VomoCustomToolbarBtnClickWithTag(platform::ui::Button& button, long type) override {
        taps.emplace_back(button.tag, type);
    }
};

class VomoCustomToolbarTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        platform::foundation::Screen::reset();
        LoopTest::TearDown();
    }
    // The screen is set before the bar is created, because the button positions follow the screen
    // width.
    std::shared_ptr<vomo::VomoCustomToolbar> bar(long type, double screenWidth = 375) {
        platform::foundation::Screen::setMain({screenWidth, 667, 2});
        auto toolbar = vomo::VomoCustomToolbar::create(Rect(0, 623, screenWidth, 44));
        toolbar->setType(type);
        toolbar->layoutIfNeeded();
        return toolbar;
    }
    static bool onBar(const vomo::VomoCustomToolbar& toolbar, const std::shared_ptr<View>& view) {
        return view->superview() == &toolbar;
    }
};

TEST_F(VomoCustomToolbarTest, EachTypeKeepsItsControlsAndPlacesTheButtonsAtTheRight) {
    struct Case {
        long type;
        double width;
        bool btn1, stepper, money, allSelect;
        std::string title1, title2;
        Color color2;
        Rect money_frame;
    };
    // Type 7 lays out the same as type 0. The amount label ends where btn2 begins: for type 3 on
    // 320, x 15 + width 220 = 320 − 85.
    const std::vector<Case> cases = {
        {1, 375, false, false, true, false, "", "提交订单", Color::orangeColor(), Rect(15, 0, 275, 44)},
        {2, 375, false, false, true, true, "", "结算", Color::orangeColor(), Rect(90, 0, 275, 44)},
        {3, 320, true, false, true, false, "取消订单", "去付款", Color::redColor(), Rect(15, 0, 220, 44)},
        {0, 414, true, true, false, false, "加入购物车", "立即购买", Color::redColor(), Rect()},
        {7, 375, true, true, false, false, "加入购物车", "立即购买", Color::redColor(), Rect()},
    };
    for (const Case& c : cases) {
        auto toolbar = bar(c.type, c.width);
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_EQ(onBar(*toolbar, toolbar->btn1), c.btn1);
        EXPECT_EQ(onBar(*toolbar, toolbar->stepper), c.stepper);
        EXPECT_EQ(onBar(*toolbar, toolbar->moneyLbl), c.money);
        EXPECT_EQ(onBar(*toolbar, toolbar->allSelectBtn), c.allSelect);
        EXPECT_EQ(onBar(*toolbar, toolbar->allSelectImgView), c.allSelect);
        EXPECT_TRUE(onBar(*toolbar, toolbar->btn2));
        // btn2 is always 85 wide at the right edge, and btn1, when present, is the 85 just left of
        // it.
        EXPECT_EQ(toolbar->btn2->frame(), Rect(c.width - 85, 0, 85, 44));
        EXPECT_EQ(toolbar->btn2->currentTitle(), c.title2);
        EXPECT_EQ(toolbar->btn2->backgroundColor(), c.color2);
        if (c.btn1) {
            EXPECT_EQ(toolbar->btn1->frame(), Rect(c.width - 170, 0, 85, 44));
            EXPECT_EQ(toolbar->btn1->currentTitle(), c.title1);
        }
        if (c.money) {
            EXPECT_EQ(toolbar->moneyLbl->frame(), c.money_frame);
        }
        if (c.stepper) {
            EXPECT_EQ(toolbar->stepper->frame(), Rect(0, 0, 150, 30));
        }
        // A second pass puts nothing back.
        toolbar->setNeedsLayout();
        toolbar->layoutIfNeeded();
        EXPECT_EQ(onBar(*toolbar, toolbar->stepper), c.stepper);
    }
}

TEST_F(VomoCustomToolbarTest, CartBarIsTintedAndBordered) {
    auto toolbar = bar(2);
    // The cart type tints the container and draws a 0.5 border.
    EXPECT_EQ(toolbar->cntrView->backgroundColor(), Color::colorWithWhite(0.95));
    EXPECT_EQ(toolbar->cntrView->layer().borderWidth, 0.5);
    ASSERT_EQ(toolbar->cntrView->subviews().size(), 2u);
    // The second subview is a full-width blur effect view.
    auto* blur = dynamic_cast<platform::ui::VisualEffectView*>(toolbar->cntrView->subviews()[1].get());
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->frame(), Rect(0, 0, 375, 44));
    EXPECT_EQ(toolbar->allSelectImgView->image()->name(), "选择2");
}

TEST_F(VomoCustomToolbarTest, AmountTextPerType) {
    struct Case {
        long type;
        std::string money;
        std::string shown;
        std::size_t redFrom;
    };
    // The label is a prefix plus "¥" and the amount. Text from redFrom to the end is red at 17pt
    // and the text before it has no colour or font of its own: the prefix "总计: " is 4 characters,
    // so red starts at index 4. An empty amount, or type 3, leaves the label empty even though the
    // amount is stored.
    const std::vector<Case> cases = {
        {2, "12.50", "总计: ¥12.50", 4},
        {1, "99.00", "应付总额: ¥99.00", 6},
        {1, "", "", 0},
        {3, "8.00", "", 0},
    };
    for (const Case& c : cases) {
        auto toolbar = bar(c.type);
        toolbar->setTotalMoney(c.money);
        EXPECT_EQ(toolbar->totalMoney(), c.money);
        EXPECT_EQ(toolbar->moneyLbl->text(), c.shown) << c.type;
        if (c.shown.empty())
            continue;
        const auto& text = *toolbar->moneyLbl->attributedText();
        // The character just before redFrom is checked so the red run is shown to start exactly
        // there.
        EXPECT_EQ(text.foregroundColorAt(c.redFrom - 1), std::nullopt);
        EXPECT_EQ(text.fontAt(c.redFrom - 1), std::nullopt);
        for (std::size_t at = c.redFrom; at < text.length(); ++at) {
            EXPECT_EQ(text.foregroundColorAt(at), Color::redColor());
            EXPECT_EQ(text.fontAt(at), platform::ui::Font::systemFontOfSize(17));
        }
        EXPECT_EQ(text.string().substr(text.string().find("¥")), "¥" + c.money);
    }
}

TEST_F(VomoCustomToolbarTest, TapsReportTheButtonAndTheType) {
    ToolbarTaps taps;
    auto toolbar = bar(2);
    toolbar->delegate = &taps;
    auto image = toolbar->allSelectImgView->image();
    toolbar->allSelectBtn->tap();
    toolbar->btn2->tap();
    // The select-all control reports tag 1000 and btn2 reports 1002, both with type 2. The select
    // image is not changed by the tap, so toggling is left to the delegate.
    EXPECT_EQ(taps.taps, (std::vector<std::pair<long, long>>{{1000, 2}, {1002, 2}}));
    EXPECT_EQ(toolbar->allSelectImgView->image(), image);
}

}  // namespace
