/*
 * Runs the order detail screen. It loads one order by number through the request manager and keeps
 * the whole reply. It parses the reply's "obj" into goods, shop, address, coupon and after-sale
 * fields, and the five-section table reads those fields, or the stored reply through objValue,
 * each time a row is drawn. The bottom bar and the footer button start cancel, pay, confirm and
 * refund actions; their replies hide controls and raise tagged alerts, and clickedButtonAtIndex
 * uses the tag to tell the list, pop back or post a reload. Request callbacks hold the controller
 * only weakly, and the loading_ and actionPending_ flags let viewDidDisappear clear the spinner
 * and arrange a reload.
 */
#include "app/Order/OrderDetail.h"

#include <nlohmann/json.hpp>

#include "app/Checkout/SelectPayTypeTableVC.h"
#include "app/Common/AmountOfMoneyCell.h"
#include "app/Common/BWCustomPullRefreshGifHeaderNormalY.h"
#include "app/Common/CartDeliveryAddressCell.h"
#include "app/Common/DeliveryAddressText.h"
#include "app/Common/MyOrderItemCell.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/PaymentAndDistributionTempCell.h"
#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Models/OrderStateCodes.h"
#include "app/Network/RequestManager.h"
#include "app/Order/ApplyforRefundVC.h"
#include "app/Order/BottomBarView.h"
#include "app/Order/LifeServiceSellerInfoCell.h"
#include "app/Order/OrderDetailDelegate.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/VisualEffectView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::IndexPath;

namespace {

// The table's section order: address, payment and delivery, goods (a header row plus one row per
// item), shop card, amounts. Every data-source and delegate method switches on these values, and
// numberOfSectionsInTableView returns 5 to match, so a reorder has to change all of them together.
constexpr long kDetailAddressSection = 0;
constexpr long kPaymentSection = 1;
constexpr long kDetailGoodsSection = 2;
constexpr long kShopSection = 3;
constexpr long kDetailAmountsSection = 4;

}  // namespace

// Clears the bar's delegate and the table's data source and delegate so neither keeps a pointer to
// this controller. Each is null-checked because the view may never have been loaded.
OrderDetail::~OrderDetail() {
    if (bottomBarView) {
        bottomBarView->delegate.reset();
    }
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

// Registers every prototype that cellForRowAtIndexPath dequeues before viewDidLoad sets the data
// source, so each identifier is known before the table's first pass.
void OrderDetail::loadView() {
    BaseViewController::loadView();
    view()->setBackgroundColor(Color::colorWithWhite(0.95));
    mTableView = ui::TableView::create(view()->bounds(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // This screen's address row: titled captions and no arrow, since it leads nowhere.
    mTableView->registerPrototype(
        CartDeliveryAddressCell::kReuseIdentifier, [](const std::string& identifier) {
            auto cell =
                std::make_shared<CartDeliveryAddressCell>(CartDeliveryAddressCell::Layout::Order, identifier);
            cell->nameTitleLbl->setText("收货人:");
            cell->addressTitleLbl->setText("收货地址:");
            cell->arrowImgV->setHidden(true);
            cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
            return cell;
        });
    // The payment row has no accessory and no selection highlight; fillPaymentCell fills its
    // labels from each reply.
    mTableView->registerPrototype(PaymentAndDistributionTempCell::kReuseIdentifier, [](const std::string&) {
        auto cell = std::make_shared<PaymentAndDistributionTempCell>();
        cell->accessoryType = ui::TableViewCell::AccessoryType::None;
        cell->selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return cell;
    });
    OrderConfirmGoodsItemHeaderCell::registerPrototype(*mTableView);
    MyOrderItemCell::registerPrototype(*mTableView);
    LifeServiceSellerInfoCell::registerPrototype(*mTableView);
    AmountOfMoneyCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
    // The container has zero size and stays hidden. handleCancelReply still searches it for a
    // control tagged BottomBarView::kCancelTag, alongside the button that was tapped.
    toolbarCntrView = ui::View::create(ui::Rect{});
    toolbarCntrView->setHidden(true);
    view()->addSubview(toolbarCntrView);
}

// The order of steps matters. The bar is built before the first load because handleDetailReply
// writes into bottomBarView. afterSaleReasonArr starts as an empty array, so the refund form gets
// a list rather than null until a reply replaces it.
void OrderDetail::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The last rows clear the bottom bar.
    mTableView->contentInset = {0, 0, kBottomBarHeight, 0};
    mTableView->scrollIndicatorInsets = {0, 0, kBottomBarHeight, 0};
    initBottomBar();
    afterSaleReasonArr = std::make_shared<nlohmann::json>(nlohmann::json::array());
    goodsArray.clear();
    // The pull header calls refreshData, which runs the same load as the first one; endLoading
    // stops the header again.
    ui::RefreshHeader::install(*mTableView, BWCustomPullRefreshGifHeaderNormalY::headerWithRefreshingTarget(
                                                this, "refreshData", [this] { refreshData(); }));
    // The data source and delegate are set only after goodsArray is cleared, so the first table
    // pass sees no goods and absent values from objValue.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    loadOrderDetailData();
    // The returned token is kept in loginObserver_. The handler reloads on a login only; a logout
    // notification is ignored.
    loginObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        "UserLoginOrLogoutSuccess", nullptr,
        [this](const foundation::Notification& notification) { userLoginOrLogoutSuccess(notification); });
}

// reloadOnAppear_ is set only by viewDidDisappear. It is cleared before the load, so each cut-off
// load is repeated only once.
void OrderDetail::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    setTitle("订单详情");
    if (reloadOnAppear_) {
        reloadOnAppear_ = false;
        loadOrderDetailData();
    }
}

