/*
 * Shows one shop's limited-purchase goods three to a table row, paged from the shop's limited-buy
 * request, with a bottom cart toolbar and a shop button that opens the shop's home. viewDidLoad
 * builds the table, the pull-down and load-more controls and the login observer, then asks for the
 * first page. handleListReply cuts each page into rows of three, replacing the rows or appending
 * to them, and moves `_page` on when the reply says more follows. errorTipsHandle reads the
 * envelope of every list and add-to-cart reply, choosing the login, retry or empty state or
 * updating the cart badge. Goods taps find their goods through the touched row and the button's
 * tag.
 */
#include "app/Promotion/NearbyShopGoodsVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/AddToCartAlert.h"
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/NearbyShopGoodsCell.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// Set again on every appearance.
constexpr const char* kShopLimitTitle = "限购活动";
// A failure message with this exact text becomes an alert instead of the error view.
constexpr const char* kShopLimitNotOnSale = "没有上架";

}  // namespace

// Detaches the table's data source and delegate and the shop button's target from this object
// before it goes.
NearbyShopGoodsVC::~NearbyShopGoodsVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (shopButton_) {
        shopButton_->removeTarget(this);
    }
}

void NearbyShopGoodsVC::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    // Fills the root for now; viewDidLoad gives it its frame below the bars.
    mTableView = ui::TableView::create(root.bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    root.addSubview(mTableView);
}

void NearbyShopGoodsVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // A 23 × 21 shop button whose tap goes through gotoShop to the shop's home.
    shopButton_ = ui::Button::create(ui::Button::ButtonType::Custom, Rect{0, 0, 23, 21});
    shopButton_->setImage(ui::Image::imageNamed("店铺-4"), Control::Normal);
    shopButton_->accessibilityLabel = "店铺";
    shopButton_->addTarget(this, "gotoShop", Control::TouchUpInside, [this](Control&) { gotoShop(); });
    navigationItem().setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-5), ui::BarButtonItem::initWithCustomView(shopButton_)});

    mTableView->setFrame(tableFrameBelowBars());
    mTableView->setTableFooterView(ui::View::create(Rect{}));
    mTableView->separatorColor = Color::colorWithWhite(0.95);
    mTableView->setBackgroundColor(Color::colorWithRGB255(245, 245, 246));
    // No rows are shown until the first reply arrives.
    dataArray.clear();
    // The bottom bar covers the last 49 points of the list.
    mTableView->contentInset.bottom = GoodsCartToolbar::kHeight;
    mTableView->scrollIndicatorInsets.bottom = GoodsCartToolbar::kHeight;
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    // The first request asks for page 1 of `kPageSize` goods.
    _page = 1;
    _pageSize = kPageSize;

    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    // The token is kept in `loginObserver_`; only a login success reloads (see
    // userLoginOrLogoutSuccess).
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });
    // The first page is asked for before the toolbar exists; badgeLabel returns null while there
    // is no toolbar.
    getShopGoodsPage();
    createToolbar();
}

void NearbyShopGoodsVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The page counter stays: the rows shown are still those of the pages read so far.
    setTitle(kShopLimitTitle);
}

void NearbyShopGoodsVC::createToolbar() {
    // A toolbar with no add button and no price label; its taps reach cartToolbarBtnClick.
    GoodsCartToolbar::Parts parts;
    parts.addButton = false;
    parts.priceLabel = false;
    toolbarCntrView = GoodsCartToolbar::create(*view(), parts, this,
                                               [this](ui::Button& sender) { cartToolbarBtnClick(sender); });
}

// The badge is the toolbar's view carrying the badge tag; this is null without a toolbar or when
// that view is not a label.
ui::Label* NearbyShopGoodsVC::badgeLabel() const {
    return toolbarCntrView
               ? dynamic_cast<ui::Label*>(toolbarCntrView->viewWithTag(GoodsCartToolbar::kBadgeTag))
               : nullptr;
}

// MARK: paging

