/*
 * Makes the shop home's three-goods promotion row. `GoodsRowCell` lays it out from the member
 * returned by `memberTable`, and the tile and add-to-cart hooks pass their button and touch to the
 * weak delegate.
 */
#include "app/Shop/QKO2OSellerHomeGoodsCell2.h"

#include "app/Shop/QKO2OSellerHomeGoodsCell2Delegate.h"

namespace vomo {

// Built once as a function-local static, so every cell of this kind shares it and the reference
// outlives each cell.
const GoodsRowCell::Member& QKO2OSellerHomeGoodsCell2::memberTable() {
    static const Member member{
        3, 19, 8, 1.5, 1.5, 0.53, 0, 0, 0, NameStyle::Caption, 13, false, true, 30, "ic_add_normal"};
    return member;
}

QKO2OSellerHomeGoodsCell2::QKO2OSellerHomeGoodsCell2(std::string reuseIdentifier)
    : GoodsRowCell(std::move(reuseIdentifier), memberTable()) {}

// When the delegate is gone, the tap is dropped.
void QKO2OSellerHomeGoodsCell2::tileTapped(platform::ui::Button& sender,
                                           const platform::ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->sellerHomeGoodsCell2BtnClick(sender, event);
    }
}

void QKO2OSellerHomeGoodsCell2::addToCartTapped(platform::ui::Button& sender,
                                                const platform::ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->sellerHomeGoodsCell2AddToCartBtnClick(sender, event);
    }
}

}  // namespace vomo
