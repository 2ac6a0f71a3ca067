/*
 * Drives the checkout page: it loads the pending order for the shop, shows its address, options,
 * goods, coupon and amounts in five table sections, and commits it. Each order reply fills `dic`,
 * `goodsArray`, `lifeModel` and the options dictionary `paymentAndDistributionDic`, whose copy
 * `firstDic` is the last confirmed state and is restored whenever the page leaves the screen. The
 * option picker, the saved-address picker and the coupon picker report back through delegate
 * methods that replace the options, the address models or the coupon and recompute the amount
 * texts `feeTotal` and `deliveryFee`. Committing sends a known contact as it is, sends a shop
 * pick-up with the typed contact, or first saves the typed address and commits with the number the
 * back end returns. Every request callback holds the page weakly and touches it only while it
 * lives.
 */
#include "app/Checkout/OrderConfirm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Checkout/BuyerMessageCell.h"
#include "app/Checkout/CartDeliveryAddressCell2.h"
#include "app/Checkout/CommitOrderState.h"
#include "app/Checkout/CouponsForOrder.h"
#include "app/Checkout/LifeServiceModel.h"
#include "app/Checkout/OrderOptions.h"
#include "app/Checkout/SelectCouponCell.h"
#include "app/Checkout/SelectPaymentAndDistribution.h"
#include "app/Checkout/ServiceTimeItem.h"
#include "app/Checkout/SupportDeliverType.h"
#include "app/Checkout/SupportPayType.h"
#include "app/Checkout/SupportServiceTime.h"
#include "app/Common/AmountOfMoneyCell.h"
#include "app/Common/CartDeliveryAddressCell.h"
#include "app/Common/DeliveryAddressText.h"
#include "app/Common/HasText.h"
#include "app/Common/MyOrderItemCell.h"
#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/PaymentAndDistributionTempCell.h"
#include "app/Common/TipAlert.h"
#include "app/Common/TooFrequentAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Location/SelectSavedAddressVC.h"
#include "app/Models/AppCacheManager.h"
#include "app/Models/CouponModel.h"
#include "app/Models/GoodsModel.h"
#include "app/Models/LocationModel.h"
#include "app/Models/MerchantModel.h"
#include "app/Models/MoneyText.h"
#include "app/Models/Utils.h"
#include "app/Network/RequestManager.h"
#include "app/Shop/GoodsDetail.h"
#include "app/Shop/SellerHome.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/SystemTime.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/VisualEffectView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Button;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// Section indices used by every table method; `numberOfSectionsInTableView` returns five to match
// them.
constexpr long kAddressSection = 0;
constexpr long kOptionsSection = 1;
constexpr long kGoodsSection = 2;
constexpr long kCouponSection = 3;
constexpr long kAmountsSection = 4;
// Reuse identifier of the row leading to the saved addresses; `SavedAddressRow::className` reports
// the same text.
constexpr const char* kSavedAddressRowIdentifier = "CartDeliveryAddressCell3";
constexpr const char* kTickedImage = "选择";
constexpr const char* kUntickedImage = "选择2";
// A phone number must be exactly this many UTF-16 units, checked both when its field is left and
// at commit.
constexpr std::size_t kPhoneLength = 11;

/// The plain row that leads to the saved addresses.
class SavedAddressRow : public ui::TableViewCell {
  public:
    // Row 1 of the address section; tapping it segues to the saved-address picker.
    SavedAddressRow() : TableViewCell(Style::Default, kSavedAddressRowIdentifier) {
        textLabel().setText("选择已有收货地址");
        textLabel().font = ui::Font::systemFontOfSize(14);
        accessoryType = AccessoryType::DisclosureIndicator;
    }
    std::string className() const override { return "CartDeliveryAddressCell3"; }
};

}  // namespace

OrderConfirm::OrderConfirm() {
    setTitle("订单结算");
}

// Detaches the table from this page, so it calls back into no page that is being destroyed.
OrderConfirm::~OrderConfirm() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

void OrderConfirm::setMerchantModel(std::shared_ptr<MerchantModel> model) {
    merchantModel = std::move(model);
}

void OrderConfirm::setLocationModel(std::shared_ptr<LocationModel> model) {
    locationModel = std::move(model);
}

