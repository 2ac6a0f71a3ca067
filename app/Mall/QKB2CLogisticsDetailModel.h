#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/Mall/MallField.h"

namespace vomo {

/// One step of a mall order's logistics trail.
class QKB2CLogisticsDetailModel {
  public:
    /// What happened at this step.
    MallField expressContext;
    /// When it happened.
    MallField expressFtime;
    /// Nothing in the module fills it: nil after construction.
    std::optional<std::vector<nlohmann::json>> expressDetailVoList;

    static QKB2CLogisticsDetailModel initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CLogisticsDetailModel expressFtime=… expressContext=…>".
    std::string description() const;
};

}  // namespace vomo
