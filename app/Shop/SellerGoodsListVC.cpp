/*
 * Shows a shop's goods, or goods near the shopper, two to a table row, with sort controls, a
 * search panel and a cart toolbar. viewDidLoad picks the mode from handelRequestGoodsType. Nearby
 * mode adds a sort bar and pull-to-refresh. The shop modes first load the shop's categories, which
 * may add a drop-down menu, and then ask for goods. Each request goes through requestManager with
 * a weak pointer back to the controller. handleShopReply or handleNearbyReply then passes the
 * reply to errorTipsHandle, moves paging on from "hasNext", and fills dataArray or productRows.
 * Paging lives in _page, _pageSize and isLoadMore; each request records isLoadMore when sent, so
 * its reply knows whether to append or replace.
 */
#include "app/Shop/SellerGoodsListVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/AddToCartAlert.h"
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CartTabJump.h"
#include "app/Common/GoodsCartToolbar.h"
#include "app/Common/GoodsListCell.h"
#include "app/Common/GoodsSearchHistoryPanel.h"
#include "app/Common/IndexActivityCell.h"
#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/Utils.h"
#include "app/Network/AppConfig.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/GoodsDetailSource.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/FlatSegmentedControl.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::IndexPath;
using ui::Rect;

namespace {

// The y at which the sort bar and the drop-down menu are placed; in nearby mode it is also the
// table's top inset.
constexpr double kBarTop = 64;
constexpr double kSortBarHeight = 40;
constexpr double kMenuHeight = 44;

// Groups the dictionary elements of a JSON list into rows of at most two records and appends them
// after the rows already in place. Elements that are not dictionaries are skipped and take no
// place. For example, five dictionaries give rows of 2, 2 and 1. Each call starts a fresh row, so
// a single-item row left by an earlier page is not filled up.
template <typename Record>
void appendInRows(std::vector<std::vector<Record>>& rows, foundation::JsonView list) {
    std::vector<Record> row;
    list.forEachElement([&rows, &row](foundation::JsonView element) {
        if (!element.isDictionary()) {
            return;
        }
        row.push_back(foundation::objectWithKeyValues<Record>(element));
        if (row.size() == 2) {
            // A moved-from vector has an unspecified state, so clear() makes it a known empty row
            // before the next element.
            rows.push_back(std::move(row));
            row.clear();
        }
    });
    // An odd count leaves one record, which becomes a row of its own.
    if (!row.empty()) {
        rows.push_back(std::move(row));
    }
}

// Lets the nearby reply, held as nlohmann::json, use the same grouping through a JsonView.
template <typename Record>
void appendInRows(std::vector<std::vector<Record>>& rows, const nlohmann::json& list) {
    appendInRows(rows, foundation::JsonView::of(list));
}

}  // namespace

// Detaches the controller from the table and the drop-down menu, so neither calls back into a
// controller that is being destroyed.
SellerGoodsListVC::~SellerGoodsListVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (auto dropDown = menu.lock()) {
        dropDown->setDataSource(nullptr);
        dropDown->setDelegate(nullptr);
    }
}

// The table starts out filling the root view and resizes with it; viewDidLoad later trims its
// frame by topConstraint.
void SellerGoodsListVC::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    mTableView = ui::TableView::create(root.bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->separatorStyle = ui::TableView::SeparatorStyle::None;
    mTableView->setBackgroundColor(Color::colorWithRGB255(239, 239, 244));
    root.addSubview(mTableView);
}

void SellerGoodsListVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The goods table's top inset counts the bars and the sort bar itself (`setTableInsetTop`).
    automaticallyAdjustsScrollViewInsets = false;
    // Nearly everything below depends on this choice: which bars, refresh controls and insets
    // exist, and which request goes out first.
    const bool nearby = handelRequestGoodsType == GoodsListNearbySearch;
    segmentIndex = 0;
    // True means the next tap on that segment sorts descending; segmentClick flips these flags.
    priceSortTypeBool = true;
    distSortTypeBool = true;
    navigationItem().setTitle("");
    mTableView->separatorInset = ui::EdgeInsets{0, 0, 0, 0};
    dataArray.clear();
    productRows.clear();
    categoryOneLevelArray.clear();
    tempProductListModel = ProductListModel();

    searchPanel = GoodsSearchHistoryPanel::create(*this, this);
    searchPanel->initCancelSearchBarItem();
    GoodsCartToolbar::Parts parts;
    parts.addButton = false;
    parts.badge = false;
    // Only the shop modes get a total price label; errorTipsHandle fills it from "priceTotalApp".
    parts.priceLabel = !nearby;
    toolbarCntrView = GoodsCartToolbar::create(*view(), parts, this,
                                               [this](ui::Button& sender) { cartToolbarBtnClick(sender); });
    searchPanel->initMysearchBar();
    searchPanel->mSearchBar->setText(queryKeyWord);
    searchPanel->mSearchBar->placeholder = nearby ? "搜索附近商品" : "搜索本店商品";
    // In shop modes the search bar stays hidden until a shop reply arrives, because
    // handleShopReply shows it.
    searchPanel->mSearchBar->setHidden(!nearby);
    searchPanel->initSearchHistoryData();
    searchPanel->adjustSearchResultsTBView();

    // The footer calls loadMore as the end of the list comes near, so the next page appends to the
    // rows already shown.
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);
    // Paging restarts from page 1 with 10 goods a page; resetPaging and the drop-down menu return
    // to these values.
    _page = 1;
    _pageSize = 10;

    if (nearby) {
        // Pull-to-refresh exists only in nearby mode, because refreshData always sends the nearby
        // request.
        ui::RefreshHeader::install(*mTableView,
                                   BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                       this, "refreshData", [this] { refreshData(); }));
        // The cached location may be missing; searchGoodsBykeywordFromIndex then sends 0 for both
        // coordinates.
        locationModel = AppCacheManager::getUserLocationModelFromCache();
        initView();
        // Worked example: the table frame starts at y 40 and its inset is 64, so the first row
        // lands at 104. That is just under the sort bar, which spans 64 to 104.
        topConstraint = kSortBarHeight;
        setTableInsetTop(kBarTop);
        if (!queryKeyWord.empty()) {
            refreshData();
        } else {
            // Nothing to search yet: the keyboard and the history.
            keyboardAsked_ = true;
            searchPanel->mSearchBar->becomeFirstResponder();
        }
    } else {
        topConstraint = 0;
        // Under the navigation bar until the categories tell whether the menu lies there too.
        setTableInsetTop(ui::Application::statusBarHeight + 44);
        if (handelRequestGoodsType == GoodsListAllGoods || handelRequestGoodsType == GoodsListShopCategory) {
            // Only keyword mode keeps the keyword it was opened with; all goods and a category
            // list start without one.
            queryKeyWord.clear();
        }
        // Shop modes start in the server's default order, descending, until the menu's sort column
        // changes it.
        sortStr = "default";
        descOrAsc = "desc";
    }
    // The table's frame is moved down by topConstraint, which is 40 in nearby mode and 0
    // otherwise.
    auto frame = view()->bounds();
    frame.origin.y = topConstraint;
    frame.size.height -= topConstraint;
    mTableView->setFrame(frame);
    // The history, the error view and the bars stay over the goods.
    view()->bringSubviewToFront(searchPanel->searchResultsTBView.get());
    view()->bringSubviewToFront(toolbarCntrView.get());

    // Keyword mode asks for goods at once. All goods and a category wait for the categories,
    // because handleCategories sends the goods request. Nearby mode asked above, and only if it
    // has a keyword.
    if (handelRequestGoodsType == GoodsListShopKeyword) {
        searchGoodsBykeyword();
    } else if (handelRequestGoodsType == GoodsListAllGoods ||
               handelRequestGoodsType == GoodsListShopCategory) {
        loadMerchantCateData();
    }
    // Once a login succeeds, userLoginOrLogoutSuccess reloads the list, because replies can
    // require a login.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });
}

void SellerGoodsListVC::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Dismisses the keyboard so it does not stay up over the next screen.
    if (searchPanel && searchPanel->mSearchBar) {
        searchPanel->mSearchBar->resignFirstResponder();
    }
}

void SellerGoodsListVC::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    foundation::logLine("SellerGoodsListVC request cancel");
    if (requestManager) {
        // Stops the request in flight; the weak pointers in the callbacks already drop replies
        // once the controller is gone.
        requestManager->cancel();
    }
    // A cancelled request reports nothing: what it put up goes here, so the shopper can pull or page again.
    hideLoading();
    endRefreshing();
}

// Builds the nearby sort bar. Segment indexes 0, 1 and 2 match the cases in segmentClick and
// searchGoodsBykeywordFromIndex: default, price and distance.
void SellerGoodsListVC::initView() {
    std::vector<ui::FlatSegmentItem> items = {{"综合", ""}, {"价格", "icon-sort"}, {"距离", "icon-sort"}};
    sortBar = std::make_shared<ui::FlatSegmentedControl>(Rect{0, kBarTop, screenWidth(), kSortBarHeight},
                                                         std::move(items),
                                                         [this](long index) { segmentClick(index); });
    sortBar->backgroundPattern = ui::Image::imageNamed("navigationbar_background");
    // Opaque as the navigation bar where the pattern is not drawn: the goods scroll under the bar.
    sortBar->setBackgroundColor(Color::colorWithRGB255(247, 247, 247));
    sortBar->layer().borderColor = Color::darkGrayColor();
    sortBar->setTextFont(ui::Font::systemFontOfSize(14));
    sortBar->setTextColor(Color::colorWithRGB255(135, 127, 141));
    sortBar->setSelectedTextColor(Color::colorWithRGB255(243, 106, 107));
    view()->addSubview(sortBar);
}

void SellerGoodsListVC::showLoading() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // Records the view the HUD was put on, so hideLoading removes it from the same view.
    hudView_ = view()->sharedView();
}

void SellerGoodsListVC::hideLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
}