// Registers one factory per reuse identifier the page dequeues, so each `cellForRowAtIndexPath`
// branch gets the class its fill method casts to.
void OrderConfirm::loadView() {
    BaseViewController::loadView();
    view()->setBackgroundColor(Color::colorWithWhite(0.95));
    mTableView = ui::TableView::create(tableFrameBelowBars(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // The saved-address cell is made in its order layout, with the identifier the table asked for.
    mTableView->registerPrototype(CartDeliveryAddressCell::kReuseIdentifier,
                                  [](const std::string& identifier) {
                                      return std::make_shared<CartDeliveryAddressCell>(
                                          CartDeliveryAddressCell::Layout::Order, identifier);
                                  });
    mTableView->registerPrototype(kSavedAddressRowIdentifier,
                                  [](const std::string&) { return std::make_shared<SavedAddressRow>(); });
    CartDeliveryAddressCell2::registerPrototype(*mTableView);
    PaymentAndDistributionTempCell::registerPrototype(*mTableView);
    OrderConfirmGoodsItemHeaderCell::registerPrototype(*mTableView);
    MyOrderItemCell::registerPrototype(*mTableView);
    BuyerMessageCell::registerPrototype(*mTableView);
    SelectCouponCell::registerPrototype(*mTableView);
    AmountOfMoneyCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

// The order of steps matters: `lifeModel`, the address record, the bottom bar and `firstDic` all
// exist before `loadOrderData`, whose reply handler writes into them.
void OrderConfirm::viewDidLoad() {
    BaseViewController::viewDidLoad();
    lifeModel = std::make_shared<LifeServiceModel>();
    locationModelFromCache = AppCacheManager::getUserLocationModelFromCache();
    addressInfoDic.clear();
    fillAddressRecord();
    // The address as read at load; `prepareEnteredAddress` joins it with the typed detail at every
    // commit attempt.
    loadedAddress_ = addressInfoDic["address"];

    // Insets the table by the bottom bar's height, so the last rows can scroll above the bar.
    mTableView->contentInset.bottom = kToolbarHeight;
    mTableView->scrollIndicatorInsets.bottom = kToolbarHeight;
    buildBottomBar();
    goodsArray.clear();
    initPaymentAndDistributionDic();
    // `firstDic` starts as a copy of the initial options; a load or a confirmed choice replaces it
    // later.
    firstDic = std::make_shared<nlohmann::json>(*paymentAndDistributionDic);
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    loadOrderData();
}

// A passed-in location with a contact name fills every entry of the record from that location.
// Otherwise the record takes the cache's address, with its name joined in when it has one, and
// blanks the other entries.
void OrderConfirm::fillAddressRecord() {
    if (locationModel && locationModel->realName) {
        const auto& from = *locationModel;
        addressInfoDic["address"] = from.address.value_or("");
        // For a passed-in location the detail entry starts as the full address too, so the entry
        // form's detail field shows it.
        addressInfoDic["detailAddress"] = from.address.value_or("");
        addressInfoDic["streetName"] = from.streetName.value_or("");
        addressInfoDic["addressNo"] = from.addressNo.value_or("");
        addressInfoDic["cellPhone"] = from.cellphone.value_or("");
        addressInfoDic["realName"] = from.realName.value_or("");
        addressInfoDic["isDefault"] = from.isdefault.value_or("");
    } else {
        // Rewrites the cached model's address in place, so the address cell shows the joined text
        // as well.
        if (locationModelFromCache && hasText(locationModelFromCache->addressName)) {
            locationModelFromCache->address = DeliveryAddressText::addressWithName(
                locationModelFromCache->address.value_or(""), *locationModelFromCache->addressName);
        }
        addressInfoDic["address"] =
            locationModelFromCache ? locationModelFromCache->address.value_or("") : "";
        addressInfoDic["streetName"] =
            locationModelFromCache ? locationModelFromCache->streetName.value_or("") : "";
        for (const char* key : {"detailAddress", "addressNo", "cellPhone", "realName", "isDefault"}) {
            addressInfoDic[key] = "";
        }
    }
    // What is shown loses its "&nbsp;" now; the record above keeps the address as it was read.
    if (locationModelFromCache && locationModelFromCache->address) {
        locationModelFromCache->address = DeliveryAddressText::withoutNbsp(*locationModelFromCache->address);
    }
}

// Builds the bottom bar of the amount label, the commit button and the badge, plus the tip bar
// above it; the amount, the button and the badge start hidden until `errorTipsHandle` shows them.
void OrderConfirm::buildBottomBar() {
    auto& root = *view();
    const Rect bounds = root.bounds();
    const double width = bounds.size.width;
    toolbarCntrView = ui::View::create(Rect{0, bounds.size.height - kToolbarHeight, width, kToolbarHeight});
    toolbarCntrView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    toolbarCntrView->setBackgroundColor(Color::blackColor());
    auto blur = ui::VisualEffectView::create(ui::VisualEffectView::BlurStyle::Light,
                                             Rect{0, 0, width, kToolbarHeight});
    blur->autoresizingMask = ui::View::FlexibleWidth;
    toolbarCntrView->addSubview(blur);
    auto line = ui::View::create(Rect{0, 0, width, 0.5});
    line->setBackgroundColor(Color::lightGrayColor());
    toolbarCntrView->addSubview(line);

    amountLabel = ui::Label::create(Rect{15, 0, width / 2 - 15, kToolbarHeight});
    amountLabel->tag = kAmountLabelTag;
    amountLabel->textColor = Color::whiteColor();
    amountLabel->font = ui::Font::systemFontOfSize(16);
    amountLabel->setHidden(true);
    commitButton = Button::create(Button::ButtonType::Custom, Rect{width / 2 + 20, 7, width / 2 - 35, 35});
    commitButton->tag = kCommitButtonTag;
    commitButton->setTitle("提交订单", Control::Normal);
    commitButton->setTitleColor(Color::whiteColor(), Control::Normal);
    commitButton->titleLabel().font = ui::Font::systemFontOfSize(14);
    commitButton->layer().cornerRadius = 4;
    commitButton->setHidden(true);
    // The closure holds the page weakly, so the button it is attached to does not keep the page
    // alive.
    std::weak_ptr<OrderConfirm> weakSelf = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    commitButton->addTarget(this, "orderCommitClick:", Control::TouchUpInside, [weakSelf](Control& sender) {
        if (auto self = weakSelf.lock()) {
            self->orderCommitClick(sender);
        }
    });
    badgeLabel = ui::Label::create(Rect{width - 30, 2, 18, 18});
    badgeLabel->tag = kBadgeTag;
    badgeLabel->setBackgroundColor(Color::redColor());
    badgeLabel->layer().cornerRadius = 9;
    badgeLabel->textColor = Color::whiteColor();
    badgeLabel->textAlignment = ui::TextAlignment::Center;
    badgeLabel->setHidden(true);
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{amountLabel, commitButton, badgeLabel}) {
        toolbarCntrView->addSubview(part);
    }
    // `settleState` is still empty here, so the button starts red and enabled.
    updateCommitButton();

    // The tip bar sits right above the bottom bar and stays hidden until `updateTipBar` has a
    // non-empty tip.
    tipInfoView =
        ui::View::create(Rect{0, bounds.size.height - kToolbarHeight - kTipBarHeight, width, kTipBarHeight});
    tipInfoView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    tipInfoView->setBackgroundColor(Color::colorWithRGB255(255, 248, 220));
    tipInfoView->setHidden(true);
    auto warning = ui::ImageView::create(Rect{15, 12, 16, 16});
    warning->setImage(ui::Image::imageNamed("超重提示"));
    tipInfoLab = ui::Label::create(Rect{38, 0, width - 53, kTipBarHeight});
    tipInfoLab->font = ui::Font::systemFontOfSize(14);
    tipInfoLab->textAlignment = ui::TextAlignment::Left;
    tipInfoView->addSubview(warning);
    tipInfoView->addSubview(tipInfoLab);

    root.addSubview(tipInfoView);
    root.addSubview(toolbarCntrView);
}

// A fresh dictionary each time, so no earlier holder of the old pointer sees later edits.
void OrderConfirm::initPaymentAndDistributionDic() {
    paymentAndDistributionDic = std::make_shared<nlohmann::json>(OrderOptions::initial());
}

void OrderConfirm::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    navigationItem().setTitle("订单结算");
    // Reloads on every appearance, so rows show what a picker changed while this page was covered.
    mTableView->reloadData();
}

void OrderConfirm::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Ending editing runs `textFieldDidEndEditing` for the focused field, so its text reaches
    // `addressInfoDic` before the page is covered.
    view()->endEditing(true);
    // A choice that was not confirmed goes; the picker may still hold the old dictionary.
    paymentAndDistributionDic = std::make_shared<nlohmann::json>(*firstDic);
}

void OrderConfirm::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Pending requests are dropped whenever the page leaves the screen, including pushes to a
    // picker or a detail page.
    requestManager->cancel();
    auto* navigation = navigationController();
    // Only after a successful commit, which sets `isNeedsToSetNavStack`, is the stack rewritten.
    if (!isNeedsToSetNavStack || navigation == nullptr) {
        return;
    }
    // The order is committed: going back from the result page skips every confirmation.
    std::vector<std::shared_ptr<ui::ViewController>> screens;
    for (const auto& screen : navigation->viewControllers()) {
        if (dynamic_cast<OrderConfirm*>(screen.get()) == nullptr) {
            screens.push_back(screen);
        }
    }
    // The stack is set again only when at least one confirmation page was found in it.
    if (screens.size() != navigation->viewControllers().size()) {
        navigation->setViewControllers(std::move(screens), false);
    }
}

// Shows the loading HUD, which `handleOrderReply` hides on any answer that arrives while the page
// lives; with no merchant model the outlet id is absent.
void OrderConfirm::loadOrderData() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    std::weak_ptr<OrderConfirm> weakSelf = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    const auto outletId = merchantModel ? merchantModel->outletId : std::nullopt;
    requestManager->requestOrderConfirmWithOutletId(
        outletId, [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleOrderReply(reply, error);
            }
        });
}

void OrderConfirm::refreshData() {
    loadOrderData();
}

