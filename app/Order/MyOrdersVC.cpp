/*
 * Runs the shopper's order list. Each load asks the request manager for one page of the current
 * tab, and the reply's callback drops it unless its stamp still matches the tab and the reload
 * counter. handleOrders then fills ordersArray and orderGoodsArray in step, and either inserts
 * sections for a further page or reloads the table. The table reads those two parallel arrays as
 * one section per order: a number row, a header row, then one row per goods item. errorTipsHandle
 * turns empty, login-required and failed replies into the shared error view, whose button retries
 * the last load or opens login. replacing_ holds back load-more while a first page is outstanding.
 */
#include "app/Order/MyOrdersVC.h"
#include "app/Order/OrderTabList.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/Common/MyOrderItemCell.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/SimpleTab.h"
#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/OrderStateCodes.h"
#include "app/Network/RequestManager.h"
#include "app/Order/MyOrderItemBottomCell.h"
#include "app/Order/OrderDetail.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshAutoFooter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {
// The gap left under each order's section.
constexpr double kSectionFooterHeight = 15;

}  // namespace

// The table and the tab strip were given this controller as a raw pointer, so both are detached
// before it goes away.
MyOrdersVC::~MyOrdersVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    if (simpleTab) {
        simpleTab->setDelegate(nullptr);
        simpleTab->setDataSource(nullptr);
    }
}

void MyOrdersVC::loadView() {
    BaseViewController::loadView();
    // The three prototypes must be registered before any dequeue, because cellForRowAtIndexPath
    // casts each dequeued cell to one of these types.
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    MyOrderItemBottomCell::registerPrototype(*mTableView);
    OrderConfirmGoodsItemHeaderCell::registerPrototype(*mTableView);
    MyOrderItemCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void MyOrdersVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("我的订单");
    ordersArray.clear();
    orderGoodsArray.clear();
    tabDataArray = {"处理中", "已完成"};

    simpleTab = OrderTabList::install(
        *view(), *mTableView, *errorTipView, *this, *this, this, [this] { refreshData(); },
        [this] { loadMore(); });
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);

    // viewWillAppear follows with refreshData. That makes the first appearance send two replacing
    // loads: this one raises the generation to 1, the next one to 2, and the reply stamped 1 is
    // then dropped by isCurrent.
    page = 1;
    pageSize = 10;
    basicState = 0;
    load(1, false);

    auto& center = foundation::NotificationCenter::defaultCenter();
    loginObserver_ =
        center.addObserver("UserLoginOrLogoutSuccess", nullptr,
                           [this](const foundation::Notification& n) { userLoginOrLogoutSuccess(n); });
    refreshObserver_ = center.addObserver("RefreshMyOrderList", nullptr,
                                          [this](const foundation::Notification&) { refreshData(); });
}

void MyOrdersVC::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    refreshData();
}

void MyOrdersVC::endRefreshing() {
    OrderTabList::endRefreshing(*mTableView);
}

// Only a replacing load advances the generation, so every reply still in flight, including
// appended pages, goes stale. Appends keep the same generation and stay current alongside each
// other.
void MyOrdersVC::load(long requestedPage, bool append) {
    isLoadMore = append;
    lastPage_ = requestedPage;
    lastAppend_ = append;
    if (!append) {
        ++generation_;
        replacing_ = true;
    }
    requestOrdersByParam("orderState", std::to_string(basicState), std::to_string(requestedPage),
                         std::to_string(pageSize));
}

