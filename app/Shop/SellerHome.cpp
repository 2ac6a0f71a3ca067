/*
 * Runs the shop home screen. One request for the shop's home reply fills the header row, the
 * promotion-tags row, the banner row and the group titles, then hands on to the default goods
 * load; a pull-down and a login notification both reset paging and repeat that request. The main
 * table and the search-history table share this object as data source and delegate, and every
 * callback tells them apart by pointer. errorTipsHandle turns each reply's code into the error
 * view or into the cart bar's figures, and the bar's parts are found by their tags. Leaving the
 * screen cancels requests and takes down the loading indicator and the refreshing.
 */
#include "app/Shop/SellerHome.h"

#include <utility>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/GoodsPicture.h"
#include "app/Common/HomeGoodsHeaderCell.h"
#include "app/Common/SimpleTab.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/FloorCellData.h"
#include "app/Models/MerchantDetailModel.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsSortMenu.h"
#include "app/Shop/HomeGoodsHeaderCell2.h"
#include "app/Shop/HomeGoodsHeaderCell3.h"
#include "app/Shop/QKO2OSellerHomeBannerCell.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell1.h"
#include "app/Shop/QKO2OSellerHomeGoodsCell2.h"
#include "app/Shop/SellerGoodsListVC.h"
#include "app/Shop/SellerHeaderCell.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/VisualEffectView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;
using ui::Rect;

namespace {

// Shown with the nothing-here error when the home reply is not a dictionary.
constexpr const char* kNotConfigured = "该门店未配置首页";

/// Whether "obj" is there and holds nothing (an empty dictionary, list or text).
bool isEmptyObj(const nlohmann::json& reply) {
    const auto& obj = foundation::valueForKey(reply, "obj");
    if (obj.is_object() || obj.is_array() || obj.is_string()) {
        // nlohmann's empty() is false for every string, so a string's own text is checked
        // separately. A number, a boolean, null or a missing "obj" never counts as empty.
        return obj.empty() || (obj.is_string() && obj.get_ref<const std::string&>().empty());
    }
    return false;
}

/// A period as the header writes it: start, hyphen, end; a missing time shows as nothing.
std::string periodText(const MerchantDetailModel& period) {
    // For example, a start of 09:00 with no end gives "09:00-".
    return period.timeStart.value_or("") + "-" + period.timeOver.value_or("");
}

}  // namespace

SellerHome::SellerHome() = default;

// Unhooks both tables, the search bar and the more button so none of them calls back into this
// object after it is gone. The null checks cover a controller whose view was never loaded.
SellerHome::~SellerHome() {
    for (const auto& table : {mTableView, searchResultsTBView}) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    if (mSearchBar) {
        mSearchBar->delegate = nullptr;
    }
    if (rightBarBtn) {
        rightBarBtn->removeTarget(this);
    }
}

std::weak_ptr<SellerHome> SellerHome::weakSelf() {
    // Reply and button callbacks hold this weak pointer, so anything that arrives after the screen
    // is released is dropped.
    return std::static_pointer_cast<SellerHome>(shared_from_this());
}

