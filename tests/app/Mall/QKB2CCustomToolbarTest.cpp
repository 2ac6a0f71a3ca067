/*
 * Tests the bottom bar, whose setType chooses which views stay on it: two 85-wide buttons at the
 * screen's right edge and, per type, a first button, a stepper, an amount label and select-all
 * controls. The bar helper sets a main screen of the given width, creates the bar at y 623 with
 * height 44, sets the type and runs the first layout. Taps records the (tag, type) pair from each
 * delegate call. TearDown resets both the screen and the device info, so a changed system version
 * does not reach other tests.
 */
#include "app/Mall/QKB2CCustomToolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Common/VomoCustomToolbarDelegate.h"
#include "app/Mall/QKB2CCustomStepper.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"
#include "tests/support/LoopTest.h"

namespace {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;
using platform::ui::View;
using vomo::QKB2CCustomToolbar;

class Taps : public vomo::VomoCustomToolbarDelegate {
  public:
    std::vector<std::pair<long, long>> taps;
    void VomoCustomToolbarBtnClickWithTag(platform::ui::Button& button, long type) override {
        // Records the pressed button's tag together with the type the bar passes.
        taps.emplace_back(button.tag, type);
    }
};

class QKB2CCustomToolbarTest : public vomo::test::LoopTest {
  protected:
    void TearDown() override {
        platform::foundation::Screen::reset();
        platform::foundation::Device::reset();
        LoopTest::TearDown();
    }
    /// A bar of `type` on a screen `screenWidth` wide, `barWidth` wide itself, after its first layout pass.
    static std::shared_ptr<QKB2CCustomToolbar> bar(long type, double screenWidth = 375, double barWidth = 0) {
        platform::foundation::Screen::setMain({screenWidth, 667, 2});
        // A barWidth of 0 means the bar is as wide as the screen.
        auto toolbar = QKB2CCustomToolbar::create(Rect(0, 623, barWidth > 0 ? barWidth : screenWidth, 44));
        // The type is set before the first layout pass, which then decides which views stay on the
        // bar.
        toolbar->setType(type);
        toolbar->layoutIfNeeded();
        return toolbar;
    }
    static bool onBar(const QKB2CCustomToolbar& toolbar, const std::shared_ptr<View>& view) {
        // A view counts as kept only when the toolbar is its superview. Views that were not kept
        // still exist and still get frames, as the btn1 checks in every case show.
        return view->superview() == &toolbar;
    }
};

TEST_F(QKB2CCustomToolbarTest, EachTypeKeepsItsViewsAndPutsTheButtonsAtTheScreensRightEdge) {
    struct Case {
        long type;
        double width;
        bool btn1, stepper, money, allSelect;
        std::string title1, title2;
        Color color1, color2;
        Rect moneyFrame;
    };
    const Color orange = Color::orangeColor();
    const Color red = Color::redColor();
    // In types 1 and 3 the amount label runs from x 15 to screen width minus 85 (320 gives 220
    // wide). In type 2 it runs from x 80 to screen width minus 20 and is only 24 tall. Types 0 and
    // 4 give the same result.
    const std::vector<Case> cases = {
        {1, 320, false, false, true, false, "加入购物车", "提交订单", orange, orange, Rect(15, 0, 220, 44)},
        {1, 414, false, false, true, false, "加入购物车", "提交订单", orange, orange, Rect(15, 0, 314, 44)},
        {2, 375, false, false, true, true, "加入购物车", "结算", orange, orange, Rect(80, 0, 275, 24)},
        {2, 320, false, false, true, true, "加入购物车", "结算", orange, orange, Rect(80, 0, 220, 24)},
        {3, 320, true, false, true, false, "取消订单", "去付款", orange, red, Rect(15, 0, 220, 44)},
        {3, 414, true, false, true, false, "取消订单", "去付款", orange, red, Rect(15, 0, 314, 44)},
        {0, 375, true, true, false, false, "加入购物车", "立即购买", orange, red, Rect()},
        {4, 414, true, true, false, false, "加入购物车", "立即购买", orange, red, Rect()},
    };
    for (const Case& c : cases) {
        auto toolbar = bar(c.type, c.width);
        SCOPED_TRACE("type " + std::to_string(c.type) + " at " + std::to_string(c.width));
        // The second pass runs after setNeedsLayout and must find the same views and frames.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(onBar(*toolbar, toolbar->btn1), c.btn1);
            EXPECT_EQ(onBar(*toolbar, toolbar->stepper), c.stepper);
            EXPECT_EQ(onBar(*toolbar, toolbar->moneyLbl), c.money);
            EXPECT_EQ(onBar(*toolbar, toolbar->allSelectBtn), c.allSelect);
            EXPECT_EQ(onBar(*toolbar, toolbar->allSelectImgView), c.allSelect);
            EXPECT_TRUE(onBar(*toolbar, toolbar->btn2));
            EXPECT_TRUE(onBar(*toolbar, toolbar->tipLbl));
            EXPECT_EQ(toolbar->btnCount, 2u);
            // The buttons sit at screen width minus 170 and minus 85: 375 gives 205 and 290.
            EXPECT_EQ(toolbar->btn1->frame(), Rect(c.width - 170, 0, 85, 44));
            EXPECT_EQ(toolbar->btn2->frame(), Rect(c.width - 85, 0, 85, 44));
            EXPECT_EQ(toolbar->btn1->currentTitle(), c.title1);
            EXPECT_EQ(toolbar->btn2->currentTitle(), c.title2);
            EXPECT_EQ(toolbar->btn1->backgroundColor(), c.color1);
            EXPECT_EQ(toolbar->btn2->backgroundColor(), c.color2);
            EXPECT_EQ(toolbar->moneyLbl->frame(), c.moneyFrame);
            // The stepper has the same 150 by 30 frame at the origin in every type.
            EXPECT_EQ(toolbar->stepper->frame(), Rect(0, 0, 150, 30));
            // A later pass puts nothing back and places everything the same.
            toolbar->setNeedsLayout();
            toolbar->layoutIfNeeded();
        }
    }
}

