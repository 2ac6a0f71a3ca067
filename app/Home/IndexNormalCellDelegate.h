#pragma once

#include <memory>

namespace vomo {

class FloorCellData;
class ShopListModel;

/// Hears the taps on a floor header or shop header row (`IndexNormalCell`): the header itself, with the
/// row's item (none on a shop header), and the button to the shop, with the row's shop.
class IndexNormalCellDelegate {
  public:
    virtual ~IndexNormalCellDelegate() = default;
    virtual void indexNormalCellBtnClick(const std::shared_ptr<FloorCellData>& item) = 0;
    virtual void sellerHomelBtnClick(const std::shared_ptr<ShopListModel>& shop) = 0;
};

}  // namespace vomo
