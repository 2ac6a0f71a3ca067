#pragma once

#include <memory>

namespace vomo {

class FloorCellData;

/// Hears which goods tile of a goods row (`IndexBlockCell`) was tapped.
class IndexBlockCellDelegate {
  public:
    virtual ~IndexBlockCellDelegate() = default;
    virtual void indexBlockCellBtnClick(const std::shared_ptr<FloorCellData>& item) = 0;
};

}  // namespace vomo
