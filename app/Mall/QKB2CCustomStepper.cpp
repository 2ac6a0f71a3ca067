/*
 * Builds the quantity stepper: a rounded, bordered box holding a minus button, a number field laid
 * over a number label, and a plus button, with a cancel/done bar above the number pad. The
 * constructor runs `configStepperView` once. `layoutSubviews` places the parts from `buttonWidth`
 * and the bounds on every pass. Taps, the start of typing and a confirmed entry go to the
 * delegate. The control itself changes the text only on cancel, where it puts back the text saved
 * in `previousTextFStr` when typing began.
 */
#include "app/Mall/QKB2CCustomStepper.h"

#include <array>

#include "app/Common/VomoCustomStepperDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Font;
using platform::ui::Rect;
using platform::ui::TextField;

namespace {

/// The grey of every border of the control.
const Color kBorderGrey = Color::colorWithWhite(0.85, 1);

// Both step buttons are built here with the same look. The tag (`kReduceTag` or `kAddTag`) is how
// the delegate tells which one was tapped, since both share one handler.
std::shared_ptr<Button> stepButton(const char* imageName, long tag) {
    auto button = Button::create(Button::ButtonType::Custom);
    button->setImage(platform::ui::Image::imageNamed(imageName), Control::Normal);
    button->setTitleColor(Color::grayColor(), Control::Normal);
    button->setBackgroundColor(Color::whiteColor());
    button->layer().borderWidth = 1;
    button->layer().borderColor = kBorderGrey;
    button->tag = tag;
    return button;
}

// The title-only buttons of the keyboard bar; the caller gives the frame.
std::shared_ptr<Button> keyboardBarButton(const Rect& frame, const char* title) {
    auto button = Button::create(Button::ButtonType::Custom, frame);
    button->setTitle(title, Control::Normal);
    button->setTitleColor(Color::darkGrayColor(), Control::Normal);
    return button;
}

}  // namespace

std::shared_ptr<QKB2CCustomStepper> QKB2CCustomStepper::create(const Rect& frame) {
    return std::make_shared<QKB2CCustomStepper>(frame);
}

QKB2CCustomStepper::QKB2CCustomStepper(const Rect& frame) : Control(frame) {
    configStepperView();
}

// The field's delegate is cleared only while it still points here, so a field kept alive elsewhere
// holds no pointer to a destroyed control.
QKB2CCustomStepper::~QKB2CCustomStepper() {
    if (tTextF && tTextF->delegate == this)
        tTextF->delegate = nullptr;
}

// Rasterizing at the main screen's scale keeps the rasterized border sharp on high-density
// screens.
void QKB2CCustomStepper::configStepperView() {
    setClipsToBounds(true);
    buttonWidth = 32;
    setBackgroundColor(Color::clearColor());
    layer().backgroundColor = Color::whiteColor();
    layer().cornerRadius = 4;
    layer().masksToBounds = false;
    layer().shouldRasterize = true;
    layer().rasterizationScale = platform::ui::Screen::mainScreen().scale();
    layer().borderWidth = 1;
    layer().borderColor = kBorderGrey;

    // Shared by both step buttons, which are the only senders, so the cast to Button holds.
    auto onTap = [this](Control& sender, const platform::ui::TouchEvent& event) {
        addOrReduceBtnClick(static_cast<Button&>(sender), event);
    };
    reduceBtn = stepButton("qkb2c_stepperReduce", kReduceTag);
    reduceBtn->addTarget(this, "addOrReduceBtnClick:event:", Control::TouchUpInside, Control::Action(onTap));

    // Head truncation keeps the last digits of a long number in view.
    tLabel = platform::ui::Label::create();
    tLabel->textAlignment = platform::ui::TextAlignment::Center;
    tLabel->textColor = Color::darkGrayColor();
    tLabel->font = Font::systemFontOfSize(14);
    tLabel->lineBreakMode = platform::ui::LineBreakMode::TruncatingHead;
    tLabel->setText("1");
    tLabel->setBackgroundColor(Color::whiteColor());
    tLabel->layer().masksToBounds = true;
    tLabel->layer().borderWidth = 1;
    tLabel->layer().borderColor = kBorderGrey;

    // The bar spans the main screen, not the control. "完成" sits at screen width − 65, for example
    // x 310 on a 375-point screen.
    const double screenWidth = platform::ui::Screen::mainScreen().bounds().width();
    accessoryBar_ = platform::ui::Toolbar::create(Rect(0, 0, screenWidth, 40));
    accessoryBar_->barStyle = platform::ui::Toolbar::BarStyle::Default;
    cancelBtn_ = keyboardBarButton(Rect(0, 8, 70, 26), "取消");
    cancelBtn_->addTarget(this, "cancelBtn:", Control::TouchUpInside, [this](Control&) { cancelBtn(); });
    doneBtn_ = keyboardBarButton(Rect(screenWidth - 65, 8, 70, 26), "完成");
    doneBtn_->addTarget(this, "doneBtn:", Control::TouchUpInside, [this](Control&) { doneBtn(); });
    accessoryBar_->addSubview(cancelBtn_);
    accessoryBar_->addSubview(doneBtn_);

    // The number pad has no return key, so the bar's buttons are how typing ends. Setting the
    // delegate to this control routes the begin-editing and return calls here.
    tTextF = TextField::create();
    tTextF->textAlignment = platform::ui::TextAlignment::Center;
    tTextF->textColor = Color::darkGrayColor();
    tTextF->borderStyle = TextField::BorderStyle::None;
    tTextF->setBackgroundColor(Color::whiteColor());
    tTextF->font = Font::systemFontOfSize(14);
    tTextF->setText("1");
    tTextF->layer().borderWidth = 1;
    tTextF->layer().borderColor = kBorderGrey;
    tTextF->delegate = this;
    tTextF->inputAccessoryView = accessoryBar_;
    tTextF->keyboardType = platform::ui::KeyboardType::NumberPad;

    addBtn = stepButton("qkb2c_stepperAdd", kAddTag);
    addBtn->addTarget(this, "addOrReduceBtnClick:event:", Control::TouchUpInside, Control::Action(onTap));

    // The field is added last, so it lies above the label in the same frame and takes the touches.
    addSubview(reduceBtn);
    addSubview(addBtn);
    addSubview(tLabel);
    addSubview(tTextF);
}