TEST_F(QKB2CCustomToolbarTest, ButtonsFollowTheScreenNotTheBar) {
    platform::foundation::LogCapture log;
    // A 300-wide bar on a 375 screen still places btn2 at 290, ending at 375, past the bar's own
    // width.
    auto toolbar = bar(3, 375, 300);
    EXPECT_EQ(toolbar->btn1->frame(), Rect(205, 0, 85, 44));
    EXPECT_EQ(toolbar->btn2->frame(), Rect(290, 0, 85, 44));
    // Each value used by the first layout is logged exactly once: the screen bounds, the bar frame
    // and the computed x of 205.
    EXPECT_EQ(log.count("configMyToolbarView->[UIScreen mainScreen] :{{0, 0}, {375, 667}}"), 1);
    EXPECT_EQ(log.count("configMyToolbarView->self.frame :{{0, 623}, {300, 44}}"), 1);
    EXPECT_EQ(log.count("configMyToolbarView->xCoor :205.000000"), 1);
}

TEST_F(QKB2CCustomToolbarTest, CartBarHasTheSelectAllControlsANoteAndABlurredBorderedContainer) {
    auto toolbar = bar(2, 320);
    EXPECT_EQ(toolbar->tipLbl->text(), "不含运费");
    // The note sits under the 24-tall amount label at the same x and width.
    EXPECT_EQ(toolbar->tipLbl->frame(), Rect(80, 27, 220, 10));
    EXPECT_EQ(toolbar->tipLbl->font, Font::boldSystemFontOfSize(10));
    EXPECT_EQ(toolbar->allSelectBtn->frame(), Rect(0, 0, 75, 44));
    EXPECT_EQ(toolbar->allSelectBtn->currentTitle(), "全选");
    // The 35-point left inset keeps the title clear of the 22 by 22 image placed at x 8.5.
    EXPECT_EQ(toolbar->allSelectBtn->contentEdgeInsets.left, 35);
    EXPECT_EQ(toolbar->allSelectImgView->frame(), Rect(8.5, 11, 22, 22));
    EXPECT_EQ(toolbar->allSelectImgView->image()->name(), "qkb2c_选择2");
    EXPECT_EQ(toolbar->cntrView->backgroundColor(), Color::colorWithWhite(0.95, 1));
    EXPECT_EQ(toolbar->cntrView->layer().borderWidth, 0.5);
    EXPECT_EQ(toolbar->cntrView->layer().borderColor, Color::lightGrayColor());
    ASSERT_EQ(toolbar->cntrView->subviews().size(), 2u);
    // The container's second subview is expected to be the light blur, filling the 320 by 44 bar.
    auto* blur = dynamic_cast<platform::ui::VisualEffectView*>(toolbar->cntrView->subviews()[1].get());
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->blurStyle(), platform::ui::VisualEffectView::BlurStyle::Light);
    EXPECT_EQ(blur->frame(), Rect(0, 0, 320, 44));

    // Before system version 8 there is no blur, only the grey.
    platform::foundation::DeviceInfo old = platform::foundation::Device::current();
    // A system version below 8 leaves only one subview in the container, with the same grey.
    old.systemVersion = "7.1.2";
    platform::foundation::Device::setCurrent(old);
    auto older = bar(2, 320);
    EXPECT_EQ(older->cntrView->subviews().size(), 1u);
    EXPECT_EQ(older->cntrView->backgroundColor(), Color::colorWithWhite(0.95, 1));
}

