#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/IndexChannelChildModel.h"
#include "app/Models/LocationModel.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The shops near a place that accept one coupon, under a heading row, ten to a page in the back end's
/// order; a tapped shop opens its home. The nearby coupons list and the coupon centre open it with
/// `couponsNo` and `locationModel`.
///
/// Requests are never cancelled: each holds the screen until its reply, which updates it even after the
/// screen has left its stack. It does not follow the login: after one, a pull reloads the list.
class O2ONearbyCouponsMerchantsVC : public BaseViewController,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate {
  public:
    static constexpr long kPageSize = 10;
    static constexpr double kHeadingHeight = 44;

    ~O2ONearbyCouponsMerchantsVC() override;

    std::optional<std::string> couponsNo;
    std::shared_ptr<LocationModel> locationModel;
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::vector<IndexChannelChildModel> dataArray;
    /// "obj"."total" of the last reply.
    long long totalItems = 0;
    long _page = 1;
    long _pageSize = kPageSize;

    void requestShopsByCoupon(const std::optional<std::string>& couponNo, double latitude, double longitude,
                              long page, long size);
    void refreshData();
    void loadMore();
    /// This screen's reader of a reply (null when none came) into the error view.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;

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

  private:
    void askForPage();
    void handleReply(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error);
    void endRefreshing();
    void showFooter(bool shown);

    std::optional<IndexChannelChildModel> selectedShop_;
    /// A further page came back empty: the back end has no more, whatever its total says.
    bool lastPageEmpty_ = false;
    std::weak_ptr<platform::ui::View> hudView_;
};

}  // namespace vomo
