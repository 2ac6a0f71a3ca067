#pragma once

#include <memory>
#include <string>

#include "app/Common/BWCustomViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class NavigationController;
class TableView;
}  // namespace platform::ui

namespace vomo {

/// The modal page that reports a payment finished by UnionPay (destination of "modalpaystate", inside a
/// navigation stack of its own): the order number and the amount, and "确定" in the bar, which closes it.
class PayStateTableVC : public BWCustomViewController,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate {
  public:
    PayStateTableVC();
    ~PayStateTableVC() override;

    std::string orderNo;
    std::string price;
    /// A stack to tidy up when the page closes; none unless an opener sets it.
    std::weak_ptr<platform::ui::NavigationController> mNav;
    std::shared_ptr<platform::ui::TableView> mTableView;

    /// "确定": closes the page through the window's root screen, posts "PaySuccessNeedsRefresh" and tidies
    /// `mNav` when there is one.
    void dismissMyVC();

    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
};

}  // namespace vomo
