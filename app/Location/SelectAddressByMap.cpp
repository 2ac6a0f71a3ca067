#include "app/Location/SelectAddressByMap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>

#include "app/Common/VomoLoadingView.h"
#include "app/Location/SavedAddressList.h"
#include "app/Location/SelectAddressByMapDelegate.h"
#include "app/Models/LocationModel.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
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

constexpr double kRowHeight = 55;
constexpr double kSmallestHeight = 0.000001;
constexpr double kNavigationBarHeight = 44;
constexpr const char* kCitiesHeader = "*切换城市搜索(目前服务只覆盖了以下城市)";

std::string fixed(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

std::string sizeText(platform::ui::Size size) {
    return "{" + foundation::numberDescription(size.width) + ", " +
           foundation::numberDescription(size.height) + "}";
}

std::string poiListText(const std::vector<services::MapPoiInfo>& list) {
    std::string text = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += (i == 0 ? "\n    " : ",\n    ") + list[i].name;
    }
    return text + (list.empty() ? ")" : "\n)");
}

bool containsIgnoringCase(std::string text, std::string part) {
    const auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    };
    lower(text);
    lower(part);
    return text.find(part) != std::string::npos;
}

std::shared_ptr<TableViewCell> subtitleCell(TableView& tableView, const std::string& identifier) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    return cell ? cell : TableViewCell::create(TableViewCell::Style::Subtitle, identifier);
}

void showCellTexts(TableViewCell& cell, const std::string& title, const std::string& subtitle) {
    cell.textLabel().setText(title);
    if (auto* detail = cell.detailTextLabel()) {
        detail->setText(subtitle);
    }
}

}  // namespace

SelectAddressByMap::~SelectAddressByMap() {
    setServiceDelegates(false);
    if (locService) {
        locService->stopUserLocationService();
    }
    if (closeCitiesTimer_) {
        closeCitiesTimer_->invalidate();
    }
    for (const auto& table : {mTableView, searchResultsTableView, citiesTableView}) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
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

void SelectAddressByMap::loadView() {
    BaseViewController::loadView();
    setTitle("选择收货地址");
    auto& root = *view();
    const Rect bounds = root.bounds();
    const double width = bounds.size.width;
    const double top = platform::ui::Application::statusBarHeight + kNavigationBarHeight;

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
    searchResultsTableView = TableView::create(Rect{0, top, width, bounds.size.height - top});
    citiesTableView = TableView::create(bounds);
    citiesTableView->registerPrototype("CitiesCell", [](const std::string& identifier) {
        return TableViewCell::create(TableViewCell::Style::Subtitle, identifier);
    });

    root.addSubview(baiduMapView);
    root.addSubview(mTableView);
    root.addSubview(searchResultsTableView);
    root.addSubview(citiesTableView);
    root.addSubview(searchBarCntrView);
}

void SelectAddressByMap::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto& root = *view();
    const double width = root.bounds().size.width;
    searchBarCntrView->setClipsToBounds(true);

    bgClickBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::Custom);
    bgClickBtn->tag = kCoverTag;
    bgClickBtn->setHidden(true);
    bgClickBtn->setAlpha(0);
    bgClickBtn->addTarget(this, "removeBgClickBtn", Control::TouchUpInside,
                          [this](Control&) { removeBgClickBtn(); });

    const double statusBar = platform::ui::Application::statusBarHeight;
    citiesTableView->contentInset.top = statusBar + 84;
    citiesTableView->scrollIndicatorInsets.top = statusBar + 84;
    citiesTableView->setHidden(true);
    searchResultsTableView->contentInset.top = 40;
    searchResultsTableView->scrollIndicatorInsets.top = 40;
    searchResultsTableView->setHidden(true);

    myTitleView = platform::ui::View::create(Rect{50, 0, width - 120, kNavigationBarHeight});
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

    for (const auto& table : {mTableView, searchResultsTableView, citiesTableView}) {
        table->setDataSource(this);
        table->setDelegate(this);
    }
    dataArray.clear();
    searchPOIArr.clear();
    supportCitiesArr.clear();
    regionWillChange_ = false;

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
    service.stopUserLocationService();
    foundation::logLine("SelectAddressByMap->我的经纬度 lat " + fixed(location.coordinate.latitude) +
                        ",long " + fixed(location.coordinate.longitude));
    baiduMapView->updateLocationData(location);
    reverseGeocodeSearch(location.coordinate);
    baiduMapView->setCenterCoordinate(location.coordinate);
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
    selectedCity = containsIgnoringCase(detail.city, "县级行政单位") ? detail.district : detail.city;
    setCityTitle(*selectedCity);

    if (selectIndexPath) {
        const auto row = static_cast<std::size_t>(selectIndexPath->row);
        selectIndexPath.reset();
        if (row < searchPOIArr.size()) {
            const auto& poi = searchPOIArr[row];
            auto model = std::make_shared<LocationModel>();
            model->province = detail.province;
            model->city = poi.city;
            model->district = detail.district;
            model->address = poi.address;
            model->addressName = poi.name;
            model->name = poi.name;
            model->latitude = poi.pt.latitude;
            model->longitude = poi.pt.longitude;
            handBack(model);
        }
        return;
    }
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

