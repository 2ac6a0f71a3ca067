/*
 * A base screen for paged coupon lists: a plain table with one coupon per section, fed by
 * requestCoupons for couponType. viewDidLoad wires the table, lets the subclass prepare, installs
 * pull-to-refresh and load-more, and asks for page 1. Each reply stops the indicators, is read
 * into the error view, is applied through CouponListPage and then reaches the didReadReply hook.
 * _page is the shared cursor: refresh and login reset it to 1, load-more advances it and the error
 * button retries it.
 */
#include "app/Promotion/CouponPagesVC.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/CouponListPage.h"
#include "platform/foundation/Values.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;

namespace {
constexpr double kCouponPagesHeaderHeight = 20;
}

// Detaches the page from the table before the page goes, since the table was handed plain pointers
// to it in viewDidLoad.
CouponPagesVC::~CouponPagesVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void CouponPagesVC::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(ui::Color::colorWithRGB255(245, 245, 246));
    mTableView = ui::TableView::create(root.bounds(), ui::TableView::Style::Plain);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->setBackgroundColor(ui::Color::colorWithRGB255(245, 245, 246));
    // Every row uses the nearby-coupons cell, which is made fresh when none can be reused.
    mTableView->registerPrototype(O2ONearbyCouponsVCCell::kReuseIdentifier, [](const std::string&) {
        return std::make_shared<O2ONearbyCouponsVCCell>();
    });
    root.addSubview(mTableView);
}

void CouponPagesVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    mTableView->setFrame(tableFrameBelowBars());
    mTableView->separatorInset = {0, 0, 0, 0};
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    dataArray.clear();
    // prepareList runs before the first request, so a subclass can set couponType and its title
    // first; the request below uses whatever state it left.
    prepareList();

    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    auto footer = ui::RefreshAutoFooter::footerWithRefreshingTarget(this, "loadMore", [this] { loadMore(); });
    footer->triggerAutomaticallyRefreshPercent = 0.1;
    footer->automaticallyChangeAlpha = true;
    ui::RefreshAutoFooter::install(*mTableView, footer);

    _page = 1;
    _pageSize = kPageSize;
    requestCoupons(couponType, _page, _pageSize);
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });
}

void CouponPagesVC::requestCoupons(long state, long page, long size) {
    hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // The callback holds the page strongly, so a reply still finds the page even if it was closed
    // meanwhile.
    auto self = std::static_pointer_cast<CouponPagesVC>(shared_from_this());
    requestManager->requestCouponsWithCouponState(
        std::to_string(state), std::to_string(page), std::to_string(size),
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleListReply(reply, error);
        });
}

void CouponPagesVC::refreshData() {
    _page = 1;
    requestCoupons(couponType, _page, _pageSize);
}

void CouponPagesVC::loadMore() {
    // Without a next page no request is sent and only the footer's spinner is stopped. Otherwise
    // the page advances, for example 2 to 3, before asking.
    if (!hasNext) {
        if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
            footer->endRefreshing();
        }
        return;
    }
    _page += 1;
    requestCoupons(couponType, _page, _pageSize);
}

void CouponPagesVC::stopLoadingLooks() {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
    ui::RefreshComponent::endRefreshingIn(*mTableView);
}

void CouponPagesVC::handleListReply(const nlohmann::json& reply,
                                    const std::optional<foundation::Error>& error) {
    // The order matters: the indicators stop first, the error view is read from the raw reply,
    // then the rows are applied, and the subclass hook runs last.
    stopLoadingLooks();
    errorTipsHandle(reply, error);
    CouponListPage::apply(reply, dataArray, hasNext, *mTableView);
    didReadReply();
}

void CouponPagesVC::errorTipsHandle(const nlohmann::json& reply,
                                    const std::optional<foundation::Error>& error) {
    // The error view is hidden on every reply and shown again only by the cases below.
    errorTipView->setHidden(true);
    if (!reply.is_object()) {
        showErrorInFront(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
        return;
    }
    // A reply with "obj" is a list, and its only error is a missing "rows". Without "obj", "code"
    // 1 means a login is needed and -1 means a failure, shown with "msg" or a default text; other
    // codes show nothing.
    if (foundation::hasKey(reply, "obj")) {
        if (!foundation::hasKey(foundation::valueForKey(reply, "obj"), "rows")) {
            errorStatus = kErrorNothingHere;
            // A later page without rows adds nothing and says nothing.
            if (_page == 1) {
                showErrorInFront(kErrorNothingHere, "重新加载", "没有数据");
            }
        }
        return;
    }
    switch (foundation::integerValue(foundation::valueForKey(reply, "code"))) {
        case 1:
            showErrorInFront(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
            break;
        case -1:
            showErrorInFront(kErrorLoadFailed, "重新加载",
                             foundation::stringForKey(reply, "msg").value_or("数据加载失败"));
            break;
        default:
            break;
    }
}

void CouponPagesVC::errorBtnClick(ui::Responder* sender) {
    // Login needed opens the login screen. The other two retry the current _page, so a failed page
    // 3 is asked for again as page 3.
    switch (errorStatus) {
        case kErrorLoginNeeded:
            modalToLogin(sender);
            break;
        case kErrorNothingHere:
        case kErrorLoadFailed:
            requestCoupons(couponType, _page, _pageSize);
            break;
        default:
            break;
    }
}

void CouponPagesVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    if (!foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                                "loginsuccess")) {
        return;
    }
    // From the first page: asking for the current one again would add a later page to the list twice.
    _page = 1;
    requestCoupons(couponType, _page, _pageSize);
}

std::shared_ptr<CouponModel> CouponPagesVC::couponAt(const std::optional<ui::IndexPath>& indexPath) const {
    // There is one coupon per section, so the section is the index: with 3 coupons, section 3 or a
    // missing path gives null.
    if (!indexPath || indexPath->section < 0 || indexPath->section >= static_cast<long>(dataArray.size())) {
        return nullptr;
    }
    return dataArray[static_cast<std::size_t>(indexPath->section)];
}

long CouponPagesVC::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataArray.size());
}

long CouponPagesVC::numberOfRowsInSection(ui::TableView&, long) {
    return 1;
}

// A 20-point gap above each coupon.
double CouponPagesVC::heightForHeaderInSection(ui::TableView&, long) {
    return kCouponPagesHeaderHeight;
}

double CouponPagesVC::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

}  // namespace vomo
