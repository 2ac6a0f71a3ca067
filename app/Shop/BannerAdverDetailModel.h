#pragma once

#include <optional>
#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// What a banner advertisement shows: its content and its picture path.
class BannerAdverDetailModel {
  public:
    std::optional<std::string> adverCont;
    std::optional<std::string> adverPic;

    static const platform::foundation::KeyValueTable<BannerAdverDetailModel>& keyValueTable();
};

}  // namespace vomo