void SellerHome::loadView() {
    BaseViewController::loadView();
    const double width = foundation::Screen::main().width;
    const double height = foundation::Screen::main().height;
    view()->setFrame(Rect(0, 0, width, height));
    view()->setBackgroundColor(ui::Color::whiteColor());
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // Registered as a prototype so the row is woken, and waking is what tags its consult buttons
    // and wires them to the delegate.
    mTableView->registerPrototype(SellerHeaderCell::kReuseIdentifier, [](const std::string& identifier) {
        return std::make_shared<SellerHeaderCell>(identifier);
    });
    // The activity header builds its views when it is made; waking it would build them twice.
    mTableView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) { return std::make_shared<HomeGoodsHeaderCell3>(identifier); },
        HomeGoodsHeaderCell3::kIdentifier);
    mTableView->registerPrototype(QKO2OSellerHomeBannerCell::kReuseIdentifier,
                                  [](const std::string& identifier) {
                                      return std::make_shared<QKO2OSellerHomeBannerCell>(identifier);
                                  });
    mTableView->registerPrototype(HomeGoodsHeaderCell2::kIdentifier, [](const std::string& identifier) {
        return std::make_shared<HomeGoodsHeaderCell2>(identifier);
    });
    mTableView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) { return std::make_shared<HomeGoodsHeaderCell>(identifier); },
        HomeGoodsHeaderCell::kReuseIdentifier);
    // The floors' and all goods' rows are one kind of cell under two identifiers.
    for (const char* identifier :
         {QKO2OSellerHomeGoodsCell1::kReuseIdentifier, "QKO2OSellerHomeGoodsCell22"}) {
        // Each identifier gets its own registration, built by the same factory.
        mTableView->registerClassForCellReuseIdentifier(
            [](const std::string& id) { return std::make_shared<QKO2OSellerHomeGoodsCell1>(id); },
            identifier);
    }
    mTableView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) { return std::make_shared<QKO2OSellerHomeGoodsCell2>(identifier); },
        QKO2OSellerHomeGoodsCell2::kReuseIdentifier);
    view()->addSubview(mTableView);

    // Has the same frame as the main table and is added after it, so it lies above it.
    searchResultsTBView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Plain);
    searchResultsTBView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    searchResultsTBView->registerClassForCellReuseIdentifier(
        [](const std::string& identifier) {
            return ui::TableViewCell::create(ui::TableViewCell::Style::Subtitle, identifier);
        },
        "SearchResultsCell");
    view()->addSubview(searchResultsTBView);
}

void SellerHome::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Starts on page 1, with 10 goods per page, two goods per row, and header style 0 (one plain
    // header height).
    tableViewStyle = 0;
    page = 1;
    pageSize = 10;
    cellItemColumns = 2;
    isLoadMore = false;
    navigationItem().setTitle("");

    // The bar is built first; the bottom insets then keep the last rows and the scroll indicator
    // above it.
    createToolbar();
    mTableView->contentInset.bottom = kCartBarHeight;
    mTableView->scrollIndicatorInsets.bottom = kCartBarHeight;
    mTableView->separatorInset = ui::EdgeInsets{0, 0, 0, 0};
    mTableView->setBackgroundColor(ui::Color::colorWithWhite(0.95, 1));
    mTableView->separatorStyle = ui::TableView::SeparatorStyle::None;
    mTableView->separatorColor = ui::Color::colorWithWhite(0.95, 1);

    // Empties all home state before the first reply arrives.
    dic = nlohmann::json::object();
    dataArray.clear();
    bannerURLsArray.clear();
    promotionArray = nlohmann::json::array();
    scrollMenuTitlesArray.clear();
    categoryOneLevelArray.clear();
    sorts = GoodsSortMenu::titles();

    initMysearchBar();
    rightBarBtn = ui::Button::create(ui::Button::ButtonType::Custom, Rect(0, 0, 50, 35));
    rightBarBtn->setImage(ui::Image::imageNamed("导航更多"), ui::Control::Normal);
    rightBarBtn->setTitle("", ui::Control::Normal);
    rightBarBtn->accessibilityLabel = "更多";
    // Targets this object directly; the destructor removes that target.
    rightBarBtn->addTarget(this, "rightBtnClick:", ui::Control::TouchUpInside,
                           [this](ui::Control&) { rightBtnClick(); });
    setRightItemsToMore();
    auto cancel = ui::Button::create(ui::Button::ButtonType::Custom, Rect(0, 0, 50, 35));
    cancel->setTitle("取消", ui::Control::Normal);
    cancel->titleLabel().font = ui::Font::systemFontOfSize(16);
    cancel->setTitleColor(ui::Color::darkGrayColor(), ui::Control::Normal);
    // Captures a weak pointer, so a tap after release does nothing.
    cancel->addTarget(this, "cancelSearchBar:", ui::Control::TouchUpInside,
                      [weak = weakSelf()](ui::Control&) {
                          if (auto self = weak.lock()) {
                              self->cancelSearchBar();
                          }
                      });
    cancelSearchBarItem = ui::BarButtonItem::initWithCustomView(cancel);
    initSearchHistoryData();
    // Both tables use this object; every data-source and delegate method compares the table
    // pointer.
    searchResultsTBView->setDataSource(this);
    searchResultsTBView->setDelegate(this);
    adjustSearchResultsTBView();

    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    loadData();

    // A pull-down runs refreshData and the footer runs loadMoreData, each on this object.
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer =
        ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMoreData", [this] { loadMoreData(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    // The token is kept in loginObserver_. Only a login repeats the load; see
    // userLoginOrLogoutSuccess.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });
    loadListItems();
}

