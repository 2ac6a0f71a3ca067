#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/CouponModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

/// What the shopper's own coupon lists share (the coupon centre and the coupon history): the member's
/// coupons of one state, ten a page, one coupon to a section, with their own reading of a list reply into
/// the error view. A login reloads the list from its first page.
class CouponPagesVC : public BaseViewController,
                      public platform::ui::TableViewDataSource,
                      public platform::ui::TableViewDelegate {
  public:
    static constexpr long kPageSize = 10;

    ~CouponPagesVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The coupons shown, in reply order; coupon i is section i.
    std::vector<std::shared_ptr<CouponModel>> dataArray;
    /// The state asked for as "couponsState".
    long couponType;
    long _page = 1;
    long _pageSize = kPageSize;
    bool hasNext = false;

    /// Asks for page `page` of `size` coupons in state `state`.
    void requestCoupons(long state, long page, long size);
    void refreshData();
    void loadMore();
    /// The lists' reader of a reply (null when none came) into the error view.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;

    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;

  protected:
    explicit CouponPagesVC(long state) : couponType(state) {}

    void loadView() override;
    void viewDidLoad() override;
    /// Called once the view loaded, before the first page is asked for.
    virtual void prepareList() {}
    /// Called at the end of every list reply.
    virtual void didReadReply() {}

    /// The coupon of the row at `indexPath`, or null for a place outside the rows.
    std::shared_ptr<CouponModel> couponAt(const std::optional<platform::ui::IndexPath>& indexPath) const;
    /// Hides the loading indicator and ends the pull and the load-more footer.
    void stopLoadingLooks();

  private:
    void handleListReply(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);

    std::weak_ptr<platform::ui::View> hudView_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
