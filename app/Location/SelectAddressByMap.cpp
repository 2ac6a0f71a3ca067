/*
 * Runs the map address picker. viewDidLoad starts the location service, and its first fix centres
 * the map, adds the pin image and asks the reverse geocoder about that point. After the first
 * region-will-change, every map move asks again. onGetReverseGeoCodeResult either hands back a
 * searched place, when selectIndexPath is set, or refills dataArray with the nearby places shown
 * in mTableView. CitySearchLists draws the keyword results and the served-city list from
 * searchPOIArr and supportCitiesArr, while this screen hides or shows the map and place table
 * around them. A loading indicator goes up before each request and comes down on its answer or
 * when the request fails to send.
 */
#include "app/Location/SelectAddressByMap.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Common/CurrentPlaceLocator.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/CitySearchLists.h"
#include "app/Location/SelectAddressByMapDelegate.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetric.h"
#include "platform/ui/View.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace services = platform::services;
using platform::ui::AffineTransform;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::IndexPath;
using platform::ui::Rect;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {

// Shared by the nearby-place rows and the CitySearchLists look, so both lists have the same row
// height.
constexpr double kMapRowHeight = 55;
// The nearby-place section header is given this height just above zero rather than zero.
constexpr double kMapSmallestHeight = 0.000001;

// "%f" prints six decimals: 31.2 becomes "31.200000". Used only for log lines.
std::string fixed(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Formats a size as "{width, height}" for logging.
std::string sizeText(platform::ui::Size size) {
    return "{" + foundation::numberDescription(size.width) + ", " +
           foundation::numberDescription(size.height) + "}";
}

// For names A and B this gives "(\n    A,\n    B\n)", and for an empty list "()".
std::string poiListText(const std::vector<services::MapPoiInfo>& list) {
    std::string text = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += (i == 0 ? "\n    " : ",\n    ") + list[i].name;
    }
    return text + (list.empty() ? ")" : "\n)");
}

}  // namespace

SelectAddressByMap::SelectAddressByMap() = default;

// The delegates are detached first so the map services stop calling into this object. The table,
// search bar and button pointers to this are then cleared, because those views are shared_ptrs
// that may outlive the controller.
SelectAddressByMap::~SelectAddressByMap() {
    setServiceDelegates(false);
    if (locService) {
        locService->stopUserLocationService();
    }
    lists_.reset();
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (mSearchBar) {
        mSearchBar->delegate = nullptr;
    }
    for (const auto& button : {cityBtn, bgClickBtn}) {
        if (button) {
            button->removeTarget(this);
        }
    }
}

// Stacks a 44-tall search strip under the status and navigation bars, then a 260-tall map, then
// the place table filling the rest. The search-results table runs from the strip down, and the
// city table covers the whole view. Example: with top 64 and height 667, the map spans 108–368 and
// the table 368–667 (299 tall).
void SelectAddressByMap::loadView() {
    BaseViewController::loadView();
    setTitle("选择收货地址");
    auto& root = *view();
    const Rect bounds = root.bounds();
    const double width = bounds.size.width;
    const double top = platform::ui::Application::statusBarHeight + platform::ui::NavigationBar::kHeight;

    searchBarCntrView = platform::ui::View::create(Rect{0, top, width, 44});
    searchBarCntrView->setBackgroundColor(Color::whiteColor());
    cityBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{0, 0, 90, 44});
    mSearchBar = platform::ui::SearchBar::create(Rect{90, 0, width - 90, 44});
    mSearchBar->placeholder = "搜索小区、写字楼、学校等";
    mSearchBar->delegate = this;
    searchBarCntrView->addSubview(cityBtn);
    searchBarCntrView->addSubview(mSearchBar);

    const double mapTop = top + 44;
    const double mapHeight = 260;
    baiduMapView = services::MapView::create(Rect{0, mapTop, width, mapHeight});
    mTableView =
        TableView::create(Rect{0, mapTop + mapHeight, width, bounds.size.height - mapTop - mapHeight});
    // The results table overlaps the map and place table; it is shown only while search results
    // are up.
    searchResultsTableView = TableView::create(Rect{0, top, width, bounds.size.height - top});
    citiesTableView = TableView::create(bounds);

    root.addSubview(baiduMapView);
    root.addSubview(mTableView);
    root.addSubview(searchResultsTableView);
    root.addSubview(citiesTableView);
    // Added last so the search strip stays above the overlapping results and city tables.
    root.addSubview(searchBarCntrView);
}

