/*
 * Lets the shopper pick a pay type plus either a delivery type or a service date and time slot,
 * writing each choice straight into the shared options dictionary `dic`. The table layout switches
 * on isLifeService(): two sections (pay, delivery) or three (pay, dates, slots), with the confirm
 * button as the last section's footer. Choice buttons are found again by fixed tags (pay
 * 9000–9001, delivery 9002–9003, slots 8000+k), so clickBtn and hidePaymentAndDistribution can
 * show or hide the other group's buttons by PayTypeCodeList. Confirming hands `dic` to the
 * delegate, directly or after the delivery-type save request succeeds.
 */
#include "app/Checkout/SelectPaymentAndDistribution.h"

#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "app/Checkout/DeliveryTypeCell.h"
#include "app/Checkout/LifeServiceDateCell.h"
#include "app/Checkout/LifeServiceHeadDateCell.h"
#include "app/Checkout/LifeServiceHeadTimeCell.h"
#include "app/Checkout/LifeServiceModel.h"
#include "app/Checkout/LifeServiceTimeCell.h"
#include "app/Checkout/PayTypeCell.h"
#include "app/Checkout/PayTypeCodeList.h"
#include "app/Checkout/SelectPaymentAndDistributionDelegate.h"
#include "app/Checkout/ServiceTimeItem.h"
#include "app/Checkout/SupportDeliverType.h"
#include "app/Checkout/SupportPayType.h"
#include "app/Checkout/SupportServiceTime.h"
#include "app/Common/TipAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/Values.h"
#include "platform/net/UrlError.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Button;
using ui::Color;
using ui::Control;
using ui::IndexPath;
using ui::Rect;

namespace {

// Each pay or delivery cell holds two choice buttons. Every loop stops at this count, so pay tags
// stay at 9000–9001 and never reach the first delivery tag, 9002.
constexpr std::size_t kButtonsPerCell = 2;

/// Stores `value` under `key`; an absent value removes the key.
void store(nlohmann::json& dic, const char* key, const std::optional<std::string>& value) {
    // Erase is guarded by is_object because nlohmann::json::erase(key) throws on any other type.
    if (value) {
        dic[key] = *value;
    } else if (dic.is_object()) {
        dic.erase(key);
    }
}

// Same rule for a JSON value: foundation::isPresent decides what counts as absent. A missing reply
// field therefore removes the stale key instead of keeping the old amount.
void store(nlohmann::json& dic, const char* key, const nlohmann::json& value) {
    if (foundation::isPresent(value)) {
        dic[key] = value;
    } else if (dic.is_object()) {
        dic.erase(key);
    }
}

// A missing key becomes "", so callers can compare the result or test empty() without handling an
// optional.
std::string text(const nlohmann::json& dic, const char* key) {
    return foundation::stringForKey(dic, key).value_or("");
}

}  // namespace

SelectPaymentAndDistribution::SelectPaymentAndDistribution() = default;