void NearbyShopGoodsVC::getShopGoodsPage() {
    // Inside a navigation stack the HUD covers the whole controller, otherwise only its view;
    // `hudView_` records which one, so the reply hides the same one.
    if (navigationController() != nullptr) {
        hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    } else {
        VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
        hudView_ = view()->sharedView();
    }
    // The reply updates the screen however late it comes: the request keeps the screen until then.
    auto self = std::static_pointer_cast<NearbyShopGoodsVC>(shared_from_this());
    // Page and size go as decimal text, e.g. "2" and "10".
    requestManager->requestShopLimitBuyProductByShopId(
        shopId, std::to_string(_page), std::to_string(_pageSize),
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleListReply(reply, error);
        });
}

void NearbyShopGoodsVC::refreshData() {
    // Cleared so that the reply replaces the rows; the footer is shown again because a last page
    // may have hidden it.
    isLoadMore = false;
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(false);
    }
    _page = 1;
    getShopGoodsPage();
}

void NearbyShopGoodsVC::loadMore() {
    // Asks for the current `_page`, which the previous reply already advanced: after a first page
    // with hasNext 1, this asks for page 2.
    isLoadMore = true;
    getShopGoodsPage();
}

void NearbyShopGoodsVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void NearbyShopGoodsVC::handleListReply(const nlohmann::json& reply,
                                        const std::optional<foundation::Error>& error) {
    // The HUD and the refresh spinners end first, whatever the outcome.
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
    endRefreshing();
    // A transport error keeps the rows as they were and shows the failure state.
    if (error) {
        errorTipsHandle(reply, error);
        return;
    }
    // A reply that arrived still goes through the envelope reader, which may show the login or
    // failure state.
    errorTipsHandle(reply, std::nullopt);
    // Keeps the whole reply, not only its "obj".
    dic = std::make_shared<const nlohmann::json>(reply);
    // The code is compared as text; any code other than "0" keeps the rows, and the table still
    // reloads below.
    if (foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        const auto& obj = foundation::dictionaryForKey(reply, "obj");
        auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
        // hasNext 0 hides the footer as the last page, 1 advances the page, and any other value
        // changes neither.
        switch (foundation::integerForKey(obj, "hasNext")) {
            case 0:
                footer->setHidden(true);
                break;
            case 1:
                _page += 1;
                footer->setHidden(false);
                break;
            default:
                break;
        }
        // A load-more appends; a first page replaces everything.
        if (!isLoadMore) {
            dataArray.clear();
        }
        const auto& rows = foundation::arrayForKey(obj, "rows");
        // A missing, non-array or empty "rows" each ends in the empty state, even on a load-more.
        if (!rows.is_array() || rows.empty()) {
            // The table drops rows it no longer has, under the empty state.
            mTableView->reloadData();
            showEmptyState();
            return;
        }
        // Goods are grouped into rows of `kSlots`. Each page starts its own rows: two pages of 10
        // give rows of 3, 3, 3, 1, 3, 3, 3, 1.
        std::vector<GoodsModel> row;
        for (const auto& entry : rows) {
            // Entries that are not objects are skipped and take no slot.
            if (!entry.is_object()) {
                continue;
            }
            auto goods = foundation::objectWithKeyValues<GoodsModel>(entry);
            // The image path becomes a full URL; a missing path is passed as empty text.
            goods.imgUrl = AppConfig::imageUrl(goods.imgUrl.value_or(""));
            row.push_back(std::move(goods));
            if (row.size() == static_cast<std::size_t>(NearbyShopGoodsCell::kSlots)) {
                dataArray.push_back(std::move(row));
                row.clear();
            }
        }
        if (!row.empty()) {
            dataArray.push_back(std::move(row));
        }
    }
    // The table gets its data source and delegate only here, so it has none before the first
    // reply.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
}

// MARK: replies

void NearbyShopGoodsVC::showErrorView(long status, const std::string& buttonTitle,
                                      const std::string& message) {
    // The empty image is hidden so that only the empty state shows it. The error view is raised
    // over the table, and the toolbar over the error view, so the cart stays reachable.
    showError(status, buttonTitle, message);
    if (emptyImage_) {
        emptyImage_->setHidden(true);
    }
    view()->bringSubviewToFront(errorTipView.get());
    if (toolbarCntrView) {
        view()->bringSubviewToFront(toolbarCntrView.get());
    }
}

