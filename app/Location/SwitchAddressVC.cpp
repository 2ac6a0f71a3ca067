/*
 * Lets the shopper change the delivery location in a modal screen, from four sources: the current
 * position, the saved addresses, a city list and a place search in the chosen city. loadView
 * builds the tables and search row, and viewDidLoad configures them, loads the saved addresses and
 * subscribes to login and new-address notices. viewDidAppear creates the locator and place
 * searcher, so locating and searching work only after the screen has appeared. A picked saved
 * address is cached and handed to `delegate` at once. The current position and a searched place
 * both go through a reverse geocode, and onGetReverseGeoCodeResult uses selectIndexPath and
 * selectedPlace_ to tell which of the two to hand over, then posts "UserHasChangeAddress" and
 * dismisses.
 */
#include "app/Location/SwitchAddressVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CurrentPlaceLocator.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/AddNewAddressVC.h"
#include "app/Location/AddressManagerVC.h"
#include "app/Location/AddressPickerParts.h"
#include "app/Location/CitySearchLists.h"
#include "app/Location/SavedAddressList.h"
#include "app/Location/SelectDeliveryAddressCell.h"
#include "app/Location/SwitchAddressVCDelegate.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/LocationSystem.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::foundation::Error;
using platform::services::LocationCoordinate2D;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::IndexPath;
using platform::ui::Rect;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using platform::ui::View;
namespace foundation = platform::foundation;
namespace services = platform::services;

namespace {

constexpr const char* kHeaderCellIdentifier = "AddNewAddressVCHeaderCell";
constexpr const char* kSearchResultsCellIdentifier = "SearchResultsCell";
constexpr double kSearchRowHeight = 40;
// Bottom inset of all three tables, keeping their last rows above a 49-point bar.
constexpr double kTabBarHeight = 49;
constexpr const char* kAlertTitle = "温馨提示";

// The device's system version as a number, compared with 8 before asking for permission and before
// opening the settings page.
double systemVersion() {
    return foundation::doubleValue(foundation::Device::current().systemVersion);
}

}  // namespace

SwitchAddressVC::SwitchAddressVC() = default;

SwitchAddressVC::~SwitchAddressVC() {
    // Its actions capture a raw pointer to this screen, so it is released before anything else is
    // torn down.
    lists_.reset();
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (mSearchBar) {
        mSearchBar->delegate = nullptr;
    }
    // Each button is checked because the view may never have been loaded.
    for (const auto& button : {cityBtn, loginBtn, bgClickBtn}) {
        if (button) {
            button->removeTarget(this);
        }
    }
    if (toolbarCntrView) {
        AddressPickerParts::removeToolbarTargets(*toolbarCntrView, this);
    }
    if (locationManager) {
        locationManager->setDelegate(nullptr);
    }
}

// Needs this screen to be owned by a shared_ptr, since shared_from_this throws std::bad_weak_ptr
// otherwise; completions and alerts hold the result to keep the screen alive until they finish.
std::shared_ptr<SwitchAddressVC> SwitchAddressVC::self() {
    return std::static_pointer_cast<SwitchAddressVC>(shared_from_this());
}

