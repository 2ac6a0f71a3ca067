#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One nearby shop of a channel reply, or of the shops that accept a nearby coupon. `isLifeService`
/// decides whether a life-service row shows the shop's badge (`lifeChannelTitle`) or its distance.
class IndexChannelChildModel {
  public:
    std::optional<std::string> distance;  // metres, shown as "%@m"
    std::optional<std::string> imgUrl;
    std::optional<std::string> latitude;
    std::optional<std::string> longitude;
    std::optional<std::string> productQuantity;
    std::int64_t salesVolumeOfMonth = 0;
    std::optional<std::string> shopId;
    std::optional<std::string> shopName;
    std::optional<std::string> lifeChannelTitle;
    bool isLifeService = false;

    static const platform::foundation::KeyValueTable<IndexChannelChildModel>& keyValueTable();
};

}  // namespace vomo
