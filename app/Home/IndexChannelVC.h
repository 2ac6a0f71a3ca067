#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Models/IndexChannelChildModel.h"
#include "app/Models/IndexChannelModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

class LocationModel;

/// A channel's nearby shops ("pushToIndexChannelVC" from a life-service channel's item): the channel's
/// banner picture, a title row with the number of shops and one row per shop, paged; a shop row opens the
/// shop home.
///
/// A reply answering page 1 replaces the list and a later page adds to it, decided by the page the request
/// asked for; the counter is not reset on appearance, so a load-more after a return asks for the page
/// after those shown. Requests are not cancelled: a reply holds the page until it comes and still updates
/// it.
class IndexChannelVC : public BaseViewController,
                       public platform::ui::TableViewDataSource,
                       public platform::ui::TableViewDelegate {
  public:
    static constexpr double kTitleRowHeight = 44;
    static constexpr double kShopRowHeight = 78;

    ~IndexChannelVC() override;

    /// The channel to show; set by the opener.
    std::optional<std::string> channelId;

    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The chosen location, read once when the page loads.
    std::shared_ptr<LocationModel> locationModel;
    /// The "obj" of the last shop page, its banner address completed.
    IndexChannelModel indexChannelModel;
    std::vector<std::shared_ptr<IndexChannelChildModel>> dataArr;
    /// The page the next request asks for.
    long page = 1;
    long pageSize = 10;
    /// The shop last tapped, for the shop home.
    std::shared_ptr<IndexChannelChildModel> tempShop;

    void getChannelPageData();
    /// The pull-down, a login and the error button: the shops from page 1.
    void refreshData();
    /// The load-more footer: the next page.
    void loadMore();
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
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    void handleReply(const nlohmann::json& reply, long requestedPage);
    void endRefreshing();

    std::weak_ptr<platform::ui::View> hud_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
