/*
 * Narrows the base label's text rectangle by 5 points on the left and on the right, keeping its
 * top and height.
 */
#include "app/Common/BWCustomEdgeInsetsLabel.h"

namespace vomo {

platform::ui::Rect BWCustomEdgeInsetsLabel::textRectForBounds(const platform::ui::Rect& bounds,
                                                              long numberOfLines) const {
    const platform::ui::Rect text = Label::textRectForBounds(bounds, numberOfLines);
    // A 100-point-wide text rect at x 0 becomes 90 points wide at x 5.
    return platform::ui::Rect(text.x() + 5, text.y(), text.width() - 10, text.height());
}

}  // namespace vomo
