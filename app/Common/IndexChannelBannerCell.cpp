#include "app/Common/IndexChannelBannerCell.h"

#include "platform/ui/ImageView.h"

namespace vomo {

IndexChannelBannerCell::IndexChannelBannerCell() : TableViewCell(Style::Default, kIdentifier) {
    setFrame(platform::ui::Rect(0, 0, 320, 128));
    // The picture follows the content view's size: both start at the row's size, or the picture would
    // grow by the content view's default height's difference when the table sizes the row.
    contentView().setFrame(bounds());
    bannerImgV = platform::ui::ImageView::create(platform::ui::Rect(0, 0, 320, 128));
    bannerImgV->autoresizingMask = FlexibleWidth | FlexibleHeight;
    contentView().addSubview(bannerImgV);
}

}  // namespace vomo