void SelectAddressByMap::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto& root = *view();
    const double width = root.bounds().size.width;
    searchBarCntrView->setClipsToBounds(true);

    // The dimming cover starts hidden, transparent and without a frame; showCover sizes it and
    // inserts it on first use.
    bgClickBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::Custom);
    bgClickBtn->tag = kCoverTag;
    bgClickBtn->setHidden(true);
    bgClickBtn->setAlpha(0);
    bgClickBtn->addTarget(this, "removeBgClickBtn", Control::TouchUpInside,
                          [this](Control&) { removeBgClickBtn(); });

    const double statusBar = platform::ui::Application::statusBarHeight;
    // The city table starts at y 0, so this inset keeps its rows clear of the bars and the strip.
    citiesTableView->contentInset.top = statusBar + 84;
    citiesTableView->scrollIndicatorInsets.top = statusBar + 84;
    citiesTableView->setHidden(true);
    // The results table already starts at the strip's top, so it needs only a 40 inset.
    searchResultsTableView->contentInset.top = 40;
    searchResultsTableView->scrollIndicatorInsets.top = 40;
    searchResultsTableView->setHidden(true);

    myTitleView = platform::ui::View::create(Rect{50, 0, width - 120, platform::ui::NavigationBar::kHeight});
    myTitleView->setBackgroundColor(Color::clearColor());
    myTitleView->autoresizingMask = platform::ui::View::FlexibleWidth;
    navigationItem().setTitleView(myTitleView);

    btnImage = platform::ui::Image::imageNamed("downarrow");
    cityBtn->setImage(btnImage, Control::Normal);
    cityBtn->titleLabel().lineBreakMode = platform::ui::LineBreakMode::TruncatingMiddle;
    cityBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(15);
    cityBtn->setTitleColor(Color::blackColor(), Control::Normal);
    cityBtn->tintColor = Color::blackColor();
    cityBtn->accessibilityLabel = "切换城市";
    cityBtn->addTarget(this, "cityBtnClick:", Control::TouchUpInside, [this](Control&) { cityBtnClick(); });

    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // Unlike the current-location picker's, the city list names its cities in a section title, on rows
    // as tall as the places'.
    CitySearchLists::Actions actions;
    // Picking a city only records it for keyword search and retitles the button; the map stays
    // where it is.
    actions.cityChosen = [this](const std::string& city) {
        selectedCity = city;
        setCityTitle(city);
    };
    // The row is stored before the lookup so that onGetReverseGeoCodeResult hands that place back
    // instead of refreshing the nearby list.
    actions.placeChosen = [this](IndexPath indexPath) {
        selectIndexPath = indexPath;
        reverseGeocodeSearch(searchPOIArr[static_cast<std::size_t>(indexPath.row)].pt);
    };
    actions.closeCities = [this] { closeCityList(); };
    // CitySearchLists receives the city and results tables, the city button, both arrays and these
    // actions. It owns the drawing and selection of those two lists.
    lists_ = std::make_unique<CitySearchLists>(
        CitySearchLists::Look{TableViewCell::Style::Subtitle, kMapRowHeight, false, "SearchPOICell"},
        citiesTableView, searchResultsTableView, cityBtn, supportCitiesArr, searchPOIArr, std::move(actions));
    dataArray.clear();
    searchPOIArr.clear();
    supportCitiesArr.clear();
    // False here means the map's settling before any region-will-change triggers no lookup.
    regionWillChange_ = false;

    // The services are created here, but their delegates are attached only in viewWillAppear and
    // detached in viewWillDisappear.
    locService = std::make_unique<services::UserLocationService>();
    geocodesearch = std::make_unique<services::ReverseGeoCoder>();
    poisearch = std::make_unique<services::PoiSearch>();
    locService->startUserLocationService();

    baiduMapView->setZoomLevel(16);
    baiduMapView->showsUserLocation = false;
    baiduMapView->userTrackingMode = services::MapView::UserTrackingMode::None;
    baiduMapView->showsUserLocation = true;
    services::LocationViewDisplayParam param;
    param.locationViewOffsetX = 0;
    param.locationViewOffsetY = 0;
    param.isAccuracyCircleShow = false;
    param.isRotateAngleValid = false;
    baiduMapView->updateLocationViewWithParam(param);
}