void SellerGoodsListVC::endRefreshing() {
    // The guard matters because this also runs from viewDidDisappear and from replies.
    if (!mTableView) {
        return;
    }
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void SellerGoodsListVC::resetPaging() {
    // The next request then fetches the first page and replaces the list instead of appending to
    // it.
    _page = 1;
    isLoadMore = false;
}

// MARK: requests

void SellerGoodsListVC::requestAllGoods() {
    // Each request below follows the same pattern: show the HUD, send with a weak pointer so a
    // late reply is dropped, and pass the reply with the mode to a handler.
    showLoading();
    std::weak_ptr<SellerGoodsListVC> weakSelf =
        std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
    // Captured when the request is sent, because isLoadMore can change before the reply comes
    // back.
    const bool loadingMore = isLoadMore;
    requestManager->requestMerchantsGoodsByOutletId(
        outletId, std::to_string(_page), std::to_string(_pageSize), std::string(), sortStr, descOrAsc,
        [weakSelf, loadingMore](foundation::JsonView reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleShopReply(reply, error, GoodsListAllGoods, loadingMore);
            }
        });
}

void SellerGoodsListVC::searchGoodsBykeyword() {
    showLoading();
    std::weak_ptr<SellerGoodsListVC> weakSelf =
        std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
    const bool loadingMore = isLoadMore;
    requestManager->requestMerchantsSearchGoodsByOutletIdPageNoPageSizeKeyword(
        outletId, std::to_string(_page), std::to_string(_pageSize), queryKeyWord, sortStr, descOrAsc,
        [weakSelf, loadingMore](foundation::JsonView reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleShopReply(reply, error, GoodsListShopKeyword, loadingMore);
            }
        });
}

void SellerGoodsListVC::requestCategoryGoodsByCateNo(const std::string& categoryNo,
                                                     const std::string& /*queryWord*/,
                                                     const std::string& sortFieldName,
                                                     const std::string& sortType) {
    // The queryWord parameter is ignored; the category request sends an empty keyword in its
    // place.
    showLoading();
    std::weak_ptr<SellerGoodsListVC> weakSelf =
        std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
    const bool loadingMore = isLoadMore;
    // A category lists all its goods, whatever keyword the screen holds.
    requestManager->requestMerchantsSearchGoodsByOutletIdPageNoPageSizeCateNo(
        outletId, std::to_string(_page), std::to_string(_pageSize), categoryNo, std::string(), sortFieldName,
        sortType,
        [weakSelf, loadingMore](foundation::JsonView reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleShopReply(reply, error, GoodsListShopCategory, loadingMore);
            }
        });
}

void SellerGoodsListVC::searchGoodsBykeywordFromIndex() {
    // Segment 0 resets the order to descending. Price and distance keep the descOrAsc that
    // segmentClick has just set. Any other index leaves sortStr unchanged.
    switch (segmentIndex) {
        case 0:
            sortStr = "default";
            descOrAsc = "desc";
            break;
        case 1:
            sortStr = "price";
            break;
        case 2:
            sortStr = "dist";
            break;
        default:
            break;
    }
    showLoading();
    // A missing location sends 0 for both coordinates instead of failing.
    const float latitude = locationModel ? static_cast<float>(locationModel->latitude) : 0.0F;
    const float longitude = locationModel ? static_cast<float>(locationModel->longitude) : 0.0F;
    std::weak_ptr<SellerGoodsListVC> weakSelf =
        std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
    const bool loadingMore = isLoadMore;
    requestManager->requestSearchNearbyPruductLatitude(
        latitude, longitude, std::to_string(_page), std::to_string(_pageSize), queryKeyWord, sortStr,
        descOrAsc,
        [weakSelf, loadingMore](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleNearbyReply(reply, error, loadingMore);
            }
        });
}

// Sends the current mode's request again with the current paging and sort. loadMore, the error
// button and the menu's sort column all use it.
void SellerGoodsListVC::requestCurrentList() {
    switch (handelRequestGoodsType) {
        case GoodsListAllGoods:
            requestAllGoods();
            break;
        case GoodsListShopKeyword:
            searchGoodsBykeyword();
            break;
        case GoodsListShopCategory:
            requestCategoryGoodsByCateNo(cateNo, queryKeyWord, sortStr, descOrAsc);
            break;
        case GoodsListNearbySearch:
            searchGoodsBykeywordFromIndex();
            break;
        default:
            break;
    }
}

void SellerGoodsListVC::refreshData() {
    isLoadMore = false;
    // Shows the footer again, because reaching a last page hides it.
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(false);
    }
    _page = 1;
    // Refreshing only ever sends the nearby request; the header that calls this is installed only
    // in nearby mode.
    searchGoodsBykeywordFromIndex();
}

void SellerGoodsListVC::loadMore() {
    // No page change here: the previous reply already moved _page on when "hasNext" was 1.
    isLoadMore = true;
    requestCurrentList();
}