void OrderDetail::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // The cancel button is re-enabled here because cancelOrder disabled it and handleCancelReply,
    // which would re-enable it, will not run for a cancelled request.
    requestManager->cancel();
    // A cancelled request reports nothing: take its spinner down here, let the shopper retry a cut-off
    // cancel, and load again on coming back, since the order may have moved on meanwhile.
    if (loading_ || actionPending_) {
        loading_ = false;
        actionPending_ = false;
        reloadOnAppear_ = true;
        endLoading();
        bottomBarView->cancelBtn->setEnabled(true);
    }
}

// Each load shows the HUD and sets loading_ until handleDetailReply or viewDidDisappear clears it.
void OrderDetail::loadOrderDetailData() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    loading_ = true;
    // shared_from_this requires the controller to be owned by a shared_ptr. The callback captures
    // only a weak pointer, so a reply that arrives after the controller is destroyed is dropped.
    std::weak_ptr<OrderDetail> weakSelf = std::static_pointer_cast<OrderDetail>(shared_from_this());
    requestManager->requestOrdersDetailWithOrderNo(
        orderNo, [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleDetailReply(reply, error);
            }
        });
}

void OrderDetail::refreshData() {
    loadOrderDetailData();
}

// Ends both the HUD and the pull header whichever one started the load, so one routine serves the
// first load, pulls, retries and disappearance.
void OrderDetail::endLoading() {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (auto header = ui::RefreshHeader::headerOf(*mTableView)) {
        header->endRefreshing();
    }
}

// Runs for every detail reply, success or failure.
void OrderDetail::handleDetailReply(const nlohmann::json& reply,
                                    const std::optional<foundation::Error>& error) {
    loading_ = false;
    endLoading();
    errorTipsHandle(reply, error);
    // dic is kept only when the reply is a JSON object. After a failed request it becomes null,
    // and every objValue read then returns the absent value.
    dic = reply.is_object() ? std::make_shared<nlohmann::json>(reply) : nullptr;

    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    // goodsArray is rebuilt from scratch and items that are not objects are skipped. For example,
    // three valid items and one null item give three goods rows.
    goodsArray.clear();
    for (const auto& item : foundation::arrayForKey(obj, "orderItems")) {
        if (item.is_object()) {
            goodsArray.push_back(foundation::objectWithKeyValues<GoodsModel>(item));
        }
    }
    // discountAmount is overwritten only when couponsFee is present, so a later reply without it
    // keeps the earlier text, which fillAmountsCell prefers over discountTotal.
    const auto& couponsFee = foundation::valueForKey(obj, "couponsFee");
    if (foundation::isPresent(couponsFee)) {
        discountAmount = foundation::description(couponsFee);
    }
    const auto& shop = foundation::dictionaryForKey(obj, "outletInfo");
    merchantModel = foundation::sharedObjectWithKeyValues<MerchantModel>(shop);
    // A reply without afterSaleReason sets the reasons to null, unlike the empty array made in
    // viewDidLoad.
    const auto& reasons = foundation::valueForKey(obj, "afterSaleReason");
    afterSaleReasonArr = foundation::isPresent(reasons) ? std::make_shared<nlohmann::json>(reasons) : nullptr;
    phoneStr = merchantModel->telephone.value_or("");
    // The life-service flag is set on the model from outletInfo with boolForKey. isLifeService()
    // and the bottom bar both read this field.
    merchantModel->isLifeService = foundation::boolForKey(shop, "isLifeService");

    // What is shown of the address loses its "&nbsp;" once, here, whenever the row is drawn.
    orderAddress = foundation::sharedObjectWithKeyValues<LocationModel>(
        foundation::dictionaryForKey(obj, "orderAddress"));
    if (orderAddress->address) {
        orderAddress->address = DeliveryAddressText::withoutNbsp(*orderAddress->address);
    }

    // The bar is updated only when feeTotal is present. A reply without it, for example a failure
    // with no "obj", leaves the bar as the previous reply set it.
    if (foundation::isPresent(foundation::valueForKey(obj, "feeTotal"))) {
        bottomBarView->isLifeService = merchantModel->isLifeService;
        bottomBarView->serviceState = foundation::textForKey(obj, "serviceState");
        bottomBarView->setDic(dic ? *dic : foundation::absentValue());
    }
    // The reload runs on failure too, so every row is redrawn from whatever the new state holds.
    mTableView->reloadData();
}

