#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class Button;
class View;
}  // namespace platform::ui

namespace vomo {

/// The cart bar at the bottom of the goods screens: a white, blurred bar 49 points high with a round
/// yellow cart button (tag 10001) standing out above it and, as the screen asks, an add-to-cart button
/// (tag 10000), the cart's badge (tag 10002) and the cart's total (tag 10003), the last two hidden until a
/// cart reply shows them. Every button sends `action` with itself; the screen tells them apart by tag.
class GoodsCartToolbar {
  public:
    GoodsCartToolbar() = delete;

    static constexpr long kAddToCartTag = 10000;
    static constexpr long kCartTag = 10001;
    static constexpr long kBadgeTag = 10002;
    static constexpr long kPriceTag = 10003;
    static constexpr double kHeight = 49;

    struct Parts {
        bool addButton = true;
        bool badge = true;
        bool priceLabel = true;
    };

    /// Makes the bar across the bottom of `root` and adds it there. `target` names the screen for the
    /// buttons' target lists.
    static std::shared_ptr<platform::ui::View> create(platform::ui::View& root, const Parts& parts,
                                                      const void* target,
                                                      std::function<void(platform::ui::Button&)> action);
};

}  // namespace vomo
