#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AffineTransform.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace platform::ui

namespace vomo {

class CouponModel;
class O2ONearbyCouponsVCCellDelegate;

/// The one table row for a coupon, in every list that shows coupons: the nearby coupons, the coupon
/// centre, the coupon history and the order coupon picker. The cell hands its two button taps to its
/// delegate (held weakly, so a screen that goes first leaves taps going nowhere); the `show...` fillings
/// hold the texts and looks of each list, so the four lists draw one coupon the same way.
///
/// `clickBtn` lies directly in the content view and `detailBtn` inside a container view there, so that
/// `Utils::findIndexPathForTableView` finds the row from `clickBtn` and from `detailBtn`'s container.
///
/// Rows are reused: every filling first returns the looks to those of a fresh row, so a look that a
/// list's rule leaves unset shows the layout's, never the state of the coupon the row showed before.
class O2ONearbyCouponsVCCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kReuseIdentifier = "O2ONearbyCouponsVCCell";
    static constexpr double kRowHeight = 125;

    O2ONearbyCouponsVCCell();
    ~O2ONearbyCouponsVCCell() override;

    std::shared_ptr<platform::ui::Label> amountLbl;
    std::shared_ptr<platform::ui::Label> amountDescLbl;
    std::shared_ptr<platform::ui::Label> limitUseDescLbl;
    std::shared_ptr<platform::ui::Label> titleLbl;
    std::shared_ptr<platform::ui::Label> limitAmountLbl;
    std::shared_ptr<platform::ui::Label> limitKindLbl;
    std::shared_ptr<platform::ui::Label> timeLimitDateLbl;
    std::shared_ptr<platform::ui::Button> clickBtn;
    std::shared_ptr<platform::ui::ImageView> bgImgView;
    std::shared_ptr<platform::ui::Label> statusLbl;
    std::shared_ptr<platform::ui::ImageView> statusImgv;
    std::shared_ptr<platform::ui::Button> detailBtn;
    std::shared_ptr<platform::ui::ImageView> detailImg;
    std::shared_ptr<platform::ui::ImageView> statusBtnBGImg;
    /// Read by no screen: a row's open state lives on its coupon (`CouponModel::expand`).
    bool expand = false;
    std::weak_ptr<O2ONearbyCouponsVCCellDelegate> delegate;

    /// The view that holds `detailBtn` (and `detailImg`) inside the content view.
    platform::ui::View& detailContainer() { return *detailContainer_; }

    /// Connects the two buttons (once, however often it runs).
    void awakeFromNib() override;

    /// The nearby coupons list: looks by `fetchState` and `schemeCanUsed`, the validity line by
    /// `fetchState`, `couponsType` and `startTimeStr`; the screen is the delegate.
    void showNearbyCoupon(const CouponModel& coupon, std::weak_ptr<O2ONearbyCouponsVCCellDelegate> screen);
    /// The coupon centre: the vertical state text by `couponsState`, the arrow turned while `expand`; the
    /// screen is the delegate.
    void showCentreCoupon(const CouponModel& coupon, std::weak_ptr<O2ONearbyCouponsVCCellDelegate> screen);
    /// The coupon history: the state word on the main button; no delegate.
    void showHistoryCoupon(const CouponModel& coupon);
    /// The order coupon picker: the chosen mark on the coupon applied to the order; no delegate.
    void showOrderCoupon(const CouponModel& coupon, bool applied);

    void btnClick(platform::ui::Button& sender);
    void btnClick2(platform::ui::Button& sender);

    std::string className() const override { return "O2ONearbyCouponsVCCell"; }

  private:
    /// What the layout gives a fresh row, for the looks the lists' rules may leave unset.
    struct Look {
        platform::ui::ImagePtr background;
        platform::ui::ImagePtr buttonBackground;
        platform::ui::ImagePtr statusImage;
        bool statusImageHidden = false;
        std::optional<std::string> clickTitle;
        platform::ui::Color amountColor;
        platform::ui::Color amountDescColor;
        std::string statusText;
        std::string validityText;
        platform::ui::AffineTransform arrowTurn;
    };

    enum class Column { Nearby, Centre, History, OrderPicker };

    void showCommonTexts(const CouponModel& coupon, Column column);
    /// Names `clickBtn` for the driver by the words it shows and the coupon's name ("立即领取
    /// 鲜果园满50减10").
    void nameClickButton(const CouponModel& coupon);
    void restoreLayoutLook();

    std::shared_ptr<platform::ui::View> detailContainer_;
    Look layoutLook_;
};

}  // namespace vomo
