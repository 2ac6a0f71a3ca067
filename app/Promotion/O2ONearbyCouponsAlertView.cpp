/*
 * Builds the 280-by-320 coupon detail card in code: a centred title, a large red amount label, a
 * read-only text view for the description and a red close button, all at fixed positions.
 * registerNib lets the view registry make the card by name, and a tap on close reaches the
 * delegate through btnClick.
 */
#include "app/Promotion/O2ONearbyCouponsAlertView.h"

#include "app/Promotion/O2ONearbyCouponsAlertViewDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TextView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

void O2ONearbyCouponsAlertView::registerNib() {
    platform::ui::Nib::registerNib(
        kNibName, [] { return platform::ui::Nib::Objects{std::make_shared<O2ONearbyCouponsAlertView>()}; });
}

O2ONearbyCouponsAlertView::O2ONearbyCouponsAlertView() : View(Rect(0, 0, 280, 320)) {
    setBackgroundColor(Color::whiteColor());
    layer().cornerRadius = 6;
    auto title = platform::ui::Label::create(Rect(0, 15, 280, 20));
    title->setText("优惠券详情");
    title->textAlignment = platform::ui::TextAlignment::Center;
    amountLbl = platform::ui::Label::create(Rect(20, 45, 240, 36));
    amountLbl->textAlignment = platform::ui::TextAlignment::Center;
    amountLbl->font = platform::ui::Font::boldSystemFontOfSize(26);
    amountLbl->textColor = Color::colorWithRGB255(251, 89, 101);
    descTextView = platform::ui::TextView::create(Rect(20, 90, 240, 170));
    descTextView->editable = false;
    closeBtn = Button::create(Button::ButtonType::Custom, Rect(90, 272, 100, 34));
    closeBtn->setTitle("关闭", Control::Normal);
    closeBtn->setTitleColor(Color::whiteColor(), Control::Normal);
    closeBtn->setBackgroundColor(Color::colorWithRGB255(251, 89, 101));
    addSubview(title);
    addSubview(amountLbl);
    addSubview(descTextView);
    addSubview(closeBtn);
}

// Detaches this card from the close button, so a button still held elsewhere no longer calls into
// a freed card.
O2ONearbyCouponsAlertView::~O2ONearbyCouponsAlertView() {
    closeBtn->removeTarget(this);
}

void O2ONearbyCouponsAlertView::layoutSubviews() {
    View::layoutSubviews();
    // The tap handler captures this card's own pointer, which is why the destructor must remove it
    // from the button.
    closeBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                        [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
}

void O2ONearbyCouponsAlertView::btnClick(Button& sender) {
    // The delegate is held weakly: once it is gone a tap does nothing, and the card never hides
    // itself.
    if (auto target = delegate.lock()) {
        target->O2ONearbyCouponsAlertViewBtnClick(sender);
    }
}

}  // namespace vomo
