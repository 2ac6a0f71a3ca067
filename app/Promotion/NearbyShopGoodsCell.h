#pragma once

#include <memory>
#include <string>

#include "app/Promotion/LimitGoodsRowCell.h"

namespace vomo {

class NearbyShopGoodsDelegate;

/// A row of one shop's limited-purchase list: three slots across the whole width, each (W − 3) / 3 wide,
/// their goods buttons 10 points taller than the slots' backgrounds. Taps reach the delegate (held weakly).
class NearbyShopGoodsCell : public LimitGoodsRowCell {
  public:
    static constexpr const char* kIdentifier = "NearbyShopGoodsCell";

    explicit NearbyShopGoodsCell(std::string reuseIdentifier = kIdentifier);

    /// The slots for a screen `width` points wide.
    static Geometry geometryForWidth(double width);

    std::weak_ptr<NearbyShopGoodsDelegate> delegate;

    std::string className() const override { return "NearbyShopGoodsCell"; }

  protected:
    void goodsTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
    void addToCartTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
};

}  // namespace vomo
