/*
 * Runs the home page: it loads the floors for the current place, lays them out through `sections`
 * as table sections, pages in recommendations, locates the user, checks the app version and routes
 * taps to other pages. A load goes `getHomeFloorData` → `handleFloorReply` → `sections.addFloors`
 * → `scheduleSaleEnd` → reload, then `getMoreData` when there is no promotion floor.
 * `floorGeneration_` makes replies from superseded loads be ignored, and `loadingHolds_` counts
 * the loads that share one indicator. A tapped item is stored in `tempFloorCellData`, together
 * with `pushToVc`, for `prepareForSegue` to read. `requestManager` and `locationModel` must be set
 * before a load starts, because a load reads both.
 */
#include "app/Home/IndexVC.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CurrentPlaceLocator.h"
#include "app/Common/FloorPicture.h"
#include "app/Common/HasText.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Home/FloorBannerPictures.h"
#include "app/Home/FloorItemBuilder.h"
#include "app/Home/FloorItemHandOff.h"
#include "app/Home/HomeLightGrey.h"
#include "app/Home/IndexActivityVC.h"
#include "app/Home/IndexBannerCell.h"
#include "app/Home/IndexBlockBannerCell.h"
#include "app/Home/IndexBlockCell.h"
#include "app/Home/IndexFloorModel.h"
#include "app/Home/IndexMenuCell.h"
#include "app/Home/IndexNearbyCouponsCell.h"
#include "app/Home/IndexNormalCell.h"
#include "app/Home/IndexSeckillBlockCell.h"
#include "app/Home/IndexSeckillCell.h"
#include "app/Home/LifeServiceChnanelVC.h"
#include "app/Location/SwitchAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/FloorCellData.h"
#include "app/Models/LocationModel.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Network/VOMOHTTPRequest.h"
#include "app/Promotion/IndexSeckillVC.h"
#include "app/Promotion/NearbyShopActivityVC.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/QKO2OShopCollectionMasterVC.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/LoopActivity.h"
#include "platform/foundation/Values.h"
#include "platform/services/LocationSystem.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarqueeLabel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

// Text shown in the address title when no place is known or the chosen text is empty.
constexpr const char* kChooseArea = "请选择区域";
constexpr const char* kDefaultBanner = "青禾到家轮播图默认";
// The smallest positive double, used as a header or footer height where that header or footer
// should take no visible room.
constexpr double kNone = DBL_MIN;
constexpr const char* kLocatingAlertTitle = "温馨提示";
constexpr const char* kLocatingErrorTitle = "定位错误";

}  // namespace

IndexVC::IndexVC() = default;

IndexVC::~IndexVC() {
    // The manager, the table and the search button were given this raw pointer, so they are
    // detached before the page goes away.
    if (locationManager) {
        locationManager->setDelegate(nullptr);
    }
    locator.reset();
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    // The sale-end task is cancelled only while a main loop still exists to cancel it on.
    if (auto* loop = fd::LoopActivity::aliveMain(); loop != nullptr && saleEndTask_) {
        loop->cancel(*saleEndTask_);
    }
    if (searchBtn) {
        searchBtn->removeTarget(this);
    }
}

std::shared_ptr<IndexVC> IndexVC::self() {
    // Works only while the page is owned by a shared pointer; callbacks and delegates use this to
    // get a strong or weak hold on the page.
    return std::static_pointer_cast<IndexVC>(shared_from_this());
}

void IndexVC::loadView() {
    BaseViewController::loadView();
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The prototypes of the page's scene in the interface file.
    mTableView->registerPrototype(IndexNormalCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<IndexNormalCell>(id);
    });
    mTableView->registerPrototype(IndexNearbyCouponsCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<IndexNearbyCouponsCell>(id);
    });
    mTableView->registerPrototype(IndexTableViewCellMore::kIdentifier, [](const std::string&) {
        return std::make_shared<IndexTableViewCellMore>();
    });
    mTableView->registerPrototype(IndexSeckillCell::kIdentifier, [](const std::string& id) {
        return std::make_shared<IndexSeckillCell>(id);
    });
    view()->addSubview(mTableView);
}

void IndexVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setNeedBarBlurEffect(true);
    initBarButtonItem();
    isHideWaitViewBool = false;
    isLoginOutBool = false;

    // An empty footer view stops the table from drawing blank rows after the last section.
    mTableView->setTableFooterView(ui::View::create());
    mTableView->separatorStyle = ui::TableView::SeparatorStyle::None;
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);

    auto& center = fd::NotificationCenter::defaultCenter();
    // Both observers capture the raw page pointer, and the notification arrives on whatever posts
    // it.
    addressObserver_ = center.addObserver("UserHasChangeAddress", nullptr,
                                          [this](const fd::Notification&) { userHasChangeAddress(); });
    loginObserver_ = center.addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const fd::Notification& notification) { userLoginOrLogoutSuccess(notification.userInfo()); });

    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    // The footer starts the next recommendation page when 10% of it has come into view.
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    // `getHomeFloorData` dereferences the manager, so it must exist before the first load.
    if (!requestManager) {
        requestManager = RequestManager::manager();
    }
    _page = 1;
    _pageSize = 10;
    initData();
    initSystemLocationManager();
    // The cached place is read before the first load, because the request takes its coordinates
    // from `locationModel`; without a place it sends 0, 0.
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    if (locationModelFromCache) {
        locationModel = locationModelFromCache;
    }
    getHomeFloorData();
    checkVersionWithKRVO();
    // Every flash-sale list notification from elsewhere causes a full pull-to-refresh reload.
    seckillObserver_ = center.addObserver("seckillListFucForIndex", nullptr,
                                          [this](const fd::Notification&) { refreshData(); });
}

void IndexVC::initData() {
    sections.clear();
    tempFloorCellData = std::make_shared<FloorCellData>();
}