void NearbyShopGoodsVC::showEmptyState() {
    // `kErrorNothingHere` makes the error button open the shop's home (see errorBtnClick).
    showErrorView(kErrorNothingHere, "到门店逛逛", "附近没有限购活动");
    if (!emptyImage_) {
        // Made once, inside the error view, and reused after that.
        emptyImage_ = ui::ImageView::create(ui::Image::imageNamed("cat"));
        errorTipView->addSubview(emptyImage_);
    }
    // A 120-point square centred across the screen, ending 10 points above the error label; on a
    // 375-point screen x = 127.5.
    emptyImage_->setFrame(Rect{screenWidth() / 2 - 60, errorLbl->frame().origin.y - 130, 120, 120});
    emptyImage_->setHidden(false);
}

void NearbyShopGoodsVC::errorTipsHandle(const nlohmann::json& reply,
                                        const std::optional<foundation::Error>& error) {
    // Hidden first; each branch shows it again if it needs it, so a plain success leaves it
    // hidden.
    errorTipView->setHidden(true);
    const auto& code = foundation::valueForKey(reply, "code");
    // Code 1, read as an integer, means a login is needed: the login state shows and the login
    // screen is presented at once.
    if (reply.is_object() && foundation::integerValue(code) == 1) {
        showErrorView(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        modalToLogin(this);
        return;
    }
    if (reply.is_object()) {
        if (foundation::textEquals(code, "-1")) {
            // A failure: the button asks again (not the shop's home, which the empty state offers).
            const auto message = foundation::textForKey(reply, "msg");
            showErrorView(kErrorLoadFailed, "重新加载", message);
            // Hides the error view just shown and puts the message in an alert instead.
            if (message == kShopLimitNotOnSale) {
                errorTipView->setHidden(true);
                ui::AlertView::create("温馨提示", message, {}, "知道了")->show();
            }
            return;
        }
        // Only an object, array or string "obj" can count as empty; a null or numeric "obj" passes
        // on.
        if (foundation::integerValue(code) == 0 && foundation::hasKey(reply, "obj")) {
            const auto& obj = foundation::valueForKey(reply, "obj");
            const bool empty = (obj.is_object() || obj.is_array() || obj.is_string()) && obj.empty();
            if (empty) {
                showErrorView(kErrorLoadFailed, "重新加载", "没有数据");
                return;
            }
            // "priceTotalApp" marks a cart reply; the badge then shows "prodQuantityApp" as text.
            if (foundation::hasKey(obj, "priceTotalApp")) {
                if (auto* badge = badgeLabel()) {
                    badge->setText(foundation::description(foundation::valueForKey(obj, "prodQuantityApp")));
                    badge->setHidden(false);
                }
            }
        }
        // Any other object reply, such as code 0 without "obj" or an unknown code, leaves the
        // error view hidden.
        return;
    }
    // A reply that is not an object shows the failure state with the error's description, or with
    // empty text when there is no error.
    showErrorView(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
}

void NearbyShopGoodsVC::errorBtnClick(ui::Responder* sender) {
    // The status of the last showErrorView call decides what the button does.
    switch (errorStatus) {
        case kErrorLoadFailed:
            // Asked again from the first page, which replaces the rows rather than adding to them.
            isLoadMore = false;
            _page = 1;
            getShopGoodsPage();
            break;
        case kErrorNothingHere:
            // The empty state offers the shop's home.
            performSegueWithIdentifier("pushtosellerhome", this);
            break;
        case kErrorLoginNeeded:
            // Presents login again for a login-needed reply.
            modalToLogin(sender);
            break;
        default:
            break;
    }
}

void NearbyShopGoodsVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    // A logout does nothing here; a login hides the error view and reloads from page 1.
    if (!foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                                "loginsuccess")) {
        return;
    }
    errorTipView->setHidden(true);
    refreshData();
}

// MARK: taps

void NearbyShopGoodsVC::gotoShop() {
    // The same segue as the empty state's button; prepareForSegue hands over `shopId`.
    performSegueWithIdentifier("pushtosellerhome", this);
}

void NearbyShopGoodsVC::cartToolbarBtnClick(ui::Button& sender) {
    // The toolbar reports its other buttons too; only the cart tag opens the cart.
    if (sender.tag != GoodsCartToolbar::kCartTag) {
        return;
    }
    CartTabJump::openCart(*this);
}

