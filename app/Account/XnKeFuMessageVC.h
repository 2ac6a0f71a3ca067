#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "app/Account/XnKefuModel.h"
#include "app/Common/BaseViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
}

namespace vomo {

/// The shops' customer-service conversations the back end recorded for the shopper ("Fourth" /
/// "XnKeFuMessageVC"), ten to a page: a tap reopens the shop's chat, a swipe deletes a deletable record.
/// Reached from the "my" centre, the shop home and the goods detail; needs a login.
///
/// The list is rebuilt from the first page whenever it is reloaded (pull-down, after a delete, after a
/// login), so no record shows twice; a reply to a load overtaken by such a reload is dropped. Requests are
/// not cancelled when the page leaves the screen: each holds the page until it answers.
class XnKeFuMessageVC : public BaseViewController,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate {
  public:
    ~XnKeFuMessageVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The records shown, in the back end's order.
    std::vector<XnKefuModel> allArray;
    /// The page to ask for next.
    long page = 1;
    long pageSize = 10;
    /// The chat setting id of the record being opened.
    std::string xnSettingIdStr;

    void getMessageData();
    /// Reloads the list from the first page (the pull-down).
    void refreshData();
    void loadMore();
    void delMessage(const std::string& messageId);
    void openSDKByShowGoods();
    void userLoginOrLogoutSuccess();
    void errorBtnClick(platform::ui::Responder* sender) override;

    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    bool canEditRowAtIndexPath(platform::ui::TableView& tableView,
                               platform::ui::IndexPath indexPath) override;
    void commitEditingStyle(platform::ui::TableView& tableView, EditingStyle style,
                            platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void endRefreshing();
    void handlePage(const nlohmann::json& reply, long requestedPage);
    void showLoadError(const nlohmann::json& reply);
    const XnKefuModel* recordAt(long section) const;

    /// Moves on at every reload from the first page; replies to older loads are dropped.
    std::uint64_t generation_ = 0;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
