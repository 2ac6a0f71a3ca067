#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextFieldDelegate.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class TextField;
class Toolbar;
}  // namespace platform::ui

namespace vomo {

class VomoCustomStepperDelegate;

/// The mall's quantity control: a minus button, the number and a plus button in one rounded, bordered
/// box. The number is also typed, on the number pad, with "取消" and "完成" on a bar over the keyboard. The
/// control never changes the number on its own account: it reports the button taps, a confirmed entry and
/// the start and end of typing to its delegate, which writes the new quantity into the field (and the label,
/// if it shows it). The delegate is not owned; whoever sets it clears it before it goes.
class QKB2CCustomStepper : public platform::ui::Control, public platform::ui::TextFieldDelegate {
  public:
    static constexpr long kReduceTag = 201;
    static constexpr long kAddTag = 202;

    static std::shared_ptr<QKB2CCustomStepper> create(const platform::ui::Rect& frame);
    /// Built the same way in code and from an interface file.
    explicit QKB2CCustomStepper(const platform::ui::Rect& frame = {});
    ~QKB2CCustomStepper() override;

    /// The owner's kind of stepper; the control only keeps it.
    long type = 0;
    std::shared_ptr<platform::ui::Button> reduceBtn;
    std::shared_ptr<platform::ui::Button> addBtn;
    /// The number under the field.
    std::shared_ptr<platform::ui::Label> tLabel;
    /// For the owner to set; the control makes none.
    std::shared_ptr<platform::ui::ImageView> addImgView;
    std::shared_ptr<platform::ui::ImageView> reduceImgView;
    std::shared_ptr<platform::ui::TextField> tTextF;
    /// Width of each button; the layout reads it on every pass.
    double buttonWidth = 32;
    VomoCustomStepperDelegate* delegate = nullptr;
    /// The field's text when its editing began.
    std::string previousTextFStr;

    const std::optional<platform::ui::Color>& stepperBorderColor() const { return stepperBorderColor_; }
    /// The border colour of the control, both buttons, the label and the field.
    void setStepperBorderColor(const platform::ui::Color& color);
    const std::optional<platform::ui::Color>& stepperbackgroundColor() const {
        return stepperbackgroundColor_;
    }
    /// The layer background colour of the same five.
    void setStepperbackgroundColor(const platform::ui::Color& color);

    /// The bar over the number pad and its two buttons.
    const std::shared_ptr<platform::ui::Toolbar>& accessoryBar() const { return accessoryBar_; }
    platform::ui::Button& cancelButton() { return *cancelBtn_; }
    platform::ui::Button& doneButton() { return *doneBtn_; }

    /// A touch that ends on the control ends typing and goes no further.
    void touchesEnded();
    /// No edit-menu action is offered on the control.
    bool canPerformAction(const std::string& /*action*/) const { return false; }

    void layoutSubviews() override;
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    std::string className() const override { return "QKB2CCustomStepper"; }

  private:
    void configStepperView();
    /// The control and its four parts, which share the border and background colours.
    std::array<platform::ui::View*, 5> parts();
    void addOrReduceBtnClick(platform::ui::Button& button, const platform::ui::TouchEvent& event);
    void doneBtn();
    void cancelBtn();

    std::optional<platform::ui::Color> stepperBorderColor_;
    std::optional<platform::ui::Color> stepperbackgroundColor_;
    std::shared_ptr<platform::ui::Toolbar> accessoryBar_;
    std::shared_ptr<platform::ui::Button> cancelBtn_;
    std::shared_ptr<platform::ui::Button> doneBtn_;
};

}  // namespace vomo
