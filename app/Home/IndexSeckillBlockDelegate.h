#pragma once

#include <memory>

namespace vomo {

class FloorCellData;

/// Hears the flash-sale block (`IndexSeckillBlockCell`): a tapped item, and the end of its countdown.
class IndexSeckillBlockDelegate {
  public:
    virtual ~IndexSeckillBlockDelegate() = default;
    virtual void indexSeckillBlockBtnClick(const std::shared_ptr<FloorCellData>& item) = 0;
    virtual void seckillIndexTimeOut() = 0;
};

}  // namespace vomo
