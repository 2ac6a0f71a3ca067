/*
 * Shows one after-sales record and, when the shop refused it, lets the shopper apply again. The
 * record in refundOrderModel is read as the view loads: initData copies goods, shop name and order
 * number out of it, createToolbar sets the bar text once from statusText, and the table callbacks
 * draw three fixed sections from it. A tap on the bar of a refused case runs loadOrderDetailData.
 * handleOrderDetail turns the reply into either an error view with a retry button, or dic and
 * afterSaleReasonArr and the segue. prepareForSegue then hands those JSON values and the shop name
 * to the refund form.
 */
#include "app/Order/RefundDetailVC.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "app/Order/ApplyforRefundVC.h"
#include "app/Order/GoodsHorizontalTableViewCell.h"
#include "app/Order/RefundFeeTableViewCell.h"
#include "app/Order/RefundOrderNoTableViewCell.h"
#include "app/Order/RefundReasonTableViewCell.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::IndexPath;

namespace {
constexpr double kNumberRowHeight = 44;
constexpr double kShopRowHeight = 40;
constexpr double kRefundGoodsRowHeight = 130;
constexpr double kFeeRowHeight = 80;
constexpr double kReasonRowHeight = 74;

// Audit codes 0 to 2 map to their bar texts; any other code gives an empty string, leaving the bar
// blank.
std::string audited(long long state) {
    switch (state) {
        case 0:
            return "待审核";
        case 1:
            return "审核通过";
        case 2:
            return "继续申请售后";
        default:
            return "";
    }
}

// A missing audit state counts as 0.
long long auditCode(const RefundOrderModel& record) {
    return static_cast<long long>(record.auditState.value_or(0));
}
}  // namespace

// Detaching as data source and delegate stops a table still held elsewhere from calling into this
// controller once it is gone.
RefundDetailVC::~RefundDetailVC() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

// The audit state gives the default text, and a non-empty appliDescribe replaces it when
// integerValue reads it as 0 to 3. Example: auditState 1 with appliDescribe "3" shows the refunded
// text, with "2" the text for code 2, and with "7" keeps the state-1 text.
std::string RefundDetailVC::statusText(const RefundOrderModel& record) {
    std::string text = audited(auditCode(record));
    const auto& describe = record.appliDescribe;
    if (describe && !describe->empty()) {
        const auto code = foundation::integerValue(*describe);
        if (code == 3) {
            text = "已退款";
        } else if (code >= 0 && code <= 2) {
            text = audited(code);
        }
    }
    return text;
}

bool RefundDetailVC::refused(const RefundOrderModel& record) {
    return auditCode(record) == 2;
}

std::string RefundDetailVC::deliveryFeeText(const RefundOrderModel& record) {
    const double fee = record.deliveryFeeTotal.value_or(0) - record.discountDeliveryFeeTotal.value_or(0);
    char text[64];
    std::snprintf(text, sizeof text, "¥%.2f", fee);
    return text;
}