void OrderConfirm::handleOrderReply(const nlohmann::json& reply,
                                    const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    // Decides, from the reply's code, which parts of the bottom bar show and whether an error view
    // covers the page.
    errorTipsHandle(reply, error);

    // The whole reply is kept; `replyObjValue` reads its "obj" from here until the next reply
    // replaces it.
    dic = std::make_shared<nlohmann::json>(reply);
    goodsArray.clear();
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    const auto& shop = foundation::dictionaryForKey(obj, "outletInfo");
    // The merchant is replaced only when "outletInfo" is an object, so a failed load keeps the one
    // shown.
    if (shop.is_object()) {
        merchantModel = foundation::sharedObjectWithKeyValues<MerchantModel>(shop);
    }
    if (obj.is_object()) {
        // Options are rebuilt only when "obj" is an object, so a failed load keeps the previous
        // lists.
        lifeModel->setOptionsFromOrder(obj);
    }

    // Defaults the choices to the first offer of each list: the first pay type, then either the
    // first date with its first slot (life service) or the first delivery type's pay type. An
    // empty list leaves that entry as it was.
    auto& options = *paymentAndDistributionDic;
    if (!lifeModel->supportPayTypeArr.empty()) {
        options["paymentType"] = lifeModel->supportPayTypeArr.front()->payText.value_or("");
    }
    if (lifeModel->isLifeService) {
        if (!lifeModel->supportServiceTimeArr.empty()) {
            const auto& date = *lifeModel->supportServiceTimeArr.front();
            options["serviceData"] = date.serviceDateText.value_or("");
            options["postServiceDate"] = date.serviceDate.value_or("");
            if (!date.serviceTimeItemArr.empty()) {
                options["serviceTime"] = date.serviceTimeItemArr.front()->serviceTimeText.value_or("");
            }
        }
    } else if (!lifeModel->supportDeliverTypeArr.empty()) {
        options["usePayType"] = lifeModel->supportDeliverTypeArr.front()->usePayType.value_or("");
    }

    for (const auto& item : foundation::arrayForKey(obj, "orderItems")) {
        if (item.is_object()) {
            goodsArray.push_back(foundation::sharedObjectWithKeyValues<GoodsModel>(item));
        }
    }
    const auto& couponTip = foundation::valueForKey(obj, "couponTip");
    // The coupon flag and tip change only when the reply carries a "couponTip" object.
    if (couponTip.is_object()) {
        useCouponBool = foundation::boolForKey(couponTip, "useCoupon");
        useCouponTip = foundation::stringForKey(couponTip, "useCouponTip").value_or("");
    }
    const auto& fee = foundation::valueForKey(obj, "feeTotal");
    // Only a reply that carries "feeTotal" updates the amounts, and it also drops the coupon shown
    // as applied.
    if (foundation::isPresent(fee)) {
        couponModel.reset();
        // The tip and settle state are replaced only when "tipInfo" is present; otherwise the tip
        // bar keeps its text.
        if (foundation::isPresent(foundation::valueForKey(obj, "tipInfo"))) {
            settleState = foundation::stringForKey(obj, "settleState").value_or("");
            tipInfo = foundation::stringForKey(obj, "tipInfo").value_or("");
            updateTipBar();
        }
        // Redrawn for whatever `settleState` now holds: grey and disabled for "1".
        updateCommitButton();
        amountLabel->setText(MoneyText::payable(foundation::doubleValue(fee)));
        feeTotal = MoneyText::amount(foundation::doubleValue(fee));
        deliveryFee = MoneyText::deliveryFee(foundation::valueForKey(obj, "deliveryFeeTotal"),
                                             foundation::valueForKey(obj, "discountDeliveryFeeTotal"));
    }
    *firstDic = options;
    // The confirmed baseline becomes the options just derived, so leaving the page restores them.
    mTableView->reloadData();
}

// Hides every bottom-bar part first, then shows the one error that fits. Code "0" shows only the
// commit button and amount; any other code of an object reply leaves the bar hidden with no error
// view.
void OrderConfirm::errorTipsHandle(const nlohmann::json& reply,
                                   const std::optional<foundation::Error>& error) {
    errorTipView->setHidden(true);
    commitButton->setHidden(true);
    amountLabel->setHidden(true);
    badgeLabel->setHidden(true);
    const auto& code = foundation::valueForKey(reply, "code");
    const auto show = [this](long status, const std::string& button, const std::string& message) {
        showError(status, button, message);
        view()->bringSubviewToFront(errorTipView.get());
    };
    // Login comes first: "onlogin" or a code whose integer value is 1 asks to log in, whether or
    // not the reply is an object.
    if (foundation::textEquals(code, "onlogin") || foundation::integerValue(code) == 1) {
        show(kErrorLoginNeeded, "登录", foundation::stringForKey(reply, "msg").value_or(""));
    } else if (!reply.is_object()) {
        show(kErrorLoadFailed, "重新加载", error ? error->localizedDescription() : std::string{});
    } else if (foundation::textEquals(code, "-1")) {
        show(kErrorNothingHere, "重新加载", "没有数据");
    } else if (foundation::textEquals(code, "0")) {
        commitButton->setHidden(false);
        amountLabel->setHidden(false);
    }
}

// A login-needed error opens the login page; any other error reloads the order.
void OrderConfirm::errorBtnClick(ui::Responder* sender) {
    if (errorStatus == kErrorLoginNeeded) {
        modalToLogin(sender);
        return;
    }
    loadOrderData();
}

// Only `settleState` "1" greys out and disables the button; any other value, empty included, gives
// the red enabled button.
void OrderConfirm::updateCommitButton() {
    if (settleState == "1") {
        commitButton->setBackgroundColor(Color::colorWithWhite(0.85));
        commitButton->layer().borderWidth = 1;
        commitButton->layer().borderColor = Color::grayColor();
        commitButton->setEnabled(false);
    } else {
        commitButton->setBackgroundColor(Color::redColor());
        commitButton->layer().borderWidth = 0;
        commitButton->setEnabled(true);
    }
}

// The bar shows only while there is a tip to show.
void OrderConfirm::updateTipBar() {
    tipInfoLab->setText(tipInfo);
    tipInfoView->setHidden(tipInfo.empty());
}

// Gives the absent value before the first reply; the reference returned points into `dic` and
// stays valid only until the next order reply replaces it.
const nlohmann::json& OrderConfirm::replyObjValue(const char* key) const {
    if (!dic) {
        return foundation::absentValue();
    }
    return foundation::valueForKey(foundation::dictionaryForKey(*dic, "obj"), key);
}

// A present but empty name still counts as a known contact.
bool OrderConfirm::hasContactName(const std::shared_ptr<LocationModel>& location) const {
    return location && location->realName.has_value();
}

// Heights by case: a cached contact gives 70 for pick-up, 44 with no address, else the address
// text's height plus 65 but at least 95 (text 20 high gives 95, 40 high gives 105). A saved
// contact only gives 70 or 120, and the entry form gives 120 or 210.
double OrderConfirm::addressRowHeight() const {
    const bool selfPickUp = OrderOptions::isSelfPickUp(*paymentAndDistributionDic);
    if (hasContactName(locationModelFromCache)) {
        if (selfPickUp) {
            return 70;
        }
        if (!hasText(locationModelFromCache->address)) {
            return 44;
        }
        return std::max(DeliveryAddressText::heightOfText(*locationModelFromCache->address) + 65, 95.0);
    }
    if (hasContactName(locationModelFromSavedAddress)) {
        return selfPickUp ? 70 : 120;
    }
    return selfPickUp ? 120 : 210;
}

long OrderConfirm::numberOfSectionsInTableView(ui::TableView&) {
    return 5;
}

// The goods section has a header row, one row per good and a message row: 3 goods give 5 rows.
// With no goods the section is empty, header and message row included.
long OrderConfirm::numberOfRowsInSection(ui::TableView&, long section) {
    switch (section) {
        case kAddressSection:
            return 2;
        case kGoodsSection:
            return goodsArray.empty() ? 0 : static_cast<long>(goodsArray.size()) + 2;
        default:
            return 1;
    }
}

