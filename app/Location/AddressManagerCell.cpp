/*
 * Lays out a saved-address card in code at the full screen width and 100 points high.
 * `showAddress` fills the card from a model. The three action buttons share one tap handler, which
 * passes the tapped button on to the delegate. The button's tag is how the delegate tells the
 * buttons apart.
 */
#include "app/Location/AddressManagerCell.h"

#include "app/Location/AddressManagerCellDelegate.h"
#include "app/Models/LocationModel.h"
#include "platform/foundation/Values.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

namespace {

// Gives the three action buttons the same style: dark grey 14-point titles on a custom button.
std::shared_ptr<Button> cardButton(const std::string& title, const Rect& frame) {
    auto button = Button::create(Button::ButtonType::Custom, frame);
    button->setTitle(title, Control::Normal);
    button->setTitleColor(Color::darkGrayColor(), Control::Normal);
    button->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
    return button;
}

}  // namespace

AddressManagerCell::AddressManagerCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 100});
    selectionStyle = SelectionStyle::None;
    // The name fills the left half and the phone the right half, aligned right. The address takes
    // up to two lines below them.
    nameLbl = platform::ui::Label::create(Rect{15, 8, width / 2 - 15, 20});
    phoneLbl = platform::ui::Label::create(Rect{width / 2, 8, width / 2 - 15, 20});
    phoneLbl->textAlignment = platform::ui::TextAlignment::Right;
    addressLbl = platform::ui::Label::create(Rect{15, 32, width - 30, 30});
    addressLbl->numberOfLines = 2;
    addressLbl->font = platform::ui::Font::systemFontOfSize(14);
    addressLbl->textColor = Color::darkGrayColor();
    defaultImgV = platform::ui::ImageView::create(Rect{15, 70, 20, 20});
    setDefaultAddrBtn = cardButton("默认地址", Rect{38, 65, 90, 30});
    editBtn = cardButton("编辑", Rect{width - 140, 65, 60, 30});
    deleteBtn = cardButton("删除", Rect{width - 75, 65, 60, 30});
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             nameLbl, phoneLbl, addressLbl, defaultImgV, setDefaultAddrBtn, editBtn, deleteBtn}) {
        contentView().addSubview(view);
    }
}

AddressManagerCell::~AddressManagerCell() {
    // The targets are removed so that a button outliving the cell cannot call back into it.
    for (const auto& button : {setDefaultAddrBtn, editBtn, deleteBtn}) {
        button->removeTarget(this);
    }
}

void AddressManagerCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    setDefaultAddrBtn->tag = kSetDefaultTag;
    editBtn->tag = kEditTag;
    deleteBtn->tag = kDeleteTag;
    // Each button calls `btnClick` with itself, so the tag set just above is what the delegate
    // sees.
    for (const auto& button : {setDefaultAddrBtn, editBtn, deleteBtn}) {
        button->addTarget(this, "btnClick:", Control::TouchUpInside,
                          [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    }
}

void AddressManagerCell::showAddress(const LocationModel& address) {
    nameLbl->setText(address.realName.value_or(""));
    phoneLbl->setText(address.cellphone.value_or(""));
    addressLbl->setText(address.address.value_or(""));
    // Treats the address as the default only when "isdefault" parses as the integer 1. The card
    // then shows the "选择" image, and any other value shows "选择2".
    const bool isDefault = platform::foundation::integerValue(address.isdefault.value_or("")) == 1;
    defaultImgV->setImage(platform::ui::Image::imageNamed(isDefault ? "选择" : "选择2"));
}

void AddressManagerCell::btnClick(Button& sender) {
    // With no delegate set, a tap is ignored.
    if (delegate != nullptr) {
        delegate->addressManagerCellBtnClick(sender);
    }
}

}  // namespace vomo
