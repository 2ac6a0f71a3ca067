#include "app/Common/IndexChannelBannerCell.h"

#include "platform/ui/ImageView.h"

namespace vomo {

IndexChannelBannerCell::IndexChannelBannerCell() : TableViewCell(Style::Default, kIdentifier) {
    setFrame(platform::ui::Rect(0, 0, 320, 128));
    // Made on the content view's own bounds, which follow the row only at layout: the picture then grows
    // and shrinks with the row instead of keeping the difference.
    bannerImgV = platform::ui::ImageView::create(contentView().bounds());
    bannerImgV->autoresizingMask = FlexibleWidth | FlexibleHeight;
    contentView().addSubview(bannerImgV);
}

}  // namespace vomo
