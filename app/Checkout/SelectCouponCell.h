#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

class SelectCouponCellDelegate;

/// The coupon row of the order confirmation: the applied coupon's saving, the check button and image, and
/// the notice shown when no coupon can be used. The check button's taps go to the delegate (held weakly).
class SelectCouponCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "SelectCouponCell";
    static constexpr long kCheckImageTag = 9999;

    SelectCouponCell();
    ~SelectCouponCell() override;

    /// Lets `tableView` make this cell for its reuse identifier.
    static void registerPrototype(platform::ui::TableView& tableView);

    std::shared_ptr<platform::ui::Label> descLbl;
    std::shared_ptr<platform::ui::Button> useCouponBtn;
    std::shared_ptr<platform::ui::ImageView> checkimgV;
    std::shared_ptr<platform::ui::Label> useCouponTipLbl;
    /// Holds the notice; the screen shows it only when coupons cannot be used.
    std::shared_ptr<platform::ui::View> useCouponV;
    std::weak_ptr<SelectCouponCellDelegate> delegate;

    /// Tags the check image and connects the check button.
    void awakeFromNib() override;
    void btnClick(platform::ui::Button& sender);

    std::string className() const override { return "SelectCouponCell"; }
};

}  // namespace vomo
