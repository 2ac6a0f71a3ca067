#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextField.h"

namespace vomo {

/// A text field with fixed inner margins: 15 points at the sides, 1.5 at the top, and a 40-point border.
class CustomTextField : public platform::ui::TextField {
  public:
    static std::shared_ptr<CustomTextField> create(const platform::ui::Rect& frame) {
        return std::make_shared<CustomTextField>(frame);
    }
    using TextField::TextField;

    platform::ui::Rect borderRectForBounds(const platform::ui::Rect& bounds) const;
    platform::ui::Rect textRectForBounds(const platform::ui::Rect& bounds) const override;
    platform::ui::Rect editingRectForBounds(const platform::ui::Rect& bounds) const override;
    platform::ui::Rect placeholderRectForBounds(const platform::ui::Rect& bounds) const override;

    std::string className() const override { return "CustomTextField"; }
};

}  // namespace vomo
