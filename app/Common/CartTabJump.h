#pragma once

namespace platform::ui {
class ViewController;
}  // namespace platform::ui

namespace vomo {

/// Where the cart button of a goods screen's cart bar leads. The cart is tab 1; a goods screen is either
/// pushed over the cart itself (its stack's root is the cart) or somewhere in another tab's stack. The first
/// pops back; the second selects the cart's tab and leaves its own stack at the root, so that coming back to
/// that tab shows the tab's first screen rather than the goods screen it left.
class CartTabJump {
  public:
    CartTabJump() = delete;

    static constexpr long kCartTab = 1;

    /// Whether the root of `from`'s navigation stack is the cart.
    static bool stackStartsWithCart(const platform::ui::ViewController& from);

    /// The cart button: pops to a cart root, else `showTab(from, kCartTab)`.
    static void openCart(platform::ui::ViewController& from);

    /// Selects tab `index` and cuts `from`'s stack to its root without animation.
    static void showTab(platform::ui::ViewController& from, long index);
};

}  // namespace vomo