TEST_F(QKB2CCustomToolbarTest, AmountIsRedFromTheYenSignWithTheSignAndThePenniesSmall) {
    struct Case {
        long type;
        std::string shown;
        std::size_t yen;
    };
    // The yen sign sits at index 6 after "应付总额: " and at index 4 after "总计: ".
    const Case cases[] = {{1, "应付总额: ¥128.50", 6}, {2, "总计: ¥128.50", 4}};
    for (const Case& c : cases) {
        auto toolbar = bar(c.type);
        toolbar->setTotalMoney("128.50");
        EXPECT_EQ(toolbar->totalMoney(), "128.50");
        ASSERT_TRUE(toolbar->moneyLbl->attributedText());
        const auto& text = *toolbar->moneyLbl->attributedText();
        EXPECT_EQ(text.string(), c.shown);
        EXPECT_EQ(toolbar->moneyLbl->text(), c.shown);
        SCOPED_TRACE(c.shown);
        for (std::size_t at = 0; at < text.length(); ++at) {
            const bool amount = at >= c.yen;
            // From the yen sign on the text is red. The sign and the last two characters use 12
            // point and the rest 17 point, so in "¥128.50" the "128." stays large. Text before the
            // sign has no colour or font attribute.
            const bool small = at == c.yen || at + 2 >= text.length();
            EXPECT_EQ(text.foregroundColorAt(at),
                      amount ? std::optional<Color>(Color::redColor()) : std::nullopt)
                << at;
            EXPECT_EQ(text.fontAt(at),
                      amount ? std::optional<Font>(Font::systemFontOfSize(small ? 12 : 17)) : std::nullopt)
                << at;
        }
    }
}

TEST_F(QKB2CCustomToolbarTest, AmountIsStoredButNotShownElsewhereAndAnEmptyOneChangesNothing) {
    // Types 3 and 0 keep the amount but leave the label empty.
    for (long type : {3L, 0L}) {
        auto toolbar = bar(type);
        toolbar->setTotalMoney("8.00");
        EXPECT_EQ(toolbar->totalMoney(), "8.00");
        EXPECT_EQ(toolbar->moneyLbl->text(), "");
    }
    auto cart = bar(2);
    cart->setTotalMoney("12.00");
    // An empty amount is stored as "" while the label keeps the previous text.
    cart->setTotalMoney("");
    EXPECT_EQ(cart->totalMoney(), "");
    EXPECT_EQ(cart->moneyLbl->text(), "总计: ¥12.00");
}

TEST_F(QKB2CCustomToolbarTest, TapsReachTheDelegateWithTheButtonAndTheType) {
    Taps taps;
    auto cart = bar(2);
    // A tap before any delegate is attached is not recorded later.
    cart->btn2->tap();  // without a delegate: nothing happens
    cart->delegate = &taps;
    cart->allSelectBtn->tap();
    cart->btn2->tap();
    auto toPay = bar(3);
    toPay->delegate = &taps;
    toPay->btn1->tap();
    // The tags are 1000 for select-all, 1001 for btn1 and 1002 for btn2, each paired with the
    // bar's type.
    EXPECT_EQ(taps.taps, (std::vector<std::pair<long, long>>{{1000, 2}, {1002, 2}, {1001, 3}}));
    EXPECT_EQ(cart->btn2->currentTitle(), "结算");

    vomo::VomoCustomToolbarDelegate silent;
    cart->delegate = &silent;
    // A delegate that overrides nothing still lets the tap go through.
    EXPECT_TRUE(cart->btn2->tap());
}

}  // namespace
