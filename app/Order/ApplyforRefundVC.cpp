/*
 * Runs the after-sale application form for one order. loadView builds the grouped table and
 * registers its row prototypes. viewDidLoad then wires the tap gesture, the table callbacks, the
 * reason picker and the order data, in that order, because initData reloads the table. The order
 * is read from the obj dictionary of dic, and the reasons come from afterSaleReasonArr or, failing
 * that, the built-in list, with codes only for the former. Submitting checks the order and the
 * reason, waits for the keyboard to hide if it is up, then sends the application through
 * requestManager and shows the reply's message, leaving the form on code "0".
 */
#include "app/Order/ApplyforRefundVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/OrderConfirmGoodsItemHeaderCell.h"
#include "app/Common/TipAlert.h"
#include "app/Common/UIPlaceHolderTextView.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "app/Order/GoodsHorizontalTableViewCell.h"
#include "app/Order/MyPickerView1.h"
#include "app/Order/RefundFeeTableViewCell2.h"
#include "app/Order/RefundOrderNoTableViewCell.h"
#include "app/Order/RefundReasonTableViewCell2.h"
#include "platform/foundation/KeyValueMapping.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;
using ui::Control;
using ui::IndexPath;

namespace {

// Sections are fixed: the order number, then the goods block (header, goods strip, fee line), then
// the reason row with the submit footer.
constexpr long kOrderNoSection = 0;
constexpr long kApplyGoodsSection = 1;
constexpr long kReasonSection = 2;
constexpr double kSectionHeaderHeight = 15;
// Showing the picker takes twice as long as hiding it.
constexpr double kPickerShowSeconds = 0.3;
constexpr double kPickerHideSeconds = 0.15;
constexpr double kMoveSeconds = 0.3;

}  // namespace

// Used only when the server sent no reason with a text. These reasons have no codes, so no
// problemType is sent for them.
const std::vector<std::string>& ApplyforRefundVC::builtInReasons() {
    static const std::vector<std::string> reasons = {
        "质量问题", "描述不符", "尺码不符", "其他原因", "我不想买了", "信息填写错误重新拍", "卖家缺货"};
    return reasons;
}

ApplyforRefundVC::~ApplyforRefundVC() {
    if (mTableView) {
        // A row kept elsewhere (the pool, a first responder) must not call back into a gone form.
        if (auto cell = std::dynamic_pointer_cast<RefundReasonTableViewCell2>(
                mTableView->cellForRowAtIndexPath(IndexPath{kReasonSection, 0}))) {
            cell->mTextView->delegate = nullptr;
        }
        mTableView->setDataSource(nullptr);
        mTableView->setDelegate(nullptr);
    }
    // The recognizer's delegate is a raw pointer to this controller, so it is cleared before the
    // controller goes.
    if (tapGesture) {
        tapGesture->delegate = nullptr;
    }
    if (mPickerView) {
        mPickerView->block = nullptr;
    }
}

void ApplyforRefundVC::loadView() {
    BaseViewController::loadView();
    view()->setBackgroundColor(Color::colorWithWhite(0.95));
    // Below the bars, so the order number shows above the fold.
    mTableView = ui::TableView::create(tableFrameBelowBars(), ui::TableView::Style::Grouped);
    // The table's resting origin. changeViewOriginY always offsets from it, so repeated moves
    // never drift.
    tableTop_ = mTableView->frame().origin.y;
    mTableView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleHeight;
    RefundOrderNoTableViewCell::registerPrototype(*mTableView);
    OrderConfirmGoodsItemHeaderCell::registerPrototype(*mTableView);
    GoodsHorizontalTableViewCell::registerPrototype(*mTableView);
    RefundFeeTableViewCell2::registerPrototype(*mTableView);
    RefundReasonTableViewCell2::registerPrototype(*mTableView);
    view()->addSubview(mTableView);
}

void ApplyforRefundVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("申请售后");
    tapGesture = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture->delegate = this;
    tapGesture->addTarget([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizer::State::Ended) {
            tapAction(recognizer);
        }
    });
    view()->addGestureRecognizer(tapGesture);
    mTableView->setDataSource(this);
    mTableView->setDelegate(this);
    initMypickerView();
    initData();
}