// Hides the error view first, then picks at most one case, in this order. An "onlogin" code asks
// for a login with the reply's msg. A reply that is not an object shows the transport error's
// text, or empty text when there is no error. Code "-1" shows a no-data message. Any other object
// reply leaves the error view hidden.
void OrderDetail::errorTipsHandle(const nlohmann::json& reply,
                                  const std::optional<foundation::Error>& error) {
    errorTipView->setHidden(true);
    const auto show = [this](long status, const std::string& button, const std::string& message) {
        showError(status, button, message);
        // The view is brought to the front because the table and the bottom bar sit in the same
        // superview.
        view()->bringSubviewToFront(errorTipView.get());
    };
    const auto& code = foundation::valueForKey(reply, "code");
    if (foundation::textEquals(code, "onlogin")) {
        show(kErrorLoginNeeded, "登录", foundation::textForKey(reply, "msg"));
    } else if (!reply.is_object()) {
        show(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string());
    } else if (foundation::textEquals(code, "-1")) {
        show(kErrorNothingHere, "重新加载", "没有数据");
    }
}

// errorStatus holds the status last passed to showError. kErrorLoginNeeded opens the login screen;
// every other status reloads the order.
void OrderDetail::errorBtnClick(ui::Responder* sender) {
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
        return;
    }
    loadOrderDetailData();
}

void OrderDetail::userLoginOrLogoutSuccess(const foundation::Notification& notification) {
    if (foundation::textEquals(foundation::valueForKey(notification.userInfo(), "LoginOrLogout"),
                               "loginsuccess")) {
        loadOrderDetailData();
    }
}

// Every row filler reads through here. With no stored reply it returns foundation's absent value,
// and otherwise it returns the key's value inside "obj".
const nlohmann::json& OrderDetail::objValue(const char* key) const {
    if (!dic) {
        return foundation::absentValue();
    }
    return foundation::valueForKey(foundation::dictionaryForKey(*dic, "obj"), key);
}

bool OrderDetail::isLifeService() const {
    return merchantModel && merchantModel->isLifeService;
}

// The title uses the outletName set by the list, not the shop name from the reply.
std::string OrderDetail::sectionTitle() const {
    return outletName ? "*本单由- " + *outletName + " 提供" : std::string("*本单由 提供");
}

std::string OrderDetail::stateText() const {
    return OrderStateCodes::detailStateText(OrderStateCodes::code(objValue("basicState")),
                                            OrderStateCodes::code(objValue("paymentState")));
}

// Table.

long OrderDetail::numberOfSectionsInTableView(ui::TableView&) {
    return 5;
}

// For example, three goods give four rows in the goods section: row 0 is the shop header and rows
// 1 to 3 show goodsArray[0] to goodsArray[2].
long OrderDetail::numberOfRowsInSection(ui::TableView&, long section) {
    return section == kDetailGoodsSection ? static_cast<long>(goodsArray.size()) + 1 : 1;
}

