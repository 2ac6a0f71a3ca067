/*
 * Builds and lays out the mall's bottom bar. The constructor creates every control. `setType`
 * stores the type, and the cart type also gets a styled container. Every `layoutSubviews` calls
 * `configMyToolbarView`, which removes the controls the type does not use, retitles the action
 * buttons, places the amount label, and puts the two action buttons at the main screen's right
 * edge. `setTotalMoney` writes a styled amount line for types 1 and 2. Select-all and both action
 * buttons share `btnClick`, which hands the tapped button and the type to the delegate.
 */
#include "app/Mall/QKB2CCustomToolbar.h"

#include <cstdio>
#include <sstream>

#include "app/Common/VomoCustomToolbarDelegate.h"
#include "app/Mall/QKB2CCustomStepper.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Values.h"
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

// Formats a rect as "{{x, y}, {w, h}}" for the log, for example {{0, 0}, {375, 667}}.
std::string rectText(const Rect& r) {
    std::ostringstream out;
    out << "{{" << r.x() << ", " << r.y() << "}, {" << r.width() << ", " << r.height() << "}}";
    return out.str();
}

// All horizontal placement uses this width, not the bar's own frame.
double mainScreenWidth() {
    return platform::ui::Screen::mainScreen().bounds().width();
}

// The tag is what lets the delegate tell the shared handler's buttons apart.
std::shared_ptr<Button> toolbarButton(long tag, const Rect& frame, const Color& background,
                                      const char* title) {
    auto button = Button::create(Button::ButtonType::Custom, frame);
    button->tag = tag;
    button->titleLabel().font = Font::systemFontOfSize(15);
    button->setBackgroundColor(background);
    button->setTitle(title, Control::Normal);
    return button;
}

}  // namespace

std::shared_ptr<QKB2CCustomToolbar> QKB2CCustomToolbar::create(const Rect& frame) {
    return std::make_shared<QKB2CCustomToolbar>(frame);
}

// A 44-point white container with a 0.75-point grey rule along its top, both stretching with the
// width.
QKB2CCustomToolbar::QKB2CCustomToolbar(const Rect& frame) : View(frame) {
    const double w = mainScreenWidth();
    cntrView = View::create(Rect(0, 0, w, 44));
    cntrView->autoresizingMask = FlexibleWidth;
    cntrView->setBackgroundColor(Color::whiteColor());
    addSubview(cntrView);
    auto topRule = View::create(Rect(0, 0, w, 0.75));
    topRule->autoresizingMask = FlexibleWidth;
    topRule->setBackgroundColor(Color::colorWithWhite(0.8, 1));
    cntrView->addSubview(topRule);

    // These starting frames put btn1 at x 150 and btn2 at x 235; the first layout pass replaces
    // them.
    stepper = QKB2CCustomStepper::create(Rect(0, 0, 150, 30));
    btn1 = toolbarButton(kBtn1Tag, Rect(150, 0, kButtonWidth, 44), Color::orangeColor(), "加入购物车");
    btn2 = toolbarButton(kBtn2Tag, Rect(235, 0, kButtonWidth, 44), Color::redColor(), "立即购买");
    // One handler serves btn1, btn2 and select-all.
    auto onTap = [this](Control& sender) { btnClick(static_cast<Button&>(sender)); };
    btn1->addTarget(this, "btnClick:", Control::TouchUpInside, Control::SimpleAction(onTap));
    btn2->addTarget(this, "btnClick:", Control::TouchUpInside, Control::SimpleAction(onTap));
    addSubview(btn1);
    addSubview(btn2);
    addSubview(stepper);

    moneyLbl = platform::ui::Label::create();
    moneyLbl->font = Font::systemFontOfSize(14);
    moneyLbl->textColor = Color::darkGrayColor();
    addSubview(moneyLbl);
    tipLbl = platform::ui::Label::create();
    tipLbl->font = Font::boldSystemFontOfSize(10);
    tipLbl->textColor = Color::darkGrayColor();
    tipLbl->setText("不含运费");
    addSubview(tipLbl);

    // The 35-point left inset moves the title clear of the mark, which runs from x 8.5 to 30.5.
    allSelectBtn = Button::create(Button::ButtonType::Custom, Rect(0, 0, 75, 44));
    allSelectBtn->tag = kAllSelectTag;
    allSelectBtn->contentHorizontalAlignment = Control::HorizontalAlignment::Left;
    allSelectBtn->contentEdgeInsets = {0, 35, 0, 0};
    allSelectBtn->titleLabel().font = Font::systemFontOfSize(14);
    allSelectBtn->setTitleColor(Color::darkGrayColor(), Control::Normal);
    allSelectBtn->setTitle("全选", Control::Normal);
    allSelectBtn->addTarget(this, "btnClick:", Control::TouchUpInside, Control::SimpleAction(onTap));
    addSubview(allSelectBtn);
    allSelectImgView = platform::ui::ImageView::create(Rect(8.5, 11, 22, 22));
    allSelectImgView->setImage(platform::ui::Image::imageNamed("qkb2c_选择2"));
    addSubview(allSelectImgView);
}

