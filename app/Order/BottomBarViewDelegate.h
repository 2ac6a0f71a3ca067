#pragma once

namespace platform::ui {
class Button;
}  // namespace platform::ui

namespace vomo {

/// Told which button of the order detail's bottom bar the shopper tapped (the bar's tags say which).
class BottomBarViewDelegate {
  public:
    virtual ~BottomBarViewDelegate() = default;
    virtual void bottomBarViewBtnClick(platform::ui::Button& /*sender*/) {}
};

}  // namespace vomo
