#pragma once

namespace vomo {

/// Hears the end of an `IndexSeckillCell`'s countdown.
class IndexSeckillCellDelegate {
  public:
    virtual ~IndexSeckillCellDelegate() = default;
    virtual void seckillIndexTimeOut() = 0;
};

}  // namespace vomo
