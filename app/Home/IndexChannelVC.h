#pragma once

#include <optional>
#include <string>

#include "app/App/TabPlaceholderVC.h"

namespace vomo {

/// A channel's nearby shops until their own screen is built: a plain page that keeps the channel it was
/// opened for.
class IndexChannelVC : public TabPlaceholderVC {
  public:
    IndexChannelVC() : TabPlaceholderVC("附近商家") {}

    std::optional<std::string> channelId;
};

}  // namespace vomo
