#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Common/SimpleTabDataSource.h"
#include "app/Common/SimpleTabDelegate.h"
#include "app/Order/RefundOrderModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}  // namespace platform::ui

namespace vomo {

class SimpleTab;

/// The shopper's after-sales cases ("Fourth"/"RefundListVC", the "my" centre's "退货退款"), in two tabs:
/// "处理中" (operate type "1") and "已完成" ("2"), ten to a page. A reply of the first page replaces the
/// list; with more than ten cases in all, further pages are appended. The footer hides once the reply's
/// page reaches the total. A tapped case opens its detail ("pushtorefunddetail").
///
/// Each load is stamped with the tab and a reload counter, as the order list does, so a late reply of a
/// tab left or of an overtaken reload changes nothing. A failed load, or a reply without "obj", leaves the
/// list as it was; the error view says why.
class RefundListVC : public BaseViewController,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public SimpleTabDataSource,
                     public SimpleTabDelegate {
  public:
    static constexpr double kRowHeight = 90;
    static constexpr double kSectionHeaderHeight = 15;

    ~RefundListVC() override;

    /// "1" in progress, "2" finished.
    std::string type = "1";
    /// The page to ask for next.
    long page = 1;
    long pageSize = 10;
    /// "obj"."totalCount" of the last reply read.
    double totalItems = 0;
    std::vector<RefundOrderModel> ordersArray;
    std::vector<std::string> tabDataArray;
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<SimpleTab> simpleTab;

    /// Sends one list request; the numbers go as decimal text.
    void loadRefundListWithType(const std::string& operateType, const std::string& pageNo,
                                const std::string& size);
    void refreshData();
    void loadMore();
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    /// The list's own reading of a reply into the error view.
    void errorTipsHandle(const nlohmann::json& reply,
                         const std::optional<platform::foundation::Error>& error);
    void errorBtnClick(platform::ui::Responder* sender) override;

    /// The status text of a case: "处理中", "已完成", or nothing for any other state.
    static std::string statusText(const RefundOrderModel& record);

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
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    /// Which load a reply answers.
    struct LoadStamp {
        std::string type;
        std::uint64_t generation = 0;
        long page = 1;
    };

    /// Loads page `requestedPage` of the current tab; page 1 starts a new generation.
    void load(long requestedPage);
    void handleList(const nlohmann::json& reply, const std::optional<platform::foundation::Error>& error,
                    long requestedPage);
    void showListError(long status, const std::string& buttonTitle, const std::string& message);
    void endRefreshing();

    std::uint64_t generation_ = 0;
    /// A first page is outstanding: a load-more now would append to a list about to be replaced.
    bool replacing_ = false;
    /// The page of the last list request, which the error button asks for again.
    long lastRequested_ = 1;
    /// The last page whose cases the list shows.
    long loadedPage_ = 1;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