void SwitchAddressVC::loadView() {
    ViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(Color::colorWithWhite(0.95));
    const Rect bounds = root.bounds();
    const double width = bounds.size.width;
    // With a 20-point status bar, barBottom is 64: the main table and the search row both start
    // there, with the row overlaying the table's top 40 points.
    const double barBottom = platform::ui::Application::statusBarHeight + 44;

    mTableView = TableView::create(Rect{{0, barBottom}, {width, bounds.size.height - barBottom}},
                                   TableView::Style::Grouped);
    mTableView->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    // The current-position row has a fixed icon and text, so section 0 needs no per-row setup.
    mTableView->registerPrototype(kHeaderCellIdentifier, [](const std::string& identifier) {
        auto cell = TableViewCell::create(TableViewCell::Style::Default, identifier);
        cell->imageView().setImage(platform::ui::Image::imageNamed("locationicon"));
        cell->textLabel().setText("定位到当前位置");
        return cell;
    });
    mTableView->registerPrototype(SelectDeliveryAddressCell::kReuseIdentifier,
                                  [](const std::string& identifier) {
                                      return std::make_shared<SelectDeliveryAddressCell>(identifier);
                                  });

    // The city and search lists cover the whole view; viewDidLoad insets their content below the
    // search row and hides them until needed.
    citiesTableView = TableView::create(bounds);
    citiesTableView->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    searchResultsTableView = TableView::create(bounds);
    searchResultsTableView->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;

    searchBarCntrView = View::create(Rect{{0, barBottom}, {width, kSearchRowHeight}});
    searchBarCntrView->setBackgroundColor(Color::whiteColor());
    searchBarCntrView->autoresizingMask = View::FlexibleWidth;
    cityBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::System,
                                           Rect{{0, 0}, {90, kSearchRowHeight}});
    mSearchBar = platform::ui::SearchBar::create(Rect{{90, 0}, {width - 90, kSearchRowHeight}});
    searchBarCntrView->addSubview(cityBtn);
    searchBarCntrView->addSubview(mSearchBar);

    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // Unlike the map picker's, the city list heads its cities with a view of its own, on shorter rows.
    CitySearchLists::Actions actions;
    // Choosing a city only retitles the button; the next search uses the new selectedCity.
    actions.cityChosen = [this](const std::string& city) {
        selectedCity = city;
        adjustAddrBtnArrow(selectedCity);
    };
    // A picked search result is kept with its row, then its point is reverse-geocoded; the result
    // handler sees both set and hands over the place instead of the geocoded spot.
    actions.placeChosen = [this](IndexPath indexPath) {
        selectIndexPath = indexPath;
        selectedPlace_ = searchPOIArr[static_cast<std::size_t>(indexPath.row)];
        reverseGeocodeSearch(selectedPlace_->pt);
    };
    actions.closeCities = [this] { hideCitiesTableView(); };
    lists_ = std::make_unique<CitySearchLists>(
        CitySearchLists::Look{TableViewCell::Style::Value1, 50, true, kSearchResultsCellIdentifier},
        citiesTableView, searchResultsTableView, cityBtn, supportCitiesArr, searchPOIArr, std::move(actions));
    // Added in this order, the city and search lists lie over the saved-address table and the
    // search row over all three; the dimming button added in viewDidLoad goes on top.
    for (const auto& table : {mTableView, citiesTableView, searchResultsTableView}) {
        root.addSubview(table);
    }
    mSearchBar->delegate = this;
    root.addSubview(searchBarCntrView);
}

void SwitchAddressVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto& root = *view();

    // The cached location seeds the city used for searches and shown on the city button; with no
    // cache both start empty.
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    if (locationModelFromCache) {
        selectedCity = locationModelFromCache->city.value_or("");
    }

    auto cancel = platform::ui::BarButtonItem::initWithTitle(
        "取消", platform::ui::BarButtonItem::Style::Plain,
        [this](platform::ui::BarButtonItem&) { backward(nullptr); });
    cancel->setTintColor(Color::blackColor());
    navigationItem().setLeftBarButtonItem(cancel);
    loginBtn = AddressPickerParts::createLoginButton(this, [this] { modalToLogin(loginBtn.get()); });
    navigationItem().setRightBarButtonItem(platform::ui::BarButtonItem::initWithCustomView(loginBtn));

    // The top inset keeps the first row below the 40-point search row laid over the table.
    mTableView->contentInset = {kSearchRowHeight, 0, kTabBarHeight, 0};
    mTableView->scrollIndicatorInsets = mTableView->contentInset;
    // For a 20-point status bar listTop is 20 + 44 + 40 = 104, so the lists' content starts under
    // the search row.
    const double listTop = platform::ui::Application::statusBarHeight + 44 + kSearchRowHeight;
    for (const auto& list : {citiesTableView, searchResultsTableView}) {
        list->contentInset = {listTop, 0, kTabBarHeight, 0};
        list->scrollIndicatorInsets = list->contentInset;
        list->setHidden(true);
    }

    mSearchBar->autoresizingMask = View::FlexibleWidth;
    mSearchBar->showsCancelButton = false;
    mSearchBar->placeholder = "大厦、小区";
    mSearchBar->searchBarStyle = platform::ui::SearchBar::Style::Minimal;
    mSearchBar->translucent = true;

    // Kept so adjustAddrBtnArrow can set title and arrow again whenever the city changes.
    btnImage = platform::ui::Image::imageNamed("downarrow");
    cityBtn->setImage(btnImage, Control::Normal);
    cityBtn->tintColor = Color::blackColor();
    cityBtn->accessibilityLabel = "切换城市";
    cityBtn->titleLabel().lineBreakMode = platform::ui::LineBreakMode::TruncatingMiddle;
    cityBtn->addTarget(this, "showCitiesLists:", Control::TouchUpInside,
                       [this](Control& sender) { showCitiesLists(&sender); });
    adjustAddrBtnArrow(locationModelFromCache ? locationModelFromCache->city.value_or("") : std::string());

    toolbarCntrView = AddressPickerParts::createToolbar(
        root, this, [this](platform::ui::Button& sender) { addressManagerBtnClick(sender); });

    // The dimming layer covers everything under the search row while the search bar is edited.
    const double dimTop = searchBarCntrView->frame().origin.y + searchBarCntrView->frame().size.height;
    // With barBottom 64 the layer starts at y 104 and reaches the view's bottom. It starts hidden
    // and clear; showGrayBackgroundBtn shows it and fades it to 30% black, and a tap on it calls
    // removeGrayBackground.
    bgClickBtn = platform::ui::Button::create(
        platform::ui::Button::ButtonType::Custom,
        Rect{{0, dimTop}, {root.bounds().size.width, root.bounds().size.height - dimTop}});
    bgClickBtn->setBackgroundColor(Color::clearColor());
    bgClickBtn->tag = kDimmingLayerTag;
    bgClickBtn->setHidden(true);
    bgClickBtn->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    bgClickBtn->addTarget(this, "removeGrayBackground", Control::TouchUpInside,
                          [this](Control&) { removeGrayBackground(); });
    root.addSubview(bgClickBtn);

    consigneeAddrArray.clear();
    searchPOIArr.clear();
    supportCitiesArr.clear();

    platform::ui::RefreshHeader::install(*mTableView,
                                         BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                             this, "refreshData", [this] { refreshData(); }));

    // viewWillAppear loads the list too, so the first showing sends two requests.
    loadConsigneeAddress();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Reloading follows a login or a newly added address while the screen exists; the handlers
    // capture this screen without owning it.
    loginObserver_ = center.addObserver("UserLoginOrLogoutSuccess", nullptr,
                                        [this](const foundation::Notification& n) { userLoginSuccess(n); });
    newAddressObserver_ =
        center.addObserver("UserAddNewAddressSuccess", nullptr,
                           [this](const foundation::Notification& n) { userAddNewAddressSuccess(n); });
}

void SwitchAddressVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    loadConsigneeAddress();
}

void SwitchAddressVC::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // A new locator and place searcher are made on each appearance, replacing the ones before. A
    // located position is stored and the HUD shown while its geocode runs; a refused geocode goes
    // to geocodeRefused, and a locating failure is only logged.
    CurrentPlaceLocator::Handlers handlers;
    handlers.located = [this](LocationCoordinate2D point) {
        bdLocationPoint = point;
        VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    };
    handlers.geocodeSent = [this](bool accepted) {
        if (!accepted) {
            geocodeRefused();
        }
    };
    handlers.failed = [](const Error& error) {
        foundation::logLine("SwitchAddressVC->didFailToLocateUserWithError: " + error.localizedDescription());
    };
    handlers.geocoded = [this](const services::ReverseGeoCodeResult& result, int errorCode) {
        onGetReverseGeoCodeResult(result, errorCode);
    };
    locator = std::make_unique<CurrentPlaceLocator>(std::move(handlers));
    poiSearch = std::make_unique<services::PoiSearch>();
    poiSearch->setDelegate(this);
}

void SwitchAddressVC::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Locating and a geocode still under way end with the screen's time on screen.
    if (locator) {
        locator->cancel();
    }
    if (poiSearch) {
        poiSearch->setDelegate(nullptr);
    }
    // A reverse geocode still under way will not be answered now; its search result must not outlive it.
    selectIndexPath.reset();
    selectedPlace_.reset();
    // Any open search results and city list close, so the screen comes back to the saved-address
    // list.
    searchResultsTableView->setHidden(true);
    hideCitiesTableView();
}

void SwitchAddressVC::backward(platform::ui::Responder* /*sender*/) {
    // The screen is presented modally, so going back dismisses it rather than popping.
    dismissViewControllerAnimated(true);
}

