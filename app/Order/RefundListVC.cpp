/*
 * Shows the shopper's after-sales cases page by page, in two tabs that set the operate type sent
 * with each request. viewDidLoad wires the tab strip and the refresh and load-more callbacks
 * through OrderTabList, then asks for page 1. A refresh, a load-more, the error button, a tab
 * change and a login notice all end in load. load records the page, starts a new generation for a
 * first page and sends the request. Each reply is checked against a stamp of tab and generation
 * before handleList merges it into ordersArray and errorTipsHandle sets the error view. Each case
 * is its own section holding a single row.
 */
#include "app/Order/RefundListVC.h"
#include "app/Order/OrderTabList.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/SimpleTab.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "app/Order/RefundDetailVC.h"
#include "app/Order/RefundListTableViewCell.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {}  // namespace

// The table and tab strip are shared objects that could still be held after this screen is gone,
// so their back-pointers to this are cleared first.
RefundListVC::~RefundListVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (simpleTab) {
        simpleTab->setDelegate(nullptr);
        simpleTab->setDataSource(nullptr);
    }
}

void RefundListVC::loadView() {
    BaseViewController::loadView();
    // The prototype must be registered before any dequeue in cellForRowAtIndexPath asks for a
    // RefundListTableViewCell.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    RefundListTableViewCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void RefundListVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("退货退款");
    ordersArray.clear();
    tabDataArray = {"处理中", "已完成"};

    // Both callbacks capture this: one restarts the list at page 1, the other asks for the next
    // page.
    simpleTab = OrderTabList::install(
        *view(), *mTableView, *errorTipView, *this, *this, this, [this] { refreshData(); },
        [this] { loadMore(); });
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);

    // The first load is page 1 of type "1", ten cases a page; load starts a new generation before
    // the request goes out.
    page = 1;
    pageSize = 10;
    type = "1";
    load(page);

    // Only the login case restarts the list; see userLoginOrLogoutSuccess.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& n) { userLoginOrLogoutSuccess(n); });
}

void RefundListVC::endRefreshing() {
    OrderTabList::endRefreshing(*mTableView);
}

// page moves to the requested page at once, so a load-more while this page is out asks for the one
// after it. A first page bumps generation_, which makes replies to all older requests be dropped.
// It also sets replacing_, so loadMore waits for that page.
void RefundListVC::load(long requestedPage) {
    page = requestedPage;
    lastRequested_ = requestedPage;
    if (requestedPage <= 1) {
        ++generation_;
        replacing_ = true;
    }
    loadRefundListWithType(type, std::to_string(requestedPage), std::to_string(pageSize));
}

