#pragma once

#include <string>

#include "platform/foundation/KeyValueMapping.h"

namespace vomo {

/// One customer-service conversation the back end recorded for the shopper: the shop's name and head
/// picture, the chat service's setting id of its customer service, and whether the shopper may delete it.
class XnKefuModel {
  public:
    std::string id;
    std::string title;
    std::string imgUrl;
    std::string type;
    std::string xnSettingId;
    bool clearable = false;
    std::string createDate;

    static const platform::foundation::KeyValueTable<XnKefuModel>& keyValueTable();
};

}  // namespace vomo
