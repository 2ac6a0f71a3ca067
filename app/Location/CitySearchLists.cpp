/*
 * Drives the city list and the place-search list that lie over an address picker. The object owns
 * neither list's data: it writes into vectors the screen owns through references, and it becomes
 * the data source and delegate of both tables. Every table callback tells the two tables apart by
 * identity through `isCities`. Cities flow from a reply through `servedCities` into `openCities`.
 * Places flow from a search built by `searchOption` into `showPlaces`, and a tapped place row is
 * handed back to the screen, which can turn the place into a location with `placeModel`.
 */
#include "app/Location/CitySearchLists.h"

#include <nlohmann/json.hpp>
#include <numbers>

#include "app/Location/SavedAddressList.h"
#include "app/Models/LocationModel.h"
#include "app/Models/Utils.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

using platform::ui::AffineTransform;
using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Rect;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;
namespace services = platform::services;

namespace {

constexpr double kHeaderHeight = 40;
constexpr double kPlaceRowHeight = 55;
// The smallest positive height: the table's "none" for a header or footer.

}  // namespace

CitySearchLists::CitySearchLists(Look look, std::shared_ptr<TableView> citiesTable,
                                 std::shared_ptr<TableView> placesTable,
                                 std::shared_ptr<platform::ui::Button> cityButton,
                                 std::vector<std::shared_ptr<LocationModel>>& cities,
                                 std::vector<services::MapPoiInfo>& places, Actions actions)
    : look_(std::move(look)),
      citiesTable_(std::move(citiesTable)),
      placesTable_(std::move(placesTable)),
      cityButton_(std::move(cityButton)),
      cities_(cities),
      places_(places),
      actions_(std::move(actions)) {
    // The city cells come from a registered prototype in the style chosen by `look_`. Because of
    // this, the index-path dequeue in `cellForRowAtIndexPath` always yields a cell for them.
    citiesTable_->registerPrototype(
        kCitiesCellIdentifier,
        [style = look_.cityCellStyle](const std::string& id) { return TableViewCell::create(style, id); });
    // One object serves both tables, so each callback branches on `isCities`.
    for (const auto& table : {citiesTable_, placesTable_}) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
}

CitySearchLists::~CitySearchLists() {
    // The close timer's callback captures `this`, so it is stopped before the object goes away.
    if (closeTimer_) {
        closeTimer_->invalidate();
    }
    for (const auto& table : {citiesTable_, placesTable_}) {
        // The data source and delegate are cleared only while they still point here, so another
        // object that has since taken a table is left attached.
        if (table->dataSource() == this) {
            table->setDataSource(nullptr);
        }
        if (table->delegate() == this) {
            table->setDelegate(nullptr);
        }
    }
}

bool CitySearchLists::isCities(const TableView& tableView) const {
    return &tableView == citiesTable_.get();
}

// Cities.

std::vector<std::shared_ptr<LocationModel>> CitySearchLists::servedCities(const nlohmann::json& reply) {
    auto cities = platform::foundation::sharedObjectArrayWithKeyValuesArray<LocationModel>(
        SavedAddressList::listInReply(reply));
    for (auto& city : cities) {
        // The list cells and `cityChosen` both read `city`, so each served city copies its
        // `cityName` into it.
        city->city = city->cityName;
    }
    return cities;
}

bool CitySearchLists::openCities(std::vector<std::shared_ptr<LocationModel>> cities) {
    // The cities are stored, and the places hidden, even when the list is already open. In that
    // case the call returns false without turning the arrow or reloading the table.
    cities_ = std::move(cities);
    placesTable_->setHidden(true);
    if (!citiesTable_->isHidden()) {
        return false;
    }
    // A rotation by pi turns the arrow upside down. `closeCities` puts it back with the identity
    // transform.
    cityButton_->imageView().setTransform(AffineTransform::makeRotation(std::numbers::pi));
    citiesTable_->setHidden(false);
    citiesTable_->reloadData();
    Utils::showViewSlowly(*citiesTable_, 0.3);
    return true;
}

void CitySearchLists::closeCities() {
    cityButton_->imageView().setTransform(AffineTransform::identity());
    // The completion holds the table only weakly. Alpha goes back to 1 after hiding, so the next
    // `openCities` shows the list fully opaque.
    std::weak_ptr<TableView> weakList = citiesTable_;
    View::animateWithDuration(
        0.2, [list = citiesTable_] { list->setAlpha(0); },
        [weakList](bool) {
            if (auto list = weakList.lock()) {
                list->setHidden(true);
                list->setAlpha(1);
            }
        });
}

void CitySearchLists::setCityTitle(platform::ui::Button& button, const platform::ui::ImagePtr& image,
                                   const std::string& title) {
    button.setTitle(title, platform::ui::Control::Normal);
    button.setImage(image, platform::ui::Control::Normal);
    const double titleWidth =
        platform::ui::TextMetric::widthOfText(title, platform::ui::Font::systemFontOfSize(15));
    const double buttonWidth = button.frame().size.width;
    const double imageWidth = image ? image->size().width : 0;
    // The image is pushed right by the title's width plus 5, but never past the button's width
    // minus 10. For a 100-wide button, a 60-wide title gives a shift of 65 and a 120-wide title
    // gives 90. The title inset moves the title left by the image's width.
    const double shift = titleWidth > buttonWidth ? buttonWidth - 10 : titleWidth + 5;
    button.titleEdgeInsets = {0, -imageWidth, 0, imageWidth};
    button.imageEdgeInsets = {0, shift, 0, -shift};
}

