/*
 * Lists, page by page, the shops near a location that accept one coupon. viewDidLoad installs
 * pull-to-refresh and the load-more footer and asks for page 1; askForPage sends couponsNo, the
 * coordinates and the page, and handleReply hides the loading view, reports errors, merges the
 * rows into dataArray and decides whether the footer stays. Row 0 is a fixed heading, so shop i
 * sits at row i + 1. A tap records the shop and follows the segue, whose preparation hands the
 * shop's id to its home screen.
 */
#include "app/Promotion/O2ONearbyCouponsMerchantsVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/IndexTableViewCellMore.h"
#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/O2ONearbyCouponsMerchantsVCCell.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::IndexPath;

// Detaches the table so it cannot call back into this destroyed controller.
O2ONearbyCouponsMerchantsVC::~O2ONearbyCouponsMerchantsVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void O2ONearbyCouponsMerchantsVC::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    mTableView = ui::TableView::create(root.bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The heading's text and lack of a selection highlight are set once, when the table makes the
    // cell.
    mTableView->registerPrototype(IndexTableViewCellMore::kIdentifier, [](const std::string&) {
        auto heading = std::make_shared<IndexTableViewCellMore>();
        heading->moreTitleLbl->setText("可使用该优惠券的门店");
        heading->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return heading;
    });
    mTableView->registerPrototype(O2ONearbyCouponsMerchantsVCCell::kIdentifier, [](const std::string&) {
        return std::make_shared<O2ONearbyCouponsMerchantsVCCell>();
    });
    root.addSubview(mTableView);
}

void O2ONearbyCouponsMerchantsVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("适用门店");
    mTableView->setFrame(tableFrameBelowBars());
    mTableView->setTableFooterView(ui::View::create(ui::Rect{}));
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);
    // Starts from page 1 with nothing held, so the first reply fills the list from scratch.
    _page = 1;
    _pageSize = kPageSize;
    dataArray.clear();
    askForPage();
}

void O2ONearbyCouponsMerchantsVC::askForPage() {
    // Without a location both coordinates are sent as 0.
    requestShopsByCoupon(couponsNo, locationModel ? locationModel->latitude : 0,
                         locationModel ? locationModel->longitude : 0, _page, _pageSize);
}

void O2ONearbyCouponsMerchantsVC::requestShopsByCoupon(const std::optional<std::string>& couponNo,
                                                       double latitude, double longitude, long page,
                                                       long size) {
    // The loading view stays until handleReply hides it; the reply block holds self strongly, so
    // the screen lives until the answer comes.
    hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<O2ONearbyCouponsMerchantsVC>(shared_from_this());
    requestManager->requestO2ONearbyShopsByCouponNo(
        couponNo, latitude, longitude, std::to_string(page), std::to_string(size),
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleReply(reply, error);
        });
}

void O2ONearbyCouponsMerchantsVC::refreshData() {
    // Only the page goes back to 1; the shops held stay until the reply for page 1 clears them in
    // handleReply.
    _page = 1;
    askForPage();
}

void O2ONearbyCouponsMerchantsVC::loadMore() {
    // Only while the shops held fall short of the total: past it the back end has nothing more.
    if (totalItems > _pageSize && static_cast<long long>(dataArray.size()) < totalItems && !lastPageEmpty_) {
        // Example with pages of 10 and a total of 25: with 10 held it asks for page 2, with 20
        // held page 3, with 25 held it stops.
        _page += 1;
        askForPage();
        return;
    }
    // Nothing more to fetch: the footer's spinner is stopped here, since no reply will come to
    // stop it.
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->endRefreshing();
    }
}

void O2ONearbyCouponsMerchantsVC::endRefreshing() {
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void O2ONearbyCouponsMerchantsVC::showFooter(bool shown) {
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(!shown);
    }
}