// Each section dequeues its own registered identifier. The fill methods cast the cell with a
// reference dynamic_cast, which throws std::bad_cast if the dequeued cell has a different type.
std::shared_ptr<ui::TableViewCell> OrderDetail::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                      IndexPath indexPath) {
    const auto dequeue = [&](const char* identifier) {
        return tableView.dequeueReusableCellWithIdentifier(identifier, indexPath);
    };
    switch (indexPath.section) {
        case kDetailAddressSection: {
            auto cell = dequeue(CartDeliveryAddressCell::kReuseIdentifier);
            fillAddressCell(*cell);
            return cell;
        }
        case kPaymentSection: {
            auto cell = dequeue(PaymentAndDistributionTempCell::kReuseIdentifier);
            fillPaymentCell(*cell);
            return cell;
        }
        case kDetailGoodsSection: {
            if (indexPath.row == 0) {
                auto cell = dequeue(OrderConfirmGoodsItemHeaderCell::kReuseIdentifier);
                fillHeaderCell(*cell);
                return cell;
            }
            auto cell = std::static_pointer_cast<MyOrderItemCell>(dequeue(MyOrderItemCell::kReuseIdentifier));
            // Row 0 is the header, so an item's index is its row minus one. An index out of range
            // returns the reused cell without calling showGoods.
            const auto index = static_cast<std::size_t>(indexPath.row - 1);
            if (index < goodsArray.size()) {
                cell->showGoods(goodsArray[index], MyOrderItemCell::GoodsRowStyle::orderList());
            }
            return cell;
        }
        case kShopSection: {
            auto cell = dequeue(LifeServiceSellerInfoCell::kReuseIdentifier);
            fillShopCell(*cell);
            return cell;
        }
        default: {
            auto cell = dequeue(AmountOfMoneyCell::kReuseIdentifier);
            fillAmountsCell(*cell);
            return cell;
        }
    }
}

// A deliveryType of 1 means pick-up. The captions switch to pick-up wording, and the address line
// appends the telephone set by the list; for example, address "A" and telephone "5" give "提货地址:A
// (店铺电话5)". Any other type shows the address alone under the delivery heading.
void OrderDetail::fillAddressCell(ui::TableViewCell& tableCell) const {
    auto& cell = dynamic_cast<CartDeliveryAddressCell&>(tableCell);
    const std::string address = orderAddress ? orderAddress->address.value_or("") : std::string();
    const std::string realName = orderAddress ? orderAddress->realName.value_or("") : std::string();
    cell.name->setText(realName);
    cell.phone->setText(orderAddress ? orderAddress->cellphone.value_or("") : std::string());
    if (foundation::integerValue(objValue("deliveryType")) == 1) {
        cell.headLbl->setText("提货地址");
        cell.name->setText("提货人:" + realName);
        cell.nameTitleLbl->setText("提货人:");
        cell.addressTitleLbl->setText("提货地址:");
        cell.adress->setText("提货地址:" + address + " (店铺电话" + outletTelephone.value_or("") + ")");
    } else {
        cell.adress->setText(address);
        cell.headLbl->setText("收货地址");
    }
}

// Only the paymentType texts "4", "3" and "2" and the deliveryType texts "0", "1" and "2" are
// mapped through OrderStateCodes; any other code leaves its label as the cell had it. Life-service
// orders show the booked service time in place of the delivery type and skip the delivery mapping.
void OrderDetail::fillPaymentCell(ui::TableViewCell& tableCell) const {
    auto& cell = dynamic_cast<PaymentAndDistributionTempCell&>(tableCell);
    const auto& paymentType = objValue("paymentType");
    for (const char* type : {"4", "3", "2"}) {
        if (foundation::textEquals(paymentType, type)) {
            cell.paymentTypeLbl->setText(OrderStateCodes::paymentTypeText(foundation::integerValue(type)));
        }
    }
    if (isLifeService()) {
        cell.paymentTypeSeviceLab->setText("支付方式和服务时间");
        cell.distributionTypeLbl->setText(foundation::textValue(objValue("serviceAppointmentTime")));
        return;
    }
    const auto& deliveryType = objValue("deliveryType");
    for (const char* type : {"0", "1", "2"}) {
        if (foundation::textEquals(deliveryType, type)) {
            cell.distributionTypeLbl->setText(
                OrderStateCodes::deliveryTypeText(foundation::integerValue(type)));
        }
    }
}

// The confirm button is hidden on this screen. The state text is black only when basicState is 1
// and red otherwise; an empty text leaves both the label and its color unchanged.
void OrderDetail::fillHeaderCell(ui::TableViewCell& tableCell) const {
    auto& cell = dynamic_cast<OrderConfirmGoodsItemHeaderCell&>(tableCell);
    cell.confirmBtn->setHidden(true);
    if (outletName) {
        cell.merchantNameLbl->setText(*outletName);
    }
    const std::string text = stateText();
    if (!text.empty()) {
        cell.payStateLbl->setText(text);
        const bool finished = OrderStateCodes::code(objValue("basicState")) == 1;
        cell.payStateLbl->textColor = finished ? Color::blackColor() : Color::redColor();
    }
}

