#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

class RequestManager;

/// A small settings page: the picture cache's size with a confirmation to clear it, and the logout. Its
/// logout ends the local session and leaves the page; it posts nothing (the "my" centre's logout is the
/// one that tells other screens). Requests are cancelled when the page leaves the screen, and a cancelled
/// logout reports nothing.
class MySettingsVC : public platform::ui::ViewController,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public platform::ui::AlertViewDelegate {
  public:
    static constexpr long kClearCacheAlertTag = 8888;

    ~MySettingsVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<RequestManager> requestManager;

    std::string calculateCacheSize();
    void clearTmpPics();
    void requestLogout();
    void userLogoutSuccess(const nlohmann::json& userInfo);

    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

  private:
    void handleLogout(const nlohmann::json& reply, bool transportFailed);

    platform::foundation::NotificationCenter::Token logoutObserver_;
};

}  // namespace vomo
