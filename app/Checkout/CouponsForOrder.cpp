/*
 * Lets the user pick a coupon for an order and keeps the coupon the back end has applied in step
 * with that choice. On load, and again on each pick, the page first withdraws the coupon in use.
 * On a success code it then either applies the picked coupon or fetches the list, and the list
 * reply applies again the in-use coupon found in it. Each request passes through requestStarted
 * and requestEnded, which count requests in flight and show the loading view. Once the page has
 * left its stack and nothing is in flight, settleAfterClosing tells the delegate about the
 * withdrawal, unless a coupon was handed back.
 */
#include "app/Checkout/CouponsForOrder.h"

#include <nlohmann/json.hpp>

#include "app/Checkout/CouponsForOrderDelegate.h"
#include "app/Common/O2ONearbyCouponsVCCell.h"
#include "app/Common/TipAlert.h"
#include "app/Common/TooFrequentAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/CouponModel.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/Values.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::IndexPath;

namespace {

/// A use or a withdrawal counts only with "code" 0, as text or as number.
bool succeeded(const nlohmann::json& reply) {
    return foundation::textEquals(foundation::valueForKey(reply, "code"), "0");
}

}  // namespace

CouponsForOrder::CouponsForOrder() {
    setTitle("选择优惠券");
}

CouponsForOrder::~CouponsForOrder() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void CouponsForOrder::loadView() {
    BaseViewController::loadView();
    view()->setBackgroundColor(ui::Color::colorWithWhite(0.95));
    mTableView = ui::TableView::create(tableFrameBelowBars(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    mTableView->registerPrototype(O2ONearbyCouponsVCCell::kReuseIdentifier, [](const std::string&) {
        return std::make_shared<O2ONearbyCouponsVCCell>();
    });
    view()->addSubview(mTableView);
}

void CouponsForOrder::viewDidLoad() {
    BaseViewController::viewDidLoad();
    mTableView->separatorInset = {0, 0, 0, 0};
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    // autoBackWard starts false, so applying the in-use coupon again from the list does not close
    // the page. Only a pick sets it.
    dataArray.clear();
    autoBackWard = false;
    cancelUseCouponForOrder();
}

void CouponsForOrder::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // With no navigation controller, the page counts as closed.
    if (auto* navigation = navigationController()) {
        for (const auto& screen : navigation->viewControllers()) {
            if (screen.get() == this) {
                return;  // covered (by the login page), not closed
            }
        }
    }
    closed_ = true;
    // While requests are in flight the report waits, and each completion calls settleAfterClosing
    // again.
    if (requestsInFlight_ == 0) {
        settleAfterClosing();
    }
}

void CouponsForOrder::requestStarted() {
    ++requestsInFlight_;
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
}

void CouponsForOrder::requestEnded() {
    // Each handler calls this first, so the settleAfterClosing at its end sees the lowered count.
    --requestsInFlight_;
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
}

void CouponsForOrder::settleAfterClosing() {
    // The report is made at most once. It needs the page to be closed, no request pending, no
    // coupon handed back, and the in-use coupon withdrawn.
    if (!closed_ || requestsInFlight_ > 0 || handedBack_ || !inUseWithdrawn_ || withdrawalReported_) {
        return;
    }
    withdrawalReported_ = true;
    if (auto target = delegate.lock()) {
        // This passes the stored withdrawal reply, or a null json value if none was kept.
        target->couponInUseWithdrawn(withdrawal_ ? *withdrawal_ : nlohmann::json());
    }
}

void CouponsForOrder::cancelUseCouponForOrder() {
    requestStarted();
    // The completions hold the page: the chain goes on after it has left its stack.
    auto self = std::static_pointer_cast<CouponsForOrder>(shared_from_this());
    requestManager->requestCancelUseCouponByCouponNo(
        inUseCouponNo, [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleWithdrawal(reply, error);
        });
}

void CouponsForOrder::handleWithdrawal(const nlohmann::json& reply,
                                       const std::optional<foundation::Error>& error) {
    requestEnded();
    BaseViewController::errorTipsHandle(reply, error);
    if (error) {
        TipAlert::show(error->localizedDescription());
    } else {
        // A withdrawal is recorded only when a coupon was in use and the code is 0, and the reply
        // is kept for the later report.
        if (inUseCouponNo && succeeded(reply)) {
            inUseWithdrawn_ = true;
            withdrawal_ = std::make_shared<nlohmann::json>(reply);
        }
        // Read as an integer, as the back end's older replies were: a missing or non-numeric code goes on.
        if (foundation::integerValue(foundation::valueForKey(reply, "code")) == 0) {
            // A pick goes straight to applying the chosen coupon, while the first load fetches the
            // list instead.
            if (selected) {
                useCouponForOrder();
            } else {
                requestCouponsForOrder();
            }
        }
    }
    settleAfterClosing();
}

void CouponsForOrder::requestCouponsForOrder() {
    requestStarted();
    auto self = std::static_pointer_cast<CouponsForOrder>(shared_from_this());
    requestManager->requestCouponsForOrderWithCouponType(
        std::string(), orderAmount,
        [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleList(reply, error);
        });
}

void CouponsForOrder::handleList(const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
    requestEnded();
    BaseViewController::errorTipsHandle(reply, error);
    // Each row becomes a shared CouponModel. The one matching the in-use number becomes the
    // selection, so it is applied again below.
    const auto& rows = foundation::arrayForKey(foundation::dictionaryForKey(reply, "obj"), "dataList");
    for (auto& coupon : CouponModel::couponsFromRows(rows)) {
        auto record = std::make_shared<CouponModel>(std::move(coupon));
        if (inUseCouponNo && record->couponsNo == inUseCouponNo) {
            selectedCouponModel = record;
        }
        dataArray.push_back(std::move(record));
    }
    mTableView->reloadData();
    // This applies the in-use coupon again after its withdrawal. With no match, useCouponForOrder
    // returns at once.
    useCouponForOrder();
    settleAfterClosing();
}

void CouponsForOrder::useCouponForOrder() {
    if (!selectedCouponModel) {
        return;
    }
    // The coupon is copied so the completion works on the coupon that was sent, even if the
    // selection changes in the meantime.
    const auto coupon = selectedCouponModel;
    requestStarted();
    auto self = std::static_pointer_cast<CouponsForOrder>(shared_from_this());
    // The back end takes the coupon's state in the place of its value; it computes the value itself.
    requestManager->requestUseCouponByCouponNo(
        coupon->couponsNo, coupon->couponsName, coupon->couponsType,
        Utils::convertNumberToString(coupon->faceValue), coupon->schemeNo,
        Utils::convertNumberToString(coupon->couponsState),
        [self, coupon](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleUse(coupon, reply, error);
        });
}

void CouponsForOrder::handleUse(const std::shared_ptr<CouponModel>& coupon, const nlohmann::json& reply,
                                const std::optional<foundation::Error>& error) {
    requestEnded();
    if (error) {
        // A too-frequent error gets its own alert, and any other error shows its description.
        if (!TooFrequentAlert::showIfTooFrequent(error)) {
            TipAlert::show(error->localizedDescription());
        }
        settleAfterClosing();
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    if (!succeeded(reply)) {
        // Only an "onlogin" code shows the login-needed error here, and other failures show
        // nothing more.
        if (foundation::textEquals(code, "onlogin")) {
            showError(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
        }
        settleAfterClosing();
        return;
    }
    // Applying the in-use coupon again undoes its withdrawal, so no withdrawal is reported.
    if (inUseCouponNo && coupon->couponsNo == inUseCouponNo) {
        inUseWithdrawn_ = false;
    }
    const auto& obj = foundation::valueForKey(reply, "obj");
    // After the page has told the confirmation that the order has no coupon, a coupon the back end applied
    // later still goes back, so that the confirmation matches the back end.
    if (obj.is_object() && (autoBackWard || withdrawalReported_)) {
        // The hand-back is marked so that settleAfterClosing does not also report a withdrawal.
        handedBack_ = true;
        auto applied = std::make_shared<CouponModel>(CouponModel::couponFromApplyReply(obj));
        if (auto target = delegate.lock()) {
            target->passCouponModel(applied);
        }
        if (auto* navigation = navigationController()) {
            navigation->popViewControllerAnimated(true);
        }
    }
    settleAfterClosing();
}

void CouponsForOrder::errorBtnClick(ui::Responder*) {
    cancelUseCouponForOrder();
}

long CouponsForOrder::numberOfSectionsInTableView(ui::TableView&) {
    // There is one section per coupon with a single row each, so the header heights set the
    // spacing between coupons.
    return static_cast<long>(dataArray.size());
}

long CouponsForOrder::numberOfRowsInSection(ui::TableView&, long) {
    return 1;
}

std::shared_ptr<ui::TableViewCell> CouponsForOrder::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                          IndexPath indexPath) {
    auto cell = std::static_pointer_cast<O2ONearbyCouponsVCCell>(
        tableView.dequeueReusableCellWithIdentifier(O2ONearbyCouponsVCCell::kReuseIdentifier, indexPath));
    // Sections index dataArray. If the table asks beyond its end, the cell is returned unfilled.
    const auto index = static_cast<std::size_t>(indexPath.section);
    if (index < dataArray.size()) {
        const auto& coupon = *dataArray[index];
        // The flag marks the coupon that is currently in use.
        cell->showOrderCoupon(coupon, inUseCouponNo && coupon.couponsNo == inUseCouponNo);
    }
    return cell;
}

double CouponsForOrder::heightForRowAtIndexPath(ui::TableView&, IndexPath) {
    return O2ONearbyCouponsVCCell::kRowHeight;
}

double CouponsForOrder::heightForHeaderInSection(ui::TableView&, long section) {
    return section == 0 ? kFirstHeaderHeight : kHeaderHeight;
}

double CouponsForOrder::heightForFooterInSection(ui::TableView&, long) {
    return ui::TableView::kNoHeight;
}

void CouponsForOrder::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    const auto index = static_cast<std::size_t>(indexPath.section);
    if (index >= dataArray.size()) {
        return;
    }
    // A pick sets the selection and asks to close on success, then withdraws the current coupon
    // first. handleWithdrawal goes on to apply the pick.
    selectedCouponModel = dataArray[index];
    selected = true;
    autoBackWard = true;
    cancelUseCouponForOrder();
}

}  // namespace vomo
