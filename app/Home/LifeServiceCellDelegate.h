#pragma once

#include <memory>

namespace vomo {

class FloorCellData;

/// Hears which item of a life-service grid row was tapped (`LifeServiceCell`).
class LifeServiceCellDelegate {
  public:
    virtual ~LifeServiceCellDelegate() = default;
    virtual void lifeServiceCellBtnClick(const std::shared_ptr<FloorCellData>& item) = 0;
};

}  // namespace vomo