void ApplyforRefundVC::initMypickerView() {
    // The lists are cleared first, so a second call does not duplicate reasons or keep stale
    // codes.
    goodsArray.clear();
    reasonsArray.clear();
    reasonsCodeDic.reset();
    std::map<std::string, std::string> codes;
    if (afterSaleReasonArr && afterSaleReasonArr->is_array()) {
        for (const auto& reason : *afterSaleReasonArr) {
            const auto text = foundation::stringForKey(reason, "reasonText");
            // Entries without a reason text are skipped and never shown.
            if (!text) {
                continue;
            }
            reasonsArray.push_back(*text);
            // A later entry of the same text decides its code.
            codes[*text] = foundation::textForKey(reason, "reasonCode");
        }
    }
    // If no entry had a text, the built-in list is used and reasonsCodeDic stays empty, so
    // requestApply sends no problemType.
    if (reasonsArray.empty()) {
        reasonsArray = builtInReasons();
    } else {
        reasonsCodeDic = std::move(codes);
    }

    mPickerView = MyPickerView1::create();
    mPickerView->reasonsArray = reasonsArray;
    // shared_from_this requires this controller to be owned by a shared_ptr before viewDidLoad
    // runs.
    mPickerView->delegate = std::static_pointer_cast<ApplyforRefundVC>(shared_from_this());
    std::weak_ptr<ApplyforRefundVC> weakSelf = std::static_pointer_cast<ApplyforRefundVC>(shared_from_this());
    // The weak capture keeps the picker's block from owning the controller that holds the picker.
    mPickerView->block = [weakSelf](MyPickerView1&, ui::Responder*, const std::string& selected) {
        if (auto self = weakSelf.lock()) {
            self->selectedReason = selected;
        }
    };
    view()->addSubview(mPickerView);
    mPickerView->show();
    mPickerView->autoresizingMask = ui::View::FlexibleWidth | ui::View::FlexibleTopMargin;
    // The picker is added and shown, then placed at its hidden position by the constant and the
    // layoutPicker call that follows.
    bottomCons.constant = kPickerHidden;
    layoutPicker();
}

void ApplyforRefundVC::initData() {
    goodsArray.clear();
    // A missing dic, obj or orderItems gives an empty loop, and only object entries become goods.
    for (const auto& item : foundation::arrayForKey(
             dic ? foundation::dictionaryForKey(*dic, "obj") : foundation::absentValue(), "orderItems")) {
        if (item.is_object()) {
            goodsArray.push_back(foundation::objectWithKeyValues<GoodsModel>(item));
        }
    }
    const auto& fee = objValue("feeTotal");
    // An absent fee leaves the amount blank rather than showing the currency sign alone.
    feeTotal = foundation::isPresent(fee) ? "¥" + foundation::priceText(fee) : std::string();
    mTableView->reloadData();
    // Cleared here so that a submit waiting on the keyboard does not carry over into a reload.
    wantToApply = false;
    // A submit waits on this observer while the keyboard is up; keyboardDidDisappear acts only
    // when wantToApply is set.
    keyboardObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::Keyboard::DidHideNotification, nullptr,
        [this](const foundation::Notification& notification) { keyboardDidDisappear(notification); });
}

// Looks inside dic's obj dictionary. A missing dic or key yields the shared absent value, so
// callers can read it without checks.
const nlohmann::json& ApplyforRefundVC::objValue(const char* key) const {
    if (!dic) {
        return foundation::absentValue();
    }
    return foundation::valueForKey(foundation::dictionaryForKey(*dic, "obj"), key);
}

bool ApplyforRefundVC::hasOrder() const {
    // Both the number and the item list must be present, matching the two order fields that
    // requestApply sends.
    return !foundation::textValue(objValue("orderNo")).empty() && objValue("orderItems").is_array();
}

// Reason picker.

void ApplyforRefundVC::layoutPicker() {
    const ui::Rect bounds = view()->bounds();
    // y is the view height plus the constant minus the picker height. With a height of 600, a
    // picker of 216 and a constant of 0, the picker sits at 384, flush with the bottom, and a
    // larger constant moves it further down.
    mPickerView->setFrame(ui::Rect{0, bounds.size.height + bottomCons.constant - MyPickerView1::kHeight,
                                   bounds.size.width, MyPickerView1::kHeight});
}

