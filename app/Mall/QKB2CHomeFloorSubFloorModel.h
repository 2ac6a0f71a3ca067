#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Mall/QKB2CHomeFloorModel.h"

namespace vomo {

/// One sub-floor of a home floor (or, made plain, a floor's head row): its template and its cells.
class QKB2CHomeFloorSubFloorModel : public QKB2CHomeFloorModel {
  public:
    QKB2CHomeFloorSubFloorModel() = default;
    ~QKB2CHomeFloorSubFloorModel() override;

    /// Reads one element of a floor's `content`.`subFloors`. Never fails.
    static std::shared_ptr<QKB2CHomeFloorSubFloorModel> initWithAttributes(const nlohmann::json& attributes);

    /// The picture addresses of a middle banner's cells, in cell order (a cell without one adds nothing);
    /// nil for other templates.
    std::optional<std::vector<std::string>> middleBannerImgUrlArray;
    /// Set on cells.
    MallField productName;
    MallField productNo;

  protected:
    std::string className() const override { return "QKB2CHomeFloorSubFloorModel"; }
};

}  // namespace vomo