void SellerGoodsListVC::handleShopReply(foundation::JsonView reply,
                                        const std::optional<foundation::Error>& error, long mode,
                                        bool loadingMore) {
    // Both the HUD and the footer's spinner stop before anything else, so a failed reply also lets
    // the shopper page again.
    hideLoading();
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->endRefreshing();
    }
    if (error) {
        // An empty view is not a dictionary, so errorTipsHandle falls to its load-failed branch
        // and shows the error's description.
        errorTipsHandle(foundation::JsonView(), error);
        return;
    }
    // errorTipsHandle does not stop this method: after a login or "-1" reply, rows are still read
    // from whatever the reply holds.
    errorTipsHandle(reply, error);
    searchPanel->mSearchBar->setHidden(false);
    const auto obj = foundation::dictionaryForKey(reply, "obj");
    // All goods and a category come in the page finder; a keyword search right in "obj".
    const auto place = mode == GoodsListShopKeyword ? obj : foundation::dictionaryForKey(obj, "pageFinder");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    // With no "hasNext", the footer and the page stay as they are. Worked example: page 1 with
    // hasNext 1 sets _page to 2, so the next loadMore asks for page 2. Other values change
    // nothing.
    const auto hasNext = foundation::valueForKey(place, "hasNext");
    if (foundation::isPresent(hasNext)) {
        switch (foundation::integerValue(hasNext)) {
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
    }
    // A first page or a refresh replaces the rows; a later page appends to them.
    if (!loadingMore) {
        dataArray.clear();
    }
    appendInRows(dataArray, foundation::arrayForKey(place, "rows"));
    // The table gets its data source only here, so it shows no rows before the first reply.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
    // Only a new list jumps to the top; appending keeps the shopper's scroll position.
    if (!loadingMore) {
        showListFromTop();
    }
}

void SellerGoodsListVC::handleNearbyReply(const nlohmann::json& reply,
                                          const std::optional<foundation::Error>& error, bool loadingMore) {
    hideLoading();
    endRefreshing();
    if (error) {
        errorTipsHandle(nlohmann::json(), error);
        return;
    }
    errorTipsHandle(reply, error);
    searchPanel->mSearchBar->setHidden(false);
    // Any code other than "0" stops here, after the error tips, and the rows already loaded stay.
    if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        return;
    }
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    const auto hasNext = foundation::integerForKey(obj, "hasNext");
    const auto& list = foundation::arrayForKey(obj, "productList");
    // A missing or non-array list counts as empty.
    const bool empty = !list.is_array() || list.empty();
    if (empty && loadingMore) {
        // A later page with nothing ends the paging; what was loaded stays.
        footer->setHidden(true);
        return;
    }
    // The same paging rule as the shop reply: 0 hides the footer, and 1 shows it and moves to the
    // next page.
    if (hasNext == 0) {
        footer->setHidden(true);
    } else if (hasNext == 1) {
        footer->setHidden(false);
        // Moved on only by a page that arrived, so a lost page is asked for again.
        _page += 1;
    }
    if (!loadingMore) {
        productRows.clear();
    }
    // An empty first page clears the table before showing the empty-nearby view.
    if (empty) {
        mTableView->reloadData();
        showNoNearbyGoods();
        return;
    }
    // Only the rows just appended get their image path turned into a full URL, so earlier rows are
    // not converted twice.
    const auto before = productRows.size();
    appendInRows(productRows, list);
    for (std::size_t row = before; row < productRows.size(); ++row) {
        for (auto& goods : productRows[row]) {
            // A missing image path is passed on as an empty string.
            goods.imgUrl = AppConfig::imageUrl(goods.imgUrl.value_or(""));
        }
    }
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
    if (!loadingMore) {
        showListFromTop();
    }
}

void SellerGoodsListVC::showListFromTop() {
    // A new list starts at its first row, below the bars over the table (the top inset).
    mTableView->setContentOffset({0, -mTableView->contentInset.top}, false);
}

void SellerGoodsListVC::setTableInsetTop(double top) {
    // The indicator insets match the content insets so the scroll bar runs between the same bars.
    mTableView->contentInset.top = top;
    mTableView->scrollIndicatorInsets.top = top;
    // The bottom inset is always the toolbar's height, so the last row can scroll clear of the
    // cart toolbar.
    mTableView->contentInset.bottom = GoodsCartToolbar::kHeight;
    mTableView->scrollIndicatorInsets.bottom = GoodsCartToolbar::kHeight;
}

void SellerGoodsListVC::showNoNearbyGoods() {
    // The empty image is created once and then reused inside errorTipView; showErrorView hides it
    // again for other errors.
    if (!emptyImage_) {
        emptyImage_ = ui::ImageView::create(ui::Image::imageNamed("cat"));
        errorTipView->addSubview(emptyImage_);
    }
    const double labelTop = errorLbl->frame().origin.y;
    // The image is 120 wide and centred, and ends 10 above the label. For example, a label at y
    // 300 puts the image from 170 to 290.
    emptyImage_->setFrame(Rect{(screenWidth() - 120) / 2, labelTop - 130, 120, 120});
    emptyImage_->setHidden(false);
    errorTipView->setHidden(false);
    errorLbl->setHidden(false);
    errorLbl->setText("抱歉，附近无商品数据哦~");
    // There is nothing to retry, so the error button is hidden.
    errorBtn->setHidden(true);
    view()->bringSubviewToFront(errorTipView.get());
    view()->bringSubviewToFront(toolbarCntrView.get());
    // The sort bar goes on top as well, so the shopper can still change the sort over the empty
    // view.
    if (sortBar) {
        view()->bringSubviewToFront(sortBar.get());
    }
}

