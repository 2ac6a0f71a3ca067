#pragma once

namespace platform::ui {
class Button;
class TextField;
}  // namespace platform::ui

namespace vomo {

/// What a `VomoCustomStepper` reports to its owner, which decides the quantity. Not owned by the stepper.
class VomoCustomStepperDelegate {
  public:
    virtual ~VomoCustomStepperDelegate() = default;
    /// A minus (tag 201) or plus (tag 202) tap.
    virtual void VomoCustomStepperBtnClick(platform::ui::Button& /*button*/) {}
    /// "完成" with a usable number in the field.
    virtual void VomoCustomStepperTFDoneClick(platform::ui::TextField& /*field*/) {}
    /// Typing begins (true) or ends by "完成" or "取消" (false).
    virtual void VomoCustomStepperMoveView(bool moveUp, platform::ui::TextField& field) = 0;
};

}  // namespace vomo
