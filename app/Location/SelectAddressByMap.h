#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "platform/services/MapRecords.h"
#include "platform/services/MapView.h"
#include "platform/services/PoiSearch.h"
#include "platform/services/ReverseGeoCoder.h"
#include "platform/services/UserLocationService.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class Image;
class ImageView;
class SearchBar;
class TableView;
}  // namespace platform::ui

namespace vomo {

class CitySearchLists;
class LocationModel;
class SelectAddressByMapDelegate;

/// Places a delivery address on the map: the map opens on the shopper's position with a pin fixed at its
/// middle; each time the map comes to rest the address under the pin is looked up and the places around it
/// are listed. The shopper can instead search places by keyword in a served city (chosen from the city
/// list, else the city of the latest lookup). A tapped place goes back to `delegate` as a `LocationModel`
/// and the screen pops itself; with no delegate a tap does nothing.
///
/// The map service objects are the screen's own; they report to it only while it is on screen. A city-list
/// reply that comes after the screen went away finds nothing to do.
class SelectAddressByMap : public BaseViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate,
                           public platform::ui::SearchBarDelegate,
                           public platform::ui::AlertViewDelegate,
                           public platform::services::MapViewDelegate,
                           public platform::services::UserLocationServiceDelegate,
                           public platform::services::ReverseGeoCoderDelegate,
                           public platform::services::PoiSearchDelegate {
  public:
    static constexpr long kErrorLocateFailed = 204;
    static constexpr long kCitiesAlertTag = 9999;
    static constexpr long kCoverTag = 8888;

    SelectAddressByMap();
    ~SelectAddressByMap() override;

    std::shared_ptr<platform::services::MapView> baiduMapView;
    std::shared_ptr<platform::ui::TableView> mTableView;
    std::shared_ptr<platform::ui::TableView> searchResultsTableView;
    std::shared_ptr<platform::ui::TableView> citiesTableView;
    std::shared_ptr<platform::ui::View> searchBarCntrView;
    std::shared_ptr<platform::ui::SearchBar> mSearchBar;
    std::shared_ptr<platform::ui::Button> cityBtn;
    std::shared_ptr<platform::ui::ImageView> baiduMapCentenImgV;
    std::shared_ptr<const platform::ui::Image> btnImage;
    std::shared_ptr<platform::ui::Button> bgClickBtn;
    std::shared_ptr<platform::ui::View> myTitleView;

    std::vector<std::shared_ptr<LocationModel>> dataArray;
    std::vector<platform::services::MapPoiInfo> searchPOIArr;
    std::vector<std::shared_ptr<LocationModel>> supportCitiesArr;
    std::optional<std::string> selectedCity;
    std::optional<platform::ui::IndexPath> selectIndexPath;

    std::unique_ptr<platform::services::UserLocationService> locService;
    std::unique_ptr<platform::services::ReverseGeoCoder> geocodesearch;
    std::unique_ptr<platform::services::PoiSearch> poisearch;

    std::weak_ptr<SelectAddressByMapDelegate> delegate;

    /// Looks up the address at `point` (the loading indicator shows until the answer).
    void reverseGeocodeSearch(platform::services::LocationCoordinate2D point);
    void cityBtnClick();
    void getSupportCities();
    void closeCityList();
    /// Fades the dimming cover out and ends (and empties) the search bar's editing.
    void removeBgClickBtn();
    /// Sets the city button's title with its arrow moved to the right of it.
    void setCityTitle(const std::string& title);

    void errorBtnClick(platform::ui::Responder* sender) override;
    void clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) override;

    // Map services.
    void regionWillChangeAnimated(platform::services::MapView&, bool animated) override;
    void regionDidChangeAnimated(platform::services::MapView&, bool animated) override;
    void didUpdateUserLocation(platform::services::UserLocationService& service,
                               const platform::services::UserLocation& location) override;
    void didFailToLocateUserWithError(platform::services::UserLocationService& service,
                                      const platform::foundation::Error& error) override;
    void onGetReverseGeoCodeResult(platform::services::ReverseGeoCoder& searcher,
                                   const platform::services::ReverseGeoCodeResult& result,
                                   int errorCode) override;
    void onGetPoiResult(platform::services::PoiSearch& searcher, const platform::services::PoiResult& result,
                        int errorCode) override;

    // Search bar.
    void searchBarTextDidBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;

    // The places around the pin (the city list and the search results answer for themselves).
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView&, platform::ui::IndexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void handBack(const std::shared_ptr<LocationModel>& model);
    void showCover();
    void setServiceDelegates(bool on);

    bool regionWillChange_ = false;
    std::unique_ptr<CitySearchLists> lists_;
};

}  // namespace vomo
