/*
 * Builds a 40-point row whose one label, inset 15 points, widens with the cell; the screens set
 * its text.
 */
#include "app/Common/IndexTableViewCellMore.h"

#include "platform/ui/Label.h"

namespace vomo {

IndexTableViewCellMore::IndexTableViewCellMore() : TableViewCell(Style::Default, kIdentifier) {
    setFrame(platform::ui::Rect(0, 0, 320, 40));
    moreTitleLbl = platform::ui::Label::create(platform::ui::Rect(15, 0, 290, 40));
    moreTitleLbl->font = platform::ui::Font::systemFontOfSize(15);
    moreTitleLbl->textColor = platform::ui::Color::darkGrayColor();
    // Grows with the cell past its 320-point start.
    moreTitleLbl->autoresizingMask = FlexibleWidth;
    contentView().addSubview(moreTitleLbl);
}

}  // namespace vomo
