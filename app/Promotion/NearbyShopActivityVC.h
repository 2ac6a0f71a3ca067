#pragma once

#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The nearby limited-purchase goods until their own screen is built: a plain page titled as its opener
/// says, when it says.
class NearbyShopActivityVC : public TabPlaceholderVC {
  public:
    NearbyShopActivityVC() : TabPlaceholderVC("附近限购") {}

    std::string titileStr;
    /// The navigation title, set before the page is shown.
    void setTitileStr(std::string title) {
        titileStr = std::move(title);
        setTitle(titileStr);
    }
};

}  // namespace vomo