// Each service is null-checked because the destructor can run before viewDidLoad has created them.
void SelectAddressByMap::setServiceDelegates(bool on) {
    if (baiduMapView) {
        baiduMapView->setDelegate(on ? this : nullptr);
    }
    if (locService) {
        locService->setDelegate(on ? this : nullptr);
    }
    if (geocodesearch) {
        geocodesearch->setDelegate(on ? this : nullptr);
    }
    if (poisearch) {
        poisearch->setDelegate(on ? this : nullptr);
    }
}

void SelectAddressByMap::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    baiduMapView->viewWillAppear();
    setServiceDelegates(true);
}

void SelectAddressByMap::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    baiduMapView->showsUserLocation = false;
    baiduMapView->removeAllAnnotations();
    baiduMapView->viewWillDisappear();
    locService->stopUserLocationService();
    setServiceDelegates(false);
}

void SelectAddressByMap::didUpdateUserLocation(services::UserLocationService& service,
                                               const services::UserLocation& location) {
    // Stopped after the first fix, so the map recentres only once per start; errorBtnClick is what
    // starts it again.
    service.stopUserLocationService();
    foundation::logLine("SelectAddressByMap->我的经纬度 lat " + fixed(location.coordinate.latitude) +
                        ",long " + fixed(location.coordinate.longitude));
    baiduMapView->updateLocationData(location);
    reverseGeocodeSearch(location.coordinate);
    baiduMapView->setCenterCoordinate(location.coordinate);
    // The pin image is created only once and is placed 100 points above the map's centre.
    if (!baiduMapCentenImgV) {
        baiduMapCentenImgV = platform::ui::ImageView::create(Rect{0, 0, 44, 76});
        baiduMapCentenImgV->setImage(platform::ui::Image::imageNamed("redPin_lift"));
        baiduMapView->addSubview(baiduMapCentenImgV);
        const auto centre = baiduMapView->center();
        baiduMapCentenImgV->setCenter({centre.x, centre.y - 100});
    }
}

void SelectAddressByMap::didFailToLocateUserWithError(services::UserLocationService&,
                                                      const foundation::Error&) {
    foundation::logLine("location error");
}

// Set once and never cleared, so after the first region-will-change every region-did-change runs a
// lookup.
void SelectAddressByMap::regionWillChangeAnimated(services::MapView&, bool) {
    regionWillChange_ = true;
}

void SelectAddressByMap::regionDidChangeAnimated(services::MapView& mapView, bool) {
    if (!regionWillChange_) {
        return;
    }
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    const auto centre = mapView.centerCoordinate();
    foundation::logLine("mapStatusDidChanged pt.latitude :" + fixed(centre.latitude));
    foundation::logLine("mapStatusDidChanged pt.longitude :" + fixed(centre.longitude));
    // A false return means the request was not sent and no answer will come, so the indicator is
    // hidden here.
    if (geocodesearch->reverseGeoCode(centre)) {
        foundation::logLine("拖动地图反geo检索发送成功");
    } else {
        foundation::logLine("拖动地图反geo检索发送失败");
        VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    }
}

void SelectAddressByMap::reverseGeocodeSearch(services::LocationCoordinate2D point) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    if (geocodesearch->reverseGeoCode(point)) {
        foundation::logLine("反geo检索发送成功");
    } else {
        VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
        foundation::logLine("反geo检索发送失败");
    }
}

