#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCellDelegate.h"
#include "app/Common/SimpleTabDataSource.h"
#include "app/Common/SimpleTabDelegate.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/OrderModel.h"
#include "app/Order/OrderDetailDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

class SimpleTab;

/// The shopper's orders ("Fourth"/"MyOrdersVC", reached by the "my" centre's "我的订单"), in two tabs:
/// "处理中" and "已完成", ten to a page, further pages appended as the list is pulled up. Each order is a
/// section: its number and amount, a header with the shop, the state text and, for a delivered online-paid
/// order, the confirm-receipt button, then its goods. A tap on any row opens the order detail.
///
/// The first page is loaded anew on every appearance, on the pull-down, on a tab switch, after a confirmed
/// receipt, a cancel in the detail, a login or logout and "RefreshMyOrderList". Each load is stamped with
/// the tab and a reload counter; a reply whose stamp is no longer current (a late page of the other tab, a
/// first page overtaken by a newer reload) changes nothing. Requests are never cancelled: each holds the
/// screen until it answers.
class MyOrdersVC : public BaseViewController,
                   public platform::ui::TableViewDataSource,
                   public platform::ui::TableViewDelegate,
                   public SimpleTabDataSource,
                   public SimpleTabDelegate,
                   public OrderDetailDelegate,
                   public OrderConfirmGoodsItemHeaderCellDelegate {
  public:
    static constexpr double kNumberRowHeight = 30;
    static constexpr double kHeaderRowHeight = 44;
    static constexpr double kGoodsRowHeight = 90;

    ~MyOrdersVC() override;

    /// The list state sent as "orderState": 0 in progress, 1 finished.
    long basicState = 0;
    /// The page to ask for next.
    long page = 1;
    long pageSize = 10;
    /// Whether the latest load appends its orders (load more) or replaces the list.
    bool isLoadMore = false;
    std::vector<OrderModel> ordersArray;
    /// The goods of each order; entry i belongs to `ordersArray` entry i.
    std::vector<std::vector<GoodsModel>> orderGoodsArray;
    std::vector<std::string> tabDataArray;
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<SimpleTab> simpleTab;

    /// Sends the list request for `state`, `page` and `size`, stamped with the current load.
    void requestOrdersByParam(const std::string& paramName, const std::string& state, const std::string& page,
                              const std::string& size);
    /// Reloads from the first page, replacing the list.
    void refreshData();
    /// Appends the next page.
    void loadMore();
    /// The screen's own reading of a list reply into the error view.
    void errorTipsHandle(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error,
                         bool appending);
    void errorBtnClick(platform::ui::Responder* sender) override;
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);

    // The confirm-receipt button of a header row (its tag is the order's section).
    void orderConfirmGoodsItemHeaderCellBtnClick(platform::ui::Button& sender) override;
    // The order detail.
    void cancelOrderSuccess(bool cancelled) override;

    // Tab strip.
    std::optional<long> numberOfItemsInTab(SimpleTab& tab) override;
    std::string titleForItemsAtIndex(SimpleTab& tab, unsigned long index) override;
    void didSelectItemAtIndex(SimpleTab& tab, long index) override;

    // Table.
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

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    /// Which load a reply answers.
    struct LoadStamp {
        long state = 0;
        std::uint64_t generation = 0;
        long page = 1;
        bool append = false;
    };

    /// Loads page `requestedPage` of the current tab, appending or replacing.
    void load(long requestedPage, bool append);
    bool isCurrent(const LoadStamp& stamp) const;
    void handleOrders(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error,
                      const LoadStamp& stamp);
    void handleConfirmReceipt(const nlohmann::json& reply,
                              const std::optional<platform::foundation::Error>& error);
    void showOrdersError(long status, const std::string& buttonTitle, const std::string& message);
    void endRefreshing();

    /// Moves on at every load that replaces the list; replies to older loads are dropped.
    std::uint64_t generation_ = 0;
    /// A replacing load is outstanding: a load-more now would mix pages of two lists.
    bool replacing_ = false;
    /// The page and the append-or-replace choice of the last load, for the error button.
    long lastPage_ = 1;
    bool lastAppend_ = false;
    platform::foundation::NotificationCenter::Token loginObserver_;
    platform::foundation::NotificationCenter::Token refreshObserver_;
};

}  // namespace vomo