// The table's data source and delegate point at this object, so both are cleared before it is
// destroyed.
SelectPaymentAndDistribution::~SelectPaymentAndDistribution() {
    if (mTableView) {
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
}

// This is false while lifeService is null, so the layout callbacks fall back to the ordinary
// two-section layout.
bool SelectPaymentAndDistribution::isLifeService() const {
    return lifeService && lifeService->isLifeService;
}

// This is always the last section: 1 of sections 0–1, or 2 of sections 0–2. Both the footer height
// and the footer view use it, so the confirm button sits under the table's end.
long SelectPaymentAndDistribution::footerSection() const {
    return isLifeService() ? 2 : 1;
}

void SelectPaymentAndDistribution::loadView() {
    BaseViewController::loadView();
    view()->setBackgroundColor(Color::colorWithWhite(0.95));
    mTableView = ui::TableView::create(tableFrameBelowBars(), ui::TableView::Style::Grouped);
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    // All six cell kinds are registered up front because cellForRowAtIndexPath dequeues by reuse
    // identifier, choosing the kind by section, row and mode.
    PayTypeCell::registerPrototype(*mTableView);
    DeliveryTypeCell::registerPrototype(*mTableView);
    LifeServiceHeadDateCell::registerPrototype(*mTableView);
    LifeServiceHeadTimeCell::registerPrototype(*mTableView);
    LifeServiceDateCell::registerPrototype(*mTableView);
    LifeServiceTimeCell::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void SelectPaymentAndDistribution::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // An empty object and an empty model are defaulted here, so every later `*dic` and
    // `lifeService->` holds even when the caller set neither.
    if (!dic) {
        dic = std::make_shared<nlohmann::json>(nlohmann::json::object());
    }
    if (!lifeService) {
        lifeService = std::make_shared<LifeServiceModel>();
    }
    if (isLifeService()) {
        setTitle("支付和服务时间");
        mTableView->separatorStyle = ui::TableView::SeparatorStyle::None;
        // Restores the date index that lifeServiceDateCellBtnClick saved earlier as a string under
        // "selectInt".
        selectInt = foundation::integerValue(foundation::valueForKey(*dic, "selectInt"));
        supportServiceDateArr.clear();
        const auto& dates = lifeService->supportServiceTimeArr;
        // Groups the dates into rows for the date cells. If kDatesPerRow is 3, seven dates give
        // rows of 3, 3 and 1, and section 1 then has 4 rows counting its header.
        for (std::size_t i = 0; i < dates.size(); i += LifeServiceDateCell::kDatesPerRow) {
            std::vector<std::shared_ptr<SupportServiceTime>> row;
            for (std::size_t j = i; j < dates.size() && j < i + LifeServiceDateCell::kDatesPerRow; ++j) {
                // Each entry is copied with make_shared, so the date cells hold their own objects
                // rather than the model's.
                row.push_back(std::make_shared<SupportServiceTime>(*dates[j]));
            }
            supportServiceDateArr.push_back(std::move(row));
        }
    } else {
        setTitle("支付和送货方式");
    }

    const double width = ui::Screen::mainScreen().bounds().size.width;
    // The footer is built once here and returned by viewForFooterInSection for the last section
    // only.
    footerView_ = ui::View::create(Rect{0, 0, width, 70});
    footerView_->setBackgroundColor(Color::clearColor());
    auto save = Button::create(Button::ButtonType::Custom, Rect{25, 15, width - 50, 40});
    save->setTitle(isLifeService() ? "确定" : "保存修改", Control::Normal);
    save->setTitleColor(Color::whiteColor(), Control::Normal);
    save->titleLabel().font = ui::Font::systemFontOfSize(16);
    save->setBackgroundColor(Color::colorWithRGB255(225, 70, 50));
    save->layer().cornerRadius = 4;
    // The confirm action depends on the mode: it hands over at once for a life service, or first
    // saves the delivery type.
    save->addTarget(this, "savePaymentAndDistribution:", Control::TouchUpInside,
                    [this](Control&) { savePaymentAndDistribution(); });
    footerView_->addSubview(save);

    // The data source and delegate are attached only after dic, lifeService and
    // supportServiceDateArr are ready, because every table callback reads them.
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    mTableView->reloadData();
    // shared_from_this needs this controller to be owned by a shared_ptr. The weak capture lets a
    // controller that is already gone skip the delayed rule. hidePaymentAndDistribution finds
    // buttons by tag among the table's views, so it affects only cells that exist when the task
    // runs.
    std::weak_ptr<SelectPaymentAndDistribution> weakSelf =
        std::static_pointer_cast<SelectPaymentAndDistribution>(shared_from_this());
    foundation::MainLoop::main().postAfter(kRuleDelay, [weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->hidePaymentAndDistribution();
        }
    });
}

void SelectPaymentAndDistribution::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // A save cancelled here reaches handleSaveReply with the cancelled error code, which it passes
    // over without an alert.
    requestManager->cancel();
}

Button* SelectPaymentAndDistribution::buttonWithTag(long tag) const {
    // The result is null when no view has the tag or the view is not a Button, and every caller
    // skips null.
    return dynamic_cast<Button*>(mTableView->viewWithTag(tag));
}

