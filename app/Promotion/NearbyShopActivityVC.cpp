/*
 * The nearby limited-purchase page, laid out as a table. Section 0 holds a banner and section 1 a
 * count of shops and goods. Each following section is one shop: a header row, then rows of up to
 * three goods. `viewDidLoad` reads the cached location and `loadData` requests page `_page`.
 * `handleListReply` then replaces or extends `shopsArray` and `dataArray`, which it keeps
 * index-aligned by shop. Pull-to-refresh and the auto footer drive paging through `_page` and
 * `isLoadMore`. Taps resolve the goods or shop from the touched index path and the button tag,
 * store it in `chosenGoods_` or `chosenShop_`, and start a segue; `prepareForSegue` reads that
 * choice.
 */
#include "app/Promotion/NearbyShopActivityVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/AddToCartAlert.h"
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/ButtonBadge.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/IndexChannelBannerCell.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/ShopListModel.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/NearbyShopActivityCell.h"
#include "app/Promotion/NearbyShopActivityCellMore.h"
#include "app/Promotion/NearbyShopGoodsVC.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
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

// Sections before the first shop: the banner and the summary line.
constexpr long kNearbyLimitFirstShopSection = 2;
constexpr double kNearbyLimitShopHeaderHeight = 40;
constexpr double kNearbyLimitSeparatorHeight = 13;

// The same grey serves as the table background and as the gap between shops.
Color nearbyLimitPageGrey() {
    return Color::colorWithRGB255(245, 245, 246);
}

}  // namespace

NearbyShopActivityVC::NearbyShopActivityVC() = default;

// The table is told to stop calling into this controller, and the cart button's action, which
// captures `this`, is removed.
NearbyShopActivityVC::~NearbyShopActivityVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (rightBtn1) {
        rightBtn1->removeTarget(this);
    }
}

void NearbyShopActivityVC::setTitileStr(std::string title) {
    titileStr = std::move(title);
    setTitle(titileStr);
}

// Only the banner and summary cells are registered for reuse; shop rows are built on demand in
// `cellForRowAtIndexPath`.
void NearbyShopActivityVC::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    mTableView = ui::TableView::create(root.bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->registerPrototype(IndexChannelBannerCell::kIdentifier, [](const std::string&) {
        return std::make_shared<IndexChannelBannerCell>();
    });
    mTableView->registerPrototype(IndexTableViewCellMore::kIdentifier, [](const std::string&) {
        return std::make_shared<IndexTableViewCellMore>();
    });
    root.addSubview(mTableView);
}

void NearbyShopActivityVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dataArray.clear();
    shopsArray.clear();
    dic.reset();

    rightBtn1 = ui::Button::create(ui::Button::ButtonType::System, Rect{0, 0, 23, 21});
    rightBtn1->titleLabel().font = ui::Font::systemFontOfSize(16);
    rightBtn1->setTitle("", Control::Normal);
    rightBtn1->setTitleColor(Color::darkGrayColor(), Control::Normal);
    rightBtn1->setImage(ui::Image::imageNamed("限购购物车"), Control::Normal);
    rightBtn1->accessibilityLabel = "购物车";
    rightBtn1->addTarget(this, "myShoppingCar", Control::TouchUpInside,
                         [this](Control&) { myShoppingCar(); });
    // The badge is attached to the cart button, and successful add-to-cart replies update its
    // count.
    rightBtn1Badge_ = std::make_unique<ButtonBadge>(rightBtn1);
    navigationItem().setRightBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-5), ui::BarButtonItem::initWithCustomView(rightBtn1)});

    // Only login notifications act; the list is reloaded from page 1 through
    // `userLoginOrLogoutSuccess`.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });

    _page = 1;
    _pageSize = kPageSize;
    if (auto* navigation = navigationController()) {
        navigation->view()->setBackgroundColor(Color::whiteColor());
    }

    mTableView->setFrame(tableFrameBelowBars());
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);
    mTableView->setBackgroundColor(nearbyLimitPageGrey());

    // Without a cached location no request is sent. The table then never gets its data source,
    // because `handleListReply` is what sets it.
    locationModel = AppCacheManager::getUserLocationModelFromCache();
    if (locationModel) {
        loadData();
    }
}

void NearbyShopActivityVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The page counter stays: the shops shown are still those of the pages read so far.
    setTitle(titileStr);
}

void NearbyShopActivityVC::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // A cancelled request reports nothing, so its spinner and refreshing end here.
    requestManager->cancel();
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    endRefreshing();
}

// MARK: paging

void NearbyShopActivityVC::loadData() {
    if (!locationModel) {
        return;
    }
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // A weak reference, so a reply that arrives after the controller is gone is dropped.
    std::weak_ptr<NearbyShopActivityVC> weakSelf =
        std::static_pointer_cast<NearbyShopActivityVC>(shared_from_this());
    // Coordinates are narrowed to float, and the page number and size are sent as text.
    requestManager->requestNearbyLimitBuyProductByLatitude(
        static_cast<float>(locationModel->latitude), static_cast<float>(locationModel->longitude),
        std::to_string(_page), std::to_string(_pageSize),
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleListReply(reply, error);
            }
        });
}

// Clearing `isLoadMore` makes the next reply replace the lists rather than extend them. The footer
// is shown again in case an earlier last page hid it.
void NearbyShopActivityVC::refreshData() {
    isLoadMore = false;
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(false);
    }
    _page = 1;
    loadData();
}

// `_page` already points at the next page, because the previous reply advanced it. For example,
// page 1 answering `hasNext` 1 leaves `_page` at 2, and this call requests page 2.
void NearbyShopActivityVC::loadMore() {
    isLoadMore = true;
    loadData();
}

void NearbyShopActivityVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

// The spinner and refreshing end whatever the outcome. On an error the lists and table stay as
// they were.
void NearbyShopActivityVC::handleListReply(const nlohmann::json& reply,
                                           const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    endRefreshing();
    errorTipsHandle(reply, error);
    if (error) {
        return;
    }
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    // `hasNext` 0 hides the footer, and 1 shows it and advances the page. Any other value changes
    // neither.
    switch (foundation::integerForKey(obj, "hasNext")) {
        case 0:
            footer->setHidden(true);
            break;
        case 1:
            footer->setHidden(false);
            _page += 1;
            break;
        default:
            break;
    }
    // A first load or refresh starts the lists afresh; a load-more reply appends its shops after
    // the existing ones.
    if (!isLoadMore) {
        dataArray.clear();
        shopsArray.clear();
    }
    // The summary line reads this, so it reflects the most recent reply, including load-more
    // pages.
    dic = std::make_shared<const nlohmann::json>(obj);

    // A shop without goods is left out, so the two lists stay index-aligned and the table shows no
    // header over nothing.
    bool anyGoods = false;
    // Products are cut into rows of `kSlots`. Seven products give rows of 3, 3 and 1. Non-object
    // products are skipped and take no slot.
    for (const auto& entry : foundation::arrayForKey(obj, "rows")) {
        const auto& productList = foundation::arrayForKey(entry, "productList");
        if (!entry.is_object() || !productList.is_array() || productList.empty()) {
            continue;
        }
        std::vector<std::vector<GoodsModel>> rows;
        std::vector<GoodsModel> row;
        for (const auto& product : productList) {
            if (!product.is_object()) {
                continue;
            }
            auto goods = foundation::objectWithKeyValues<GoodsModel>(product);
            // The image path is replaced by the full address from `AppConfig`.
            goods.imgUrl = AppConfig::imageUrl(goods.imgUrl.value_or(""));
            row.push_back(std::move(goods));
            if (row.size() == static_cast<std::size_t>(NearbyShopActivityCell::kSlots)) {
                rows.push_back(std::move(row));
                row.clear();
            }
        }
        if (!row.empty()) {
            rows.push_back(std::move(row));
        }
        // Rows can be empty even with a non-empty list, when every product was skipped.
        if (rows.empty()) {
            continue;
        }
        // The shop and its rows are pushed together, so index i of `shopsArray` and `dataArray` is
        // the same shop.
        shopsArray.push_back(foundation::sharedObjectWithKeyValues<ShopListModel>(entry));
        dataArray.push_back(std::move(rows));
        anyGoods = true;
    }

    const auto& banner = foundation::valueForKey(obj, "bannerImgUrl");
    // A missing banner address leaves an empty string, and the banner cell then shows its
    // placeholder image.
    bannerImgUrlStr = banner.is_null() ? std::string() : AppConfig::imageUrl(foundation::description(banner));

    // The data source and delegate are first set by the first successful reply.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
    // The empty state depends only on the shops in this reply.
    if (!anyGoods) {
        showEmptyState();
    }
}