void SwitchAddressVC::hideLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
}

void SwitchAddressVC::endPullToRefresh() {
    if (auto header = platform::ui::RefreshHeader::headerOf(*mTableView)) {
        header->endRefreshing();
    }
}

// Saved addresses.

void SwitchAddressVC::loadConsigneeAddress() {
    // Each request shows the HUD; handleAddressReply hides it, and the completion's shared pointer
    // keeps the screen until then.
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    requestManager->requestUserAddressListsCompletion(
        [self = self()](foundation::JsonView reply, const std::optional<Error>& error) {
            self->handleAddressReply(reply, error);
        });
}

void SwitchAddressVC::refreshData() {
    loadConsigneeAddress();
}

void SwitchAddressVC::handleAddressReply(foundation::JsonView reply, const std::optional<Error>& error) {
    hideLoading();
    endPullToRefresh();
    errorTipsHandle(reply, error);
    // A transport error is shown in an alert and the previous list stays.
    if (error) {
        platform::ui::AlertView::create(kAlertTitle, error->localizedDescription(), {}, "确定")->show();
        return;
    }
    const auto code = foundation::valueForKey(reply, "code");
    // The codes are exclusive here and a success without a list shows no tip; any other code
    // leaves the buttons as they were.
    if (foundation::textEquals(code, "onlogin")) {
        errorTipView->setHidden(true);
        toolbarCntrView->setHidden(true);
        loginBtn->setHidden(false);
    } else if (foundation::textEquals(code, "0")) {
        toolbarCntrView->setHidden(false);
        loginBtn->setHidden(true);
    }
    // Whatever the code, a reply that arrived replaces the saved-address list.
    consigneeAddrArray = SavedAddressList::addressesFromList(foundation::valueForKey(reply, "obj"));
    mTableView->reloadData();
}

void SwitchAddressVC::userLoginSuccess(const foundation::Notification& notification) {
    // Only a login reloads; a logout notice leaves the list as it is.
    if (foundation::textForKey(notification.userInfo(), "LoginOrLogout") == "loginsuccess") {
        loadConsigneeAddress();
    }
}

void SwitchAddressVC::userAddNewAddressSuccess(const foundation::Notification& /*notification*/) {
    loadConsigneeAddress();
}

void SwitchAddressVC::addressManagerVCDeleteAddr(bool deleted) {
    // The list is fetched again only when the address manager reports a deletion.
    if (deleted) {
        loadConsigneeAddress();
    }
}

void SwitchAddressVC::addressManagerBtnClick(platform::ui::Button& sender) {
    // The toolbar button's tag picks the segue; prepareForSegue then wires the screen it leads to.
    if (sender.tag == AddressPickerParts::kAddressManagerTag) {
        performSegueWithIdentifier("pushtomanageraddr", &sender);
    } else if (sender.tag == AddressPickerParts::kNewAddressTag) {
        performSegueWithIdentifier("pushtonewaddr", &sender);
    }
}

void SwitchAddressVC::prepareForSegue(platform::ui::StoryboardSegue& segue,
                                      platform::ui::Responder* /*sender*/) {
    const auto& destination = segue.destinationViewController();
    if (segue.identifier() == "pushtomanageraddr") {
        if (auto list = std::dynamic_pointer_cast<AddressManagerVC>(destination)) {
            // The address manager reports deletions back through addressManagerVCDeleteAddr.
            list->delegate = std::static_pointer_cast<AddressManagerVCDelegate>(self());
        }
    } else if (segue.identifier() == "pushtonewaddr") {
        if (auto form = std::dynamic_pointer_cast<AddNewAddressVC>(destination)) {
            form->addOrEdit = 1;
        }
    }
}

// Served cities.

void SwitchAddressVC::showCitiesLists(platform::ui::Responder* /*sender*/) {
    // A hidden list is not shown at once: the served cities are fetched first and
    // handleCitiesReply opens it.
    if (citiesTableView->isHidden()) {
        loadSupportCities();
    } else {
        hideCitiesTableView();
    }
}

void SwitchAddressVC::hideCitiesTableView() {
    lists_->closeCities();
}

void SwitchAddressVC::loadSupportCities() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    requestManager->requestGetSupportCitiesCompletion(
        [self = self()](const nlohmann::json& reply, const std::optional<Error>& error) {
            self->handleCitiesReply(reply, error);
        });
}