// Only the cart type (2) changes anything beyond the stored value. The blur is added only when the
// system version reads as 8 or more.
void QKB2CCustomToolbar::setType(long type) {
    type_ = type;
    if (type != 2)
        return;
    if (platform::foundation::doubleValue(platform::foundation::Device::current().systemVersion) >= 8) {
        cntrView->addSubview(platform::ui::VisualEffectView::create(
            platform::ui::VisualEffectView::BlurStyle::Light, cntrView->bounds()));
    }
    cntrView->setBackgroundColor(Color::colorWithWhite(0.95, 1));
}

void QKB2CCustomToolbar::layoutSubviews() {
    View::layoutSubviews();
    configMyToolbarView();
}

// Worked example with `btnCount` 2: the amount width is w − (2·85 − 85) − 15 = w − 100, which is
// 275 on a 375-point screen.
void QKB2CCustomToolbar::configMyToolbarView() {
    btnCount = 2;
    const double w = mainScreenWidth();
    const double places = static_cast<double>(btnCount);
    const double moneyWidth = w - (places * kButtonWidth - kButtonWidth) - 15;
    // Types 1, 2 and 3 drop the stepper. Types 1 and 2 also drop btn1 and turn btn2 orange. Types
    // 1 and 3 drop select-all. Type 3 keeps btn1, titled to cancel the order. Type 1's amount
    // fills the full height at x 15. Type 2 splits it into a 24-point amount line and the tip at y
    // 27.
    if (type_ == 1 || type_ == 2 || type_ == 3) {
        if (type_ != 3) {
            btn1->removeFromSuperview();
            btn2->setBackgroundColor(Color::orangeColor());
        }
        stepper->removeFromSuperview();
        if (type_ != 2) {
            allSelectBtn->removeFromSuperview();
            allSelectImgView->removeFromSuperview();
            btn2->setTitle("提交订单", Control::Normal);
            moneyLbl->setFrame(Rect(15, 0, moneyWidth, 44));
            if (type_ == 3) {
                btn1->setTitle("取消订单", Control::Normal);
                btn2->setTitle("去付款", Control::Normal);
            }
        } else {
            cntrView->layer().borderWidth = 0.5;
            cntrView->layer().borderColor = Color::lightGrayColor();
            btn2->setTitle("结算", Control::Normal);
            moneyLbl->setFrame(Rect(80, 0, moneyWidth, 24));
            tipLbl->setFrame(Rect(80, 27, moneyWidth, 10));
        }
    } else {
        moneyLbl->removeFromSuperview();
        allSelectBtn->removeFromSuperview();
        allSelectImgView->removeFromSuperview();
        btn1->setHidden(false);
        btn2->setHidden(false);
    }
    // Worked example on a 375-point screen: x = 375 − 2·85 = 205, so btn1 spans 205–290 and btn2
    // spans 290–375.
    const double x = w - places * kButtonWidth;
    platform::foundation::logLine("configMyToolbarView->[UIScreen mainScreen] :" +
                                  rectText(platform::ui::Screen::mainScreen().bounds()));
    platform::foundation::logLine("configMyToolbarView->self.frame :" + rectText(frame()));
    char xCoor[64];
    std::snprintf(xCoor, sizeof xCoor, "%f", x);
    platform::foundation::logLine(std::string("configMyToolbarView->xCoor :") + xCoor);
    btn1->setFrame(Rect(x, 0, kButtonWidth, 44));
    btn2->setFrame(Rect(x + kButtonWidth, 0, kButtonWidth, 44));
}

// The amount is stored even when it is not shown.
void QKB2CCustomToolbar::setTotalMoney(const std::string& money) {
    totalMoney_ = money;
    if (money.empty() || (type_ != 1 && type_ != 2))
        return;
    // `yen` is the position of "¥" in the text. Worked example for type 2 with "128.50": the text
    // "总计: ¥128.50" has length 11. Red 17-point runs from 4 for 7 characters. The "¥" at 4 and the
    // last two characters, "50", drop to 12 points.
    const std::string text = (type_ == 1 ? "应付总额: ¥" : "总计: ¥") + money;
    const std::size_t yen = type_ == 1 ? 6 : 4;
    platform::ui::AttributedString attributed(text);
    const std::size_t length = attributed.length();
    attributed.addForegroundColor(Color::redColor(), {yen, length - yen});
    attributed.addFont(Font::systemFontOfSize(17), {yen, length - yen});
    attributed.addFont(Font::systemFontOfSize(12), {yen, 1});
    attributed.addFont(Font::systemFontOfSize(12), {length - 2, 2});
    moneyLbl->setAttributedText(attributed);
}

// The type goes along with the button, so the delegate can tell the bars' identical tags apart.
void QKB2CCustomToolbar::btnClick(Button& button) {
    if (delegate != nullptr)
        delegate->VomoCustomToolbarBtnClickWithTag(button, type_);
}

}  // namespace vomo