// The error code is ignored. An empty address is treated as a failed lookup: the pending pick is
// dropped and the error is shown with kErrorLocateFailed, which errorBtnClick checks before
// relocating.
void SelectAddressByMap::onGetReverseGeoCodeResult(services::ReverseGeoCoder&,
                                                   const services::ReverseGeoCodeResult& result, int) {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    const auto& detail = result.addressDetail;
    foundation::logLine("searcher :ReverseGeoCoder");
    foundation::logLine("result.address :" + result.address + ":");
    foundation::logLine("result.poiList :" + poiListText(result.poiList) + ":");
    foundation::logLine("result.addressDetail.streetName :" + detail.streetName + ":");
    foundation::logLine("result.addressDetail.streetNumber :" + detail.streetNumber + ":");
    if (result.address.empty()) {
        selectIndexPath.reset();
        setCityTitle("定位错误");
        showError(kErrorLocateFailed, "重新定位", "定位错误，请检查网络设置或重新定位");
        return;
    }
    // The city of each successful lookup becomes the keyword-search city until the city list picks
    // another.
    selectedCity = CurrentPlaceLocator::cityOf(detail);
    setCityTitle(*selectedCity);

    // The pending search pick is cleared before use so that later map moves refresh the list
    // again. The row is rechecked because searchPOIArr may have been replaced since the tap. In
    // this case dataArray is left as it was.
    if (selectIndexPath) {
        const auto row = static_cast<std::size_t>(selectIndexPath->row);
        selectIndexPath.reset();
        if (row < searchPOIArr.size()) {
            handBack(CitySearchLists::placeModel(searchPOIArr[row], detail));
        }
        return;
    }
    // Every nearby place gets the lookup's province, city, district and street, and the place's
    // own address in both address and addressName.
    dataArray.clear();
    for (const auto& poi : result.poiList) {
        auto model = std::make_shared<LocationModel>();
        model->province = detail.province;
        model->city = detail.city;
        model->district = detail.district;
        model->streetName = detail.streetName;
        model->address = poi.address;
        model->addressName = poi.address;
        model->name = poi.name;
        model->latitude = poi.pt.latitude;
        model->longitude = poi.pt.longitude;
        dataArray.push_back(model);
    }
    mTableView->reloadData();
    selectIndexPath.reset();
}

// With no delegate left, the screen stays open. Otherwise the model is handed over before the pop.
void SelectAddressByMap::handBack(const std::shared_ptr<LocationModel>& model) {
    auto receiver = delegate.lock();
    if (!receiver) {
        return;
    }
    receiver->selectAddressByMapPoiCellClick(model);
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

// Both sizes are measured only for the log lines; the button itself is set by
// CitySearchLists::setCityTitle.
void SelectAddressByMap::setCityTitle(const std::string& title) {
    const platform::ui::Size titleSize =
        platform::ui::TextMetric::sizeOfText(title, platform::ui::Font::systemFontOfSize(15));
    const platform::ui::Size imageSize = btnImage ? btnImage->size() : platform::ui::Size{};
    foundation::logLine("SwitchAddressVC->titleSize :" + sizeText(titleSize));
    foundation::logLine("ConsigneeAddressVC->self.btnImage.size :" + sizeText(imageSize));
    CitySearchLists::setCityTitle(*cityBtn, btnImage, title);
}

void SelectAddressByMap::errorBtnClick(platform::ui::Responder*) {
    // The error view is shared with other statuses; only a failed location restarts locating here.
    if (errorStatus != kErrorLocateFailed) {
        return;
    }
    // The delegate is reattached before starting, so the new fix reaches this screen even after
    // viewWillDisappear cleared it.
    locService->setDelegate(this);
    locService->startUserLocationService();
    errorLbl->setHidden(true);
    errorBtn->setHidden(true);
}

// Keyword search.

void SelectAddressByMap::showCover() {
    auto& root = *view();
    // The cover spans from the bottom of the search strip to the bottom of the view, leaving the
    // strip usable.
    const double top = searchBarCntrView->frame().origin.y + searchBarCntrView->frame().size.height;
    bgClickBtn->setFrame(Rect{0, top, root.bounds().size.width, root.bounds().size.height - top});
    if (bgClickBtn->superview() == nullptr) {
        root.addSubview(bgClickBtn);
    }
    // Brought to the front on every show so it covers tables made visible since it was added.
    root.bringSubviewToFront(bgClickBtn.get());
    bgClickBtn->setHidden(false);
    // The shared_ptr copy keeps the cover alive for the animation.
    auto cover = bgClickBtn;
    platform::ui::View::animateWithDuration(0.3, [cover] {
        cover->setBackgroundColor(Color::blackColor());
        cover->setAlpha(0.3);
    });
}

void SelectAddressByMap::removeBgClickBtn() {
    auto cover = bgClickBtn;
    // Fades the cover out; the completion hides it only if no new showCover raised its alpha
    // again.
    platform::ui::View::animateWithDuration(
        0.3,
        [cover] {
            cover->setAlpha(0);
            cover->setBackgroundColor(Color::clearColor());
        },
        [cover](bool) {
            // A cover shown again while this one faded stays.
            if (cover->alpha() == 0) {
                cover->setHidden(true);
            }
        });
    mSearchBar->resignFirstResponder();
    // The search text is emptied only when there is something to clear.
    if (!mSearchBar->text().empty()) {
        mSearchBar->setText("");
    }
}

// Starting to type closes the city list, brings back the map, hides old results and resets the
// city arrow before dimming the rest.
void SelectAddressByMap::searchBarTextDidBeginEditing(platform::ui::SearchBar&) {
    if (!citiesTableView->isHidden()) {
        closeCityList();
    }
    baiduMapView->setHidden(false);
    searchResultsTableView->setHidden(true);
    cityBtn->imageView().setTransform(AffineTransform::identity());
    showCover();
}

// Searches in selectedCity, or in "" when no city is known yet. The cover is removed whether or
// not the request was sent.
void SelectAddressByMap::searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    if (poisearch->poiSearchInCity(
            CitySearchLists::searchOption(selectedCity.value_or(""), searchBar.text()))) {
        foundation::logLine("城市内检索发送成功");
    } else {
        VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
        foundation::logLine("城市内检索发送失败");
    }
    removeBgClickBtn();
}

