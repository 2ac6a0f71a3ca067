#pragma once

#include <memory>
#include <string>

#include "platform/ui/Image.h"

namespace vomo {

/// One row of a `ZeroSelectListViewController`: an icon and a title.
class ZeroSelectListItem {
  public:
    static std::shared_ptr<ZeroSelectListItem> initWithIconImage(platform::ui::ImagePtr iconImage,
                                                                 std::string title);

    platform::ui::ImagePtr iconImage;
    std::string title;
};

}  // namespace vomo
