#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Location/AddNewAddressVCDelegate.h"
#include "app/Location/AddressManagerCellDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class BarButtonItem;
class TableView;
}  // namespace platform::ui

namespace vomo {

class AddressManagerVCDelegate;
class LocationModel;

/// The shopper's saved delivery addresses, one card each, with make-default, edit and delete, and "+新建"
/// in the navigation bar to add one through the address form. Reads its own reply envelope: a login-needed
/// reply presents the login page at once, and the "+新建" item only shows while the list can be used.
///
/// Its requests are cancelled when it disappears (the form pushed over it included), so their completions
/// hold it weakly. Opened from "First"/"AddressManagerVC"; the opener may set `delegate`.
class AddressManagerVC : public BaseViewController,
                         public platform::ui::TableViewDataSource,
                         public platform::ui::TableViewDelegate,
                         public platform::ui::AlertViewDelegate,
                         public AddressManagerCellDelegate,
                         public AddNewAddressVCDelegate {
  public:
    static constexpr long kDeleteAlertTag = 9999;
    static constexpr long kSetDefaultFailedAlertTag = 10000;

    ~AddressManagerVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::BarButtonItem> addrBarItem;
    std::vector<std::shared_ptr<LocationModel>> dataArray;
    std::shared_ptr<LocationModel> selectedLocationModel;
    /// 1: the form opens for a new address; 0: for `selectedLocationModel`.
    long addOrEdit = 1;
    std::weak_ptr<AddressManagerVCDelegate> delegate;

    void loadData();
    void setDefaultconsigneeAddress(const std::optional<std::string>& addressNo);
    void pushToNewAddr();
    /// This screen's own envelope reading (see the class comment).
    void errorTipsHandle(platform::foundation::JsonView reply,
                         const std::optional<platform::foundation::Error>& error);

    void addNewAddressSuccess(bool success) override;
    void addressManagerCellBtnClick(platform::ui::Button& sender) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;
    void errorBtnClick(platform::ui::Responder* sender) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

    long numberOfSectionsInTableView(platform::ui::TableView&) override;
    long numberOfRowsInSection(platform::ui::TableView&, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override;
    double heightForHeaderInSection(platform::ui::TableView&, long section) override;
    double heightForFooterInSection(platform::ui::TableView&, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

  private:
    void userLoginOrLogoutSuccess(const platform::foundation::Notification& notification);
    void showAddresses(platform::foundation::JsonView reply);
    void deleteSelectedAddress();
    std::weak_ptr<AddressManagerVC> weakSelf();

    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
