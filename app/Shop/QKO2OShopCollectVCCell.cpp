/*
 * Binds the goods-row cell to its fixed layout table and passes a goods tile's tap and its
 * add-to-cart tap on to the delegate.
 */
#include "app/Shop/QKO2OShopCollectVCCell.h"

#include "app/Shop/QKO2OShopCollectVCCellDelegate.h"

namespace vomo {

// A single table is built on first use and shared by every cell.
const GoodsRowCell::Member& QKO2OShopCollectVCCell::memberTable() {
    static const Member member{3,  19,   8,     1.5, 5.5,         0, 1, 42, 6, NameStyle::Band,
                               12, true, false, 30,  "添加normal"};
    return member;
}

QKO2OShopCollectVCCell::QKO2OShopCollectVCCell(std::string reuseIdentifier)
    : GoodsRowCell(std::move(reuseIdentifier), memberTable()) {}

void QKO2OShopCollectVCCell::tileTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) {
    // The delegate is held weakly, so a tap after its owner is gone is dropped.
    if (auto target = delegate.lock()) {
        target->shopCollectVCCellBtnClick(sender, event);
    }
}

void QKO2OShopCollectVCCell::addToCartTapped(platform::ui::Button& sender,
                                             const platform::ui::TouchEvent& event) {
    if (auto target = delegate.lock()) {
        target->shopCollectVCCellAddToCartBtnClick(sender, event);
    }
}

}  // namespace vomo
