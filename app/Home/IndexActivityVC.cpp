/*
 * Loads a promotion's shops and goods page by page and shows them in one table: a summary row,
 * then one section per shop made of a header row and its goods paired two to a row. `viewDidLoad`
 * builds the cart toolbar, the pull-down and load-more controls and the login observer, then asks
 * for page 1. Each list reply goes through `handleListReply`, which moves the shared `page`
 * counter on and either replaces or extends `sectionArray`, which the table callbacks read. A tap
 * stores its goods or shop in the temp fields, and `prepareForSegue` reads them back. Add-to-cart
 * replies update the toolbar's total and badge, or show alerts and the error view.
 */
#include "app/Home/IndexActivityVC.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/AddToCartAlert.h"
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/IndexActivityCell.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Home/IndexNormalCell.h"
#include "app/Models/AppCacheManager.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace fd = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

/// A shop's goods two to a row, in reply order; pictures as addresses.
std::vector<std::vector<ProductListModel>> goodsRows(const nlohmann::json& productList) {
    // A new row starts when there is none yet or the last one already holds two, so five goods
    // give rows of 2, 2 and 1.
    std::vector<std::vector<ProductListModel>> rows;
    for (auto& goods : fd::objectArrayWithKeyValuesArray<ProductListModel>(productList)) {
        // Each picture path is turned into a full address through `AppConfig::imageUrl`; goods
        // without one keep no picture.
        if (goods.imgUrl) {
            goods.imgUrl = AppConfig::imageUrl(*goods.imgUrl);
        }
        if (rows.empty() || rows.back().size() == 2) {
            rows.emplace_back();
        }
        rows.back().push_back(std::move(goods));
    }
    return rows;
}

/// A reply's "obj" that is there but holds nothing: the add was refused.
bool hasEmptyObj(const nlohmann::json& reply) {
    // A reply with no "obj" key at all is not counted as empty, so it is not taken for a refusal
    // here.
    if (!fd::hasKey(reply, "obj")) {
        return false;
    }
    const auto& obj = fd::valueForKey(reply, "obj");
    // Only an empty object, array or string counts as empty, or a value `isPresent` rejects; any
    // other present value, such as a number, counts as filled.
    return !fd::isPresent(obj) || ((obj.is_object() || obj.is_array() || obj.is_string()) && obj.empty());
}

/// Whether an add-to-cart reply says the goods went into the cart: "code" the text "0", and no empty "obj"
/// (which is a refusal, told in an alert of its own).
bool isAdded(const nlohmann::json& reply) {
    const auto& code = fd::valueForKey(reply, "code");
    // The code must be the text "0"; a numeric code does not pass this check.
    return code.is_string() && fd::textEquals(code, "0") && !hasEmptyObj(reply);
}

// A goods with no price logs an empty text.
std::string priceForLog(const ProductListModel& goods) {
    return goods.price.value_or("");
}

}  // namespace

// The table was handed raw `this` as data source and delegate; clearing them stops it from calling
// back into a controller that is gone.
IndexActivityVC::~IndexActivityVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void IndexActivityVC::loadView() {
    BaseViewController::loadView();
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The prototypes of the page's scene in the interface file.
    mTableView->registerPrototype(IndexTableViewCellMore::kIdentifier, [](const std::string&) {
        return std::make_shared<IndexTableViewCellMore>();
    });
    mTableView->registerPrototype(IndexNormalCell::kIdentifier, [](const std::string& identifier) {
        return std::make_shared<IndexNormalCell>(identifier);
    });
    view()->addSubview(mTableView);
}

void IndexActivityVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The error tip view is raised above the table that `loadView` just added.
    view()->bringSubviewToFront(errorTipView.get());
    tempProductListModel = ProductListModel();
    tempShopListModel = std::make_shared<ShopListModel>();

    mTableView->setTableFooterView(ui::View::create(Rect{}));
    mTableView->separatorColor = ui::Color::colorWithWhite(0.95);

    sectionArray.clear();
    indexPromotionModel = IndexPromotionModel();

    toolbarCntrView = GoodsCartToolbar::create(*view(), GoodsCartToolbar::Parts{false, true, true}, this,
                                               [this](ui::Button& sender) { cartToolbarBtnClick(sender); });
    // The toolbar sits over the table's bottom, so both insets keep the last row and the scroll
    // indicator clear of it by the bar's height.
    mTableView->contentInset.bottom = GoodsCartToolbar::kHeight;
    mTableView->scrollIndicatorInsets.bottom = GoodsCartToolbar::kHeight;

    // The chosen location only: a place the phone was last located at is not the shopper's choice.
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    // Paging starts at page 1 with ten shops per request; only `handleListReply` moves the counter
    // forward.
    page = 1;
    pageSize = 10;

    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    // The token lives in `loginObserver_`; the callback captures raw `this`.
    loginObserver_ = fd::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const fd::Notification& notification) { userLoginOrLogoutSuccess(notification); });
    getPromotionPage();
}

void IndexActivityVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The page counter stays: the rows shown are still the pages loaded so far.
    setTitle(indexPromotionModel.promotionTitle.value_or(""));
}

// MARK: list

void IndexActivityVC::getPromotionPage() {
    hud_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // Without a chosen location the request sends 0, 0.
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    // The page is captured at request time, so the reply knows whether it answered page 1 even if
    // `page` changed meanwhile, for instance by a pull-down during a load-more.
    const long requestedPage = page;
    // The callback holds a shared pointer, which keeps the controller alive until the reply comes.
    auto self = std::static_pointer_cast<IndexActivityVC>(shared_from_this());
    requestManager->requestPromotionLatitude(
        latitude, longitude, std::to_string(requestedPage), std::to_string(pageSize), promotionId,
        [self, requestedPage](const nlohmann::json& reply, const std::optional<fd::Error>&) {
            // The error argument is dropped: only the reply's code decides what happens.
            self->handleListReply(reply, requestedPage);
        });
}

void IndexActivityVC::refreshData() {
    // Resetting to 1 makes the reply replace the list instead of extending it.
    page = 1;
    getPromotionPage();
}

void IndexActivityVC::loadMore() {
    // This asks for `page` as the last reply left it: after a page 2 reply with hasNext 1 it is 3.
    // If no reply raised it, the same page is asked for again.
    getPromotionPage();
}

void IndexActivityVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void IndexActivityVC::handleListReply(const nlohmann::json& reply, long requestedPage) {
    // The hud and the refresh controls stop before the code check, so they also end on a failed
    // load.
    VomoLoadingView::sharedInstance().hideLoadingHud(hud_);
    endRefreshing();
    // A failed load (no reply, a refusal) leaves the list as it is.
    const auto& code = fd::valueForKey(reply, "code");
    if (!code.is_string() || !fd::textEquals(code, "0")) {
        return;
    }
    errorTipView->setHidden(true);
    const auto& obj = fd::dictionaryForKey(reply, "obj");
    const auto& hasNext = fd::valueForKey(obj, "hasNext");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    if (fd::isPresent(hasNext) && footer) {
        // A hasNext of 0 hides the footer; 1 shows it and sets the next page to the one answered
        // plus one, so a reply for page 3 makes the next load ask for page 4. Any other value, a
        // missing hasNext or a missing footer leaves both as they are.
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
    // Each successful reply replaces the whole summary, so the summary row shows the latest page's
    // totals.
    indexPromotionModel = fd::objectWithKeyValues<IndexPromotionModel>(obj);
    if (requestedPage == 1) {
        sectionArray.clear();
    }
    appendShops(fd::arrayForKey(obj, "shopList"));
    setTitle(indexPromotionModel.promotionTitle.value_or(""));
    // The table gets its data source only after the first successful reply, so it stays empty
    // until then.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
}

void IndexActivityVC::appendShops(const nlohmann::json& shopList) {
    // A shopList that is not an array adds nothing; entries that are not objects are skipped, so
    // section numbers need not match reply positions.
    for (std::size_t i = 0; shopList.is_array() && i < shopList.size(); ++i) {
        if (!shopList[i].is_object()) {
            continue;
        }
        ShopSection section;
        // The shop is shared so the header cell and `tempShopListModel` can hold the same object.
        section.shop = fd::sharedObjectWithKeyValues<ShopListModel>(shopList[i]);
        section.rows = goodsRows(section.shop->productList);
        sectionArray.push_back(std::move(section));
    }
}

// MARK: add to cart

void IndexActivityVC::indexActivityCellBtnAddToCartBtnClick(const ProductListModel& model) {
    fd::logLine("IndexActivityVC->addToCart->price :" + priceForLog(model));
    // A stock that `integerValue` reads as zero or less shows the "no stock" hud and sends no
    // request.
    if (fd::integerValue(model.stock.value_or("")) <= 0) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    addToCart(model);
}

void IndexActivityVC::addToCart(const ProductListModel& goods) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto self = std::static_pointer_cast<IndexActivityVC>(shared_from_this());
    // A missing product id or picture is sent as empty text.
    requestManager->requestAddToCartByProdNo(
        goods.productId.value_or(""), goods.imgUrl.value_or(""), std::string("1"), std::string("1"),
        [self](const nlohmann::json& reply, const std::optional<fd::Error>& error) {
            // The loading hud goes first; then the toolbar and the error states are updated, the
            // result alert is shown, and the success hud only when `isAdded` holds.
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            self->errorTipsHandle(reply, error);
            AddToCartAlert::alertTipWithResultDic(reply);
            if (isAdded(reply)) {
                VomoLoadingView::sharedInstance().showHudTo(*self->view(), "已加入购物车");
            }
        });
}

