/*
 * Takes a coupon code from the shopper and asks the back end to activate it. The view is built in
 * code, and a text-change observer enables the button once the field holds kCodeLength characters.
 * A tap copies the field into couponNo and sends the request under a loading indicator. The reply
 * becomes either a tip or an alert with the back end's message, and its "code" is kept in `code`.
 * Dismissing that alert with code "0" tells the delegate and pops the page.
 */
#include "app/Promotion/ActivateCouponVC.h"

#include <nlohmann/json.hpp>

#include "app/Common/CustomTextField.h"
#include "app/Common/TipAlert.h"
#include "app/Common/TooFrequentAlert.h"
#include "app/Common/VomoLoadingView.h"
#include "app/Network/RequestManager.h"
#include "app/Promotion/ActivateCouponVCDelegate.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Values.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace vomo {

namespace foundation = platform::foundation;
namespace ui = platform::ui;
using ui::Color;

// The field and the button sit 15 points in from each side and stretch with the width; the
// button's tap runs activateBtnClick.
void ActivateCouponVC::loadView() {
    BaseViewController::loadView();
    auto& root = *view();
    root.setBackgroundColor(Color::colorWithRGB255(245, 245, 246));
    const double width = root.bounds().width();
    couponNoTF = CustomTextField::create(ui::Rect{15, 84, width - 30, 44});
    couponNoTF->autoresizingMask = ui::View::FlexibleWidth;
    couponNoTF->setBackgroundColor(Color::whiteColor());
    couponNoTF->placeholder = "请输入优惠码";
    root.addSubview(couponNoTF);
    activateBtn = ui::Button::create(ui::Button::ButtonType::Custom, ui::Rect{15, 148, width - 30, 44});
    activateBtn->autoresizingMask = ui::View::FlexibleWidth;
    activateBtn->setTitle(std::string("立即激活"), ui::Control::Normal);
    activateBtn->setTitleColor(Color::whiteColor(), ui::Control::Normal);
    activateBtn->setBackgroundColor(Color::lightGrayColor());
    activateBtn->addTarget(this, "activateBtnClick:", ui::Control::TouchUpInside,
                           [this](ui::Control&) { activateBtnClick(); });
    root.addSubview(activateBtn);
}

void ActivateCouponVC::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("激活优惠券");
    activateBtn->layer().cornerRadius = 4;
    activateBtn->layer().masksToBounds = true;
    activateBtn->setEnabled(false);
    // The observer takes change notifications from every text field, not only this page's, which
    // is why textFieldEditChanged filters by sender.
    editObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::TextField::TextDidChangeNotification, nullptr,
        [this](const foundation::Notification& notification) { textFieldEditChanged(notification); });
}

void ActivateCouponVC::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    requestManager->cancel();
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
}

void ActivateCouponVC::textFieldEditChanged(const foundation::Notification& notification) {
    if (notification.object() != couponNoTF.get()) {
        return;
    }
    // Length is counted in UTF-16 units: with 17 typed the button is grey and disabled, and with
    // 18 or more it is pink and enabled. Deleting back below 18 disables it again.
    if (foundation::utf16Length(couponNoTF->text()) < kCodeLength) {
        activateBtn->setBackgroundColor(Color::lightGrayColor());
        activateBtn->setEnabled(false);
    } else {
        activateBtn->setBackgroundColor(Color::colorWithRed(1.0, 0.391, 0.449));
        activateBtn->setEnabled(true);
    }
}

void ActivateCouponVC::activateBtnClick() {
    // The code is copied at the tap, so the request and couponNo hold what the field held at that
    // moment.
    couponNo = couponNoTF->text();
    view()->endEditing(true);
    requestActivateCoupon();
}

void ActivateCouponVC::requestActivateCoupon() {
    hudView_ = VomoLoadingView::sharedInstance().showLoadingHudOver(*this);
    // The reply holds the page weakly, so a reply that comes after the page is gone is dropped
    // without touching the UI.
    std::weak_ptr<ActivateCouponVC> weakSelf = std::static_pointer_cast<ActivateCouponVC>(shared_from_this());
    requestManager->requestActivateCouponWithDistributeNoOrCouponNo(
        couponNo, std::string(), std::string("couponsNo"),
        [weakSelf](const nlohmann::json& reply, const std::optional<foundation::Error>& error) {
            if (auto self = weakSelf.lock()) {
                self->handleReply(reply, error);
            }
        });
}

void ActivateCouponVC::handleReply(const nlohmann::json& reply,
                                   const std::optional<foundation::Error>& error) {
    VomoLoadingView::sharedInstance().hideLoadingHud(hudView_);
    // A transport error, or a reply that is not a JSON object, ends here. The too-frequent alert
    // comes first; otherwise a tip shows the error's text, or empty text when a bad reply came
    // without an error.
    if (error || !reply.is_object()) {
        if (!TooFrequentAlert::showIfTooFrequent(error)) {
            TipAlert::show(error ? error->localizedDescription() : std::string());
        }
        return;
    }
    // `code` is stored before the alert shows so the alert's dismissal can read it.
    const auto& replyCode = foundation::valueForKey(reply, "code");
    code = replyCode.is_string()   ? replyCode.get<std::string>()
           : replyCode.is_number() ? replyCode.dump()
                                   : "";
    // The back end's message is shown whatever the code. This page is the alert's delegate, and
    // the tag lets clickedButtonAtIndex tell this alert from others.
    auto alert = ui::AlertView::create("温馨提示", foundation::textForKey(reply, "msg"),
                                       std::static_pointer_cast<ui::AlertViewDelegate>(
                                           std::static_pointer_cast<ActivateCouponVC>(shared_from_this())),
                                       "确定", {});
    alert->setTag(kReplyAlertTag);
    alert->show();
}

void ActivateCouponVC::clickedButtonAtIndex(ui::AlertView& alertView, long) {
    // Only the back end's success code counts: a code that is no number is no success.
    if (alertView.tag() != kReplyAlertTag || code != "0") {
        return;
    }
    // The delegate is held weakly and is skipped if it is already gone; the page still pops.
    if (auto told = delegate.lock()) {
        told->activateCouponStatus(true);
    }
    if (auto* stack = navigationController()) {
        // The pop lets this page go while its alert is still calling it.
        auto keep = shared_from_this();
        stack->popViewControllerAnimated(true);
    }
}

}  // namespace vomo
