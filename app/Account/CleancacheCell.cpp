/*
 * Builds the 44-point picture-cache row: an icon, a fixed title and a right-aligned gray size
 * label. The controller fills the icon's image and the size text.
 */
#include "app/Account/CleancacheCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Rect;

CleancacheCell::CleancacheCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 44));
    imgView = platform::ui::ImageView::create(Rect(15, 12, 20, 20));
    auto title = platform::ui::Label::create(Rect(45, 12, 120, 20));
    title->font = platform::ui::Font::systemFontOfSize(15);
    title->setText("清除图片缓存");
    // Spans x 180 to 305, ending 15 points before the right edge of the 320-wide row, so the size
    // text lines up with the right margin.
    cacheSize = platform::ui::Label::create(Rect(180, 12, 125, 20));
    cacheSize->font = platform::ui::Font::systemFontOfSize(14);
    cacheSize->textColor = platform::ui::Color::grayColor();
    cacheSize->textAlignment = platform::ui::TextAlignment::Right;
    contentView().addSubview(imgView);
    contentView().addSubview(title);
    contentView().addSubview(cacheSize);
}

}  // namespace vomo