std::shared_ptr<ui::TableViewCell> OrderConfirm::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                       IndexPath indexPath) {
    switch (indexPath.section) {
        case kAddressSection: {
            if (indexPath.row == 1) {
                return tableView.dequeueReusableCellWithIdentifier(kSavedAddressRowIdentifier, indexPath);
            }
            // A known contact gets the read-only address cell; otherwise the entry form.
            const bool saved =
                hasContactName(locationModelFromCache) || hasContactName(locationModelFromSavedAddress);
            auto cell = tableView.dequeueReusableCellWithIdentifier(
                saved ? CartDeliveryAddressCell::kReuseIdentifier
                      : CartDeliveryAddressCell2::kReuseIdentifier,
                indexPath);
            fillAddressCell(*cell);
            return cell;
        }
        case kOptionsSection: {
            auto cell = tableView.dequeueReusableCellWithIdentifier(
                PaymentAndDistributionTempCell::kReuseIdentifier, indexPath);
            fillOptionsCell(*cell);
            return cell;
        }
        case kGoodsSection: {
            if (indexPath.row == 0) {
                auto cell = tableView.dequeueReusableCellWithIdentifier(
                    OrderConfirmGoodsItemHeaderCell::kReuseIdentifier, indexPath);
                fillGoodsHeaderCell(*cell);
                return cell;
            }
            // Rows after the goods (row count minus header) are the buyer message row.
            const auto index = static_cast<std::size_t>(indexPath.row - 1);
            if (index >= goodsArray.size()) {
                auto cell =
                    std::static_pointer_cast<BuyerMessageCell>(tableView.dequeueReusableCellWithIdentifier(
                        BuyerMessageCell::kReuseIdentifier, indexPath));
                // The message field is observed so its text reaches `addressInfoDic` under
                // "buyerMessage" when it is left.
                observeEditing(*cell->buyerMsgTF);
                return cell;
            }
            auto cell = std::static_pointer_cast<MyOrderItemCell>(
                tableView.dequeueReusableCellWithIdentifier(MyOrderItemCell::kReuseIdentifier, indexPath));
            cell->showGoods(*goodsArray[index], MyOrderItemCell::GoodsRowStyle::orderConfirm());
            return cell;
        }
        case kCouponSection: {
            auto cell =
                tableView.dequeueReusableCellWithIdentifier(SelectCouponCell::kReuseIdentifier, indexPath);
            fillCouponCell(*cell);
            return cell;
        }
        default: {
            auto cell =
                tableView.dequeueReusableCellWithIdentifier(AmountOfMoneyCell::kReuseIdentifier, indexPath);
            fillAmountsCell(*cell);
            return cell;
        }
    }
}

// Fills whichever address cell was dequeued, told apart by its class. The read-only cell shows the
// cached model, and both cells hide the address parts for a shop pick-up.
void OrderConfirm::fillAddressCell(ui::TableViewCell& tableCell) {
    const bool selfPickUp = OrderOptions::isSelfPickUp(*paymentAndDistributionDic);
    if (auto* saved = dynamic_cast<CartDeliveryAddressCell*>(&tableCell)) {
        const auto* location = locationModelFromCache.get();
        saved->name->setText(location != nullptr ? location->realName.value_or("") : "");
        saved->phone->setText(location != nullptr ? location->cellphone.value_or("") : "");
        saved->adress->setText(location != nullptr ? location->address.value_or("") : "");
        saved->adress->setHidden(selfPickUp);
        saved->addressTitleLbl->setHidden(selfPickUp);
        saved->addressTitleLbl->setText("收货地址:");
        saved->nameTitleLbl->setText(selfPickUp ? "提货人:" : "收货人:");
        saved->headLbl->setText(selfPickUp ? "提货人" : "收货地址");
        return;
    }
    auto& form = dynamic_cast<CartDeliveryAddressCell2&>(tableCell);
    // The form reports its default-address button to this page through
    // `cartDeliveryAddressCell2BtnClick`.
    form.delegate = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    // The box is ticked while `setDefaultBtnHasClick` is false, which `prepareEnteredAddress`
    // sends as default "1".
    form.checkImgV->setImage(ui::Image::imageNamed(setDefaultBtnHasClick ? kUntickedImage : kTickedImage));
    for (const auto& field : {form.detailAddrTF, form.nameTF, form.phoneTF}) {
        observeEditing(*field);
    }
    form.addressLbl->setText(locationModelFromCache ? locationModelFromCache->address.value_or("") : "");
    for (ui::View* part : std::initializer_list<ui::View*>{
             form.addressLbl.get(), form.detailAddrTF.get(), form.addressTitleLbl.get(),
             form.saveDefaultAddrBtn.get(), form.checkImgV.get()}) {
        part->setHidden(selfPickUp);
    }
    form.nameTitleLbl->setText(selfPickUp ? "提货人:" : "收货人:");
    // For a pick-up the name row moves up into the place of the hidden address parts.
    form.keyConstraint.constant = selfPickUp ? -20 : 11;
    form.setNeedsLayout();
    // Only entries present in the record are copied, so a field keeps its text when its entry is
    // missing.
    if (auto it = addressInfoDic.find("realName"); it != addressInfoDic.end()) {
        form.nameTF->setText(it->second);
    }
    if (auto it = addressInfoDic.find("cellPhone"); it != addressInfoDic.end()) {
        form.phoneTF->setText(it->second);
    }
    if (auto it = addressInfoDic.find("detailAddress"); !selfPickUp && it != addressInfoDic.end()) {
        form.detailAddrTF->setText(it->second);
    }
}

// A life-service shop shows pay type with date and slot and never the shop's details. Otherwise
// the chosen delivery shows, and the shop's name, phone and address appear only for a shop
// pick-up.
void OrderConfirm::fillOptionsCell(ui::TableViewCell& tableCell) {
    auto& cell = dynamic_cast<PaymentAndDistributionTempCell&>(tableCell);
    const auto& options = *paymentAndDistributionDic;
    cell.paymentTypeLbl->setText(OrderOptions::text(options, "paymentType"));
    bool shopShown = false;
    if (lifeModel->isLifeService) {
        cell.paymentTypeSeviceLab->setText("支付方式和服务时间");
        cell.distributionTypeLbl->setText(OrderOptions::text(options, "serviceData") + "," +
                                          OrderOptions::text(options, "serviceTime"));
    } else {
        cell.distributionTypeLbl->setText(OrderOptions::text(options, "distribution"));
        shopShown = OrderOptions::isSelfPickUp(options);
        if (shopShown && merchantModel) {
            cell.merchantNameLbl->setText(merchantModel->outletName.value_or("") + "   " +
                                          merchantModel->telephone.value_or(""));
            cell.merchantAddressLbl->setText(merchantModel->fullAddress.value_or(""));
        }
    }
    for (const auto& label : {cell.merchantNameLbl, cell.merchantAddressLbl, cell.merchantNameTitleLbl,
                              cell.merchantAddressTitleLbl}) {
        label->setHidden(!shopShown);
    }
}

void OrderConfirm::fillGoodsHeaderCell(ui::TableViewCell& tableCell) {
    auto& cell = dynamic_cast<OrderConfirmGoodsItemHeaderCell&>(tableCell);
    // The header's confirm button is never shown on this page.
    cell.confirmBtn->setHidden(true);
    if (merchantModel && merchantModel->outletName) {
        cell.merchantNameLbl->setText(*merchantModel->outletName);
    }
}