// Worked example at width 150 with `buttonWidth` 32: minus spans 0–32, label and field start at 32
// and are 86 wide, and plus spans 118–150. All parts take the full height.
void QKB2CCustomStepper::layoutSubviews() {
    Control::layoutSubviews();
    const Rect b = bounds();
    const double w = b.width();
    const double h = b.height();
    reduceBtn->setFrame(Rect(0, 0, buttonWidth, h));
    tLabel->setFrame(Rect(buttonWidth, 0, w - 2 * buttonWidth, h));
    tTextF->setFrame(Rect(buttonWidth, 0, w - 2 * buttonWidth, h));
    addBtn->setFrame(Rect(w - buttonWidth, 0, buttonWidth, h));
}

// The colour is kept for the getter, which stays empty until the first set. It is applied to all
// five parts at once.
void QKB2CCustomStepper::setStepperBorderColor(const Color& color) {
    stepperBorderColor_ = color;
    for (platform::ui::View* part : parts())
        part->layer().borderColor = color;
}

void QKB2CCustomStepper::setStepperbackgroundColor(const Color& color) {
    stepperbackgroundColor_ = color;
    for (platform::ui::View* part : parts())
        part->layer().backgroundColor = color;
}

// Raw pointers, valid while the members hold the parts.
std::array<platform::ui::View*, 5> QKB2CCustomStepper::parts() {
    return {this, reduceBtn.get(), addBtn.get(), tLabel.get(), tTextF.get()};
}

// Without a delegate a tap does nothing.
void QKB2CCustomStepper::addOrReduceBtnClick(Button& button, const platform::ui::TouchEvent& event) {
    if (delegate != nullptr)
        delegate->VomoCustomStepperBtnClick(button, event);
}

// The saved text is what cancel restores. `true` asks the delegate to move the view for the
// keyboard.
void QKB2CCustomStepper::textFieldDidBeginEditing(TextField& field) {
    previousTextFStr = field.text();
    if (delegate != nullptr)
        delegate->VomoCustomStepperMoveView(true, field);
}

void QKB2CCustomStepper::doneBtn() {
    const std::string& text = tTextF->text();
    // No quantity to confirm: typing goes on.
    if (text.empty() || text == "0")
        return;
    // Ending the typing is the delegate's call, once it has taken the number.
    if (delegate != nullptr) {
        // The delegate gets the field first to take the number, and only then is told to move the
        // view back.
        delegate->VomoCustomStepperTFDoneClick(*tTextF);
        delegate->VomoCustomStepperMoveView(false, *tTextF);
    }
}

void QKB2CCustomStepper::cancelBtn() {
    // Also on an empty field or "0": the number it had comes back, so no keyboard is left up over a
    // quantity nobody can confirm.
    if (tTextF->text() != previousTextFStr)
        tTextF->setText(previousTextFStr);
    // Typing ends here before the delegate moves the view back.
    tTextF->resignFirstResponder();
    if (delegate != nullptr)
        delegate->VomoCustomStepperMoveView(false, *tTextF);
}

bool QKB2CCustomStepper::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

// Forcing the end of editing makes the field give up the keyboard, whichever subview holds it.
void QKB2CCustomStepper::touchesEnded() {
    endEditing(true);
}

}  // namespace vomo
