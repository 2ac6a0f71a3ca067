#pragma once

#include <optional>
#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// The life-service channel until its own screen is built: a plain page that keeps the channel it was
/// opened for.
class LifeServiceChnanelVC : public TabPlaceholderVC {
  public:
    LifeServiceChnanelVC() : TabPlaceholderVC("生活服务") {}

    std::optional<std::string> channelId;
};

}  // namespace vomo
