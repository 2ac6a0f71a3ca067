#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One time slot of the flash-sale list, from an entry of the reply's "grabeTimes"; every field is filled
/// from the reply key of its own name.
class SeckillGoodsModel {
  public:
    using Text = std::optional<std::string>;

    /// Picture path of the slot (the list completes it to an address); nothing shows it.
    Text imgUrl;
    /// "10:00": the slot's time label and its button's accessibility name.
    Text timeHourMinute;
    /// Sent back as the request's "timeId" when the slot is tapped.
    Text timeId;
    /// The slot's caption ("抢购中").
    Text timeInfo;

    static const platform::foundation::KeyValueTable<SeckillGoodsModel>& keyValueTable();
};

}  // namespace vomo