void SwitchAddressVC::handleCitiesReply(const nlohmann::json& reply, const std::optional<Error>& error) {
    hideLoading();
    if (error) {
        // This screen is the alert's delegate, so its single retry button goes to
        // clickedButtonAtIndex, which fetches the cities again.
        auto alert = platform::ui::AlertView::create(kAlertTitle, "加载城市列表失败，请重试",
                                                     std::shared_ptr<platform::ui::AlertViewDelegate>(self()),
                                                     std::nullopt, {"重试"});
        alert->setTag(kCitiesFailedAlertTag);
        alert->show();
        return;
    }
    // After the list opens, any dimming and search text are cleared.
    lists_->openCities(CitySearchLists::servedCities(reply));
    removeGrayBackground();
}

void SwitchAddressVC::adjustAddrBtnArrow(const std::string& title) {
    CitySearchLists::setCityTitle(*cityBtn, btnImage, title);
}

// Search.

void SwitchAddressVC::searchBarTextDidBeginEditing(platform::ui::SearchBar& /*searchBar*/) {
    // Editing the search closes an open city list and dims everything under the search row.
    if (!citiesTableView->isHidden()) {
        hideCitiesTableView();
    }
    showGrayBackgroundBtn();
}

void SwitchAddressVC::searchBarSearchButtonClicked(platform::ui::SearchBar& searchBar) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The keyword is read before removeGrayBackground empties the search bar.
    baiduMapPoiSearch(searchBar.text());
    removeGrayBackground();
}

void SwitchAddressVC::showGrayBackgroundBtn() {
    bgClickBtn->setHidden(false);
    View::animateWithDuration(0.3, [button = bgClickBtn] {
        button->setAlpha(0.3);
        button->setBackgroundColor(Color::blackColor());
    });
}

void SwitchAddressVC::removeBgClickBtn() {
    View::animateWithDuration(0.3, [button = bgClickBtn] {
        button->setAlpha(0);
        button->setBackgroundColor(Color::clearColor());
    });
}

// Fading leaves the layer shown but transparent; ending editing drops the keyboard, and the text
// is emptied only when there is some.
void SwitchAddressVC::removeGrayBackground() {
    removeBgClickBtn();
    mSearchBar->endEditing(true);
    if (!mSearchBar->text().empty()) {
        mSearchBar->setText("");
    }
}

void SwitchAddressVC::baiduMapPoiSearch(const std::string& keyword) {
    // Without a searcher, or when the search is not sent, the HUD goes at once, since
    // onGetPoiResult would otherwise be the one to hide it.
    if (!poiSearch || !poiSearch->poiSearchInCity(CitySearchLists::searchOption(selectedCity, keyword))) {
        hideLoading();
    }
}

void SwitchAddressVC::onGetPoiResult(services::PoiSearch& /*searcher*/, const services::PoiResult& result,
                                     int /*errorCode*/) {
    // The error code is not read; the dimming goes only when CitySearchLists reports it showed
    // places.
    hideLoading();
    if (lists_->showPlaces(result.poiInfoList)) {
        removeGrayBackground();
    }
}

// Locating.

void SwitchAddressVC::initSystemLocationManager() {
    // Made once and kept until the shopper cancels a permission alert; locating itself starts from
    // didChangeAuthorizationStatus.
    if (!locationManager) {
        locationManager = std::make_unique<services::LocationManager>(this);
    }
}

void SwitchAddressVC::showPermissionAlert(long tag) {
    // The code treats index 0 of both alerts as Cancel and index 1 as the settings button, and
    // clickedButtonAtIndex tells the alerts apart by tag.
    const char* message =
        tag == kServicesOffAlertTag
            ? "您没有开启定位服务，请开启定位服务: 设置 > 隐私 > 定位服务 > 开启"
            : "您没有授权“青禾到家”使用定位服务，请授权使用定位服务: 设置 > 隐私 > 定位服务 > 青禾到家";
    auto alert = platform::ui::AlertView::create(
        kAlertTitle, message, std::shared_ptr<platform::ui::AlertViewDelegate>(self()), "取消", {"设置"});
    alert->setTag(tag);
    alert->show();
}

