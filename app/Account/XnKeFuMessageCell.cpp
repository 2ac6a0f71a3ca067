/*
 * Builds a 69-point-high message row: a 45-point head picture on the left and a 15-point name
 * label from x = 72 (15 + 45 + 12). The picture is made round by a corner radius of half its
 * width, with clipping on.
 */
#include "app/Account/XnKeFuMessageCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vomo {

using platform::ui::Rect;

XnKeFuMessageCell::XnKeFuMessageCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    setFrame(Rect(0, 0, 320, 69));
    headImgView = platform::ui::ImageView::create(Rect(15, 12, 45, 45));
    headImgView->layer().cornerRadius = 22.5;
    headImgView->layer().masksToBounds = true;
    kefuNameLab = platform::ui::Label::create(Rect(72, 24, 230, 21));
    kefuNameLab->font = platform::ui::Font::systemFontOfSize(15);
    contentView().addSubview(headImgView);
    contentView().addSubview(kefuNameLab);
}

}  // namespace vomo