// This method is not const because it wires the cell's call button to butCallClick on this
// controller.
void OrderDetail::fillShopCell(ui::TableViewCell& tableCell) {
    auto& cell = dynamic_cast<LifeServiceSellerInfoCell&>(tableCell);
    cell.sellerLab->setText(merchantModel ? merchantModel->outletName.value_or("") : std::string());
    cell.addressLab->setText(merchantModel ? merchantModel->fullAddress.value_or("") : std::string());
    cell.cellPhoneBtn->addTarget(this, "butCallClick:", Control::TouchUpInside,
                                 [this](Control& sender) { butCallClick(&sender); });
}

// Each amount label is set only when its key is present in "obj", so a missing key leaves the
// reused cell's previous text.
void OrderDetail::fillAmountsCell(ui::TableViewCell& tableCell) const {
    auto& cell = dynamic_cast<AmountOfMoneyCell&>(tableCell);
    cell.orderNoLbl->setText(foundation::textValue(objValue("orderNo")));
    cell.orderTimeLbl->setText(foundation::textValue(objValue("createTime")));
    cell.serviceAppointmentTimeLbl->setText(foundation::textValue(objValue("serviceAppointmentTime")));
    if (const auto& fee = objValue("feeTotal"); foundation::isPresent(fee)) {
        cell.totalPayLbl->setText("¥" + foundation::priceText(fee));
    }
    if (const auto& goods = objValue("priceTotal"); foundation::isPresent(goods)) {
        cell.goodsTotalPriceLbl->setText("¥" + foundation::priceText(goods));
    }
    // The discount is shown as the back end wrote it, the coupon's value first.
    if (const auto& discount = objValue("discountTotal"); foundation::isPresent(discount)) {
        cell.discountPriceLbl->setText("-¥" + discountAmount.value_or(foundation::description(discount)));
    }
    // The delivery label shows the delivery fee minus discountDeliveryFeeTotal, computed by
    // decimalDifference, after "+¥".
    if (const auto& delivery = objValue("deliveryFeeTotal"); foundation::isPresent(delivery)) {
        cell.distributionPriceLbl->setText(
            "+¥" + foundation::decimalDifference(delivery, objValue("discountDeliveryFeeTotal")));
    }
}

std::optional<std::string> OrderDetail::titleForHeaderInSection(ui::TableView&, long section) {
    if (section != kDetailAddressSection) {
        return std::nullopt;
    }
    return sectionTitle();
}

// The heights are fixed per section. Three goods take 44 + 3 × 90 = 314 points in the goods
// section.
double OrderDetail::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    switch (indexPath.section) {
        case kDetailAddressSection:
            return 101;
        case kPaymentSection:
            return 62;
        case kDetailGoodsSection:
            return indexPath.row == 0 ? 44 : 90;
        case kShopSection:
            return 108;
        default:
            return 201;
    }
}

// Only the address section has a header, 40 high, which carries sectionTitle; every other section
// reports kNoHeight.
double OrderDetail::heightForHeaderInSection(ui::TableView&, long section) {
    return section == kDetailAddressSection ? 40 : ui::TableView::kNoHeight;
}

// The amounts footer always reserves kRefundFooterHeight (70), even when viewForFooterInSection
// returns no view for it. Every other section gets a 15-point footer.
double OrderDetail::heightForFooterInSection(ui::TableView&, long section) {
    return section == kDetailAmountsSection ? kRefundFooterHeight : 15;
}

// A footer view is built only for this controller's own table, the amounts section, and order
// states for which refundFooterShown is true.
std::shared_ptr<ui::View> OrderDetail::viewForFooterInSection(ui::TableView& tableView, long section) {
    if (&tableView != mTableView.get() || section != kDetailAmountsSection || !refundFooterShown()) {
        return nullptr;
    }
    // Made anew each time the table shows it, so it follows the latest reply.
    const double width = view()->bounds().size.width;
    auto footer = ui::View::create(ui::Rect{0, 0, width, kRefundFooterHeight});
    footer->setBackgroundColor(Color::clearColor());
    // The button is centred vertically, with y = (70 − 40) / 2 = 15, and inset 25 points on each
    // side of the screen width.
    auto button = ui::Button::create(ui::Button::ButtonType::Custom,
                                     ui::Rect{25, (kRefundFooterHeight - 40) / 2, width - 50, 40});
    button->setBackgroundColor(Color::clearColor());
    button->setTitle(refundButtonTitle(), Control::Normal);
    button->setTitleColor(Color::lightGrayColor(), Control::Normal);
    button->titleLabel().font = ui::Font::systemFontOfSize(16);
    button->layer().borderColor = Color::lightGrayColor();
    button->layer().borderWidth = 1;
    button->layer().cornerRadius = 4;
    // The weak capture means the button, which the table keeps, never keeps the controller alive.
    std::weak_ptr<OrderDetail> weakSelf = std::static_pointer_cast<OrderDetail>(shared_from_this());
    button->addTarget(this, "pushToApplyRefund:", Control::TouchUpInside, [weakSelf](Control& sender) {
        if (auto self = weakSelf.lock()) {
            self->pushToApplyRefund(&sender);
        }
    });
    footer->addSubview(button);
    return footer;
}

