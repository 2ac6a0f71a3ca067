#pragma once

namespace platform::ui {
class Button;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

/// Hears the taps on the goods of a `QKO2OSellerHomeGoodsCell2`: the tile (tag 4000 + column) and its
/// add-to-cart button (tag 34000 + column), each with the touch, from which the owner finds the row.
/// Each goods row kind has a role of its own (not one shared by the three): the shop home hears both of
/// its kinds and opens and adds their goods differently.
class QKO2OSellerHomeGoodsCell2Delegate {
  public:
    virtual ~QKO2OSellerHomeGoodsCell2Delegate() = default;
    virtual void sellerHomeGoodsCell2BtnClick(platform::ui::Button& /*sender*/,
                                              const platform::ui::TouchEvent& /*event*/) {}
    virtual void sellerHomeGoodsCell2AddToCartBtnClick(platform::ui::Button& /*sender*/,
                                                       const platform::ui::TouchEvent& /*event*/) {}
};

}  // namespace vomo