void SelectPaymentAndDistribution::hidePaymentAndDistribution() {
    // Delivery buttons stay visible only if their usePayType code list holds the saved
    // "postPayType". For example, a list "1,2" with postPayType "2" shows the button.
    const auto& deliveries = lifeService->supportDeliverTypeArr;
    const auto postPayType = text(*dic, "postPayType");
    for (std::size_t i = 0; i < deliveries.size() && i < kButtonsPerCell; ++i) {
        if (auto* button = buttonWithTag(kFirstDeliveryButtonTag + static_cast<long>(i))) {
            button->setHidden(!PayTypeCodeList::holds(deliveries[i]->usePayType.value_or(""), postPayType));
        }
    }
    const auto usePayType = text(*dic, "usePayType");
    // Pay buttons are filtered only once a delivery type has been chosen. With no "usePayType"
    // they keep whatever visibility they had.
    if (!usePayType.empty()) {
        const auto& pays = lifeService->supportPayTypeArr;
        for (std::size_t i = 0; i < pays.size() && i < kButtonsPerCell; ++i) {
            if (auto* button = buttonWithTag(kFirstPayButtonTag + static_cast<long>(i))) {
                button->setHidden(!PayTypeCodeList::holds(usePayType, pays[i]->payType.value_or("")));
            }
        }
    }
    mTableView->reloadData();
}

void SelectPaymentAndDistribution::clickBtn(Button& sender) {
    const long tag = sender.tag;
    // The tag range decides the group: 9000–9001 is pay and 9002–9003 is delivery, and any other
    // tag returns without storing or reloading.
    if (tag >= kFirstPayButtonTag && tag < kFirstPayButtonTag + static_cast<long>(kButtonsPerCell)) {
        const auto index = static_cast<std::size_t>(tag - kFirstPayButtonTag);
        // A tag whose type is missing from the model is ignored, for example tag 9001 when only
        // one pay type exists.
        if (index >= lifeService->supportPayTypeArr.size()) {
            return;
        }
        const auto& pay = *lifeService->supportPayTypeArr[index];
        // A life-service page has no delivery cell, so only ordinary shops re-filter the delivery
        // buttons by the tapped pay code.
        if (!isLifeService()) {
            const auto& deliveries = lifeService->supportDeliverTypeArr;
            for (std::size_t i = 0; i < deliveries.size() && i < kButtonsPerCell; ++i) {
                if (auto* button = buttonWithTag(kFirstDeliveryButtonTag + static_cast<long>(i))) {
                    button->setHidden(!PayTypeCodeList::holds(deliveries[i]->usePayType.value_or(""),
                                                              pay.payType.value_or("")));
                }
            }
        }
        // The text drives the highlight in fillPayCell, and the code is what
        // hidePaymentAndDistribution matches later.
        store(*dic, "paymentType", pay.payText);
        store(*dic, "postPayType", pay.payType);
    } else if (tag >= kFirstDeliveryButtonTag &&
               tag < kFirstDeliveryButtonTag + static_cast<long>(kButtonsPerCell)) {
        const auto index = static_cast<std::size_t>(tag - kFirstDeliveryButtonTag);
        if (index >= lifeService->supportDeliverTypeArr.size()) {
            return;
        }
        const auto& delivery = *lifeService->supportDeliverTypeArr[index];
        const auto& pays = lifeService->supportPayTypeArr;
        for (std::size_t i = 0; i < pays.size() && i < kButtonsPerCell; ++i) {
            if (auto* button = buttonWithTag(kFirstPayButtonTag + static_cast<long>(i))) {
                button->setHidden(
                    !PayTypeCodeList::holds(delivery.usePayType.value_or(""), pays[i]->payType.value_or("")));
            }
        }
        // The code list is kept so the pay buttons can be re-filtered later, and "postDeliverType"
        // is the value savePaymentAndDistribution sends.
        store(*dic, "usePayType", delivery.usePayType);
        store(*dic, "distribution", delivery.deliverText);
        store(*dic, "postDeliverType", delivery.deliverType);
    } else {
        return;
    }
    // Reloading redraws the highlights, because the fill methods compare each button's text with
    // the stored choice.
    mTableView->reloadData();
}

// date.selectInt is the date's index in the full list, not its row. Choosing a date stores its
// texts and resets the time to that date's first slot. The reload then also changes section 2's
// row count to the new date's slots.
void SelectPaymentAndDistribution::lifeServiceDateCellBtnClick(SupportServiceTime& date) {
    const auto& dates = lifeService->supportServiceTimeArr;
    if (date.selectInt < 0 || static_cast<std::size_t>(date.selectInt) >= dates.size()) {
        return;
    }
    selectInt = date.selectInt;
    (*dic)["selectInt"] = std::to_string(selectInt);
    const auto& slots = dates[static_cast<std::size_t>(selectInt)]->serviceTimeItemArr;
    // Preselecting the first slot keeps "serviceTime" belonging to the current date. std::nullopt
    // removes the key when that date has no slots.
    store(*dic, "serviceTime", slots.empty() ? std::nullopt : slots.front()->serviceTimeText);
    store(*dic, "serviceData", date.serviceDateText);
    store(*dic, "postServiceDate", date.serviceDate);
    mTableView->reloadData();
}

