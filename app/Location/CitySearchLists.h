#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/MapRecords.h"
#include "platform/services/PoiSearch.h"
#include "platform/ui/Image.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

namespace platform::foundation {
class Timer;
}

namespace platform::ui {
class Button;
class TableView;
}  // namespace platform::ui

namespace vomo {

class LocationModel;

/// The two lists both address pickers (the map picker and the current-location picker) lay over their
/// screen below the search row: the served cities, opened from the city button, and the places a keyword
/// search found. It is the data source and delegate of both tables (until it goes) and shows the screen's
/// own lists of cities and places, which it fills; the screen lays the tables out, owns this object and
/// says what a tapped row does.
class CitySearchLists final : public platform::ui::TableViewDataSource,
                              public platform::ui::TableViewDelegate {
  public:
    static constexpr const char* kCitiesCellIdentifier = "CitiesCell";
    static constexpr const char* kCitiesHeader = "*切换城市搜索(目前服务只覆盖了以下城市)";
    static constexpr int kSearchPageCapacity = 50;

    /// Where the two pickers' lists look different.
    struct Look {
        platform::ui::TableViewCell::Style cityCellStyle = platform::ui::TableViewCell::Style::Default;
        double cityRowHeight = 44;
        /// The line above the cities as a view of its own, rather than as the section's title.
        bool cityHeaderAsView = false;
        std::string placeCellIdentifier;
    };
    struct Actions {
        /// A city was tapped; the list is closed a moment later with `closeCities`.
        std::function<void(const std::string& city)> cityChosen;
        /// The place at this row of the places was tapped.
        std::function<void(platform::ui::IndexPath indexPath)> placeChosen;
        /// How the screen closes its city list.
        std::function<void()> closeCities;
    };

    CitySearchLists(Look look, std::shared_ptr<platform::ui::TableView> citiesTable,
                    std::shared_ptr<platform::ui::TableView> placesTable,
                    std::shared_ptr<platform::ui::Button> cityButton,
                    std::vector<std::shared_ptr<LocationModel>>& cities,
                    std::vector<platform::services::MapPoiInfo>& places, Actions actions);
    ~CitySearchLists() override;
    CitySearchLists(const CitySearchLists&) = delete;
    CitySearchLists& operator=(const CitySearchLists&) = delete;

    /// The served cities of a city-list reply ("obj" a list or the text of one), each named by its
    /// `cityName`.
    static std::vector<std::shared_ptr<LocationModel>> servedCities(const nlohmann::json& reply);
    /// Shows `cities`; the places hide and a closed list opens, its button's arrow turned up. Returns
    /// whether the list opened.
    bool openCities(std::vector<std::shared_ptr<LocationModel>> cities);
    /// Turns the arrow back and fades the city list out.
    void closeCities();

    /// The search for `keyword` in `city`, one page of places.
    static platform::services::CitySearchOption searchOption(const std::string& city,
                                                             const std::string& keyword);
    /// Shows the places found; a search that found nothing keeps the places shown, so every row shown can
    /// still be picked. Returns whether there were places to show.
    bool showPlaces(const std::vector<platform::services::MapPoiInfo>& found);

    /// A searched place as a location: its own city, address, name and point, the province and (when
    /// known) the district its geocode found.
    static std::shared_ptr<LocationModel> placeModel(const platform::services::MapPoiInfo& place,
                                                     const platform::services::MapAddressComponent& regions);
    /// Shows `title` on `button` with the arrow `image` just right of it.
    static void setCityTitle(platform::ui::Button& button, const platform::ui::ImagePtr& image,
                             const std::string& title);

    long numberOfRowsInSection(platform::ui::TableView& tableView, long section) override;
    std::shared_ptr<platform::ui::TableViewCell> cellForRowAtIndexPath(
        platform::ui::TableView& tableView, platform::ui::IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(platform::ui::TableView& tableView,
                                                       long section) override;
    std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView& tableView,
                                                               long section) override;
    double heightForRowAtIndexPath(platform::ui::TableView& tableView,
                                   platform::ui::IndexPath indexPath) override;
    double heightForHeaderInSection(platform::ui::TableView& tableView, long section) override;
    double heightForFooterInSection(platform::ui::TableView& tableView, long section) override;
    void didSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                 platform::ui::IndexPath indexPath) override;

  private:
    bool isCities(const platform::ui::TableView& tableView) const;

    Look look_;
    std::shared_ptr<platform::ui::TableView> citiesTable_;
    std::shared_ptr<platform::ui::TableView> placesTable_;
    std::shared_ptr<platform::ui::Button> cityButton_;
    std::vector<std::shared_ptr<LocationModel>>& cities_;
    std::vector<platform::services::MapPoiInfo>& places_;
    Actions actions_;
    std::shared_ptr<platform::foundation::Timer> closeTimer_;
};

}  // namespace vomo
