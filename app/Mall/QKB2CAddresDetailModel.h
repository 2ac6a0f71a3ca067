#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "app/Mall/QKB2CAddresBaseModel.h"

namespace vomo {

/// One province of a mall region: its code and name (what the shop list takes), and the name of the
/// region it was listed under.
class QKB2CAddresDetailModel : public QKB2CAddresBaseModel {
  public:
    /// Reads one element of a region's `provinces`. Never fails.
    static std::shared_ptr<QKB2CAddresDetailModel> initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