void SellerHome::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The manager may be absent; cancelling skips the reply handlers that would have hidden the
    // loading indicator and ended the refreshing, so both are done here.
    if (requestManager) {
        requestManager->cancel();
    }
    // What the cancelled requests would have taken down.
    hideLoading();
    endRefreshing();
}

void SellerHome::createToolbar() {
    const double width = foundation::Screen::main().width;
    // Pinned to the view's bottom edge; the flexible top margin keeps it there when the view
    // resizes.
    toolbarCntrView =
        ui::View::create(Rect(0, view()->bounds().height() - kCartBarHeight, width, kCartBarHeight));
    toolbarCntrView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    toolbarCntrView->setBackgroundColor(ui::Color::whiteColor());

    auto blur =
        ui::VisualEffectView::create(ui::VisualEffectView::BlurStyle::ExtraLight, toolbarCntrView->bounds());
    blur->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    toolbarCntrView->addSubview(blur);
    auto line = ui::View::create(Rect(0, 0, width, 0.5));
    line->autoresizingMask = ui::View::FlexibleWidth;
    line->setBackgroundColor(ui::Color::colorWithWhite(0.85, 1));
    toolbarCntrView->addSubview(line);

    auto checkout =
        ui::Button::create(ui::Button::ButtonType::Custom, Rect(width / 2, 0, width / 2, kCartBarHeight));
    checkout->tag = kCheckoutButtonTag;
    checkout->setTitle("去结算", ui::Control::Normal);
    checkout->titleLabel().font = ui::Font::systemFontOfSize(14);
    checkout->setBackgroundColor(ui::Color::colorWithRGB255(255, 80, 0));
    checkout->setHidden(true);
    toolbarCntrView->addSubview(checkout);
    // One handler, capturing a weak pointer, serves both the checkout and the cart button.
    auto clicked = [weak = weakSelf()](ui::Control& sender) {
        if (auto self = weak.lock()) {
            self->cartToolbarBtnClick(static_cast<ui::Button&>(sender));
        }
    };
    checkout->addTarget(this, "cartToolbarBtnClick:", ui::Control::TouchUpInside, clicked);

    // Sits 10 points above the bar's top edge. At 50×50 with a corner radius of 25 it is a circle.
    auto cart = ui::Button::create(ui::Button::ButtonType::Custom, Rect(10, -10, 50, 50));
    cart->tag = kCartButtonTag;
    cart->setImage(ui::Image::imageNamed("购物车-1"), ui::Control::Normal);
    cart->layer().cornerRadius = 25;
    cart->accessibilityLabel = "购物车";
    cart->addTarget(this, "cartToolbarBtnClick:", ui::Control::TouchUpInside, clicked);
    toolbarCntrView->addSubview(cart);

    // Placed on the cart button's top-right corner. Its text and visibility are set by
    // showCartFigures.
    auto badge = ui::Label::create(Rect(44, -12, 20, 20));
    badge->tag = kCartBadgeTag;
    badge->setText("99");
    badge->font = ui::Font::systemFontOfSize(12);
    badge->textAlignment = ui::TextAlignment::Center;
    badge->textColor = ui::Color::whiteColor();
    badge->setBackgroundColor(ui::Color::redColor());
    badge->layer().cornerRadius = 10;
    badge->setClipsToBounds(true);
    badge->setHidden(true);
    toolbarCntrView->addSubview(badge);

    auto amount = ui::Label::create(Rect(70, 0, width / 2 - 75, kCartBarHeight));
    amount->tag = kCartAmountTag;
    amount->font = ui::Font::systemFontOfSize(19);
    amount->textColor = ui::Color::colorWithRGB255(255, 80, 0);
    amount->setHidden(true);
    toolbarCntrView->addSubview(amount);

    view()->addSubview(toolbarCntrView);
}

