/*
 * Builds an 88-point cell for a new address with two 44-point rows. The first is a location row
 * whose transparent button covers the placeholder label; the second holds a detail-address text
 * field tagged kAddressFieldTag. awakeFromNib attaches the button's tap, which goes to the
 * delegate; the destructor removes that target.
 */
#include "app/Location/AddNewAddressCell1.h"

#include "app/Location/AddNewAddressCell1Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

AddNewAddressCell1::AddNewAddressCell1() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 88});
    selectionStyle = SelectionStyle::None;
    auto title = platform::ui::Label::create(Rect{15, 0, 70, 44});
    title->setText("所在位置");
    addressLbl = platform::ui::Label::create(Rect{90, 0, width - 120, 44});
    addressLbl->setText("点击选择收货地址");
    addressLbl->textColor = Color::lightGrayColor();
    // Spans from x 85 to the right edge, over the title's end and all of addressLbl, so a tap
    // anywhere on that row's value lands on it.
    addressBtn =
        platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{85, 0, width - 85, 44});
    addressBtn->accessibilityLabel = "选择地址";
    auto detailTitle = platform::ui::Label::create(Rect{15, 44, 70, 44});
    detailTitle->setText("详细地址");
    addressTF = platform::ui::TextField::create(Rect{90, 44, width - 105, 44});
    addressTF->placeholder = "街道、楼牌号等";
    // The tag lets other code find this field among views.
    addressTF->tag = kAddressFieldTag;
    // The order matters: the button is added after addressLbl, so it sits above the label and
    // receives the taps.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             title, addressLbl, addressBtn, detailTitle, addressTF}) {
        contentView().addSubview(view);
    }
}

AddNewAddressCell1::~AddNewAddressCell1() {
    // The button always exists, since the constructor creates it, so removing its target needs no
    // check.
    addressBtn->removeTarget(this);
}

void AddNewAddressCell1::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // The target is only added here, so until awakeFromNib runs, taps go nowhere. With no delegate
    // set, a tap is dropped.
    addressBtn->addTarget(this, "addressBtnClick:", Control::TouchUpInside, [this](Control& sender) {
        if (delegate != nullptr) {
            delegate->addNewAddressCell1BtnClick(static_cast<platform::ui::Button&>(sender));
        }
    });
}

}  // namespace vomo