void OrderConfirm::fillAmountsCell(ui::TableViewCell& tableCell) {
    auto& cell = dynamic_cast<AmountOfMoneyCell&>(tableCell);
    // The row shows the four amounts only; the order's number and times below them are the detail's.
    cell.setClipsToBounds(true);
    cell.totalPayLbl->setText(feeTotal);
    cell.distributionPriceLbl->setText(deliveryFee);
    const auto& goodsTotal = replyObjValue("priceTotal");
    // With a coupon applied, the discount shown is the coupon's value (0 when it has none) instead
    // of the reply's discount total.
    if (couponModel) {
        cell.goodsTotalPriceLbl->setText("¥" + foundation::priceText(goodsTotal));
        cell.discountPriceLbl->setText("-¥" + foundation::priceText(couponModel->couponValue.value_or(0)));
        return;
    }
    // Without a coupon each amount is set only when the last reply carries it.
    if (foundation::isPresent(goodsTotal)) {
        cell.goodsTotalPriceLbl->setText("¥" + foundation::priceText(goodsTotal));
    }
    const auto& discount = replyObjValue("discountTotal");
    if (foundation::isPresent(discount)) {
        cell.discountPriceLbl->setText("-¥" + foundation::priceText(discount));
    }
}

// Only the address section has a title, naming the shop that serves the order.
std::optional<std::string> OrderConfirm::titleForHeaderInSection(ui::TableView&, long section) {
    if (section != kAddressSection) {
        return std::nullopt;
    }
    if (merchantModel && merchantModel->outletName) {
        return "*本单由- " + *merchantModel->outletName + " 提供";
    }
    return std::string("*本单由 提供");
}

double OrderConfirm::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    switch (indexPath.section) {
        case kAddressSection:
            return indexPath.row == 0 ? addressRowHeight() : 44;
        case kOptionsSection:
            // A non-life-service pick-up shows the shop's address, so the row grows with that
            // text: its height plus 115.
            if (OrderOptions::isSelfPickUp(*paymentAndDistributionDic) && !lifeModel->isLifeService) {
                return DeliveryAddressText::heightOfText(
                           merchantModel ? merchantModel->fullAddress.value_or("") : "") +
                       115;
            }
            return 62;
        case kGoodsSection:
            if (indexPath.row == 0) {
                return 44;
            }
            // Good rows are 90 high and the message row 50: with 2 goods, rows 1 and 2 give 90 and
            // row 3 gives 50.
            return static_cast<std::size_t>(indexPath.row) <= goodsArray.size() ? 90 : 50;
        case kCouponSection:
            return 44;
        default:
            return 108;
    }
}

double OrderConfirm::heightForHeaderInSection(ui::TableView&, long section) {
    return section == kAddressSection ? 40 : ui::TableView::kNoHeight;
}

void OrderConfirm::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Ending editing first saves typed text through `textFieldDidEndEditing` before any page is
    // pushed.
    view()->endEditing(true);
    if (indexPath.section == kOptionsSection) {
        // What the summary row shows is what the picker starts from.
        auto row = std::dynamic_pointer_cast<PaymentAndDistributionTempCell>(
            tableView.cellForRowAtIndexPath(indexPath));
        if (row) {
            (*paymentAndDistributionDic)["paymentType"] = row->paymentTypeLbl->text();
            (*paymentAndDistributionDic)["distribution"] = row->distributionTypeLbl->text();
        }
        performSegueWithIdentifier("pushtoselectpaymentanddistribution", this);
        return;
    }
    if (indexPath.section == kAddressSection) {
        if (indexPath.row == 1) {
            performSegueWithIdentifier("pushtoselectsavedaddressvc", this);
        }
        return;
    }
    if (indexPath.section == kCouponSection) {
        // The coupon picker opens only when the last reply allowed coupons for this order.
        if (useCouponBool) {
            openCouponPicker();
        }
        return;
    }
    if (indexPath.section != kGoodsSection) {
        return;
    }
    // In the goods section the header opens the shop, a good's row opens its detail, and the
    // message row does nothing.
    auto* navigation = navigationController();
    auto file = ui::Storyboard::storyboardWithName("First");
    if (navigation == nullptr || !file) {
        return;
    }
    if (indexPath.row == 0) {
        auto page = file->instantiateViewControllerWithIdentifier("SellerHome");
        if (auto* shop = dynamic_cast<SellerHome*>(page.get())) {
            shop->outletId = foundation::stringValue(replyObjValue("outletId")).value_or("");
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
        detail->commoSkuNo = goodsArray[index]->prodNo.value_or("");
        detail->pushFromWhere = 3;
        navigation->pushViewController(page, true);
    }
}

void OrderConfirm::prepareForSegue(ui::StoryboardSegue& segue, ui::Responder*) {
    // The result page gets the commit reply with its "orderTime", or an empty object when there is
    // none.
    if (segue.identifier() == "pushtocommitorderstate") {
        if (auto* result = dynamic_cast<CommitOrderState*>(segue.destinationViewController().get())) {
            result->dic = passToNextDic ? *passToNextDic : nlohmann::json::object();
        }
        return;
    }
    if (segue.identifier() == "pushtoselectsavedaddressvc") {
        if (auto* picker = dynamic_cast<SelectSavedAddressVC*>(segue.destinationViewController().get())) {
            picker->shopId = merchantModel ? merchantModel->outletId : std::nullopt;
            picker->delegate = std::static_pointer_cast<OrderConfirm>(shared_from_this());
        }
        return;
    }
    if (segue.identifier() != "pushtoselectpaymentanddistribution") {
        return;
    }
    // Cleared before the picker opens; the next confirmed choice or order load sets them again.
    tipInfo.clear();
    settleState.clear();
    if (auto* picker = dynamic_cast<SelectPaymentAndDistribution*>(segue.destinationViewController().get())) {
        picker->orderNo = foundation::stringValue(replyObjValue("orderNo")).value_or("");
        picker->delegate = std::static_pointer_cast<OrderConfirm>(shared_from_this());
        // The picker shares this dictionary object; `viewWillDisappear` then gives this page a
        // fresh copy, so the picker's edits reach the page only through
        // `selectPaymentAndDistributionCellClick`.
        picker->dic = paymentAndDistributionDic;
        picker->lifeService = lifeModel;
    }
}

// Adopts the picker's confirmed options: a null dictionary is ignored. The tip and settle state
// come from its "obj", and for an ordinary shop its top-level amounts replace those shown.
void OrderConfirm::selectPaymentAndDistributionCellClick(const std::shared_ptr<nlohmann::json>& dic) {
    if (!dic) {
        return;
    }
    paymentAndDistributionDic = dic;
    // The baseline becomes a copy of the choice, so `viewWillDisappear` keeps it instead of
    // undoing it.
    firstDic = std::make_shared<nlohmann::json>(*dic);
    const auto& saved = foundation::dictionaryForKey(*dic, "obj");
    tipInfo = foundation::stringForKey(saved, "tipInfo").value_or("");
    settleState = foundation::stringForKey(saved, "settleState").value_or("");
    updateTipBar();
    updateCommitButton();
    // A life-service choice leaves the amounts and the table alone; `viewWillAppear` reloads the
    // rows.
    if (lifeModel->isLifeService) {
        return;
    }
    const double fee = foundation::doubleValue(foundation::valueForKey(*dic, "feeTotal"));
    amountLabel->setText(MoneyText::payable(fee));
    feeTotal = MoneyText::amount(fee);
    // A shop pick-up has no delivery fee, so "+¥0" is shown whatever the dictionary says.
    deliveryFee = OrderOptions::isSelfPickUp(*dic)
                      ? std::string("+¥0")
                      : MoneyText::deliveryFee(foundation::valueForKey(*dic, "deliveryFeeTotal"),
                                               foundation::valueForKey(*dic, "discountDeliveryFeeTotal"));
    mTableView->reloadSections({kAddressSection, kOptionsSection, kAmountsSection},
                               ui::TableView::RowAnimation::None);
}

