#include "app/Common/IndexChannelBannerCell.h"

#include "platform/ui/ImageView.h"

namespace vomo {

IndexChannelBannerCell::IndexChannelBannerCell() : TableViewCell(Style::Default, kIdentifier) {
    setFrame(platform::ui::Rect(0, 0, 320, 128));
    bannerImgV = platform::ui::ImageView::create(platform::ui::Rect(0, 0, 320, 128));
    bannerImgV->autoresizingMask = FlexibleWidth | FlexibleHeight;
    contentView().addSubview(bannerImgV);
}

}  // namespace vomo