void SelectAddressByMap::setCityTitle(const std::string& title) {
    cityBtn->setTitle(title, Control::Normal);
    const platform::ui::Size titleSize =
        platform::ui::TextMetric::sizeOfText(title, platform::ui::Font::systemFontOfSize(15));
    const platform::ui::Size imageSize = btnImage ? btnImage->size() : platform::ui::Size{};
    foundation::logLine("SwitchAddressVC->titleSize :" + sizeText(titleSize));
    foundation::logLine("ConsigneeAddressVC->self.btnImage.size :" + sizeText(imageSize));
    const double buttonWidth = cityBtn->frame().size.width;
    cityBtn->titleEdgeInsets = {0, -imageSize.width, 0, imageSize.width};
    const double shift = titleSize.width > buttonWidth ? buttonWidth - 10 : titleSize.width + 5;
    cityBtn->imageEdgeInsets = {0, shift, 0, -shift};
}

void SelectAddressByMap::errorBtnClick(platform::ui::Responder*) {
    if (errorStatus != kErrorLocateFailed) {
        return;
    }
    locService->setDelegate(this);
    locService->startUserLocationService();
    errorLbl->setHidden(true);
    errorBtn->setHidden(true);
}

// Keyword search.

void SelectAddressByMap::showCover() {
    auto& root = *view();
    const double top = searchBarCntrView->frame().origin.y + searchBarCntrView->frame().size.height;
    bgClickBtn->setFrame(Rect{0, top, root.bounds().size.width, root.bounds().size.height - top});
    if (bgClickBtn->superview() == nullptr) {
        root.addSubview(bgClickBtn);
    }
    root.bringSubviewToFront(bgClickBtn.get());
    bgClickBtn->setHidden(false);
    auto cover = bgClickBtn;
    platform::ui::View::animateWithDuration(0.3, [cover] {
        cover->setBackgroundColor(Color::blackColor());
        cover->setAlpha(0.3);
    });
}

void SelectAddressByMap::removeBgClickBtn() {
    auto cover = bgClickBtn;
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
    if (!mSearchBar->text().empty()) {
        mSearchBar->setText("");
    }
}

void SelectAddressByMap::searchBarTextDidBeginEditing(platform::ui::SearchBar&) {
    if (!citiesTableView->isHidden()) {
        closeCityList();
    }
    baiduMapView->setHidden(false);
    searchResultsTableView->setHidden(true);
    cityBtn->imageView().setTransform(AffineTransform::identity());
    showCover();
}

void SelectAddressByMap::searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    services::CitySearchOption option;
    option.city = selectedCity.value_or("");
    option.keyword = searchBar.text();
    option.pageIndex = 0;
    option.pageCapacity = kSearchPageCapacity;
    if (poisearch->poiSearchInCity(option)) {
        foundation::logLine("城市内检索发送成功");
    } else {
        VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
        foundation::logLine("城市内检索发送失败");
    }
    removeBgClickBtn();
}

void SelectAddressByMap::onGetPoiResult(services::PoiSearch&, const services::PoiResult& result, int) {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    searchPOIArr = result.poiInfoList;
    foundation::logLine("百度地图搜索poi :" + poiListText(searchPOIArr));
    if (searchPOIArr.empty()) {
        return;
    }
    baiduMapView->setHidden(true);
    mTableView->setHidden(true);
    searchResultsTableView->setHidden(false);
    removeBgClickBtn();
    searchResultsTableView->reloadData();
}

// City list.

void SelectAddressByMap::cityBtnClick() {
    if (citiesTableView->isHidden()) {
        getSupportCities();
    } else {
        closeCityList();
    }
}