// Places.

services::CitySearchOption CitySearchLists::searchOption(const std::string& city,
                                                         const std::string& keyword) {
    services::CitySearchOption option;
    option.city = city;
    option.keyword = keyword;
    // Only the first page is requested, holding at most 50 places.
    option.pageIndex = 0;
    option.pageCapacity = kSearchPageCapacity;
    return option;
}

bool CitySearchLists::showPlaces(const std::vector<services::MapPoiInfo>& found) {
    // An empty result leaves `places_` and the table as they were.
    if (found.empty()) {
        return false;
    }
    places_ = found;
    placesTable_->setHidden(false);
    placesTable_->reloadData();
    return true;
}

std::shared_ptr<LocationModel> CitySearchLists::placeModel(const services::MapPoiInfo& place,
                                                           const services::MapAddressComponent& regions) {
    auto model = std::make_shared<LocationModel>();
    model->province = regions.province;
    model->city = place.city;
    // An empty district from the geocode leaves the model's district as constructed.
    if (!regions.district.empty()) {
        model->district = regions.district;
    }
    model->address = place.address;
    model->addressName = place.name;
    model->name = place.name;
    model->latitude = place.pt.latitude;
    model->longitude = place.pt.longitude;
    return model;
}

// Tables.

long CitySearchLists::numberOfRowsInSection(TableView& tableView, long) {
    // The section is ignored; each list is one run of rows.
    return static_cast<long>(isCities(tableView) ? cities_.size() : places_.size());
}

std::shared_ptr<TableViewCell> CitySearchLists::cellForRowAtIndexPath(TableView& tableView,
                                                                      IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (isCities(tableView)) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(kCitiesCellIdentifier, indexPath);
        // The bounds check keeps a row index beyond `cities_` from reading past its end. Such a
        // row returns the cell unfilled.
        if (cell && row < cities_.size()) {
            cell->textLabel().setText(cities_[row]->city.value_or(""));
            // The detail text is cleared when the cell style has a detail label, so a reused cell
            // shows no old text.
            if (auto* detail = cell->detailTextLabel()) {
                detail->setText("");
            }
        }
        return cell;
    }
    auto cell = tableView.dequeueReusableCellWithIdentifier(look_.placeCellIdentifier);
    // Place cells use the screen's identifier and the plain dequeue. On a miss, a new Subtitle
    // cell is made so the address can show under the name.
    if (!cell) {
        cell = TableViewCell::create(TableViewCell::Style::Subtitle, look_.placeCellIdentifier);
    }
    if (row < places_.size()) {
        cell->textLabel().setText(places_[row].name);
        if (auto* detail = cell->detailTextLabel()) {
            detail->setText(places_[row].address);
        }
    }
    return cell;
}

std::optional<std::string> CitySearchLists::titleForHeaderInSection(TableView& tableView, long section) {
    // The cities' line appears either as the section title or as the view built below, never both.
    // `heightForHeaderInSection` gives section 0 of the cities 40 points either way.
    if (isCities(tableView) && section == 0 && !look_.cityHeaderAsView) {
        return kCitiesHeader;
    }
    return std::nullopt;
}

std::shared_ptr<View> CitySearchLists::viewForHeaderInSection(TableView& tableView, long section) {
    if (!isCities(tableView) || section != 0 || !look_.cityHeaderAsView) {
        return nullptr;
    }
    const double width = tableView.bounds().size.width;
    auto header = View::create(Rect{{0, 0}, {width, kHeaderHeight}});
    header->setBackgroundColor(Color::clearColor());
    auto label = platform::ui::Label::create(Rect{{15, 15}, {width - 16, 20}});
    label->setBackgroundColor(Color::clearColor());
    label->textColor = Color::grayColor();
    label->font = platform::ui::Font::systemFontOfSize(14);
    label->setText(kCitiesHeader);
    header->addSubview(label);
    return header;
}

double CitySearchLists::heightForRowAtIndexPath(TableView& tableView, IndexPath) {
    return isCities(tableView) ? look_.cityRowHeight : kPlaceRowHeight;
}

double CitySearchLists::heightForHeaderInSection(TableView& tableView, long section) {
    return isCities(tableView) && section == 0 ? kHeaderHeight : platform::ui::TableView::kNoHeight;
}

double CitySearchLists::heightForFooterInSection(TableView&, long) {
    return platform::ui::TableView::kNoHeight;
}

void CitySearchLists::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    // Deselecting with animation keeps the tapped row from staying highlighted.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!isCities(tableView)) {
        // The screen gets only the index path and reads the place from its own `places_`.
        if (row < places_.size() && actions_.placeChosen) {
            actions_.placeChosen(indexPath);
        }
        return;
    }
    if (row >= cities_.size()) {
        return;
    }
    // The city is reported first, and the list is closed 0.1 seconds later. A new tap cancels any
    // pending close, so only one close runs. The callback captures `this`, and the destructor
    // stops the timer.
    if (actions_.cityChosen) {
        actions_.cityChosen(cities_[row]->city.value_or(""));
    }
    if (closeTimer_) {
        closeTimer_->invalidate();
    }
    closeTimer_ = platform::foundation::MainLoop::main().scheduleTimer(0.1, false,
                                                                       [this](platform::foundation::Timer&) {
                                                                           if (actions_.closeCities) {
                                                                               actions_.closeCities();
                                                                           }
                                                                       });
}

}  // namespace vomo