void SwitchAddressVC::didChangeAuthorizationStatus(services::LocationManager& manager, int status) {
    const bool enabled = services::LocationManager::locationServicesEnabled();
    // Not-determined asks for when-in-use permission only above version 8, so 8.4 asks and 8.0
    // does not; restricted alerts only while location services are on; denied picks the alert by
    // whether services are on.
    switch (status) {
        case services::kAuthorizationStatusNotDetermined:
            if (systemVersion() > 8) {
                manager.requestWhenInUseAuthorization();
            }
            break;
        case services::kAuthorizationStatusRestricted:
            if (enabled) {
                showPermissionAlert(kNotAuthorisedAlertTag);
            }
            break;
        case services::kAuthorizationStatusDenied:
            showPermissionAlert(enabled ? kNotAuthorisedAlertTag : kServicesOffAlertTag);
            break;
        case services::kAuthorizationStatusAuthorizedAlways:
        case services::kAuthorizationStatusAuthorizedWhenInUse:
            // Granted permission starts the locator made in viewDidAppear, if there is one yet.
            startLocating();
            break;
        default:
            break;
    }
}

void SwitchAddressVC::didFailWithError(services::LocationManager& /*manager*/, const Error& /*error*/) {
    hideLoading();
    // The failure shows as the city button's title; errorBtnClick has no case for this status.
    errorStatus = kErrorLocateFailed;
    adjustAddrBtnArrow("定位错误");
}

void SwitchAddressVC::startLocating() {
    if (locator) {
        locator->start();
    }
}

void SwitchAddressVC::clickedButtonAtIndex(platform::ui::AlertView& alertView, long buttonIndex) {
    // The cities alert retries on any button.
    if (alertView.tag() == kCitiesFailedAlertTag) {
        loadSupportCities();
        return;
    }
    if (alertView.tag() != kServicesOffAlertTag && alertView.tag() != kNotAuthorisedAlertTag) {
        return;
    }
    if (buttonIndex == 1) {
        auto& application = platform::ui::Application::sharedApplication();
        const std::string settings = platform::ui::Application::openSettingsURLString;
        // The settings page opens only on version 8 or later and only when its URL can be opened.
        if (systemVersion() >= 8 && application.canOpenURL(settings)) {
            application.openURL(settings);
        }
    } else if (buttonIndex == 0 && locationManager) {
        // Cancel drops the manager, so the next tap on the current-position row makes a new one.
        locationManager->setDelegate(nullptr);
        locationManager.reset();
    }
}

void SwitchAddressVC::showLocateError() {
    showError(kErrorGeocodeFailed, "重新定位", "定位错误，请检查网络设置或重新定位");
}

void SwitchAddressVC::reverseGeocodeSearch(LocationCoordinate2D point) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // When there is no locator yet, or it does not send the geocode, the selection is cleared and
    // the error shown with a retry.
    if (!locator || !locator->reverseGeoCode(point)) {
        geocodeRefused();
    }
}

void SwitchAddressVC::geocodeRefused() {
    hideLoading();
    selectIndexPath.reset();
    selectedPlace_.reset();
    showLocateError();
}

void SwitchAddressVC::onGetReverseGeoCodeResult(const services::ReverseGeoCodeResult& result, int errorCode) {
    foundation::logLine("SwitchAddressVC->onGetReverseGeoCodeResult error: " + std::to_string(errorCode));
    // An empty address counts as failure: the selection is cleared, and the error tip's button
    // restarts locating through errorBtnClick.
    if (result.address.empty()) {
        hideLoading();
        selectIndexPath.reset();
        selectedPlace_.reset();
        errorStatus = kErrorGeocodeFailed;
        adjustAddrBtnArrow("定位错误");
        showLocateError();
        return;
    }
    const auto& detail = result.addressDetail;
    locationModel = CurrentPlaceLocator::locatedPlace(result);
    // The geocoded point's city becomes selectedCity and, below, the city button's title.
    selectedCity = locationModel->city.value_or("");

    auto chosen = locationModel;
    // A search result picked through the lists sets both, and the place is then built from the
    // searched place and the geocode's address detail; otherwise the geocoded point itself is
    // handed over.
    if (selectIndexPath && selectedPlace_) {
        chosen = CitySearchLists::placeModel(*selectedPlace_, detail);
    }
    // The chosen place is written to both caches, unlike a picked saved address, which goes only
    // to the first.
    AppCacheManager::cacheUserLocationModelTofile(*chosen);
    AppCacheManager::cacheUserLocationModelTofile3(*chosen);
    if (auto receiver = delegate.lock()) {
        receiver->passSwitchAddressVCModel(chosen);
    }
    // The selection is cleared before dismissing so a later geocode is not taken for a searched
    // place.
    selectIndexPath.reset();
    selectedPlace_.reset();
    foundation::NotificationCenter::defaultCenter().post("UserHasChangeAddress");
    adjustAddrBtnArrow(locationModel->city.value_or(""));
    backward(nullptr);
}

