#include "app/Common/BWSSScrollMenuItem.h"

#include "app/Common/BWSSScrollMenuItemDelegate.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace vomo {

std::shared_ptr<BWSSScrollMenuItem> BWSSScrollMenuItem::create(const platform::ui::Rect& frame) {
    return std::make_shared<BWSSScrollMenuItem>(frame);
}

// Set up as `BWScrollMenuItem` is, but not shared with it: each menu's item answers its own menu's
// delegate, and this one has no selection animation.
BWSSScrollMenuItem::BWSSScrollMenuItem(const platform::ui::Rect& frame) : Label(frame) {
    numberOfLines = 0;
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    tap->addTarget([this](platform::ui::GestureRecognizer&) {
        if (delegate != nullptr)
            delegate->didTapMenuItem(*this);
    });
    addGestureRecognizer(tap);
}

}  // namespace vomo
