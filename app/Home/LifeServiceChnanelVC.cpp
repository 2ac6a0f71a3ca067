/*
 * Shows a life-service channel: one request loads the channel's config and floors into
 * `sectionArray`, and each successful floor reply chains a paged request for nearby shops kept in
 * `sellerArray` and shown as one extra "seller" section. Both completions hold the controller
 * weakly and go through `handleFloorReply` or `handleSellerReply`, which read a textual `code`
 * ("0" success, "-1" refusal with a message). Every table data-source method switches on a
 * section's style string, so row counts, heights and cells must agree for each style. A tapped
 * floor item or shop is stored first and a segue then fires; `prepareForSegue` copies the stored
 * item's parameters into the destination.
 */
#include "app/Home/LifeServiceChnanelVC.h"

#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Home/FloorBannerPictures.h"
#include "app/Home/FloorItemBuilder.h"
#include "app/Home/FloorItemHandOff.h"
#include "app/Home/IndexActivityVC.h"
#include "app/Home/IndexBannerCell.h"
#include "app/Home/IndexChannelListCell.h"
#include "app/Home/IndexChannelVC.h"
#include "app/Home/IndexFloorModel.h"
#include "app/Home/LifeServiceCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/FloorCellData.h"
#include "app/Models/LocationModel.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "app/Shop/GoodsTuwenDetailVC.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::IndexPath;
using ui::Rect;

namespace {

// Marks the divider added to the shop title row, so a reused row is not given a second one.
constexpr long kLifeServiceTitleLineTag = 9100;
// Grid item titles compared in `cellForRowAtIndexPath`; the matches feed `modelTittle` and
// `modelZebTittle`.
constexpr const char* kTakeawayTitle = "青禾外卖";
constexpr const char* kAirlineTitle = "岚川航空";

/// A target parameter, when the item's parameters hold any entry at all.
std::optional<std::optional<std::string>> lifeServiceParam(const nlohmann::json& params,
                                                           std::string_view key) {
    // An empty outer value leaves the destination field as it was; otherwise the inner value is
    // whatever `stringForKey` yields, possibly empty, and it is assigned even then.
    if (!params.is_object() || params.empty()) {
        return std::nullopt;
    }
    return fd::stringForKey(params, key);
}

bool lifeServiceReplySucceeded(const nlohmann::json& reply) {
    // Only a code of "0" is success; any other code, or none, is neither success nor refusal, and
    // both reply handlers then return without changing the page.
    return fd::textEquals(fd::valueForKey(reply, "code"), "0");
}

bool lifeServiceReplyRefused(const nlohmann::json& reply) {
    return fd::textEquals(fd::valueForKey(reply, "code"), "-1");
}

}  // namespace

LifeServiceChnanelVC::~LifeServiceChnanelVC() {
    if (mTableView) {
        // Detaches the table from this controller as it is destroyed, so later table callbacks
        // cannot reach it.
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void LifeServiceChnanelVC::loadView() {
    BaseViewController::loadView();
    // Fills the root view and resizes with it.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The prototypes of the page's scene in the interface file.
    mTableView->registerPrototype(IndexTableViewCellMore::kIdentifier, [](const std::string&) {
        return std::make_shared<IndexTableViewCellMore>();
    });
    mTableView->registerPrototype(IndexChannelListCell::kIdentifier, [](const std::string& identifier) {
        return std::make_shared<IndexChannelListCell>(identifier);
    });
    view()->addSubview(mTableView);
}

void LifeServiceChnanelVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Keeps the inherited error view above the table added in `loadView`.
    view()->bringSubviewToFront(errorTipView.get());
    // Starts empty at page 1; the table gets its data source only when the first floor reply
    // succeeds.
    sectionArray.clear();
    sellerArray.clear();
    page = 1;
    pageSize = 10;
    mTableView->setTableFooterView(ui::View::create(Rect{}));
    if (auto* navigation = navigationController()) {
        navigation->view()->setBackgroundColor(Color::whiteColor());
    }

    // The pull-down runs `refreshData` (floors, then shops from page 1); the footer runs
    // `loadMore` for the next shop page.
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    // Read once; without a cached location the requests send latitude and longitude 0.
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    loginObserver_ = fd::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr, [this](const fd::Notification& notification) {
            // Only a login success reloads; a logout or any other value is ignored.
            if (fd::textEquals(fd::valueForKey(notification.userInfo(), "LoginOrLogout"), "loginsuccess")) {
                refreshData();
            }
        });
    getChannelFloorData();
}

void LifeServiceChnanelVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Cleared on each appearance and set again only as grid rows are built; they decide the
    // triangle header and whether an empty shop list says anything.
    modelTittle.clear();
    modelZebTittle.clear();
    setTitle(indexChannelModel.title.value_or(""));
}

void LifeServiceChnanelVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // The indicator and refresh animations are ended here directly rather than left to a reply
    // handler.
    requestManager->cancel();
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    endRefreshing();
}

// MARK: requests

void LifeServiceChnanelVC::getChannelFloorData() {
    // Shown for every floor load, including a pull-down or a login refresh; `handleFloorReply`
    // hides it whatever the reply says.
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    // Weak capture: the request does not keep the page alive, and a completion arriving after the
    // controller is gone does nothing.
    std::weak_ptr<LifeServiceChnanelVC> weakSelf =
        std::static_pointer_cast<LifeServiceChnanelVC>(shared_from_this());
    requestManager->requestChannelFloorLatitude(
        latitude, longitude, channelId,
        [weakSelf](const nlohmann::json& reply, const std::optional<fd::Error>&) {
            if (auto self = weakSelf.lock()) {
                self->handleFloorReply(reply);
            }
        });
}

void LifeServiceChnanelVC::getNearbySellerData() {
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    // Captured at send time, so the reply is handled against the page it asked for even if `page`
    // changes meanwhile, for example when a pull-down resets it to 1.
    const long requestedPage = page;
    std::weak_ptr<LifeServiceChnanelVC> weakSelf =
        std::static_pointer_cast<LifeServiceChnanelVC>(shared_from_this());
    requestManager->requestChannelOutletPageLatitude(
        latitude, longitude, channelId, std::to_string(requestedPage), std::to_string(pageSize),
        [weakSelf, requestedPage](const nlohmann::json& reply, const std::optional<fd::Error>&) {
            if (auto self = weakSelf.lock()) {
                self->handleSellerReply(reply, requestedPage);
            }
        });
}

void LifeServiceChnanelVC::refreshData() {
    // Only the floor request is sent here; its success chains the shop request, which then asks
    // for page 1 and so replaces the list.
    page = 1;
    getChannelFloorData();
}

void LifeServiceChnanelVC::loadMore() {
    // Asks for `page`, which only a shop reply with hasNext 1 advances.
    getNearbySellerData();
}

void LifeServiceChnanelVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void LifeServiceChnanelVC::handleFloorReply(const nlohmann::json& reply) {
    // The indicator and refresh end before the code is checked, so neither is left running on
    // failure.
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    endRefreshing();
    if (lifeServiceReplyRefused(reply)) {
        showLoadFailure(reply);
        return;
    }
    // Any other code leaves the current sections and table untouched.
    if (!lifeServiceReplySucceeded(reply)) {
        return;
    }
    errorTipView->setHidden(true);
    // A fresh floor load shows the footer again after a last shop page hid it.
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(false);
    }
    // Rebuilt from scratch, which also drops the seller section; `handleSellerReply` appends it
    // again when shops arrive.
    sectionArray.clear();
    const auto& obj = fd::dictionaryForKey(reply, "obj");
    indexChannelModel = fd::objectWithKeyValues<IndexChannelModel>(fd::dictionaryForKey(obj, "config"));
    const auto& floors = fd::arrayForKey(obj, "data");
    // Non-object entries are skipped; every object becomes a section, so a floor of an unknown
    // style still gets one empty row of `kOtherFloorRowHeight`.
    for (std::size_t i = 0; floors.is_array() && i < floors.size(); ++i) {
        if (!floors[i].is_object()) {
            continue;
        }
        auto floor = fd::sharedObjectWithKeyValues<IndexFloorModel>(floors[i]);
        Section section;
        section.style = floor->floorStyle.value_or("");
        const auto& raw = fd::arrayForKey(floors[i], "floorCellData");
        if (section.style == "banner") {
            section.bannerItems = FloorItemBuilder::buildItems(raw, section.style);
        } else if (section.style == "childChannel") {
            for (auto& item : FloorItemBuilder::buildItems(raw, section.style, floor)) {
                // Items are paired into rows of at most two: items a, b, c give rows [a, b] and
                // [c].
                if (section.gridRows.empty() || section.gridRows.back().size() == 2) {
                    section.gridRows.emplace_back();
                }
                section.gridRows.back().push_back(std::move(item));
            }
        }
        sectionArray.push_back(std::move(section));
    }
    // Even without floors the table follows the emptied sections, and the shops still come.
    setTitle(indexChannelModel.title.value_or(""));
    // Attached here rather than in `loadView`, so the table asks for rows only once sections
    // exist.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
    // The shop page follows every successful floor reply and uses the current `page`, which a
    // refresh has set to 1.
    getNearbySellerData();
}

