/*
 * Builds a 44-point header row: a background picture that fills the cell and a 15-point dark grey
 * title inset 15 points. Both stretch with the cell's width.
 */
#include "app/Shop/HomeGoodsHeaderCell2.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Rect;

HomeGoodsHeaderCell2::HomeGoodsHeaderCell2(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect{0, 0, 320, 44});
    imgView = ui::ImageView::create(Rect{0, 0, 320, 44});
    imgView->autoresizingMask = FlexibleWidth | FlexibleHeight;
    titleLbl = ui::Label::create(Rect{15, 0, 290, 44});
    titleLbl->font = ui::Font::systemFontOfSize(15);
    titleLbl->textColor = ui::Color::darkGrayColor();
    titleLbl->autoresizingMask = FlexibleWidth;
    contentView().addSubview(imgView);
    contentView().addSubview(titleLbl);
    // Called directly because the cell is built in code, so the light grey background from
    // `awakeFromNib` is applied here too.
    awakeFromNib();
}

void HomeGoodsHeaderCell2::awakeFromNib() {
    TableViewCell::awakeFromNib();
    setBackgroundColor(ui::Color::colorWithWhite(0.95));
}

}  // namespace vomo
