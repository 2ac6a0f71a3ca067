#pragma once

namespace platform::ui {
class Button;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

/// Hears the taps of a shop's limited-purchase row (`NearbyShopGoodsCell`): a goods (tags 4000 to 4002) or
/// its add-to-cart button (34000 to 34002), with the touch, from which the owner finds the row.
class NearbyShopGoodsDelegate {
  public:
    virtual ~NearbyShopGoodsDelegate() = default;
    virtual void nearbyShopActivityBtnClick(platform::ui::Button& sender,
                                            const platform::ui::TouchEvent& event) = 0;
    virtual void nearbyShopActivityAddToCartBtnClick(platform::ui::Button& sender,
                                                     const platform::ui::TouchEvent& event) = 0;
};

}  // namespace vomo
