/*
 * Builds in code the table row that shows one saved delivery address, placing every subview
 * against the main screen's width. The constructor creates and adds all views, awakeFromNib rounds
 * and hides the cart badge, and showAddress fills only the three text labels. The mark image, the
 * out-of-range note and the background are left to the picker that dequeues the row.
 */
#include "app/Location/SelectDeliveryAddressCell.h"

#include "app/Models/LocationModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;

SelectDeliveryAddressCell::SelectDeliveryAddressCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // The interface file's layout: the mark on the left, name and phone on the first line, the address
    // under them, the out-of-range note and the cart badge on the right.
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    // Everything below is placed for a 60-point row; a picker that asks for a taller row leaves
    // these subviews where they are, with the extra height below the address line.
    setFrame(Rect{{0, 0}, {width, 60}});
    auto& content = contentView();
    content.setFrame(bounds());

    checkBtn = platform::ui::Button::create(platform::ui::Button::ButtonType::Custom, Rect{{0, 0}, {40, 60}});
    // With interaction off, a tap on the mark falls through to the row, so it selects the row
    // instead of being taken by the button.
    checkBtn->userInteractionEnabled = false;
    checkImg = platform::ui::ImageView::create(Rect{{12, 20}, {20, 20}});
    name = platform::ui::Label::create(Rect{{40, 8}, {100, 20}});
    name->font = Font::systemFontOfSize(15);
    phone = platform::ui::Label::create(Rect{{145, 8}, {120, 20}});
    phone->font = Font::systemFontOfSize(15);
    address = platform::ui::Label::create(Rect{{40, 32}, {width - 120, 20}});
    address->font = Font::systemFontOfSize(13);
    address->textColor = Color::darkGrayColor();
    outOfRangeLbl = platform::ui::Label::create(Rect{{width - 85, 32}, {80, 20}});
    outOfRangeLbl->font = Font::systemFontOfSize(12);
    outOfRangeLbl->textColor = Color::redColor();
    outOfRangeLbl->setText("超出配送范围");
    // Only the shop's own address picker knows a delivery range; it shows the label where it applies.
    outOfRangeLbl->setHidden(true);
    // On a 375-point screen the icon spans x 335 to 359 and y 18 to 42, and the badge x 349 to
    // 365, y 12 to 28, so the badge sits over the icon's top-right corner.
    cartIconImgView = platform::ui::ImageView::create(Rect{{width - 40, 18}, {24, 24}});
    cartQuantity = platform::ui::Label::create(Rect{{width - 26, 12}, {16, 16}});
    cartQuantity->font = Font::systemFontOfSize(10);

    content.addSubview(checkBtn);
    content.addSubview(checkImg);
    content.addSubview(name);
    content.addSubview(phone);
    content.addSubview(address);
    content.addSubview(outOfRangeLbl);
    content.addSubview(cartIconImgView);
    content.addSubview(cartQuantity);
}

void SelectDeliveryAddressCell::awakeFromNib() {
    TableViewCell::awakeFromNib();
    // Half the 16-point width gives a radius of 8, turning the square badge into a circle;
    // clipping cuts its background to that circle.
    cartQuantity->layer().cornerRadius = cartQuantity->frame().size.width / 2;
    cartQuantity->setClipsToBounds(true);
    cartQuantity->setHidden(true);
    cartIconImgView->setHidden(true);
}

void SelectDeliveryAddressCell::showAddress(const LocationModel& record) {
    // Missing fields become empty text, which also clears what a reused row showed for its
    // previous address.
    name->setText(record.realName.value_or(""));
    phone->setText(record.cellphone.value_or(""));
    address->setText(record.address.value_or(""));
}

}  // namespace vomo
