#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace platform::ui {
class ImageView;
}

namespace vomo {

/// The banner row at the top of a channel's shop list and of the nearby limited goods. The page that
/// shows it loads the picture into `bannerImgV`, which fills the row.
class IndexChannelBannerCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* kIdentifier = "IndexChannelBannerCell";

    IndexChannelBannerCell();

    std::shared_ptr<platform::ui::ImageView> bannerImgV;

    std::string className() const override { return "IndexChannelBannerCell"; }
};

}  // namespace vomo
