/*
 * Builds a bottom action bar holding every control it might need, then on each layout pass strips
 * it down to what its type uses and pins the two action buttons to the right edge. Removed
 * controls are never added back, so the type must be set before the first layout pass. Taps on the
 * action buttons and on select-all reach the delegate with the current type, and setTotalMoney
 * formats the amount with a red tail for the types that show one.
 */
#include "app/Common/VomoCustomToolbar.h"

#include <cstdlib>
#include <sstream>

#include "app/Common/ScreenWidth.h"
#include "app/Common/VomoCustomStepper.h"
#include "app/Common/VomoCustomToolbarDelegate.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VisualEffectView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Font;
using platform::ui::Rect;

namespace {

constexpr double kButtonWidth = 85;

std::string describeRect(const Rect& r) {
    std::ostringstream out;
    out << "{{" << r.x() << ", " << r.y() << "}, {" << r.width() << ", " << r.height() << "}}";
    return out.str();
}

// Makes a 15-point action button with its tag, background and normal title; the caller wires its
// taps.
std::shared_ptr<Button> actionButton(long tag, const Rect& frame, const Color& background,
                                     const std::string& title) {
    auto button = Button::create(Button::ButtonType::Custom, frame);
    button->tag = tag;
    button->titleLabel().font = Font::systemFontOfSize(15);
    button->setBackgroundColor(background);
    button->setTitle(title, Control::Normal);
    return button;
}

}  // namespace

std::shared_ptr<VomoCustomToolbar> VomoCustomToolbar::create(const Rect& frame) {
    return std::make_shared<VomoCustomToolbar>(frame);
}

VomoCustomToolbar::VomoCustomToolbar(const Rect& frame) : View(frame) {
    const double w = screenWidth();
    cntrView = View::create(Rect(0, 0, w, 44));
    cntrView->autoresizingMask = FlexibleWidth;
    cntrView->setBackgroundColor(Color::whiteColor());
    addSubview(cntrView);
    auto topLine = View::create(Rect(0, 0, w, 0.75));
    topLine->autoresizingMask = FlexibleWidth;
    topLine->setBackgroundColor(Color::colorWithWhite(0.8));
    cntrView->addSubview(topLine);

    // configMyToolbarView re-places btn1 and btn2, so these starting frames hold only until the
    // first layout pass.
    stepper = VomoCustomStepper::create(Rect(0, 0, 150, 30));
    btn1 = actionButton(kBtn1Tag, Rect(150, 0, kButtonWidth, 44), Color::orangeColor(), "加入购物车");
    btn2 = actionButton(kBtn2Tag, Rect(235, 0, kButtonWidth, 44), Color::redColor(), "立即购买");
    moneyLbl = platform::ui::Label::create();
    moneyLbl->font = Font::systemFontOfSize(14);
    moneyLbl->textColor = Color::darkGrayColor();
    allSelectBtn = Button::create(Button::ButtonType::Custom, Rect(0, 0, kButtonWidth, 44));
    allSelectBtn->tag = kAllSelectTag;
    allSelectBtn->contentHorizontalAlignment = Control::HorizontalAlignment::Left;
    // The 40-point left inset leaves room for the 24-point selection image, which is a sibling
    // view at x 8.5, not a subview of the button.
    allSelectBtn->contentEdgeInsets = {0, 40, 0, 0};
    allSelectBtn->titleLabel().font = Font::systemFontOfSize(14);
    allSelectBtn->setTitleColor(Color::darkGrayColor(), Control::Normal);
    allSelectBtn->setTitle("全选", Control::Normal);
    allSelectImgView = platform::ui::ImageView::create(Rect(8.5, 10, 24, 24));
    allSelectImgView->setImage(platform::ui::Image::imageNamed("选择2"));

    // All three share one handler; the delegate tells them apart by tag (1000, 1001, 1002).
    for (const auto& button : {btn1, btn2, allSelectBtn}) {
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    }
    addSubview(btn1);
    addSubview(btn2);
    addSubview(stepper);
    addSubview(moneyLbl);
    addSubview(allSelectBtn);
    addSubview(allSelectImgView);
}

