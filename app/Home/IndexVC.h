#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/Common/BaseViewController.h"
#include "app/Home/HomeFloorSections.h"
#include "app/Home/IndexBannerCellDelegate.h"
#include "app/Home/IndexBlockCellDelegate.h"
#include "app/Home/IndexMenuDelegate.h"
#include "app/Home/IndexNormalCellDelegate.h"
#include "app/Home/IndexRecommendCellDelegate.h"
#include "app/Home/IndexSeckillBlockDelegate.h"
#include "app/Home/IndexSeckillCellDelegate.h"
#include "app/Location/SwitchAddressVCDelegate.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocationCoordinate.h"
#include "platform/services/LocationManager.h"
#include "platform/services/MapRecords.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class ImageView;
class MarqueeLabel;
class TableView;
}  // namespace platform::ui

namespace vomo {

class CurrentPlaceLocator;
class FloorCellData;
class IndexMenuCell;
class IndexSeckillBlockCell;
class LocationModel;
class VOMOHTTPRequest;

/// The home page, root of the home tab ("First"): the floors the back end composes for the chosen
/// delivery location as the sections of one table (`sections`), the recommended goods pages under them,
/// the address title that opens the location picker and the search icon. It follows a changed location,
/// a login or logout and the app's return to the foreground, and shows the error view for a place that is
/// not served or a load that failed.
///
/// Without a cached location it locates the shopper itself once permission is granted: one fix, reverse
/// geocoded into the chosen and the last-located place, whose floors it then loads; a cached location
/// always wins. Once per load it offers a newer build of the app.
///
/// Every floor load starts a new generation and starts the recommendations again from page 1; replies of
/// an older generation are dropped, so overlapping loads never list a page twice. Requests are not
/// cancelled: a reply that comes after the shopper left still updates the page, which its completion keeps
/// alive until then.
class IndexVC : public BaseViewController,
                public platform::ui::TableViewDataSource,
                public platform::ui::TableViewDelegate,
                public SwitchAddressVCDelegate,
                public IndexMenuDelegate,
                public IndexBlockCellDelegate,
                public IndexBannerCellDelegate,
                public IndexRecommendCellDelegate,
                public IndexNormalCellDelegate,
                public IndexSeckillCellDelegate,
                public IndexSeckillBlockDelegate,
                public platform::ui::AlertViewDelegate,
                public platform::services::LocationManagerDelegate {
  public:
    static constexpr long kErrorLocateFailed = 203;
    static constexpr long kErrorGeocodeFailed = 204;
    static constexpr long kServicesOffAlertTag = 10000;
    static constexpr long kNotAuthorisedAlertTag = 10001;
    static constexpr long kUpdateOfferedAlertTag = 8000;
    static constexpr long kUpdateRequiredAlertTag = 8001;
    /// The version service's key for this app.
    static constexpr const char* kVersionAppKey = "k590317264805";

    IndexVC();
    ~IndexVC() override;

    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::Button> addrBtn;
    std::shared_ptr<platform::ui::MarqueeLabel> flashLbl;
    std::shared_ptr<platform::ui::ImageView> locationImageView;
    std::shared_ptr<platform::ui::ImageView> locationRigthImageView;
    std::shared_ptr<platform::ui::Button> searchBtn;

    HomeFloorSections sections;
    std::shared_ptr<LocationModel> locationModel;
    /// The last read of the location caches; null when nothing is cached.
    std::shared_ptr<LocationModel> locationModelFromCache;
    /// The item last tapped.
    std::shared_ptr<FloorCellData> tempFloorCellData;
    /// Who asked for the promotion page: "Banner" or "NormalCell".
    std::string pushToVc;
    /// The next recommendation page.
    long _page = 1;
    long _pageSize = 10;
    /// Off screen: loads show no indicator.
    bool isHideWaitViewBool = false;
    /// A login or logout happened since the page loaded: every appearance reloads.
    bool isLoginOutBool = false;
    /// The channel menu cell is to be built anew at the next redraw.
    bool isRefreshMemuBool = false;
    /// The shopper asked to locate again.
    bool needInvokeLocationAgain = false;
    /// Only learns and asks for the location permission; made once, at the first load.
    std::unique_ptr<platform::services::LocationManager> locationManager;
    /// The map service's locator and geocoder, made once permission is granted.
    std::unique_ptr<CurrentPlaceLocator> locator;
    /// The version check under way (or done).
    std::shared_ptr<VOMOHTTPRequest> gRequest;
    /// Where the newer build is offered.
    std::string appUpdateUrl;

    void initData();
    void initBarButtonItem();
    /// Shows the address in the title (an empty one as "请选择区域") and restarts its scrolling.
    void adjustAddrBtnArrow(const std::optional<std::string>& text);
    void getHomeFloorData();
    void getMoreData();
    /// The pull-down and the foreground notice: the floors again from page 1, with a new channel menu.
    void refreshData();
    void loadMore();
    /// Presents the current-location picker.
    void leftBtnClick();
    /// Opens the nearby goods search with an empty keyword.
    void searchClick();
    void userHasChangeAddress();
    void userLoginOrLogoutSuccess(const nlohmann::json& userInfo);
    void errorHandle(long status, const std::string& errorDesc);
    void errorBtnClick(platform::ui::Responder* sender) override;
    /// Makes the permission manager once; its first report of the permission decides what follows.
    void initSystemLocationManager();
    /// Starts locating with the map service; a second call changes nothing.
    void initBaiduMapSetting();
    /// Asks the version service whether a newer build exists.
    void checkVersionWithKRVO();

    /// The hand-off of a tapped item to the screen its target word names: the first word that matches
    /// decides, and a match whose condition fails (a channel not open yet, a web item without address)
    /// opens nothing. The item is kept in `tempFloorCellData` for the segue's preparation.
    void indexAllCellGoView(const std::shared_ptr<FloorCellData>& item);
    void actionGoNearbyCouponsVC(const std::shared_ptr<FloorCellData>& item);
    /// Opens the flash-sale list (wired only to the flash-sale row that no floor shows).
    void actionGoIndexSeckillVC(platform::ui::Responder* sender);
    /// Fills the destination of the home page's segues from `tempFloorCellData`.
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;
    /// Whether some UTF-16 code unit of `text` lies strictly between U+4E00 and U+9FFF.
    static bool isChinese(std::string_view text);

    // Permission, locating and the version alerts.
    void didChangeAuthorizationStatus(platform::services::LocationManager& manager, int status) override;
    void didFailWithError(platform::services::LocationManager& manager,
                          const platform::foundation::Error& error) override;
    void didUpdateUserLocation(platform::services::LocationCoordinate2D point);
    void geocodeSent(bool accepted);
    void didFailToLocateUser(const platform::foundation::Error& error);
    void onGetReverseGeoCodeResult(const platform::services::ReverseGeoCodeResult& result, int errorCode);
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

    // Location picker.
    void passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) override;
    // Cells.
    void indexMenuDidSelectedAtIndex(const std::shared_ptr<FloorCellData>& item) override;
    void indexBlockCellBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    void indexBannerCellBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    void indexRecommendCellBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    void indexNormalCellBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    void sellerHomelBtnClick(const std::shared_ptr<ShopListModel>& shop) override;
    void indexSeckillBlockBtnClick(const std::shared_ptr<FloorCellData>& item) override;
    /// A flash sale of the page ended: the floors again from page 1 (once per floor reply).
    void seckillIndexTimeOut() override;