void SelectPaymentAndDistribution::clickServiceTimeBtn(Button& sender) {
    const auto& dates = lifeService->supportServiceTimeArr;
    if (selectInt < 0 || static_cast<std::size_t>(selectInt) >= dates.size()) {
        return;
    }
    const auto& slots = dates[static_cast<std::size_t>(selectInt)]->serviceTimeItemArr;
    // The slot index comes from the tag: tag 8002 is the third slot of the selected date. Both
    // indexes are checked before use.
    const long index = sender.tag - kFirstSlotButtonTag;
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) {
        return;
    }
    store(*dic, "serviceTime", slots[static_cast<std::size_t>(index)]->serviceTimeText);
    mTableView->reloadData();
}

void SelectPaymentAndDistribution::savePaymentAndDistribution() {
    // Life-service choices need no server round trip. An ordinary shop must first save the
    // delivery type for orderNo, with the loading HUD shown until handleSaveReply hides it.
    if (isLifeService()) {
        handOver();
        return;
    }
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // If the controller is gone when the reply arrives, the reply is dropped and nothing is handed
    // over.
    std::weak_ptr<SelectPaymentAndDistribution> weakSelf =
        std::static_pointer_cast<SelectPaymentAndDistribution>(shared_from_this());
    requestManager->requestSetDeliveryTypeByDeliveryType(
        text(*dic, "postDeliverType"), orderNo,
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleSaveReply(reply, error);
            }
        });
}

void SelectPaymentAndDistribution::handleSaveReply(const nlohmann::json& reply,
                                                   const std::optional<foundation::Error>& error) {
    // The HUD is hidden first, so it goes away on every path, including errors and refusals.
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (error) {
        // A cancellation, such as the one from viewWillDisappear, is not shown; any other error
        // alerts and keeps the picker open.
        if (error->code != platform::net::kUrlErrorCancelled) {
            TipAlert::show(error->localizedDescription());
        }
        return;
    }
    // Only a save the back end took changes the order; a refusal keeps the picker open with its reason.
    if (!foundation::textEquals(foundation::valueForKey(reply, "code"), "0")) {
        TipAlert::show(foundation::stringForKey(reply, "msg").value_or("数据加载失败"));
        return;
    }
    // "deliveryFeeTotal" falls back to the string "0" when obj lacks it. The other amounts are
    // removed instead when absent.
    const auto& obj = foundation::valueForKey(reply, "obj");
    (*dic)["deliveryFeeTotal"] = foundation::hasKey(obj, "deliveryFeeTotal")
                                     ? foundation::valueForKey(obj, "deliveryFeeTotal")
                                     : nlohmann::json("0");
    store(*dic, "obj", obj);
    store(*dic, "feeTotal", foundation::valueForKey(obj, "feeTotal"));
    store(*dic, "discountDeliveryFeeTotal", foundation::valueForKey(obj, "discountDeliveryFeeTotal"));
    // The handover comes only after the new amounts are written, so the delegate sees the saved
    // totals.
    handOver();
}

