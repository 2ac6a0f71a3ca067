#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Location/AddressManagerVCDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/LocationManager.h"
#include "platform/services/MapRecords.h"
#include "platform/services/PoiSearch.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class SearchBar;
class TableView;
}  // namespace platform::ui

namespace vomo {

class CitySearchLists;
class CurrentPlaceLocator;
class LocationModel;
class SwitchAddressVCDelegate;

/// The current-location picker, the root of "First"/"SwitchAddressNav", presented modally by the screens
/// that need a delivery location. The shopper locates the phone, takes a saved address (when logged in)
/// or searches a place in one of the served cities; the choice is written to the location caches,
/// announced with "UserHasChangeAddress", handed to `delegate`, and the picker dismisses itself.
///
/// Its requests are not cancelled when it goes: each completion holds the screen until it runs. The map
/// services are made anew each time it comes on screen and drop their pending answers when it leaves.
class SwitchAddressVC : public BaseViewController,
                        public platform::ui::TableViewDataSource,
                        public platform::ui::TableViewDelegate,
                        public platform::ui::SearchBarDelegate,
                        public platform::ui::AlertViewDelegate,
                        public platform::services::LocationManagerDelegate,
                        public platform::services::PoiSearchDelegate,
                        public AddressManagerVCDelegate {
  public:
    static constexpr long kErrorLocateFailed = 203;
    static constexpr long kErrorGeocodeFailed = 204;
    static constexpr long kServicesOffAlertTag = 10002;
    static constexpr long kNotAuthorisedAlertTag = 10003;
    static constexpr long kCitiesFailedAlertTag = 10001;
    static constexpr long kDimmingLayerTag = 8888;

    SwitchAddressVC();
    ~SwitchAddressVC() override;

    std::weak_ptr<SwitchAddressVCDelegate> delegate;
    std::shared_ptr<LocationModel> locationModel;
    std::shared_ptr<LocationModel> locationModelFromCache;
    std::string selectedCity;
    std::vector<std::shared_ptr<LocationModel>> consigneeAddrArray;
    std::vector<std::shared_ptr<LocationModel>> supportCitiesArr;
    std::vector<platform::services::MapPoiInfo> searchPOIArr;
    /// The tapped search result while its reverse geocode runs.
    std::optional<platform::ui::IndexPath> selectIndexPath;
    platform::services::LocationCoordinate2D bdLocationPoint;
    /// Only asks for the location permission; lives from the first tap on the "locate me" row until
    /// "取消" in a permission alert or the end of the screen.
    std::unique_ptr<platform::services::LocationManager> locationManager;

    // What the interface file lays out.
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::TableView> citiesTableView;
    std::shared_ptr<platform::ui::TableView> searchResultsTableView;
    std::shared_ptr<platform::ui::SearchBar> mSearchBar;
    std::shared_ptr<platform::ui::Button> cityBtn;
    std::shared_ptr<platform::ui::View> searchBarCntrView;

    std::shared_ptr<platform::ui::Button> loginBtn;
    std::shared_ptr<platform::ui::Button> bgClickBtn;
    std::shared_ptr<platform::ui::View> toolbarCntrView;
    platform::ui::ImagePtr btnImage;

    // The map service's objects, made each time the screen has come on screen.
    std::unique_ptr<CurrentPlaceLocator> locator;
    std::unique_ptr<platform::services::PoiSearch> poiSearch;

    /// Dismisses the screen, choosing nothing.
    void backward(platform::ui::Responder* sender);
    void loadConsigneeAddress();
    void refreshData();
    void showCitiesLists(platform::ui::Responder* sender);
    void hideCitiesTableView();
    void loadSupportCities();
    void showGrayBackgroundBtn();
    void removeGrayBackground();
    void removeBgClickBtn();
    void baiduMapPoiSearch(const std::string& keyword);
    /// The "locate me" row: makes the permission manager once; its status report decides what follows.
    void initSystemLocationManager();
    void reverseGeocodeSearch(platform::services::LocationCoordinate2D point);
    /// Shows `title` on the city button with the arrow right after it.
    void adjustAddrBtnArrow(const std::string& title);
    void addressManagerBtnClick(platform::ui::Button& sender);
    void userLoginSuccess(const platform::foundation::Notification& notification);
    void userAddNewAddressSuccess(const platform::foundation::Notification& notification);

    void errorBtnClick(platform::ui::Responder* sender) override;
    void modalToLogin(platform::ui::Responder* sender) override;
    /// The address list reports deletions to this screen; the form opens on a new address.
    void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::ui::Responder* sender) override;
    void addressManagerVCDeleteAddr(bool deleted) override;

    // The located place and saved addresses (the city list and the search results answer for themselves).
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
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

    // Search bar.
    void searchBarTextDidBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;

    // Alerts.
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

    // Map and location services.
    void didChangeAuthorizationStatus(platform::services::LocationManager& manager, int status) override;
    void didFailWithError(platform::services::LocationManager& manager,
                          const platform::foundation::Error& error) override;
    void onGetReverseGeoCodeResult(const platform::services::ReverseGeoCodeResult& result, int errorCode);
    void onGetPoiResult(platform::services::PoiSearch& searcher, const platform::services::PoiResult& result,
                        int errorCode) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

  private:
    std::shared_ptr<SwitchAddressVC> self();
    void handleAddressReply(platform::foundation::JsonView reply,
                            const std::optional<platform::foundation::Error>& error);
    void handleCitiesReply(const nlohmann::json& reply,
                           const std::optional<platform::foundation::Error>& error);
    void showLocateError();
    void showPermissionAlert(long tag);
    void startLocating();
    /// The geocode request could not be sent.
    void geocodeRefused();
    void endPullToRefresh();
    void hideLoading();
    void handOver(const std::shared_ptr<LocationModel>& chosen);

    /// The tapped result itself, so that a search finishing meanwhile cannot swap the place geocoded.
    std::optional<platform::services::MapPoiInfo> selectedPlace_;
    std::unique_ptr<CitySearchLists> lists_;
    platform::foundation::NotificationCenter::Token loginObserver_;
    platform::foundation::NotificationCenter::Token newAddressObserver_;
};

}  // namespace vomo
