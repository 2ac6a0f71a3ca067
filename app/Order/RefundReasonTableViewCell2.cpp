/*
 * Builds the refund form's reason cell: a caption, a bordered button whose taps go to the
 * delegate, a down-arrow over the button's right end, and a placeholder text view for the remark.
 * The constructor only makes and places the views. Borders, the placeholder and the button's
 * target are set only when awakeFromNib runs. A tap then reaches btnClick, which forwards it while
 * the weakly held delegate still exists.
 */
#include "app/Order/RefundReasonTableViewCell2.h"

#include "app/Common/UIPlaceHolderTextView.h"
#include "app/Order/RefundReasonTableViewCell2Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

RefundReasonTableViewCell2::RefundReasonTableViewCell2() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, kHeight});
    selectionStyle = SelectionStyle::None;
    auto caption = platform::ui::Label::create(Rect{10, 10, width - 20, 20});
    caption->font = platform::ui::Font::systemFontOfSize(14);
    caption->setText("申请原因");
    dropDownBtn = Button::create(Button::ButtonType::Custom, Rect{10, 36, width - 20, 36});
    dropDownBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
    // The arrow is 16 points square at width - 36, inside the button's right end at width - 10,
    // and centred in the button's height (46 to 62 within 36 to 72).
    arrowImgV = platform::ui::ImageView::create(Rect{width - 36, 46, 16, 16});
    arrowImgV->setImage(platform::ui::Image::imageNamed("arrow_down"));
    // The remark box starts 12 points below the button and runs from y 84 to 179.
    mTextView = UIPlaceHolderTextView::create(Rect{10, 84, width - 20, 95});
    mTextView->font = platform::ui::Font::systemFontOfSize(14);
    // The arrow is added after the button, so it is drawn on top of it.
    contentView().addSubview(caption);
    contentView().addSubview(dropDownBtn);
    contentView().addSubview(arrowImgV);
    contentView().addSubview(mTextView);
}

// The button's target holds a lambda that captures this; it is removed here so the button cannot
// call back into a destroyed cell.
RefundReasonTableViewCell2::~RefundReasonTableViewCell2() {
    dropDownBtn->removeTarget(this);
}

void RefundReasonTableViewCell2::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<RefundReasonTableViewCell2>(); });
}

// A cell that never gets this call keeps a plain, borderless button that sends nothing to the
// delegate.
void RefundReasonTableViewCell2::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // One light grey is shared by the remark box's border and the button's border.
    const Color border = Color::colorWithWhite(0.8);
    mTextView->layer().borderWidth = 1;
    mTextView->layer().borderColor = border;
    mTextView->layer().cornerRadius = 5;
    mTextView->setPlaceholder("备注");
    // The driver and accessibility find the remark field by its placeholder's word.
    mTextView->accessibilityLabel = "备注";
    dropDownBtn->layer().cornerRadius = 4;
    dropDownBtn->layer().borderWidth = 1;
    dropDownBtn->layer().borderColor = border;
    dropDownBtn->setTitleColor(Color::lightGrayColor(), Control::Normal);
    // Each TouchUpInside calls btnClick with the button itself as the sender.
    dropDownBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                           [this](Control& sender) { btnClick(&sender); });
}

// delegate is weak: once its owner is gone, lock yields null and the tap is dropped. Otherwise the
// sender is passed on unchanged.
void RefundReasonTableViewCell2::btnClick(platform::ui::Responder* sender) {
    if (auto target = delegate.lock()) {
        target->refundReasonTableViewCell2BtnClick(sender);
    }
}

}  // namespace vomo