void IndexVC::initBarButtonItem() {
    ui::BarButtonItem::appearance().titleFont = ui::Font::systemFontOfSize(15);
    // The title view and the search button are built only once, because `viewWillAppear` calls
    // this again after a login or logout.
    if (!addrBtn) {
        addrBtn = ui::Button::create(ui::Button::ButtonType::System, Rect(0, 0, 160, 30));
        addrBtn->titleLabel().lineBreakMode = ui::LineBreakMode::TruncatingTail;
        addrBtn->contentHorizontalAlignment = ui::Control::HorizontalAlignment::Center;
        // Tapping the arrow or the scrolling text opens the address picker, the same as the error
        // view's "nothing here" button does.
        auto tapTo = [this](const std::shared_ptr<ui::View>& view) {
            view->userInteractionEnabled = true;
            auto tap = std::make_shared<ui::TapGestureRecognizer>();
            tap->addTarget([this](ui::GestureRecognizer&) { leftBtnClick(); });
            view->addGestureRecognizer(tap);
        };
        locationImageView = ui::ImageView::create(Rect(6, 5, 20, 20));
        locationImageView->setImage(ui::Image::imageNamed("新定位图"));
        locationRigthImageView = ui::ImageView::create(Rect(132, 6, 20, 20));
        locationRigthImageView->setImage(ui::Image::imageNamed("新首页右边箭头"));
        tapTo(locationRigthImageView);
        addrBtn->addSubview(locationImageView);
        addrBtn->addSubview(locationRigthImageView);

        // The label is 107 wide between the pin at x 6 and the arrow at x 132, and scrolls when
        // the place name is longer than that.
        flashLbl = ui::MarqueeLabel::create(Rect(25, 0, 107, 30));
        flashLbl->repeatCount = 0;
        flashLbl->textColor = ui::Color::blackColor();
        flashLbl->setSpeed(-1);
        tapTo(flashLbl);
        addrBtn->addSubview(flashLbl);
        navigationItem().setTitleView(addrBtn);

        searchBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect(0, 25, 35, 35));
        searchBtn->adjustsImageWhenHighlighted = false;
        searchBtn->setImage(ui::Image::imageNamed("新搜索"), ui::Control::Normal);
        searchBtn->accessibilityLabel = "搜索";
        // The target is registered under this page, and the destructor removes it.
        searchBtn->addTarget(this, "searchClick", ui::Control::TouchUpInside,
                             [this](ui::Control&) { searchClick(); });
        navigationItem().setRightBarButtonItems(
            {ui::BarButtonItem::fixedSpace(-16), ui::BarButtonItem::initWithCustomView(searchBtn)});
    }

    // The primary cache comes first. The secondary one is only a fallback, and it is copied into
    // the primary cache so that later reads find it there.
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    if (!locationModelFromCache) {
        locationModelFromCache = AppCacheManager::getUserLocationModelFromCache3();
        if (!locationModelFromCache) {
            adjustAddrBtnArrow(kChooseArea);
            return;
        }
        AppCacheManager::cacheUserLocationModelTofile(*locationModelFromCache);
    }
    locationModel = locationModelFromCache;
    setAddressTextFrom(locationModel, false);
}

void IndexVC::setAddressTextFrom(const std::shared_ptr<LocationModel>& model, bool preferAddressName) {
    if (!model) {
        adjustAddrBtnArrow(std::nullopt);
        return;
    }
    // Picks the preferred field and falls back to the full address when that field is empty. For
    // example, with an empty `name` and the address "X Road", "X Road" is shown.
    const auto& first = preferAddressName ? model->addressName : model->name;
    adjustAddrBtnArrow(hasText(first) ? first : model->address);
}

void IndexVC::adjustAddrBtnArrow(const std::optional<std::string>& text) {
    // A missing or empty text shows the choose-area prompt; restarting puts the marquee back at
    // its start with the new text.
    flashLbl->setText(hasText(text) ? *text : std::string(kChooseArea));
    flashLbl->restartLabel();
}

std::weak_ptr<ui::View> IndexVC::showLoading() {
    // Every call must be matched by one `releaseLoading` call, or the indicator stays up.
    ++loadingHolds_;
    return VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
}

void IndexVC::releaseLoading(const std::weak_ptr<ui::View>& hud) {
    // Nothing to undo: the indicator is gone and no load holds it.
    if (hud.expired() && loadingHolds_ == 0) {
        return;
    }
    // Clamped at zero, so an extra release cannot drive the count negative. For example, a floor
    // load and a recommendation load give a count of 2: the first reply brings it to 1 and the
    // indicator stays, and the second brings it to 0 and hides it.
    loadingHolds_ = std::max(0, loadingHolds_ - 1);
    // Another load still under way keeps its indicator.
    if (loadingHolds_ == 0) {
        VomoLoadingView::sharedInstance().hideLoadingHud(hud);
    }
}

void IndexVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void IndexVC::showFooter() {
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(false);
        footer->resetNoMoreData();
    }
}

void IndexVC::getHomeFloorData() {
    fd::logLine("getHomeFloorData");
    // A new load: what an older one still brings is dropped, and the recommendations start over.
    const auto generation = ++floorGeneration_;
    _page = 1;
    std::weak_ptr<ui::View> hud;
    // The indicator shows only while the page is on screen and no login or logout has happened.
    if (!isHideWaitViewBool && !isLoginOutBool) {
        hud = showLoading();
    }
    const bool holds = !hud.expired();
    // The reply callback holds the page strongly, so the page lives until the reply arrives.
    auto page = self();
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    requestManager->requestHomeFloorLatitude(
        latitude, longitude,
        [page, hud, holds, generation](const nlohmann::json& reply, const std::optional<fd::Error>& error) {
            // The indicator is released even for a stale reply, so that the hold count stays
            // balanced.
            if (holds) {
                page->releaseLoading(hud);
            }
            // A newer load is under way: this reply must not end its refresh or replace its
            // sections.
            if (generation != page->floorGeneration_) {
                return;
            }
            page->endRefreshing();
            page->handleFloorReply(reply, error);
        });
}

void IndexVC::handleFloorReply(const nlohmann::json& reply, const std::optional<fd::Error>& error) {
    if (error) {
        errorStatus = kErrorLoadFailed;
        // A transport failure shows the reload button with the error's own description.
        errorHandle(kErrorLoadFailed, error->localizedDescription());
        return;
    }
    fd::logLine("获取楼层数据dic " + fd::description(reply));
    const auto& code = fd::valueForKey(reply, "code");
    const auto& obj = fd::valueForKey(reply, "obj");
    // This code means the place is not served. `errorBtnClick` then offers the address picker
    // instead of a reload.
    if (fd::textEquals(code, "10001")) {
        errorStatus = kErrorNothingHere;
        errorHandle(kErrorNothingHere, {});
        return;
    }
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    // Any other non-zero code leaves the old sections in the table. The footer is hidden so that
    // no recommendation page is asked for under the error view.
    if (!fd::textEquals(code, "0")) {
        if (footer) {
            footer->setHidden(true);
        }
        mTableView->reloadData();
        errorStatus = kErrorLoadFailed;
        errorHandle(kErrorLoadFailed, {});
        return;
    }
    errorTipView->setHidden(true);
    showFooter();
    sections.clear();
    // Cleared so that the sale end of the new floors can trigger a reload again.
    saleEndHandled_ = false;
    // The floors are stamped with the main loop's current time, so the sale deadlines use the same
    // clock that `scheduleSaleEnd` compares against.
    sections.addFloors(fd::arrayForKey(obj, "data"), fd::MainLoop::main().now());
    // A reply for another place may bring other channels.
    isRefreshMemuBool = true;
    // Must follow `addFloors`, because the deadline is read from the new sections.
    scheduleSaleEnd();
    mTableView->reloadData();
    // Recommendations are fetched only when the reply held floors and none of them is a promotion
    // floor.
    if (sections.sectionCount() > 0 && !sections.hasStyle("promotion")) {
        getMoreData();
    }
}

