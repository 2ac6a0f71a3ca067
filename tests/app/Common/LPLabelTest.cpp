/*
 * Checks where LPLabel draws its line over a price text. A plain LPLabel strikes through the
 * middle of the text. An LPPLabel with the line turned on draws it under the text. In each case
 * the line is as wide as the text and moves with the alignment. It also checks that only LPLabel
 * has the line on before any setting.
 */
#include "app/Common/LPLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Common/LPPLabel.h"
#include "platform/ui/TextMetric.h"

namespace {

using platform::ui::Rect;
using platform::ui::TextAlignment;

// "¥12.00" at 14 points: six half-width characters, 42 wide and 17 high.
TEST(LPLabelTest, LineIsAsWideAsTheTextAndPlacedByAlignment) {
    struct Case {
        bool underline;  // LPPLabel
        TextAlignment alignment;
        Rect line;
    };
    // In the 30-high label the 17-high text is centred, so its top is at 6.5. The strike sits at
    // 15, the middle, and the underline at 15 + 8.5 = 23.5, the text's bottom. Right alignment
    // starts the line at 100 − 42 = 58, and centring starts it at 50 − 21 = 29.
    const std::vector<Case> cases = {
        {false, TextAlignment::Left, Rect(0, 15, 42, 1)},
        {false, TextAlignment::Right, Rect(100 - 42, 15, 42, 1)},
        {false, TextAlignment::Center, Rect(50 - 21, 15, 42, 1)},
        {true, TextAlignment::Left, Rect(0, 15 + 8.5, 42, 1)},
        {true, TextAlignment::Right, Rect(58, 23.5, 42, 1)},
    };
    for (const Case& c : cases) {
        std::shared_ptr<vomo::LPLabel> label = c.underline ? vomo::LPPLabel::create(Rect(0, 0, 100, 30))
                                                           : vomo::LPLabel::create(Rect(0, 0, 100, 30));
        label->font = platform::ui::Font::systemFontOfSize(14);
        label->textAlignment = c.alignment;
        label->setText("¥12.00");
        if (c.underline)
            label->setStrikeThroughEnabled(true);
        label->layoutIfNeeded();
        ASSERT_TRUE(label->strikeLine().has_value());
        EXPECT_EQ(*label->strikeLine(), c.line) << label->className();
    }
}

TEST(LPLabelTest, OnlyTheStrikeLabelIsStruckWithoutSettings) {
    auto strike = vomo::LPLabel::create(Rect(0, 0, 100, 30));
    auto under = vomo::LPPLabel::create(Rect(0, 0, 100, 30));
    strike->setText("¥9.90");
    under->setText("¥9.90");
    strike->layoutIfNeeded();
    under->layoutIfNeeded();
    EXPECT_TRUE(strike->strikeThroughEnabled());
    EXPECT_TRUE(strike->strikeLine().has_value());
    EXPECT_FALSE(under->strikeThroughEnabled());
    EXPECT_FALSE(under->strikeLine().has_value());
    strike->setStrikeThroughEnabled(false);
    strike->layoutIfNeeded();
    EXPECT_FALSE(strike->strikeLine().has_value());
}

}  // namespace