// Error view.

void SwitchAddressVC::errorBtnClick(platform::ui::Responder* sender) {
    switch (errorStatus) {
        case kErrorLoadFailed:
            loadConsigneeAddress();
            break;
        // A geocode failure retries by locating again and hides the tip's button and text at once.
        case kErrorGeocodeFailed:
            startLocating();
            errorBtn->setHidden(true);
            errorLbl->setHidden(true);
            break;
        case kErrorLoginNeeded:
            modalToLogin(sender);
            break;
        default:
            break;
    }
}

void SwitchAddressVC::modalToLogin(platform::ui::Responder* sender) {
    // The dimming and search text are cleared before the login screen is shown.
    removeGrayBackground();
    BaseViewController::modalToLogin(sender);
}

// Tables.

long SwitchAddressVC::numberOfSectionsInTableView(TableView&) {
    // Section 0 is the current-position row; section 1 exists only while saved addresses are
    // loaded, so its title and header height do not show for an empty list.
    return consigneeAddrArray.empty() ? 1 : 2;
}

long SwitchAddressVC::numberOfRowsInSection(TableView&, long section) {
    return section == 0 ? 1 : static_cast<long>(consigneeAddrArray.size());
}

std::shared_ptr<TableViewCell> SwitchAddressVC::cellForRowAtIndexPath(TableView& tableView,
                                                                      IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        // The current-position prototype is returned as it is.
        return tableView.dequeueReusableCellWithIdentifier(kHeaderCellIdentifier, indexPath);
    }
    auto cell = std::dynamic_pointer_cast<SelectDeliveryAddressCell>(
        tableView.dequeueReusableCellWithIdentifier(SelectDeliveryAddressCell::kReuseIdentifier, indexPath));
    if (!cell || row >= consigneeAddrArray.size()) {
        return cell;
    }
    const auto& record = *consigneeAddrArray[row];
    cell->showAddress(record);
    const bool isDefault = foundation::integerValue(record.isdefault.value_or("")) == 1;
    // The default address gets one mark image and the others the other; setting it both ways keeps
    // reused rows right.
    cell->checkImg->setImage(platform::ui::Image::imageNamed(isDefault ? "选择" : "选择2"));
    return cell;
}

std::optional<std::string> SwitchAddressVC::titleForHeaderInSection(TableView&, long section) {
    if (section == 1) {
        return "我的收货地址";
    }
    return std::nullopt;
}

double SwitchAddressVC::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    // 60 matches the height SelectDeliveryAddressCell lays itself out for.
    return indexPath.section == 0 ? 44 : 60;
}

double SwitchAddressVC::heightForHeaderInSection(TableView&, long section) {
    return section == 0 ? 20 : 40;
}

double SwitchAddressVC::heightForFooterInSection(TableView& /*tableView*/, long /*section*/) {
    return platform::ui::TableView::kNoHeight;
}

void SwitchAddressVC::didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    // Rows are deselected at once, since a choice either leaves the screen or starts locating.
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.section == 0) {
        // Making the manager is all the first row does; locating starts once
        // didChangeAuthorizationStatus reports permission.
        initSystemLocationManager();
        return;
    }
    auto receiver = delegate.lock();
    // A saved address is handed over only while the delegate lives, and every row can be picked,
    // with no status check.
    if (!receiver || row >= consigneeAddrArray.size()) {
        return;
    }
    const auto record = consigneeAddrArray[row];
    // It is cached, announced and handed over before the screen is dismissed.
    AppCacheManager::cacheUserLocationModelTofile(*record);
    foundation::NotificationCenter::defaultCenter().post("UserHasChangeAddress");
    receiver->passSwitchAddressVCModel(record);
    backward(nullptr);
}

}  // namespace vomo
