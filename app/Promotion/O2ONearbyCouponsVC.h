#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Common/O2ONearbyCouponsVCCellDelegate.h"
#include "app/Models/CouponModel.h"
#include "app/Models/LocationModel.h"
#include "app/Promotion/O2ONearbyCouponsAlertViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class O2ONearbyCouponsAlertView;

/// The coupons that shops near the chosen delivery location hand out, ten to a page, one coupon to a
/// section ("附近优惠券", opened from the home page). One tap claims a coupon; a held coupon leads to the
/// one shop that takes it (after asking whether that shop can be opened), to the list of shops that take
/// it, or back to the home page.
///
/// Requests are never cancelled: each holds the screen until its reply, which updates it even after the
/// screen has left its stack. A login reloads the list from its first page.
///
/// The detail card and its dimming button live on the navigation controller's view, hidden; the screen
/// takes them off that view when it goes.
class O2ONearbyCouponsVC : public BaseViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public O2ONearbyCouponsVCCellDelegate,
                           public O2ONearbyCouponsAlertViewDelegate {
  public:
    static constexpr long kPageSize = 10;
    static constexpr long kDimmingTag = 8888;
    static constexpr double kBottomBarHeight = 49;

    ~O2ONearbyCouponsVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::View> bottomBar;
    /// The coupons shown, in reply order; shared so a claim's late reply turns the coupon it was sent for.
    std::vector<std::shared_ptr<CouponModel>> dataArray;
    long _page = 1;
    long _pageSize = kPageSize;
    bool hasNext = false;
    std::shared_ptr<LocationModel> locationModel;
    std::shared_ptr<CouponModel> selectedModel;
    std::optional<platform::ui::IndexPath> selelctedIndexPath;
    std::shared_ptr<platform::ui::Button> bgClickBtn;
    std::shared_ptr<O2ONearbyCouponsAlertView> mAlertView;

    /// Asks for page `page` of `size` coupons.
    void requestNearbyCoupons(long page, long size);
    void refreshData();
    void loadMore();
    /// This screen's reader of a list reply (null when none came) into the error view.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;

    /// Claims a nearby coupon by its distribution and scheme numbers.
    void requestActivateCouponWithNo(const std::optional<std::string>& distributeNo,
                                     const std::optional<std::string>& schemeNo);
    /// Opens the shop home of `shopId` unless the back end says the shop cannot be opened.
    void checkIfShopExist(const std::string& shopId);

    void showGrayBackgroundBtn();
    void removeGrayBackground();

    /// The validity text a row is measured by.
    static std::string validityTextForHeight(const CouponModel& coupon);
    /// A row's height: closed, or open with room for the coupon's category and shop texts.
    static double rowHeightFor(const CouponModel& coupon);

    void O2ONearbyCouponsVCCellBtnClick(platform::ui::Button& sender) override;
    void O2ONearbyCouponsVCCellSeeDetailBtnClick(platform::ui::Button& sender) override;
    void O2ONearbyCouponsAlertViewBtnClick(platform::ui::Button& sender) override;

    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

  private:
    void handleListReply(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void handleClaimReply(const std::shared_ptr<CouponModel>& coupon, const nlohmann::json& reply,
                          const std::optional<platform::foundation::Error>& error);
    void endRefreshing();
    void createGrayBackground();
    void createO2OCouponDescView();
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    /// The coupon of the row at `indexPath`, or null for a place outside the rows.
    std::shared_ptr<CouponModel> couponAt(const std::optional<platform::ui::IndexPath>& indexPath) const;

    std::weak_ptr<platform::ui::View> hudView_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
