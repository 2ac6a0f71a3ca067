#pragma once

#include <memory>

#include "app/Promotion/CouponPagesVC.h"

namespace vomo {

/// The coupon history ("历史优惠券"): the shopper's used and expired coupons, each row marked as such.
/// Rows are read-only.
///
/// Requests are never cancelled: an answer that arrives after the page left its stack still updates it.
class O2OHistoryCouponVC : public CouponPagesVC {
  public:
    /// The state asked for; the back end answers it with the used and the expired coupons.
    static constexpr long kHistoryState = 1;
    static constexpr double kRowHeight = 125;

    O2OHistoryCouponVC() : CouponPagesVC(kHistoryState) {}

    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;

  protected:
    void prepareList() override;
};

}  // namespace vomo
