#pragma once

namespace platform::ui {
class Button;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

/// Hears the taps of a nearby limited-purchase row (`NearbyShopActivityCell`): a goods (tags 4000 to
/// 4002), its add-to-cart button (34000 to 34002) or the "更多限购商品" bar (39000), with the touch, from
/// which the owner finds the row.
class NearbyShopActivityDelegate {
  public:
    virtual ~NearbyShopActivityDelegate() = default;
    virtual void nearbyShopActivityBtnClick(platform::ui::Button& sender,
                                            const platform::ui::TouchEvent& event) = 0;
    virtual void nearbyShopActivityAddToCartBtnClick(platform::ui::Button& sender,
                                                     const platform::ui::TouchEvent& event) = 0;
    virtual void nearbyShopActivityBottomClick(platform::ui::Button& sender,
                                               const platform::ui::TouchEvent& event) = 0;
};

}  // namespace vomo
