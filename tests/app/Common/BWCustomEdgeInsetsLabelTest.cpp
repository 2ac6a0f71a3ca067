/*
 * Checks that the label's text rectangle is its bounds inset five points on the left and right,
 * whatever line count is passed.
 */
#include "app/Common/BWCustomEdgeInsetsLabel.h"

#include <gtest/gtest.h>

namespace {

TEST(BWCustomEdgeInsetsLabelTest, TextKeepsFivePointsFromEachSide) {
    auto label = vomo::BWCustomEdgeInsetsLabel::create({0, 0, 80, 20});
    EXPECT_EQ(label->textRectForBounds({0, 0, 80, 20}, 1), platform::ui::Rect(5, 0, 70, 20));
    EXPECT_EQ(label->textRectForBounds({10, 4, 50, 30}, 0), platform::ui::Rect(15, 4, 40, 30));
}

}  // namespace
