#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Home/IndexBannerCellDelegate.h"
#include "app/Home/LifeServiceCellDelegate.h"
#include "app/Models/IndexChannelChildModel.h"
#include "app/Models/IndexChannelModel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class ImageView;
class TableView;
}  // namespace platform::ui

namespace vomo {

class FloorCellData;
class LocationModel;

/// A life-service channel ("pushToLifeServiceVC" from the home page): the channel's own floors (banner
/// carousels, grids of child channels) and under them the nearby shops serving it, paged. A floor item
/// opens what its target word says (`FloorItemHandOff`, the home page's table), a shop row the shop home.
///
/// The shops follow each floor load. A shop reply answering page 1 replaces the list and a later page adds
/// to it, decided by the page the request asked for, so a pull-down or a return never lists a shop twice.
/// Leaving the page cancels its requests (their completions hold it weakly and are not called) and ends
/// the indicator and the refresh animations.
class LifeServiceChnanelVC : public BaseViewController,
                             public platform::ui::TableViewDataSource,
                             public platform::ui::TableViewDelegate,
                             public LifeServiceCellDelegate,
                             public IndexBannerCellDelegate {
  public:
    static constexpr const char* kSellerStyle = "seller";
    static constexpr double kGridRowHeight = 80;
    static constexpr double kSellerTitleRowHeight = 44;
    static constexpr double kShopRowHeight = 78;
    static constexpr double kOtherFloorRowHeight = 92;
    static constexpr double kTriangleHeaderHeight = 7;

    /// One section: a floor of the reply (its items, or its grid rows of one or two items) or the shops.
    struct Section {
        std::string style;
        std::vector<std::shared_ptr<FloorCellData>> bannerItems;
        std::vector<std::vector<std::shared_ptr<FloorCellData>>> gridRows;
    };

    ~LifeServiceChnanelVC() override;

    /// The channel to show; set by the opener.
    std::optional<std::string> channelId;

    std::shared_ptr<platform::ui::TableView> mTableView;
    /// The chosen location, read once when the page loads.
    std::shared_ptr<LocationModel> locationModel;
    /// The channel's "config" of the last floor reply; its `total` follows each shop reply.
    IndexChannelModel indexChannelModel;
    std::vector<Section> sectionArray;
    std::vector<std::shared_ptr<IndexChannelChildModel>> sellerArray;
    /// The shop page the next shop request asks for.
    long page = 1;
    long pageSize = 10;
    /// "青禾外卖" once a grid row led by it was built (the shops get a triangle under it); "岚川航空" once a
    /// row holding it was built (an empty shop list then says nothing). Cleared on every appearance.
    std::string modelTittle;
    std::string modelZebTittle;
    /// The item and the shop last tapped, for the segue that follows.
    std::shared_ptr<FloorCellData> tempFloorCellData;
    std::shared_ptr<IndexChannelChildModel> tempSeller;

    void getChannelFloorData();
    void getNearbySellerData();
    /// The pull-down and a login: the floors, then the shops from page 1.
    void refreshData();
    /// The load-more footer: the next shop page.
    void loadMore();
    void indexAllCellGoView(const std::shared_ptr<FloorCellData>& item);
    /// Status 202: no shop serves the place.
    void errorHandle(long status, const std::string& errorDesc);
    void errorBtnClick(platform::ui::Responder* sender) override;

    void lifeServiceCellBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    void indexBannerCellBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void handleFloorReply(const nlohmann::json& reply);
    void handleSellerReply(const nlohmann::json& reply, long requestedPage);
    void showLoadFailure(const nlohmann::json& reply);
    void endRefreshing();
    bool isSellerSection(long section) const;

    std::shared_ptr<platform::ui::ImageView> catImageView_;
    platform::foundation::NotificationCenter::Token loginObserver_;
};

}  // namespace vomo
