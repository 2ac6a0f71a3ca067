#pragma once

namespace vomo {

class ProductListModel;

/// Hears the taps on a row of two goods tiles; each message carries the tapped goods.
class IndexActivityCellDelegate {
  public:
    virtual ~IndexActivityCellDelegate() = default;
    virtual void indexActivityCellBtnClick(const ProductListModel& model) = 0;
    /// Optional: a delegate that does not override it hears nothing of the add-to-cart buttons.
    virtual void indexActivityCellBtnAddToCartBtnClick(const ProductListModel& /*model*/) {}
};

}  // namespace vomo
