/*
 * Builds the address entry form cell in code and lays out its lines by hand. The constructor
 * creates the labels, fields, check image and toggle button and adds them to the content view.
 * awakeFromNib then tags the check image and connects the button to btnClick, which passes the tap
 * to the delegate if it still exists. layoutSubviews puts the address lines at fixed offsets and
 * the name, phone and toggle lines below kAddressLinesBottom, shifted by keyConstraint's constant.
 * The destructor disconnects the button from this cell.
 */
#include "app/Checkout/CartDeliveryAddressCell2.h"

#include <initializer_list>

#include "app/Checkout/CartDeliveryAddressCell2Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Rect;

namespace {

// This is the height of each label and field line, and the layout stacks lines in multiples of it.
constexpr double kLineHeight = 30;
/// The bottom of the address lines, from which `keyConstraint` places the name lines.
constexpr double kAddressLinesBottom = 70;

// This makes a left-column caption 70 points wide, the same width layoutSubviews gives it.
std::shared_ptr<platform::ui::Label> titleLabel(const std::string& text) {
    auto label = platform::ui::Label::create(Rect{10, 0, 70, kLineHeight});
    label->font = platform::ui::Font::systemFontOfSize(14);
    label->setText(text);
    return label;
}

// The placeholder doubles as the accessibility label. The tag tells the three fields apart (1000
// to 1002).
std::shared_ptr<platform::ui::TextField> entryField(const std::string& placeholder, long tag) {
    auto field = platform::ui::TextField::create();
    field->font = platform::ui::Font::systemFontOfSize(14);
    field->placeholder = placeholder;
    field->accessibilityLabel = placeholder;
    field->tag = tag;
    return field;
}

}  // namespace

CartDeliveryAddressCell2::CartDeliveryAddressCell2() : TableViewCell(Style::Default, kReuseIdentifier) {
    // The cell starts as wide as the screen and 190 tall. layoutSubviews later uses the cell's
    // actual bounds.
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 190});
    selectionStyle = SelectionStyle::None;
    addressTitleLbl = titleLabel("收货地址:");
    addressLbl = platform::ui::Label::create();
    addressLbl->font = platform::ui::Font::systemFontOfSize(14);
    addressLbl->numberOfLines = 1;
    detailAddrTF = entryField("详细地址(门牌号、楼层等)", kDetailAddressTag);
    nameTitleLbl = titleLabel("收货人:");
    nameTF = entryField("收货人姓名", kNameTag);
    phoneTF = entryField("收货人手机号", kPhoneTag);
    phoneTF->keyboardType = platform::ui::KeyboardType::PhonePad;
    checkImgV = platform::ui::ImageView::create(platform::ui::Image::imageNamed("选择2"));
    saveDefaultAddrBtn = Button::create(Button::ButtonType::Custom);
    saveDefaultAddrBtn->setTitle(std::string("设为默认地址"), Control::Normal);
    saveDefaultAddrBtn->setTitleColor(Color::darkGrayColor(), Control::Normal);
    saveDefaultAddrBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(13);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             addressTitleLbl, addressLbl, detailAddrTF, nameTitleLbl, nameTF, phoneTF, checkImgV,
             saveDefaultAddrBtn}) {
        contentView().addSubview(view);
    }
}

// The action added in awakeFromNib captures this, so the cell is removed as the button's target
// before it goes away.
CartDeliveryAddressCell2::~CartDeliveryAddressCell2() {
    saveDefaultAddrBtn->removeTarget(this);
}

void CartDeliveryAddressCell2::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<CartDeliveryAddressCell2>(); });
}

void CartDeliveryAddressCell2::awakeFromNib() {
    TableViewCell::awakeFromNib();
    checkImgV->tag = kCheckImageTag;
    saveDefaultAddrBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                                  [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
}

void CartDeliveryAddressCell2::btnClick(Button& sender) {
    // The delegate is held weakly, so a tap is dropped once the delegate is gone.
    if (auto target = delegate.lock()) {
        target->cartDeliveryAddressCell2BtnClick(sender);
    }
}

void CartDeliveryAddressCell2::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = bounds().size.width;
    addressTitleLbl->setFrame(Rect{10, 5, 70, kLineHeight});
    addressLbl->setFrame(Rect{85, 5, width - 95, kLineHeight});
    detailAddrTF->setFrame(Rect{85, 5 + kLineHeight, width - 95, kLineHeight});
    // With the default constant 11 the name line starts at 81. With -20 it starts at 50, moving up
    // into the space of the address lines.
    const double nameTop = kAddressLinesBottom + keyConstraint.constant;
    nameTitleLbl->setFrame(Rect{10, nameTop, 70, kLineHeight});
    nameTF->setFrame(Rect{85, nameTop, width - 95, kLineHeight});
    // The phone line sits 5 points below the name line, at nameTop + 35.
    phoneTF->setFrame(Rect{85, nameTop + kLineHeight + 5, width - 95, kLineHeight});
    // The image's top is nameTop + 75 and the button's is nameTop + 70. Both centres fall at
    // nameTop + 85, so they line up.
    checkImgV->setFrame(Rect{10, nameTop + 2 * kLineHeight + 15, 20, 20});
    saveDefaultAddrBtn->setFrame(Rect{35, nameTop + 2 * kLineHeight + 10, 120, kLineHeight});
}

}  // namespace vomo
