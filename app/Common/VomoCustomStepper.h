#pragma once

#include <memory>
#include <string>

#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
class TextField;
}  // namespace platform::ui

namespace vomo {

class VomoCustomStepperDelegate;

/// The quantity control of cart rows: a minus button, a number field and a plus button. It never changes
/// the number on a tap: it reports the taps, a confirmed typed number and the start and end of typing to
/// its delegate, which sends the new quantity and redraws. The delegate is not owned; whoever sets it
/// clears it before it goes.
class VomoCustomStepper : public platform::ui::View, public platform::ui::TextFieldDelegate {
  public:
    static constexpr long kReduceTag = 201;
    static constexpr long kAddTag = 202;
    static constexpr long kFieldTag = 500;

    static std::shared_ptr<VomoCustomStepper> create(const platform::ui::Rect& frame);
    explicit VomoCustomStepper(const platform::ui::Rect& frame);
    ~VomoCustomStepper() override;

    long type() const { return type_; }
    /// Type 1 is the compact 114 × 26 layout; every other value keeps the default one.
    void setType(long type);

    std::shared_ptr<platform::ui::Button> reduceBtn;
    std::shared_ptr<platform::ui::Button> addBtn;
    /// The transparent button over the plus button that takes the plus taps.
    std::shared_ptr<platform::ui::Button> addHitBtn;
    std::shared_ptr<platform::ui::TextField> tTextF;
    std::shared_ptr<platform::ui::ImageView> reduceImgView;
    std::shared_ptr<platform::ui::ImageView> addImgView;
    VomoCustomStepperDelegate* delegate = nullptr;
    std::string previousTextFStr;

    /// The bar above the number pad and its two buttons.
    const std::shared_ptr<platform::ui::View>& accessoryBar() const { return accessoryBar_; }
    platform::ui::Button& cancelButton() { return *cancelBtn_; }
    platform::ui::Button& doneButton() { return *doneBtn_; }

    /// A touch that ends on the stepper itself ends typing.
    void touchesEnded();

    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    std::string className() const override { return "VomoCustomStepper"; }

  private:
    void build(double h);
    void btnClick(platform::ui::Button& button);
    void doneClick();
    void cancelClick();

    long type_ = 0;
    std::shared_ptr<platform::ui::View> accessoryBar_;
    std::shared_ptr<platform::ui::Button> cancelBtn_;
    std::shared_ptr<platform::ui::Button> doneBtn_;
};

}  // namespace vomo