    // Table.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void willDisplayCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                         platform::ui::IndexPath indexPath) override;
    void didEndDisplayingCell(platform::ui::TableView& tableView, platform::ui::TableViewCell& cell,
                              platform::ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    std::shared_ptr<IndexVC> self();
    /// Shows the indicator over the stack and counts this load as holding it.
    std::weak_ptr<platform::ui::View> showLoading();
    /// Ends one load's hold on the indicator; it goes when no load holds it.
    void releaseLoading(const std::weak_ptr<platform::ui::View>& hud);
    void endRefreshing();
    void showFooter();
    void handleFloorReply(const nlohmann::json& reply,
                          const std::optional<platform::foundation::Error>& error);
    void handleRecommendReply(const nlohmann::json& reply);
    void handleVersionReply(const nlohmann::json& reply);
    void showPermissionAlert(long tag);
    void hideOwnLoading();
    void scheduleSaleEnd();
    /// Pushes "Second"/"QKO2OShopCollectionMasterVC" for the item's category collection.
    void openCategoryCollection(const std::shared_ptr<FloorCellData>& item);
    void setAddressTextFrom(const std::shared_ptr<LocationModel>& model, bool preferAddressName);
    std::shared_ptr<platform::ui::TableViewCell> promotionCell(platform::ui::TableView& tableView,
                                                               platform::ui::IndexPath indexPath);
    std::shared_ptr<platform::ui::TableViewCell> goodsRowCell(platform::ui::TableView& tableView,
                                                              platform::ui::IndexPath indexPath,
                                                              const HomeFloorSections::Items& row);
    std::shared_ptr<platform::ui::TableViewCell> seckillCell(platform::ui::TableView& tableView,
                                                             platform::ui::IndexPath indexPath);

    std::uint64_t floorGeneration_ = 0;
    /// Loads whose indicator is still up.
    int loadingHolds_ = 0;
    /// The channel menu cell the page shows (rebuilt when `isRefreshMemuBool` says).
    std::shared_ptr<IndexMenuCell> menuCell_;
    /// The flash-sale block last handed out; a replacement stops it.
    std::weak_ptr<IndexSeckillBlockCell> seckillCell_;
    /// The end of the earliest flash sale of the floors shown; reloads once when it passes.
    std::optional<platform::foundation::MainLoop::TaskId> saleEndTask_;
    bool saleEndHandled_ = false;
    std::shared_ptr<platform::ui::ImageView> catImageView_;
    platform::foundation::NotificationCenter::Token addressObserver_;
    platform::foundation::NotificationCenter::Token loginObserver_;
    platform::foundation::NotificationCenter::Token seckillObserver_;
};

}  // namespace vomo