void SelectAddressByMap::getSupportCities() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    std::weak_ptr<SelectAddressByMap> weak = std::static_pointer_cast<SelectAddressByMap>(shared_from_this());
    requestManager->requestGetSupportCitiesCompletion(
        [weak](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            if (error) {
                auto alert =
                    platform::ui::AlertView::create("温馨提示", "加载城市列表失败，请重试", self, "重试");
                alert->setTag(kCitiesAlertTag);
                alert->show();
                return;
            }
            auto cities = foundation::sharedObjectArrayWithKeyValuesArray<LocationModel>(
                SavedAddressList::listInReply(reply));
            for (auto& city : cities) {
                city->city = city->cityName;
            }
            self->supportCitiesArr = std::move(cities);
            self->searchResultsTableView->setHidden(true);
            if (self->citiesTableView->isHidden()) {
                self->mTableView->setHidden(true);
                self->baiduMapView->setHidden(true);
                self->cityBtn->imageView().setTransform(AffineTransform::makeRotation(std::numbers::pi));
                self->citiesTableView->setHidden(false);
                self->citiesTableView->reloadData();
                Utils::showViewSlowly(*self->citiesTableView, 0.3);
            }
            self->removeBgClickBtn();
        });
}

void SelectAddressByMap::closeCityList() {
    baiduMapView->setHidden(false);
    mTableView->setHidden(false);
    cityBtn->imageView().setTransform(AffineTransform::identity());
    auto cities = citiesTableView;
    platform::ui::View::animateWithDuration(
        0.2, [cities] { cities->setAlpha(0); },
        [cities](bool) {
            cities->setHidden(true);
            cities->setAlpha(1);
        });
}

void SelectAddressByMap::clickedButtonAtIndex(platform::ui::AlertView& alertView, long) {
    if (alertView.tag() == kCitiesAlertTag) {
        getSupportCities();
    }
}

// Tables.

long SelectAddressByMap::numberOfRowsInSection(TableView& tableView, long) {
    if (&tableView == mTableView.get()) {
        return static_cast<long>(dataArray.size());
    }
    if (&tableView == searchResultsTableView.get()) {
        return static_cast<long>(searchPOIArr.size());
    }
    return static_cast<long>(supportCitiesArr.size());
}

std::shared_ptr<TableViewCell> SelectAddressByMap::cellForRowAtIndexPath(TableView& tableView,
                                                                         IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (&tableView == mTableView.get()) {
        auto cell = subtitleCell(tableView, "MapPOICell");
        if (row < dataArray.size()) {
            showCellTexts(*cell, dataArray[row]->name.value_or(""), dataArray[row]->streetName.value_or(""));
        }
        return cell;
    }
    if (&tableView == searchResultsTableView.get()) {
        auto cell = subtitleCell(tableView, "SearchPOICell");
        if (row < searchPOIArr.size()) {
            showCellTexts(*cell, searchPOIArr[row].name, searchPOIArr[row].address);
        }
        return cell;
    }
    auto cell = tableView.dequeueReusableCellWithIdentifier("CitiesCell", indexPath);
    if (cell && row < supportCitiesArr.size()) {
        showCellTexts(*cell, supportCitiesArr[row]->city.value_or(""), "");
    }
    return cell;
}

std::optional<std::string> SelectAddressByMap::titleForHeaderInSection(TableView& tableView, long section) {
    if (&tableView == citiesTableView.get() && section == 0) {
        return kCitiesHeader;
    }
    return std::nullopt;
}

double SelectAddressByMap::heightForRowAtIndexPath(TableView&, IndexPath) {
    return kRowHeight;
}

double SelectAddressByMap::heightForHeaderInSection(TableView& tableView, long section) {
    return &tableView == citiesTableView.get() && section == 0 ? 40 : kSmallestHeight;
}

void SelectAddressByMap::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (&tableView == mTableView.get()) {
        if (row < dataArray.size()) {
            handBack(dataArray[row]);
        }
    } else if (&tableView == searchResultsTableView.get()) {
        if (row < searchPOIArr.size()) {
            selectIndexPath = indexPath;
            reverseGeocodeSearch(searchPOIArr[row].pt);
        }
    } else if (row < supportCitiesArr.size()) {
        selectedCity = supportCitiesArr[row]->city.value_or("");
        setCityTitle(*selectedCity);
        std::weak_ptr<SelectAddressByMap> weak =
            std::static_pointer_cast<SelectAddressByMap>(shared_from_this());
        closeCitiesTimer_ =
            foundation::MainLoop::main().scheduleTimer(0.1, false, [weak](foundation::Timer&) {
                if (auto self = weak.lock()) {
                    self->closeCityList();
                }
            });
    }
}

}  // namespace vomo