// Only rows in the goods section navigate, and only inside a navigation controller with the
// "First" storyboard. Row 0 opens the shop with the reply's outletId. Later rows open that item by
// its prodNo, with pushFromWhere set to 3. A page of an unexpected type pushes nothing.
void OrderDetail::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto* navigation = navigationController();
    if (indexPath.section != kDetailGoodsSection || navigation == nullptr) {
        return;
    }
    auto file = ui::Storyboard::storyboardWithName("First");
    if (!file) {
        return;
    }
    if (indexPath.row == 0) {
        auto page = file->instantiateViewControllerWithIdentifier("SellerHome");
        if (auto* shop = dynamic_cast<SellerHome*>(page.get())) {
            shop->outletId = foundation::textValue(objValue("outletId"));
            navigation->pushViewController(page, true);
        }
        return;
    }
    const auto index = static_cast<std::size_t>(indexPath.row - 1);
    if (index >= goodsArray.size()) {
        return;
    }
    auto page = file->instantiateViewControllerWithIdentifier("GoodsDetail");
    if (auto* detail = dynamic_cast<GoodsDetail*>(page.get())) {
        detail->commoSkuNo = goodsArray[index].prodNo.value_or("");
        detail->pushFromWhere = 3;
        navigation->pushViewController(page, true);
    }
}

// The alert's title is phoneStr, and the alert holds this controller weakly as its delegate.
// clickedButtonAtIndex dials only for button index 0.
void OrderDetail::butCallClick(ui::Responder*) {
    std::weak_ptr<OrderDetail> weakSelf = std::static_pointer_cast<OrderDetail>(shared_from_this());
    auto alert = ui::AlertView::create(phoneStr, std::nullopt, weakSelf, "呼叫", {"取消"});
    alert->setTag(kPhoneAlertTag);
    alert->show();
}

// Alerts are told apart by the tag set when each was created. keep holds a strong reference so the
// controller stays alive while it pops itself. For a cancel, the list is told before the pop; for
// a confirmation, the pop comes before the RefreshMyOrderList post.
void OrderDetail::clickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) {
    switch (alertView.tag()) {
        case kPhoneAlertTag:
            if (buttonIndex == 0) {
                ui::Application::sharedApplication().openURL("tel://" + phoneStr);
            }
            break;
        case kCancelledAlertTag: {
            auto keep = shared_from_this();
            if (auto list = delegate.lock()) {
                list->cancelOrderSuccess(true);
            }
            if (auto* navigation = navigationController()) {
                navigation->popViewControllerAnimated(true);
            }
            break;
        }
        case kConfirmedAlertTag: {
            auto keep = shared_from_this();
            if (auto* navigation = navigationController()) {
                navigation->popViewControllerAnimated(true);
            }
            foundation::NotificationCenter::defaultCenter().post("RefreshMyOrderList");
            break;
        }
        default:
            break;
    }
}

// Actions.

void OrderDetail::initBottomBar() {
    // The bar comes from its nib, or is built with its default constructor when the nib yields
    // nothing. Its delegate comes from shared_from_this, so this method needs the controller to be
    // owned by a shared_ptr.
    bottomBarView = ui::Nib::firstObjectOfNib<BottomBarView>(BottomBarView::kNibName);
    if (!bottomBarView) {
        bottomBarView = std::make_shared<BottomBarView>();
    }
    bottomBarView->delegate = std::static_pointer_cast<OrderDetail>(shared_from_this());
    // The frame is taken from the view's bounds when the view has loaded. A flexible top margin
    // keeps the bar at the bottom when the view resizes, and the blur is inserted at index 0 so it
    // sits behind the bar's buttons.
    const ui::Rect bounds = view()->bounds();
    bottomBarView->setFrame(
        ui::Rect{0, bounds.size.height - kBottomBarHeight, bounds.size.width, kBottomBarHeight});
    bottomBarView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    auto blur = ui::VisualEffectView::create(ui::VisualEffectView::BlurStyle::Light,
                                             ui::Rect{0, 0, bounds.size.width, kBottomBarHeight});
    blur->autoresizingMask = ui::View::FlexibleWidth;
    bottomBarView->insertSubview(blur, 0);
    view()->addSubview(bottomBarView);
}

