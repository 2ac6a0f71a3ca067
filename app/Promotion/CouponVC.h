#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/O2ONearbyCouponsVCCellDelegate.h"
#include "app/Common/SimpleTabDataSource.h"
#include "app/Common/SimpleTabDelegate.h"
#include "app/Models/LocationModel.h"
#include "app/Promotion/ActivateCouponVCDelegate.h"
#include "app/Promotion/CouponPagesVC.h"

namespace platform::ui {
class Button;
class Storyboard;
}  // namespace platform::ui

namespace vomo {

/// The coupon centre ("我的优惠券"): the shopper's coupons not used yet, with the activation page behind
/// the bar button "激活" and the rules and the history behind its bottom bar. A coupon leads to the one
/// shop that takes it (after asking whether that shop can be opened), to the home tab, or to the list of
/// shops that take it.
///
/// Its requests are cancelled when it is about to disappear.
class CouponVC : public CouponPagesVC,
                 public O2ONearbyCouponsVCCellDelegate,
                 public ActivateCouponVCDelegate,
                 public SimpleTabDataSource,
                 public SimpleTabDelegate {
  public:
    static constexpr double kBottomBarHeight = 49;
    static constexpr long kShopClosedAlertTag = 9999;

    /// Adds the centre's own segues (activation, rules, history) to `file`, the "my" centre's file.
    static void registerIn(platform::ui::Storyboard& file);

    CouponVC() : CouponPagesVC(0) {}

    std::shared_ptr<platform::ui::View> bottomBar;
    std::shared_ptr<platform::ui::Button> leftBtn;
    std::shared_ptr<platform::ui::Button> rightBtn;
    std::vector<std::string> tabDataArray;
    std::shared_ptr<CouponModel> selectedModel;
    std::optional<platform::ui::IndexPath> selelctedIndexPath;
    std::shared_ptr<LocationModel> locationModel;

    /// Opens the shop home of `shopId` unless the back end says the shop cannot be opened.
    void checkIfShopExist(const std::string& shopId);

    /// A row's height: closed, or open with room for the coupon's category and shop texts.
    static double rowHeightFor(const CouponModel& coupon);

    void O2ONearbyCouponsVCCellBtnClick(platform::ui::Button& sender) override;
    void O2ONearbyCouponsVCCellSeeDetailBtnClick(platform::ui::Button& sender) override;
    void activateCouponStatus(bool activated) override;
    std::optional<long> numberOfItemsInTab(SimpleTab& tab) override;
    std::string titleForItemsAtIndex(SimpleTab& tab, unsigned long index) override;
    void didSelectItemAtIndex(SimpleTab& tab, long index) override;

    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewWillDisappear(bool animated) override;
    void prepareList() override;
    void didReadReply() override;

  private:
    void goToUse(const CouponModel& coupon);
    std::shared_ptr<CouponVC> self();
};

}  // namespace vomo