void RefundListVC::loadRefundListWithType(const std::string& operateType, const std::string& pageNo,
                                          const std::string& size) {
    auto hud = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // The callback holds a shared pointer to the screen, which keeps it alive until the reply
    // arrives.
    auto self = std::static_pointer_cast<RefundListVC>(shared_from_this());
    // For example, asking for page "3" of type "2" in generation 5 stamps {"2", 5, 3}; the page is
    // parsed back from the decimal text.
    const LoadStamp stamp{operateType, generation_, foundation::integerValue(pageNo)};
    requestManager->requestRefundOrdersWithType(
        operateType, pageNo, size,
        [self, hud, stamp, pageNo](const nlohmann::json& reply,
                                   const std::optional<foundation::Error>& error) {
            // Later pages share their first page's generation, so several replies of one
            // generation can all be handled. A dropped reply touches neither the list nor the
            // error view.
            if (stamp.type != self->type || stamp.generation != self->generation_) {
                // A newer load of the list is under way; its own reply hides the indicator.
                foundation::logLine("RefundListVC->superseded reply of page " + pageNo);
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHud(hud);
            self->handleList(reply, error, stamp.page);
        });
}

void RefundListVC::handleList(const nlohmann::json& reply, const std::optional<foundation::Error>& error,
                              long requestedPage) {
    // Every reply that is handled, failed ones included, clears replacing_, so loadMore may go on
    // again.
    endRefreshing();
    replacing_ = false;
    errorTipsHandle(reply, error);
    if (!foundation::hasKey(reply, "obj")) {
        // Nothing was read: the cases already shown stay, and the next load-more asks for the page after
        // the last one shown, never one beyond a page that failed.
        page = ordersArray.empty() ? 1 : loadedPage_;
        return;
    }
    const auto& obj = foundation::valueForKey(reply, "obj");
    // The footer hides once the reply's page reaches the total. With a total of 25 it hides at
    // page 3 (25 < 30) and shows at page 2 (25 < 20 is false). With a total of exactly 20 it stays
    // shown at page 2, but loadMore then sends nothing, since 2 × 10 < 20 is false.
    totalItems = foundation::doubleValue(foundation::valueForKey(obj, "totalCount"));
    const auto& list = foundation::arrayForKey(obj, "dataList");
    const auto currentPage = foundation::integerForKey(obj, "currentPage");
    const auto replyPageSize = foundation::integerForKey(obj, "pageSize");
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(totalItems < static_cast<double>(currentPage * replyPageSize));
    }
    // A first page replaces the list, and so does any reply whose total fits one local page, such
    // as 8 cases. Any other reply appends.
    if (currentPage == 1 || totalItems <= static_cast<double>(pageSize)) {
        ordersArray.clear();
    }
    for (const auto& entry : list) {
        // Entries that are not JSON objects are skipped rather than mapped.
        if (entry.is_object()) {
            ordersArray.push_back(foundation::objectWithKeyValues<RefundOrderModel>(entry));
        }
    }
    // This records the page that was asked for, not the reply's currentPage; a later reply without
    // "obj" rewinds page to it.
    loadedPage_ = requestedPage;
    if (ordersArray.empty()) {
        // The next load, whatever starts it, asks for the first page again.
        page = 1;
        loadedPage_ = 1;
    }
    mTableView->reloadData();
}

// The error view is raised first and then the tab strip, so the tabs stay on top and can still be
// tapped.
void RefundListVC::showListError(long status, const std::string& buttonTitle, const std::string& message) {
    showError(status, buttonTitle, message);
    view()->bringSubviewToFront(errorTipView.get());
    view()->bringSubviewToFront(simpleTab.get());
}

void RefundListVC::errorTipsHandle(const nlohmann::json& reply,
                                   const std::optional<foundation::Error>& error) {
    // A reply with "obj" shows the view only when "dataList" is an empty array. A reply without
    // "obj" is read by its "code", and if it matches none of the three branches the view stays
    // hidden.
    errorTipView->setHidden(true);
    if (foundation::hasKey(reply, "obj")) {
        const auto& obj = foundation::valueForKey(reply, "obj");
        const auto& list = foundation::valueForKey(obj, "dataList");
        if (list.is_array() && list.empty()) {
            showListError(kErrorNothingHere, "重新加载", "没有数据");
        }
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    if (foundation::textEquals(code, "onlogin")) {
        showListError(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        modalToLogin(nullptr);
    } else if (foundation::integerValue(code) == -1) {
        const auto message = foundation::stringForKey(reply, "msg");
        showListError(kErrorLoadFailed, "重新加载", message ? *message : "数据加载失败");
    } else if (!reply.is_object()) {
        showListError(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
    }
}

void RefundListVC::errorBtnClick(ui::Responder* sender) {
    // Any errorStatus value other than these three leaves the button without effect.
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorNothingHere || errorStatus == kErrorLoadFailed) {
        // The page that failed, unless nothing is shown: then the list starts from its first page.
        load(ordersArray.empty() ? 1 : lastRequested_);
    }
}

// load(1) starts a new generation, so replies still out for the old list are ignored.
void RefundListVC::refreshData() {
    page = 1;
    load(page);
}

void RefundListVC::loadMore() {
    // Only while more cases exist than the pages shown hold; a first page still out decides that anew.
    if (!replacing_ && static_cast<double>(page * pageSize) < totalItems) {
        load(page + 1);
        return;
    }
    // No request goes out, so no reply will end the footer's refreshing; it is ended here instead.
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->endRefreshing();
    }
}

// A notice whose "LoginOrLogout" value is not "loginsuccess", a logout for instance, leaves the
// list as it is.
void RefundListVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    if (foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                               "loginsuccess")) {
        // Who is logged in may have changed: the list starts over rather than appending to what it showed.
        refreshData();
    }
}

