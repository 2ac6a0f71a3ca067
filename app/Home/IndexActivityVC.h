#pragma once

#include <optional>
#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The promotion page until its own screen is built: a plain page that keeps the promotion it was opened
/// for (none when the opener had no id).
class IndexActivityVC : public TabPlaceholderVC {
  public:
    IndexActivityVC() : TabPlaceholderVC("优惠活动") {}

    std::optional<std::string> promotionId;
};

}  // namespace vomo
