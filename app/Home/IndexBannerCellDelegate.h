#pragma once

#include <memory>

namespace vomo {

class FloorCellData;

/// Hears which item's picture was tapped in a banner carousel (`IndexBannerCell`, `IndexBlockBannerCell`).
class IndexBannerCellDelegate {
  public:
    virtual ~IndexBannerCellDelegate() = default;
    virtual void indexBannerCellBtnClick(const std::shared_ptr<FloorCellData>& item) = 0;
};

}  // namespace vomo