// Acts by the tapped button's tag. kToCartTag selects tab 1 and then pops to the root without
// animation; the navigation controller is fetched before the tab changes, and keep holds the
// controller while it is popped.
void OrderDetail::bottomBarViewBtnClick(ui::Button& sender) {
    switch (sender.tag) {
        case BottomBarView::kCancelTag:
            cancelOrder(sender);
            break;
        case kToCartTag: {
            auto keep = shared_from_this();
            auto* navigation = navigationController();
            if (auto* tabs = tabBarController()) {
                tabs->setSelectedIndex(1);
            }
            if (navigation != nullptr) {
                navigation->popToRootViewControllerAnimated(false);
            }
            break;
        }
        case BottomBarView::kPayTag:
            pushToPay(&sender);
            break;
        case BottomBarView::kConfirmTag:
            confirmService(sender);
            break;
        default:
            break;
    }
}

// The tapped button stays disabled, and actionPending_ stays set, until handleCancelReply or
// viewDidDisappear. The button is held weakly for the reply, and two empty strings are sent as the
// request's other arguments.
void OrderDetail::cancelOrder(ui::Button& sender) {
    sender.setEnabled(false);
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    actionPending_ = true;
    std::weak_ptr<OrderDetail> weakSelf = std::static_pointer_cast<OrderDetail>(shared_from_this());
    std::weak_ptr<ui::View> button = sender.sharedView();
    requestManager->requestCancelOrdersWithOrderNo(
        orderNo, std::string(), std::string(),
        [weakSelf, button](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleCancelReply(reply, error, button);
            }
        });
}

// On a cancel reply, the tapped button and any cancel-tagged control in toolbarCntrView are both
// handled; either may be null.
void OrderDetail::handleCancelReply(const nlohmann::json& reply,
                                    const std::optional<foundation::Error>& error,
                                    const std::weak_ptr<ui::View>& button) {
    actionPending_ = false;
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    auto tapped = std::dynamic_pointer_cast<ui::Control>(button.lock());
    auto* listed = dynamic_cast<ui::Control*>(toolbarCntrView->viewWithTag(BottomBarView::kCancelTag));
    const auto& code = foundation::valueForKey(reply, "code");
    // Only a plain 0 cancels; every other answer leaves the screen as it was, ready for another try.
    if (!error && foundation::textEquals(code, "0")) {
        for (ui::View* control : {static_cast<ui::View*>(tapped.get()), static_cast<ui::View*>(listed)}) {
            if (control != nullptr) {
                control->setHidden(true);
            }
        }
        std::weak_ptr<OrderDetail> weakSelf = std::static_pointer_cast<OrderDetail>(shared_from_this());
        auto alert =
            ui::AlertView::create("温馨提示", foundation::textForKey(reply, "msg"), weakSelf, "确定");
        alert->setTag(kCancelledAlertTag);
        alert->show();
        return;
    }
    // The failure message is chosen in this order: the transport error's text, then the reply's
    // msg for "onlogin" or code 1, then a fixed "取消订单失败".
    if (error) {
        TipAlert::show(error->localizedDescription());
    } else if (foundation::textEquals(code, "onlogin") ||
               (foundation::isPresent(code) && foundation::integerValue(code) == 1)) {
        TipAlert::show(foundation::textForKey(reply, "msg"));
    } else {
        TipAlert::show("取消订单失败");
    }
    for (ui::Control* control : {tapped.get(), listed}) {
        if (control != nullptr) {
            control->setEnabled(true);
        }
    }
}

// Sends the order number with the shop's outletId, which is absent when there is no shop model.
// Unlike cancelOrder, this method does not disable the button.
void OrderDetail::confirmService(ui::Button& sender) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    actionPending_ = true;
    std::weak_ptr<OrderDetail> weakSelf = std::static_pointer_cast<OrderDetail>(shared_from_this());
    std::weak_ptr<ui::View> button = sender.sharedView();
    requestManager->requestConfirmCompleteWithOrderNo(
        orderNo, merchantModel ? merchantModel->outletId : std::nullopt,
        [weakSelf, button](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleConfirmReply(reply, error, button);
            }
        });
}

