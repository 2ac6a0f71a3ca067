/*
 * Builds a 44-point row with a disclosure arrow, a 20-point icon and a 15-point title label; both
 * are left empty for the table's data source to fill.
 */
#include "app/Account/MyMelaSimpleCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Rect;

MyMelaSimpleCell::MyMelaSimpleCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 44));
    accessoryType = AccessoryType::DisclosureIndicator;
    // Uses the same icon and title geometry as the cache and telephone rows, so all these rows
    // line up.
    imgView = platform::ui::ImageView::create(Rect(15, 12, 20, 20));
    tTitleLbl = platform::ui::Label::create(Rect(45, 12, 120, 20));
    tTitleLbl->font = platform::ui::Font::systemFontOfSize(15);
    contentView().addSubview(imgView);
    contentView().addSubview(tTitleLbl);
}

}  // namespace vomo
