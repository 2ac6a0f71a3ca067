/*
 * Builds the delivery-address row in code for one of two layouts, deciding in the constructor
 * which caption set is visible and how far down the name and address lines sit. Two local helpers
 * make system-font labels, and the captions add right alignment, dark gray and their text. Each
 * view is kept in a public field and added to the content view for the screens to fill.
 */
#include "app/Common/CartDeliveryAddressCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::TextAlignment;

namespace {

std::shared_ptr<Label> label(const Rect& frame, double fontSize) {
    auto view = Label::create(frame);
    view->font = Font::systemFontOfSize(fontSize);
    return view;
}

std::shared_ptr<Label> caption(const Rect& frame, std::string text) {
    auto view = label(frame, 13);
    view->textColor = Color::darkGrayColor();
    view->textAlignment = TextAlignment::Right;
    view->setText(std::move(text));
    return view;
}

}  // namespace

CartDeliveryAddressCell::CartDeliveryAddressCell(Layout layout, std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)), layout_(layout) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    layoutMargins = {};
    separatorInset = {};
    // The order layout sets a heading line above the name and address lines.
    const double top = layout == Layout::Order ? 36 : kCartAddressLineTop - 25;
    setFrame(Rect{0, 0, width, top + 60});

    headLbl = label(Rect{15, 8, width - 30, 20}, 15);
    nameLab = caption(Rect{0, top, 66, 20}, layout == Layout::Cart ? "收货人:" : "");
    nameTitleLbl = caption(Rect{0, top, 66, 20}, "");
    name = label(Rect{70, top, width / 2 - 70, 20}, 14);
    // The phone stops 40 points short of the right edge, which leaves room for the arrow at width
    // - 25.
    phone = label(Rect{width / 2, top, width / 2 - 40, 20}, 14);
    phone->textAlignment = TextAlignment::Right;
    addressLbl2 = caption(Rect{0, top + 25, 66, 20}, layout == Layout::Cart ? "收货地址:" : "");
    addressTitleLbl = caption(Rect{0, top + 25, 66, 20}, "");
    adress = label(Rect{70, top + 25, width - 140, 20}, 13);
    // No line limit, so a long address wraps within its width - 140 points.
    adress->numberOfLines = 0;
    arrowImgV = platform::ui::ImageView::create(Rect{width - 25, top + 15, 10, 16});
    arrowImgV->setImage(platform::ui::Image::imageNamed("查看箭头"));

    headLbl->setHidden(layout == Layout::Cart);
    nameTitleLbl->setHidden(layout == Layout::Cart);
    addressTitleLbl->setHidden(layout == Layout::Cart);
    nameLab->setHidden(layout == Layout::Order);
    addressLbl2->setHidden(layout == Layout::Order);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             headLbl, nameLab, nameTitleLbl, name, phone, addressLbl2, addressTitleLbl, adress, arrowImgV}) {
        contentView().addSubview(view);
    }
}

}  // namespace vomo
