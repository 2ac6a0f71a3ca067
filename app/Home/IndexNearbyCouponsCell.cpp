#include "app/Home/IndexNearbyCouponsCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace vomo {

using platform::ui::Rect;

IndexNearbyCouponsCell::IndexNearbyCouponsCell(std::string reuseIdentifier)
    : TableViewCell(Style::Default, std::move(reuseIdentifier)) {
    // The interface file's layout: the picture fills the row (0.246 of the screen width high).
    const double width = platform::ui::Screen::mainScreen().bounds().size.width;
    setFrame(Rect(0, 0, width, width * 0.246));
    contentView().setFrame(bounds());
    bgImgView = platform::ui::ImageView::create(bounds());
    bgImgView->autoresizingMask = FlexibleWidth | FlexibleHeight;
    bgImgView->contentMode = ContentMode::ScaleToFill;
    contentView().addSubview(bgImgView);
}

}  // namespace vomo
