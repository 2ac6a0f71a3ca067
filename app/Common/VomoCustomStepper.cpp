/*
 * Builds a quantity stepper from a minus button, a centred number field and a plus button, and
 * turns their events into delegate calls. Taps on the minus button and on the clear hit button
 * over the plus button both go to btnClick. Typing uses a number pad with a cancel/done bar:
 * starting to type saves the text, done passes a usable number on, and cancel restores or resets
 * it. The stepper sets the number itself only on cancel.
 */
#include "app/Common/VomoCustomStepper.h"

#include "app/Common/VomoCustomStepperDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace vomo {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Control;
using platform::ui::Image;
using platform::ui::ImageView;
using platform::ui::Rect;
using platform::ui::TextField;

namespace {

const Color kBorder = Color::colorWithWhite(0.6, 1);

// Gives a view a one-point grey border and rounded corners; clipping keeps subviews and the
// background inside the rounded outline.
void outline(platform::ui::View& view, double cornerRadius) {
    view.setClipsToBounds(true);
    view.layer().cornerRadius = cornerRadius;
    view.layer().borderWidth = 1;
    view.layer().borderColor = kBorder;
}

}  // namespace

std::shared_ptr<VomoCustomStepper> VomoCustomStepper::create(const Rect& frame) {
    return std::make_shared<VomoCustomStepper>(frame);
}

VomoCustomStepper::VomoCustomStepper(const Rect& frame) : View(frame) {
    build(frame.height());
}

// The field is held by shared pointer and can outlive the stepper, so its delegate is cleared
// here, but only while it still points at this stepper; a delegate set elsewhere stays.
VomoCustomStepper::~VomoCustomStepper() {
    if (tTextF && tTextF->delegate == this)
        tTextF->delegate = nullptr;
}

void VomoCustomStepper::build(double h) {
    reduceBtn = Button::create(Button::ButtonType::Custom, Rect(10, 7, 30, h));
    reduceBtn->setBackgroundColor(Color::whiteColor());
    reduceBtn->setTitleColor(Color::grayColor(), Control::Normal);
    outline(*reduceBtn, 4);
    reduceBtn->tag = kReduceTag;
    // The tapped button itself is passed on, so the delegate reads its tag (201 here) to know
    // which side was tapped.
    reduceBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                         [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });
    reduceImgView = ImageView::create(Rect(11, 14, 16, 2));
    reduceImgView->setImage(Image::imageNamed("reduce"));
    reduceBtn->addSubview(reduceImgView);

    // The accessory bar sits above the keyboard, so it spans the screen width, not the stepper's;
    // on a 375-point screen the done button starts at x 310.
    const double w = platform::ui::Screen::mainScreen().bounds().width();
    auto bar = platform::ui::Toolbar::create(Rect(0, 0, w, 30));
    bar->barStyle = platform::ui::Toolbar::BarStyle::Default;
    cancelBtn_ = Button::create(Button::ButtonType::Custom, Rect(0, 3, 70, 26));
    cancelBtn_->setTitle("取消", Control::Normal);
    cancelBtn_->setTitleColor(Color::blueColor(), Control::Normal);
    cancelBtn_->addTarget(this, "cancelClick", Control::TouchUpInside, [this](Control&) { cancelClick(); });
    doneBtn_ = Button::create(Button::ButtonType::Custom, Rect(w - 65, 3, 70, 26));
    doneBtn_->setTitle("完成", Control::Normal);
    doneBtn_->setTitleColor(Color::blueColor(), Control::Normal);
    doneBtn_->addTarget(this, "doneClick", Control::TouchUpInside, [this](Control&) { doneClick(); });
    bar->addSubview(cancelBtn_);
    bar->addSubview(doneBtn_);
    accessoryBar_ = bar;

    tTextF = TextField::create(Rect(47, 7, 56, h));
    tTextF->textAlignment = platform::ui::TextAlignment::Center;
    tTextF->textColor = Color::darkGrayColor();
    tTextF->font = platform::ui::Font::systemFontOfSize(14);
    tTextF->borderStyle = TextField::BorderStyle::None;
    tTextF->setBackgroundColor(Color::whiteColor());
    outline(*tTextF, 0);
    tTextF->tag = kFieldTag;
    // The field starts at 1, the same value cancel falls back to for an empty field or 0.
    tTextF->setText("1");
    tTextF->delegate = this;
    tTextF->inputAccessoryView = accessoryBar_;
    tTextF->keyboardType = platform::ui::KeyboardType::NumberPad;

    addBtn = Button::create(Button::ButtonType::Custom, Rect(80, 7, 30, h));
    addBtn->setTitleColor(Color::grayColor(), Control::Normal);
    addBtn->setBackgroundColor(Color::whiteColor());
    outline(*addBtn, 4);
    addBtn->tag = kAddTag;
    addImgView = ImageView::create(Rect(13, 7, 16, 16));
    addImgView->setImage(Image::imageNamed("add"));
    addImgView->userInteractionEnabled = true;
    addBtn->addSubview(addImgView);

    // The plus button is small; a larger transparent button over it takes the plus taps.
    addHitBtn = Button::create(Button::ButtonType::Custom, Rect(80, 0, 50, 50));
    addHitBtn->setBackgroundColor(Color::clearColor());
    addHitBtn->tag = kAddTag;
    addHitBtn->setTitleColor(Color::grayColor(), Control::Normal);
    addHitBtn->addTarget(this, "btnClick:", Control::TouchUpInside,
                         [this](Control& sender) { btnClick(static_cast<Button&>(sender)); });

    addSubview(reduceBtn);
    addSubview(addBtn);
    addSubview(tTextF);
    // Added last so it lies above the plus button and the field's right part, and receives touches
    // in its 50 × 50 area from x 80, sending tag 202.
    addSubview(addHitBtn);
}