void RefundDetailVC::loadView() {
    BaseViewController::loadView();
    view()->setBackgroundColor(Color::colorWithWhite(0.95));
    // Trimming the toolbar height makes the table end where the bottom bar begins instead of
    // running under it.
    auto frame = tableFrameBelowBars();
    frame.size.height -= kToolbarHeight;
    mTableView = ui::TableView::create(frame, ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // Every cell type cellForRowAtIndexPath dequeues must be registered here, before the first
    // reloadData in viewDidLoad.
    RefundOrderNoTableViewCell::registerPrototype(*mTableView);
    OrderConfirmGoodsItemHeaderCell::registerPrototype(*mTableView);
    GoodsHorizontalTableViewCell::registerPrototype(*mTableView);
    RefundFeeTableViewCell::registerPrototype(*mTableView);
    RefundReasonTableViewCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void RefundDetailVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("售后详情");
    // Starts as an empty array so the reason list is valid JSON before any re-fetch replaces it.
    afterSaleReasonArr = std::make_shared<nlohmann::json>(nlohmann::json::array());
    // The bar and the copied fields exist before the table gets its data source, so the first
    // reload already sees orderGoodsArray.
    createToolbar();
    initData();
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
}

void RefundDetailVC::createToolbar() {
    const auto bounds = view()->bounds();
    // The bar is pinned to the view's bottom edge; FlexibleTopMargin keeps it there as the view's
    // height changes.
    toolbarCntrView =
        ui::View::create(ui::Rect{0, bounds.size.height - kToolbarHeight, bounds.size.width, kToolbarHeight});
    toolbarCntrView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    toolbarCntrView->setBackgroundColor(Color::colorWithRGB255(226, 87, 99));
    auto line = ui::View::create(ui::Rect{0, 0, bounds.size.width, 0.5});
    line->autoresizingMask = ui::View::FlexibleWidth;
    line->setBackgroundColor(Color::colorWithWhite(1, 0.85));
    toolbarCntrView->addSubview(line);
    auto label = ui::Label::create(ui::Rect{0, 0, bounds.size.width, kToolbarHeight});
    label->autoresizingMask = ui::View::FlexibleWidth;
    label->tag = kStatusLabelTag;
    label->font = ui::Font::systemFontOfSize(20);
    label->textAlignment = ui::TextAlignment::Center;
    label->textColor = Color::whiteColor();
    // Set once here; the text does not follow later changes to refundOrderModel.
    label->setText(statusText(refundOrderModel));
    toolbarCntrView->addSubview(label);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // Weak because the controller owns the bar, the bar the recognizer and the recognizer this
    // closure; a strong capture would form a cycle. shared_from_this needs the controller already
    // owned by a shared_ptr, as the storyboard factories create it.
    std::weak_ptr<RefundDetailVC> weakSelf = std::static_pointer_cast<RefundDetailVC>(shared_from_this());
    tap->addTarget([weakSelf](ui::GestureRecognizer&) {
        if (auto self = weakSelf.lock()) {
            self->handleSingleTapFrom();
        }
    });
    toolbarCntrView->addGestureRecognizer(tap);
    view()->addSubview(toolbarCntrView);
}

void RefundDetailVC::initData() {
    // A missing or non-array aftersaleCommodities becomes an empty goods list.
    orderGoodsArray = foundation::objectArrayWithKeyValuesArray<GoodsModel>(
        refundOrderModel.aftersaleCommodities.is_array() ? refundOrderModel.aftersaleCommodities
                                                         : nlohmann::json::array());
    outletName = refundOrderModel.outletName;
    orderNo = refundOrderModel.orderNo;
}

void RefundDetailVC::handleSingleTapFrom() {
    if (!refused(refundOrderModel)) {
        return;
    }
    loadOrderDetailData();
}

void RefundDetailVC::loadOrderDetailData() {
    auto hud = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // The strong capture keeps the controller alive until the callback runs, so the reply is
    // handled even if the screen has been left.
    auto self = std::static_pointer_cast<RefundDetailVC>(shared_from_this());
    requestManager->requestOrdersDetailWithOrderNo(
        orderNo, [self, hud](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            // The spinner goes first, so an error view or the pushed form is not shown under it.
            VomoLoadingView::sharedInstance().hideLoadingHud(hud);
            self->handleOrderDetail(reply, error);
        });
}

void RefundDetailVC::handleOrderDetail(const nlohmann::json& reply,
                                       const std::optional<foundation::Error>& error) {
    errorTipsHandle(reply, error);
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    // A reply without obj.orderNo counts as failed, whatever error holds.
    if (!foundation::isPresent(foundation::valueForKey(obj, "orderNo"))) {
        // The form cannot be filled without the order: the error view says so, and its button fetches again.
        if (!errorTipView->isVisible()) {
            const auto message = foundation::stringForKey(reply, "msg");
            showError(kErrorLoadFailed, "重新加载", message && !message->empty() ? *message : "数据加载失败");
        }
        return;
    }
    // Both are replaced with new objects rather than edited, so a form given the earlier pointers
    // keeps its own data.
    dic = std::make_shared<nlohmann::json>(reply);
    afterSaleReasonArr = std::make_shared<nlohmann::json>(foundation::valueForKey(obj, "afterSaleReason"));
    performSegueWithIdentifier("pushtoapplyrefund", nullptr);
}

void RefundDetailVC::errorBtnClick(ui::Responder* sender) {
    // kErrorLoginNeeded leads to login, kErrorLoadFailed hides the view and fetches again, and any
    // other status does nothing.
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
    } else if (errorStatus == kErrorLoadFailed) {
        errorTipView->setHidden(true);
        loadOrderDetailData();
    }
}

void RefundDetailVC::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    if (segue.identifier() != "pushtoapplyrefund") {
        return;
    }
    // The form receives the same JSON objects, shared through the pointers, not copies.
    if (auto form = std::dynamic_pointer_cast<ApplyforRefundVC>(segue.destinationViewController())) {
        form->dic = dic;
        form->afterSaleReasonArr = afterSaleReasonArr;
        form->outletName = outletName;
    }
}