// An absent state gives an empty text, the same as an unknown one.
std::string RefundListVC::statusText(const RefundOrderModel& record) {
    if (record.aftersaleState == "1") {
        return "处理中";
    }
    if (record.aftersaleState == "2") {
        return "已完成";
    }
    return "";
}

std::optional<long> RefundListVC::numberOfItemsInTab(SimpleTab&) {
    return static_cast<long>(tabDataArray.size());
}

std::string RefundListVC::titleForItemsAtIndex(SimpleTab&, unsigned long index) {
    return index < tabDataArray.size() ? tabDataArray[index] : std::string();
}

// Any index other than 0 or 1 keeps the current type but still reloads from page 1.
void RefundListVC::didSelectItemAtIndex(SimpleTab&, long index) {
    if (index == 0) {
        type = "1";
    } else if (index == 1) {
        type = "2";
    }
    refreshData();
}

// Sections are cases, and each has a 15-point header; rows and cells look a case up by section,
// never by row.
long RefundListVC::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(ordersArray.size());
}

long RefundListVC::numberOfRowsInSection(ui::TableView&, long) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> RefundListVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       IndexPath indexPath) {
    // at() throws if the section is past the end of ordersArray.
    const RefundOrderModel& record = ordersArray.at(static_cast<std::size_t>(indexPath.section));
    auto cell = std::static_pointer_cast<RefundListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(RefundListTableViewCell::kReuseIdentifier, indexPath));
    cell->merchantNameLbl->setText(record.outletName.value_or(""));
    cell->refundTimeLbl->setText(record.applyTime.value_or(""));
    // A missing order or return number shows as the literal "(null)", while a missing shop or time
    // shows blank.
    cell->orderNoLbl->setText("订单号: " + record.orderNo.value_or("(null)"));
    cell->refundNoLbl->setText("退货号: " + record.aftersaleNo.value_or("(null)"));
    cell->refundStatusLbl->setText(statusText(record));
    return cell;
}

double RefundListVC::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    return kRowHeight;
}

double RefundListVC::heightForHeaderInSection(ui::TableView&, long) {
    return kSectionHeaderHeight;
}

double RefundListVC::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

// The tapped cell becomes the segue's sender, and prepareForSegue maps it back to its section.
// When the table gives no cell, nothing opens.
void RefundListVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) {
        performSegueWithIdentifier("pushtorefunddetail", cell.get());
    }
}

void RefundListVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder* sender) {
    if (segue.identifier() != "pushtorefunddetail") {
        return;
    }
    auto detail = std::dynamic_pointer_cast<RefundDetailVC>(segue.destinationViewController());
    const auto* cell = dynamic_cast<const ui::TableViewCell*>(sender);
    const auto indexPath = cell != nullptr ? mTableView->indexPathForCell(cell) : std::nullopt;
    // The detail is left unset if the destination is not a RefundDetailVC, the sender is not a
    // cell of this table, or the section is past the list's end.
    if (!detail || !indexPath || static_cast<std::size_t>(indexPath->section) >= ordersArray.size()) {
        return;
    }
    detail->refundOrderModel = ordersArray[static_cast<std::size_t>(indexPath->section)];
}

}  // namespace vomo