ui::View* SellerHome::toolbarPart(long tag) const {
    // Before createToolbar has run there is no bar, so this gives null.
    if (!toolbarCntrView) {
        return nullptr;
    }
    // Searches only the bar's direct children and returns the first with the tag, or null. The bar
    // keeps ownership.
    for (const auto& part : toolbarCntrView->subviews()) {
        if (part->tag == tag) {
            return part.get();
        }
    }
    return nullptr;
}

void SellerHome::showLoading() {
    // The shared loading view is shown and hidden per view, here this screen's view.
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
}

void SellerHome::hideLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
}

void SellerHome::endRefreshing() {
    // Ends whatever refresh is running on the main table, the pull-down header or the footer.
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void SellerHome::loadData() {
    showLoading();
    requestManager->requestMerchantsHomeByOutletId(
        outletId,
        [weak = weakSelf()](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            // The screen is gone, so the reply is ignored.
            auto self = weak.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            // Ends the pull-down spinner whether the reply succeeded or failed.
            if (auto header = ui::RefreshHeader::headerOf(*self->mTableView)) {
                header->endRefreshing();
            }
            if (error) {
                // With a null reply, errorTipsHandle shows the load-failed view with the error's
                // description.
                self->errorTipsHandle(nullptr, error);
                return;
            }
            if (reply.is_object()) {
                // After errorTipsHandle has read the code, which may show an error view, the home
                // reply is still read and the search bar shown.
                self->mTableView->separatorStyle = ui::TableView::SeparatorStyle::SingleLine;
                self->errorTipsHandle(reply, std::nullopt);
                self->showSearchBar();
                self->readShopHome(reply);
                return;
            }
            // A reply that is not a dictionary, with no error, offers the all-goods list;
            // errorBtnClick turns that button into the goods-list segue.
            self->showError(kErrorNothingHere, "全部商品", kNotConfigured);
        });
}

void SellerHome::readShopHome(const nlohmann::json& reply) {
    const auto& obj = foundation::valueForKey(reply, "obj");
    // numberOfSectionsInTableView looks in dic for "outletInfo" to decide whether the home is
    // shown at all.
    dic = obj.is_object() ? obj : nlohmann::json::object();
    dataArray.clear();
    bannerURLsArray.clear();

    const auto& outletInfo = foundation::dictionaryForKey(obj, "outletInfo");
    // businessTimesArr keeps the raw list of periods, and businessTimes only the first, as
    // serviceTimeText expects.
    merchantModel = foundation::sharedObjectWithKeyValues<MerchantModel>(outletInfo);
    const auto& periods = foundation::arrayForKey(outletInfo, "businessTimes");
    merchantModel->businessTimesArr = periods;
    if (!periods.empty()) {
        merchantModel->businessTimes = foundation::objectWithKeyValues<MerchantDetailModel>(periods.front());
    }
    outletIdStr = foundation::stringForKey(outletInfo, "outletId");
    xnSettingIdStr = foundation::stringForKey(outletInfo, "xnSettingId");
    businessLicenseUrl = foundation::stringForKey(outletInfo, "businessLicenseUrl");
    salesVolumeOfMonth = foundation::integerForKey(outletInfo, "salesVolumeOfMonth");
    // Replaced only when the reply has tags. A shop with none keeps the previous list, which only
    // viewDidLoad empties.
    if (const auto& tags = foundation::arrayForKey(outletInfo, "promotionTags"); !tags.empty()) {
        promotionArray = tags;
    }
    const auto& banners = foundation::arrayForKey(obj, "banners");
    for (const auto& banner : banners) {
        auto item = foundation::objectWithKeyValues<FloorCellData>(banner);
        // Each banner's address is made whole through AppConfig; a banner with none gets
        // imageUrl("").
        item.imgUrl = AppConfig::imageUrl(item.imgUrl.value_or(""));
        bannerURLsArray.push_back(*item.imgUrl);
    }
    // When there are no group titles, viewForHeaderInSection gives no header view.
    scrollMenuTitlesArray.clear();
    for (const auto& group : foundation::arrayForKey(obj, "showGroup")) {
        scrollMenuTitlesArray.push_back(foundation::textForKey(group, "groupName"));
    }
    loadShopHomeDefaultGoods();
}

void SellerHome::errorTipsHandle(const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
    // Each reply starts by hiding the error view and the checkout button.
    errorTipView->setHidden(true);
    if (auto* checkout = toolbarPart(kCheckoutButtonTag)) {
        checkout->setHidden(true);
    }
    const auto& code = foundation::valueForKey(reply, "code");
    // The code is read as a number for 20001, 1 and 0, but the "-1" case below compares it as
    // text.
    const long long codeValue = foundation::integerValue(code);
    const std::string message = foundation::textForKey(reply, "msg");
    if (codeValue == 20001) {
        showError(kErrorNothingHere, "全部商品", message);
        return;
    }
    // Login needed: shows the error view with a login button, hides the cart figures and opens the
    // login screen.
    if (codeValue == 1) {
        showError(kErrorLoginNeeded, "登录", message);
        toolbarPart(kCartBadgeTag)->setHidden(true);
        toolbarPart(kCartAmountTag)->setHidden(true);
        modalToLogin(this);
        return;
    }
    // Checked only after the codes, so a null reply (a transport error) lands here with the
    // error's description, or with empty text when there is none.
    if (!reply.is_object()) {
        showError(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string{});
        return;
    }
    if (foundation::textEquals(code, "-1")) {
        showError(kErrorNothingHere, "重新加载", message);
        // For this one message the error view is hidden again and an alert shows the message
        // instead.
        if (message == "没有上架") {
            errorTipView->setHidden(true);
            ui::AlertView::create("温馨提示", message, {}, "知道了")->show();
        }
        return;
    }
    // Other nonzero codes leave the screen as it is.
    if (codeValue != 0) {
        return;
    }
    // Code 0 with an empty "obj" shows the no-data view.
    if (isEmptyObj(reply)) {
        showError(kErrorNothingHere, "重新加载", "没有数据");
        return;
    }
    const auto& obj = foundation::valueForKey(reply, "obj");
    // Only cart replies carry "priceTotalApp"; list and home replies leave the bar as it was.
    if (foundation::hasKey(obj, "priceTotalApp")) {
        showCartFigures(obj);
    }
}

void SellerHome::showCartFigures(const nlohmann::json& obj) {
    // The casts rely on these tags naming the labels that createToolbar made.
    auto* amount = static_cast<ui::Label*>(toolbarPart(kCartAmountTag));
    auto* badge = static_cast<ui::Label*>(toolbarPart(kCartBadgeTag));
    amount->setHidden(false);
    badge->setHidden(false);
    // For example, a total of 12.50 shows as "¥12.50", and the badge shows the quantity's text.
    amount->setText("¥" + foundation::textForKey(obj, "priceTotalApp"));
    badge->setText(foundation::textForKey(obj, "prodQuantityApp"));
}

void SellerHome::errorBtnClick(ui::Responder* sender) {
    // errorStatus says which error view is showing, and so what its button does: reload, open the
    // goods list, or log in.
    switch (errorStatus) {
        case kErrorLoadFailed:
            loadData();
            break;
        case kErrorNothingHere:
            performSegueWithIdentifier("pushtosellergoodslist", this);
            break;
        case kErrorLoginNeeded:
            modalToLogin(sender);
            break;
        default:
            break;
    }
}

void SellerHome::refreshData() {
    // Also closes the drop-down menu, forgets the categories and drops the listing header before
    // reloading the home.
    isLoadMore = false;
    isDropMenuExpand = false;
    page = 1;
    pageSize = 10;
    cellItemColumns = 2;
    tableViewStyle = 0;
    categoryOneLevelArray.clear();
    dropListingHeader();
    loadData();
}

void SellerHome::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    // A logout notification is ignored.
    if (foundation::textForKey(notification.userInfo(), "LoginOrLogout") == "loginsuccess") {
        refreshData();
    }
}

