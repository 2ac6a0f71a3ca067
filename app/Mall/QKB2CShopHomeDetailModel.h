#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/MallField.h"

namespace vomo {

class QKB2CHomeFloorDetailModel;

/// One goods floor of a mall shop's home: its name and its cells.
class QKB2CShopHomeDetailModel {
  public:
    MallField floorName;
    /// One floor cell per element of `data`, in order (empty when there is none).
    std::vector<std::shared_ptr<QKB2CHomeFloorDetailModel>> goodsArray;

    /// Reads one element of the shop home's `obj`.`floors`. Never fails.
    static QKB2CShopHomeDetailModel initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