// MARK: replies

void NearbyShopActivityVC::showErrorView(long status, const std::string& buttonTitle,
                                         const std::string& message) {
    // The cat image is hidden so that only the empty state shows it. The tip view is brought to
    // the front over the table.
    showError(status, buttonTitle, message);
    if (emptyImage_) {
        emptyImage_->setHidden(true);
    }
    view()->bringSubviewToFront(errorTipView.get());
}

// The cat image is created once and kept on the tip view. It is centred 130 points above the error
// label; on a 375-point screen its x is 127.5.
void NearbyShopActivityVC::showEmptyState() {
    showErrorView(kErrorNothingHere, "到首页逛逛", "附近没有限购活动");
    if (!emptyImage_) {
        emptyImage_ = ui::ImageView::create(ui::Image::imageNamed("cat"));
        errorTipView->addSubview(emptyImage_);
    }
    emptyImage_->setFrame(Rect{screenWidth() / 2 - 60, errorLbl->frame().origin.y - 130, 120, 120});
    emptyImage_->setHidden(false);
}

void NearbyShopActivityVC::errorTipsHandle(const nlohmann::json& reply,
                                           const std::optional<foundation::Error>& error) {
    // Each reply first hides any earlier tip, so a good reply clears a previous error.
    errorTipView->setHidden(true);
    if (emptyImage_) {
        emptyImage_->setHidden(true);
    }
    view()->bringSubviewToFront(errorTipView.get());
    const auto& code = foundation::valueForKey(reply, "code");
    // Checks run in order: a login code, then code −1, then a reply that is not an object. An
    // object reply with any other code leaves the tip hidden.
    if (reply.is_object() &&
        (foundation::description(code) == "onlogin" || foundation::integerValue(code) == 1)) {
        showErrorView(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        modalToLogin(this);
        return;
    }
    if (reply.is_object() && foundation::integerValue(code) == -1) {
        const auto& message = foundation::valueForKey(reply, "msg");
        showErrorView(kErrorLoadFailed, "重新加载",
                      message.is_null() ? std::string("数据加载失败") : foundation::description(message));
        return;
    }
    if (!reply.is_object()) {
        showErrorView(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
    }
}

// A failed load retries the current `_page`, and the empty state leaves the page. A login tip
// opens login again.
void NearbyShopActivityVC::errorBtnClick(ui::Responder* sender) {
    switch (errorStatus) {
        case kErrorLoadFailed:
            loadData();
            break;
        case kErrorNothingHere:
            if (auto* navigation = navigationController()) {
                navigation->popViewControllerAnimated(true);
            }
            break;
        case kErrorLoginNeeded:
            modalToLogin(sender);
            break;
        default:
            break;
    }
}

void NearbyShopActivityVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    // A logout, or any other value, changes nothing here.
    if (!foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                                "loginsuccess")) {
        return;
    }
    // After a login the list starts again: the pages read before belong to the shopper as a guest.
    isLoadMore = false;
    _page = 1;
    loadData();
}