void VomoCustomToolbar::setType(long type) {
    type_ = type;
    if (type != 2)
        return;
    // Only the leading integer of the system version is compared, so "8.1" reads as 8 and gets the
    // blur; the light grey background is set either way.
    const std::string& version = platform::foundation::Device::current().systemVersion;
    if (std::atoi(version.c_str()) >= 8) {
        auto blur = platform::ui::VisualEffectView::create(platform::ui::VisualEffectView::BlurStyle::Light,
                                                           cntrView->bounds());
        cntrView->addSubview(blur);
    }
    cntrView->setBackgroundColor(Color::colorWithWhite(0.95));
}

void VomoCustomToolbar::configMyToolbarView() {
    btnCount = 2;
    const double w = screenWidth();
    // The money label gets the bar width less one button and a 15-point margin: on a 375-point
    // screen, 375 − (170 − 85) − 15 = 275.
    const double moneyWidth = w - (static_cast<double>(btnCount) * kButtonWidth - kButtonWidth) - 15;
    switch (type_) {
        case 1:
            btn1->removeFromSuperview();
            stepper->removeFromSuperview();
            allSelectBtn->removeFromSuperview();
            allSelectImgView->removeFromSuperview();
            btn2->setTitle("提交订单", Control::Normal);
            btn2->setBackgroundColor(Color::orangeColor());
            moneyLbl->setFrame(Rect(15, 0, moneyWidth, 44));
            break;
        // The cart keeps select-all and its image at the left, so its money label starts at x 90
        // instead of 15.
        case 2:
            btn1->removeFromSuperview();
            stepper->removeFromSuperview();
            btn2->setTitle("结算", Control::Normal);
            btn2->setBackgroundColor(Color::orangeColor());
            moneyLbl->setFrame(Rect(90, 0, moneyWidth, 44));
            cntrView->layer().borderWidth = 0.5;
            cntrView->layer().borderColor = Color::lightGrayColor();
            break;
        case 3:
            stepper->removeFromSuperview();
            allSelectBtn->removeFromSuperview();
            allSelectImgView->removeFromSuperview();
            btn1->setTitle("取消订单", Control::Normal);
            btn1->setBackgroundColor(Color::orangeColor());
            btn2->setTitle("去付款", Control::Normal);
            btn2->setBackgroundColor(Color::redColor());
            moneyLbl->setFrame(Rect(15, 0, moneyWidth, 44));
            break;
        // Goods detail and any unknown type keep the stepper and both action buttons and drop the
        // money and select-all parts.
        default:
            moneyLbl->removeFromSuperview();
            allSelectBtn->removeFromSuperview();
            allSelectImgView->removeFromSuperview();
            break;
    }
    // The buttons sit flush right: on a 375-point screen x is 205, so btn1 spans 205–290 and btn2
    // 290–375; a removed btn1 still gets its frame.
    const double x = w - static_cast<double>(btnCount) * kButtonWidth;
    btn1->setFrame(Rect(x, 0, kButtonWidth, 44));
    btn2->setFrame(Rect(x + kButtonWidth, 0, kButtonWidth, 44));
    std::ostringstream line;
    line << "configMyToolbarView screen:" << describeRect(platform::ui::Screen::mainScreen().bounds())
         << " frame:" << describeRect(frame()) << " x:" << x;
    platform::foundation::logLine(line.str());
}

void VomoCustomToolbar::setTotalMoney(const std::string& money) {
    totalMoney_ = money;
    // An empty amount is stored but leaves the label's text as it was.
    if (money.empty())
        return;
    std::string text;
    std::size_t redFrom = 0;
    if (type_ == 1) {
        text = "应付总额: ¥" + money;
        // Counting characters, the yen sign is at index 6 of "应付总额: ¥" and index 4 of "总计: ¥", so
        // colouring starts there.
        redFrom = 6;
    } else if (type_ == 2) {
        text = "总计: ¥" + money;
        redFrom = 4;
    } else {
        return;
    }
    platform::ui::AttributedString attributed(text);
    // The red range runs from the yen sign to the end: for type 2 and "12.50", "总计: ¥12.50" has
    // length 10 and the range is {4, 6}.
    const platform::ui::TextRange red{redFrom, attributed.length() - redFrom};
    attributed.addForegroundColor(Color::redColor(), red);
    attributed.addFont(Font::systemFontOfSize(17), red);
    moneyLbl->setAttributedText(attributed);
}

void VomoCustomToolbar::btnClick(Button& button) {
    // The type goes with the button because btn2's title and role change with the type.
    if (delegate != nullptr)
        delegate->VomoCustomToolbarBtnClickWithTag(button, type_);
}

}  // namespace vomo
