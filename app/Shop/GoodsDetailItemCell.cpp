/*
 * Builds a 44-high row with a 20-point picture at the left and a 14-point title beside it, sized
 * from the screen width at construction.
 */
#include "app/Shop/GoodsDetailItemCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;

GoodsDetailItemCell::GoodsDetailItemCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(ui::Rect{0, 0, width, 44});
    selectionStyle = SelectionStyle::None;
    img = ui::ImageView::create(ui::Rect{15, 12, 20, 20});
    // The title ends 15 points from the right edge: 45 + (width - 60) = width - 15.
    title = ui::Label::create(ui::Rect{45, 7, width - 60, 30});
    title->font = ui::Font::systemFontOfSize(14);
    title->textColor = ui::Color::darkGrayColor();
    contentView().addSubview(img);
    contentView().addSubview(title);
}

}  // namespace vomo