// MARK: taps

void NearbyShopActivityVC::myShoppingCar() {
    CartTabJump::openCart(*this);
}

// The quantity is converted to text and then to an integer, so the badge shows a whole number.
std::string NearbyShopActivityVC::badgeText(const nlohmann::json& quantity) {
    const auto text = Utils::convertNumberToString(foundation::doubleValue(quantity));
    return std::to_string(foundation::integerValue(nlohmann::json(text)));
}

// Section 2 is shop 0. The banner and summary sections, and sections past the list, give null.
std::shared_ptr<ShopListModel> NearbyShopActivityVC::shopInSection(long section) const {
    const long shop = section - kNearbyLimitFirstShopSection;
    if (shop < 0 || shop >= static_cast<long>(shopsArray.size())) {
        return nullptr;
    }
    return shopsArray[static_cast<std::size_t>(shop)];
}

// The touched index path gives the shop (section − 2) and the goods row (row − 1, since row 0 is
// the header). The tag minus `firstTag` gives the slot. For example, section 3, row 2 and tag
// 34001 with base 34000 give `dataArray[1][1][1]`. Any index out of range gives nothing.
std::optional<GoodsModel> NearbyShopActivityVC::goodsAt(const ui::Button& sender, const ui::TouchEvent& event,
                                                        long firstTag) const {
    const auto indexPath = Utils::findIndexPathWithView(*mTableView, event);
    if (!indexPath) {
        return std::nullopt;
    }
    const long shop = indexPath->section - kNearbyLimitFirstShopSection;
    if (shop < 0 || shop >= static_cast<long>(dataArray.size())) {
        return std::nullopt;
    }
    const auto& rows = dataArray[static_cast<std::size_t>(shop)];
    const long rowIndex = indexPath->row - 1;
    if (rowIndex < 0 || rowIndex >= static_cast<long>(rows.size())) {
        return std::nullopt;
    }
    const auto& row = rows[static_cast<std::size_t>(rowIndex)];
    const long slot = sender.tag - firstTag;
    if (slot < 0 || slot >= static_cast<long>(row.size())) {
        return std::nullopt;
    }
    return row[static_cast<std::size_t>(slot)];
}

void NearbyShopActivityVC::nearbyShopActivityBtnClick(ui::Button& sender, const ui::TouchEvent& event) {
    auto goods = goodsAt(sender, event, LimitGoodsRowCell::kGoodsTag);
    if (!goods) {
        return;
    }
    // The goods are kept for `prepareForSegue`, which runs during the segue started next.
    chosenGoods_ = std::move(goods);
    performSegueWithIdentifier("pushtogoodsdetailfromsellerhome", this);
}

// The bar belongs to a goods row, so its section alone gives the shop.
void NearbyShopActivityVC::nearbyShopActivityBottomClick(ui::Button&, const ui::TouchEvent& event) {
    const auto indexPath = Utils::findIndexPathWithView(*mTableView, event);
    auto shop = indexPath ? shopInSection(indexPath->section) : nullptr;
    if (!shop) {
        return;
    }
    chosenShop_ = std::move(shop);
    performSegueWithIdentifier("pushtoShopGoodsVC", this);
}

// A header whose shop index was out of range passes null and is ignored.
void NearbyShopActivityVC::nearbyShopActivityCellMoreBtnClick(const std::shared_ptr<ShopListModel>& shop) {
    if (!shop) {
        return;
    }
    chosenShop_ = shop;
    performSegueWithIdentifier("pushtosellerhome", this);
}