// Returns null when there is no toolbar or no part with that tag, so every caller checks before
// use.
ui::View* IndexActivityVC::barView(long tag) const {
    return toolbarCntrView ? toolbarCntrView->viewWithTag(tag) : nullptr;
}

void IndexActivityVC::showErrorView(long status, const std::string& buttonTitle, const std::string& message) {
    showError(status, buttonTitle, message);
    // The toolbar is raised after the error view so it stays on top of it.
    view()->bringSubviewToFront(errorTipView.get());
    view()->bringSubviewToFront(toolbarCntrView.get());
}

void IndexActivityVC::errorTipsHandle(const nlohmann::json& reply, const std::optional<fd::Error>& error) {
    // Every reply first hides the error tip and the checkout part.
    errorTipView->setHidden(true);
    if (auto* checkout = barView(GoodsCartToolbar::kAddToCartTag)) {
        checkout->setHidden(true);
    }
    // A reply that is not an object shows the load-failed view with a reload button, and with the
    // error's text when there is one.
    if (!reply.is_object()) {
        showErrorView(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
        return;
    }
    const auto& code = fd::valueForKey(reply, "code");
    // A code read as 1 means login is needed: the price and the badge are hidden, the error view
    // offers login, and the login screen is presented at once.
    if (fd::integerValue(code) == 1) {
        for (const long tag : {GoodsCartToolbar::kPriceTag, GoodsCartToolbar::kBadgeTag}) {
            if (auto* part = barView(tag)) {
                part->setHidden(true);
            }
        }
        showErrorView(kErrorLoginNeeded, "登录", fd::textForKey(reply, "msg"));
        modalToLogin(this);
        return;
    }
    // A refused add says why in an alert; the goods list behind it stays usable.
    if (code.is_string() && fd::textEquals(code, "-1")) {
        ui::AlertView::create("温馨提示", fd::textForKey(reply, "msg"), {}, "知道了")->show();
        return;
    }
    // Any other nonzero code, or a zero code without "obj", changes nothing more.
    if (fd::integerValue(code) != 0 || !fd::hasKey(reply, "obj")) {
        return;
    }
    if (hasEmptyObj(reply)) {
        ui::AlertView::create("温馨提示", "没有数据", {}, "知道了")->show();
        return;
    }
    const auto& obj = fd::valueForKey(reply, "obj");
    // Total and badge are updated only when "priceTotalApp" is present, and only for parts that
    // are labels; a total of "12.5" shows as "¥12.5".
    if (fd::hasKey(obj, "priceTotalApp")) {
        if (auto* total = dynamic_cast<ui::Label*>(barView(GoodsCartToolbar::kPriceTag))) {
            total->setText("¥" + fd::textForKey(obj, "priceTotalApp"));
            total->setHidden(false);
        }
        if (auto* badge = dynamic_cast<ui::Label*>(barView(GoodsCartToolbar::kBadgeTag))) {
            badge->setText(fd::textForKey(obj, "prodQuantityApp"));
            badge->setHidden(false);
        }
    }
}

void IndexActivityVC::errorBtnClick(ui::Responder* sender) {
    // A load-failed retry reloads from page 1 and so replaces the list; the login-needed button
    // presents login; any other status does nothing.
    if (errorStatus == kErrorLoadFailed) {
        errorTipView->setHidden(true);
        page = 1;
        getPromotionPage();
    } else if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    }
}

void IndexActivityVC::userLoginOrLogoutSuccess(const fd::Notification& notification) {
    // Only a login triggers a reload; a logout or any other value is ignored.
    if (!fd::textEquals(fd::valueForKey(notification.userInfo(), "LoginOrLogout"), "loginsuccess")) {
        return;
    }
    errorTipView->setHidden(true);
    refreshData();
}

void IndexActivityVC::cartToolbarBtnClick(ui::Button& sender) {
    // The checkout button is never shown here: no shop is chosen for an order on this page.
    if (sender.tag == GoodsCartToolbar::kCartTag) {
        CartTabJump::openCart(*this);
    }
}

// MARK: taps

void IndexActivityVC::indexActivityCellBtnClick(const ProductListModel& model) {
    fd::logLine("IndexActivityVC->goods->price :" + priceForLog(model));
    // The tapped goods is copied so `prepareForSegue` can read its id.
    tempProductListModel = model;
    performSegueWithIdentifier("pushtogoodsdetailfromsellerhome", this);
}

