/*
 * Declares a text field that insets both its shown text and its editing text 5 points from the
 * left and the right, leaving top and bottom as they are.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"

namespace vomo {

/// A text field whose text sits 5 points in from both sides.
class BWTextField : public platform::ui::TextField {
  public:
    static std::shared_ptr<BWTextField> create(const platform::ui::Rect& frame) {
        return std::make_shared<BWTextField>(frame);
    }
    using TextField::TextField;

    platform::ui::Rect textRectForBounds(const platform::ui::Rect& bounds) const override {
        // Bounds 100 points wide yield a rect 90 points wide that starts 5 points in.
        return platform::ui::EdgeInsets{0, 5, 0, 5}.inset(bounds);
    }
    platform::ui::Rect editingRectForBounds(const platform::ui::Rect& bounds) const override {
        return platform::ui::EdgeInsets{0, 5, 0, 5}.inset(bounds);
    }

    std::string className() const override { return "BWTextField"; }
};

}  // namespace vomo
