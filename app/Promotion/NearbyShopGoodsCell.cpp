/*
 * Sizes the shared limited-goods row to the main screen's width and passes its two kinds of slot
 * tap to the delegate, if that delegate still exists.
 */
#include "app/Promotion/NearbyShopGoodsCell.h"

#include <utility>

#include "app/Promotion/NearbyShopGoodsDelegate.h"
#include "platform/foundation/Screen.h"

namespace vomo {

namespace ui = platform::ui;

LimitGoodsRowCell::Geometry NearbyShopGoodsCell::geometryForWidth(double width) {
    // On a 375-point screen: slots (375 − 3) / 3 = 124 wide, a zero, then 193 and 203, the two
    // heights ten points apart.
    return Geometry{(width - 3) / 3, 0, width / 2 + 5.5, width / 2 + 15.5};
}

NearbyShopGoodsCell::NearbyShopGoodsCell(std::string reuseIdentifier)
    : LimitGoodsRowCell(std::move(reuseIdentifier),
                        geometryForWidth(platform::foundation::Screen::main().width)) {}

void NearbyShopGoodsCell::goodsTapped(ui::Button& sender, const ui::TouchEvent& event) {
    // The weak delegate is locked for the call; once the owner is gone, a tap does nothing.
    if (auto target = delegate.lock()) {
        target->nearbyShopActivityBtnClick(sender, event);
    }
}

void NearbyShopGoodsCell::addToCartTapped(ui::Button& sender, const ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->nearbyShopActivityAddToCartBtnClick(sender, event);
    }
}

}  // namespace vomo
