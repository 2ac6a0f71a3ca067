#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/QKB2CAddresBaseModel.h"

namespace vomo {

class QKB2CAddresDetailModel;

/// One region of the mall with its provinces.
class QKB2CAddresProvinceModel : public QKB2CAddresBaseModel {
  public:
    /// In reply order, each carrying this region's name; empty when the reply lists none.
    std::vector<std::shared_ptr<QKB2CAddresDetailModel>> provinces;

    /// Reads one element of `obj`.`geoRegions`. Never fails.
    static std::shared_ptr<QKB2CAddresProvinceModel> initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
