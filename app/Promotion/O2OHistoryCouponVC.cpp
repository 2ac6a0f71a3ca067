/*
 * Fills the inherited coupon pages list with history coupons: it sets the list's title, draws each
 * row with the shared nearby-coupon cell in its history form, and gives every row one fixed
 * height.
 */
#include "app/Promotion/O2OHistoryCouponVC.h"

#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace ui = platform::ui;

void O2OHistoryCouponVC::prepareList() {
    setTitle("历史优惠券");
}

std::shared_ptr<ui::TableViewCell> O2OHistoryCouponVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             ui::IndexPath indexPath) {
    auto cell = std::static_pointer_cast<O2ONearbyCouponsVCCell>(
        tableView.dequeueReusableCellWithIdentifier(O2ONearbyCouponsVCCell::kReuseIdentifier, indexPath));
    // A row with no coupon behind it is returned as dequeued, left unfilled.
    if (auto coupon = couponAt(indexPath)) {
        cell->showHistoryCoupon(*coupon);
    }
    return cell;
}

double O2OHistoryCouponVC::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
    return kRowHeight;
}

}  // namespace vomo