void IndexVC::scheduleSaleEnd() {
    auto& loop = fd::MainLoop::main();
    // At most one sale-end task exists; a new load replaces the task of the old floors.
    if (saleEndTask_) {
        loop.cancel(*saleEndTask_);
        saleEndTask_.reset();
    }
    const double now = loop.now();
    const auto deadline = sections.earliestSaleDeadline(now);
    if (!deadline) {
        return;
    }
    // The task holds the page weakly, so a page that is closed before the deadline is not kept
    // alive by it.
    std::weak_ptr<IndexVC> weak = self();
    // A sale ends with a reload even when its row is off screen and its countdown stopped.
    saleEndTask_ = loop.postAfter(*deadline - now, [weak] {
        if (auto page = weak.lock()) {
            // Cleared before the callback, so `seckillIndexTimeOut` does not try to cancel the
            // task that is running.
            page->saleEndTask_.reset();
            page->seckillIndexTimeOut();
        }
    });
}

void IndexVC::getMoreData() {
    std::weak_ptr<ui::View> hud;
    // Only visibility is checked here; this indicator ignores the login flag that the floor load
    // uses.
    if (!isHideWaitViewBool) {
        hud = showLoading();
    }
    const bool holds = !hud.expired();
    auto page = self();
    // Reuses the current generation instead of raising it. A floor reload started meanwhile makes
    // this reply stale, so its rows are not mixed into the new sections.
    const auto generation = floorGeneration_;
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    requestManager->requestRecommendLatitude(
        latitude, longitude, std::to_string(_page), std::to_string(_pageSize),
        [page, hud, holds, generation](const nlohmann::json& reply, const std::optional<fd::Error>&) {
            if (holds) {
                page->releaseLoading(hud);
            }
            if (generation != page->floorGeneration_) {
                return;
            }
            page->endRefreshing();
            page->handleRecommendReply(reply);
        });
}

void IndexVC::handleRecommendReply(const nlohmann::json& reply) {
    if (!fd::textEquals(fd::valueForKey(reply, "code"), "0")) {
        return;
    }
    const auto& obj = fd::dictionaryForKey(reply, "obj");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    // 1 shows the footer and moves to the next page; 0 marks the list as ended; any other value
    // leaves the footer as it is. For example, a page-1 reply with `hasNext` 1 makes the next
    // `loadMore` ask for page 2.
    switch (fd::integerForKey(obj, "hasNext")) {
        case 1:
            showFooter();
            _page += 1;
            break;
        case 0:
            if (footer) {
                footer->endRefreshingWithNoMoreData();
            }
            break;
        default:
            break;
    }
    const auto& items = fd::arrayForKey(obj, "data");
    // A reply that is missing, not a list or empty adds nothing and leaves the table as it is.
    if (!items.is_array() || items.empty()) {
        return;
    }
    sections.addRecommendPage(items);
    mTableView->reloadData();
}

void IndexVC::refreshData() {
    // Makes the menu cell be rebuilt on the next draw, because the new floors may list other
    // channels.
    isRefreshMemuBool = true;
    showFooter();
    _page = 1;
    getHomeFloorData();
}

void IndexVC::loadMore() {
    getMoreData();
}

void IndexVC::seckillIndexTimeOut() {
    // The page's own timer and the countdown on screen may both report the same end.
    if (saleEndHandled_) {
        return;
    }
    saleEndHandled_ = true;
    // Cancelled so that the posted task does not start a second reload after the countdown has
    // already reported the end.
    if (saleEndTask_) {
        fd::MainLoop::main().cancel(*saleEndTask_);
        saleEndTask_.reset();
    }
    showFooter();
    _page = 1;
    getHomeFloorData();
}

void IndexVC::errorHandle(long status, const std::string& errorDesc) {
    // Both views are hidden first, so the cat picture from an earlier "nothing here" state does
    // not remain under another error.
    errorTipView->setHidden(true);
    if (catImageView_) {
        catImageView_->setHidden(true);
    }
    switch (status) {
        case kErrorNothingHere: {
            if (!catImageView_) {
                // Built once, 120 wide and centred: on a 375-wide screen x is 127.5, and the
                // picture sits 130 above the error label.
                catImageView_ = ui::ImageView::create(
                    Rect(screenWidth() / 2 - 60, errorLbl->frame().origin.y - 130, 120, 120));
                catImageView_->setImage(ui::Image::imageNamed("cat"));
                errorTipView->addSubview(catImageView_);
            }
            catImageView_->setHidden(false);
            showError(status, "切换地址", "当前位置未开通到家服务");
            break;
        }
        case kErrorGeocodeFailed:
            showError(status, "重新定位", "定位错误，请检查网络设置或重新定位");
            break;
        case kErrorLoadFailed:
            showError(status, "重新加载", errorDesc.empty() ? std::string("数据加载失败") : errorDesc);
            break;
        // Any other status, such as a failed locate, leaves the error view hidden and shows
        // nothing.
        default:
            return;
    }
    // The table is the page's top view; the error view covers it.
    view()->bringSubviewToFront(errorTipView.get());
}

void IndexVC::errorBtnClick(ui::Responder*) {
    // The button's action depends on the state stored by the last error: pick another place,
    // reload, or locate again.
    switch (errorStatus) {
        case kErrorNothingHere:
            leftBtnClick();
            break;
        case kErrorLoadFailed:
            // The title is put back from the current place, because a locating error may have
            // replaced it.
            setAddressTextFrom(locationModel, false);
            getHomeFloorData();
            break;
        case kErrorGeocodeFailed:
            // The flag tells the locating callbacks that this is a retry, so they restore the
            // title, reload, or bring the error view back.
            needInvokeLocationAgain = true;
            // This indicator goes on the page's own view and is taken down by `hideOwnLoading`,
            // not by the hold count.
            VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
            if (locator) {
                locator->start();
            }
            // The button and label stay hidden until a locating callback shows the error view
            // again.
            errorBtn->setHidden(true);
            errorLbl->setHidden(true);
            break;
        default:
            break;
    }
}

void IndexVC::leftBtnClick() {
    auto file = ui::Storyboard::storyboardWithName("First");
    // Any missing link (the interface file, the navigation stack or the picker on top) silently
    // cancels the tap.
    auto navigation = file ? file->instantiateViewControllerWithIdentifier("SwitchAddressNav") : nullptr;
    auto* stack = dynamic_cast<ui::NavigationController*>(navigation.get());
    auto* picker = stack ? dynamic_cast<SwitchAddressVC*>(stack->topViewController().get()) : nullptr;
    if (picker == nullptr) {
        return;
    }
    picker->locationModel = locationModel;
    // The picker reports the chosen place back through `passSwitchAddressVCModel`.
    picker->delegate = self();
    presentViewController(navigation, true);
}

void IndexVC::searchClick() {
    if (!tempFloorCellData) {
        tempFloorCellData = std::make_shared<FloorCellData>();
    }
    // The goods list opens with an empty query; `prepareForSegue` reads this keyword.
    tempFloorCellData->keyword = std::string();
    performSegueWithIdentifier("pushtosellergoodslist", this);
}

