#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/MallField.h"

namespace vomo {

/// The pay type and consignee type of an order, one per entry of the pay-channel reply.
class QKB2CPayTypeModel {
  public:
    /// From the entry's "address".
    MallField payType;
    /// From the entry's "addressNo".
    MallField consignerType;

    /// Reads the two keys; a missing key leaves its field empty. Never fails.
    static QKB2CPayTypeModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CPayTypeModel payType=… consignerType=…>".
    std::string description() const;
};

}  // namespace vomo