void SelectPaymentAndDistribution::handOver() {
    // The delegate is held weakly. If it is gone, the picker only pops. It receives the same
    // shared dictionary that was edited in place.
    if (auto target = delegate.lock()) {
        target->selectPaymentAndDistributionCellClick(dic);
    }
    if (auto* navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}

void SelectPaymentAndDistribution::drawChoice(Button& button, bool chosen) const {
    // A chosen button gets a red title and border, and any other button a light grey border. This
    // runs on every fill, so reused cells never keep an old highlight.
    button.setTitleColor(chosen ? Color::redColor() : Color::blackColor(), Control::Normal);
    button.layer().borderColor = chosen ? Color::redColor() : Color::colorWithRGB255(238, 238, 238);
    button.layer().borderWidth = 2;
    button.layer().cornerRadius = 4;
}

namespace {

/// Tags a cell's two choice buttons from `firstTag` and connects them to `action`.
void wireChoiceButtons(const std::initializer_list<Button*>& buttons, long firstTag, const void* target,
                       const std::function<void(Button&)>& action) {
    // Tags follow the list order, so firstTag 9002 gives the first button 9002 and the second
    // 9003.
    long tag = firstTag;
    for (auto* button : buttons) {
        button->tag = tag++;
        button->addTarget(target, "clickBtn:", Control::TouchUpInside,
                          [action](Control& sender) { action(static_cast<Button&>(sender)); });
    }
}

}  // namespace

void SelectPaymentAndDistribution::fillPayCell(ui::TableViewCell& tableCell) {
    auto& cell = dynamic_cast<PayTypeCell&>(tableCell);
    const std::initializer_list<Button*> buttons = {cell.onlinePayBtn.get(), cell.payWhenGetBtn.get()};
    // The buttons are tagged before the empty check, so buttonWithTag can find them even when
    // there are no pay types.
    wireChoiceButtons(buttons, kFirstPayButtonTag, this, [this](Button& sender) { clickBtn(sender); });
    const auto& pays = lifeService->supportPayTypeArr;
    if (pays.empty()) {
        return;
    }
    cell.mTitleLbl->setText(pays.front()->title.value_or(""));
    // The button whose payText equals the stored "paymentType" is drawn as chosen.
    const auto chosen = foundation::stringForKey(*dic, "paymentType");
    std::size_t i = 0;
    for (auto* button : buttons) {
        if (i >= pays.size()) {
            // With one pay type the second button offers nothing.
            button->setHidden(true);
        } else {
            button->setTitle(pays[i]->payText.value_or(""), Control::Normal);
            button->titleLabel().font = ui::Font::systemFontOfSize(14);
            drawChoice(*button, pays[i]->payText == chosen);
        }
        ++i;
    }
}

void SelectPaymentAndDistribution::fillDeliveryCell(ui::TableViewCell& tableCell) {
    auto& cell = dynamic_cast<DeliveryTypeCell&>(tableCell);
    const std::initializer_list<Button*> buttons = {cell.logisticsBtn.get(), cell.buildingPickupBtn.get()};
    // As with the pay cell, tagging comes before the empty check. The highlight then follows the
    // stored "distribution" text.
    wireChoiceButtons(buttons, kFirstDeliveryButtonTag, this, [this](Button& sender) { clickBtn(sender); });
    const auto& deliveries = lifeService->supportDeliverTypeArr;
    if (deliveries.empty()) {
        return;
    }
    cell.mTitleLbl->setText(deliveries.front()->title.value_or(""));
    const auto chosen = foundation::stringForKey(*dic, "distribution");
    std::size_t i = 0;
    for (auto* button : buttons) {
        if (i >= deliveries.size()) {
            // With one delivery type the second button offers nothing.
            button->setHidden(true);
        } else {
            button->setTitle(deliveries[i]->deliverText.value_or(""), Control::Normal);
            button->titleLabel().font = ui::Font::systemFontOfSize(14);
            drawChoice(*button, deliveries[i]->deliverText == chosen);
        }
        ++i;
    }
}

void SelectPaymentAndDistribution::fillSlotCell(ui::TableViewCell& tableCell, std::size_t slot) {
    auto& cell = dynamic_cast<LifeServiceTimeCell&>(tableCell);
    const auto& dates = lifeService->supportServiceTimeArr;
    if (selectInt < 0 || static_cast<std::size_t>(selectInt) >= dates.size()) {
        return;
    }
    const auto& slots = dates[static_cast<std::size_t>(selectInt)]->serviceTimeItemArr;
    if (slot >= slots.size()) {
        return;
    }
    auto& button = *cell.timeBtn;
    // Row r of section 2 is slot r−1, so row 3 gets tag 8002. The method returns early, leaving
    // the cell unfilled, if either index is out of range.
    button.tag = kFirstSlotButtonTag + static_cast<long>(slot);
    button.addTarget(this, "clickServiceTimeBtn:", Control::TouchUpInside,
                     [this](Control& sender) { clickServiceTimeBtn(static_cast<Button&>(sender)); });
    button.setTitle(slots[slot]->serviceTimeText.value_or(""), Control::Normal);
    drawChoice(button, slots[slot]->serviceTimeText == foundation::stringForKey(*dic, "serviceTime"));
}

long SelectPaymentAndDistribution::numberOfSectionsInTableView(ui::TableView&) {
    // Life service adds the slot section after the pay and date sections.
    return isLifeService() ? 3 : 2;
}

long SelectPaymentAndDistribution::numberOfRowsInSection(ui::TableView&, long section) {
    // Section 1 has a header row plus one row per date group. Section 2 has a header row plus the
    // selected date's slots, or just the header when selectInt is out of range.
    if (!isLifeService() || section == 0) {
        return 1;
    }
    if (section == 1) {
        return static_cast<long>(supportServiceDateArr.size()) + 1;
    }
    const auto& dates = lifeService->supportServiceTimeArr;
    if (selectInt < 0 || static_cast<std::size_t>(selectInt) >= dates.size()) {
        return 1;
    }
    return static_cast<long>(dates[static_cast<std::size_t>(selectInt)]->serviceTimeItemArr.size()) + 1;
}

std::shared_ptr<ui::TableViewCell> SelectPaymentAndDistribution::cellForRowAtIndexPath(
    ui::TableView& tableView, IndexPath indexPath) {
    // Row 0 of sections 1 and 2 is a header, so their data rows read index row−1.
    if (indexPath.section == 0) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(PayTypeCell::kReuseIdentifier, indexPath);
        fillPayCell(*cell);
        return cell;
    }
    if (!isLifeService()) {
        auto cell =
            tableView.dequeueReusableCellWithIdentifier(DeliveryTypeCell::kReuseIdentifier, indexPath);
        fillDeliveryCell(*cell);
        return cell;
    }
    if (indexPath.section == 1) {
        if (indexPath.row == 0) {
            return tableView.dequeueReusableCellWithIdentifier(LifeServiceHeadDateCell::kReuseIdentifier,
                                                               indexPath);
        }
        auto cell = std::static_pointer_cast<LifeServiceDateCell>(
            tableView.dequeueReusableCellWithIdentifier(LifeServiceDateCell::kReuseIdentifier, indexPath));
        // The date cell gets the shared dictionary and this controller as delegate, so a tap
        // reaches lifeServiceDateCellBtnClick.
        cell->dic = dic;
        cell->delegate = std::static_pointer_cast<SelectPaymentAndDistribution>(shared_from_this());
        cell->setDataArray(supportServiceDateArr[static_cast<std::size_t>(indexPath.row - 1)]);
        return cell;
    }
    if (indexPath.row == 0) {
        return tableView.dequeueReusableCellWithIdentifier(LifeServiceHeadTimeCell::kReuseIdentifier,
                                                           indexPath);
    }
    auto cell = tableView.dequeueReusableCellWithIdentifier(LifeServiceTimeCell::kReuseIdentifier, indexPath);
    fillSlotCell(*cell, static_cast<std::size_t>(indexPath.row - 1));
    return cell;
}

