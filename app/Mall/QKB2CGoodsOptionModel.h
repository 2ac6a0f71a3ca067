#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "app/Mall/MallField.h"

namespace vomo {

class QKB2CGoodsSpecDetailModel;

/// One product of a mall commodity with its option values, as the goods detail reply lists it.
class QKB2CGoodsSpecModel {
  public:
    MallField prodNo;
    /// One value record per element of `spec`, in order; empty without `spec`.
    std::vector<std::shared_ptr<QKB2CGoodsSpecDetailModel>> specs;

    static std::shared_ptr<QKB2CGoodsSpecModel> initWithAttributes(const nlohmann::json& attributes);
};

}  // namespace vomo
