#pragma once

namespace platform::ui {
class Responder;
}  // namespace platform::ui

namespace vomo {

/// Told when the reason row's drop-down button is tapped.
class RefundReasonTableViewCell2Delegate {
  public:
    virtual ~RefundReasonTableViewCell2Delegate() = default;
    virtual void refundReasonTableViewCell2BtnClick(platform::ui::Responder* sender) = 0;
};

}  // namespace vomo
