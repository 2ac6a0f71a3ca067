/*
 * Checks that the text, editing and placeholder rectangles are each the given bounds inset five
 * points on the left and on the right.
 */
#include "app/Common/BWTextField.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::Rect;

TEST(BWTextFieldTest, TextSitsFivePointsInFromBothSides) {
    auto field = vomo::BWTextField::create(Rect(0, 0, 200, 30));
    EXPECT_EQ(field->textRectForBounds(Rect(0, 0, 200, 30)), Rect(5, 0, 190, 30));
    EXPECT_EQ(field->editingRectForBounds(Rect(2, 3, 100, 20)), Rect(7, 3, 90, 20));
    EXPECT_EQ(field->placeholderRectForBounds(Rect(0, 0, 200, 30)), Rect(5, 0, 190, 30));
}

}  // namespace