void ApplyforRefundVC::movePicker(double constant, double duration) {
    // The constant and the frame change inside one animation, so the picker slides rather than
    // jumps.
    ui::View::animateWithDuration(duration, [this, constant] {
        bottomCons.constant = constant;
        layoutPicker();
    });
}

void ApplyforRefundVC::endRemarkEditing() {
    // The table goes back to its resting position, editing ends, and the flag drops so that the
    // scroll and tap handlers stop reacting.
    changeViewOriginY(0);
    view()->endEditing(true);
    textViewEditing = false;
}

void ApplyforRefundVC::refundReasonTableViewCell2BtnClick(ui::Responder*) {
    if (textViewEditing) {
        endRemarkEditing();
    }
    // This is a toggle: only an exact kPickerShown counts as open, and any other position opens
    // the picker.
    if (bottomCons.constant == kPickerShown) {
        movePicker(kPickerHidden, kPickerHideSeconds);
    } else {
        movePicker(kPickerShown, kPickerShowSeconds);
    }
}

void ApplyforRefundVC::pickerView1CancelBtnClick(ui::Responder*) {
    movePicker(kPickerHidden, kPickerHideSeconds);
    // Cancel keeps whatever reason the picker already reported. The block is set again to the same
    // weak-capturing closure, and the reason row reloads to show selectedReason on its button.
    std::weak_ptr<ApplyforRefundVC> weakSelf = std::static_pointer_cast<ApplyforRefundVC>(shared_from_this());
    mPickerView->block = [weakSelf](MyPickerView1&, ui::Responder*, const std::string& selected) {
        if (auto self = weakSelf.lock()) {
            self->selectedReason = selected;
        }
    };
    mTableView->reloadSections({kReasonSection}, ui::TableView::RowAnimation::None);
}

// Remark editing.

void ApplyforRefundVC::textViewDidBeginEditing(ui::TextView&) {
    // Moves the table by kEditingOffset from its resting origin while the remark is being edited.
    changeViewOriginY(static_cast<long>(kEditingOffset));
    textViewEditing = true;
}

void ApplyforRefundVC::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // Only scrolls of this form's table end editing, and only while the remark is being edited.
    if (&scrollView != mTableView.get() || !textViewEditing) {
        return;
    }
    endRemarkEditing();
}

void ApplyforRefundVC::tapAction(ui::GestureRecognizer&) {
    view()->endEditing(true);
    changeViewOriginY(0);
    textViewEditing = false;
}

bool ApplyforRefundVC::shouldReceiveTouch(ui::GestureRecognizer&, ui::View&) {
    // Taps reach tapAction only while the remark is being edited, so rows and buttons get their
    // touches at all other times.
    return textViewEditing;
}

void ApplyforRefundVC::changeViewOriginY(long y) {
    ui::View::animateWithDuration(kMoveSeconds, [this, y] {
        ui::Rect frame = mTableView->frame();
        // x is forced to 0 and y is taken from tableTop_, so a call with 0 always returns the
        // table to the same place.
        frame.origin = ui::Point{0, tableTop_ + static_cast<double>(y)};
        mTableView->setFrame(frame);
    });
}

std::string ApplyforRefundVC::remarkText() const {
    auto cell = std::dynamic_pointer_cast<RefundReasonTableViewCell2>(
        mTableView->cellForRowAtIndexPath(IndexPath{kReasonSection, 0}));
    // When the table has no cell for the reason row, the remark sent is empty.
    return cell ? cell->mTextView->text() : std::string();
}

// Submitting.

void ApplyforRefundVC::commitApplyRefund(ui::Responder*) {
    // A form opened without the order (a failed fetch) has nothing to apply for.
    if (!hasOrder()) {
        TipAlert::show("数据加载失败");
        return;
    }
    if (!selectedReason) {
        TipAlert::show("请选择退款/退货原因");
        return;
    }
    // The application goes once the keyboard is down; a keyboard already down sends no did-hide to wait for.
    if (textViewEditing && ui::Keyboard::shared().isVisible()) {
        view()->endEditing(true);
        // requestApply then runs from keyboardDidDisappear once the hide notification arrives.
        wantToApply = true;
        return;
    }
    requestApply();
}

void ApplyforRefundVC::keyboardDidDisappear(const foundation::Notification&) {
    // A hide that no submit is waiting for, such as the user dismissing the keyboard, does
    // nothing.
    if (!wantToApply) {
        return;
    }
    wantToApply = false;
    requestApply();
}

