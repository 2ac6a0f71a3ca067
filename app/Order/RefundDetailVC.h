#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/GoodsModel.h"
#include "app/Order/RefundOrderModel.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

/// One after-sales case, opened from the after-sales list ("pushtorefunddetail"): the order and return
/// numbers, the shop, a strip of the returned goods, the refunded, coupon and delivery amounts, the reason
/// and remark, and a status bar along the bottom. When the shop refused the case (audit state 2) a hint
/// stands under the reason and a tap on the bar fetches the order again and opens the refund form
/// ("pushtoapplyrefund") so the shopper can apply once more.
///
/// Everything shown follows from the record given once; only the re-fetch talks to the back end. It holds
/// the screen until it answers.
class RefundDetailVC : public BaseViewController,
                       public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate {
  public:
    static constexpr long kStatusLabelTag = 10003;
    static constexpr double kToolbarHeight = 44;
    static constexpr double kHintHeight = 160;
    static constexpr double kSectionHeaderHeight = 15;
    static constexpr const char* kRefusalHint = "售后申请被门店回绝，建议请与门店联系后再次";

    ~RefundDetailVC() override;

    /// Input: the case tapped in the list.
    RefundOrderModel refundOrderModel;

    std::vector<GoodsModel> orderGoodsArray;
    std::optional<std::string> outletName;
    std::optional<std::string> orderNo;
    /// The order-detail reply fetched for a new application.
    std::shared_ptr<nlohmann::json> dic;
    /// "obj"."afterSaleReason" of that reply; empty until then.
    std::shared_ptr<nlohmann::json> afterSaleReasonArr;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    std::shared_ptr<platform::ui::TableView> mTableView;

    /// The bar's text for a case: by its audit state, overruled by a non-empty `appliDescribe` that reads
    /// 0 to 3.
    static std::string statusText(const RefundOrderModel& record);
    /// Whether the shop refused the case: the hint shows and the bar applies again.
    static bool refused(const RefundOrderModel& record);
    /// "¥" and the delivery fee less its discount, in two decimals.
    static std::string deliveryFeeText(const RefundOrderModel& record);

    void createToolbar();
    void initData();
    void handleSingleTapFrom();
    void loadOrderDetailData();
    void errorBtnClick(platform::ui::Responder* sender) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    void handleOrderDetail(const nlohmann::json& reply,
                           const std::optional<platform::foundation::Error>& error);
};

}  // namespace vomo
