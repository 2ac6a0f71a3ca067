#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears the taps on the goods of a `GoodsDetailRecommendCell`.
class GoodsDetailRecommendCellDelegate {
  public:
    virtual ~GoodsDetailRecommendCellDelegate() = default;
    /// `sender` is the tapped goods; its tag less `GoodsDetailRecommendCell::kItemTag` is its place in
    /// `modelArray`.
    virtual void scrollViewItemBtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