void NearbyShopActivityVC::nearbyShopActivityAddToCartBtnClick(ui::Button& sender,
                                                               const ui::TouchEvent& event) {
    const auto goods = goodsAt(sender, event, LimitGoodsRowCell::kAddToCartTag);
    if (!goods) {
        return;
    }
    // A stock of zero or less shows a hint and sends no request.
    if (foundation::integerValue(goods->stock.value_or("")) <= 0) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    std::weak_ptr<NearbyShopActivityVC> weakSelf =
        std::static_pointer_cast<NearbyShopActivityVC>(shared_from_this());
    requestManager->requestAddToCartByProdNo(
        goods->productId, goods->imgUrl, std::string("1"), std::string("1"),
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            // Cart replies pass through the same tip handling, so a login code here also shows the
            // login tip.
            self->errorTipsHandle(reply, error);
            AddToCartAlert::alertTipWithResultDic(reply);
            // Only a code whose text is "0" counts as success; the result alert above has already
            // run either way.
            if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
                return;
            }
            VomoLoadingView::sharedInstance().showHudTo(*self->view(), "已加入购物车");
            const auto& obj = foundation::dictionaryForKey(reply, "obj");
            // The badge changes only when the reply carries a new cart quantity.
            if (foundation::hasKey(obj, "prodQuantityApp")) {
                self->rightBtn1Badge_->setBadgeValue(
                    badgeText(foundation::valueForKey(obj, "prodQuantityApp")));
                self->rightBtn1Badge_->setBadgeBGColor(Color::redColor());
            }
        });
}

// Each segue fills its destination from the stored choice. If the cast fails or nothing was
// chosen, the destination is left untouched.
void NearbyShopActivityVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    const auto& destination = segue.destinationViewController();
    if (segue.identifier() == "pushtogoodsdetailfromsellerhome") {
        if (auto* detail = dynamic_cast<GoodsDetail*>(destination.get()); detail != nullptr && chosenGoods_) {
            detail->commoSkuNo = chosenGoods_->productId.value_or("");
            detail->pushFromWhere = GoodsDetailFromHome;
        }
    } else if (segue.identifier() == "pushtosellerhome") {
        if (auto* home = dynamic_cast<SellerHome*>(destination.get()); home != nullptr && chosenShop_) {
            home->outletId = chosenShop_->shopId.value_or("");
        }
    } else if (segue.identifier() == "pushtoShopGoodsVC") {
        if (auto* goods = dynamic_cast<NearbyShopGoodsVC*>(destination.get());
            goods != nullptr && chosenShop_) {
            goods->setShopId(chosenShop_->shopId.value_or(""));
        }
    }
}

// MARK: table

long NearbyShopActivityVC::numberOfSectionsInTableView(ui::TableView&) {
    // Two fixed sections come before the shops, so two shops give four sections.
    return static_cast<long>(shopsArray.size()) + kNearbyLimitFirstShopSection;
}

long NearbyShopActivityVC::numberOfRowsInSection(ui::TableView&, long section) {
    if (section < kNearbyLimitFirstShopSection) {
        return 1;
    }
    const long shop = section - kNearbyLimitFirstShopSection;
    if (shop >= static_cast<long>(dataArray.size())) {
        return 0;
    }
    // One header row plus the goods rows. A shop with seven products has three goods rows, so four
    // rows in all.
    return 1 + static_cast<long>(dataArray[static_cast<std::size_t>(shop)].size());
}