void IndexVC::passSwitchAddressVCModel(const std::shared_ptr<LocationModel>& model) {
    // A place without a city cannot be served; the page keeps the location it shows.
    if (!model || !hasText(model->city)) {
        return;
    }
    // The new place is cached before the load so that later appearances and notifications read it
    // back.
    AppCacheManager::cacheUserLocationModelTofile(*model);
    // A picked place shows its address name first, while cached places show their name first.
    setAddressTextFrom(model, true);
    // Set before the load, because the request takes this place's coordinates.
    locationModel = model;
    getHomeFloorData();
}

void IndexVC::userHasChangeAddress() {
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    if (!locationModelFromCache) {
        return;
    }
    locationModel = locationModelFromCache;
    setAddressTextFrom(locationModel, false);
    _page = 1;
    // The old place's recommendations are dropped so that they are not shown under the new place.
    sections.recommendArray->clear();
    getHomeFloorData();
}

void IndexVC::userLoginOrLogoutSuccess(const nlohmann::json& userInfo) {
    const std::string what = fd::textForKey(userInfo, "LoginOrLogout");
    if (what == "loginsuccess") {
        if (!requestManager) {
            requestManager = RequestManager::manager();
        }
        locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
        // With a primary cached place, the current `locationModel` is kept and only reloaded.
        if (locationModelFromCache) {
            getHomeFloorData();
        } else {
            locationModelFromCache = AppCacheManager::getUserLocationModelFromCache3();
            // The secondary cache is used even when it is empty; the load then sends 0, 0
            // coordinates.
            locationModel = locationModelFromCache;
            getHomeFloorData();
            if (locationModelFromCache) {
                AppCacheManager::cacheUserLocationModelTofile(*locationModelFromCache);
            }
        }
    } else if (what != "logoutsuccess") {
        // Any other value leaves the page untouched.
        return;
    }
    // Set after the login-path load starts, so that load can still show its indicator. While the
    // flag is set, each `viewWillAppear` rebuilds the title and reloads.
    isLoginOutBool = true;
}

void IndexVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    isHideWaitViewBool = false;
    // The menu cell is rebuilt on the next draw of the channel row.
    isRefreshMemuBool = true;
    if (isLoginOutBool) {
        initBarButtonItem();
        fd::logLine("viewWillAppear initSystemLocationManager");
        initSystemLocationManager();
        locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
        if (locationModelFromCache) {
            locationModel = locationModelFromCache;
        }
        getHomeFloorData();
    }
}

void IndexVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Loads that start while the page is away show no indicator.
    isHideWaitViewBool = true;
}

// Locating.

void IndexVC::hideOwnLoading() {
    // Takes down only the indicator placed directly on the view by `errorBtnClick`; indicators
    // counted in `loadingHolds_` are left alone.
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
}

void IndexVC::initSystemLocationManager() {
    // Built once. Its authorization callbacks arrive at `didChangeAuthorizationStatus` with this
    // page as delegate.
    if (locationManager) {
        return;
    }
    fd::logLine("initSystemLocationManager");
    locationManager = std::make_unique<platform::services::LocationManager>(this);
}

void IndexVC::showPermissionAlert(long tag) {
    const char* message =
        tag == kServicesOffAlertTag
            ? "您没有开启定位服务，请开启定位服务: 设置 > 隐私 > 定位服务 > 开启"
            : "您没有授权“青禾到家”使用定位服务，请授权使用定位服务: 设置 > 隐私 > 定位服务 > 青禾到家";
    // The tag tells the two permission alerts apart from the update alerts in
    // `clickedButtonAtIndex`.
    auto alert = ui::AlertView::create(kLocatingAlertTitle, message,
                                       std::shared_ptr<ui::AlertViewDelegate>(self()), "取消", {"设置"});
    alert->setTag(tag);
    alert->show();
}

void IndexVC::didChangeAuthorizationStatus(platform::services::LocationManager& manager, int status) {
    namespace services = platform::services;
    const bool enabled = services::LocationManager::locationServicesEnabled();
    switch (status) {
        // Not yet asked: permission is requested, and the answer comes back here as a new status.
        case services::kAuthorizationStatusNotDetermined:
            CurrentPlaceLocator::askForPermission(manager);
            break;
        case services::kAuthorizationStatusRestricted:
        case services::kAuthorizationStatusDenied:
            // With location services off, an alert appears only for a denied status and when no
            // place is cached. A cached place keeps the page working without one.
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
            // A cached place is shown right away, while the locator still runs for a fresh fix.
            if (locationModelFromCache) {
                locationModel = locationModelFromCache;
                setAddressTextFrom(locationModel, false);
            }
            fd::logLine(status == services::kAuthorizationStatusAuthorizedAlways
                            ? "kCLAuthorizationStatusAuthorized initBaiduMapSetting"
                            : "kCLAuthorizationStatusAuthorizedWhenInUse initBaiduMapSetting");
            // Starts the place locator; it is created only once.
            initBaiduMapSetting();
            break;
        default:
            break;
    }
}

void IndexVC::didFailWithError(platform::services::LocationManager&, const fd::Error& error) {
    fd::logLine("iOS 系统定位失败error :Error Domain=" + error.domain +
                " Code=" + std::to_string(error.code) + " \"" + error.description + "\"");
    hideOwnLoading();
    // With a cached place, the page keeps it, and a failed fix changes nothing on screen.
    if (!locationModelFromCache) {
        errorStatus = kErrorLocateFailed;
        adjustAddrBtnArrow(kLocatingErrorTitle);
    }
}

void IndexVC::initBaiduMapSetting() {
    if (locator) {
        return;
    }
    CurrentPlaceLocator::Handlers handlers;
    handlers.located = [this](platform::services::LocationCoordinate2D point) {
        didUpdateUserLocation(point);
    };
    handlers.geocodeSent = [this](bool accepted) { geocodeSent(accepted); };
    handlers.failed = [this](const fd::Error& error) { didFailToLocateUser(error); };
    handlers.geocoded = [this](const platform::services::ReverseGeoCodeResult& result, int errorCode) {
        onGetReverseGeoCodeResult(result, errorCode);
    };
    // The handlers capture the raw page pointer, so the destructor resets the locator before the
    // page goes away.
    locator = std::make_unique<CurrentPlaceLocator>(std::move(handlers));
    locator->start();
}

void IndexVC::didUpdateUserLocation(platform::services::LocationCoordinate2D point) {
    char line[96];
    std::snprintf(line, sizeof line, "我的经纬度 lat %f,long %f", point.latitude, point.longitude);
    fd::logLine(line);
    // A 0, 0 fix is treated as failed, but only when no place is cached. The second title text
    // replaces the first one before the alert shows.
    if (point.latitude == 0 && point.longitude == 0 && !locationModelFromCache) {
        errorStatus = kErrorLocateFailed;
        adjustAddrBtnArrow(kLocatingErrorTitle);
        auto alert =
            ui::AlertView::create(kLocatingAlertTitle, "定位失败，您可能需要重启手机以正常启用定位服务",
                                  std::weak_ptr<ui::AlertViewDelegate>(), "知道了");
        adjustAddrBtnArrow("系统错误，请检查GPRS信号");
        alert->show();
    }
}