void SellerGoodsListVC::loadMerchantCateData() {
    showLoading();
    std::weak_ptr<SellerGoodsListVC> weakSelf =
        std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
    requestManager->requestMerchantsCateByOutletId(
        outletId, [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            // A reply that is not a JSON object is treated as a failure, just like an error.
            if (error || !reply.is_object()) {
                // This flag makes errorBtnClick reload the categories instead of the goods.
                self->loadCategoryFail = true;
                self->showErrorView(kErrorLoadFailed, "重新加载",
                                    error ? error->localizedDescription() : std::string());
                self->searchPanel->mSearchBar->setHidden(true);
                return;
            }
            self->handleCategories(reply);
        });
}

void SellerGoodsListVC::handleCategories(const nlohmann::json& reply) {
    // Clearing the flag means a later retry from the error button asks for goods again.
    loadCategoryFail = false;
    // Built afresh each time, so loading again (after a login) gives the same rows once.
    categoryOneLevelArray.clear();
    // Row 0 of the menu is this "all" entry, whose number is empty; choosing it in
    // didSelectRowAtIndexPath lists all goods.
    MerchantCategoryModel all;
    all.oprtCatName = "全部";
    all.oprtCatNo = "";
    categoryOneLevelArray.push_back(all);
    const auto& list = foundation::arrayForKey(reply, "obj");
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
        if (list[i].is_object()) {
            categoryOneLevelArray.push_back(foundation::objectWithKeyValues<MerchantCategoryModel>(list[i]));
        }
    }
    // The goods request goes out only after the categories arrive, so the menu and the list come
    // from the same load.
    if (handelRequestGoodsType == GoodsListAllGoods) {
        requestAllGoods();
    } else if (handelRequestGoodsType == GoodsListShopCategory) {
        requestCategoryGoodsByCateNo(cateNo, queryKeyWord, sortStr, descOrAsc);
    }
    const double statusBar = ui::Application::statusBarHeight;
    double top = statusBar + 44;
    // The menu appears only when the shop has at least one category beyond "all". The inset then
    // grows by the menu's 44, for example from status bar + 44 to status bar + 88.
    if (categoryOneLevelArray.size() > 1) {
        createMenu();
        top = statusBar + 88;
    }
    setTableInsetTop(top);
}

void SellerGoodsListVC::createMenu() {
    // A reload after a login refreshes the menu already shown instead of adding a second one. menu
    // is only a weak reference; if it has expired, a new menu is made.
    if (auto existing = menu.lock()) {
        existing->reloadData();
        return;
    }
    auto dropDown = std::make_shared<ui::DropDownMenu>(ui::Point{0, kBarTop}, screenWidth(), kMenuHeight);
    dropDown->setDataSource(this);
    dropDown->setDelegate(this);
    view()->addSubview(dropDown);
    menu = dropDown;
}

// MARK: replies

ui::Label* SellerGoodsListVC::priceLabel() const {
    // Returns null when there is no toolbar, or when the view with the price tag is not a Label,
    // as in nearby mode where the toolbar has no price label.
    return toolbarCntrView
               ? dynamic_cast<ui::Label*>(toolbarCntrView->viewWithTag(GoodsCartToolbar::kPriceTag))
               : nullptr;
}

void SellerGoodsListVC::showErrorView(long status, const std::string& buttonTitle,
                                      const std::string& message) {
    showError(status, buttonTitle, message);
    // Stops the nearby empty image from lingering behind other errors.
    if (emptyImage_) {
        emptyImage_->setHidden(true);
    }
    view()->bringSubviewToFront(errorTipView.get());
    view()->bringSubviewToFront(toolbarCntrView.get());
}

// Lets nlohmann::json replies use the JsonView version below.
void SellerGoodsListVC::errorTipsHandle(const nlohmann::json& reply,
                                        const std::optional<foundation::Error>& error) {
    errorTipsHandle(foundation::JsonView::of(reply), error);
}