std::optional<std::string> SelectPaymentAndDistribution::titleForHeaderInSection(ui::TableView&,
                                                                                 long section) {
    // Only the ordinary page has a header title, and only on its first section.
    if (!isLifeService() && section == 0) {
        return std::string("*选择支付和送货方式");
    }
    return std::nullopt;
}

double SelectPaymentAndDistribution::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    // The pay and delivery cells are 90 tall. Date rows are 65 and slot rows 52 under headers of
    // 44 and 56.
    if (!isLifeService() || indexPath.section == 0) {
        return 90;
    }
    if (indexPath.section == 1) {
        return indexPath.row == 0 ? 44 : 65;
    }
    return indexPath.row == 0 ? 56 : 52;
}

double SelectPaymentAndDistribution::heightForHeaderInSection(ui::TableView&, long section) {
    if (isLifeService()) {
        // On the life-service page, sections after the first are separated by 2-point headers.
        return section == 0 ? ui::TableView::kNoHeight : 2;
    }
    return section == 0 ? 40 : ui::TableView::kNoHeight;
}

double SelectPaymentAndDistribution::heightForFooterInSection(ui::TableView&, long section) {
    return section == footerSection() ? 70 : ui::TableView::kNoHeight;
}

std::shared_ptr<ui::View> SelectPaymentAndDistribution::viewForFooterInSection(ui::TableView&, long section) {
    return section == footerSection() ? footerView_ : nullptr;
}

void SelectPaymentAndDistribution::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Rows are not selectable choices, since picks go through the buttons. The tap only clears the
    // selection and dismisses any editing.
    tableView.deselectRowAtIndexPath(indexPath, true);
    view()->endEditing(true);
}

}  // namespace vomo
