#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Promotion/LimitGoodsRowCell.h"

namespace vomo {

class NearbyShopActivityDelegate;

/// A goods row of the nearby limited-purchase list: three slots of (W − 19) / 3 inset 8 points from the
/// left (10 points taller on a 320-point screen), and under them the full-width bar "更多限购商品" (tag
/// 39000) that leads to the shop's own list. `pushFromWhere` switches the bar when the row is filled: 0
/// shows it, 1 hides it, any other value leaves it as it is. Taps reach the delegate (held weakly).
class NearbyShopActivityCell : public LimitGoodsRowCell {
  public:
    static constexpr const char* kIdentifier = "NearbyShopActivityCell";
    static constexpr long kBottomTag = 39000;

    explicit NearbyShopActivityCell(std::string reuseIdentifier = kIdentifier);
    ~NearbyShopActivityCell() override;

    /// The slots for a screen `width` points wide.
    static Geometry geometryForWidth(double width);

    long pushFromWhere = 0;
    std::weak_ptr<NearbyShopActivityDelegate> delegate;

    /// Switches the bar by `pushFromWhere`, then fills the slots.
    void setDataArray(std::vector<GoodsModel> goods) override;

    platform::ui::Button& bottomBar() const { return *bottomBar_; }

    std::string className() const override { return "NearbyShopActivityCell"; }

  protected:
    void goodsTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
    void addToCartTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;

  private:
    std::shared_ptr<platform::ui::Button> bottomBar_;
};

}  // namespace vomo
