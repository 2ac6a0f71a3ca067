#pragma once

#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The flash-sale list until its own screen is built: a plain page titled as its opener says.
class IndexSeckillVC : public TabPlaceholderVC {
  public:
    IndexSeckillVC() : TabPlaceholderVC("限时秒杀") {}

    std::string titileStr;
    /// The navigation title, set before the page is shown.
    void setTitileStr(std::string title) {
        titileStr = std::move(title);
        setTitle(titileStr);
    }
};

}  // namespace vomo
