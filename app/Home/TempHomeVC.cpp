/*
 * Runs a page that shows a delivery address on a navigation-bar button and, under it, a table of
 * the shops returned for that address's city. The address comes from the cache when there is one;
 * otherwise it comes from locating and reverse geocoding through CurrentPlaceLocator, which is
 * started from the LocationManager authorization callback. The address picker and the
 * "UserHasChangeAddress" notification replace it later. Each address change goes through loadData,
 * whose reply reaches handleReply; handleReply sets errorStatus and the shop list and reloads the
 * table. errorStatus chooses both what errorHandle shows and what errorBtnClick does, and
 * loadsInFlight_ decides whether geocoded may take the spinner away.
 */
#include "app/Home/TempHomeVC.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CurrentPlaceLocator.h"
#include "app/Common/GoodsPicture.h"
#include "app/Common/HasText.h"
#include "app/Common/NearbyMerchantsCell.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/services/LocationSystem.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetric.h"

namespace vomo {

namespace fd = platform::foundation;
namespace services = platform::services;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

constexpr const char* kTempHomeLocatingError = "定位错误";
constexpr const char* kTempHomeAlertTitle = "温馨提示";

/// A location's own words: its name, else its address.
std::string tempHomePlaceName(const LocationModel& model) {
    // When neither optional is set the result is an empty string, so a caller's "送至: " prefix is
    // then shown alone.
    return model.name ? *model.name : model.address.value_or("");
}

/// The shops of a reply: "obj"."pageFinder"."rows", or "obj" itself when it is the list.
const nlohmann::json& tempHomeShopRows(const nlohmann::json& reply) {
    // Example: {"obj":{"pageFinder":{"rows":[a,b]}}} yields [a,b]; {"obj":[a]} has no usable rows,
    // so the obj array itself is returned; {"obj":{}} returns the empty or missing rows value as
    // it is.
    const auto& obj = fd::valueForKey(reply, "obj");
    const auto& rows = fd::arrayForKey(fd::dictionaryForKey(obj, "pageFinder"), "rows");
    if (rows.is_array() && !rows.empty()) {
        return rows;
    }
    return obj.is_array() ? obj : rows;
}

}  // namespace

TempHomeVC::TempHomeVC() = default;

TempHomeVC::~TempHomeVC() {
    // Clears every raw back-pointer this page handed out (location delegate, table data source and
    // delegate, button target) and drops the locator, whose handlers capture this.
    if (locationManager) {
        locationManager->setDelegate(nullptr);
    }
    locator.reset();
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (addrBtn) {
        addrBtn->removeTarget(this);
    }
}

std::shared_ptr<TempHomeVC> TempHomeVC::self() {
    // The downcast is valid only once the page is owned by a shared_ptr. loadData relies on it to
    // keep the page alive until a reply, and leftBtnClick and showPermissionAlert use it to hand
    // out delegate references.
    return std::static_pointer_cast<TempHomeVC>(shared_from_this());
}

void TempHomeVC::loadView() {
    BaseViewController::loadView();
    // The table fills the root view and resizes with it; the error tip from the base class has to
    // be raised above it in viewDidLoad.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The row prototype and the wiring of the page's scene in the interface file.
    mTableView->registerPrototype(NearbyMerchantsCell::kIdentifier,
                                  [](const std::string&) { return std::make_shared<NearbyMerchantsCell>(); });
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    view()->addSubview(mTableView);
}

void TempHomeVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->bringSubviewToFront(errorTipView.get());
    fd::logLine("CLLocationManager authorizationStatus :" +
                std::to_string(services::LocationManager::authorizationStatus()));
    mTableView->separatorInset = ui::EdgeInsets{0, 0, 0, 0};
    merchantsArray.clear();
    initBarButtonItem();
    // Created once. The didChangeAuthorizationStatus callback is where startLocating is reached;
    // nothing in viewDidLoad starts locating itself.
    if (!locationManager) {
        locationManager = std::make_unique<services::LocationManager>(this);
    }
    // Pull-to-refresh reloads the shops for the current locationModel, not for a fresh fix.
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    // Stays hidden until the first reply without a transport error reaches handleReply, so no
    // empty table shows while loading.
    mTableView->setHidden(true);
    // The token lives in addressObserver_; the callback captures the raw this pointer.
    addressObserver_ = fd::NotificationCenter::defaultCenter().addObserver(
        "UserHasChangeAddress", nullptr, [this](const fd::Notification&) { userHasChangeAddress(); });
}

