#pragma once

#include <memory>

namespace vomo {

class FloorCellData;

/// Hears which channel entry of the home page's menu (`IndexMenuCell`) was tapped.
class IndexMenuDelegate {
  public:
    virtual ~IndexMenuDelegate() = default;
    virtual void indexMenuDidSelectedAtIndex(const std::shared_ptr<FloorCellData>& item) = 0;
};

}  // namespace vomo