void IndexVC::geocodeSent(bool accepted) {
    // A geocode that was sent successfully only logs here; its result comes to
    // `onGetReverseGeoCodeResult`.
    if (accepted) {
        fd::logLine("反geo检索发送成功");
        return;
    }
    fd::logLine("反geo检索发送失败");
    hideOwnLoading();
    // Without a cached place, the error view offers to locate again.
    if (!locationModelFromCache) {
        errorStatus = kErrorGeocodeFailed;
        adjustAddrBtnArrow(kLocatingErrorTitle);
        errorHandle(kErrorGeocodeFailed, {});
    }
}

void IndexVC::didFailToLocateUser(const fd::Error&) {
    hideOwnLoading();
    if (!locationModelFromCache) {
        errorStatus = kErrorGeocodeFailed;
        adjustAddrBtnArrow(kLocatingErrorTitle);
        // After "重新定位" the error view has no button left: it must offer one again.
        if (needInvokeLocationAgain) {
            errorHandle(kErrorGeocodeFailed, {});
        }
    }
    fd::logLine("百度地图定位location error");
}

void IndexVC::onGetReverseGeoCodeResult(const platform::services::ReverseGeoCodeResult& result,
                                        int errorCode) {
    const auto& detail = result.addressDetail;
    fd::logLine("首页百度地图逆地理编码回调");
    fd::logLine("result.addressDetail.province :" + detail.province + ":");
    fd::logLine("result.addressDetail.city :" + detail.city + ":");
    fd::logLine("result.addressDetail.district :" + detail.district + ":");
    fd::logLine("result.addressDetail.streetName :" + detail.streetName + ":");
    fd::logLine("result.address :" + result.address + ":");
    fd::logLine("result.error :" + std::to_string(static_cast<unsigned>(errorCode)) + ":");

    // Saved before the flag is cleared below, so that the failure branch at the end still knows
    // this was a retry.
    const bool relocating = needInvokeLocationAgain;
    if (needInvokeLocationAgain) {
        // On a retry with a cached place, the title goes back to that place's name, or else its
        // address name, and the floors are reloaded.
        if (locationModelFromCache) {
            if (hasText(locationModelFromCache->name)) {
                adjustAddrBtnArrow(locationModelFromCache->name);
            } else if (hasText(locationModelFromCache->addressName)) {
                adjustAddrBtnArrow(locationModelFromCache->addressName);
            }
        }
        needInvokeLocationAgain = false;
        if (locationModelFromCache) {
            getHomeFloorData();
        }
    }
    // A non-zero code takes down the retry indicator even when an address came back.
    if (errorCode != 0) {
        hideOwnLoading();
    }
    fd::logLine("self.errorStatus :" + std::to_string(errorStatus));

    if (!result.address.empty()) {
        // A cached place wins over the located one; the locate only matters on a first launch
        // without one.
        if (locationModelFromCache) {
            return;
        }
        hideOwnLoading();
        // The located place is written to both caches, so that a later launch finds it even when
        // one cache is empty.
        locationModel = CurrentPlaceLocator::locatedPlace(result);
        AppCacheManager::cacheUserLocationModelTofile(*locationModel);
        AppCacheManager::cacheUserLocationModelTofile3(*locationModel);
        adjustAddrBtnArrow(locationModel->name);
        getHomeFloorData();
        return;
    }
    // No address and no cached place: this is the same locating error as a failed geocode request.
    if (!locationModelFromCache) {
        hideOwnLoading();
        errorStatus = kErrorGeocodeFailed;
        adjustAddrBtnArrow(kLocatingErrorTitle);
        // After "重新定位" the error view has no button left: it must offer one again.
        if (relocating) {
            errorHandle(kErrorGeocodeFailed, {});
        }
    }
}

// Version check.

void IndexVC::checkVersionWithKRVO() {
    const auto& bundle = fd::Bundle::current();
    std::string osVersion = fd::Device::current().systemName;
    // Spaces are removed from the system name before it is sent.
    osVersion.erase(std::remove(osVersion.begin(), osVersion.end(), ' '), osVersion.end());
    const auto bounds = ui::Screen::mainScreen().bounds();
    char screen[64];
    // For example, a 375×667 screen is sent as "375.0X667.0".
    std::snprintf(screen, sizeof screen, "%.1fX%.1f", bounds.size.width, bounds.size.height);
    // Kept in a member so the request object outlives this call.
    gRequest = VOMOHTTPRequest::manager();
    std::weak_ptr<IndexVC> weak = self();
    gRequest->requestVersionInfoByAppKey(
        std::string(kVersionAppKey), std::string("1.0"), bundle.shortVersion, osVersion, bundle.build,
        std::string(screen), std::string(), std::string(), AppConfig::versionCheckUrl(),
        [weak](const nlohmann::json& reply, const std::optional<fd::Error>& error) {
            // The reply is dropped when the page is gone, when there is an error, or when the
            // reply is not an object.
            auto page = weak.lock();
            if (page && !error && reply.is_object()) {
                page->handleVersionReply(reply);
            }
        });
}

void IndexVC::handleVersionReply(const nlohmann::json& reply) {
    fd::logLine("requestVersionInfoByAppKey dic " + fd::description(reply));
    const auto& obj = fd::valueForKey(reply, "obj");
    const auto& info = fd::valueForKey(obj, "updateInfo");
    const auto& type = fd::valueForKey(obj, "updateType");
    // Stored for `clickedButtonAtIndex`; an empty address makes the update button do nothing.
    appUpdateUrl = fd::textForKey(obj, "url");
    const std::optional<std::string> message =
        info.is_string() ? std::optional<std::string>(info.get<std::string>()) : std::nullopt;
    std::shared_ptr<ui::AlertView> alert;
    // Type 1 offers the update with an ignore button. Type 2 has only the update button. Any other
    // type shows no alert.
    if (fd::textEquals(type, "1")) {
        alert = ui::AlertView::create("检测到新版本", message, std::shared_ptr<ui::AlertViewDelegate>(self()),
                                      "忽略", {"更新"});
        alert->setTag(kUpdateOfferedAlertTag);
    } else if (fd::textEquals(type, "2")) {
        alert = ui::AlertView::create("检测到新版本", message, std::shared_ptr<ui::AlertViewDelegate>(self()),
                                      std::nullopt, {"更新"});
        alert->setTag(kUpdateRequiredAlertTag);
    }
    if (alert) {
        alert->show();
    }
}