void TempHomeVC::initBarButtonItem() {
    ui::BarButtonItem::appearance().titleFont = ui::Font::systemFontOfSize(15);
    addrBtn = ui::Button::create(ui::Button::ButtonType::System, Rect(0, 0, screenWidth() - 18, 30));
    addrBtn->tintColor = ui::Color::blackColor();
    addrBtn->titleLabel().lineBreakMode = ui::LineBreakMode::TruncatingTail;
    addrBtn->contentHorizontalAlignment = ui::Control::HorizontalAlignment::Left;
    addrBtn->addTarget(this, "leftBtnClick:", ui::Control::TouchUpInside,
                       [this](ui::Control&) { leftBtnClick(); });

    // The cache is read once here. A cached location titles the button and starts a load before
    // any locating. While locationModelFromCache is set, the locating callbacks leave the page's
    // location alone.
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    if (locationModelFromCache) {
        locationModel = locationModelFromCache;
        addrBtn->setTitle("送至: " + tempHomePlaceName(*locationModel), ui::Control::Normal);
        loadData(locationModel);
    } else {
        // This placeholder stays until an authorization or locating callback sets a title.
        addrBtn->setTitle("...", ui::Control::Normal);
    }
    navigationItem().setLeftBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-7), ui::BarButtonItem::initWithCustomView(addrBtn)});
}

void TempHomeVC::adjustAddrBtnArrow(const std::string& title) {
    addrBtn->setTitle(title, ui::Control::Normal);
    const double textWidth = ui::TextMetric::sizeOfText(title, ui::Font::systemFontOfSize(15)).width;
    const double buttonWidth = addrBtn->frame().size.width;
    // The arrow follows the text but stays inside the button. Example: 120-point text in a
    // 300-point button puts the arrow at 125, while 320-point text clamps it to 290.
    const double offset = textWidth > buttonWidth ? buttonWidth - 10 : textWidth + 5;
    auto arrow = ui::Image::imageNamed("downarrow");
    // A missing "downarrow" image gives width 0, so the title is not shifted.
    const double imageWidth = arrow ? arrow->size().width : 0;
    // Only the exact locating-error title drops the arrow; the image insets below are still
    // applied.
    if (title == kTempHomeLocatingError) {
        addrBtn->setImage(nullptr, ui::Control::Normal);
        addrBtn->titleEdgeInsets = ui::EdgeInsets{0, 0, 0, 0};
    } else {
        addrBtn->setImage(arrow, ui::Control::Normal);
        // Moves the title left by the image width so the text starts at the button's left edge,
        // while the image insets push the arrow right by offset.
        addrBtn->titleEdgeInsets = ui::EdgeInsets{0, -imageWidth, 0, imageWidth};
    }
    addrBtn->imageEdgeInsets = ui::EdgeInsets{0, offset, 0, -offset};
}

// MARK: loading

void TempHomeVC::loadData(const std::shared_ptr<LocationModel>& model) {
    // Each load shows the shared HUD; handleReply hides it when the reply arrives.
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // A null model sends 0,0 and no city.
    const float latitude = model ? static_cast<float>(model->latitude) : 0.0F;
    const float longitude = model ? static_cast<float>(model->longitude) : 0.0F;
    // Incremented before sending and decremented first thing in handleReply; geocoded reads it to
    // decide whether to hide the spinner.
    ++loadsInFlight_;
    // Capturing the shared pointer keeps the page alive until the reply arrives, since requests
    // are never cancelled.
    auto page = self();
    // Always asks for page "1" with 1000 rows.
    requestManager->requestMerchantsByCity(
        model ? model->city : std::nullopt, latitude, longitude, std::string("1"), std::string("1000"),
        [page](const nlohmann::json& reply, const std::optional<fd::Error>& error) {
            page->handleReply(reply, error);
        });
}

