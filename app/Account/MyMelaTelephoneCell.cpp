/*
 * Builds a 44-point row with an icon, a title label and a right-aligned number label. No text is
 * filled here, and both labels keep their default font.
 */
#include "app/Account/MyMelaTelephoneCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Rect;

MyMelaTelephoneCell::MyMelaTelephoneCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 44));
    imgView = platform::ui::ImageView::create(Rect(15, 12, 20, 20));
    tTitleLbl = platform::ui::Label::create(Rect(45, 12, 120, 20));
    // Spans x 170 to 305, starting just after the title label, which ends at 165.
    telephoneLbl = platform::ui::Label::create(Rect(170, 12, 135, 20));
    telephoneLbl->textAlignment = platform::ui::TextAlignment::Right;
    contentView().addSubview(imgView);
    contentView().addSubview(tTitleLbl);
    contentView().addSubview(telephoneLbl);
}

}  // namespace vomo
