/*
 * Sets up a fixed 320 by 44 row whose built-in text label shows a fixed 15-point dark gray
 * caption.
 */
#include "app/Shop/GoodsDetailTuWenCell.h"

#include "platform/ui/Label.h"

namespace vomo {

GoodsDetailTuWenCell::GoodsDetailTuWenCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(platform::ui::Rect{0, 0, 320, 44});
    textLabel().setText("图文详情");
    textLabel().font = platform::ui::Font::systemFontOfSize(15);
    textLabel().textColor = platform::ui::Color::darkGrayColor();
}

}  // namespace vomo
