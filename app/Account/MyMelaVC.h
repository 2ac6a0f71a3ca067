#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Account/MyMelaTableViewCell1Delegate.h"
#include "app/Account/MyOrderOuterCellDelegate.h"
#include "app/Common/BaseViewController.h"
#include "app/Common/QKQKUMShareViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class Label;
class TableView;
}  // namespace platform::ui

namespace vomo {

class QKQKUMShareView;

/// The "my" centre, root of the fourth tab ("Fourth"): who is logged in, the entries to orders, coupons,
/// refunds, addresses and the chain's information pages, the picture cache's size and its clearing, the
/// app's WeChat share, the customer-service messages and the logout. Each time it comes on screen it asks
/// the back end who is logged in and writes "UserHasLogin", "UserName" and "UserId".
///
/// Its requests are not cancelled when it leaves the screen: a reply still updates the stored login state,
/// so a request holds the page until it answers.
class MyMelaVC : public BaseViewController,
                 public platform::ui::TableViewDataSource,
                 public platform::ui::TableViewDelegate,
                 public platform::ui::AlertViewDelegate,
                 public MyMelaTableViewCell1Delegate,
                 public MyOrderOuterCellDelegate,
                 public QKQKUMShareViewDelegate {
  public:
    static constexpr long kClearCacheAlertTag = 8888;
    static constexpr long kGrayBackgroundTag = 8888;
    static constexpr const char* kDefaultShareTitle = "青禾到家，注册就送，现金券等你来领";

    ~MyMelaVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The logged-in shopper's mobile number from the last user-info reply; nil when there is none.
    std::optional<std::string> userMobile;
    std::shared_ptr<platform::ui::Button> bgClickBtn;
    std::shared_ptr<QKQKUMShareView> shareView;
    std::string shareTitle;
    std::shared_ptr<platform::ui::Label> couponLab;

    void getUserInfo();
    void requestLogout();
    void logoutAction() { requestLogout(); }
    std::string calculateCacheSize();
    /// Removes the picture cache's expired files, then empties it; the table reloads once it is empty.
    void clearTmpPics();
    void createGrayBackground();
    void createShareView();
    void showGrayBackgroundBtn();
    void removeGrayBackground();
    void myKefu();
    void userLoginOrLogoutSuccess();

    void QKQKUMShareViewBtnClick(platform::ui::Button& sender) override;
    void myMelaTableViewCell1BtnClick(platform::ui::Button& sender) override;
    /// No row shows the orders cell, so its buttons lead nowhere.
    void myOrderOuterCellBtnClick(platform::ui::Button& /*sender*/) override {}
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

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
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    static bool userHasLogin();
    /// Pushes the web page screen on the back end's address followed by `path`.
    void openWebPage(const std::string& path);
    void handleUserInfo(const nlohmann::json& reply, bool transportFailed);
    void handleLogout(const nlohmann::json& reply, bool transportFailed);
    /// The container the share panel lives in: the navigation controller's view, else the page's.
    platform::ui::View& panelContainer();

    platform::foundation::NotificationCenter::Token loginObserver_;
    std::shared_ptr<platform::ui::Button> kefuButton_;
};

}  // namespace vomo
