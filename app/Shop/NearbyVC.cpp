/*
 * Shows the nearby shops tab as a one-section table of shops. `loadView` builds the table and
 * `viewDidLoad` adds the pull-down header and the address observer, reads the cached location and
 * starts the first load. Every load goes through `loadData` to `handleReply`, which ends the
 * refresh, hides the loading view, sets the error view through `errorTipsHandle`, replaces
 * `merchantsArray` and reloads the table. The table callbacks read only `merchantsArray`, and a
 * tapped row pushes the shop home with that shop's model.
 */
#include "app/Shop/NearbyVC.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/GoodsPicture.h"
#include "app/Common/NearbyMerchantsCell.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {

/// Whether a reply's "obj" holds no shops: absent, null or an empty list or object.
bool nearbyObjIsEmpty(const nlohmann::json& obj) {
    // A string or number "obj" counts as holding shops here, so it never raises the "没有数据" tip.
    return !fd::isPresent(obj) || ((obj.is_array() || obj.is_object()) && obj.empty());
}

}  // namespace

// The table and the page point at each other. Clearing the table's data source and delegate stops
// it calling back into the page once the page is gone.
NearbyVC::~NearbyVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void NearbyVC::loadView() {
    BaseViewController::loadView();
    // The table fills the page's view and resizes with it.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The row prototype and the wiring of the page's scene in the interface file.
    mTableView->registerPrototype(NearbyMerchantsCell::kIdentifier,
                                  [](const std::string&) { return std::make_shared<NearbyMerchantsCell>(); });
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    view()->addSubview(mTableView);
}

void NearbyVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The scene's own title; the tab carries the same word.
    setTitle("附近");
    // The table was added in `loadView` above the error view. Raising the error view keeps it
    // visible over the table, which `handleReply` shows after every reply.
    view()->bringSubviewToFront(errorTipView.get());
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    // On an address change the cached location is read again before reloading, so the new city and
    // coordinates are the ones asked for.
    addressObserver_ = fd::NotificationCenter::defaultCenter().addObserver(
        "UserHasChangeAddress", nullptr, [this](const fd::Notification&) { userHasChangeAddress(); });
    merchantsArray.clear();
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    // With no cached location, `city()` is empty and `loadData` sends 0, 0 as coordinates.
    loadData(city());
}

std::optional<std::string> NearbyVC::city() const {
    return locationModel ? locationModel->city : std::nullopt;
}

void NearbyVC::loadData(const std::optional<std::string>& cityName) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The coordinates are narrowed to float for the request, and they are 0 when no location is
    // cached.
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    // `shared_from_this` needs the page to be owned by a shared pointer. The captured `self` keeps
    // the page alive for the completion.
    auto self = std::static_pointer_cast<NearbyVC>(shared_from_this());
    // Asks for page "1" with `kPageSize` shops, both sent as strings.
    requestManager->requestMerchantsByCity(
        cityName, latitude, longitude, std::string("1"), std::string(kPageSize),
        [self](const nlohmann::json& reply, const std::optional<fd::Error>& error) {
            self->handleReply(reply, error);
        });
}

// The steps run in a fixed order: stop the pull-down, hide the loading view, decide the error
// view, then replace the list. A failed request therefore still ends the refresh and empties the
// table.
void NearbyVC::handleReply(const nlohmann::json& reply, const std::optional<fd::Error>& error) {
    if (auto header = ui::RefreshHeader::headerOf(*mTableView)) {
        header->endRefreshing();
    }
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    errorTipsHandle(reply, error);
    // Every reply replaces the list; "obj" in another form than a list leaves it empty.
    merchantsArray = fd::sharedObjectArrayWithKeyValuesArray<MerchantModel>(fd::arrayForKey(reply, "obj"));
    mTableView->setHidden(false);
    mTableView->reloadData();
}

void NearbyVC::refreshData() {
    loadData(city());
}

void NearbyVC::userHasChangeAddress() {
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    loadData(city());
}

void NearbyVC::errorTipsHandle(const nlohmann::json& reply, const std::optional<fd::Error>& error) {
    errorTipView->setHidden(true);
    const auto& code = fd::valueForKey(reply, "code");
    // Checks go in order. Code 1 asks for login first. A reply that is not an object counts as a
    // failed load, with the error's text or an empty text. A string "-1" means nothing here, but a
    // numeric -1 does not match. Code 0 with an empty "obj" gives "没有数据"; for example
    // {"code":0,"obj":[]} shows it, while {"code":0} with no "obj" shows nothing. Every other
    // reply leaves the error view hidden.
    if (reply.is_object() && fd::integerValue(code) == 1) {
        showError(kErrorLoginNeeded, "登录", fd::textForKey(reply, "msg"));
    } else if (!reply.is_object()) {
        showError(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
    } else if (code.is_string() && code.get<std::string>() == "-1") {
        showError(kErrorNothingHere, "重新加载", fd::textForKey(reply, "msg"));
    } else if (fd::isPresent(code) && fd::integerValue(code) == 0 && fd::hasKey(reply, "obj") &&
               nearbyObjIsEmpty(fd::valueForKey(reply, "obj"))) {
        showError(kErrorNothingHere, "重新加载", "没有数据");
    }
}

void NearbyVC::errorBtnClick(ui::Responder*) {
    // Whatever the error, login needed too, the button asks for the list again.
    loadData(city());
}

// MARK: table

long NearbyVC::numberOfRowsInSection(ui::TableView&, long) {
    // One section, one row per shop of the last reply.
    return static_cast<long>(merchantsArray.size());
}

std::shared_ptr<ui::TableViewCell> NearbyVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                   IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<NearbyMerchantsCell>(
        tableView.dequeueReusableCellWithIdentifier(NearbyMerchantsCell::kIdentifier, indexPath));
    // Rows come from the list's size, so the index is in range while the table matches the list.
    const auto& shop = merchantsArray.at(static_cast<std::size_t>(indexPath.row));
    // The shop's picture path is turned into a full address; a shop without one passes an empty
    // path.
    const std::string url = AppConfig::imageUrl(shop->url.value_or(""));
    fd::logLine("img url :" + url);
    GoodsPicture::load(*cell->imgV, url, [](const fd::Error& error) {
        fd::logLine("周边cell 加载图片失败 :" + error.localizedDescription());
    });
    cell->titleLbl->setText(shop->outletName.value_or(""));
    // This row shows only the picture and the name, so the description label stays hidden.
    cell->descLbl->setHidden(true);
    return cell;
}

double NearbyVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    return kRowHeight;
}

void NearbyVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto index = static_cast<std::size_t>(indexPath.row);
    // A reply can replace the list under a tap, so an index past its end does nothing.
    if (index >= merchantsArray.size()) {
        return;
    }
    const auto& shop = merchantsArray[index];
    // The shop home comes from the "First" interface file. If it is not a `SellerHome`, or the
    // page has no navigation controller, the tap does nothing.
    auto shopHome = std::dynamic_pointer_cast<SellerHome>(
        ui::Storyboard::storyboardWithName("First")->instantiateViewControllerWithIdentifier("SellerHome"));
    if (!shopHome || !navigationController()) {
        return;
    }
    // A shop without "outletId" gives the shop home an empty id.
    shopHome->outletId = shop->outletId.value_or("");
    shopHome->setMerchantBasicInfoModel(shop);
    navigationController()->pushViewController(shopHome, true);
}

}  // namespace vomo