void O2ONearbyCouponsMerchantsVC::handleReply(const nlohmann::json& reply,
                                              const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
    // The spinners stop first for every reply, failed ones included; then the error view, the tip
    // and the list follow in that order.
    endRefreshing();
    errorTipsHandle(reply, error);
    const auto& code = foundation::valueForKey(reply, "code");
    // A code of 1 with a non-empty "msg" shows it as a tip, and the rows are still read below.
    if (foundation::integerValue(code) == 1) {
        const auto message = foundation::textForKey(reply, "msg");
        if (!message.empty()) {
            TipAlert::show(message);
        }
    }
    // A login request opens the login screen and leaves the list as it was.
    if (foundation::textEquals(code, "onlogin")) {
        modalToLogin(this);
        return;
    }
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    // A first page replaces what was held; later pages are appended.
    if (foundation::integerForKey(obj, "pageNo") == 1) {
        dataArray.clear();
    }
    totalItems = foundation::integerForKey(obj, "total");
    const auto& rows = foundation::arrayForKey(obj, "rows");
    // When the total fits in one page the reply holds the whole list, so it replaces what was held
    // whatever page it claims; a total of 7 can never pile up copies.
    if (totalItems <= _pageSize) {
        dataArray.clear();
    }
    for (const auto& row : rows) {
        // Entries that are not objects are skipped, so dataArray can end up shorter than the
        // total.
        if (row.is_object()) {
            dataArray.push_back(foundation::objectWithKeyValues<IndexChannelChildModel>(row));
        }
    }
    // An empty or missing "rows" marks the end even while dataArray is short of the total, so
    // loadMore stops asking.
    lastPageEmpty_ = !rows.is_array() || rows.empty();
    // Same test as loadMore: with a total of 25 and 20 held after a non-empty page 2 the footer
    // shows; at 25 held it hides.
    const bool morePages =
        totalItems > _pageSize && static_cast<long long>(dataArray.size()) < totalItems && !lastPageEmpty_;
    showFooter(morePages);
    mTableView->reloadData();
}

void O2ONearbyCouponsMerchantsVC::errorTipsHandle(const nlohmann::json& reply,
                                                  const std::optional<foundation::Error>& error) {
    // Hidden first so a good reply clears an error that an earlier reply showed.
    errorTipView->setHidden(true);
    // No object at all means the request failed: the error's description is the message, or none
    // without an error.
    if (!reply.is_object()) {
        showErrorInFront(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    if (foundation::textEquals(code, "onlogin")) {
        showErrorInFront(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
    } else if (foundation::integerValue(code) == -1) {
        showErrorInFront(kErrorLoadFailed, "重新加载",
                         foundation::stringForKey(reply, "msg").value_or("数据加载失败"));
    }
}

void O2ONearbyCouponsMerchantsVC::errorBtnClick(ui::Responder* sender) {
    // Retry asks for the current page again, not for page 1.
    switch (errorStatus) {
        case kErrorLoginNeeded:
            modalToLogin(sender);
            break;
        case kErrorNothingHere:
        case kErrorLoadFailed:
            askForPage();
            break;
        default:
            break;
    }
}

void O2ONearbyCouponsMerchantsVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // Only this segue carries a shop, and only after a row was tapped; a shop without an id opens
    // its home with an empty one.
    if (segue.identifier() != "pushtoo2omerchantshomefrommerchantslist" || !selectedShop_) {
        return;
    }
    if (auto* home = dynamic_cast<SellerHome*>(segue.destinationViewController().get())) {
        home->outletId = selectedShop_->shopId.value_or("");
    }
}

long O2ONearbyCouponsMerchantsVC::numberOfRowsInSection(ui::TableView&, long) {
    // One more than the shops for the heading row, so an empty list still shows the heading.
    return static_cast<long>(dataArray.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> O2ONearbyCouponsMerchantsVC::cellForRowAtIndexPath(
    ui::TableView& tableView, IndexPath indexPath) {
    if (indexPath.row == 0) {
        return tableView.dequeueReusableCellWithIdentifier(IndexTableViewCellMore::kIdentifier, indexPath);
    }
    auto cell = std::static_pointer_cast<O2ONearbyCouponsMerchantsVCCell>(
        tableView.dequeueReusableCellWithIdentifier(O2ONearbyCouponsMerchantsVCCell::kIdentifier, indexPath));
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    // A row past the shops held is returned unfilled.
    if (index < dataArray.size()) {
        cell->showShop(dataArray[index]);
    }
    return cell;
}

double O2ONearbyCouponsMerchantsVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    return indexPath.row == 0 ? kHeadingHeight : O2ONearbyCouponsMerchantsVCCell::kRowHeight;
}

double O2ONearbyCouponsMerchantsVC::heightForHeaderInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

double O2ONearbyCouponsMerchantsVC::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

void O2ONearbyCouponsMerchantsVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // The heading row is neither deselected nor followed.
    if (indexPath.row < 1 || indexPath.row > static_cast<long>(dataArray.size())) {
        return;
    }
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Stored before the segue because prepareForSegue reads it to fill in the shop home.
    selectedShop_ = dataArray[static_cast<std::size_t>(indexPath.row - 1)];
    performSegueWithIdentifier("pushtoo2omerchantshomefrommerchantslist", this);
}

}  // namespace vomo
