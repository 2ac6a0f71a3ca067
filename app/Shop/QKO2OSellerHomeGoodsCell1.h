#pragma once

#include <memory>
#include <string>

#include "app/Shop/GoodsRowCell.h"

namespace vomo {

class QKO2OSellerHomeGoodsCell1Delegate;

/// The shop home's row of two goods (floors and all goods): the name under the picture.
/// Taps go to the delegate, held weakly.
class QKO2OSellerHomeGoodsCell1 : public GoodsRowCell {
  public:
    static constexpr const char* kReuseIdentifier = "QKO2OSellerHomeGoodsCell1";
    static const Member& memberTable();

    explicit QKO2OSellerHomeGoodsCell1(std::string reuseIdentifier = kReuseIdentifier);

    std::weak_ptr<QKO2OSellerHomeGoodsCell1Delegate> delegate;

    std::string className() const override { return "QKO2OSellerHomeGoodsCell1"; }

  protected:
    void tileTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
    void addToCartTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
};

}  // namespace vomo
