#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/QKB2CGoodsModel.h"

namespace vomo {

/// A commodity recommended with a product. It reads none of the goods line's keys, only its own; its
/// archive and copy are the base record's (the recommended name takes no part in them).
class QKB2CRecommendGoodsModel : public QKB2CGoodsModel {
  public:
    /// `commoName`.
    MallField recommendGoodsName;

    /// Reads one element of `commoList`: the commodity's numbers, name, picture (as given) and prices; the
    /// selling price and product number of the last of its `products`. Never fails.
    static std::shared_ptr<QKB2CRecommendGoodsModel> initWithAttributes(const nlohmann::json& attributes);

    /// One line: "<QKB2CRecommendGoodsModel recommendGoodsName=… goodsNo=… sellPrice=…>".
    std::string description() const;

    std::string archiveClassName() const override { return "QKB2CRecommendGoodsModel"; }

  protected:
    std::shared_ptr<QKB2CGoodsBaseModel> makePlain() const override;
};

}  // namespace vomo
