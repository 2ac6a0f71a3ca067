/*
 * Checks that CustomTextField's border, text, editing and placeholder rectangles use fixed insets
 * whatever the origin of the bounds they are given.
 */
#include "app/Common/CustomTextField.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::Rect;

TEST(CustomTextFieldTest, FixedInnerMargins) {
    auto field = vomo::CustomTextField::create(Rect(20, 100, 280, 44));
    const Rect bounds = field->bounds();
    // The border is 40 high even though the bounds are 44 high.
    EXPECT_EQ(field->borderRectForBounds(bounds), Rect(0, 0, 280, 40));
    EXPECT_EQ(field->textRectForBounds(bounds), Rect(15, 1.5, 250, 44));
    EXPECT_EQ(field->editingRectForBounds(bounds), Rect(15, 1.5, 250, 44));
    // The 3, 4 origin is ignored: x stays 15 and y stays 1.5, and the width is 100 − 30 = 70.
    EXPECT_EQ(field->placeholderRectForBounds(Rect(3, 4, 100, 30)), Rect(15, 1.5, 70, 30));
}

}  // namespace