void OrderConfirm::scrollViewWillBeginDragging(ui::ScrollView&) {
    view()->endEditing(true);
}

// A chosen saved address replaces both models, so the address cell and `commitOrderStraight` both
// use it; null is ignored.
void OrderConfirm::passSelectSavedAddressVCModel(const std::shared_ptr<LocationModel>& model) {
    if (!model) {
        return;
    }
    locationModelFromSavedAddress = model;
    locationModelFromCache = model;
    mTableView->reloadSections({kAddressSection}, ui::TableView::RowAnimation::None);
}

// Flips the default-address choice, then walks up from the button to its table cell and redraws
// that cell's check image; nothing is redrawn if no cell is found.
void OrderConfirm::cartDeliveryAddressCell2BtnClick(Button& sender) {
    setDefaultBtnHasClick = !setDefaultBtnHasClick;
    ui::View* row = &sender;
    while (row != nullptr && dynamic_cast<ui::TableViewCell*>(row) == nullptr) {
        row = row->superview();
    }
    if (row == nullptr) {
        return;
    }
    if (auto* check =
            dynamic_cast<ui::ImageView*>(row->viewWithTag(CartDeliveryAddressCell2::kCheckImageTag))) {
        check->setImage(ui::Image::imageNamed(setDefaultBtnHasClick ? kUntickedImage : kTickedImage));
    }
}

// Each field reports its end of editing to `textFieldDidEndEditing`, holding the page weakly.
void OrderConfirm::observeEditing(ui::TextField& field) {
    std::weak_ptr<OrderConfirm> weakSelf = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    field.addTarget(this, "textFieldDidEndEditing:", Control::EditingDidEnd, [weakSelf](Control& sender) {
        if (auto self = weakSelf.lock()) {
            self->textFieldDidEndEditing(static_cast<ui::TextField&>(sender));
        }
    });
}

// Stores the left field's text by its tag; fields with other tags are ignored.
void OrderConfirm::textFieldDidEndEditing(ui::TextField& textField) {
    const std::string text = textField.text();
    switch (textField.tag) {
        case CartDeliveryAddressCell2::kDetailAddressTag:
            addressInfoDic["detailAddress"] = text;
            break;
        case CartDeliveryAddressCell2::kNameTag:
            addressInfoDic["realName"] = text;
            break;
        case CartDeliveryAddressCell2::kPhoneTag:
            // A 10-unit or 12-unit entry is refused: the record keeps its earlier number and
            // `phoneRefused_` makes `orderCommitClick` stop.
            if (foundation::utf16Length(text) == kPhoneLength) {
                addressInfoDic["cellPhone"] = text;
            } else {
                phoneRefused_ = true;
                ui::AlertView::create("温馨提示", std::string("请正确填写收货人手机号"), {}, "知道了")
                    ->show();
            }
            break;
        case BuyerMessageCell::kMessageTag:
            addressInfoDic["buyerMessage"] = text;
            break;
        default:
            break;
    }
}

// When coupons are not allowed, the row shows the tip and cannot be tapped. Otherwise it leads to
// the picker and shows the applied coupon's value with a ticked box.
void OrderConfirm::fillCouponCell(ui::TableViewCell& tableCell) {
    auto& cell = dynamic_cast<SelectCouponCell&>(tableCell);
    cell.delegate = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    cell.useCouponV->setHidden(useCouponBool);
    cell.userInteractionEnabled = useCouponBool;
    if (!useCouponBool) {
        cell.useCouponTipLbl->setText(useCouponTip);
        cell.accessoryType = ui::TableViewCell::AccessoryType::None;
        cell.selectionStyle = ui::TableViewCell::SelectionStyle::None;
        return;
    }
    cell.accessoryType = ui::TableViewCell::AccessoryType::DisclosureIndicator;
    cell.selectionStyle = ui::TableViewCell::SelectionStyle::Default;
    cell.descLbl->setHidden(!couponModel);
    if (couponModel) {
        cell.descLbl->setText("抵减" + Utils::convertNumberToString(couponModel->couponValue) + "元");
    }
    cell.checkimgV->setImage(ui::Image::imageNamed(couponModel ? kTickedImage : kUntickedImage));
}

// Pushes the coupon picker built from the "Fourth" storyboard. It passes the number of the coupon
// in use, the order amount text and this page as delegate, and does nothing without a navigation
// stack or the expected page class.
void OrderConfirm::openCouponPicker() {
    auto* navigation = navigationController();
    auto file = ui::Storyboard::storyboardWithName("Fourth");
    if (navigation == nullptr || !file) {
        return;
    }
    auto page = file->instantiateViewControllerWithIdentifier("CouponsForOrder");
    auto* picker = dynamic_cast<CouponsForOrder*>(page.get());
    if (picker == nullptr) {
        return;
    }
    if (couponModel) {
        picker->inUseCouponNo = couponModel->couponsNo;
    }
    picker->delegate = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    picker->orderAmount = foundation::textValue(replyObjValue("priceTotal"));
    navigation->pushViewController(page, true);
}

// The cell's button withdraws the applied coupon; with no coupon it does nothing.
void OrderConfirm::selectCouponCellBtnClick(Button&) {
    if (couponModel) {
        cancelUseCouponForOrder();
    }
}

std::string OrderConfirm::confirmedDeliveryFee() const {
    // A delivery type the back end confirmed brings its own (discounted) amounts.
    const auto& options = *paymentAndDistributionDic;
    if (foundation::isPresent(foundation::valueForKey(options, "deliveryFeeTotal"))) {
        return MoneyText::deliveryFee(foundation::valueForKey(options, "deliveryFeeTotal"),
                                      foundation::valueForKey(options, "discountDeliveryFeeTotal"));
    }
    return MoneyText::deliveryFee(replyObjValue("deliveryFeeTotal"),
                                  replyObjValue("discountDeliveryFeeTotal"));
}

// Shows a coupon the picker applied; null is ignored.
void OrderConfirm::passCouponModel(const std::shared_ptr<CouponModel>& coupon) {
    if (!coupon) {
        return;
    }
    couponModel = coupon;
    // `couponsNo` mirrors `couponNo`, so a later withdrawal and the next picker both name this
    // coupon.
    couponModel->couponsNo = couponModel->couponNo;
    // The payable amount comes from the coupon's own total, as the back end computed it with the
    // coupon.
    const std::string fee = Utils::convertNumberToString(couponModel->feeTotal);
    amountLabel->setText("应付金额:¥" + fee + "元");
    feeTotal = "¥" + fee;
    // Delivery fee precedence: nothing for a pick-up, then the amounts of a confirmed delivery
    // type, then the coupon's.
    if (OrderOptions::isSelfPickUp(*paymentAndDistributionDic)) {
        deliveryFee = "+¥0";
    } else if (foundation::isPresent(
                   foundation::valueForKey(*paymentAndDistributionDic, "deliveryFeeTotal"))) {
        deliveryFee = confirmedDeliveryFee();
    } else {
        deliveryFee =
            MoneyText::deliveryFee(nlohmann::json(couponModel->deliveryFeeTotal.value_or(0)),
                                   nlohmann::json(couponModel->discountDeliveryFeeTotal.value_or(0)));
    }
    mTableView->reloadData();
}