void LifeServiceChnanelVC::handleSellerReply(const nlohmann::json& reply, long requestedPage) {
    endRefreshing();
    if (lifeServiceReplyRefused(reply)) {
        showLoadFailure(reply);
        return;
    }
    if (!lifeServiceReplySucceeded(reply)) {
        return;
    }
    errorTipView->setHidden(true);
    const auto& obj = fd::dictionaryForKey(reply, "obj");
    const auto& hasNext = fd::valueForKey(obj, "hasNext");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    // A missing hasNext, or a value other than 0 or 1, leaves the footer and `page` as they were.
    // Example: page 1 answered with hasNext 1 makes the next load-more ask for page 2; hasNext 0
    // hides the footer, so no further page is asked for.
    if (fd::isPresent(hasNext) && footer) {
        switch (fd::integerValue(hasNext)) {
            case 0:
                footer->setHidden(true);
                break;
            case 1:
                footer->setHidden(false);
                page = requestedPage + 1;
                break;
            default:
                break;
        }
    }
    const auto& shops = fd::arrayForKey(obj, "data");
    // An empty or missing shop list shows the nothing-here state and returns before the list or
    // the sections change.
    if (!shops.is_array() || shops.empty()) {
        errorStatus = kErrorNothingHere;
        errorHandle(kErrorNothingHere, std::string());
        return;
    }
    // Page 1 replaces and later pages append, decided by the requested page and not by `page`.
    if (requestedPage == 1) {
        sellerArray.clear();
    }
    indexChannelModel.total = fd::stringForKey(obj, "total");
    for (const auto& raw : shops) {
        if (!raw.is_object()) {
            continue;
        }
        auto shop = fd::sharedObjectWithKeyValues<IndexChannelChildModel>(raw);
        // The image path goes through the builder before any row shows it.
        shop->imgUrl = FloorItemBuilder::imagePath(shop->imgUrl);
        sellerArray.push_back(std::move(shop));
    }
    // Added once per floor load: `handleFloorReply` clears the sections, so the seller section is
    // appended again after each floor reply.
    bool listed = false;
    for (const auto& section : sectionArray) {
        listed = listed || section.style == kSellerStyle;
    }
    if (!listed) {
        sectionArray.push_back(Section{kSellerStyle, {}, {}});
    }
    mTableView->reloadData();
}

void LifeServiceChnanelVC::showLoadFailure(const nlohmann::json& reply) {
    // Uses the reply's message, or a default text when it is empty, with a reload button.
    const std::string message = fd::textForKey(reply, "msg");
    showErrorInFront(kErrorLoadFailed, "重新加载", message.empty() ? std::string("数据加载失败") : message);
}

