#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Hears the taps on the three buttons of an orders row (tags 1000, 1001 and 1002).
class MyOrderOuterCellDelegate {
  public:
    virtual ~MyOrderOuterCellDelegate() = default;
    virtual void myOrderOuterCellBtnClick(platform::ui::Button& sender) = 0;
};

}  // namespace vomo
