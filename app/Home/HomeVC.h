#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Common/BaseViewController.h"
#include "app/Common/GoodsListCellDelegate.h"
#include "app/Home/ClassifyNaviCellDelegate.h"
#include "app/Location/SwitchAddressVCDelegate.h"
#include "app/Models/ClassifyNaviModel.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "platform/services/LocationCoordinate.h"
#include "platform/services/LocationManager.h"
#include "platform/services/MapRecords.h"
#include "platform/ui/BannerCarousel.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::ui {
class Button;
class Image;
class SearchBar;
class TableView;
class View;
}  // namespace platform::ui

namespace vomo {

class ClassifyNaviCell;
class CurrentPlaceLocator;

/// An earlier design of the home tab ("First"/"HomeVC"; no screen of the app opens it): the shopper's
/// position on an address button, a search bar whose editing opens the keyword history, a banner of three
/// pictures, and a table of six sample categories and six sample goods. It sends no request to the back end.
///
/// Locating is the map service's one fix, reverse geocoded into "位置: …" (`CurrentPlaceLocator`). The
/// keywords are the list every goods search shares (`GoodsSearchHistory`). A search and a goods open the
/// shop home without a shop; a category does nothing.
class HomeVC : public BaseViewController,
               public platform::ui::TableViewDataSource,
               public platform::ui::TableViewDelegate,
               public platform::ui::SearchBarDelegate,
               public platform::ui::BannerCarouselDataSource,
               public platform::ui::BannerCarouselDelegate,
               public SwitchAddressVCDelegate,
               public ClassifyNaviCellDelegate,
               public GoodsListCellDelegate,
               public platform::services::LocationManagerDelegate {
  public:
    static constexpr const char* kLocatingTitle = "正在定位...";
    static constexpr double kCategoryLineHeight = 82;
    static constexpr double kGoodsHeaderHeight = 44;
    static constexpr double kHistoryHeaderHeight = 30;
    static constexpr double kHistoryFooterHeight = 60;
    static constexpr double kSectionFooterHeight = 20;

    HomeVC();
    ~HomeVC() override;

    std::shared_ptr<platform::ui::View> mTBHeaderView;
    std::shared_ptr<platform::ui::BannerCarousel> cycleScrollView;
    std::shared_ptr<platform::ui::SearchBar> mSearchBar;
    std::shared_ptr<platform::ui::SearchBar> mSearchBar2;
    std::shared_ptr<platform::ui::TableView> searchResultsTBView;
    std::shared_ptr<platform::ui::TableView> mTableView;

    std::unique_ptr<platform::services::LocationManager> locationManager;
    std::unique_ptr<CurrentPlaceLocator> locator;
    /// Never set on the paths that run; handed to the address picker as it is.
    std::shared_ptr<LocationModel> locationModel;
    std::shared_ptr<platform::ui::Button> addrBtn;
    std::vector<std::string> bannerURLsArray;
    std::vector<ClassifyNaviModel> classifyNaviArray;
    std::vector<GoodsModel> dataArr1;
    /// The keywords, oldest first, as last read or written.
    std::vector<std::string> goodsSearchHistorys;

    /// The category block's height for `count` entries: lines of four, 82 each, and 21.
    static double classifyRowHeight(std::size_t count);

    void leftBtnClick();
    void refreshData();
    void clearSearchHistory();
    /// Sets the address title and puts the arrow picture (when there is one) right of it.
    void setAddressTitle(const std::string& title);

    // Search bars.
    bool searchBarShouldBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarTextDidBeginEditing(platform::ui::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(platform::ui::SearchBar& searchBar) override;

    // Banner.
    long numberOfPagesInCarousel(platform::ui::BannerCarousel& carousel) override;
    std::string urlOfPage(platform::ui::BannerCarousel& carousel, long index) override;
    platform::ui::ImagePtr placeholderImageOfPage(platform::ui::BannerCarousel& carousel,
                                                  long index) override;
    void didSelectPage(platform::ui::BannerCarousel& carousel, long index) override;

    // Rows.
    void classifyNaviCellBtnClick(platform::ui::Button& sender) override;
    void goodsListCellBtnClick(platform::ui::Button& sender) override;
    void passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) override;
    void didChangeAuthorizationStatus(platform::services::LocationManager& manager, int status) override;
    void didFailWithError(platform::services::LocationManager& manager,
                          const platform::foundation::Error& error) override;

    // Both tables: the page's and the history.
    long numberOfSectionsInTableView(platform::ui::TableView& tableView) override;
    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  protected:
    void loadView() override;
    void viewDidLoad() override;

  private:
    std::shared_ptr<HomeVC> self();
    void initBarButtonItem();
    void initMSearchBar();
    void adjustSearchResultsTBView();
    void configBannerScrollView();
    void initSampleData();
    void showSearchHistory();
    void hideSearchHistory();
    void startLocating();
    void geocoded(const platform::services::ReverseGeoCodeResult& result);
    bool isHistory(const platform::ui::TableView& tableView) const;
    long goodsRows() const;

    std::shared_ptr<ClassifyNaviCell> classifyCell_;
    /// The arrow right of the address; only the map path that nothing starts would set one.
    platform::ui::ImagePtr btnImage_;
};

}  // namespace vomo