void TempHomeVC::handleReply(const nlohmann::json& reply, const std::optional<fd::Error>& error) {
    --loadsInFlight_;
    if (auto header = ui::RefreshHeader::headerOf(*mTableView)) {
        header->endRefreshing();
    }
    hideOwnLoading();
    // A transport error keeps the old list and the table's visibility and offers "重新加载".
    if (error) {
        errorStatus = kErrorLoadFailed;
        errorHandle(kErrorLoadFailed, error->localizedDescription());
        return;
    }
    const auto& rows = tempHomeShopRows(reply);
    // Code 0 splits into loaded or empty by rows, and -1 means nothing here. Any other code leaves
    // errorStatus as it was, so errorHandle shows the previous state again, while the list below
    // is still replaced.
    const auto code = fd::integerValue(fd::valueForKey(reply, "code"));
    if (code == 0) {
        errorStatus = rows.is_array() && !rows.empty() ? kShopsLoaded : kErrorNothingHere;
    } else if (code == -1) {
        errorStatus = kErrorNothingHere;
    }
    errorHandle(errorStatus, {});
    merchantsArray = fd::sharedObjectArrayWithKeyValuesArray<MerchantModel>(rows);
    mTableView->setHidden(false);
    mTableView->reloadData();
}

void TempHomeVC::refreshData() {
    loadData(locationModel);
}

void TempHomeVC::hideOwnLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
}

// MARK: error view

void TempHomeVC::errorHandle(long status, const std::string& errorDesc) {
    // The tip is hidden first. kShopsLoaded and unknown statuses return through default, which
    // leaves it hidden and clears an earlier error.
    errorTipView->setHidden(true);
    switch (status) {
        case kErrorNothingHere:
            showError(status, "切换地址", kNoShopsText);
            errorLbl->sizeToFit();
            break;
        case kSystemLocateFailed:
            showError(status, "", "定位错误，请检查GPRS信号或重启手机");
            // A system locating failure has no button text and hides the button, since there is
            // nothing to retry from here.
            errorBtn->setHidden(true);
            break;
        case kLocateFailed:
            showError(status, "重新定位", "定位错误，请检查网络设置或重新定位");
            break;
        case kErrorLoadFailed:
            // An empty description falls back to the generic load-failed text.
            showError(status, "重新加载", errorDesc.empty() ? std::string("数据加载失败") : errorDesc);
            break;
        default:
            return;
    }
    view()->bringSubviewToFront(errorTipView.get());
}

void TempHomeVC::errorBtnClick(ui::Responder*) {
    // Acts on the stored errorStatus, which can be newer than what errorHandle last displayed.
    switch (errorStatus) {
        case kErrorNothingHere:
            leftBtnClick();
            break;
        case kErrorLoadFailed:
            // Puts the arrowed address title back in place of any error title before reloading.
            adjustAddrBtnArrow("送至: " +
                               (locationModel ? tempHomePlaceName(*locationModel) : std::string()));
            loadData(locationModel);
            break;
        case kLocateFailed:
            // The flag makes the next geocoded answer retitle from the cached location and reload
            // it; geocoded clears it after one use.
            needInvokeLocationAgain = true;
            VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
            startLocating();
            // The retry controls are hidden while locating runs; a later errorHandle call draws
            // the tip again.
            errorBtn->setHidden(true);
            errorLbl->setHidden(true);
            break;
        default:
            break;
    }
}

// MARK: the address

void TempHomeVC::leftBtnClick() {
    // Needs the "First" storyboard, the "SwitchAddressNav" scene and a SwitchAddressVC on top; if
    // any link is missing or has another type, the tap does nothing.
    auto file = ui::Storyboard::storyboardWithName("First");
    auto navigation = file ? file->instantiateViewControllerWithIdentifier("SwitchAddressNav") : nullptr;
    auto* stack = dynamic_cast<ui::NavigationController*>(navigation.get());
    auto* picker = stack ? dynamic_cast<SwitchAddressVC*>(stack->topViewController().get()) : nullptr;
    if (picker == nullptr) {
        return;
    }
    // The picker starts from the current location and answers through passSwitchAddressVCModel.
    picker->locationModel = locationModel;
    picker->delegate = self();
    presentViewController(navigation, true);
}

