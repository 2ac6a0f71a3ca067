#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears the flash-sale list's header: a slot tapped (its tag minus 100 is the slot's index), and the end
/// of the running sale's countdown.
class SeckillListCellDelegate {
  public:
    virtual ~SeckillListCellDelegate() = default;
    virtual void seckillListCellBtnClick(platform::ui::Button& sender) = 0;
    virtual void seckillListTimeOut() = 0;
};

}  // namespace vomo
