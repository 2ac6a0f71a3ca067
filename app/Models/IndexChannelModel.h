#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// A channel's header as the channel replies give it; on the channel shop-list page, the whole reply
/// object of one shop page. The pages read the shop list and "hasNext" from the reply itself, so
/// `data` and `hasNext` are kept only as the reply had them.
class IndexChannelModel {
  public:
    std::optional<std::string> channelId;
    std::optional<std::string> channelTitle;
    nlohmann::json data;  // null when the reply has none
    std::optional<std::string> hasNext;
    std::optional<std::string> hasPrevious;
    std::optional<std::string> page;
    std::optional<std::string> pageNo;
    std::optional<std::string> total;
    std::optional<std::string> bannerImgUrl;
    std::optional<std::string> childChannelCount;
    std::optional<std::string> isLifeService;
    std::optional<std::string> title;

    static const platform::foundation::KeyValueTable<IndexChannelModel>& keyValueTable();
};

}  // namespace vomo
