#pragma once

#include <memory>
#include <string>

#include "app/Mall/QKB2CHomeFloorSubFloorModel.h"

namespace vomo {

/// The recommendation floor of the mall home: a head row when `obj`.`headType` reads as 1, then its cells.
class QKB2CHomeRecommendModel : public QKB2CHomeFloorSubFloorModel {
  public:
    QKB2CHomeRecommendModel() = default;
    ~QKB2CHomeRecommendModel() override;

    /// Reads a whole recommendation reply (the envelope holding `obj`). Never fails.
    static std::shared_ptr<QKB2CHomeRecommendModel> initWithAttributes(const nlohmann::json& attributes);

  protected:
    std::string className() const override { return "QKB2CHomeRecommendModel"; }
};

}  // namespace vomo