void ApplyforRefundVC::requestApply() {
    // The hud stays up until handleApplyReply hides it.
    VomoLoadingView::sharedInstance().showLoadingHudTo(*view());
    // The body holds the order number, refund type "2", the remark as problemDescribe and the raw
    // orderItems array. problemType is added only when the chosen reason has a non-empty code.
    nlohmann::json body = {
        {"orderNo", foundation::textValue(objValue("orderNo"))},
        {"refundType", "2"},
        {"problemDescribe", remarkText()},
        {"aftersaleCommodities", objValue("orderItems")},
    };
    if (reasonsCodeDic && selectedReason) {
        if (auto found = reasonsCodeDic->find(*selectedReason);
            found != reasonsCodeDic->end() && !found->second.empty()) {
            body["problemType"] = found->second;
        }
    }
    const auto printed = [](const nlohmann::json& value) {
        // The replace handler puts the replacement character in place of invalid UTF-8 instead of
        // throwing, so a bad remark cannot abort the dump.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    foundation::logLine("commitApplyRefund->params :" + printed(body));
    // The whole body travels as one JSON text under "data", next to a callback of "0".
    const std::map<std::string, std::string> params = {{"data", printed(body)}, {"callback", "0"}};
    foundation::logLine("params2 :" + printed(nlohmann::json(params)));
    // The strong capture keeps the form alive until the reply is handled, even if the form is
    // popped in the meantime.
    auto self = std::static_pointer_cast<ApplyforRefundVC>(shared_from_this());
    requestManager->requestApplyToRefundWithDic(
        params, [self](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            self->handleApplyReply(reply, error);
        });
}

void ApplyforRefundVC::handleApplyReply(const nlohmann::json& reply,
                                        const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHudForView(*view());
    if (error) {
        TipAlert::show(error->localizedDescription());
        return;
    }
    if (!reply.is_object()) {
        TipAlert::show("数据加载失败");
        return;
    }
    // Stored so that the alert's button handler can decide whether to leave the form.
    code = foundation::textForKey(reply, "code");
    std::weak_ptr<ApplyforRefundVC> weakSelf = std::static_pointer_cast<ApplyforRefundVC>(shared_from_this());
    auto alert = ui::AlertView::create("温馨提示", foundation::textForKey(reply, "msg"), weakSelf, "确定");
    alert->setTag(kResultAlertTag);
    alert->show();
}

void ApplyforRefundVC::clickedButtonAtIndex(ui::AlertView& alertView, long) {
    // Only the result alert with code "0" leaves the form. Any other code just closes the alert.
    if (alertView.tag() != kResultAlertTag || code != "0") {
        return;
    }
    // Holds this controller while the pop removes it from the stack.
    auto keep = shared_from_this();
    if (auto* navigation = navigationController(); navigation != nullptr) {
        const auto& stack = navigation->viewControllers();
        // Pops to the second controller in the stack. With a single controller nothing pops, but
        // the list refresh is still posted.
        if (stack.size() > 1) {
            navigation->popToViewController(stack[1].get(), true);
        }
    }
    foundation::NotificationCenter::defaultCenter().post("RefreshMyOrderList");
}

// Table.

long ApplyforRefundVC::numberOfSectionsInTableView(ui::TableView&) {
    return 3;
}

long ApplyforRefundVC::numberOfRowsInSection(ui::TableView&, long section) {
    // The goods section has three rows: the merchant header, the goods strip and the fee line. The
    // other sections have one row each.
    return section == kApplyGoodsSection ? 3 : 1;
}

std::shared_ptr<ui::TableViewCell> ApplyforRefundVC::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                           IndexPath indexPath) {
    const auto dequeue = [&](const char* identifier) {
        return tableView.dequeueReusableCellWithIdentifier(identifier, indexPath);
    };
    if (indexPath.section == kOrderNoSection) {
        auto cell = std::static_pointer_cast<RefundOrderNoTableViewCell>(
            dequeue(RefundOrderNoTableViewCell::kReuseIdentifier));
        cell->orderNoLbl->setText("订单编号: " + foundation::textValue(objValue("orderNo")));
        return cell;
    }
    if (indexPath.section == kApplyGoodsSection) {
        if (indexPath.row == 0) {
            auto cell = std::static_pointer_cast<OrderConfirmGoodsItemHeaderCell>(
                dequeue(OrderConfirmGoodsItemHeaderCell::kReuseIdentifier));
            cell->confirmBtn->setHidden(true);
            cell->merchantNameLbl->setText(outletName.value_or(""));
            return cell;
        }
        if (indexPath.row == 1) {
            auto cell = std::static_pointer_cast<GoodsHorizontalTableViewCell>(
                dequeue(GoodsHorizontalTableViewCell::kReuseIdentifier));
            cell->setModelArray(goodsArray);
            return cell;
        }
        auto cell = std::static_pointer_cast<RefundFeeTableViewCell2>(
            dequeue(RefundFeeTableViewCell2::kReuseIdentifier));
        // Counts goods entries, not quantities: two items of three pieces each show as 2.
        cell->goodsNumLbl->setText("共" + std::to_string(goodsArray.size()) + "件商品");
        cell->amountTitleLbl->setText("订单金额:");
        cell->amountLbl->setText(feeTotal);
        return cell;
    }
    auto cell = std::static_pointer_cast<RefundReasonTableViewCell2>(
        dequeue(RefundReasonTableViewCell2::kReuseIdentifier));
    // Every dequeue points the row's delegates at this form again, so a reused cell always reports
    // here.
    cell->delegate = std::static_pointer_cast<ApplyforRefundVC>(shared_from_this());
    cell->mTextView->delegate = this;
    // Shows the chosen reason, or the placeholder until one is picked.
    cell->dropDownBtn->setTitle(selectedReason.value_or("退款/退货原因"), Control::Normal);
    return cell;
}