// Fixed layout: the two numbers, then shop, goods and fees, then the reason.
long RefundDetailVC::numberOfSectionsInTableView(ui::TableView&) {
    return 3;
}

long RefundDetailVC::numberOfRowsInSection(ui::TableView&, long section) {
    switch (section) {
        case 0:
            return 2;
        case 1:
            return 3;
        case 2:
            return 1;
        default:
            return 0;
    }
}

std::shared_ptr<ui::TableViewCell> RefundDetailVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                         IndexPath indexPath) {
    const RefundOrderModel& record = refundOrderModel;
    if (indexPath.section == 0) {
        auto cell =
            std::static_pointer_cast<RefundOrderNoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(
                RefundOrderNoTableViewCell::kReuseIdentifier, indexPath));
        // Row 0 shows the order number and row 1 the return number; a missing value prints
        // "(null)".
        cell->orderNoLbl->setText(indexPath.row == 0 ? "订单号: " + record.orderNo.value_or("(null)")
                                                     : "退货号: " + record.aftersaleNo.value_or("(null)"));
        return cell;
    }
    if (indexPath.section == 1 && indexPath.row == 0) {
        auto cell = std::static_pointer_cast<OrderConfirmGoodsItemHeaderCell>(
            tableView.dequeueReusableCellWithIdentifier(OrderConfirmGoodsItemHeaderCell::kReuseIdentifier,
                                                        indexPath));
        cell->merchantNameLbl->setText(record.outletName.value_or(""));
        // The row only names the shop here: no state and no confirm-receipt button.
        cell->payStateLbl->setText("");
        cell->confirmBtn->setHidden(true);
        return cell;
    }
    if (indexPath.section == 1 && indexPath.row == 1) {
        auto cell = std::static_pointer_cast<GoodsHorizontalTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(GoodsHorizontalTableViewCell::kReuseIdentifier,
                                                        indexPath));
        cell->setModelArray(orderGoodsArray);
        return cell;
    }
    // Only row 2 of section 1 reaches here.
    if (indexPath.section == 1) {
        auto cell = std::static_pointer_cast<RefundFeeTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(RefundFeeTableViewCell::kReuseIdentifier, indexPath));
        cell->refundAmountLbl->setText("¥" + Utils::convertNumberToString(record.refundAmount));
        cell->discountLbl->setText("¥" + Utils::convertNumberToString(record.couponsFee));
        cell->deliveryFeeLbl->setText(deliveryFeeText(record));
        return cell;
    }
    auto cell = std::static_pointer_cast<RefundReasonTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(RefundReasonTableViewCell::kReuseIdentifier, indexPath));
    cell->reasonLbl->setText(record.problemName.value_or(""));
    cell->remarksLbl->setText(record.problemDescribe.value_or(""));
    return cell;
}

// Mirrors cellForRowAtIndexPath: 44 for the numbers, 40, 130 and 80 for shop, goods and fees, 74
// for the reason.
double RefundDetailVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == 0) {
        return kNumberRowHeight;
    }
    if (indexPath.section == 1) {
        switch (indexPath.row) {
            case 0:
                return kShopRowHeight;
            case 1:
                return kRefundGoodsRowHeight;
            default:
                return kFeeRowHeight;
        }
    }
    return kReasonRowHeight;
}

double RefundDetailVC::heightForHeaderInSection(ui::TableView&, long) {
    return kSectionHeaderHeight;
}

double RefundDetailVC::heightForFooterInSection(ui::TableView&, long section) {
    // Only the reason section of a refused case gets the 160-point hint footer; every other footer
    // collapses to kNoHeight.
    return section == 2 && refused(refundOrderModel) ? kHintHeight : ui::TableView::kNoHeight;
}

std::shared_ptr<ui::View> RefundDetailVC::viewForFooterInSection(ui::TableView&, long section) {
    if (section != 2 || !refused(refundOrderModel)) {
        return nullptr;
    }
    const double width = ui::Screen::mainScreen().bounds().size.width;
    auto footer = ui::View::create(ui::Rect{0, 0, width, kHintHeight});
    footer->setBackgroundColor(Color::clearColor());
    // On a 320-point-wide screen the hint starts at x 10, otherwise at x 50.
    auto hint = ui::Label::create(ui::Rect{width == 320 ? 10.0 : 50.0, 20, width, 40});
    hint->setText(kRefusalHint);
    hint->font = ui::Font::systemFontOfSize(14);
    hint->textColor = Color::lightGrayColor();
    footer->addSubview(hint);
    return footer;
}

void RefundDetailVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Selection is cleared at once; no row leads anywhere.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vomo