void SelectAddressByMap::onGetPoiResult(services::PoiSearch&, const services::PoiResult& result, int) {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    foundation::logLine("百度地图搜索poi :" + poiListText(result.poiInfoList));
    // When showPlaces returns false, the map and place table stay visible and the cover stays as
    // it is.
    if (!lists_->showPlaces(result.poiInfoList)) {
        return;
    }
    baiduMapView->setHidden(true);
    mTableView->setHidden(true);
    removeBgClickBtn();
}

// City list.

void SelectAddressByMap::cityBtnClick() {
    // The city table's visibility decides between fetching the list and closing it.
    if (citiesTableView->isHidden()) {
        getSupportCities();
    } else {
        closeCityList();
    }
}

void SelectAddressByMap::getSupportCities() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // shared_from_this needs this screen to be owned by a shared_ptr. The weak copy lets a reply
    // that arrives after the screen is gone do nothing.
    std::weak_ptr<SelectAddressByMap> weak = std::static_pointer_cast<SelectAddressByMap>(shared_from_this());
    requestManager->requestGetSupportCitiesCompletion(
        [weak](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            // On failure an alert tagged kCitiesAlertTag is shown; clickedButtonAtIndex retries on
            // any button of that alert.
            if (error) {
                auto alert =
                    platform::ui::AlertView::create("温馨提示", "加载城市列表失败，请重试", self, "重试");
                alert->setTag(kCitiesAlertTag);
                alert->show();
                return;
            }
            // The map and place table are hidden only when openCities reports that the list was
            // shown.
            if (self->lists_->openCities(CitySearchLists::servedCities(reply))) {
                self->mTableView->setHidden(true);
                self->baiduMapView->setHidden(true);
            }
            self->removeBgClickBtn();
        });
}

// The map and place table are shown again before CitySearchLists hides the city table.
void SelectAddressByMap::closeCityList() {
    baiduMapView->setHidden(false);
    mTableView->setHidden(false);
    lists_->closeCities();
}

void SelectAddressByMap::clickedButtonAtIndex(platform::ui::AlertView& alertView, long) {
    if (alertView.tag() == kCitiesAlertTag) {
        getSupportCities();
    }
}

// The places around the pin.

long SelectAddressByMap::numberOfRowsInSection(TableView&, long) {
    // This source serves only mTableView, so the rows are the nearby places from the last lookup.
    return static_cast<long>(dataArray.size());
}

std::shared_ptr<TableViewCell> SelectAddressByMap::cellForRowAtIndexPath(TableView& tableView,
                                                                         IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // "MapPOICell" keeps these cells apart from the "SearchPOICell" rows of the search results.
    auto cell = tableView.dequeueReusableCellWithIdentifier("MapPOICell");
    if (!cell) {
        cell = TableViewCell::create(TableViewCell::Style::Subtitle, "MapPOICell");
    }
    if (row < dataArray.size()) {
        cell->textLabel().setText(dataArray[row]->name.value_or(""));
        // detailTextLabel returns a pointer, so it is checked before setting the street.
        if (auto* detail = cell->detailTextLabel()) {
            detail->setText(dataArray[row]->streetName.value_or(""));
        }
    }
    return cell;
}

double SelectAddressByMap::heightForRowAtIndexPath(TableView&, IndexPath) {
    return kMapRowHeight;
}

double SelectAddressByMap::heightForHeaderInSection(TableView&, long) {
    return kMapSmallestHeight;
}

void SelectAddressByMap::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    // Deselected with animation, then a row within dataArray is handed back directly with no
    // further lookup.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataArray.size()) {
        handBack(dataArray[row]);
    }
}

}  // namespace vomo