// Withdraws the applied coupon on the back end; the HUD goes on any answer that arrives while the
// page lives, and a transport error leaves the coupon shown as applied.
void OrderConfirm::cancelUseCouponForOrder() {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    std::weak_ptr<OrderConfirm> weakSelf = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    requestManager->requestCancelUseCouponByCouponNo(
        couponModel ? couponModel->couponsNo : std::nullopt,
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            VomoLoadingView::sharedInstance().hideLoadingHudForView(*self->view());
            if (error) {
                TipAlert::show(error->localizedDescription());
                return;
            }
            // Only "code" 0 (text or number) took the coupon away; "onlogin" and a reply without a code
            // leave it applied.
            if (foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
                self->showAmountsWithoutCoupon(reply);
            }
        });
}

// The coupon picker reports a coupon it left withdrawn; its withdrawal reply gives the amounts
// shown.
void OrderConfirm::couponInUseWithdrawn(const nlohmann::json& reply) {
    showAmountsWithoutCoupon(reply);
}

void OrderConfirm::showAmountsWithoutCoupon(const nlohmann::json& reply) {
    // The coupon goes first, so the reload shows no coupon and the reply's discount instead.
    couponModel.reset();
    const auto& fee = foundation::valueForKey(foundation::dictionaryForKey(reply, "obj"), "feeTotal");
    const bool selfPickUp = OrderOptions::isSelfPickUp(*paymentAndDistributionDic);
    // The amount is the one the back end has after the coupon went; without one, the last load's.
    const double amount =
        foundation::doubleValue(foundation::isPresent(fee) || selfPickUp ? fee : replyObjValue("feeTotal"));
    amountLabel->setText(MoneyText::payable(amount));
    feeTotal = MoneyText::amount(amount);
    // A pick-up has no delivery fee; otherwise a confirmed delivery type's amounts come before the
    // last load's.
    deliveryFee = selfPickUp ? std::string("+¥0") : confirmedDeliveryFee();
    mTableView->reloadData();
}

// True when either address model has a contact name; `commitOrderStraight` relies on it.
bool OrderConfirm::contactKnown() const {
    return hasContactName(locationModelFromCache) || hasContactName(locationModelFromSavedAddress);
}

// Login codes get the login message; any other refusal shows the reply's "msg", or a load failure
// message when it is empty.
std::string OrderConfirm::refusalMessage(const nlohmann::json& reply) {
    const auto& code = foundation::valueForKey(reply, "code");
    if (foundation::textEquals(code, "onlogin") || foundation::textEquals(code, "1")) {
        return "未登录，请先登录";
    }
    const std::string message = foundation::textForKey(reply, "msg");
    return message.empty() ? std::string("数据加载失败") : message;
}

std::optional<std::string> OrderConfirm::addressProblem() const {
    // Pick-up only counts for an ordinary shop, so a life-service order always asks for the detail
    // address.
    const bool pickUp = !lifeModel->isLifeService && OrderOptions::isSelfPickUp(*paymentAndDistributionDic);
    const auto entry = [this](const char* key) {
        auto it = addressInfoDic.find(key);
        return it == addressInfoDic.end() ? std::string() : it->second;
    };
    // The entries are checked in the order the form shows them.
    if (!pickUp && entry("detailAddress").empty()) {
        return "请填写楼层或门牌号";
    }
    if (entry("realName").empty()) {
        return pickUp ? "请填写提货人姓名" : "请填写收货人姓名";
    }
    const std::string phone = entry("cellPhone");
    if (phone.empty()) {
        return pickUp ? "请填写提货人手机号" : "请填写收货人手机号";
    }
    // A number of any length but 11 UTF-16 units is refused here, even if the field accepted it
    // earlier.
    if (foundation::utf16Length(phone) != kPhoneLength) {
        return "请正确填写收货人手机号";
    }
    return std::nullopt;
}

// A passed-in location with a contact keeps its own default flag; otherwise an unticked box sends
// "0" and a ticked one "1".
void OrderConfirm::prepareEnteredAddress() {
    if (locationModel && locationModel->realName) {
        addressInfoDic["isDefault"] = locationModel->isdefault.value_or("");
    } else {
        addressInfoDic["isDefault"] = setDefaultBtnHasClick ? "0" : "1";
    }
    // Built afresh at every attempt, so a second attempt sends what the first one did.
    addressInfoDic["address"] = loadedAddress_ + " " + addressInfoDic["detailAddress"];
}

