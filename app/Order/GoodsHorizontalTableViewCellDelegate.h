#pragma once

namespace platform::ui {
class Responder;
}  // namespace platform::ui

namespace vomo {

/// Told when one goods item of a goods strip is tapped; the sender's tag is 400 plus the item's index.
class GoodsHorizontalTableViewCellDelegate {
  public:
    virtual ~GoodsHorizontalTableViewCellDelegate() = default;
    virtual void scrollViewBtnClick(platform::ui::Responder* sender) = 0;
};

}  // namespace vomo