std::optional<GoodsModel> NearbyShopGoodsVC::goodsAt(const ui::Button& sender, const ui::TouchEvent& event,
                                                     long firstTag) const {
    // The touch gives the row and the tag gives the slot; for a goods tag, 4001 is slot 1. Either
    // one out of range gives nothing.
    const auto indexPath = Utils::findIndexPathWithView(*mTableView, event);
    if (!indexPath || indexPath->row < 0 || indexPath->row >= static_cast<long>(dataArray.size())) {
        return std::nullopt;
    }
    const auto& row = dataArray[static_cast<std::size_t>(indexPath->row)];
    const long slot = sender.tag - firstTag;
    if (slot < 0 || slot >= static_cast<long>(row.size())) {
        return std::nullopt;
    }
    return row[static_cast<std::size_t>(slot)];
}

void NearbyShopGoodsVC::nearbyShopActivityBtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    // Kept for prepareForSegue; with no goods there is no segue.
    chosenGoods_ = goodsAt(sender, event, LimitGoodsRowCell::kGoodsTag);
    if (chosenGoods_) {
        performSegueWithIdentifier("pushtogoodsdetailfromsellerhome", this);
    }
}

void NearbyShopGoodsVC::nearbyShopActivityAddToCartBtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    const auto goods = goodsAt(sender, event, LimitGoodsRowCell::kAddToCartTag);
    if (!goods) {
        return;
    }
    // Stock is read as an integer from its text; missing stock counts as none.
    if (foundation::integerValue(goods->stock.value_or("")) <= 0) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    auto self = std::static_pointer_cast<NearbyShopGoodsVC>(shared_from_this());
    requestManager->requestAddToCartByProdNo(
        goods->productId, goods->imgUrl, std::string("1"), std::string("1"),
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            // The reply goes through errorTipsHandle, so a cart reply's totals update the badge;
            // code "0" also shows the confirmation.
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            self->errorTipsHandle(reply, error);
            AddToCartAlert::alertTipWithResultDic(reply);
            if (foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
                VomoLoadingView::sharedInstance().showHudTo(*self->view(), "已加入购物车");
            }
        });
}

void NearbyShopGoodsVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    if (segue.identifier() == "pushtogoodsdetailfromsellerhome") {
        if (auto* detail = dynamic_cast<GoodsDetail*>(segue.destinationViewController().get());
            detail != nullptr && chosenGoods_) {
            // The detail screen gets the goods' product id, or empty text when it has none.
            detail->commoSkuNo = chosenGoods_->productId.value_or("");
            detail->pushFromWhere = GoodsDetailFromHome;
        }
    } else if (segue.identifier() == "pushtosellerhome") {
        if (auto* home = dynamic_cast<SellerHome*>(segue.destinationViewController().get())) {
            // The shop's home opens for this screen's `shopId`.
            home->outletId = shopId;
        }
    }
}

// MARK: table

long NearbyShopGoodsVC::numberOfRowsInSection(ui::TableView&, long) {
    // One row per group of three goods.
    return static_cast<long>(dataArray.size());
}

std::shared_ptr<ui::TableViewCell> NearbyShopGoodsVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                            IndexPath indexPath) {
    // A row takes the cell shown at its place, or a new one; not the reuse queue.
    auto cell = std::dynamic_pointer_cast<NearbyShopGoodsCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell) {
        cell = std::make_shared<NearbyShopGoodsCell>(NearbyShopGoodsCell::kIdentifier);
    }
    cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
    cell->setBackgroundColor(Color::clearColor());
    // Set on every configure; the cell holds it weakly.
    cell->delegate = std::static_pointer_cast<NearbyShopGoodsVC>(shared_from_this());
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A row past the data gets an empty row rather than an out-of-range read.
    cell->setDataArray(row < dataArray.size() ? dataArray[row] : std::vector<GoodsModel>{});
    return cell;
}

double NearbyShopGoodsVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    // On a 375-point screen: 375 × 0.496 + 20 = 206 points.
    return screenWidth() * 0.496 + 20;
}

double NearbyShopGoodsVC::heightForHeaderInSection(ui::TableView&, long) {
    // The sections have no header.
    return ui::TableView::kNoHeight;
}

void NearbyShopGoodsVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Deselected at once; taps act through the slot buttons, not through row selection.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vomo