void TempHomeVC::passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) {
    // A null pick or one without city text is ignored, so neither the cache nor the page changes.
    if (!model || !hasText(model->city)) {
        return;
    }
    // Cached before loading, so later cache reads, userHasChangeAddress included, return this
    // pick.
    AppCacheManager::cacheUserLocationModelTofile(*model);
    // Here addressName is preferred over address, and name is not used, unlike tempHomePlaceName.
    adjustAddrBtnArrow("送至: " + (model->addressName ? *model->addressName : model->address.value_or("")));
    // locationModelFromCache is not updated and keeps what was last read.
    locationModel = model;
    loadData(locationModel);
}

void TempHomeVC::userHasChangeAddress() {
    // With nothing cached the notification changes nothing.
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    if (!locationModelFromCache) {
        return;
    }
    locationModel = locationModelFromCache;
    // Unlike the other paths, this title has no "送至: " prefix.
    adjustAddrBtnArrow(tempHomePlaceName(*locationModel));
    loadData(locationModel);
}

// MARK: locating

void TempHomeVC::showPermissionAlert(long tag) {
    // Any tag other than kServicesOffAlertTag gets the not-authorised text.
    const char* message =
        tag == kServicesOffAlertTag
            ? "您没有开启定位服务，请开启定位服务: 设置 > 隐私 > 定位服务 > 开启"
            : "您没有授权“青禾到家”使用定位服务，请授权使用定位服务: 设置 > 隐私 > 定位服务 > 青禾到家";
    // Cancel is button 0 and "设置" is button 1, which clickedButtonAtIndex checks.
    auto alert = ui::AlertView::create(kTempHomeAlertTitle, message,
                                       std::shared_ptr<ui::AlertViewDelegate>(self()), "取消", {"设置"});
    alert->setTag(tag);
    alert->show();
}

void TempHomeVC::didChangeAuthorizationStatus(services::LocationManager& manager, int status) {
    const bool enabled = services::LocationManager::locationServicesEnabled();
    switch (status) {
        // Asking for permission leads to a later status change, which comes back through this
        // method.
        case services::kAuthorizationStatusNotDetermined:
            CurrentPlaceLocator::askForPermission(manager);
            break;
        case services::kAuthorizationStatusRestricted:
        case services::kAuthorizationStatusDenied:
            // With services off, only Denied without a cached location raises the alert, and
            // Restricted stays silent. With services on, either status without a cache retitles
            // and alerts. With a cache, nothing visible changes.
            if (!enabled) {
                if (status == services::kAuthorizationStatusDenied && !locationModelFromCache) {
                    showPermissionAlert(kServicesOffAlertTag);
                }
            } else if (!locationModelFromCache) {
                adjustAddrBtnArrow("您没有授权使用定位服务");
                showPermissionAlert(kNotAuthorisedAlertTag);
            }
            break;
        case services::kAuthorizationStatusAuthorizedAlways:
        case services::kAuthorizationStatusAuthorizedWhenInUse:
            // Authorized: a cached location titles the page, otherwise a locating title is shown.
            // Locating starts in both cases, but geocoded will not replace a cached location.
            if (locationModelFromCache) {
                locationModel = locationModelFromCache;
                adjustAddrBtnArrow("送至: " + tempHomePlaceName(*locationModel));
            } else {
                adjustAddrBtnArrow("正在定位...");
            }
            startLocating();
            break;
        default:
            break;
    }
}

void TempHomeVC::didFailWithError(services::LocationManager&, const fd::Error& error) {
    fd::logLine("iOS 系统定位失败error :" + error.localizedDescription());
    // The HUD is hidden in every case. Without a cache the status and title change, but
    // errorHandle is not called, so no tip appears.
    hideOwnLoading();
    if (!locationModelFromCache) {
        errorStatus = kSystemLocateFailed;
        adjustAddrBtnArrow(kTempHomeLocatingError);
    }
}

void TempHomeVC::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // Alerts with other tags are ignored, for example the one located() shows with no delegate.
    if (alertView.tag() != kServicesOffAlertTag && alertView.tag() != kNotAuthorisedAlertTag) {
        return;
    }
    // Button 1 opens the settings URL only on system version 8 or later when it can be opened;
    // otherwise it does nothing.
    if (buttonIndex == 1) {
        auto& application = ui::Application::sharedApplication();
        const std::string settings = ui::Application::openSettingsURLString;
        if (fd::doubleValue(fd::Device::current().systemVersion) >= 8 && application.canOpenURL(settings)) {
            application.openURL(settings);
        }
        return;
    }
    // Cancel retitles the button with the reason locating cannot run.
    adjustAddrBtnArrow(alertView.tag() == kServicesOffAlertTag
                           ? "您没有开启定位服务，无法定位"
                           : "您没有授权“青禾到家”使用定位服务，无法定位");
}

