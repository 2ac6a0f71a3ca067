#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Location/AddressManagerVCDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class LocationModel;
class SelectSavedAddressVCDelegate;

/// The saved-address picker of an order, pushed by the order confirmation with the shop's `shopId`. It
/// lists the shopper's saved addresses as the back end marks them for that shop: those the shop delivers
/// to (`status` 1) can be chosen and are handed to `delegate`; the others are greyed and do nothing. The
/// choice is announced with "UserHasChangeAddress" but not cached. The list is fetched again each time the
/// screen comes on screen; its request is not cancelled when it goes (the completion holds the screen).
class SelectSavedAddressVC : public BaseViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public AddressManagerVCDelegate {
  public:
    SelectSavedAddressVC();
    ~SelectSavedAddressVC() override;

    std::optional<std::string> shopId;
    std::weak_ptr<SelectSavedAddressVCDelegate> delegate;
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::vector<std::shared_ptr<LocationModel>> consigneeAddrArray;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    std::shared_ptr<platform::ui::Button> loginBtn;

    void loadConsigneeAddress();
    void refreshData();
    void addressManagerBtnClick(platform::ui::Button& sender);
    void errorBtnClick(platform::ui::Responder* sender) override;

    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

  private:
    void handleReply(platform::foundation::JsonView reply,
                     const std::optional<platform::foundation::Error>& error);
};

}  // namespace vomo
