#pragma once

#include <memory>
#include <string>

#include "app/Mall/QKB2CHomeFloorSubFloorModel.h"

namespace vomo {

/// One cell of a home floor (also of the mall shop home): a picture with its target (`jump`).
class QKB2CHomeFloorDetailModel : public QKB2CHomeFloorSubFloorModel {
  public:
    QKB2CHomeFloorDetailModel() = default;
    ~QKB2CHomeFloorDetailModel() override;

    /// Reads one cell dictionary. A relative picture goes after the mall image base; with a `jump` every
    /// target field comes from it, replacing the cell's own product and commodity numbers. Never fails.
    static std::shared_ptr<QKB2CHomeFloorDetailModel> initWithAttributes(const nlohmann::json& attributes);

    MallField imgUrl;
    MallField state;
    MallField title;

    /// One line: "<QKB2CHomeFloorDetailModel title=… imgUrl=… goodsNo=…>".
    std::string description() const override;
};

}  // namespace vomo