void SellerGoodsListVC::errorTipsHandle(foundation::JsonView reply,
                                        const std::optional<foundation::Error>& error) {
    // Hides any earlier error first, so a good reply clears the error view. A dictionary that
    // matches none of the checks below leaves it hidden.
    errorTipView->setHidden(true);
    const auto code = foundation::valueForKey(reply, "code");
    // Code 1 means a login is needed: it hides the price, shows a login error and opens the login
    // screen.
    if (reply.isDictionary() && foundation::integerValue(code) == 1) {
        if (auto* price = priceLabel()) {
            price->setHidden(true);
        }
        showErrorView(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        modalToLogin(this);
        return;
    }
    if (reply.isDictionary() && foundation::textEquals(code, "-1")) {
        const auto message = foundation::textForKey(reply, "msg");
        showErrorView(kErrorNothingHere, "重新加载",
                      message == "Not find any results." ? std::string("很遗憾，没有商品。") : message);
        return;
    }
    // Code 0 with an empty "obj", whether dictionary or array, shows the no-data view. Otherwise
    // the total price is shown when "obj" carries "priceTotalApp".
    if (reply.isDictionary() && foundation::integerValue(code) == 0 && foundation::hasKey(reply, "obj")) {
        const auto obj = foundation::valueForKey(reply, "obj");
        if ((obj.isDictionary() || obj.isArray()) && obj.size() == 0) {
            showErrorView(kErrorNothingHere, "重新加载", "没有数据");
            return;
        }
        if (foundation::hasKey(obj, "priceTotalApp")) {
            if (auto* price = priceLabel()) {
                price->setHidden(false);
                price->setText("¥" + foundation::textForKey(obj, "priceTotalApp"));
            }
        }
        return;
    }
    // Only a non-dictionary reply, such as the empty view passed on an error, shows the
    // load-failed view.
    if (!reply.isDictionary()) {
        showErrorView(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
    }
}

void SellerGoodsListVC::errorBtnClick(ui::Responder* sender) {
    // A login error reopens the login screen instead of retrying.
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
        return;
    }
    errorTipView->setHidden(true);
    if (loadCategoryFail) {
        loadMerchantCateData();
        return;
    }
    // A retry keeps the current paging and sort, so it asks for the same page again.
    requestCurrentList();
}

void SellerGoodsListVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    // Only a login reloads; a logout or any other value leaves the list as it is.
    if (!foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                                "loginsuccess")) {
        return;
    }
    // Category mode falls to default and does nothing. All goods reloads the categories, which
    // rebuilds the menu rows and asks for the goods again.
    switch (handelRequestGoodsType) {
        case GoodsListNearbySearch:
            resetPaging();
            searchGoodsBykeywordFromIndex();
            break;
        case GoodsListShopKeyword:
            resetPaging();
            searchGoodsBykeyword();
            break;
        case GoodsListAllGoods:
            resetPaging();
            loadMerchantCateData();
            break;
        default:
            break;
    }
}

// MARK: bars and search

void SellerGoodsListVC::cartToolbarBtnClick(ui::Button& sender) {
    // Only the toolbar's cart button acts; other toolbar buttons are ignored.
    if (sender.tag != GoodsCartToolbar::kCartTag) {
        return;
    }
    CartTabJump::openCart(*this);
}

void SellerGoodsListVC::segmentClick(long index) {
    // A new sort always starts from page 1 and replaces the list.
    resetPaging();
    // Each segment keeps its own direction. Worked example: the first price tap sends "desc" and
    // flips the flag to false, so the second tap sends "asc". Segment 0 takes no direction here;
    // searchGoodsBykeywordFromIndex resets it to "desc".
    if (index == 1) {
        descOrAsc = priceSortTypeBool ? "desc" : "asc";
        priceSortTypeBool = !priceSortTypeBool;
    } else if (index == 2) {
        descOrAsc = distSortTypeBool ? "desc" : "asc";
        distSortTypeBool = !distSortTypeBool;
    }
    segmentIndex = index;
    searchGoodsBykeywordFromIndex();
}

void SellerGoodsListVC::goodsSearchHistoryPanelWillShow(GoodsSearchHistoryPanel&) {
    // Closes an open menu so it does not sit over the search history.
    if (auto dropDown = menu.lock()) {
        dropDown->hideMenu();
    }
}

void SellerGoodsListVC::goodsSearchHistoryPanelSearch(GoodsSearchHistoryPanel& panel,
                                                      const std::string& keyword, bool picked) {
    queryKeyWord = keyword;
    panel.cancelSearchBar();
    // A keyword picked from the history is copied into the search bar; a typed keyword is already
    // there.
    if (picked) {
        panel.mSearchBar->setText(keyword);
    }
    resetPaging();
    if (handelRequestGoodsType == GoodsListNearbySearch) {
        searchGoodsBykeywordFromIndex();
        return;
    }
    // Searching in any shop mode switches the screen to keyword mode for good, so later paging and
    // retries use the keyword search.
    handelRequestGoodsType = GoodsListShopKeyword;
    searchGoodsBykeyword();
}

// MARK: rows

std::optional<GoodsModel> SellerGoodsListVC::goodsOfButton(const ui::Button& sender, long firstTag,
                                                           bool byUtils) const {
    // Finds the tapped goods for a button inside a GoodsListCell; it reads dataArray, so it serves
    // the shop modes only.
    std::optional<IndexPath> indexPath;
    if (byUtils) {
        // The place button's row is found by Utils, while the add button's row is found by walking
        // up to its cell.
        indexPath = Utils::findIndexPathForTableView(*mTableView, &sender);
    } else {
        // The add button lies inside its place, one level deeper than the place button.
        for (const ui::View* view = sender.superview(); view != nullptr; view = view->superview()) {
            if (const auto* cell = dynamic_cast<const ui::TableViewCell*>(view)) {
                indexPath = mTableView->indexPathForCell(cell);
                break;
            }
        }
    }
    // A tap on a row that no longer exists, for example after the list was replaced, yields
    // nothing.
    if (!indexPath || indexPath->row < 0 || indexPath->row >= static_cast<long>(dataArray.size())) {
        return std::nullopt;
    }
    const auto& row = dataArray[static_cast<std::size_t>(indexPath->row)];
    // The tag counts from firstTag: firstTag picks the left goods and firstTag + 1 the right one.
    const long index = sender.tag - firstTag;
    if (index < 0 || index >= static_cast<long>(row.size())) {
        return std::nullopt;
    }
    return row[static_cast<std::size_t>(index)];
}

