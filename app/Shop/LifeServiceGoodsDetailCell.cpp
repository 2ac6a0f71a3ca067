/*
 * Builds a 117-point, non-selectable service row. Its 14-point content label wraps and sits at
 * (15, 25); the three other labels are added with no frame.
 */
#include "app/Shop/LifeServiceGoodsDetailCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;
using ui::Rect;

LifeServiceGoodsDetailCell::LifeServiceGoodsDetailCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(Rect{0, 0, width, 117});
    selectionStyle = SelectionStyle::None;
    // The service text is measured at these widths by the goods detail.
    const double textWidth = width == 320 ? 210 : 291;
    serviceContentLab = ui::Label::create(Rect{15, 25, textWidth, 17});
    serviceContentLab->font = ui::Font::systemFontOfSize(14);
    serviceContentLab->textColor = ui::Color::darkGrayColor();
    serviceContentLab->numberOfLines = 0;
    serviceAreaLab = ui::Label::create();
    serviceLengthLab = ui::Label::create();
    serviceTimeTextLab = ui::Label::create();
    for (const auto& label : {serviceContentLab, serviceAreaLab, serviceLengthLab, serviceTimeTextLab}) {
        contentView().addSubview(label);
    }
}

}  // namespace vomo
