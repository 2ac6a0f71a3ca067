#pragma once

namespace platform::ui {
class Responder;
}  // namespace platform::ui

namespace vomo {

/// Told when the reason picker is done, after a confirm (and its call-back) or a cancel.
class MyPickerView1Delegate {
  public:
    virtual ~MyPickerView1Delegate() = default;
    virtual void pickerView1CancelBtnClick(platform::ui::Responder* sender) = 0;
};

}  // namespace vomo
