#pragma once

namespace platform::ui {
class Button;
}

namespace vomo {

/// Told of every tap on a `VomoCustomToolbar`. Not owned by the bar.
class VomoCustomToolbarDelegate {
  public:
    virtual ~VomoCustomToolbarDelegate() = default;
    /// The tapped button (tag 1000 select all, 1001 left, 1002 right) and the bar's type.
    virtual void VomoCustomToolbarBtnClickWithTag(platform::ui::Button& /*button*/, long /*toolbarType*/) {}
};

}  // namespace vomo
