#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"

namespace vomo {

class BWSSScrollMenuItemDelegate;

/// One category title of a `BWSSScrollView`, in the strip or in the grid; a tap tells the delegate.
class BWSSScrollMenuItem : public platform::ui::Label {
  public:
    static std::shared_ptr<BWSSScrollMenuItem> create(const platform::ui::Rect& frame);
    explicit BWSSScrollMenuItem(const platform::ui::Rect& frame = {});

    BWSSScrollMenuItemDelegate* delegate = nullptr;

    std::string className() const override { return "BWSSScrollMenuItem"; }
};

}  // namespace vomo
