#pragma once

#include <memory>
#include <string>

#include "app/Shop/GoodsRowCell.h"

namespace vomo {

class QKO2OSellerHomeGoodsCell2Delegate;

/// The shop home's row of three promotion goods: a caption over the picture, the adword, the struck-through
/// market price and the price.
/// Taps go to the delegate, held weakly.
class QKO2OSellerHomeGoodsCell2 : public GoodsRowCell {
  public:
    static constexpr const char* kReuseIdentifier = "QKO2OSellerHomeGoodsCell2";
    static const Member& memberTable();

    explicit QKO2OSellerHomeGoodsCell2(std::string reuseIdentifier = kReuseIdentifier);

    std::weak_ptr<QKO2OSellerHomeGoodsCell2Delegate> delegate;

    std::string className() const override { return "QKO2OSellerHomeGoodsCell2"; }

  protected:
    void tileTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
    void addToCartTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
};

}  // namespace vomo
