#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class View;
}  // namespace platform::ui

namespace vomo {

/// The pieces both address pickers share: the bottom bar with the address-list and new-address buttons,
/// and the "立即登录" button of the navigation bar.
class AddressPickerParts {
  public:
    static constexpr long kAddressManagerTag = 9999;
    static constexpr long kNewAddressTag = 10000;
    static constexpr double kToolbarHeight = 44;

    AddressPickerParts() = delete;

    /// A white bar, hidden, across the bottom of `root` (it follows the screen's width and bottom), with
    /// the buttons "收货地址管理" (tag 9999) and "新建地址" (tag 10000), both sending `onTap` with the
    /// tapped button. `target` names the owner for `removeTarget`.
    static std::shared_ptr<platform::ui::View> createToolbar(
        platform::ui::View& root, const void* target, std::function<void(platform::ui::Button&)> onTap);
    /// Stops the bar's buttons from sending to `target` (the owner going away).
    static void removeToolbarTargets(platform::ui::View& toolbar, const void* target);
    /// The hidden "立即登录" button that stands in the navigation bar while the shopper is not logged in.
    static std::shared_ptr<platform::ui::Button> createLoginButton(const void* target,
                                                                   std::function<void()> onTap);
};

}  // namespace vomo