void SellerGoodsListVC::goodsListCellBtnClick(ui::Button& sender) {
    // Kept for prepareForSegue, which passes this goods' product id on to the detail screen.
    tappedGoods_ = goodsOfButton(sender, GoodsListCell::kPlaceTag, true);
    if (tappedGoods_) {
        performSegueWithIdentifier("pushtogoodsdetailfromsellergoodslist", &sender);
    }
}

void SellerGoodsListVC::goodsListCellAddToCartBtnClick(ui::Button& sender) {
    const auto goods = goodsOfButton(sender, GoodsListCell::kAddToCartTag, false);
    if (!goods) {
        return;
    }
    // A stock below 1 blocks the request with a HUD; a missing stock is passed on as an empty
    // string.
    if (foundation::integerValue(goods->stock.value_or("")) < 1) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    // Passing false means only AddToCartAlert reports the result, with no extra HUD.
    addToCart(goods->commoNo.value_or(""), AppConfig::imageUrl(goods->defaultPic.value_or("")), false);
}

void SellerGoodsListVC::indexActivityCellBtnClick(const ProductListModel& model) {
    // Kept for prepareForSegue; nearby mode reads its product id from this model.
    tempProductListModel = model;
    performSegueWithIdentifier("pushtogoodsdetailfromsellergoodslist", this);
}

void SellerGoodsListVC::indexActivityCellBtnAddToCartBtnClick(const ProductListModel& model) {
    // A stock of 0 or less stops the add.
    if (foundation::integerValue(model.stock.value_or("")) <= 0) {
        VomoLoadingView::sharedInstance().showHudTo(*view(), "没库存了");
        return;
    }
    addToCart(model.productId.value_or(""), AppConfig::imageUrl(model.imgUrl.value_or("")), true);
}

void SellerGoodsListVC::addToCart(const std::string& prodNo, const std::string& picUrl, bool nearby) {
    // AddToCartAlert reports the result. Nearby adds also get a HUD once the reply's code is "0".
    showLoading();
    std::weak_ptr<SellerGoodsListVC> weakSelf =
        std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
    requestManager->requestAddToCartByProdNo(
        prodNo, picUrl, std::string("1"), std::string("1"),
        [weakSelf, nearby](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            self->hideLoading();
            // errorTipsHandle runs first, so a login-needed reply opens the login screen.
            self->errorTipsHandle(reply, error);
            AddToCartAlert::alertTipWithResultDic(reply);
            if (nearby && foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
                VomoLoadingView::sharedInstance().showHudTo(*self->view(), "已加入购物车");
            }
        });
}

void SellerGoodsListVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // Only the detail segue is handled; other segues pass through unchanged.
    if (segue.identifier() != "pushtogoodsdetailfromsellergoodslist") {
        return;
    }
    auto* detail = dynamic_cast<GoodsDetail*>(segue.destinationViewController().get());
    if (detail == nullptr) {
        return;
    }
    // Nearby mode reads the activity model; the shop modes read the tapped goods. If neither is
    // set, the detail gets no product.
    if (handelRequestGoodsType == GoodsListNearbySearch) {
        detail->commoSkuNo = tempProductListModel.productId.value_or("");
        detail->pushFromWhere = GoodsDetailFromHome;
    } else if (tappedGoods_) {
        detail->commoSkuNo = tappedGoods_->productId.value_or("");
        detail->pushFromWhere = GoodsDetailFromSellerGoodsList;
    }
}

// MARK: table

long SellerGoodsListVC::numberOfRowsInSection(ui::TableView&, long) {
    // The row count follows the mode; each row holds up to two goods.
    return static_cast<long>(handelRequestGoodsType == GoodsListNearbySearch ? productRows.size()
                                                                             : dataArray.size());
}

std::shared_ptr<ui::TableViewCell> SellerGoodsListVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                            IndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Rows of two goods take the cell shown at their place, or a new one; not the reuse queue.
    auto shown = tableView.cellForRowAtIndexPath(indexPath);
    if (handelRequestGoodsType == GoodsListNearbySearch) {
        auto cell = std::dynamic_pointer_cast<IndexActivityCell>(shown);
        if (!cell) {
            cell = std::make_shared<IndexActivityCell>(IndexActivityCell::kIdentifier);
        }
        // The delegate is set on every call, because reused cells keep whatever they had before.
        cell->delegate = std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
        cell->setHasLine(true);
        // A row past the end gets an empty list instead of reading out of range.
        cell->setDataArray(row < productRows.size() ? productRows[row] : std::vector<ProductListModel>{});
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<GoodsListCell>(shown);
    if (!cell) {
        cell = std::make_shared<GoodsListCell>(GoodsListCell::kIdentifier);
    }
    cell->delegate = std::static_pointer_cast<SellerGoodsListVC>(shared_from_this());
    cell->setDataArray(row < dataArray.size() ? dataArray[row] : std::vector<GoodsModel>{});
    return cell;
}

double SellerGoodsListVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    // Each row is half the screen width plus 60, for example 247.5 on a 375-wide screen.
    return screenWidth() / 2 + 60;
}

double SellerGoodsListVC::heightForHeaderInSection(ui::TableView&, long) {
    // Sections have no header or footer.
    return ui::TableView::kNoHeight;
}

