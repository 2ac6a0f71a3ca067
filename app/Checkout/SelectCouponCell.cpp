/*
 * Builds the order's coupon row in code: a fixed caption, a right-aligned red saving label, the
 * check image with a tap button over it at the right, and a hidden white view of the row's full
 * size holding the notice label. The image and button are placed from the screen width minus the
 * disclosure mark's width. awakeFromNib tags the image and sends the button's taps to btnClick,
 * which forwards them to the delegate while it still exists; the destructor removes that target
 * again.
 */
#include "app/Checkout/SelectCouponCell.h"

#include "app/Checkout/SelectCouponCellDelegate.h"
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

namespace {

/// The width the table gives the disclosure mark.
constexpr double kCouponAccessoryWidth = 33;

}  // namespace

SelectCouponCell::SelectCouponCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    auto title = platform::ui::Label::create(Rect{10, 12, 80, 20});
    title->font = platform::ui::Font::systemFontOfSize(14);
    title->setText("优惠券");
    // The check image and its button stay clear of the disclosure mark the usable row shows.
    const double room = width - kCouponAccessoryWidth;
    descLbl = platform::ui::Label::create(Rect{90, 12, room - 125, 20});
    descLbl->font = platform::ui::Font::systemFontOfSize(14);
    descLbl->textColor = Color::redColor();
    descLbl->textAlignment = platform::ui::TextAlignment::Right;
    checkimgV = platform::ui::ImageView::create(Rect{room - 28, 12, 20, 20});
    checkimgV->setImage(platform::ui::Image::imageNamed("选择2"));
    useCouponBtn = Button::create(Button::ButtonType::Custom, Rect{room - 45, 0, 45, 44});
    useCouponBtn->accessibilityLabel = "使用优惠券";
    // The notice view covers the whole row and starts hidden; it gets its own tip label rather
    // than reusing descLbl.
    useCouponV = platform::ui::View::create(Rect{0, 0, width, 44});
    useCouponV->setBackgroundColor(Color::whiteColor());
    useCouponV->setHidden(true);
    useCouponTipLbl = platform::ui::Label::create(Rect{90, 12, width - 100, 20});
    useCouponTipLbl->font = platform::ui::Font::systemFontOfSize(13);
    useCouponTipLbl->textColor = Color::darkGrayColor();
    useCouponTipLbl->textAlignment = platform::ui::TextAlignment::Right;
    useCouponV->addSubview(useCouponTipLbl);
    contentView().addSubview(title);
    contentView().addSubview(descLbl);
    contentView().addSubview(checkimgV);
    contentView().addSubview(useCouponBtn);
    contentView().addSubview(useCouponV);
}

// The button's handler captures the raw this, so the cell stops being its target before it is
// destroyed.
SelectCouponCell::~SelectCouponCell() {
    useCouponBtn->removeTarget(this);
}

void SelectCouponCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(kReuseIdentifier,
                                [](const std::string&) { return std::make_shared<SelectCouponCell>(); });
}

void SelectCouponCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    checkimgV->tag = kCheckImageTag;
    // Registers this cell as the target; the lambda casts the sender to Button because only
    // useCouponBtn is connected here.
    useCouponBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                            [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
}

// The tap is passed on only while the delegate is alive; with none set or one already gone it is
// dropped.
void SelectCouponCell::btnClick(Button& sender) {
    if (auto target = delegate.lock()) {
        target->selectCouponCellBtnClick(sender);
    }
}

}  // namespace vomo
