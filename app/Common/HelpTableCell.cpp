/*
 * Builds the question row with a fixed layout and keeps `isOpen` in step with which arrow is
 * visible.
 */
#include "app/Common/HelpTableCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Rect;

HelpTableCell::HelpTableCell() : TableViewCell(Style::Default, kIdentifier) {
    setFrame(Rect(0, 0, 320, 70));
    labeltitle = platform::ui::Label::create(Rect(15, 0, 260, 70));
    labeltitle->font = platform::ui::Font::systemFontOfSize(15);
    labeltitle->numberOfLines = 0;
    // Both arrows share one frame and only one is visible at a time; calling `setClosed` at the
    // end makes every new row start closed with the down arrow.
    arrow_up = platform::ui::ImageView::create(Rect(290, 31, 14, 8));
    arrow_up->setImage(platform::ui::Image::imageNamed("arrow_up"));
    arrow_down = platform::ui::ImageView::create(Rect(290, 31, 14, 8));
    arrow_down->setImage(platform::ui::Image::imageNamed("arrow_down"));
    contentView().addSubview(labeltitle);
    contentView().addSubview(arrow_up);
    contentView().addSubview(arrow_down);
    setClosed();
}

void HelpTableCell::setOpen() {
    arrow_down->setHidden(true);
    arrow_up->setHidden(false);
    isOpen = true;
}

void HelpTableCell::setClosed() {
    arrow_down->setHidden(false);
    arrow_up->setHidden(true);
    isOpen = false;
}

}  // namespace vomo
