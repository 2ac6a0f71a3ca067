/*
 * Tests that a seckill goods row's state button, background veil and "will start" label follow the
 * goods' buy state, even when the row is refilled after showing an on-sale goods. It also checks
 * that refilling drops the action the button had. Each case first fills the row with an on-sale
 * goods and then with the case's goods. It then checks the state-dependent look and the parts that
 * never change, such as the tag, the font and the struck-through market price. In these cases
 * showGoods is expected to return true only when the button is left active.
 */
#include "app/Promotion/SeckillGoodListCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/Common/LPLabel.h"
#include "app/Models/ProductListModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/LoopTest.h"
#include "tests/support/TempHome.h"

namespace {

namespace ui = platform::ui;
using ui::Color;
using vomo::ProductListModel;
using vomo::SeckillGoodListCell;

// Builds a goods with a fixed name and prices, so only the buy state and its word vary; either may
// be nullopt to model a reply that lacks the field.
ProductListModel goods(std::optional<std::string> state, std::optional<std::string> word) {
    ProductListModel g;
    g.productName = "椰子水 330ml*6";
    g.price = "19.90";
    g.marketPrice = "29.90";
    g.showBuyState = std::move(state);
    g.showBuyStateName = std::move(word);
    return g;
}

class SeckillGoodListCellTest : public vomo::test::LoopTest {
  protected:
    vomo::test::TempHome home;
};

// One row of expectations: nullopt title or colour means the button is expected to carry none,
// veiled means the background image is visible, and opens is what showGoods should return.
struct StateCase {
    std::optional<std::string> state;
    std::optional<std::string> word;
    std::optional<std::string> title;
    std::optional<Color> colour;
    bool veiled;
    bool startLabel;
    bool opens;
};

TEST_F(SeckillGoodListCellTest, TheStateButtonFollowsTheGoodsStateOnAReusedRow) {
    const std::optional<Color> red = Color::redColor();
    const std::optional<Color> grey = Color::lightGrayColor();
    // "2" and "4" put the price "￥19.90" in the title, and "6" and "1" show only the word plus the
    // veil. An unknown "9" or a missing state must leave the button blank, not keep the on-sale
    // look from the priming fill.
    const StateCase cases[] = {
        {"2", "马上抢", "￥19.90 马上抢", red, false, false, true},
        {"6", "已抢光", "已抢光", grey, true, false, false},
        {"1", "已结束", "已结束", grey, true, false, false},
        {"4", "即将开始", "￥19.90", grey, false, true, false},
        {"9", "其他", std::nullopt, std::nullopt, false, false, false},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, false, false},
    };
    // awakeFromNib runs once before all cases; the corner radius and border width it sets must
    // survive every refill in the loop.
    auto cell = std::make_shared<SeckillGoodListCell>();
    cell->awakeFromNib();
    EXPECT_EQ(cell->seckillGoodBtn->layer().cornerRadius, 4);
    EXPECT_EQ(cell->seckillGoodBtn->layer().borderWidth, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.value_or("(none)"));
        // The row showed a goods on sale before, as a reused row does.
        ASSERT_TRUE(cell->showGoods(goods("2", "马上抢"), 0));
        EXPECT_EQ(cell->showGoods(goods(c.state, c.word), 3), c.opens);
        EXPECT_EQ(cell->seckillGoodBtn->titleForState(ui::Control::Normal), c.title);
        EXPECT_EQ(cell->seckillGoodBtn->backgroundColor(), c.colour);
        EXPECT_EQ(cell->seckillGoodBtn->layer().borderColor, c.colour);
        EXPECT_EQ(!cell->seckillGoodBgImg->isHidden(), c.veiled);
        EXPECT_EQ(!cell->willStartLab->isHidden(), c.startLabel);
        // The label's text is fixed; only its visibility depends on the state.
        EXPECT_EQ(cell->willStartLab->text(), "即将开始");
        EXPECT_EQ(cell->seckillGoodBtn->tag, 1003);
        EXPECT_EQ(cell->seckillGoodBtn->titleLabel().font.pointSize, 13);
        EXPECT_EQ(cell->goodNameLab->text(), "椰子水 330ml*6");
        EXPECT_EQ(cell->originalPriceLbl->text(), "29.90") << "the market price has no currency sign";
        EXPECT_TRUE(cell->originalPriceLbl->strikeThroughEnabled());
        EXPECT_EQ(cell->originalPriceLbl->strikeThroughColor(), grey);
    }
}

// A target added while the goods is on sale must be gone once the row is refilled with a sold-out
// goods, so one tap counts before the refill and none after.
TEST_F(SeckillGoodListCellTest, ARefilledRowDropsTheActionItsButtonHad) {
    auto cell = std::make_shared<SeckillGoodListCell>();
    int taps = 0;
    ASSERT_TRUE(cell->showGoods(goods("2", "马上抢"), 0));
    cell->seckillGoodBtn->addTarget(this, "seckillGoodBtnClick:", ui::Control::TouchUpInside,
                                    [&taps](ui::Control&) { ++taps; });
    // A tap while the on-sale goods is shown reaches the closure, proving the target was live
    // before the refill.
    cell->seckillGoodBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(cell->showGoods(goods("6", "已抢光"), 0));
    cell->seckillGoodBtn->sendActionsForControlEvents(ui::Control::TouchUpInside);
    EXPECT_EQ(taps, 1) << "a sold-out goods' button does nothing";
}

}  // namespace
