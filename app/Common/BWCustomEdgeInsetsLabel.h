/*
 * Declares a label subclass that insets its drawn text horizontally; it inherits the base
 * constructors and is made shared through create.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"

namespace vomo {

/// A label whose text keeps 5 points from each side.
class BWCustomEdgeInsetsLabel : public platform::ui::Label {
  public:
    static std::shared_ptr<BWCustomEdgeInsetsLabel> create(const platform::ui::Rect& frame) {
        return std::make_shared<BWCustomEdgeInsetsLabel>(frame);
    }
    using Label::Label;

    // Only the horizontal edges move; the vertical placement is the base label's.
    platform::ui::Rect textRectForBounds(const platform::ui::Rect& bounds, long numberOfLines) const override;
    std::string className() const override { return "BWCustomEdgeInsetsLabel"; }
};

}  // namespace vomo
