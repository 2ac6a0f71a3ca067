/*
 * Builds the order detail's bottom bar in code: a red total on the left and three rounded buttons
 * on the right, the screen's width wide and 49 points tall. The constructor makes the views and
 * layoutSubviews places them. drawRect runs once to hide, round and connect the buttons. setDic
 * reads a detail reply's "code" and, from "obj", feeTotal, paymentState, paymentType and
 * basicState to decide which buttons show. Taps go through btnClick to the delegate while it still
 * exists.
 */
#include "app/Order/BottomBarView.h"

#include <nlohmann/json.hpp>

#include "app/Order/BottomBarViewDelegate.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace foundation = platform::foundation;
using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

namespace {

constexpr double kBarButtonWidth = 85;
constexpr double kBarButtonHeight = 33;
constexpr double kEdge = 8;

std::shared_ptr<Button> barButton(long tag, const char* title, Color background) {
    // The x of 0 is replaced in layoutSubviews; a y of 8 centres the 33-point button in the
    // 49-point bar.
    auto button = Button::create(Button::ButtonType::Custom, Rect{0, 8, kBarButtonWidth, kBarButtonHeight});
    button->tag = tag;
    button->setTitle(std::string(title), Control::Normal);
    button->setTitleColor(Color::whiteColor(), Control::Normal);
    button->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
    button->setBackgroundColor(background);
    return button;
}

/// A reply value "as a number": its integer or decimal value, a missing one 0.
double number(const nlohmann::json& value) {
    return foundation::doubleValue(value);
}

}  // namespace

BottomBarView::BottomBarView()
    : View(Rect{0, 0, platform::ui::Screen::mainScreen().bounds().size.width, kHeight}) {
    setBackgroundColor(Color::colorWithWhite(1, 0.6));
    const double width = bounds().size.width;
    // The total takes the left half less a 15-point inset: on a 375-point screen it runs from x 15
    // for 172.5 points.
    totalPriceLbl = platform::ui::Label::create(Rect{15, 0, width / 2 - 15, kHeight});
    totalPriceLbl->font = platform::ui::Font::boldSystemFontOfSize(17);
    totalPriceLbl->textColor = Color::redColor();
    cancelBtn = barButton(kCancelTag, "取消订单", Color::grayColor());
    goPayBtn = barButton(kPayTag, "去付款", Color::redColor());
    confirmBtn = barButton(kConfirmTag, "确认完成", Color::redColor());
    addSubview(totalPriceLbl);
    addSubview(cancelBtn);
    addSubview(goPayBtn);
    addSubview(confirmBtn);
    setNeedsLayout();
}

BottomBarView::~BottomBarView() {
    // The targets drawRect attached hold lambdas capturing this, so they are detached before the
    // bar goes.
    for (const auto& button : {cancelBtn, goPayBtn, confirmBtn}) {
        button->removeTarget(this);
    }
}

void BottomBarView::registerNib() {
    platform::ui::Nib::registerNib(
        kNibName, [] { return platform::ui::Nib::Objects{std::make_shared<BottomBarView>()}; });
}

void BottomBarView::layoutSubviews() {
    // Layout also runs the one-time setup, so the buttons are hidden and connected even if no
    // reply ever comes; drawn_ makes later calls do nothing.
    drawRect(bounds());
    const double width = bounds().size.width;
    // Pay and confirm share one slot at the right edge: on a 375-point bar, x = 375 - 8 - 85 =
    // 282.
    goPayBtn->setFrame(Rect{width - kEdge - kBarButtonWidth, 8, kBarButtonWidth, kBarButtonHeight});
    confirmBtn->setFrame(Rect{width - kEdge - kBarButtonWidth, 8, kBarButtonWidth, kBarButtonHeight});
    // With trailingCons at 101 the cancel button sits at x 189, 8 points left of the pay slot; at
    // 8 it takes the pay slot itself, x 282.
    cancelBtn->setFrame(
        Rect{width - trailingCons.constant - kBarButtonWidth, 8, kBarButtonWidth, kBarButtonHeight});
}

void BottomBarView::drawRect(const Rect&) {
    if (drawn_) {
        return;
    }
    drawn_ = true;
    for (const auto& button : {cancelBtn, goPayBtn, confirmBtn}) {
        button->setHidden(true);
        button->layer().cornerRadius = 4;
        button->layer().masksToBounds = true;
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    }
}

void BottomBarView::btnClick(Button& sender) {
    // The delegate is weak: once it is gone a tap is dropped.
    if (auto target = delegate.lock()) {
        target->bottomBarViewBtnClick(sender);
    }
}

void BottomBarView::setDic(const nlohmann::json& reply) {
    drawRect(bounds());
    const auto& code = foundation::valueForKey(reply, "code");
    // A reply that is not an object, or whose code is "onlogin" or "-1", hides only cancel and the
    // total; pay and confirm stay as earlier replies left them.
    if (!reply.is_object() || foundation::textEquals(code, "onlogin") || foundation::textEquals(code, "-1")) {
        cancelBtn->setHidden(true);
        totalPriceLbl->setHidden(true);
        return;
    }
    // Any other code except "0" leaves the bar untouched.
    if (!foundation::textEquals(code, "0")) {
        return;
    }
    const auto& obj = foundation::dictionaryForKey(reply, "obj");
    const auto& feeTotal = foundation::valueForKey(obj, "feeTotal");
    totalPriceLbl->setHidden(false);
    totalPriceLbl->setText("¥" + foundation::priceText(feeTotal));

    // A missing state reads as 0, so a reply without paymentState is handled as unpaid.
    const double basicState = number(foundation::valueForKey(obj, "basicState"));
    const double paymentState = number(foundation::valueForKey(obj, "paymentState"));
    if (paymentState == 0) {
        const double paymentType = number(foundation::valueForKey(obj, "paymentType"));
        // Cash on delivery and payment in the shop are not paid here, nor is an order with nothing to pay.
        if (number(feeTotal) != 0 && paymentType != 2 && paymentType != 3) {
            goPayBtn->setHidden(false);
        } else {
            goPayBtn->setHidden(true);
            trailingCons.constant = kCancelAtEdge;
            setNeedsLayout();
        }
        cancelBtn->setHidden(false);
    } else if (paymentState == 1) {
        goPayBtn->setHidden(true);
        cancelBtn->setHidden(true);
        if (isLifeService) {
            if (serviceState == "1" || serviceState == "2" || basicState == 3) {
                confirmBtn->setHidden(false);
            }
            if (basicState == 1 || serviceState == "0" || serviceState == "3") {
                confirmBtn->setHidden(true);
            }
        }
    }
    // basicState 2 hides all three buttons whatever the payment state; the total stays shown.
    if (basicState == 2) {
        cancelBtn->setHidden(true);
        goPayBtn->setHidden(true);
        confirmBtn->setHidden(true);
    }
}

}  // namespace vomo
