#pragma once

#include <memory>
#include <string>

#include "app/Shop/GoodsRowCell.h"

namespace vomo {

class QKO2OShopCollectVCCellDelegate;

/// A row of three goods of the product-category collection page: the goods name on a band over the
/// picture, the struck-through market price and a bold price.
/// Taps go to the delegate, held weakly.
class QKO2OShopCollectVCCell : public GoodsRowCell {
  public:
    static constexpr const char* kReuseIdentifier = "QKO2OShopCollectVCCell";
    static const Member& memberTable();

    explicit QKO2OShopCollectVCCell(std::string reuseIdentifier = kReuseIdentifier);

    std::weak_ptr<QKO2OShopCollectVCCellDelegate> delegate;

    std::string className() const override { return "QKO2OShopCollectVCCell"; }

  protected:
    void tileTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
    void addToCartTapped(platform::ui::Button& sender, const platform::ui::TouchEvent& event) override;
};

}  // namespace vomo