void IndexVC::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    // The permission alerts' "设置" closes them like "取消".
    const bool update = (alertView.tag() == kUpdateOfferedAlertTag && buttonIndex == 1) ||
                        alertView.tag() == kUpdateRequiredAlertTag;
    if (update && !appUpdateUrl.empty()) {
        ui::Application::sharedApplication().openURL(appUpdateUrl);
    }
}

// Hand-off.

void IndexVC::indexAllCellGoView(const std::shared_ptr<FloorCellData>& item) {
    if (!item) {
        return;
    }
    // Kept so that `prepareForSegue` can read the item after the segue starts.
    tempFloorCellData = item;
    const auto route = FloorItemHandOff::routeFor(*item, FloorItemHandOff::Source::Home);
    if (!route) {
        return;
    }
    switch (route->target) {
        case FloorItemHandOff::Target::Promotion:
            // Makes the activity page read the item's own params rather than its floor's params.
            pushToVc = "Banner";
            break;
        case FloorItemHandOff::Target::NearbySearch:
            // The list's query is taken from the item's params.
            item->keyword = fd::stringForKey(item->params, "keyword");
            break;
        case FloorItemHandOff::Target::CategoryCollection:
            // Pushed directly without a segue, so the route's segue is not used.
            openCategoryCollection(item);
            return;
        default:
            break;
    }
    performSegueWithIdentifier(route->segue, this);
}

// Alike but kept apart from `indexAllCellGoView`: a promotion floor's header goes where its floor says, not
// its item, marks the activity page "NormalCell", and opens only six of the items' kinds of page.
void IndexVC::indexNormalCellBtnClick(const std::shared_ptr<FloorCellData>& item) {
    // The page always keeps an item: a floor without goods leaves an empty one.
    tempFloorCellData = item ? item : std::make_shared<FloorCellData>();
    const auto& floor = tempFloorCellData->indexFloorModel;
    if (floor) {
        // The floor's params are copied into the item for the activity page's promotion id.
        tempFloorCellData->rootParams = floor->params;
    }
    if (!item) {
        pushToVc = "NormalCell";
        performSegueWithIdentifier("pushToIndexActivtyVC", this);
        return;
    }
    const std::string to = floor ? floor->to.value_or(std::string()) : std::string();
    if (to == "promotionPage") {
        pushToVc = "NormalCell";
        performSegueWithIdentifier("pushToIndexActivtyVC", this);
    } else if (to == "channelPage") {
        // A channel whose state is "2" does not open.
        if (item->state != "2") {
            performSegueWithIdentifier("pushToLifeServiceVC", this);
        }
    } else if (to == "productDetail") {
        performSegueWithIdentifier("pushtogoodsdetailfromsellerhome", this);
    } else if (to == "web") {
        if (hasText(item->webUrl)) {
            performSegueWithIdentifier("pushtoWeb", this);
        }
    } else if (to == "productCategoryCollect") {
        // Any destination not listed here leaves the tap without effect.
        openCategoryCollection(item);
    } else if (to == "nearbyLimitBuy") {
        performSegueWithIdentifier("pushtoNearbyLimitBuy", this);
    }
}

void IndexVC::openCategoryCollection(const std::shared_ptr<FloorCellData>& item) {
    auto file = ui::Storyboard::storyboardWithName("Second");
    auto collection = std::dynamic_pointer_cast<QKO2OShopCollectionMasterVC>(
        file ? file->instantiateViewControllerWithIdentifier("QKO2OShopCollectionMasterVC") : nullptr);
    auto* navigation = navigationController();
    // Nothing opens when the page lacks a navigation stack or the file lacks the page.
    if (!collection || navigation == nullptr) {
        return;
    }
    collection->productCategoryCollectNo = fd::textForKey(item->params, "productCategoryCollectNo");
    if (item->title) {
        collection->setTitle(*item->title);
    }
    navigation->pushViewController(collection, true);
}

void IndexVC::actionGoIndexSeckillVC(ui::Responder* sender) {
    // The flash-sale page's title comes from `tempFloorCellData` in `prepareForSegue`.
    performSegueWithIdentifier("pushtoSeckillVC", sender);
}

bool IndexVC::isChinese(std::string_view text) {
    // UTF-8 to code points; a code point beyond the basic plane is two surrogate units, outside the range.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, and invalid or stray continuation bytes count
        // as one. Only three-byte sequences are decoded, and only when both of their bytes are
        // present.
        std::size_t length = lead < 0x80         ? 1
                             : lead >> 5 == 0x6  ? 2
                             : lead >> 4 == 0xE  ? 3
                             : lead >> 3 == 0x1E ? 4
                                                 : 1;
        if (length == 3 && i + 2 < text.size()) {
            const unsigned unit = (lead & 0x0FU) << 12 |
                                  (static_cast<unsigned char>(text[i + 1]) & 0x3FU) << 6 |
                                  (static_cast<unsigned char>(text[i + 2]) & 0x3FU);
            // The bounds are exclusive. For example, "中" (E4 B8 AD) gives 0x4000 | 0xE00 | 0x2D =
            // 0x4E2D, which is inside, so the result is true.
            if (unit > 0x4E00 && unit < 0x9FFF) {
                return true;
            }
        }
        i += length;
    }
    return false;
}

namespace {

/// The address with every byte outside ASCII percent-encoded, as a browser sends it.
std::string percentEncodeNonAscii(const std::string& address) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // ASCII bytes pass unchanged, including spaces and reserved characters; for example, byte
        // 0xE4 becomes "%E4".
        if (byte < 0x80) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

/// `dictionary`[key] when the dictionary has entries (nothing otherwise).
std::optional<std::optional<std::string>> entryOf(const nlohmann::json& dictionary, std::string_view key) {
    // An outer empty result means there is no dictionary at all, and callers then leave the
    // destination untouched. An inner empty result means the key has no text.
    if (!dictionary.is_object() || dictionary.empty()) {
        return std::nullopt;
    }
    return fd::stringForKey(dictionary, key);
}

}  // namespace

void IndexVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // A conditional between an lvalue and a temporary yields a value, so `item` is a copy of the
    // stored item or an empty one.
    const auto& item = tempFloorCellData ? *tempFloorCellData : FloorCellData();
    const std::string& identifier = segue.identifier();
    const auto& destination = segue.destinationViewController();
    if (identifier == "pushtogoodsdetailfromsellerhome") {
        if (auto detail = std::dynamic_pointer_cast<GoodsDetail>(destination)) {
            std::string number = "(null)";
            // A present key with no text sets an empty product number and logs "(null)".
            if (auto productId = entryOf(item.params, "productId")) {
                detail->commoSkuNo = productId->value_or(std::string());
                number = productId->value_or("(null)");
            }
            detail->pushFromWhere = GoodsDetailFromHome;
            fd::logLine("goodsDetail.commoSkuNo :" + number);
        }
    } else if (identifier == "pushToIndexActivtyVC") {
        if (auto activity = std::dynamic_pointer_cast<IndexActivityVC>(destination)) {
            // A header tap reads the floor's params, copied into `rootParams`; a promotion route
            // reads the item's own params.
            const auto& params = pushToVc == "NormalCell" ? item.rootParams : item.params;
            if (auto promotionId = entryOf(params, "promotionId")) {
                activity->promotionId = *promotionId;
            }
        }
    } else if (identifier == "pushtosellergoodslist") {
        if (auto list = std::dynamic_pointer_cast<SellerGoodsListVC>(destination)) {
            list->queryKeyWord = item.keyword.value_or(std::string());
            list->handelRequestGoodsType = GoodsListNearbySearch;
        }
    } else if (identifier == "pushToLifeServiceVC") {
        if (auto channel = std::dynamic_pointer_cast<LifeServiceChnanelVC>(destination)) {
            if (auto channelId = entryOf(item.params, "channelId")) {
                channel->channelId = *channelId;
            }
        }
    } else if (identifier == "pushtoWeb") {
        if (auto web = std::dynamic_pointer_cast<GoodsTuwenDetailVC>(destination)) {
            web->pushFromWhere = 0;
            const std::string address = item.webUrl.value_or(std::string());
            // An address with Chinese characters is sent as a browser would send it, not left blank.
            web->htmlString = isChinese(address) ? percentEncodeNonAscii(address) : address;
        }
    } else if (identifier == "pushtoSeckillVC") {
        if (auto sale = std::dynamic_pointer_cast<IndexSeckillVC>(destination)) {
            // A missing or empty title falls back to the default flash-sale title.
            sale->setTitileStr(hasText(item.title) ? *item.title : std::string("限时秒杀"));
        }
    } else if (identifier == "pushtoNearbyLimitBuy") {
        if (auto limited = std::dynamic_pointer_cast<NearbyShopActivityVC>(destination)) {
            if (hasText(item.title)) {
                limited->setTitileStr(*item.title);
            }
        }
    }
}