void TempHomeVC::startLocating() {
    // Built once, with handlers that capture the raw this pointer; the destructor resets it before
    // the page goes.
    if (!locator) {
        CurrentPlaceLocator::Handlers handlers;
        handlers.located = [this](services::LocationCoordinate2D point) { located(point); };
        handlers.geocodeSent = [this](bool accepted) { geocodeSent(accepted); };
        handlers.failed = [this](const fd::Error&) { locatingFailed(); };
        handlers.geocoded = [this](const services::ReverseGeoCodeResult& result, int errorCode) {
            geocoded(result, errorCode);
        };
        locator = std::make_unique<CurrentPlaceLocator>(std::move(handlers));
    }
    // Every call restarts locating and shows the HUD, which the geocode or failure paths take
    // away.
    locator->start();
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
}

void TempHomeVC::located(services::LocationCoordinate2D point) {
    char line[96];
    // snprintf truncates output longer than the 96-byte buffer instead of overrunning it.
    std::snprintf(line, sizeof line, "我的经纬度 lat %f,long %f", point.latitude, point.longitude);
    fd::logLine(line);
    // An exact 0,0 fix counts as a failure only without a cache. The second title call replaces
    // the first, and because it is not the locating-error text the arrow stays.
    if (point.latitude == 0 && point.longitude == 0 && !locationModelFromCache) {
        errorStatus = kSystemLocateFailed;
        adjustAddrBtnArrow(kTempHomeLocatingError);
        ui::AlertView::create(kTempHomeAlertTitle, "定位失败，您可能需要重启手机以正常启用定位服务",
                              std::weak_ptr<ui::AlertViewDelegate>(), "知道了")
            ->show();
        adjustAddrBtnArrow("系统错误，请检查GPRS信号");
    }
}

void TempHomeVC::geocodeSent(bool accepted) {
    // Acceptance only logs; the outcome arrives later through geocoded.
    if (accepted) {
        fd::logLine("反geo检索发送成功");
        return;
    }
    fd::logLine("反geo检索发送失败");
    // Rejection hides the HUD; without a cache it shows the locate-failed tip with "重新定位".
    hideOwnLoading();
    if (!locationModelFromCache) {
        errorStatus = kLocateFailed;
        adjustAddrBtnArrow(kTempHomeLocatingError);
        errorHandle(kLocateFailed, {});
    }
}

void TempHomeVC::locatingFailed() {
    hideOwnLoading();
    // Same outcome as a rejected geocode request: the HUD goes, and only a page without a cached
    // location shows the retry tip.
    if (!locationModelFromCache) {
        errorStatus = kLocateFailed;
        adjustAddrBtnArrow(kTempHomeLocatingError);
        errorHandle(kLocateFailed, {});
    }
    fd::logLine("百度地图定位location error");
}

