/*
 * Builds the fixed layout of a comment row at screen width: a round picture at the top left, the
 * name and a second line beside it, and a two-line comment below both. Every view starts empty.
 */
#include "app/Shop/GoodsDetailCommentCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vomo {

namespace ui = platform::ui;

GoodsDetailCommentCell::GoodsDetailCommentCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    const double width = ui::Screen::mainScreen().bounds().width();
    setFrame(ui::Rect{0, 0, width, 90});
    selectionStyle = SelectionStyle::None;
    img = ui::ImageView::create(ui::Rect{15, 10, 36, 36});
    // A radius of 18 is half the 36-point side, so with masking the picture shows as a circle.
    img->layer().cornerRadius = 18;
    img->layer().masksToBounds = true;
    // The name starts at x 60, past the picture's right edge at 51, and ends 15 points from the
    // right edge (60 + width - 75).
    title = ui::Label::create(ui::Rect{60, 10, width - 75, 18});
    title->font = ui::Font::systemFontOfSize(14);
    title->textColor = ui::Color::darkGrayColor();
    subTitle = ui::Label::create(ui::Rect{60, 30, width - 75, 16});
    subTitle->font = ui::Font::systemFontOfSize(12);
    subTitle->textColor = ui::Color::lightGrayColor();
    // The comment sits at y 52, under the picture's bottom at 46, with 15-point margins on both
    // sides.
    desc = ui::Label::create(ui::Rect{15, 52, width - 30, 32});
    desc->font = ui::Font::systemFontOfSize(13);
    desc->textColor = ui::Color::darkGrayColor();
    desc->numberOfLines = 2;
    for (const auto& label : {title, subTitle, desc}) {
        contentView().addSubview(label);
    }
    contentView().addSubview(img);
}

}  // namespace vomo