void MyOrdersVC::requestOrdersByParam(const std::string& paramName, const std::string& state,
                                      const std::string& requestedPage, const std::string& size) {
    // The captured shared pointer keeps the controller alive until the reply arrives. The stamp's
    // page is parsed back from the text that is sent.
    auto hud = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<MyOrdersVC>(shared_from_this());
    const LoadStamp stamp{basicState, generation_, foundation::integerValue(requestedPage), isLoadMore};
    requestManager->requestOrdersWithParamName(
        paramName, state, requestedPage, size,
        [self, hud, stamp](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (!self->isCurrent(stamp)) {
                // A newer load of the list is under way; its own reply will hide the indicator.
                foundation::logLine("MyOrdersVC->superseded reply of page " + std::to_string(stamp.page));
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHud(hud);
            self->handleOrders(reply, error, stamp);
        });
}

bool MyOrdersVC::isCurrent(const LoadStamp& stamp) const {
    // A tab switch changes basicState and also advances the generation through refreshData; a
    // mismatch in either one drops the reply.
    return stamp.state == basicState && stamp.generation == generation_;
}

void MyOrdersVC::handleOrders(const nlohmann::json& reply, const std::optional<foundation::Error>& error,
                              const LoadStamp& stamp) {
    // Once its own reply is in, a replacing load stops blocking load-more.
    endRefreshing();
    if (!stamp.append) {
        replacing_ = false;
    }
    errorTipsHandle(reply, error, stamp.append);
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    auto footer = ui::RefreshAutoFooter::footerOf(*mTableView);
    // With hasNext 1 the next page is one past the answered page, so a reply to page 2 sets page
    // to 3. With 0 the footer hides. Any other value leaves both page and footer as they were.
    switch (foundation::integerForKey(obj, "hasNext")) {
        case 1:
            page = stamp.page + 1;
            footer->setHidden(false);
            break;
        case 0:
            footer->setHidden(true);
            break;
        default:
            break;
    }
    // The old list stays on screen until its replacement has actually arrived; both arrays are
    // cleared together so their indexes stay aligned.
    if (!stamp.append) {
        ordersArray.clear();
        orderGoodsArray.clear();
    }
    const auto shownBefore = static_cast<long>(orderGoodsArray.size());
    for (const auto& row : foundation::arrayForKey(obj, "rows")) {
        // A row that is not an object is skipped for both arrays, so entry i of each still
        // describes the same order.
        if (!row.is_object()) {
            continue;
        }
        ordersArray.push_back(foundation::objectWithKeyValues<OrderModel>(row));
        orderGoodsArray.push_back(foundation::objectArrayWithKeyValuesArray<GoodsModel>(
            foundation::arrayForKey(row, "orderItems")));
    }
    // Cells are only inserted while the table's section count still equals the old order count.
    // Example: 10 orders shown and a page of 10 more inserts sections 10 to 19. Any mismatch falls
    // through to a full reload.
    if (stamp.append && shownBefore > 0 && mTableView->numberOfSections() == shownBefore) {
        // A further page adds its orders below the ones shown, which keep their cells: the cost of a page
        // does not grow with the orders above it.
        std::vector<long> added;
        for (auto section = shownBefore; section < static_cast<long>(orderGoodsArray.size()); ++section) {
            added.push_back(section);
        }
        if (!added.empty()) {
            mTableView->insertSections(added, ui::TableView::RowAnimation::None);
        }
        return;
    }
    mTableView->reloadData();
}

void MyOrdersVC::showOrdersError(long status, const std::string& buttonTitle, const std::string& message) {
    showError(status, buttonTitle, message);
    view()->bringSubviewToFront(errorTipView.get());
    view()->bringSubviewToFront(simpleTab.get());
}

void MyOrdersVC::errorTipsHandle(const nlohmann::json& reply, const std::optional<foundation::Error>& error,
                                 bool appending) {
    // Any reply with "obj" counts as answered, even one without rows. An object reply that has
    // neither "obj" nor a handled code leaves the error view hidden.
    errorTipView->setHidden(true);
    if (foundation::hasKey(reply, "obj")) {
        const auto& obj = foundation::valueForKey(reply, "obj");
        const auto& rows = foundation::valueForKey(obj, "rows");
        // An empty further page leaves the orders already shown; only an empty list says so.
        if (!appending && rows.is_array() && rows.empty()) {
            showOrdersError(kErrorNothingHere, "重新加载", "没有数据");
        }
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    if (foundation::textEquals(code, "onlogin")) {
        showOrdersError(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
    } else if (foundation::integerValue(code) == -1) {
        const auto message = foundation::stringForKey(reply, "msg");
        showOrdersError(kErrorLoadFailed, "重新加载", message ? *message : "数据加载失败");
    } else if (!reply.is_object()) {
        // Only a non-object reply, such as a failed transport, reaches here; its message comes
        // from the error, or is empty when there is none.
        showOrdersError(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
    }
}

// The retry repeats the last load exactly, so a failed load-more asks for that same page again and
// appends it.
void MyOrdersVC::errorBtnClick(ui::Responder* sender) {
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorNothingHere || errorStatus == kErrorLoadFailed) {
        load(lastPage_, lastAppend_);
    }
}

void MyOrdersVC::refreshData() {
    // The footer is shown again before the reload, and the reply's hasNext decides whether it
    // stays.
    if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
        footer->setHidden(false);
    }
    page = 1;
    load(1, false);
}

void MyOrdersVC::loadMore() {
    if (replacing_) {
        // The list is being replaced; its reply says whether a next page exists.
        if (auto footer = ui::RefreshAutoFooter::footerOf(*mTableView)) {
            footer->endRefreshing();
        }
        return;
    }
    // page holds the value set by the last reply that reported a next page.
    load(page, true);
}

void MyOrdersVC::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    const auto& state = foundation::valueForKey(notification.userInfo(), "LoginOrLogout");
    if (foundation::textEquals(state, "loginsuccess") || foundation::textEquals(state, "logoutsuccess")) {
        refreshData();
    }
}

void MyOrdersVC::cancelOrderSuccess(bool) {
    // The detail's result flag is ignored; any cancel reloads the first page.
    refreshData();
}

void MyOrdersVC::orderConfirmGoodsItemHeaderCellBtnClick(ui::Button& sender) {
    // A button left over from before a reload may name no order any more.
    if (sender.tag < 0 || static_cast<std::size_t>(sender.tag) >= ordersArray.size()) {
        return;
    }
    // The tag was set to the section in cellForRowAtIndexPath, which is also this order's index.
    const OrderModel& order = ordersArray[static_cast<std::size_t>(sender.tag)];
    auto hud = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    auto self = std::static_pointer_cast<MyOrdersVC>(shared_from_this());
    // This request carries no stamp, so its reply is always handled, whatever the list has done
    // meanwhile.
    requestManager->requestConfirmReceiptWithOrderNo(
        order.orderNo,
        [self, hud](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            VomoLoadingView::sharedInstance().hideLoadingHud(hud);
            self->handleConfirmReceipt(reply, error);
        });
}

void MyOrdersVC::handleConfirmReceipt(const nlohmann::json& reply,
                                      const std::optional<foundation::Error>& error) {
    // The checks run in order: transport error, "onlogin", a missing code, then any code other
    // than "0", whose "msg" is shown.
    if (error) {
        TipAlert::show(error->localizedDescription());
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    if (foundation::textEquals(code, "onlogin")) {
        showOrdersError(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        return;
    }
    if (!foundation::isPresent(code)) {
        TipAlert::show("数据加载失败");
        return;
    }
    if (!foundation::textEquals(code, "0")) {
        TipAlert::show(foundation::textForKey(reply, "msg"));
        return;
    }
    // Success puts basicState back to 0 directly, without going through didSelectItemAtIndex, and
    // reloads the first page.
    basicState = 0;
    refreshData();
}

std::optional<long> MyOrdersVC::numberOfItemsInTab(SimpleTab&) {
    // The count is fixed at two, matching the two titles in tabDataArray.
    return 2;
}

std::string MyOrdersVC::titleForItemsAtIndex(SimpleTab&, unsigned long index) {
    return index < tabDataArray.size() ? tabDataArray[index] : std::string();
}

void MyOrdersVC::didSelectItemAtIndex(SimpleTab&, long index) {
    // An index other than 0 or 1 keeps the current state but still reloads.
    if (index == 0) {
        basicState = 0;
    } else if (index == 1) {
        basicState = 1;
    }
    refreshData();
}

long MyOrdersVC::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(orderGoodsArray.size());
}

long MyOrdersVC::numberOfRowsInSection(ui::TableView&, long section) {
    if (section < 0 || static_cast<std::size_t>(section) >= orderGoodsArray.size()) {
        return 0;
    }
    // An order with 3 goods gets 5 rows: row 0 is the number, row 1 the header, rows 2 to 4 the
    // goods.
    return static_cast<long>(orderGoodsArray[static_cast<std::size_t>(section)].size()) + 2;
}

std::shared_ptr<ui::TableViewCell> MyOrdersVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                     IndexPath indexPath) {
    const auto section = static_cast<std::size_t>(indexPath.section);
    // at() relies on the two arrays having equal length, which handleOrders keeps.
    const OrderModel& order = ordersArray.at(section);
    if (indexPath.row == 0) {
        auto cell = std::static_pointer_cast<MyOrderItemBottomCell>(
            tableView.dequeueReusableCellWithIdentifier(MyOrderItemBottomCell::kReuseIdentifier, indexPath));
        cell->showOrder(order.orderNo, order.feeTotal);
        return cell;
    }
    if (indexPath.row == 1) {
        auto cell = std::static_pointer_cast<OrderConfirmGoodsItemHeaderCell>(
            tableView.dequeueReusableCellWithIdentifier(OrderConfirmGoodsItemHeaderCell::kReuseIdentifier,
                                                        indexPath));
        cell->merchantNameLbl->setText(order.outletName.value_or(""));
        cell->payStateLbl->setText(OrderStateCodes::listStateText(order));
        // Cells are reused, so the delegate, the button's visibility and its tag are all set again
        // on every dequeue. Hiding the button first stops a reused cell from keeping another
        // order's button.
        cell->delegate = std::static_pointer_cast<MyOrdersVC>(shared_from_this());
        cell->confirmBtn->setHidden(true);
        if (OrderStateCodes::canConfirmReceipt(order)) {
            cell->confirmBtn->setHidden(false);
            cell->confirmBtn->tag = indexPath.section;
        }
        return cell;
    }
    auto cell = std::static_pointer_cast<MyOrderItemCell>(
        tableView.dequeueReusableCellWithIdentifier(MyOrderItemCell::kReuseIdentifier, indexPath));
    // Goods rows start at row 2, so row 2 shows goods entry 0.
    cell->showGoods(orderGoodsArray.at(section).at(static_cast<std::size_t>(indexPath.row - 2)),
                    MyOrderItemCell::GoodsRowStyle::orderList());
    return cell;
}

double MyOrdersVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    // The heights follow the same row layout that cellForRowAtIndexPath builds.
    switch (indexPath.row) {
        case 0:
            return kNumberRowHeight;
        case 1:
            return kHeaderRowHeight;
        default:
            return kGoodsRowHeight;
    }
}