void TempHomeVC::geocoded(const services::ReverseGeoCodeResult& result, int errorCode) {
    const auto& detail = result.addressDetail;
    fd::logLine("首页百度地图逆地理编码回调");
    fd::logLine("result.addressDetail.province :" + detail.province + ":");
    fd::logLine("result.addressDetail.city :" + detail.city + ":");
    fd::logLine("result.addressDetail.district :" + detail.district + ":");
    fd::logLine("result.addressDetail.streetName :" + detail.streetName + ":");
    fd::logLine("result.address :" + result.address + ":");
    fd::logLine("result.error :" + std::to_string(errorCode) + ":");

    // The retry path titles the page from the cache (name, else addressName; with neither the
    // title is left as it is) and reloads it. The flag is cleared so this runs once.
    if (needInvokeLocationAgain) {
        if (locationModelFromCache) {
            if (locationModelFromCache->name) {
                adjustAddrBtnArrow("送至: " + *locationModelFromCache->name);
            } else if (locationModelFromCache->addressName) {
                adjustAddrBtnArrow("送至: " + *locationModelFromCache->addressName);
            }
        }
        needInvokeLocationAgain = false;
        if (locationModelFromCache) {
            loadData(locationModelFromCache);
        }
    }
    // A non-zero code hides the HUD but still goes on to the address check.
    if (errorCode != 0) {
        hideOwnLoading();
    }
    fd::logLine("self.errorStatus :" + std::to_string(errorStatus));
    // An empty address is a failure; with a cached location it returns silently.
    if (result.address.empty()) {
        if (!locationModelFromCache) {
            hideOwnLoading();
            errorStatus = kLocateFailed;
            adjustAddrBtnArrow(kTempHomeLocatingError);
            errorHandle(kLocateFailed, {});
        }
        return;
    }
    if (locationModelFromCache) {
        // The cached location stays the page's; the spinner locating put up goes unless a load still
        // runs (its answer takes it away), or it would cover the page for good.
        if (loadsInFlight_ == 0) {
            hideOwnLoading();
        }
        return;
    }
    hideOwnLoading();
    // The fix becomes the page's location and is cached. locationModelFromCache is not set here,
    // so a later geocode answer replaces the location again.
    locationModel = CurrentPlaceLocator::locatedPlace(result);
    AppCacheManager::cacheUserLocationModelTofile(*locationModel);
    adjustAddrBtnArrow("送至: " + tempHomePlaceName(*locationModel));
    loadData(locationModel);
}

// MARK: table

long TempHomeVC::numberOfRowsInSection(ui::TableView&, long) {
    // One section; its rows mirror merchantsArray.
    return static_cast<long>(merchantsArray.size());
}

std::shared_ptr<ui::TableViewCell> TempHomeVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                     IndexPath indexPath) {
    // Relies on the prototype registered in loadView for this identifier to produce a
    // NearbyMerchantsCell.
    auto cell = std::dynamic_pointer_cast<NearbyMerchantsCell>(
        tableView.dequeueReusableCellWithIdentifier(NearbyMerchantsCell::kIdentifier, indexPath));
    // at() throws if the row is past the list, which can happen only if the table is out of step
    // with merchantsArray.
    const auto& shop = merchantsArray.at(static_cast<std::size_t>(indexPath.row));
    // A shop without url passes an empty path to AppConfig::imageUrl; failures are only logged.
    GoodsPicture::load(*cell->imgV, AppConfig::imageUrl(shop->url.value_or("")), [](const fd::Error& error) {
        fd::logLine("首页商家列表cell 加载图片失败 :" + error.localizedDescription());
    });
    cell->titleLbl->setText(shop->outletName.value_or(""));
    cell->addressLbl->setText(shop->fullAddress.value_or(""));
    // A reused row must not keep the free-delivery line of the shop it showed before.
    if (shop->sendPrice && *shop->sendPrice != 0) {
        // Built as "满" + the number as Utils::convertNumberToString formats it + "元免运费".
        cell->descLbl->setText("满" + Utils::convertNumberToString(shop->sendPrice) + "元免运费");
    } else {
        cell->descLbl->setText("");
    }
    return cell;
}

double TempHomeVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    // Every row has the same fixed height, kRowHeight.
    return kRowHeight;
}

void TempHomeVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Deselects with animation, then passes the cell as sender so prepareForSegue can find its
    // row.
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The row's own segue, as the interface file attaches it to the cell.
    performSegueWithIdentifier("pushtosellerhome", tableView.cellForRowAtIndexPath(indexPath).get());
}

void TempHomeVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder* sender) {
    // Other segues pass through untouched.
    if (segue.identifier() != "pushtosellerhome") {
        return;
    }
    auto shopHome = std::dynamic_pointer_cast<SellerHome>(segue.destinationViewController());
    const auto* cell = dynamic_cast<const ui::TableViewCell*>(sender);
    // The sender must be a cell this table can place. A missing destination, a missing index path
    // or a row beyond the current list skips the setup.
    const auto indexPath = cell ? mTableView->indexPathForCell(cell) : std::nullopt;
    if (!shopHome || !indexPath || static_cast<std::size_t>(indexPath->row) >= merchantsArray.size()) {
        return;
    }
    const auto& shop = merchantsArray[static_cast<std::size_t>(indexPath->row)];
    // A shop without outletId passes an empty string.
    shopHome->outletId = shop->outletId.value_or("");
    shopHome->setMerchantBasicInfoModel(shop);
}

}  // namespace vomo
