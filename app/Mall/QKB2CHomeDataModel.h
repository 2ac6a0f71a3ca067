#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/MallField.h"

namespace vomo {

class QKB2CHomeFloorModel;

/// The mall home page: whether it shows recommendations, and its floors (a floor without rows is left out
/// unless it is the recommendation floor, whose goods come by their own request).
class QKB2CHomeDataModel {
  public:
    bool showRecommend = false;
    std::vector<std::shared_ptr<QKB2CHomeFloorModel>> floors;

    /// Reads a whole home reply (the envelope holding `obj`). Never fails.
    static QKB2CHomeDataModel initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