void VomoCustomStepper::setType(long type) {
    type_ = type;
    if (type != 1)
        return;
    // Compact layout: minus 0–35, field 32–82, plus 79–114, so neighbours overlap by 3 points; the
    // stepper itself shrinks to 114 × 26 at its current origin.
    tTextF->setFrame(Rect(32, 0, 50, 26));
    reduceImgView->setFrame(Rect(9, 12, 16, 2));
    addImgView->setFrame(Rect(11, 5, 16, 16));
    reduceBtn->setFrame(Rect(0, 0, 35, 26));
    addBtn->setFrame(Rect(79, 0, 35, 26));
    const Rect f = frame();
    setFrame(Rect(f.x(), f.y(), 114, 26));
}

void VomoCustomStepper::btnClick(Button& button) {
    platform::foundation::logLine("点击");
    if (delegate != nullptr)
        delegate->VomoCustomStepperBtnClick(button);
}

void VomoCustomStepper::textFieldDidBeginEditing(TextField& field) {
    // Kept so cancelClick can put back the text as it was before typing.
    previousTextFStr = field.text();
    if (delegate != nullptr)
        delegate->VomoCustomStepperMoveView(true, field);
}

void VomoCustomStepper::doneClick() {
    const std::string& text = tTextF->text();
    // Only an empty field or exactly "0" counts as unusable; then done does nothing and typing
    // goes on.
    if (text.empty() || text == "0")
        return;
    if (delegate != nullptr) {
        delegate->VomoCustomStepperTFDoneClick(*tTextF);
        delegate->VomoCustomStepperMoveView(false, *tTextF);
    }
}

void VomoCustomStepper::cancelClick() {
    const std::string& text = tTextF->text();
    // An empty field or "0" is reset to 1 and the method returns at once, so the keyboard stays up
    // and the delegate is not told typing ended.
    if (text.empty() || text == "0") {
        tTextF->setText("1");
        return;
    }
    // Otherwise any edit is undone from the saved text before the field gives up the keyboard.
    if (text != previousTextFStr)
        tTextF->setText(previousTextFStr);
    tTextF->resignFirstResponder();
    if (delegate != nullptr)
        delegate->VomoCustomStepperMoveView(false, *tTextF);
}

bool VomoCustomStepper::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

void VomoCustomStepper::touchesEnded() {
    endEditing(true);
}

}  // namespace vomo
