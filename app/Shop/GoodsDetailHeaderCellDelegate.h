#pragma once

namespace vomo {

/// Told by the goods detail's sale header when its countdown has run out.
class GoodsDetailHeaderCellDelegate {
  public:
    virtual ~GoodsDetailHeaderCellDelegate() = default;
    virtual void goodsDetailHeaderSeckillListTimeOut() = 0;
};

}  // namespace vomo