// Only the nothing-here status is handled; any other status is ignored.
void LifeServiceChnanelVC::errorHandle(long status, const std::string&) {
    if (status != kErrorNothingHere) {
        return;
    }
    errorTipView->setHidden(true);
    // Once a grid row holding `kAirlineTitle` was built, the tip stays hidden and an empty shop
    // list shows nothing.
    if (modelZebTittle == kAirlineTitle) {
        return;
    }
    const double width = screenWidth();
    // The tip starts 300 points down, below the floors.
    errorTipView->setFrame(Rect{0, 300, width, ui::Screen::mainScreen().bounds().height()});
    // Created on the first call and reused afterwards.
    if (!catImageView_) {
        catImageView_ = ui::ImageView::create(Rect{width / 2 - 60, 50, 120, 120});
        catImageView_->setImage(ui::Image::imageNamed("cat"));
        errorTipView->addSubview(catImageView_);
    }
    auto frame = errorLbl->frame();
    // Label at y = 50 + 120 + 30 = 200: below the 120-point image at y 50, with a 30-point gap.
    errorLbl->setFrame(Rect{frame.x(), 50 + 120 + 30, frame.width(), frame.height()});
    errorTipView->setHidden(false);
    errorLbl->setHidden(false);
    errorLbl->setText("附近无服务商家");
    // No retry button for this state; `errorBtnClick` reloads only for the load-failure status.
    errorBtn->setHidden(true);
    view()->bringSubviewToFront(errorTipView.get());
}

void LifeServiceChnanelVC::errorBtnClick(ui::Responder*) {
    // Any other status makes the button do nothing.
    if (errorStatus == kErrorLoadFailed) {
        errorTipView->setHidden(true);
        refreshData();
    }
}

// MARK: taps

void LifeServiceChnanelVC::indexAllCellGoView(const std::shared_ptr<FloorCellData>& item) {
    if (!item) {
        return;
    }
    // Kept for `prepareForSegue`, which reads the item's params; an item without a route is still
    // stored but opens nothing.
    tempFloorCellData = item;
    if (const auto route = FloorItemHandOff::routeFor(*item, FloorItemHandOff::Source::LifeService)) {
        performSegueWithIdentifier(route->segue, this);
    }
}

void LifeServiceChnanelVC::lifeServiceCellBtnClick(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void LifeServiceChnanelVC::indexBannerCellBtnClick(const std::shared_ptr<FloorCellData>& item) {
    indexAllCellGoView(item);
}

void LifeServiceChnanelVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // With no item tapped yet, a default-constructed item is read, so parameter lookups find
    // nothing.
    const auto& item = tempFloorCellData ? *tempFloorCellData : FloorCellData();
    const std::string& identifier = segue.identifier();
    const auto& destination = segue.destinationViewController();
    if (identifier == "pushToIndexActivtyVC") {
        if (auto activity = std::dynamic_pointer_cast<IndexActivityVC>(destination)) {
            // Assigned only when the item's params hold entries; see `lifeServiceParam`.
            if (auto promotionId = lifeServiceParam(item.params, "promotionId")) {
                activity->promotionId = *promotionId;
            }
        }
    } else if (identifier == "pushToIndexChannelVC") {
        if (auto channelList = std::dynamic_pointer_cast<IndexChannelVC>(destination)) {
            if (auto channel = lifeServiceParam(item.params, "channelId")) {
                channelList->channelId = *channel;
            }
        }
    } else if (identifier == "pushtogoodsdetailfromsellerhome") {
        if (auto detail = std::dynamic_pointer_cast<GoodsDetail>(destination)) {
            if (auto productId = lifeServiceParam(item.params, "productId")) {
                // An absent productId inside non-empty params gives an empty SKU.
                detail->commoSkuNo = productId->value_or(std::string());
            }
            detail->pushFromWhere = GoodsDetailFromHome;
        }
    } else if (identifier == "pushtoWeb") {
        if (auto web = std::dynamic_pointer_cast<GoodsTuwenDetailVC>(destination)) {
            web->pushFromWhere = 0;
            web->htmlString = item.webUrl.value_or(std::string());
            web->titileStr = item.title.value_or(std::string());
        }
    } else if (identifier == "pushtosellerhome") {
        if (auto shopHome = std::dynamic_pointer_cast<SellerHome>(destination)) {
            // The shop stored by `didSelectRowAtIndexPath`; without one, the id is empty.
            shopHome->outletId = tempSeller ? tempSeller->shopId.value_or("") : std::string();
        }
    }
}