double SellerGoodsListVC::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

void SellerGoodsListVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, IndexPath) {
    // Matches the table's background, so no white shows between the cells.
    cell.setBackgroundColor(Color::colorWithRGB255(239, 239, 244));
}

// MARK: drop-down menu

long SellerGoodsListVC::numberOfColumnsInMenu(ui::DropDownMenu&) {
    // Column 0 lists the categories and column 1 the sorts.
    return 2;
}

long SellerGoodsListVC::numberOfRowsInColumn(ui::DropDownMenu&, long column) {
    // Counts come from categoryOneLevelArray for column 0 and from sorts for column 1.
    return static_cast<long>(column == 0 ? categoryOneLevelArray.size() : sorts.size());
}

std::string SellerGoodsListVC::titleForRowAtIndexPath(ui::DropDownMenu&,
                                                      const ui::DropDownIndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.column == 0) {
        // Out-of-range rows get an empty title.
        return row < categoryOneLevelArray.size() ? categoryOneLevelArray[row].oprtCatName.value_or("") : "";
    }
    return row < sorts.size() ? sorts[row] : "";
}

std::string SellerGoodsListVC::imageNameForRowAtIndexPath(ui::DropDownMenu&,
                                                          const ui::DropDownIndexPath& indexPath) {
    // The icon name is built from the row index, so row 3 uses "ic_filter_category_3".
    return "ic_filter_category_" + std::to_string(indexPath.row);
}

long SellerGoodsListVC::numberOfItemsInRow(ui::DropDownMenu&, long row, long column) {
    // Only category rows have items, which come from the category's "childs" JSON array; a
    // non-array gives 0.
    if (column != 0 || row < 0 || row >= static_cast<long>(categoryOneLevelArray.size())) {
        return 0;
    }
    const auto& childs = categoryOneLevelArray[static_cast<std::size_t>(row)].childs;
    return childs.is_array() ? static_cast<long>(childs.size()) : 0;
}

std::string SellerGoodsListVC::titleForItemsInRowAtIndexPath(ui::DropDownMenu& dropDown,
                                                             const ui::DropDownIndexPath& indexPath) {
    // This check also covers a bad row, because numberOfItemsInRow returns 0 for one.
    if (indexPath.item < 0 ||
        indexPath.item >= numberOfItemsInRow(dropDown, indexPath.row, indexPath.column)) {
        return "";
    }
    const auto& childs = categoryOneLevelArray[static_cast<std::size_t>(indexPath.row)].childs;
    return foundation::textForKey(childs[static_cast<std::size_t>(indexPath.item)], "oprtCatName");
}

std::string SellerGoodsListVC::imageNameForItemsInRowAtIndexPath(ui::DropDownMenu&,
                                                                 const ui::DropDownIndexPath& indexPath) {
    // The item icons use the item index the same way the rows use the row index.
    return "ic_filter_category_" + std::to_string(indexPath.item);
}

void SellerGoodsListVC::didSelectRowAtIndexPath(ui::DropDownMenu& dropDown,
                                                const ui::DropDownIndexPath& indexPath) {
    const bool rowWithItems = indexPath.column == 0 && !indexPath.hasItem() &&
                              numberOfItemsInRow(dropDown, indexPath.row, indexPath.column) > 0;
    // Opening a category's items chooses nothing yet: paging stays as it is until a request goes out.
    if (rowWithItems) {
        return;
    }
    // Any real choice restarts paging at page 1 with 10 goods a page and replaces the list.
    _page = 1;
    _pageSize = 10;
    isLoadMore = false;
    if (indexPath.column == 0) {
        // Row 0, "all", clears the keyword and switches to all goods.
        if (indexPath.row == 0) {
            queryKeyWord.clear();
            handelRequestGoodsType = GoodsListAllGoods;
            requestAllGoods();
            return;
        }
        // Drops a row or item that is out of range instead of reading past either array.
        if (indexPath.row < 0 || indexPath.row >= static_cast<long>(categoryOneLevelArray.size()) ||
            (indexPath.hasItem() && indexPath.item >= numberOfItemsInRow(dropDown, indexPath.row, 0))) {
            return;
        }
        const auto& category = categoryOneLevelArray[static_cast<std::size_t>(indexPath.row)];
        // A chosen item gives its own "oprtCatNo"; a category without items gives its own number.
        cateNo = indexPath.hasItem()
                     ? foundation::textForKey(category.childs[static_cast<std::size_t>(indexPath.item)],
                                              "oprtCatNo")
                     : category.oprtCatNo.value_or("");
        handelRequestGoodsType = GoodsListShopCategory;
        requestCategoryGoodsByCateNo(cateNo, queryKeyWord, sortStr, descOrAsc);
        return;
    }
    // The sort column takes the chosen field. A choice with no direction keeps the current one,
    // and an unknown row keeps both.
    if (const auto choice = GoodsSortMenu::choiceAt(indexPath.row)) {
        sortStr = choice->sortStr;
        if (choice->descOrAsc != nullptr) {
            descOrAsc = choice->descOrAsc;
        }
    }
    // The new sort applies to whichever list is current: all goods, category or keyword.
    requestCurrentList();
}

}  // namespace vomo