void IndexActivityVC::indexNormalCellBtnClick(const std::shared_ptr<FloorCellData>&) {}

void IndexActivityVC::sellerHomelBtnClick(const std::shared_ptr<ShopListModel>& shop) {
    // A null shop is ignored, and the previous temp shop stays.
    if (!shop) {
        return;
    }
    tempShopListModel = shop;
    performSegueWithIdentifier("pushtosellerhome", this);
}

void IndexActivityVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    auto destination = segue.destinationViewController();
    if (segue.identifier() == "pushtogoodsdetailfromsellerhome") {
        if (auto detail = std::dynamic_pointer_cast<GoodsDetail>(destination)) {
            const std::string number = tempProductListModel.productId.value_or("");
            // An empty product id leaves the detail page's `commoSkuNo` as it was.
            if (!number.empty()) {
                detail->commoSkuNo = number;
            }
            detail->pushFromWhere = GoodsDetailFromHome;
            fd::logLine("goodsDetail.commoSkuNo :" + number);
        }
    } else if (segue.identifier() == "pushtosellerhome") {
        if (auto shopHome = std::dynamic_pointer_cast<SellerHome>(destination)) {
            // Without a shop the outlet id is empty text.
            shopHome->outletId = tempShopListModel ? tempShopListModel->shopId.value_or("") : std::string();
        }
    }
}

// MARK: table

long IndexActivityVC::numberOfSectionsInTableView(ui::TableView&) {
    // Section 0 is the summary; three shops give four sections.
    return 1 + static_cast<long>(sectionArray.size());
}

long IndexActivityVC::numberOfRowsInSection(ui::TableView&, long section) {
    if (section == 0) {
        return 1;
    }
    const auto index = static_cast<std::size_t>(section - 1);
    // A shop section has its header row plus its goods rows, so five goods, paired into three
    // rows, give four rows; a section past the list gives none.
    return index < sectionArray.size() ? 1 + static_cast<long>(sectionArray[index].rows.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> IndexActivityVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                          IndexPath indexPath) {
    if (indexPath.section == 0) {
        auto more = std::dynamic_pointer_cast<IndexTableViewCellMore>(
            tableView.dequeueReusableCellWithIdentifier(IndexTableViewCellMore::kIdentifier, indexPath));
        // With a total of "3" and a productNum of "20" this reads "附近3个门店，共20个商品"; missing fields
        // become empty text.
        more->moreTitleLbl->setText("附近" + indexPromotionModel.total.value_or("") + "个门店，共" +
                                    indexPromotionModel.productNum.value_or("") + "个商品");
        more->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return more;
    }
    // `at` throws for a section past the list; `numberOfRowsInSection` gives such sections no
    // rows.
    const auto& section = sectionArray.at(static_cast<std::size_t>(indexPath.section - 1));
    auto self = std::static_pointer_cast<IndexActivityVC>(shared_from_this());
    if (indexPath.row == 0) {
        auto header = std::dynamic_pointer_cast<IndexNormalCell>(
            tableView.dequeueReusableCellWithIdentifier(IndexNormalCell::kIdentifier, indexPath));
        header->delegate = self;
        header->shopListModel = section.shop;
        header->titileLbl->setText(section.shop->shopName.value_or(""));
        // The distance is shown with "m" appended, and left blank when missing.
        header->distanceLbl->setText(section.shop->distance ? *section.shop->distance + "m" : std::string());
        header->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return header;
    }
    // Rows of two goods take the cell shown at their place, or a new one; not the reuse queue.
    auto cell = std::dynamic_pointer_cast<IndexActivityCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell) {
        cell = std::make_shared<IndexActivityCell>(IndexActivityCell::kIdentifier);
    }
    cell->delegate = self;
    cell->setHasLine(true);
    // Row 1 is the first goods row, so the goods index is the row minus one.
    const auto row = static_cast<std::size_t>(indexPath.row - 1);
    cell->setDataArray(row < section.rows.size() ? section.rows[row] : std::vector<ProductListModel>{});
    auto footer = ui::View::create(Rect{});
    footer->setBackgroundColor(ui::Color::clearColor());
    tableView.setTableFooterView(footer);
    return cell;
}

double IndexActivityVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == 0) {
        return kSummaryRowHeight;
    }
    if (indexPath.row == 0) {
        return kShopRowHeight;
    }
    // A goods row is half the screen width plus 60: on a 375 wide screen, 247.5.
    return screenWidth() * 0.5 + 60;
}

double IndexActivityVC::heightForHeaderInSection(ui::TableView&, long) {
    // No section gets a header.
    return ui::TableView::kNoHeight;
}

void IndexActivityVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // The selection is cleared at once: taps act through the cells' own buttons, not through row
    // selection.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vomo