double MyOrdersVC::heightForHeaderInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

double MyOrdersVC::heightForFooterInSection(ui::TableView&, long) {
    return kSectionFooterHeight;
}

void MyOrdersVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // A tap is ignored when the section names no order.
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= ordersArray.size()) {
        return;
    }
    const OrderModel& order = ordersArray[static_cast<std::size_t>(indexPath.section)];
    auto storyboard = ui::Storyboard::storyboardWithName("Fourth");
    auto detail = storyboard ? std::dynamic_pointer_cast<OrderDetail>(
                                   storyboard->instantiateViewControllerWithIdentifier("OrderDetail"))
                             : nullptr;
    // If the storyboard, the controller or the navigation controller is missing, the tap does
    // nothing.
    if (!detail || navigationController() == nullptr) {
        return;
    }
    detail->outletName = order.outletName;
    detail->outletTelephone = order.outletTelephone;
    detail->orderNo = order.orderNo;
    detail->basicState = OrderStateCodes::code(order.basicState);
    detail->paymentState = OrderStateCodes::code(order.paymentState);
    // Registering as the detail's delegate is how a cancel there reaches cancelOrderSuccess.
    detail->delegate = std::static_pointer_cast<MyOrdersVC>(shared_from_this());
    navigationController()->pushViewController(detail, true);
}

}  // namespace vomo
