/*
 * Makes the shop home's two-goods row. `GoodsRowCell` builds the row from the layout member
 * returned by `memberTable`, and the two tap hooks pass the button and touch on to the weak
 * delegate, which finds the goods from them.
 */
#include "app/Shop/QKO2OSellerHomeGoodsCell1.h"

#include "app/Shop/QKO2OSellerHomeGoodsCell1Delegate.h"

namespace vomo {

// A function-local static built once and shared by every cell of this kind, so the reference given
// to `GoodsRowCell` stays valid.
const GoodsRowCell::Member& QKO2OSellerHomeGoodsCell1::memberTable() {
    static const Member member{2, 5,     0,    5,  0,           0.46, 0, 70, 6, NameStyle::Below,
                               0, false, true, 33, "添加normal"};
    return member;
}

QKO2OSellerHomeGoodsCell1::QKO2OSellerHomeGoodsCell1(std::string reuseIdentifier)
    : GoodsRowCell(std::move(reuseIdentifier), memberTable()) {}

// When the delegate is gone, the tap is dropped.
void QKO2OSellerHomeGoodsCell1::tileTapped(platform::ui::Button& sender,
                                           const platform::ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->sellerHomeGoodsCell1BtnClick(sender, event);
    }
}

void QKO2OSellerHomeGoodsCell1::addToCartTapped(platform::ui::Button& sender,
                                                const platform::ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->sellerHomeGoodsCell1AddToCartBtnClick(sender, event);
    }
}

}  // namespace vomo
