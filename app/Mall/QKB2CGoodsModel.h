#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/Mall/QKB2CGoodsBaseModel.h"

namespace vomo {

/// The goods line that mall replies carry in carts, orders, buy-now and add-to-cart answers. It reads one
/// reply dictionary, and builds from that same dictionary the detail record it carries.
class QKB2CGoodsModel : public QKB2CGoodsBaseModel {
  public:
    /// Set by the mall order record on the lines it builds; the reply reading leaves them empty.
    MallField deliveryFeeTotal;
    MallField productNum;
    MallField feeTotal;

    /// The line `attributes` describes; a missing key leaves its field empty. Never fails.
    static std::shared_ptr<QKB2CGoodsModel> initWithAttributes(const nlohmann::json& attributes);

    /// One line for the log: "<QKB2CGoodsModel goodsNo=… goodsName=… quantity=… price=… isSelected=…>".
    std::string description() const;

    std::string archiveClassName() const override { return "QKB2CGoodsModel"; }

  protected:
    /// Fills the line's fields from `attributes` (what every goods line reads).
    void readAttributes(const nlohmann::json& attributes);
    std::shared_ptr<QKB2CGoodsBaseModel> makePlain() const override;
};

}  // namespace vomo