// Fields every commit shares, with `timestamp` as the delivery time in seconds; the address fields
// are left for the caller.
OrderConfirm::OrderSubmission OrderConfirm::submissionBase(long timestamp) const {
    const auto& options = *paymentAndDistributionDic;
    const auto record = [this](const char* key) -> std::optional<std::string> {
        auto it = addressInfoDic.find(key);
        return it == addressInfoDic.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    OrderSubmission order;
    if (couponModel) {
        // The coupon is sent by `couponNo` and only when one is applied.
        order.couponNo = couponModel->couponNo;
    }
    order.outletId = foundation::stringValue(replyObjValue("outletId"));
    order.organId = foundation::stringValue(replyObjValue("organId"));
    order.deliveryType = OrderOptions::text(options, "postDeliverType");
    order.deliveryTime = std::to_string(timestamp);
    order.paymentType = OrderOptions::text(options, "postPayType");
    order.buyerMessage = record("buyerMessage");
    order.detailAddress = record("detailAddress");
    // Joins the posted service date and the slot text with a space.
    order.serviceTimeText =
        OrderOptions::text(options, "postServiceDate") + " " + OrderOptions::text(options, "serviceTime");
    order.isLifeService = lifeModel->isLifeService ? "true" : "false";
    return order;
}

void OrderConfirm::orderCommitClick(Control& sender) {
    // What is still being typed belongs to the order. A phone number the field refused as it was left has
    // had its alert: the order waits for a good one.
    phoneRefused_ = false;
    view()->endEditing(true);
    if (phoneRefused_) {
        return;
    }
    const bool lifeService = lifeModel->isLifeService;
    // "请选择" is the delivery entry's text while nothing is chosen; only an ordinary shop needs a
    // delivery choice.
    if (!lifeService && OrderOptions::text(*paymentAndDistributionDic, "distribution") == "请选择") {
        ui::AlertView::create("提示", std::string("请选择配送方式"), {}, "确定")->show();
        return;
    }
    if (sender.tag == kBackTag) {
        if (auto* navigation = navigationController()) {
            navigation->popViewControllerAnimated(true);
        }
        return;
    }
    if (sender.tag != kCommitButtonTag) {
        return;
    }
    // A known contact is committed as it is, without the form checks or the address save.
    if (contactKnown()) {
        commitOrderStraight(sender);
        return;
    }
    // The button stays disabled until a check fails or the commit request answers.
    sender.setEnabled(false);
    if (!lifeService) {
        VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    }
    // The first problem found is shown and the button and HUD are restored.
    if (auto problem = addressProblem()) {
        sender.setEnabled(true);
        VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
        ui::AlertView::create("温馨提示", *problem, {}, "知道了")->show();
        return;
    }
    prepareEnteredAddress();
    // A shop pick-up saves no address: the order takes the typed contact, the shop's address and
    // the cached coordinates.
    if (!lifeService && OrderOptions::isSelfPickUp(*paymentAndDistributionDic)) {
        // Picked up at the shop: nothing to save, the shop's address is the order's.
        auto order = submissionBase(static_cast<long>(foundation::timeIntervalSince1970()));
        order.addressNo = "";
        order.contactName = addressInfoDic["realName"];
        order.cellphone = addressInfoDic["cellPhone"];
        order.address = merchantModel ? merchantModel->fullAddress : std::nullopt;
        if (locationModelFromCache) {
            order.latitude = static_cast<float>(locationModelFromCache->latitude);
            order.longitude = static_cast<float>(locationModelFromCache->longitude);
        }
        order.serviceTimeText = "";
        order.isLifeService = "false";
        commitOrder(order, sender, foundation::timeIntervalSince1970());
        return;
    }
    // Any other entered address is saved first; its number goes into the order.
    saveAddressAndThenCommitOrder(sender);
}

void OrderConfirm::commitOrderStraight(Control& sender) {
    const double now = foundation::timeIntervalSince1970();
    auto order = submissionBase(static_cast<long>(now));
    // The saved address wins when it has a contact name; otherwise `contactKnown` means the cache
    // has one.
    const auto& chosen = hasContactName(locationModelFromSavedAddress) ? *locationModelFromSavedAddress
                                                                       : *locationModelFromCache;
    const bool pickUp = OrderOptions::isSelfPickUp(*paymentAndDistributionDic);
    order.contactName = chosen.realName;
    order.cellphone = chosen.cellphone;
    // A pick-up sends the shop's address and blanks every region field.
    if (pickUp) {
        order.addressNo = "";
        order.address = merchantModel ? merchantModel->fullAddress : std::nullopt;
        for (auto* field : {&order.province, &order.provinceName, &order.city, &order.cityName,
                            &order.district, &order.districtName, &order.streetName}) {
            *field = "";
        }
    } else {
        order.addressNo = chosen.addressNo;
        order.address = chosen.address;
        // The back end reads the region codes under the name keys as well.
        order.province = chosen.province;
        order.provinceName = chosen.province;
        order.city = chosen.city;
        order.cityName = chosen.city;
        order.district = chosen.district;
        order.districtName = chosen.district;
        order.streetName = chosen.streetName;
        order.latitude = static_cast<float>(chosen.latitude);
        order.longitude = static_cast<float>(chosen.longitude);
    }
    commitOrder(order, sender, now);
}

void OrderConfirm::saveAddressAndThenCommitOrder(Control& sender) {
    const double now = foundation::timeIntervalSince1970();
    // The shared fields are built before the request, with the same time the commit uses as its
    // order date.
    const auto base = submissionBase(static_cast<long>(now));
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    const auto* cache = locationModelFromCache.get();
    std::weak_ptr<OrderConfirm> weakSelf = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    // The closure holds the button strongly, so it can be enabled again even when the page has
    // gone.
    auto button = std::static_pointer_cast<Control>(sender.shared_from_this());
    // Region and coordinates come from the cache, with zero coordinates when there is none;
    // address, name and phone come from the typed record.
    requestManager->requestAddNewAddressByProvince(
        cache != nullptr ? cache->province : std::nullopt, cache != nullptr ? cache->city : std::nullopt,
        cache != nullptr ? cache->district : std::nullopt, addressInfoDic["address"],
        addressInfoDic["realName"], addressInfoDic["cellPhone"],
        cache != nullptr ? static_cast<float>(cache->latitude) : 0.0F,
        cache != nullptr ? static_cast<float>(cache->longitude) : 0.0F,
        [weakSelf, base, button, now](const nlohmann::json& reply,
                                      const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleSaveReply(base, reply, error, button, now);
            } else {
                button->setEnabled(true);
            }
        });
}

void OrderConfirm::handleSaveReply(const OrderSubmission& base, const nlohmann::json& reply,
                                   const std::optional<foundation::Error>& error,
                                   const std::shared_ptr<Control>& sender, double orderDate) {
    // A transport error re-enables the button, hides the HUD and shows the error; no order is
    // sent.
    if (error) {
        sender->setEnabled(true);
        VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
        TipAlert::show(error->localizedDescription());
        return;
    }
    // Lets the reply's code adjust the bottom bar as an order load would.
    errorTipsHandle(reply, error);
    // Only code "0" means the address was saved; any other code shows the refusal and stops.
    if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        sender->setEnabled(true);
        VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
        TipAlert::show(refusalMessage(reply));
        return;
    }
    auto order = base;
    const auto* cache = locationModelFromCache.get();
    // The order points at the address record the back end just made.
    order.addressNo = foundation::stringValue(
        foundation::valueForKey(foundation::dictionaryForKey(reply, "obj"), "addressNo"));
    order.contactName = addressInfoDic["realName"];
    order.cellphone = addressInfoDic["cellPhone"];
    order.address = addressInfoDic["address"];
    order.isDefault = addressInfoDic["isDefault"];
    // Region names and coordinates are sent only when a cached location exists.
    if (cache != nullptr) {
        order.province = cache->province;
        order.provinceName = cache->provinceName;
        order.city = cache->city;
        order.cityName = cache->cityName;
        order.district = cache->district;
        order.districtName = cache->districtName;
        order.streetName = cache->streetName;
        order.latitude = static_cast<float>(cache->latitude);
        order.longitude = static_cast<float>(cache->longitude);
    }
    // Sent so for every order committed with a saved-then-entered address, as the back end has it.
    order.isLifeService = "true";
    commitOrder(order, *sender, orderDate);
}

// Sends the order; the button is held weakly, so the request does not keep it alive.
void OrderConfirm::commitOrder(const OrderSubmission& order, Control& buttonEnable, double orderDate) {
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    std::weak_ptr<OrderConfirm> weakSelf = std::static_pointer_cast<OrderConfirm>(shared_from_this());
    std::weak_ptr<Control> button = std::static_pointer_cast<Control>(buttonEnable.shared_from_this());
    requestManager->requestCommitOrderByCouponNo(
        order.couponNo, order.outletId, order.organId, order.addressNo, order.deliveryType,
        order.deliveryTime, order.contactName, order.cellphone, order.paymentType, order.buyerMessage,
        order.address, order.isDefault, order.province, order.provinceName, order.city, order.cityName,
        order.district, order.districtName, order.streetName, order.detailAddress, order.latitude,
        order.longitude, order.serviceTimeText, order.isLifeService,
        [weakSelf, button, orderDate](const nlohmann::json& reply,
                                      const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleCommitReply(reply, error, button, orderDate);
            } else if (auto control = button.lock()) {
                control->setEnabled(true);
            }
        });
}

void OrderConfirm::handleCommitReply(const nlohmann::json& reply,
                                     const std::optional<foundation::Error>& error,
                                     const std::weak_ptr<Control>& buttonEnable, double orderDate) {
    // The HUD goes on every answer that arrives while the page lives.
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (error) {
        // A too-frequent refusal gets its own alert instead of the plain tip.
        if (!TooFrequentAlert::showIfTooFrequent(error)) {
            TipAlert::show(error->localizedDescription());
        }
    } else if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        TipAlert::show(refusalMessage(reply));
    } else if (navigationController() != nullptr) {
        // Set before the segue, so `viewDidDisappear` then drops every confirmation page from the
        // stack.
        isNeedsToSetNavStack = true;
        passToNextDic = std::make_shared<nlohmann::json>(reply);
        (*passToNextDic)["orderTime"] = orderDate;
        performSegueWithIdentifier("pushtocommitorderstate", this);
        // Posted after the result page is pushed.
        foundation::NotificationCenter::defaultCenter().post("CommitOrderSuccess");
    }
    // The button is enabled again whatever the outcome, if it still exists.
    if (auto button = buttonEnable.lock()) {
        button->setEnabled(true);
    }
}

}  // namespace vomo