void IndexVC::actionGoNearbyCouponsVC(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void IndexVC::indexMenuDidSelectedAtIndex(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void IndexVC::indexBlockCellBtnClick(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void IndexVC::indexBannerCellBtnClick(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void IndexVC::indexRecommendCellBtnClick(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void IndexVC::indexSeckillBlockBtnClick(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void IndexVC::sellerHomelBtnClick(const std::shared_ptr<ShopListModel>&) {}

// Table.

long IndexVC::numberOfSectionsInTableView(ui::TableView&) {
    return sections.sectionCount();
}

long IndexVC::numberOfRowsInSection(ui::TableView&, long section) {
    const std::string style = sections.style(section);
    // One-row styles: the row's height and cell come from the floor's items.
    if (style == "banner" || style == "channel" || style == "nearbyCoupon" || style == "s004") {
        return 1;
    }
    if (style == "promotion") {
        const auto found = sections.afterPromotionDic.find(sections.key(section));
        const long goodsRows =
            found == sections.afterPromotionDic.end() ? 0 : static_cast<long>(found->second.size());
        // Header row, then the goods rows, plus one banner row when the floor has banner items.
        // For example, two goods rows and a banner give 4 rows.
        return 1 + goodsRows + (sections.items(sections.afterPromotionBannerDic, section).empty() ? 0 : 1);
    }
    if (style == HomeFloorSections::kRecommend) {
        // Row 0 is the "for you" header; each recommendation is one row after it.
        return static_cast<long>(sections.recommendArray->size()) + 1;
    }
    // Unknown styles show no rows.
    return 0;
}

std::shared_ptr<ui::TableViewCell> IndexVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                  IndexPath indexPath) {
    const std::string style = sections.style(indexPath.section);
    std::shared_ptr<ui::TableViewCell> cell;
    if (style == "banner") {
        const auto pictures =
            FloorBannerPictures::of(sections.items(sections.afterBannerDic, indexPath.section));
        // Built anew on every draw rather than dequeued, with the picture addresses given at
        // construction.
        auto banner = std::make_shared<IndexBannerCell>(ui::TableViewCell::Style::Default,
                                                        IndexBannerCell::kIdentifier, pictures.urls);
        banner->setBannerArray(pictures.items);
        banner->delegate = self();
        cell = banner;
    } else if (style == "channel") {
        // The menu cell is kept between draws and rebuilt only after a refresh, a reply or an
        // appearance sets the flag, so scrolling does not rebuild it.
        if (!menuCell_ || isRefreshMemuBool) {
            menuCell_ =
                std::make_shared<IndexMenuCell>(ui::TableViewCell::Style::Default, IndexMenuCell::kIdentifier,
                                                sections.items(sections.afterClassifyDic, indexPath.section));
            isRefreshMemuBool = false;
        }
        menuCell_->delegate = self();
        cell = menuCell_;
    } else if (style == "promotion") {
        cell = promotionCell(tableView, indexPath);
    } else if (style == "nearbyCoupon") {
        auto coupons = std::dynamic_pointer_cast<IndexNearbyCouponsCell>(
            tableView.dequeueReusableCellWithIdentifier(IndexNearbyCouponsCell::kIdentifier, indexPath));
        const auto& items = sections.items(sections.afterNearbyCouponDic, indexPath.section);
        if (coupons) {
            // The coupon row shows only the first item's picture, or the placeholder when there
            // are no items.
            FloorPicture::load(coupons->bgImgView, items.empty() ? std::nullopt : items.front()->imgUrl,
                               "缓冲图片小横幅");
        }
        cell = coupons;
    } else if (style == "s004") {
        cell = seckillCell(tableView, indexPath);
    } else if (style == HomeFloorSections::kRecommend) {
        if (indexPath.row == 0) {
            auto more = std::dynamic_pointer_cast<IndexTableViewCellMore>(
                tableView.dequeueReusableCellWithIdentifier(IndexTableViewCellMore::kIdentifier, indexPath));
            if (more) {
                more->moreTitleLbl->setText("为你推荐");
            }
            cell = more;
        } else if (static_cast<std::size_t>(indexPath.row) <= sections.recommendArray->size()) {
            cell = goodsRowCell(tableView, indexPath,
                                (*sections.recommendArray)[static_cast<std::size_t>(indexPath.row - 1)]);
        }
    }
    if (!cell) {
        // The table always gets a cell, even for an unknown style or a failed dequeue.
        cell = ui::TableViewCell::create(ui::TableViewCell::Style::Default, "IndexEmptyCell");
    }
    cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
    return cell;
}

std::shared_ptr<ui::TableViewCell> IndexVC::promotionCell(ui::TableView& tableView, IndexPath indexPath) {
    const std::string key = sections.key(indexPath.section);
    static const HomeFloorSections::Rows noRows;
    const auto found = sections.afterPromotionDic.find(key);
    const auto& rows = found == sections.afterPromotionDic.end() ? noRows : found->second;
    const long goodsRows = static_cast<long>(rows.size());
    if (indexPath.row == 0) {
        auto header = std::dynamic_pointer_cast<IndexNormalCell>(
            tableView.dequeueReusableCellWithIdentifier(IndexNormalCell::kIdentifier, indexPath));
        // A failed dequeue returns null, which the caller replaces with an empty cell.
        if (!header) {
            return nullptr;
        }
        header->delegate = self();
        header->setHasLine(false);
        // A dequeued header keeps its last floor's model, title and picture, so they are cleared
        // before it is filled.
        header->model.reset();
        header->titileLbl->setText({});
        header->imgV->setImageWithURL({}, nullptr);
        header->imgV->imageAddress.clear();
        if (!rows.empty() && !rows.front().empty()) {
            const auto& first = rows.front().front();
            header->model = first;
            if (const auto& floor = first->indexFloorModel) {
                header->titileLbl->setText(floor->floorTitle.value_or(std::string()));
                if (hasText(floor->floorIcon)) {
                    // Completed in the record itself, once: the next fill finds a whole address.
                    floor->floorIcon = AppConfig::imageUrl(*floor->floorIcon);
                    FloorPicture::load(header->imgV, floor->floorIcon, {});
                }
            }
        }
        return header;
    }
    if (indexPath.row <= goodsRows) {
        // For example, with two goods rows, rows 1 and 2 show `rows[0]` and `rows[1]`, and row 3
        // is the banner.
        return goodsRowCell(tableView, indexPath, rows[static_cast<std::size_t>(indexPath.row - 1)]);
    }
    const auto pictures =
        FloorBannerPictures::of(sections.items(sections.afterPromotionBannerDic, indexPath.section));
    auto banner = std::make_shared<IndexBlockBannerCell>(ui::TableViewCell::Style::Default,
                                                         IndexBlockBannerCell::kIdentifier, pictures.urls);
    banner->setBannerArray(pictures.items);
    banner->delegate = self();
    return banner;
}

std::shared_ptr<ui::TableViewCell> IndexVC::goodsRowCell(ui::TableView& tableView, IndexPath indexPath,
                                                         const HomeFloorSections::Items& row) {
    // Reuses the cell already shown at this index path (cells built here are not dequeued), and
    // builds a new one only when there is none.
    auto block = std::dynamic_pointer_cast<IndexBlockCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!block) {
        block =
            std::make_shared<IndexBlockCell>(ui::TableViewCell::Style::Default, IndexBlockCell::kIdentifier);
    }
    block->setBackgroundColor(homeLightGrey());
    block->delegate = self();
    block->setDataArray(row);
    return block;
}

std::shared_ptr<ui::TableViewCell> IndexVC::seckillCell(ui::TableView& tableView, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<IndexSeckillBlockCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell) {
        cell = std::make_shared<IndexSeckillBlockCell>(ui::TableViewCell::Style::Default,
                                                       IndexSeckillBlockCell::kIdentifier);
    }
    // Only the block on screen counts down and reports the end.
    if (auto previous = seckillCell_.lock(); previous && previous != cell) {
        // A block that is replaced no longer counts; the page's own sale-end task still covers its
        // end.
        previous->stopCountdown();
    }
    seckillCell_ = cell;
    cell->delegate = self();
    cell->setDataArray(sections.items(sections.afterS004Dic, indexPath.section));
    return cell;
}

std::optional<std::string> IndexVC::titleForHeaderInSection(ui::TableView&, long) {
    return std::string();
}

double IndexVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    const double width = screenWidth();
    const std::string style = sections.style(indexPath.section);
    if (style == "banner") {
        // Banner and picture rows scale with the screen. For example, at 375 wide a banner row is
        // 150 and a coupon row is 92.25.
        return sections.items(sections.afterBannerDic, indexPath.section).empty() ? 0 : width * 0.4;
    }
    if (style == "channel") {
        const auto count = sections.items(sections.afterClassifyDic, indexPath.section).size();
        // The menu's height comes from `IndexMenuCell` for its item count, and is 0 with no items.
        return count == 0 ? 0 : IndexMenuCell::gridHeight(count);
    }
    if (style == "promotion") {
        const auto found = sections.afterPromotionDic.find(sections.key(indexPath.section));
        const long goodsRows =
            found == sections.afterPromotionDic.end() ? 0 : static_cast<long>(found->second.size());
        if (indexPath.row == 0) {
            return 44;
        }
        // At 375 wide, a goods row is 375 × 0.33 + 64 = 187.75 and the banner row is 92.25.
        return indexPath.row <= goodsRows ? width * 0.33 + 64 : width * 0.246;
    }
    if (style == "nearbyCoupon") {
        return sections.items(sections.afterNearbyCouponDic, indexPath.section).empty() ? 0 : width * 0.246;
    }
    if (style == "s004") {
        // At 375 wide, this is 153.75 / 0.95 ≈ 161.8.
        return width * 0.41 / 0.95;
    }
    if (style == HomeFloorSections::kRecommend) {
        // Three goods across: at 375 wide, (375 − 3) / 3 + 64 = 188.
        return indexPath.row == 0 ? 44 : (width - 3) / 3 + 64;
    }
    return 0;
}

double IndexVC::heightForHeaderInSection(ui::TableView&, long section) {
    if (section == 0) {
        // Without a banner floor, section 0's header holds the default picture at the banner's
        // height; with one, the header takes no room.
        return sections.hasStyle("banner") ? kNone : screenWidth() * 0.4;
    }
    // Other sections are set 5 apart, except channel sections, which take no header gap.
    return sections.style(section) == "channel" ? kNone : 5;
}

double IndexVC::heightForFooterInSection(ui::TableView&, long) {
    return kNone;
}

std::shared_ptr<ui::View> IndexVC::viewForHeaderInSection(ui::TableView&, long section) {
    // Matches `heightForHeaderInSection`: only section 0 of a page without a banner floor gets the
    // picture.
    if (section != 0 || sections.hasStyle("banner")) {
        return nullptr;
    }
    const double width = screenWidth();
    auto header = ui::View::create(Rect(0, 0, width, width * 0.4));
    auto picture = ui::ImageView::create(Rect(0, 0, width, width * 0.4));
    picture->setImage(ui::Image::imageNamed(kDefaultBanner));
    header->addSubview(picture);
    return header;
}

void IndexVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, IndexPath) {
    cell.separatorInset = {};
    cell.layoutMargins = {};
}

void IndexVC::didEndDisplayingCell(ui::TableView&, ui::TableViewCell& cell, IndexPath) {
    // A block that scrolls off stops counting; the sale's end still reloads the page through
    // `scheduleSaleEnd`.
    if (auto* sale = dynamic_cast<IndexSeckillBlockCell*>(&cell)) {
        sale->stopCountdown();
    }
}

void IndexVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Only the coupon row responds to a tap, and it opens its first item.
    if (sections.style(indexPath.section) != "nearbyCoupon") {
        return;
    }
    const auto& items = sections.items(sections.afterNearbyCouponDic, indexPath.section);
    if (!items.empty()) {
        actionGoNearbyCouponsVC(items.front());
    }
}

}  // namespace vomo