std::shared_ptr<ui::TableViewCell> NearbyShopActivityVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               IndexPath indexPath) {
    if (indexPath.section == 0) {
        auto banner = std::dynamic_pointer_cast<IndexChannelBannerCell>(
            tableView.dequeueReusableCellWithIdentifier(IndexChannelBannerCell::kIdentifier, indexPath));
        banner->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        banner->bannerImgV->setImageWithURL(bannerImgUrlStr, ui::Image::imageNamed("缓存小横幅2"));
        return banner;
    }
    if (indexPath.section == 1) {
        auto summary = std::dynamic_pointer_cast<IndexTableViewCellMore>(
            tableView.dequeueReusableCellWithIdentifier(IndexTableViewCellMore::kIdentifier, indexPath));
        // Before the first reply there is no `dic`, so both counts are read from an empty object.
        const nlohmann::json& obj = dic ? *dic : nlohmann::json::object();
        summary->moreTitleLbl->setText(
            "附近" + foundation::description(foundation::valueForKey(obj, "shopNum")) + "个门店，共" +
            foundation::description(foundation::valueForKey(obj, "productNum")) + "件限购商品");
        summary->setBackgroundColor(Color::clearColor());
        summary->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return summary;
    }
    // Cells hold this as a weak delegate.
    const auto self = std::static_pointer_cast<NearbyShopActivityVC>(shared_from_this());
    const auto shop = static_cast<std::size_t>(indexPath.section - kNearbyLimitFirstShopSection);
    // Shop rows take the cell shown at their place, or a new one; not the reuse queue.
    if (indexPath.row == 0) {
        // If the visible cell at this place is of another type, the cast fails and a new header is
        // built.
        auto header =
            std::dynamic_pointer_cast<NearbyShopActivityCellMore>(tableView.cellForRowAtIndexPath(indexPath));
        if (!header) {
            header = std::make_shared<NearbyShopActivityCellMore>();
        }
        header->delegate = self;
        header->setBackgroundColor(Color::clearColor());
        // The shop index is checked, so a missing shop gives an empty name and a null model.
        header->shopListModel = shop < shopsArray.size() ? shopsArray[shop] : nullptr;
        header->setShopName(header->shopListModel ? header->shopListModel->shopName.value_or("") : "");
        header->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return header;
    }
    auto row = std::dynamic_pointer_cast<NearbyShopActivityCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!row) {
        row = std::make_shared<NearbyShopActivityCell>();
    }
    // Value 0 shows the bar under every goods row.
    row->pushFromWhere = 0;
    row->selectionStyle = ui::TableViewCell::SelectionStyle::None;
    row->setBackgroundColor(Color::clearColor());
    row->delegate = self;
    const auto goodsRow = static_cast<std::size_t>(indexPath.row - 1);
    const bool present = shop < dataArray.size() && goodsRow < dataArray[shop].size();
    // An out-of-range row gets an empty list, which hides every slot.
    row->setDataArray(present ? dataArray[shop][goodsRow] : std::vector<GoodsModel>{});
    return row;
}

std::optional<std::string> NearbyShopActivityVC::titleForHeaderInSection(ui::TableView&, long) {
    return std::string();
}

// On a 375-point screen the banner is 150 points tall and a goods row is 243 (186 + 57).
double NearbyShopActivityVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == 0) {
        return screenWidth() * 0.4;
    }
    if (indexPath.section == 1) {
        return 36;
    }
    if (indexPath.row == 0) {
        return kNearbyLimitShopHeaderHeight;
    }
    return screenWidth() * 0.496 + 57;
}

// Sections 0 to 2 get no header; each later shop section has a 13-point grey gap above it. That
// puts a gap between shops but none above the first.
double NearbyShopActivityVC::heightForHeaderInSection(ui::TableView&, long section) {
    return section <= kNearbyLimitFirstShopSection ? ui::TableView::kNoHeight : kNearbyLimitSeparatorHeight;
}

std::shared_ptr<ui::View> NearbyShopActivityVC::viewForHeaderInSection(ui::TableView&, long section) {
    if (section <= kNearbyLimitFirstShopSection) {
        return nullptr;
    }
    auto separator = ui::View::create(Rect{0, 0, screenWidth(), kNearbyLimitSeparatorHeight});
    separator->setBackgroundColor(nearbyLimitPageGrey());
    return separator;
}

void NearbyShopActivityVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Only a shop's header row opens the shop. In sections 0 and 1, `shopInSection` gives null, so
    // row 0 there does nothing.
    if (indexPath.row != 0) {
        return;
    }
    if (auto shop = shopInSection(indexPath.section)) {
        chosenShop_ = std::move(shop);
        performSegueWithIdentifier("pushtosellerhome", this);
    }
}

}  // namespace vomo