// Table.

SellerHome::SectionZeroRow SellerHome::sectionZeroRow(long row) const {
    // Row 0 is the header. Row 1 is the tags row when there are tags, and any later row is the
    // banner. With tags: header, tags, banner; without: header, banner.
    if (row == 0) {
        return SectionZeroRow::Header;
    }
    if (row == 1 && !promotionArray.empty()) {
        return SectionZeroRow::Tags;
    }
    return SectionZeroRow::Banner;
}

long SellerHome::numberOfSectionsInTableView(ui::TableView& tableView) {
    if (&tableView == searchResultsTBView.get()) {
        return 1;
    }
    // Two sections only once a home reply has had "outletInfo"; none before that.
    return foundation::hasKey(dic, "outletInfo") ? 2 : 0;
}

long SellerHome::numberOfRowsInSection(ui::TableView& tableView, long section) {
    if (&tableView == searchResultsTBView.get()) {
        return historyRows();
    }
    if (section == 0) {
        // One row each for header, tags and banners; with tags and banners that makes 3.
        return 1 + (promotionArray.empty() ? 0 : 1) + (bannerURLsArray.empty() ? 0 : 1);
    }
    // Section 1 has one row per entry of dataArray.
    return section == 1 ? static_cast<long>(dataArray.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> SellerHome::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                     IndexPath indexPath) {
    if (&tableView == searchResultsTBView.get()) {
        return historyCell(tableView, indexPath);
    }
    if (indexPath.section == 0) {
        switch (sectionZeroRow(indexPath.row)) {
            case SectionZeroRow::Header: {
                auto cell =
                    std::static_pointer_cast<SellerHeaderCell>(tableView.dequeueReusableCellWithIdentifier(
                        SellerHeaderCell::kReuseIdentifier, indexPath));
                fillHeaderCell(*cell);
                return cell;
            }
            case SectionZeroRow::Tags: {
                auto cell = std::static_pointer_cast<HomeGoodsHeaderCell3>(
                    tableView.dequeueReusableCellWithIdentifier(HomeGoodsHeaderCell3::kIdentifier,
                                                                indexPath));
                cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
                cell->setDataArray(promotionArray);
                cell->setExpand(cellExpand);
                // The delegate is set again on each dequeue because rows are reused.
                cell->delegate = std::static_pointer_cast<SellerHome>(shared_from_this());
                return cell;
            }
            case SectionZeroRow::Banner: {
                auto cell = std::static_pointer_cast<QKO2OSellerHomeBannerCell>(
                    tableView.dequeueReusableCellWithIdentifier(QKO2OSellerHomeBannerCell::kReuseIdentifier,
                                                                indexPath));
                cell->setBannerURLsArray(bannerURLsArray);
                cell->delegate = std::static_pointer_cast<SellerHome>(shared_from_this());
                return cell;
            }
        }
    }
    return listingCell(tableView, indexPath);
}

void SellerHome::fillHeaderCell(SellerHeaderCell& cell) {
    // Until the home reply has made merchantModel, the row keeps whatever it showed before.
    if (!merchantModel) {
        return;
    }
    cell.delegate = std::static_pointer_cast<SellerHome>(shared_from_this());
    cell.sellerName->setText(merchantModel->outletName.value_or(""));
    // Kept for the telephone consult.
    phoneStr = merchantModel->telephone;
    cell.salesVolumeOfMonthLab->setText("月售" + std::to_string(salesVolumeOfMonth) + "单");
    // Online consult is hidden when the shop has no chat setting id; the telephone button always
    // shows.
    const bool noChat = xnSettingIdStr.value_or("").empty();
    cell.onlineAdviceBtn->setHidden(noChat);
    cell.btn1Img->setHidden(noChat);
    cell.telephoneAdviceBtn->setHidden(false);
    cell.serviceTime->setText(serviceTimeText());
    GoodsPicture::load(*cell.imgView, AppConfig::imageUrl(merchantModel->url.value_or("")),
                       [](const foundation::Error& error) {
                           foundation::logLine("商家cell 加载图片失败 :" + error.localizedDescription());
                       });
}

std::string SellerHome::serviceTimeText() const {
    const auto& first = merchantModel->businessTimes;
    // Empty unless the first period has both a start and an end.
    if (!first || !first->timeStart || !first->timeOver) {
        return "";
    }
    const auto& periods = merchantModel->businessTimesArr;
    // With one period the text is the prefix plus, for example, "09:00-18:00". With two or more,
    // every period follows in turn, each with a trailing space, for example "09:00-12:00
    // 14:00-18:00 ".
    if (!periods.is_array() || periods.size() < 2) {
        return "服务时间 " + periodText(*first);
    }
    std::string text = "服务时间 ";
    for (const auto& entry : periods) {
        text += periodText(foundation::objectWithKeyValues<MerchantDetailModel>(entry)) + " ";
    }
    return text;
}

double SellerHome::heightForRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    if (&tableView == searchResultsTBView.get()) {
        return 44;
    }
    if (indexPath.section == 0) {
        switch (sectionZeroRow(indexPath.row)) {
            case SectionZeroRow::Header:
                return kHeaderRowHeight;
            case SectionZeroRow::Tags:
                // Expanded, the row is one kExpandedTagHeight per tag, so 3 tags give three times
                // that; closed, it is kTagsRowHeight.
                return cellExpand ? kExpandedTagHeight * static_cast<double>(promotionArray.size())
                                  : kTagsRowHeight;
            case SectionZeroRow::Banner:
                // The banner's height is 0.4 of the screen width; on a 375-wide screen that is
                // 150.
                return 0.4 * foundation::Screen::main().width;
        }
    }
    return listingRowHeight(indexPath.row);
}

