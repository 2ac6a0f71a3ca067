#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Common/BWCustomViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The page right after an order was committed (destination of "pushtocommitorderstate"): the back end's
/// payment remark, the order number, when it was made, its amount and payment type, and for an online
/// order the way on: "去付款" to the payment page while an amount is due, "到我的订单中查看" to the order
/// list when nothing is. It sends no requests.
class CommitOrderState : public BWCustomViewController,
                         public platform::ui::TableViewDataSource,
                         public platform::ui::TableViewDelegate {
  public:
    static constexpr double kButtonFooterHeight = 70;

    CommitOrderState();
    ~CommitOrderState() override;

    /// The commit reply ("code", "msg", "obj") with "orderTime", the seconds since 1970 of the commit.
    nlohmann::json dic = nlohmann::json::object();
    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The footer's button; made for an online order only.
    std::shared_ptr<platform::ui::Button> payButton;

    /// The footer button: the payment page while an amount is due, else the order list on the last tab.
    void pushToPay();
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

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

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    const nlohmann::json& objValue(const char* key) const;
    bool paysOnline() const;
    /// "obj"."feeTotal" read as a number; 0 when absent.
    double amountDue() const;
};

}  // namespace vomo
