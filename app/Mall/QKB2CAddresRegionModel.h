#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/QKB2CAddresBaseModel.h"

namespace vomo {

class QKB2CAddresProvinceModel;

/// The mall's regions, each with its provinces, as the region reply lists them.
class QKB2CAddresRegionModel : public QKB2CAddresBaseModel {
  public:
    /// In reply order; empty when the reply lists none.
    std::vector<std::shared_ptr<QKB2CAddresProvinceModel>> geoRegions;

    /// Reads a whole region reply (the envelope holding `obj`). Never fails.
    static QKB2CAddresRegionModel initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