double SellerHome::heightForHeaderInSection(ui::TableView& tableView, long section) {
    if (&tableView == searchResultsTBView.get()) {
        return ui::TableView::kAutomaticDimension;
    }
    if (section != 1) {
        return 0;
    }
    // The closed menu is two header heights when there is more than one category, otherwise one.
    const double closedHeight =
        categoryOneLevelArray.size() > 1 ? 2 * kSectionHeaderHeight : kSectionHeaderHeight;
    // Style 1 adds the dropped lists only while the menu is open, style 2 always adds them, and
    // any other style uses one header height.
    switch (tableViewStyle) {
        case 1:
            return isDropMenuExpand ? dropDownMenuHeight + 2 * kSectionHeaderHeight : closedHeight;
        case 2:
            return dropDownMenuHeight + 2 * kSectionHeaderHeight;
        default:
            return kSectionHeaderHeight;
    }
}

std::shared_ptr<ui::View> SellerHome::viewForHeaderInSection(ui::TableView& tableView, long section) {
    if (&tableView != mTableView.get() || section != 1 || scrollMenuTitlesArray.empty()) {
        return nullptr;
    }
    // Built once and reused; only its frame changes on each call.
    if (!sectionHeaderView) {
        buildSectionHeaderView();
    }
    // The view keeps the closed menu's height in the all-goods mode; the dropped lists hang below it.
    double height = heightForHeaderInSection(tableView, section);
    if (tableViewStyle == 1) {
        height = categoryOneLevelArray.size() > 1 ? 2 * kSectionHeaderHeight : kSectionHeaderHeight;
    }
    sectionHeaderView->setFrame(Rect(0, 0, foundation::Screen::main().width, height));
    return sectionHeaderView;
}

double SellerHome::heightForFooterInSection(ui::TableView& tableView, long) {
    // The history keeps its footer's room also without the clear button.
    return &tableView == searchResultsTBView.get() ? 60 : 0;
}

void SellerHome::homeGoodsHeaderCell3BtnClick(ui::Button&, const ui::TouchEvent& event, bool expand) {
    // Finds the row under the touch and ignores taps whose row cannot be found or is not on
    // screen.
    const auto indexPath = Utils::findIndexPathWithView(*mTableView, event);
    if (!indexPath || !mTableView->cellForRowAtIndexPath(*indexPath)) {
        return;
    }
    // Stores the flag and reloads section 0, so the tags row gets both its new height and its new
    // state.
    cellExpand = expand;
    mTableView->reloadSections({0}, ui::TableView::RowAnimation::None);
}

// A banner tap does nothing.
void SellerHome::sellerHomeBannerCellBannerClickIndex(unsigned long, QKO2OSellerHomeBannerCell&) {}

}  // namespace vomo
