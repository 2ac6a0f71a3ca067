/*
 * Builds a 108-point table row for the seller: a heading, a shop icon, a seller-name label, a
 * two-line address label and a red-bordered contact button. The constructor sets no seller or
 * address text and gives the button no action. registerPrototype lets a table make the cell for
 * its reuse identifier.
 */
#include "app/Order/LifeServiceSellerInfoCell.h"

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

LifeServiceSellerInfoCell::LifeServiceSellerInfoCell() : TableViewCell(Style::Default, kReuseIdentifier) {
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect{0, 0, width, 108});
    selectionStyle = SelectionStyle::None;
    auto heading = platform::ui::Label::create(Rect{10, 8, width - 20, 20});
    heading->font = platform::ui::Font::systemFontOfSize(15);
    heading->setText("商家信息");
    auto icon = platform::ui::ImageView::create(Rect{10, 38, 20, 20});
    icon->setImage(platform::ui::Image::imageNamed("门店"));
    sellerLab = platform::ui::Label::create(Rect{35, 38, width - 45, 20});
    sellerLab->font = platform::ui::Font::systemFontOfSize(14);
    // The address is 115 points short of the right edge: on a 375-point screen it runs from 35 to
    // 260, leaving a 10-point gap before the button at 270.
    addressLab = platform::ui::Label::create(Rect{35, 62, width - 150, 36});
    addressLab->font = platform::ui::Font::systemFontOfSize(13);
    addressLab->textColor = Color::darkGrayColor();
    addressLab->numberOfLines = 2;
    // The button is 95 wide, 10 points from the right edge, and its 64–94 band lies inside the
    // address's 62–98 band.
    cellPhoneBtn = Button::create(Button::ButtonType::Custom, Rect{width - 105, 64, 95, 30});
    cellPhoneBtn->setTitle(std::string("联系商家"), Control::Normal);
    cellPhoneBtn->setTitleColor(Color::redColor(), Control::Normal);
    cellPhoneBtn->titleLabel().font = platform::ui::Font::systemFontOfSize(14);
    cellPhoneBtn->layer().borderColor = Color::redColor();
    cellPhoneBtn->layer().borderWidth = 0.5;
    cellPhoneBtn->layer().cornerRadius = 4;
    // Every view goes into contentView, not onto the cell itself.
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
             heading, icon, sellerLab, addressLab, cellPhoneBtn}) {
        contentView().addSubview(view);
    }
}

void LifeServiceSellerInfoCell::registerPrototype(platform::ui::TableView& tableView) {
    tableView.registerPrototype(
        kReuseIdentifier, [](const std::string&) { return std::make_shared<LifeServiceSellerInfoCell>(); });
}

}  // namespace vomo