// The reply is handled in this order. A transport error shows its text and re-enables the button.
// A missing code shows "数据加载失败". "onlogin" shows msg. Any other code except "0" shows the message.
// "0" hides the bar's confirm button and raises the confirmed alert.
void OrderDetail::handleConfirmReply(const nlohmann::json& reply,
                                     const std::optional<foundation::Error>& error,
                                     const std::weak_ptr<ui::View>& button) {
    actionPending_ = false;
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (error) {
        TipAlert::show(error->localizedDescription());
        if (auto tapped = std::dynamic_pointer_cast<ui::Control>(button.lock())) {
            tapped->setEnabled(true);
        }
        return;
    }
    const auto& code = foundation::valueForKey(reply, "code");
    if (!foundation::isPresent(code)) {
        TipAlert::show("数据加载失败");
        return;
    }
    if (foundation::textEquals(code, "onlogin")) {
        TipAlert::show(foundation::textForKey(reply, "msg"));
        return;
    }
    // The back end words its answer in "obj", a refusal too.
    const auto message =
        foundation::stringForKey(reply, "obj").value_or(foundation::textForKey(reply, "msg"));
    if (!foundation::textEquals(code, "0")) {
        TipAlert::show(message);
        return;
    }
    bottomBarView->confirmBtn->setHidden(true);
    std::weak_ptr<OrderDetail> weakSelf = std::static_pointer_cast<OrderDetail>(shared_from_this());
    auto alert = ui::AlertView::create("温馨提示", message, weakSelf, "确定");
    alert->setTag(kConfirmedAlertTag);
    alert->show();
}

// Does nothing without a navigation controller, the "Third" storyboard, or a SelectPayTypeTableVC
// page. The price passed is priceText of feeTotal.
void OrderDetail::pushToPay(ui::Responder*) {
    auto* navigation = navigationController();
    auto file = ui::Storyboard::storyboardWithName("Third");
    if (navigation == nullptr || !file) {
        return;
    }
    auto page = file->instantiateViewControllerWithIdentifier("SelectPayTypeTableVC");
    if (auto* payment = dynamic_cast<SelectPayTypeTableVC*>(page.get())) {
        payment->orderNo = foundation::textValue(objValue("orderNo"));
        payment->price = foundation::priceText(objValue("feeTotal"));
        navigation->pushViewController(page, true);
    }
}

void OrderDetail::pushToApplyRefund(ui::Responder*) {
    performSegueWithIdentifier("pushtoapplyrefund", nullptr);
}

// The form shares the same reply and reason JSON objects through shared_ptr copies, and gets the
// shop name set by the list.
void OrderDetail::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    if (segue.identifier() != "pushtoapplyrefund") {
        return;
    }
    if (auto form = std::dynamic_pointer_cast<ApplyforRefundVC>(segue.destinationViewController())) {
        form->dic = dic;
        form->afterSaleReasonArr = afterSaleReasonArr;
        form->outletName = outletName;
    }
}

// Values are compared as text. A basicState of "0" shows the footer unless paymentState is "0", so
// basic 0 with payment 1 shows it. "1" shows it unless paymentState is "3". "4" always shows it.
// Any other or missing basicState hides it.
bool OrderDetail::refundFooterShown() const {
    const auto& basic = objValue("basicState");
    const auto& payment = objValue("paymentState");
    if (foundation::textEquals(basic, "0")) {
        return !foundation::textEquals(payment, "0");
    }
    if (foundation::textEquals(basic, "1")) {
        return !foundation::textEquals(payment, "3");
    }
    return foundation::textEquals(basic, "4");
}

// Life-service orders always get "申请退款". For other orders with basicState 4: paymentType 4 with
// deliveryType 1 gives "申请退货/退款"; paymentType 2 with deliveryType 0 gives "申请退货"; paymentType 2
// with deliveryType 1 gives an empty title.
std::string OrderDetail::refundButtonTitle() const {
    const auto& basic = objValue("basicState");
    const auto& paymentType = objValue("paymentType");
    const auto& deliveryType = objValue("deliveryType");
    if (isLifeService()) {
        return "申请退款";
    }
    if (foundation::textEquals(basic, "0")) {
        return foundation::textEquals(paymentType, "4") ? "申请退款" : "";
    }
    if (foundation::textEquals(basic, "1")) {
        return "申请退货/退款";
    }
    if (foundation::textEquals(basic, "4")) {
        const bool online = foundation::textEquals(paymentType, "4");
        if (online &&
            (foundation::textEquals(deliveryType, "0") || foundation::textEquals(deliveryType, "1"))) {
            return "申请退货/退款";
        }
        if (foundation::textEquals(deliveryType, "0") && foundation::textEquals(paymentType, "2")) {
            return "申请退货";
        }
    }
    return "";
}

}  // namespace vomo
