/*
 * Fixes the text, editing and placeholder areas at x 15 and y 1.5, 30 points narrower than the
 * bounds, e.g. 15 to 285 in a 300-point field.
 */
#include "app/Common/CustomTextField.h"

namespace vomo {

using platform::ui::Rect;

Rect CustomTextField::borderRectForBounds(const Rect& bounds) const {
    return Rect(bounds.x(), bounds.y(), bounds.width(), 40);
}

Rect CustomTextField::textRectForBounds(const Rect& bounds) const {
    return Rect(15, 1.5, bounds.width() - 30, bounds.height());
}

Rect CustomTextField::editingRectForBounds(const Rect& bounds) const {
    return textRectForBounds(bounds);
}

Rect CustomTextField::placeholderRectForBounds(const Rect& bounds) const {
    return textRectForBounds(bounds);
}

}  // namespace vomo
