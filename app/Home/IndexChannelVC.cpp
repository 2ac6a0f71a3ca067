/*
 * Runs a paged shop list for one channel. viewDidLoad installs the pull-to-refresh and load-more
 * controls and asks for the first page; each request records the page it asked for, and
 * handleReply merges the reply into indexChannelModel and dataArr before reloading the table. The
 * table has a banner section and a second section made of a title row followed by one row per
 * shop. Picking a shop stores it in tempShop and performs the segue whose preparation hands the
 * shop's id to the shop home. A successful login also triggers a refresh.
 */
#include "app/Home/IndexChannelVC.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/FloorPicture.h"
#include "app/Common/IndexChannelBannerCell.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Home/FloorItemBuilder.h"
#include "app/Home/IndexChannelListCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/LocationModel.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::IndexPath;
using ui::Rect;

IndexChannelVC::~IndexChannelVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void IndexChannelVC::loadView() {
    BaseViewController::loadView();
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The prototypes of the page's scene in the interface file.
    mTableView->registerPrototype(IndexChannelBannerCell::kIdentifier, [](const std::string&) {
        return std::make_shared<IndexChannelBannerCell>();
    });
    mTableView->registerPrototype(IndexTableViewCellMore::kIdentifier, [](const std::string&) {
        return std::make_shared<IndexTableViewCellMore>();
    });
    mTableView->registerPrototype(IndexChannelListCell::kIdentifier, [](const std::string& identifier) {
        return std::make_shared<IndexChannelListCell>(identifier);
    });
    view()->addSubview(mTableView);
}

void IndexChannelVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Keeps the error tip above the table that loadView added.
    view()->bringSubviewToFront(errorTipView.get());
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    dataArr.clear();
    indexChannelModel = IndexChannelModel();
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);
    page = 1;
    pageSize = 10;
    // Reloads from page 1 only when the notification's LoginOrLogout value is "loginsuccess"; a
    // logout leaves the list as it is.
    loginObserver_ = fd::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr, [this](const fd::Notification& notification) {
            if (fd::textEquals(fd::valueForKey(notification.userInfo(), "LoginOrLogout"), "loginsuccess")) {
                refreshData();
            }
        });
    getChannelPageData();
}

void IndexChannelVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The page counter stays: the rows shown are still the pages loaded so far.
    setTitle(indexChannelModel.channelTitle.value_or(""));
}

void IndexChannelVC::getChannelPageData() {
    hud_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // Without a cached location, the request sends 0 for both coordinates.
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    // The page is copied so each reply is matched to the page it answers, even if page changes
    // before the reply arrives.
    const long requestedPage = page;
    // The callback holds a strong pointer to the controller, which keeps it alive until the reply
    // has been handled.
    auto self = std::static_pointer_cast<IndexChannelVC>(shared_from_this());
    requestManager->requestChannelLatitude(
        latitude, longitude, std::to_string(requestedPage), std::to_string(pageSize), channelId,
        [self, requestedPage](const nlohmann::json& reply, const std::optional<fd::Error>&) {
            self->handleReply(reply, requestedPage);
        });
}

void IndexChannelVC::refreshData() {
    // Resets the counter so the reply, which answers page 1, replaces the list.
    page = 1;
    getChannelPageData();
}

void IndexChannelVC::loadMore() {
    getChannelPageData();
}

void IndexChannelVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void IndexChannelVC::handleReply(const nlohmann::json& reply, long requestedPage) {
    VomoLoadingView::sharedInstance().hideLoadingHud(hud_);
    // The hud and the refresh controls are stopped before any branch, so a failed or unknown reply
    // still stops the spinners.
    endRefreshing();
    const auto& code = fd::valueForKey(reply, "code");
    // A "-1" code shows the load-failure tip with the reply's message, or with a fixed text when
    // the reply has none. Any other code except "0" is ignored.
    if (fd::textEquals(code, "-1")) {
        const std::string message = fd::textForKey(reply, "msg");
        showErrorInFront(kErrorLoadFailed, "重新加载",
                         message.empty() ? std::string("数据加载失败") : message);
        return;
    }
    if (!fd::textEquals(code, "0")) {
        return;
    }
    errorTipView->setHidden(true);
    const auto& obj = fd::dictionaryForKey(reply, "obj");
    const auto& hasNext = fd::valueForKey(obj, "hasNext");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    if (fd::isPresent(hasNext) && footer) {
        // hasNext 1 shows the footer and moves page to one past the page answered, so a reply to
        // page 2 sets page to 3. hasNext 0 hides the footer. Any other or missing value leaves
        // page unchanged, so the next load-more asks for the same page again.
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
    indexChannelModel = fd::objectWithKeyValues<IndexChannelModel>(obj);
    indexChannelModel.bannerImgUrl = FloorItemBuilder::imagePath(indexChannelModel.bannerImgUrl);
    // Only a reply to page 1 clears the list; later pages append. So after a refresh following
    // three loaded pages, the first reply replaces all three pages of rows.
    if (requestedPage == 1) {
        dataArr.clear();
    }
    const auto& shops = fd::arrayForKey(obj, "data");
    for (std::size_t i = 0; shops.is_array() && i < shops.size(); ++i) {
        // Entries that are not objects are skipped, so dataArr can hold fewer shops than the
        // reply's array.
        if (!shops[i].is_object()) {
            continue;
        }
        auto shop = fd::sharedObjectWithKeyValues<IndexChannelChildModel>(shops[i]);
        shop->imgUrl = FloorItemBuilder::imagePath(shop->imgUrl);
        dataArr.push_back(std::move(shop));
    }
    setTitle(indexChannelModel.channelTitle.value_or(""));
    // The table gets its data source and delegate only after the first successful reply, so it
    // shows no rows before then.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
}

void IndexChannelVC::errorBtnClick(ui::Responder*) {
    // Only the load-failure status, the one reported for a "-1" code, retries, starting again from
    // page 1.
    if (errorStatus == kErrorLoadFailed) {
        errorTipView->setHidden(true);
        refreshData();
    }
}

void IndexChannelVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    if (segue.identifier() != "pushtosellerhome") {
        return;
    }
    if (auto shopHome = std::dynamic_pointer_cast<SellerHome>(segue.destinationViewController())) {
        // didSelectRowAtIndexPath sets tempShop before performing the segue; with no shop stored,
        // the shop home gets an empty id.
        shopHome->outletId = tempShop ? tempShop->shopId.value_or("") : std::string();
    }
}

// MARK: table

long IndexChannelVC::numberOfSectionsInTableView(ui::TableView&) {
    return 2;
}

long IndexChannelVC::numberOfRowsInSection(ui::TableView&, long section) {
    // Section 0 holds the banner; section 1 holds the title row plus one row per shop, so three
    // shops give four rows.
    return section == 0 ? 1 : 1 + static_cast<long>(dataArr.size());
}

std::shared_ptr<ui::TableViewCell> IndexChannelVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                         IndexPath indexPath) {
    if (indexPath.section == 0) {
        auto banner = std::dynamic_pointer_cast<IndexChannelBannerCell>(
            tableView.dequeueReusableCellWithIdentifier(IndexChannelBannerCell::kIdentifier, indexPath));
        FloorPicture::load(banner->bannerImgV, indexChannelModel.bannerImgUrl, "缓冲图片3");
        auto footer = ui::View::create(Rect{});
        footer->setBackgroundColor(Color::clearColor());
        // Each time the banner row is built, the table footer is replaced with an empty clear
        // view.
        tableView.setTableFooterView(footer);
        return banner;
    }
    if (indexPath.row == 0) {
        auto more = std::dynamic_pointer_cast<IndexTableViewCellMore>(
            tableView.dequeueReusableCellWithIdentifier(IndexTableViewCellMore::kIdentifier, indexPath));
        more->moreTitleLbl->setText("附近商家" + indexChannelModel.total.value_or("") + "个");
        more->setBackgroundColor(Color::whiteColor());
        return more;
    }
    auto row = std::dynamic_pointer_cast<IndexChannelListCell>(
        tableView.dequeueReusableCellWithIdentifier(IndexChannelListCell::kIdentifier, indexPath));
    // Shop rows are offset by one to account for the title row; a row past the end of the list is
    // returned unfilled.
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    if (index < dataArr.size()) {
        row->showShop(*dataArr[index]);
    }
    return row;
}

double IndexChannelVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == 0) {
        return screenWidth() * 0.4;
    }
    return indexPath.row == 0 ? kTitleRowHeight : kShopRowHeight;
}

double IndexChannelVC::heightForHeaderInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

void IndexChannelVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Taps on the banner or on the title row only deselect the row.
    if (indexPath.section != 1 || indexPath.row < 1) {
        return;
    }
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    if (index < dataArr.size()) {
        tempShop = dataArr[index];
        performSegueWithIdentifier("pushtosellerhome", this);
    }
}

}  // namespace vomo
