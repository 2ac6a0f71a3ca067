#pragma once

#include <memory>

namespace vomo {

class ShopListModel;

/// Hears the "进店逛逛" button of a shop's header row in the nearby limited-purchase list, with the row's
/// shop.
class NearbyShopActivityCellMoreDelegate {
  public:
    virtual ~NearbyShopActivityCellMoreDelegate() = default;
    virtual void nearbyShopActivityCellMoreBtnClick(const std::shared_ptr<ShopListModel>& shop) = 0;
};

}  // namespace vomo
