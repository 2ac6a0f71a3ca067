#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>

#include "app/Mall/MallField.h"

namespace vomo {

class QKB2CGoodsSpecDetailModel;

/// A selection of option values: the option's name to the chosen value record.
using MallSpecSelection = std::map<std::string, std::shared_ptr<QKB2CGoodsSpecDetailModel>>;

/// One option value of a mall commodity ("颜色" "红"). The value records have no equality of their
/// own: two records are the same value only when they are the same object.
class QKB2CGoodsSpecDetailModel {
  public:
    MallField specName;
    MallField specValue;
    /// The numbers of the products that carry this value; empty until the detail record fills it.
    std::set<std::string> matchSet;

    /// Reads `specName` and `specValue`; `matchSet` starts empty. Never fails.
    static std::shared_ptr<QKB2CGoodsSpecDetailModel> initWithAttributes(const nlohmann::json& attributes);

    /// Whether this value can be chosen together with `selection`: every selected value of another name
    /// shares at least one product with it. A selected value of its own name never rules it out.
    bool isSupport(const MallSpecSelection& selection) const;
    /// Whether this very record is one of `selection`'s values (an equal record is not).
    bool isSelect(const MallSpecSelection& selection) const;
};

}  // namespace vomo
