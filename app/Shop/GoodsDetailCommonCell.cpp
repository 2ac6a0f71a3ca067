/*
 * Lays out a 68-point price row at screen width: the goods name on top, then the sale price in
 * large red type with the list price beside it in smaller gray type. Every label starts empty.
 */
#include "app/Shop/GoodsDetailCommonCell.h"

#include "app/Common/LPLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Rect;

GoodsDetailCommonCell::GoodsDetailCommonCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(Rect{0, 0, width, 68});
    selectionStyle = SelectionStyle::None;
    title = ui::Label::create(Rect{15, 8, width - 30, 24});
    title->font = ui::Font::systemFontOfSize(16);
    title->textColor = ui::Color::darkGrayColor();
    // The sale price runs from x 15 to 135 and the list price starts at 140, leaving a 5-point
    // gap.
    priceLbl = ui::Label::create(Rect{15, 36, 120, 24});
    priceLbl->font = ui::Font::systemFontOfSize(22);
    priceLbl->textColor = ui::Color::redColor();
    originalPriceLbl = LPLabel::create(Rect{140, 40, 100, 18});
    originalPriceLbl->font = ui::Font::systemFontOfSize(13);
    originalPriceLbl->textColor = ui::Color::lightGrayColor();
    contentView().addSubview(title);
    contentView().addSubview(priceLbl);
    contentView().addSubview(originalPriceLbl);
}

}  // namespace vomo
