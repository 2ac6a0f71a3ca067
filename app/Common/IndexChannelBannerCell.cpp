#include "app/Common/IndexChannelBannerCell.h"

#include "platform/ui/ImageView.h"

namespace vomo {

IndexChannelBannerCell::IndexChannelBannerCell() : TableViewCell(Style::Default, kIdentifier) {
    setFrame(platform::ui::Rect(0, 0, 320, 128));
    // The picture follows the content view's size: both start at the row's size, or the picture would
    // keep the difference from the content view's default height when the table sizes the row.
    contentView().setFrame(bounds());
    bannerImgV = platform::ui::ImageView::create(contentView().bounds());
    bannerImgV->autoresizingMask = FlexibleWidth | FlexibleHeight;
    contentView().addSubview(bannerImgV);
}

}  // namespace vomo
