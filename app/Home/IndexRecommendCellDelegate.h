#pragma once

#include <memory>

namespace vomo {

class FloorCellData;

/// Hears which goods tile of an `IndexRecommendCell` was tapped.
class IndexRecommendCellDelegate {
  public:
    virtual ~IndexRecommendCellDelegate() = default;
    virtual void indexRecommendCellBtnClick(const std::shared_ptr<FloorCellData>& item) = 0;
};

}  // namespace vomo
