#pragma once

namespace platform::ui {
class Button;
class TextField;
struct TouchEvent;
}  // namespace platform::ui

namespace vomo {

/// What a quantity stepper (`VomoCustomStepper`, the mall's `QKB2CCustomStepper`) reports to its owner,
/// which decides the quantity. Every message is optional: a delegate overrides those it wants. Not owned
/// by the stepper.
class VomoCustomStepperDelegate {
  public:
    virtual ~VomoCustomStepperDelegate() = default;
    /// A minus (tag 201) or plus (tag 202) tap.
    virtual void VomoCustomStepperBtnClick(platform::ui::Button& /*button*/) {}
    /// A minus (tag 201) or plus (tag 202) tap on the mall's stepper, with the touch.
    virtual void VomoCustomStepperBtnClick(platform::ui::Button& /*button*/,
                                           const platform::ui::TouchEvent& /*event*/) {}
    /// "完成" with a usable number in the field.
    virtual void VomoCustomStepperTFDoneClick(platform::ui::TextField& /*field*/) {}
    /// Typing begins (true) or ends by "完成" or "取消" (false).
    virtual void VomoCustomStepperMoveView(bool /*moveUp*/, platform::ui::TextField& /*field*/) {}
};

}  // namespace vomo