// MARK: table

bool LifeServiceChnanelVC::isSellerSection(long section) const {
    // Bounds-checked, so a section outside `sectionArray` never counts as the seller section.
    return section >= 0 && static_cast<std::size_t>(section) < sectionArray.size() &&
           sectionArray[static_cast<std::size_t>(section)].style == kSellerStyle;
}

long LifeServiceChnanelVC::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(sectionArray.size());
}

long LifeServiceChnanelVC::numberOfRowsInSection(ui::TableView&, long section) {
    // A section outside `sectionArray` has no rows.
    if (section < 0 || static_cast<std::size_t>(section) >= sectionArray.size()) {
        return 0;
    }
    const auto& entry = sectionArray[static_cast<std::size_t>(section)];
    if (entry.style == "childChannel") {
        return static_cast<long>(entry.gridRows.size());
    }
    if (entry.style == kSellerStyle) {
        // One title row comes before the shops: three shops give four rows.
        return 1 + static_cast<long>(sellerArray.size());
    }
    // A banner or a floor of another style always takes one row.
    return 1;
}

std::shared_ptr<ui::TableViewCell> LifeServiceChnanelVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               IndexPath indexPath) {
    // `at` throws for a section outside `sectionArray`.
    const auto& entry = sectionArray.at(static_cast<std::size_t>(indexPath.section));
    auto self = std::static_pointer_cast<LifeServiceChnanelVC>(shared_from_this());
    const double width = screenWidth();
    // A banner cell is made anew on every call from the section's items.
    if (entry.style == "banner") {
        const auto pictures = FloorBannerPictures::of(entry.bannerItems);
        auto banner = std::make_shared<IndexBannerCell>(ui::TableViewCell::Style::Default,
                                                        IndexBannerCell::kIdentifier, pictures.urls);
        banner->setBannerArray(pictures.items);
        banner->delegate = self;
        banner->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return banner;
    }
    if (entry.style == "childChannel") {
        const auto& row = entry.gridRows.at(static_cast<std::size_t>(indexPath.row));
        for (std::size_t i = 0; i < row.size(); ++i) {
            const std::string title = row[i]->title.value_or("");
            // `modelTittle` is set only when `kTakeawayTitle` fills the left slot, the column the
            // triangle header points at; `modelZebTittle` is set when `kAirlineTitle` fills either
            // slot.
            if (i == 0 && title == kTakeawayTitle) {
                modelTittle = title;
            }
            if (title == kAirlineTitle) {
                modelZebTittle = title;
            }
        }
        tableView.separatorStyle = ui::TableView::SeparatorStyle::None;
        // Reuses the cell now shown at this path, if there is one, otherwise makes a new one;
        // either way every slot is refilled.
        auto grid = std::dynamic_pointer_cast<LifeServiceCell>(tableView.cellForRowAtIndexPath(indexPath));
        if (!grid) {
            grid = std::make_shared<LifeServiceCell>(LifeServiceCell::kIdentifier);
        }
        grid->delegate = self;
        // Set before the items, since `setDataArray` reads it while filling.
        grid->setHasLine(true);
        grid->setDataArray(row);
        return grid;
    }
    if (entry.style == kSellerStyle && indexPath.row == 0) {
        auto more = std::dynamic_pointer_cast<IndexTableViewCellMore>(
            tableView.dequeueReusableCellWithIdentifier(IndexTableViewCellMore::kIdentifier, indexPath));
        // Shows the shop total from the last shop reply.
        more->moreTitleLbl->setText("附近商家" + indexChannelModel.total.value_or("") + "个");
        more->setBackgroundColor(Color::colorWithRed(243.0 / 255, 243.0 / 255, 243.0 / 255));
        // The tag check adds the divider only once per cell.
        if (more->viewWithTag(kLifeServiceTitleLineTag) == nullptr) {
            // At y 43, the bottom edge of the 44-point title row.
            auto line = ui::View::create(Rect{10, 43, width, 0.5});
            line->setBackgroundColor(Color::colorWithWhite(0.85));
            line->tag = kLifeServiceTitleLineTag;
            more->addSubview(line);
        }
        return more;
    }
    if (entry.style == kSellerStyle) {
        auto row = std::dynamic_pointer_cast<IndexChannelListCell>(
            tableView.dequeueReusableCellWithIdentifier(IndexChannelListCell::kIdentifier, indexPath));
        // Row 0 is the title, so shop i sits at row i + 1; an index past the list leaves the
        // dequeued row unfilled.
        const auto index = static_cast<std::size_t>(indexPath.row - 1);
        if (index < sellerArray.size()) {
            const auto& shop = *sellerArray[index];
            row->showShop(shop);
            auto& badge = *row->lifeChannelTitleBtn;
            badge.setTitle(shop.lifeChannelTitle.value_or(""), ui::Control::Normal);
            badge.titleLabel().font = ui::Font::systemFontOfSize(11);
            const auto pink = Color::colorWithRGB255(252, 234, 233);
            badge.setBackgroundColor(pink);
            badge.layer().borderColor = pink;
            badge.layer().borderWidth = 2;
            badge.layer().cornerRadius = 4;
            badge.layer().masksToBounds = true;
            // Each row by its own shop: a life-service shop wears its badge, any other shows its distance.
            badge.setHidden(!shop.isLifeService);
            row->nearByLab->setHidden(shop.isLifeService);
            row->separatorLine->setHidden(false);
        }
        return row;
    }
    // A floor of another style has no cell of its own.
    return std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "LifeServiceOtherFloor");
}

double LifeServiceChnanelVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= sectionArray.size()) {
        return 0;
    }
    const auto& entry = sectionArray[static_cast<std::size_t>(indexPath.section)];
    if (entry.style == "banner") {
        // 0.4 of the screen width (375 gives 150); a banner without items collapses to 0.
        return entry.bannerItems.empty() ? 0 : screenWidth() * 0.4;
    }
    if (entry.style == "childChannel") {
        return kGridRowHeight;
    }
    if (entry.style == kSellerStyle) {
        // The title row is 44 points high and each shop row 78.
        return indexPath.row == 0 ? kSellerTitleRowHeight : kShopRowHeight;
    }
    return kOtherFloorRowHeight;
}

double LifeServiceChnanelVC::heightForHeaderInSection(ui::TableView&, long section) {
    // Only the seller section gets a header, and only after a grid row led by `kTakeawayTitle` was
    // built during this appearance, since `cellForRowAtIndexPath` sets `modelTittle` as it builds
    // grid rows.
    return isSellerSection(section) && modelTittle == kTakeawayTitle ? kTriangleHeaderHeight
                                                                     : ui::TableView::kNoHeight;
}

std::shared_ptr<ui::View> LifeServiceChnanelVC::viewForHeaderInSection(ui::TableView&, long section) {
    if (!isSellerSection(section) || modelTittle != kTakeawayTitle) {
        return nullptr;
    }
    const double width = screenWidth();
    // As tall as the 13 by 7 triangle, with a clear background over the table.
    auto header = ui::View::create(Rect{0, 0, width, kTriangleHeaderHeight});
    header->setBackgroundColor(Color::clearColor());
    // Points at the grid's left column, the takeaway channel.
    auto triangle = ui::ImageView::create(Rect{width * 0.0987, 0, 13, 7});
    triangle->setImage(ui::Image::imageNamed("外卖美食三角图片"));
    header->addSubview(triangle);
    return header;
}

void LifeServiceChnanelVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Deselected at once; only shop rows open anything, and the title row (row 0) does not.
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (!isSellerSection(indexPath.section) || indexPath.row < 1) {
        return;
    }
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    if (index < sellerArray.size()) {
        // Stored before the segue, because `prepareForSegue` reads it for the shop id.
        tempSeller = sellerArray[index];
        performSegueWithIdentifier("pushtosellerhome", this);
    }
}

}  // namespace vomo