double ApplyforRefundVC::heightForRowAtIndexPath(ui::TableView&, IndexPath indexPath) {
    if (indexPath.section == kOrderNoSection) {
        return RefundOrderNoTableViewCell::kHeight;
    }
    if (indexPath.section == kApplyGoodsSection) {
        switch (indexPath.row) {
            case 0:
                return 40;
            case 1:
                return GoodsHorizontalTableViewCell::kHeight;
            default:
                return RefundFeeTableViewCell2::kHeight;
        }
    }
    return RefundReasonTableViewCell2::kHeight;
}

double ApplyforRefundVC::heightForHeaderInSection(ui::TableView&, long) {
    return kSectionHeaderHeight;
}

double ApplyforRefundVC::heightForFooterInSection(ui::TableView&, long section) {
    // Only the reason section has a footer, and it holds the submit button.
    return section == kReasonSection ? kFooterHeight : ui::TableView::kNoHeight;
}

std::shared_ptr<ui::View> ApplyforRefundVC::viewForFooterInSection(ui::TableView& tableView, long section) {
    // The footer is built anew on each call, and its button reaches the form through a weak
    // pointer.
    if (&tableView != mTableView.get() || section != kReasonSection) {
        return nullptr;
    }
    const double width = view()->bounds().size.width;
    auto footer = ui::View::create(ui::Rect{0, 0, width, kFooterHeight});
    footer->setBackgroundColor(Color::clearColor());
    auto button = ui::Button::create(ui::Button::ButtonType::Custom,
                                     ui::Rect{25, (kFooterHeight - 40) / 2, width - 50, 40});
    button->setBackgroundColor(Color::colorWithRGB255(225, 70, 50));
    button->setTitle(std::string("提交"), Control::Normal);
    button->setTitleColor(Color::whiteColor(), Control::Normal);
    button->titleLabel().font = ui::Font::systemFontOfSize(16);
    button->layer().cornerRadius = 4;
    std::weak_ptr<ApplyforRefundVC> weakSelf = std::static_pointer_cast<ApplyforRefundVC>(shared_from_this());
    button->addTarget(this, "commitApplyRefund:", Control::TouchUpInside, [weakSelf](Control& sender) {
        if (auto self = weakSelf.lock()) {
            self->commitApplyRefund(&sender);
        }
    });
    footer->addSubview(button);
    return footer;
}

void ApplyforRefundVC::didSelectRowAtIndexPath(ui::TableView& tableView, IndexPath indexPath) {
    // Rows only deselect; the form's actions come from their own buttons.
    tableView.deselectRowAtIndexPath(indexPath, true);
}

}  // namespace vomo
