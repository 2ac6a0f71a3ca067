#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Color.h"

namespace platform::ui {
class BarButtonItem;
}

namespace vomo {

/// Navigation bar items holding a custom button whose tap runs `action` (the target's action).
class WNXBarButtonItem {
  public:
    using Action = std::function<void()>;

    /// A 20 × 20 button with the named image as its background.
    static std::shared_ptr<platform::ui::BarButtonItem> initWithNormalImage(const std::string& image,
                                                                            Action action);
    /// A 35 × 35 button with the named image as its background.
    static std::shared_ptr<platform::ui::BarButtonItem> initWithNormalImageBig(const std::string& image,
                                                                               Action action);
    /// A button of the given size with the named image as its background.
    static std::shared_ptr<platform::ui::BarButtonItem> initWithNormalImageTargetActionWidth(
        const std::string& image, Action action, double width, double height);
    /// A 40 × 40 button with the title in `titleColor`.
    static std::shared_ptr<platform::ui::BarButtonItem> initWithTitle(const std::string& title,
                                                                      const platform::ui::Color& titleColor,
                                                                      Action action);
};

}  // namespace vomo
